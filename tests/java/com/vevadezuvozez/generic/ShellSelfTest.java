package com.vevadezuvozez.generic;

/** Test-only entries of the core: a player's move, and a circle texture's pixels. */
public final class ShellSelfTest {
    static {
        System.loadLibrary("mosaro");
    }

    private ShellSelfTest() {}

    /** Paints one cell as one history group; false when no board is open or there is no such cell. */
    public static native boolean paintCell(int row, int col, int value);

    /** The RGBA pixels of the core's circle texture (red fill, white stroke), or null when nothing was drawn. */
    public static native byte[] circlePixels(int size, float radius, float stroke);
}
