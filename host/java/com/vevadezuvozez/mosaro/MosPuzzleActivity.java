package com.vevadezuvozez.mosaro;

import com.vevadezuvozez.generic.GenPuzzleActivity;

/** The game's puzzle screen: colours, frozen panes, rulers and the alternate bar. */
public class MosPuzzleActivity extends GenPuzzleActivity {
    /** The palette's colours as 0xRRGGBB, or null when no puzzle of the set id is open. */
    public native int[] nativeGetColors();

    public native int nativeGetCurColor();

    public native void nativeSetCurColor(int colour);

    public native boolean nativeGetPanesFreeze();

    public native void nativeSetPanesFreeze(boolean freeze);

    public native int nativeGetRulersState();

    public native void nativeSetRulersState(int state);

    public native boolean nativeGetAlternateBarPinned();

    public native void nativeSetAlternateBarPinned(boolean pinned);
}
