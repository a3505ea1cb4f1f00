package com.vevadezuvozez.generic;

/** Test-only entries of the core: a player's move, a circle texture's pixels, the six shape textures. */
public final class ShellSelfTest {
    static {
        // The probes live in a test-only library beside the shipped one and
        // reach the core through it.
        System.loadLibrary("mosaro");
        System.loadLibrary("mosaro_probes");
    }

    private ShellSelfTest() {}

    /** Paints one cell as one history group; false when no board is open or there is no such cell. */
    public static native boolean paintCell(int row, int col, int value);

    /** The RGBA pixels of the core's circle texture (red fill, white stroke), or null when nothing was drawn. */
    public static native byte[] circlePixels(int size, float radius, float stroke);

    /** The pixel widths of the core's six shape textures of this size (0 for one the host did not draw). */
    public static native int[] shapeWidths(int width, int height);
}
