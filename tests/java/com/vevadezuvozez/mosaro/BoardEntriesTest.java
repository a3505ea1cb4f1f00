package com.vevadezuvozez.mosaro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vevadezuvozez.engine.EngineRenderer;
import com.vevadezuvozez.generic.GenPuzzleActivity;
import com.vevadezuvozez.generic.ShellSelfTest;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * The entries that reach the game's board layer (frozen panes, rulers state, bottom inset, alternate
 * bar) with a puzzle open, through the real JNI exports: the board takes each state, the frame shows
 * the ones that are drawn, and going to the background stores them in the view-state file.
 */
class BoardEntriesTest {
    // A puzzle no other test of this process opens: the open puzzle outlives a
    // renderer shutdown, and a later start naming the same id keeps it.
    static final String ID = "MOSA0004";

    @TempDir static Path data;
    static MosPuzzleActivity activity;

    static Path dataDir() {
        return data.resolve("mosaro").resolve("puzzles").resolve("MOSA00").resolve(ID);
    }

    @BeforeAll
    static void open() throws Exception {
        Files.createDirectories(dataDir());
        Files.copy(Paths.get("puzzles", ID + ".xml"), dataDir().resolve("caf.xml"));
        EngineRenderer.nativeSetWritablePath(data.toString());
        activity = new MosPuzzleActivity();
        activity.nativeSetPuzzle(ID);
        EngineRenderer.onRendererInit(320, 480);
        // The board builds its display, and so its view, on its first ticks.
        for (int i = 0; i < 3; i++) EngineRenderer.nativeRender();
    }

    @AfterAll
    static void stop() {
        EngineRenderer.nativeShutdown();
        GenPuzzleActivity.setListener(null);
        activity.nativeSetPuzzle("");
    }

    static byte[] frame() {
        EngineRenderer.nativeRender();
        EngineRenderer.Frame f = EngineRenderer.readFrame();
        assertNotNull(f);
        return f.rgba;
    }

    @Test
    void theBoardTakesShowsAndStoresWhatTheHostSets() throws Exception {
        // A fresh board: the view's reset states.
        assertFalse(activity.nativeGetPanesFreeze());
        assertEquals(MosPuzzleActivity.RULERS_OFF, activity.nativeGetRulersState());
        assertEquals(-1, activity.nativeGetBottomInset());
        assertTrue(activity.nativeGetAlternateBarPinned());
        // A played board stores the inset and the bar too.
        assertTrue(ShellSelfTest.paintCell(0, 0, 1));

        byte[] plain = frame();
        activity.nativeSetRulersState(MosPuzzleActivity.RULERS_LOCKED);
        assertEquals(MosPuzzleActivity.RULERS_LOCKED, activity.nativeGetRulersState());
        byte[] rulers = frame();
        assertFalse(Arrays.equals(plain, rulers), "the rulers are drawn");

        activity.nativeSetPanesFreeze(true);
        assertTrue(activity.nativeGetPanesFreeze());
        byte[] frozen = frame();
        assertFalse(Arrays.equals(rulers, frozen), "frozen panes show their covers");
        activity.nativeSetPanesFreeze(true);
        assertTrue(Arrays.equals(frozen, frame()), "freezing again changes nothing");

        activity.nativeSetBottomInset(120);
        assertEquals(120, activity.nativeGetBottomInset());

        activity.nativeSetAlternateBarPinned(false);
        assertFalse(activity.nativeGetAlternateBarPinned());

        // Another puzzle named: the entries answer their defaults and leave the board alone.
        activity.nativeSetPuzzle("MOSA0003");
        assertFalse(activity.nativeGetPanesFreeze());
        assertEquals(MosPuzzleActivity.RULERS_FOLLOW, activity.nativeGetRulersState());
        assertEquals(0, activity.nativeGetBottomInset());
        assertTrue(activity.nativeGetAlternateBarPinned());
        activity.nativeSetRulersState(MosPuzzleActivity.RULERS_OFF);
        activity.nativeSetPanesFreeze(false);
        activity.nativeSetPuzzle(ID);
        assertEquals(MosPuzzleActivity.RULERS_LOCKED, activity.nativeGetRulersState());
        assertTrue(activity.nativeGetPanesFreeze());

        EngineRenderer.nativeOnPause();
        String gui = Files.readString(dataDir().resolve("gui.xml"));
        EngineRenderer.nativeOnResume();
        for (String element :
                new String[] {
                    "<panesFreeze value=\"true\" />", "<rulersState value=\"2\" />",
                    "<bottomInset value=\"120\" />", "<alternateBarPinned value=\"false\" />"
                }) {
            assertTrue(gui.contains(element), element + " in " + gui);
        }
    }
}
