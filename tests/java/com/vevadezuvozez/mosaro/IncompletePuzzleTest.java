package com.vevadezuvozez.mosaro;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNull;

import com.vevadezuvozez.engine.EngineRenderer;
import com.vevadezuvozez.generic.GenAppUtils;
import com.vevadezuvozez.generic.GenPuzzleActivity;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import java.util.concurrent.CopyOnWriteArrayList;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/**
 * A puzzle whose file does not read whole (a row below the board) through the real JNI entries: the
 * host gets a toast, the entries answer as for no puzzle, and going to the background writes no file.
 */
class IncompletePuzzleTest {
    static final String ID = "MOSA0090";

    @TempDir Path data;

    @Test
    void opensNothingAndTellsTheHost() throws Exception {
        Path dir = data.resolve("mosaro").resolve("puzzles").resolve("MOSA00").resolve(ID);
        Files.createDirectories(dir);
        Files.copy(Paths.get("tests", "scripts", "puzzles", ID + ".xml"), dir.resolve("caf.xml"));
        List<Integer> codes = new CopyOnWriteArrayList<>();
        EngineRenderer.nativeSetWritablePath(data.toString());
        GenPuzzleActivity.setListener(codes::add);
        MosPuzzleActivity activity = new MosPuzzleActivity();
        try {
            activity.nativeSetPuzzle(ID);
            EngineRenderer.onRendererInit(320, 480);
            EngineRenderer.nativeRender();
            assertEquals("This puzzle could not be opened.", GenAppUtils.getLastToast());
            assertFalse(activity.nativeIsCleared());
            assertFalse(activity.nativeIsSolved());
            assertFalse(activity.nativeHasUndo());
            assertEquals(0L, activity.nativeGetPlayTime());
            assertNull(activity.nativeGetColors());
            assertEquals(List.of(), codes, "no board, no change codes");

            EngineRenderer.nativeOnPause();
            EngineRenderer.nativeOnResume();
            try (var files = Files.list(dir)) {
                assertEquals(List.of("caf.xml"), files.map(p -> p.getFileName().toString()).toList());
            }
        } finally {
            EngineRenderer.nativeShutdown();
            GenPuzzleActivity.setListener(null);
            activity.nativeSetPuzzle("");
        }
    }
}
