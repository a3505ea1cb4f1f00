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
        // Mouse and keyboard play: nothing to act on.
        assertEquals(0f, a.nativeZoomAt(1.5f, 100, 100));
        assertEquals(0f, a.nativeZoomAtCursor(0.8f));
        a.nativeZoomToFit();
        assertFalse(a.nativeMoveCursor(1, -1));
        assertFalse(a.nativeTapCursor(0));
        assertFalse(a.nativeStrokeBegin(100, 100, 0));
        a.nativeStrokeMove(120, 100);
        a.nativeStrokeEnd();
        a.nativeSetHover(true, 50, 50);
        // Naming a puzzle that is not open changes none of the answers.
        a.nativeSetPuzzle("MOSA0001");
        assertDefaults(a);
        a.nativeSetPuzzle(null);
        a.nativeSetPuzzle("");
        assertDefaults(a);
    }

    @Test
    void colourSymbolsNeedNoPuzzle() {
        MosPuzzleActivity a = new MosPuzzleActivity();
        byte[] disc = a.nativeGetColorSymbol(1, 16), square = a.nativeGetColorSymbol(2, 16);
        assertEquals(256, disc.length);
        assertEquals(256, a.nativeGetColorSymbol(255, 16).length);
        assertFalse(java.util.Arrays.equals(disc, square));
        assertEquals((byte) 0xFF, disc[8 * 16 + 8], "the centre is inked");
        assertEquals(0, disc[0], "the corner is clear");
        assertNull(a.nativeGetColorSymbol(0, 16));
        assertNull(a.nativeGetColorSymbol(256, 16));
        assertNull(a.nativeGetColorSymbol(1, 0));
        assertNull(a.nativeGetColorSymbol(1, 257));
    }
}
