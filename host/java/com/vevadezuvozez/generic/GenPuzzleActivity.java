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

    // The change codes the core reports (the core's QVChangeNotifier::ChangeCode); they cross the
    // native interface, so the values never change.
    /** The renderer was started or restarted. */
    public static final int CHANGE_RENDERER_STARTED = 0;
    /** Undo or redo availability differs from what was last reported. */
    public static final int CHANGE_UNDO_REDO = 1;
    /** The board was filled with the solution. */
    public static final int CHANGE_SOLVED = 2;
    /** The board was cleared (restart). */
    public static final int CHANGE_CLEARED = 3;
    /** A user change the game flags as extra (the current colour). */
    public static final int CHANGE_EXTRA_USER = 4;
    /** The board finished loading. */
    public static final int CHANGE_BOARD_LOADED = 5;

    /** What the host does with the core's reports. */
    public interface Listener {
        /** A change code, one of the CHANGE_ constants. */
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
