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

    // --- called by the core ---------------------------------------------------------------------

    /** What the host does with the core's reports. */
    public interface Listener {
        /** A change code: 0 renderer started, 1 undo or redo availability changed, 2 solved, 3 cleared,
         *  4 an extra user change, 5 the board finished loading. */
        void onPuzzleChanged(int code);

        /** The core asks to show the tip about the precision cursor. */
        default void onCursorTip() {}
    }

    private static volatile Listener listener;
    private static volatile int deviceOrientation;

    /** Replaces the listener (null drops it). */
    public static void setListener(Listener l) {
        listener = l;
    }

    /** The orientation value the core reads, 0 to 3 (0 by default: held upright). */
    public static void setDeviceOrientation(int orientation) {
        deviceOrientation = orientation;
    }

    static void onNativePuzzleChanged(int code) {
        Listener l = listener;
        if (l != null) l.onPuzzleChanged(code);
    }

    static void onNativeAlertCursorTip() {
        Listener l = listener;
        if (l != null) l.onCursorTip();
    }

    static int getNativeDeviceOrientation() {
        return deviceOrientation;
    }
}
