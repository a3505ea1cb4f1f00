package com.vevadezuvozez.mosaro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

/** With no puzzle open, every entry gives its fixed answer through the real JNI exports. */
class NoPuzzleEntriesTest {
    private void assertDefaults(MosPuzzleActivity a) {
        assertFalse(a.nativeHasUndo());
        assertFalse(a.nativeHasRedo());
        assertFalse(a.nativeIsSolved());
        assertFalse(a.nativeIsCleared());
        assertEquals(-1, a.nativeGetErrorsCount());
        assertEquals(-1, a.nativeGetNextMoveHintCategory());
        assertEquals(0L, a.nativeGetPlayTime());
        assertEquals(0, a.nativeGetBottomInset());
        assertNull(a.nativeGetColors());
        assertEquals(1, a.nativeGetCurColor());
        assertFalse(a.nativeGetPanesFreeze());
        assertEquals(MosPuzzleActivity.RULERS_FOLLOW, a.nativeGetRulersState());
        assertTrue(a.nativeGetAlternateBarPinned());
    }

    @Test
    void entriesAnswerTheirDefaultsAndCommandsDoNothing() {
        MosPuzzleActivity a = new MosPuzzleActivity();
        assertDefaults(a);
        // Commands with no puzzle: no effect, no crash.
        a.nativeUndo();
        a.nativeRedo();
        a.nativeSolve();
        a.nativeRestart();
        a.nativeShowErrors();
        a.nativeFixErrors();
        a.nativeShowAssistant();
        a.nativeActionsShowed();
        a.nativeSettingsChanged();
        a.nativeSetCurColor(3);
        a.nativeSetBottomInset(40);
        a.nativeSetPanesFreeze(true);
        a.nativeSetRulersState(MosPuzzleActivity.RULERS_LOCKED);
        a.nativeSetAlternateBarPinned(false);
        // Naming a puzzle that is not open changes none of the answers.
        a.nativeSetPuzzle("MOSA0001");
        assertDefaults(a);
        a.nativeSetPuzzle(null);
        a.nativeSetPuzzle("");
        assertDefaults(a);
    }
}
