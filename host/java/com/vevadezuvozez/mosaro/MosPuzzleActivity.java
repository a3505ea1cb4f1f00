package com.vevadezuvozez.mosaro;

import com.vevadezuvozez.generic.GenPuzzleActivity;

/** The game's puzzle screen: colours, frozen panes, rulers and the alternate bar. */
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
}
