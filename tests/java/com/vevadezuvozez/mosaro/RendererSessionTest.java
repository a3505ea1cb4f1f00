package com.vevadezuvozez.mosaro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vevadezuvozez.engine.EngineRenderer;
import com.vevadezuvozez.generic.GenPuzzleActivity;
import com.vevadezuvozez.generic.ShellSelfTest;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * One session of the desktop host against the real core: name a puzzle, start the renderer, hear the
 * change codes, have the Java host draw a circle for the core, read a frame back and go to the
 * background.
 */
class RendererSessionTest {
    static final String ID = "MOSA0002";

    @TempDir static Path data;
    static final List<Integer> codes = new CopyOnWriteArrayList<>();
    static MosPuzzleActivity activity;

    static Path dataDir() {
        return data.resolve("mosaro").resolve("puzzles").resolve(ID.substring(0, ID.length() - 2)).resolve(ID);
    }

    @BeforeAll
    static void install() throws Exception {
        Files.createDirectories(dataDir());
        Files.copy(Paths.get("puzzles", ID + ".xml"), dataDir().resolve("caf.xml"));
        EngineRenderer.nativeSetWritablePath(data.toString());
        GenPuzzleActivity.setListener(codes::add);
        activity = new MosPuzzleActivity();
    }

    @AfterAll
    static void stop() {
        EngineRenderer.nativeShutdown();
        GenPuzzleActivity.setListener(null);
        activity.nativeSetPuzzle("");
    }

    @Test
    void sessionFromStartToBackground() throws Exception {
        activity.nativeSetPuzzle(ID);
        EngineRenderer.onRendererInit(320, 480);
        assertEquals(List.of(GenPuzzleActivity.CHANGE_RENDERER_STARTED), codes, "the renderer start is reported");
        assertEquals(0.025, EngineRenderer.nativeGetAnimationInterval(), 1e-9);
        EngineRenderer.nativeRender();

        codes.clear();
        assertTrue(ShellSelfTest.paintCell(0, 0, 1));
        assertEquals(List.of(GenPuzzleActivity.CHANGE_UNDO_REDO), codes, "undo became available");
        assertTrue(activity.nativeHasUndo());

        // The core asks the Java host for a circle and builds its texture from the pixels.
        byte[] circle = ShellSelfTest.circlePixels(32, 14, 3);
        assertNotNull(circle);
        assertEquals(32 * 32 * 4, circle.length);
        int centre = (16 * 32 + 16) * 4, rim = (16 * 32 + 4) * 4;
        assertEquals(List.of(255, 0, 0, 255), rgba(circle, centre));
        assertEquals(List.of(255, 255, 255, 255), rgba(circle, rim), "the stroke runs inside the rim");
        assertEquals(0, circle[3], "corners stay transparent");

        EngineRenderer.nativeRender();
        EngineRenderer.Frame frame = EngineRenderer.readFrame();
        assertNotNull(frame);
        assertEquals(320, frame.width);
        assertEquals(480, frame.height);
        assertEquals(0xDAE4E5FF, frame.pixel(10, 10), "the board scene's backdrop");

        EngineRenderer.nativeOnPause();
        assertTrue(Files.exists(dataDir().resolve("save.xml")), "going to the background writes the save");
        EngineRenderer.nativeOnResume();

        // The surface comes back: the board reports it has reloaded, then the
        // renderer start is reported; same puzzle.
        codes.clear();
        EngineRenderer.onRendererInit(320, 480);
        assertEquals(List.of(GenPuzzleActivity.CHANGE_BOARD_LOADED, GenPuzzleActivity.CHANGE_RENDERER_STARTED),
                     codes);
        assertTrue(activity.nativeHasUndo());
        assertTrue(EngineRenderer.nativeNeedsRedraw(), "a new surface holds no frame yet");
    }

    static List<Integer> rgba(byte[] px, int i) {
        return List.of(px[i] & 0xFF, px[i + 1] & 0xFF, px[i + 2] & 0xFF, px[i + 3] & 0xFF);
    }
}
