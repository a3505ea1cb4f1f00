package com.vevadezuvozez.mosaro;

import com.vevadezuvozez.generic.GenPuzzleActivity;

/**
 * The game's puzzle screen: colours, frozen panes, rulers and the alternate bar; and play with a mouse
 * and keys. Points are the surface's pixels, y down, as touches; a tool is a cell value to paint with
 * (0 the blank, 1 and up a colour) or -1 for the current colour.
 */
public class MosPuzzleActivity extends GenPuzzleActivity {
    // The rulers' states (the core's QVMosGuiRulersState, also kept in the view-state file).
    /** The rulers are hidden. */
    public static final int RULERS_OFF = 0;
    /** The rulers follow the cursor. */
    public static final int RULERS_FOLLOW = 1;
    /** The rulers stay where they are; taps and paint lines keep to them. */
    public static final int RULERS_LOCKED = 2;

    /** The palette's colours as 0xRRGGBB, or null when no puzzle of the set id is open. */
    public native int[] nativeGetColors();

    public native int nativeGetCurColor();

    public native void nativeSetCurColor(int colour);

    public native boolean nativeGetPanesFreeze();

    public native void nativeSetPanesFreeze(boolean freeze);

    /** One of the RULERS_ states. */
    public native int nativeGetRulersState();

    public native void nativeSetRulersState(int state);

    public native boolean nativeGetAlternateBarPinned();

    public native void nativeSetAlternateBarPinned(boolean pinned);

    /** Zooms by the factor about a point (a wheel notch); the new zoom, never below the initial one. */
    public native float nativeZoomAt(float factor, float x, float y);

    /** Zooms by the factor about the cursor. */
    public native float nativeZoomAtCursor(float factor);

    /** Back to the zoom the board opens with. */
    public native void nativeZoomToFit();

    /** Moves the cursor by cells on the grid, bringing the board along; false when nothing moved. */
    public native boolean nativeMoveCursor(int rows, int cols);

    /** A tap at the cursor with the tool; false when nothing was applied. */
    public native boolean nativeTapCursor(int tool);

    /** A paint line held at a point (a mouse button held) starts; false when no cell is there. */
    public native boolean nativeStrokeBegin(float x, float y, int tool);

    public native void nativeStrokeMove(float x, float y);

    /** The line ends: one undo step. */
    public native void nativeStrokeEnd();

    /** Shows the row and the column under the point in a light band; off hides it. */
    public native void nativeSetHover(boolean on, float x, float y);

    /**
     * The colour symbol of palette colour {@code id} (1 to 255): {@code side} x {@code side} coverage bytes
     * (0 to 255 read unsigned, first row at the top), or null for an id or a side (1 to 256) outside those.
     */
    public native byte[] nativeGetColorSymbol(int id, int side);
}
