package android.graphics;

/** Stand-in for the phone platform's point: two public integer fields. */
public class Point {
    public int x;
    public int y;

    public Point(int x, int y) {
        this.x = x;
        this.y = y;
    }
}
