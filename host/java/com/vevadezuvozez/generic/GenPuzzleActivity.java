package com.vevadezuvozez.generic;

/** The host's puzzle screen: the native entries of the core that act on the open puzzle. */
public class GenPuzzleActivity {
    static {
        System.loadLibrary("mosaro");
    }

    /** Names the puzzle to show; the next renderer start loads it. */
    public native void nativeSetPuzzle(String puzzleId);

    public native void nativeUndo();

    public native void nativeRedo();

    public native boolean nativeHasUndo();

    public native boolean nativeHasRedo();

    public native boolean nativeIsSolved();

    public native boolean nativeIsCleared();

    public native void nativeSolve();

    public native void nativeRestart();

    public native int nativeGetErrorsCount();

    public native void nativeShowErrors();

    public native int nativeGetNextMoveHintCategory();

    public native void nativeFixErrors();

    public native void nativeShowAssistant();

    public native void nativeActionsShowed();

    public native void nativeSettingsChanged();

    /** Play time in seconds. */
    public native long nativeGetPlayTime();

    public native void nativeSetBottomInset(int inset);

    public native int nativeGetBottomInset();
}
