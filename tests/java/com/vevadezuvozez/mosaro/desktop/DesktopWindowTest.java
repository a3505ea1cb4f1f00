package com.vevadezuvozez.mosaro.desktop;

import static com.vevadezuvozez.mosaro.desktop.Demo.onSwing;
import static com.vevadezuvozez.mosaro.desktop.Demo.waitUntil;
import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vevadezuvozez.engine.EngineRenderer;
import com.vevadezuvozez.generic.GenAppUtils;
import java.awt.Component;
import java.awt.Point;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.Window;
import java.awt.event.InputEvent;
import java.awt.event.KeyEvent;
import java.awt.event.WindowEvent;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import javax.imageio.ImageIO;
import javax.swing.AbstractButton;
import javax.swing.JComponent;
import javax.swing.SwingUtilities;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.MethodOrderer;
import org.junit.jupiter.api.Order;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.TestMethodOrder;
import org.junit.jupiter.api.io.TempDir;

/**
 * One player's session in the real window on a display (Xvfb in CI), driven with the mouse and the
 * keyboard through java.awt.Robot: open a puzzle from the catalogue, paint, undo, switch colours,
 * change a setting, check, leave, come back and close. Asserts on the core through its native
 * queries and on the files written. Screenshots go to the artefacts directory.
 */
@TestMethodOrder(MethodOrderer.OrderAnnotation.class)
class DesktopWindowTest {
    static final String ID = "MOSA0002";
    @TempDir static Path data;
    static MosaroDesktop app;
    static Robot robot;
    static final CountDownLatch exited = new CountDownLatch(1);
    static long savedTotal;

    @BeforeAll
    static void start() throws Exception {
        // The heart is already solved: the catalogue shows its picture.
        Catalog files = new Catalog(data, "mosaro");
        files.installFrom(Paths.get("puzzles"));
        StringBuilder rows = new StringBuilder();
        int[][] heart = Catalog.readPuzzle(files.dataDir("MOSA0001").resolve("caf.xml")).solution();
        for (int y = 0; y < heart.length; ++y)
            rows.append("<row y=\"").append(y).append("\">")
                .append(Arrays.stream(heart[y]).mapToObj(Integer::toString).collect(java.util.stream.Collectors.joining(" ")))
                .append("</row>");
        Files.writeString(files.dataDir("MOSA0001").resolve("save.xml"),
                          CatalogTest.save("0001", "true", 95, "<solution>" + rows + "</solution>"));
        // The window opens whatever one puzzle holds: a name nested 100,000 deep in an installed one,
        // and two bundled ones whose data directories are a plain file and a FIFO. Each is left out.
        Path hostile = files.dataDir("MOSA0090").resolve("caf.xml");
        Files.createDirectories(hostile.getParent());
        Files.writeString(hostile, Files.readString(Paths.get("puzzles/MOSA0005.xml")).replace("0005<", "0090<")
                                       .replaceFirst("(<text name=\"name\">)([^<]*)", "$1" + "<b>".repeat(100000) + "$2" + "</b>".repeat(100000)));
        Path bundle = data.resolve("bundle");
        Files.createDirectories(bundle);
        try (var xmls = Files.newDirectoryStream(Paths.get("puzzles"), "*.xml")) {
            for (Path p : xmls) Files.copy(p, bundle.resolve(p.getFileName()));
        }
        for (String serial : new String[] {"0091", "0092"})
            Files.writeString(bundle.resolve("MOSA" + serial + ".xml"),
                              Files.readString(Paths.get("puzzles/MOSA0005.xml")).replace("0005<", serial + "<"));
        Files.createDirectories(files.dataDir("MOSA0091").getParent());
        Files.writeString(files.dataDir("MOSA0091"), "a plain file");
        CatalogTest.mkfifo(files.dataDir("MOSA0092"));
        app = MosaroDesktop.launch(MosaroDesktop.Options.parse("--data", data.toString(), "--puzzles", bundle.toString()),
                                   exited::countDown);
        robot = new Robot();
        robot.setAutoDelay(25);
        robot.waitForIdle();
    }

    @AfterAll
    static void stop() throws Exception {
        if (!app.isClosed()) SwingUtilities.invokeAndWait(app::close);
    }

    static Path dataDir() {
        return app.catalog.dataDir(ID);
    }

    static void screenshot(String name) throws Exception {
        robot.waitForIdle();
        Path dir = Paths.get(System.getProperty("mosaro.artifacts", "build/java-artifacts"));
        Files.createDirectories(dir);
        Rectangle r = onSwing(() -> app.frame.getBounds());
        ImageIO.write(robot.createScreenCapture(r), "png", dir.resolve(name).toFile());
    }

    static Point centreOf(Component c) throws Exception {
        return onSwing(() -> {
            Point p = c.getLocationOnScreen();
            return new Point(p.x + c.getWidth() / 2, p.y + c.getHeight() / 2);
        });
    }

    static Point onBoard(double fx, double fy) throws Exception {
        return onSwing(() -> {
            Point p = app.board.getLocationOnScreen();
            return new Point(p.x + (int) (app.board.getWidth() * fx), p.y + (int) (app.board.getHeight() * fy));
        });
    }

    static void click(Point p) {
        Demo.click(robot, p.x, p.y);
    }

    static void key(int... codes) {
        for (int c : codes) robot.keyPress(c);
        for (int i = codes.length - 1; i >= 0; --i) robot.keyRelease(codes[i]);
    }

    static <T extends JComponent> T named(JComponent root, String name, Class<T> type) throws Exception {
        return onSwing(() -> find(root, name, type));
    }

    static <T> T find(Component c, String name, Class<T> type) {
        if (type.isInstance(c) && name.equals(c.getName())) return type.cast(c);
        if (c instanceof java.awt.Container k)
            for (Component child : k.getComponents()) {
                T t = find(child, name, type);
                if (t != null) return t;
            }
        return null;
    }

    /** The undo and redo buttons agree with the core once the change codes have arrived. */
    static void assertUndoRedoFollowTheCore() throws Exception {
        Thread.sleep(1000);  // the delayed check-off joins the gesture's undo step
        boolean[] core = app.core.call(() -> new boolean[] {app.activity.nativeHasUndo(), app.activity.nativeHasRedo()});
        AbstractButton undo = named(app.puzzleScreen, "undo", AbstractButton.class);
        AbstractButton redo = named(app.puzzleScreen, "redo", AbstractButton.class);
        assertTrue(undo != null && redo != null);
        waitUntil(() -> undo.isEnabled() == core[0] && redo.isEnabled() == core[1], 3000);
    }

    @Test
    @Order(1)
    void catalogueListsTheInstalledPuzzles() throws Exception {
        assertEquals(5, (int) onSwing(() -> app.catalogScreen.puzzleList().getModel().getSize()));
        Catalog.Entry heart = onSwing(() -> app.catalogScreen.puzzleList().getModel().getElementAt(0));
        assertTrue(heart.solved() && heart.picture() != null && heart.playSeconds() == 95);
        screenshot("catalogue.png");
    }

    @Test
    @Order(2)
    void doubleClickOpensThePuzzleWithItsPalette() throws Exception {
        Point row = onSwing(() -> {
            var list = app.catalogScreen.puzzleList();
            int i = 0;
            while (!list.getModel().getElementAt(i).id().equals(ID)) ++i;
            Rectangle cell = list.getCellBounds(i, i);
            Point p = list.getLocationOnScreen();
            return new Point(p.x + cell.x + cell.width / 2, p.y + cell.y + cell.height / 2);
        });
        robot.mouseMove(row.x, row.y);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        waitUntil(() -> app.puzzleScreen.state() != null && app.board.currentFrame() != null, 20_000);
        assertArrayEquals(new int[] {0xFFFFFF, 0xE03C8A, 0xF5C400, 0x2E8B3A}, app.puzzleScreen.state().colours());
        assertEquals(ID, onSwing(() -> app.puzzleScreen.puzzleId()));
        // The frame is as large as the panel that shows it.
        var frameSize = onSwing(() -> {
            var f = app.board.currentFrame();
            return new java.awt.Dimension(f.getWidth(), f.getHeight());
        });
        // The core's backdrop, channels in their places (the frame arrives as R, G, B, A bytes).
        assertEquals(0xDAE4E5, onSwing(() -> app.board.currentFrame().getRGB(10, 10)) & 0xFFFFFF);
        assertEquals(onSwing(() -> app.board.getSize()), frameSize);

        // A resized window gives the core a surface of the board's new size.
        SwingUtilities.invokeAndWait(() -> {
            app.frame.setSize(app.frame.getWidth() - 80, app.frame.getHeight() - 60);
            app.frame.validate();
        });
        waitUntil(() -> {
            var f = app.board.currentFrame();
            return f != null && f.getWidth() == app.board.getWidth() && f.getHeight() == app.board.getHeight();
        }, 5000);
        assertEquals(onSwing(() -> app.board.getWidth()), (int) app.core.call(EngineRenderer::nativeGetFrameWidth));
    }

    @Test
    @Order(3)
    void mouseAndKeysReachTheCore() throws Exception {
        click(onBoard(0.5, 0.5));
        key(KeyEvent.VK_3);
        waitUntil(() -> app.core.call(app.activity::nativeGetCurColor) == 3, 3000);
        key(KeyEvent.VK_9);  // the flower has no colour 9
        Thread.sleep(200);
        assertEquals(3, (int) app.core.call(app.activity::nativeGetCurColor));
        click(centreOf(named(app.puzzleScreen, "colour2", AbstractButton.class)));
        waitUntil(() -> app.core.call(app.activity::nativeGetCurColor) == 2, 3000);
        AbstractButton two = named(app.puzzleScreen, "colour2", AbstractButton.class);
        waitUntil(two::isSelected, 3000);

        // A paint drag across the board, then undo from the keyboard.
        Point a = onBoard(0.35, 0.55), b = onBoard(0.65, 0.55);
        robot.mouseMove(a.x, a.y);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        for (int i = 1; i <= 10; ++i) robot.mouseMove(a.x + (b.x - a.x) * i / 10, a.y);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        assertUndoRedoFollowTheCore();
        click(onBoard(0.4, 0.6));
        key(KeyEvent.VK_CONTROL, KeyEvent.VK_Z);
        assertUndoRedoFollowTheCore();

        // Zoom with the wheel and pan with the right button: the board is still there and answers.
        Point c = onBoard(0.5, 0.5);
        robot.mouseMove(c.x, c.y);
        robot.mouseWheel(-3);
        Thread.sleep(400);
        robot.mousePress(InputEvent.BUTTON3_DOWN_MASK);
        for (int i = 1; i <= 6; ++i) robot.mouseMove(c.x - 10 * i, c.y - 8 * i);
        robot.mouseRelease(InputEvent.BUTTON3_DOWN_MASK);
        assertEquals(2, (int) app.core.call(app.activity::nativeGetCurColor));
        screenshot("puzzle.png");
    }

    @Test
    @Order(4)
    void settingsAreStoredThenAnnounced() throws Exception {
        assertEquals(false, app.core.call(() -> GenAppUtils.nativeGetBoolSetting("Settings-ShowErrors", false)));
        click(centreOf(named(app.puzzleScreen, "settings", AbstractButton.class)));
        waitUntil(() -> Arrays.stream(Window.getWindows()).anyMatch(w -> w instanceof SettingsDialog && w.isShowing()),
                  5000);
        SettingsDialog dialog = onSwing(() -> (SettingsDialog) Arrays.stream(Window.getWindows())
                                                  .filter(w -> w instanceof SettingsDialog && w.isShowing())
                                                  .findFirst().get());
        screenshot("settings.png");
        click(centreOf(dialog.box("Settings-ShowErrors")));
        click(centreOf(find(dialog, "ok", AbstractButton.class)));
        waitUntil(() -> !dialog.isShowing(), 3000);
        waitUntil(() -> app.core.call(() -> GenAppUtils.nativeGetBoolSetting("Settings-ShowErrors", false)), 3000);
        String stored = Files.readString(data.resolve("UserDefault.xml"));
        assertTrue(stored.contains("key=\"Settings-ShowErrors\" value=\"true\""), stored);
        assertTrue(stored.contains("key=\"Settings-PrecisionCursor\" value=\"true\""), "every key is written");
    }

    @Test
    @Order(5)
    void checkShowsTheErrorCount() throws Exception {
        int before = onSwing(() -> app.toasts.history().size());
        click(centreOf(named(app.puzzleScreen, "check", AbstractButton.class)));
        // Toasts wait their turn: the start's note of the skipped puzzles, the cursor tip (6 s).
        waitUntil(() -> app.toasts.history().size() > before, 9000);
        int errors = app.core.call(app.activity::nativeGetErrorsCount);
        String expected = errors == 0 ? "No errors so far" : errors == 1 ? "1 error" : errors + " errors";
        assertEquals(expected, onSwing(() -> app.toasts.history().get(before)));
    }

    @Test
    @Order(5)
    void hintExplainsWithoutPaintingAndFixErrorsCountsTheMistakes() throws Exception {
        int[] before = app.core.call(() -> new int[] {app.activity.nativeHasUndo() ? 1 : 0,
                                                      app.activity.nativeGetErrorsCount()});
        int toasts = onSwing(() -> app.toasts.history().size());
        click(centreOf(named(app.puzzleScreen, "hint", AbstractButton.class)));
        waitUntil(() -> app.toasts.history().size() > toasts, 3000);
        String said = onSwing(() -> app.toasts.history().get(toasts));
        assertTrue(said.matches("(Row|Column) \\d+.*\\.|Try row.*|.*mistake.*"), said);
        int[] after = app.core.call(() -> new int[] {app.activity.nativeHasUndo() ? 1 : 0,
                                                     app.activity.nativeGetErrorsCount()});
        assertArrayEquals(before, after, "a hint paints nothing");
        screenshot("hint.png");

        int next = onSwing(() -> app.toasts.history().size());
        click(centreOf(named(app.puzzleScreen, "fix", AbstractButton.class)));
        waitUntil(() -> app.toasts.history().size() > next, 3000);
        String fixed = onSwing(() -> app.toasts.history().get(next));
        String expected = before[1] == 0 ? "No mistakes" : before[1] == 1 ? "1 mistake taken back"
                                                                         : before[1] + " mistakes taken back";
        assertEquals(expected, fixed);
        assertEquals(0, (int) app.core.call(app.activity::nativeGetErrorsCount));
    }

    @Test
    @Order(6)
    void leavingWritesTheFilesAndReopeningGoesOn() throws Exception {
        Thread.sleep(1100);  // at least a second of play
        // A board with nothing on it is saved as cleared, with no play time.
        long[] before = app.core.call(() -> new long[] {app.activity.nativeGetPlayTime(),
                                                        app.activity.nativeIsCleared() ? 1 : 0});
        assertTrue(before[0] >= 1, "the clock runs while the puzzle shows");
        key(KeyEvent.VK_ESCAPE);
        waitUntil(() -> app.catalogScreen.isShowing(), 5000);
        assertTrue(Files.exists(dataDir().resolve("save.xml")), "the save is written on the way out");
        assertTrue(Files.exists(dataDir().resolve("gui.xml")), "the view state is written on the way out");
        Catalog.Entry e = onSwing(() -> app.catalogScreen.puzzleList().getSelectedValue());
        assertEquals(ID, e.id());
        savedTotal = e.playSeconds();
        if (before[1] == 1) assertEquals(0, savedTotal);
        else assertTrue(savedTotal == before[0] || savedTotal == before[0] + 1, "saved " + savedTotal);

        key(KeyEvent.VK_ENTER);
        waitUntil(() -> app.puzzleScreen.state() != null && app.board.currentFrame() != null, 20_000);
        assertTrue(app.core.call(app.activity::nativeGetPlayTime) >= savedTotal, "the clock goes on from the save");
    }

    /** Selects a puzzle in the catalogue and opens it with Enter. */
    static void openFromCatalogue(String id) throws Exception {
        waitUntil(() -> app.catalogScreen.isShowing(), 5000);
        onSwing(() -> {
            var list = app.catalogScreen.puzzleList();
            for (int i = 0; i < list.getModel().getSize(); ++i)
                if (list.getModel().getElementAt(i).id().equals(id)) list.setSelectedIndex(i);
            return list.requestFocusInWindow();
        });
        robot.waitForIdle();
        key(KeyEvent.VK_ENTER);
        waitUntil(() -> id.equals(app.puzzleScreen.puzzleId()) && app.puzzleScreen.state() != null
                            && app.board.currentFrame() != null, 20_000);
    }

    @Test
    @Order(7)
    void showingTheSolutionFinishesThePuzzleAndTheCatalogueShowsItsPicture() throws Exception {
        key(KeyEvent.VK_ESCAPE);
        openFromCatalogue("MOSA0003");
        click(centreOf(named(app.puzzleScreen, "solution", AbstractButton.class)));
        // The confirmation: OK is its default button.
        waitUntil(() -> Arrays.stream(Window.getWindows())
                            .anyMatch(w -> w instanceof javax.swing.JDialog d && d.isShowing() && d.getOwner() == app.frame),
                  5000);
        robot.waitForIdle();
        key(KeyEvent.VK_ENTER);
        waitUntil(() -> app.core.call(app.activity::nativeIsSolved), 5000);
        waitUntil(() -> app.toasts.history().contains("Here is the picture"), 5000);
        AbstractButton colour = named(app.puzzleScreen, "colour1", AbstractButton.class);
        waitUntil(() -> !colour.isEnabled(), 3000);

        key(KeyEvent.VK_ESCAPE);
        waitUntil(() -> app.catalogScreen.isShowing(), 5000);
        Catalog.Entry sailboat = onSwing(() -> app.catalogScreen.puzzleList().getSelectedValue());
        assertEquals("MOSA0003", sailboat.id());
        assertTrue(sailboat.solved() && sailboat.picture() != null, "the board holds the picture");
        assertTrue(sailboat.revealed() && !sailboat.solvedByPlay(), "shown, not solved: listed as revealed");
        assertTrue(onSwing(() -> summaryText()).endsWith(", 1 solved"), "only the heart counts as solved");
        screenshot("catalogue-solved.png");
        // The list has the keys as soon as the catalogue shows: Up selects the puzzle above.
        int at = onSwing(() -> app.catalogScreen.puzzleList().getSelectedIndex());
        key(KeyEvent.VK_UP);
        waitUntil(() -> app.catalogScreen.puzzleList().getSelectedIndex() == at - 1, 3000);
        openFromCatalogue(ID);
    }

    static String summaryText() {
        JComponent label = find(app.catalogScreen, "summary", JComponent.class);
        return label instanceof javax.swing.JLabel l ? l.getText() : "";
    }

    static boolean hasUndo() {
        return app.core.call(app.activity::nativeHasUndo);
    }

    /** The cells of a puzzle's save, row by row (-1 empty, 0 blank, 1.. colours). */
    static int[][] savedCells(String id) throws Exception {
        Catalog.PuzzleFile p = Catalog.readPuzzle(app.catalog.dataDir(id).resolve("caf.xml"));
        var save = Catalog.parse(app.catalog.dataDir(id).resolve("save.xml"));
        return Catalog.readGrid(Catalog.child(Catalog.child(save.getDocumentElement(), "data"), "solution"), p.width(),
                                p.height(), -1);
    }

    static long count(int[][] cells, java.util.function.IntPredicate which) {
        return Arrays.stream(cells).flatMapToInt(Arrays::stream).filter(which).count();
    }

    @Test
    @Order(8)
    void wheelMiddleButtonSpacePanAndAPressAfterIdleNeverPaint() throws Exception {
        key(KeyEvent.VK_ESCAPE);
        openFromCatalogue("MOSA0004");
        assertTrue(!hasUndo(), "a fresh board");
        Point c = onBoard(0.6, 0.55);
        robot.mouseMove(c.x, c.y);
        var before = onSwing(() -> app.board.currentFrame());
        for (int notch : new int[] {-1, -1, 1}) {
            robot.mouseWheel(notch);
            Thread.sleep(400);
        }
        waitUntil(() -> !Arrays.equals(pixels(app.board.currentFrame()), pixels(before)), 3000);
        // A still middle click, a middle drag and Space with a left drag: pans only.
        robot.mousePress(InputEvent.BUTTON2_DOWN_MASK);
        robot.mouseRelease(InputEvent.BUTTON2_DOWN_MASK);
        robot.mousePress(InputEvent.BUTTON2_DOWN_MASK);
        for (int i = 1; i <= 6; ++i) robot.mouseMove(c.x - 8 * i, c.y - 6 * i);
        robot.mouseRelease(InputEvent.BUTTON2_DOWN_MASK);
        robot.keyPress(KeyEvent.VK_SPACE);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        for (int i = 1; i <= 6; ++i) robot.mouseMove(c.x - 48 + 8 * i, c.y - 36 + 6 * i);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        robot.keyRelease(KeyEvent.VK_SPACE);
        // After an idle spell, a press held 40 ms and moved moves the cursor: no line, no tap.
        Thread.sleep(3000);
        robot.setAutoDelay(0);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        Thread.sleep(40);
        for (int i = 1; i <= 6; ++i) {
            robot.mouseMove(c.x + 12 * i, c.y);
            Thread.sleep(15);
        }
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        robot.setAutoDelay(25);
        Thread.sleep(800);
        assertTrue(!hasUndo(), "nothing was painted");
        // The pointer resting over the grid shades its row and column.
        robot.mouseMove(c.x, c.y + 40);
        Thread.sleep(500);
        screenshot("hover.png");

        // A still right click marks one blank where the pointer is; a right drag a line of them.
        robot.mousePress(InputEvent.BUTTON3_DOWN_MASK);
        robot.mouseRelease(InputEvent.BUTTON3_DOWN_MASK);
        waitUntil(DesktopWindowTest::hasUndo, 3000);
        Point d = onBoard(0.5, 0.75);
        robot.mouseMove(d.x, d.y);
        robot.mousePress(InputEvent.BUTTON3_DOWN_MASK);
        for (int i = 1; i <= 8; ++i) robot.mouseMove(d.x + 12 * i, d.y);
        robot.mouseRelease(InputEvent.BUTTON3_DOWN_MASK);
        Thread.sleep(300);
        screenshot("blank-right-button.png");
        key(KeyEvent.VK_ESCAPE);
        waitUntil(() -> app.catalogScreen.isShowing(), 5000);
        int[][] cells = savedCells("MOSA0004");
        assertEquals(0, count(cells, v -> v > 0), "no colour anywhere");
        assertTrue(count(cells, v -> v == 0) >= 3, "one blank, then a line of them");
    }

    static int[] pixels(java.awt.image.BufferedImage img) {
        return img == null ? new int[0] : img.getRGB(0, 0, img.getWidth(), img.getHeight(), null, 0, img.getWidth());
    }

    @Test
    @Order(9)
    void keyboardPlaysASmallPuzzleToTheSolvedMessage() throws Exception {
        // The heart again, from an empty board.
        Files.delete(app.catalog.dataDir("MOSA0001").resolve("save.xml"));
        openFromCatalogue("MOSA0001");
        int[][] picture = Catalog.readPuzzle(app.catalog.dataDir("MOSA0001").resolve("caf.xml")).solution();
        // To the top-left cell: the moves stop at the grid's edges.
        key(KeyEvent.VK_SHIFT, KeyEvent.VK_UP);
        key(KeyEvent.VK_SHIFT, KeyEvent.VK_LEFT);
        int colour = 1;
        for (int r = 0; r < picture.length; ++r) {
            boolean right = r % 2 == 0;  // row by row, there and back
            for (int k = 0; k < picture[r].length; ++k) {
                int v = picture[r][right ? k : picture[r].length - 1 - k];
                if (v > 0) {
                    if (v != colour) key(KeyEvent.VK_0 + v);
                    colour = v;
                    key(r % 2 == 0 ? KeyEvent.VK_ENTER : KeyEvent.VK_SPACE);
                }
                if (k + 1 < picture[r].length) key(right ? KeyEvent.VK_RIGHT : KeyEvent.VK_LEFT);
            }
            if (r == 1) screenshot("keyboard-play.png");
            if (r + 1 < picture.length) key(KeyEvent.VK_DOWN);
        }
        waitUntil(() -> app.toasts.history().stream().anyMatch(t -> t.startsWith("Solved in ") && t.endsWith("!")), 5000);
        assertTrue(app.core.call(app.activity::nativeIsSolved));
        key(KeyEvent.VK_ESCAPE);
        waitUntil(() -> app.catalogScreen.isShowing(), 5000);
        Catalog.Entry heart = onSwing(() -> app.catalogScreen.puzzleList().getSelectedValue());
        assertTrue(heart.solvedByPlay(), "solved by play, not revealed");
    }

    @Test
    @Order(10)
    void blankToolMarksBlanksAndHowToPlayOpensFromBothScreens() throws Exception {
        openFromCatalogue("MOSA0005");
        click(centreOf(named(app.puzzleScreen, "colour0", AbstractButton.class)));
        waitUntil(() -> app.core.call(app.activity::nativeGetCurColor) == 0, 3000);
        key(KeyEvent.VK_ENTER);  // a tap at the cursor with the blank tool
        key(KeyEvent.VK_RIGHT);
        Point p = onBoard(0.5, 0.5);
        robot.mouseMove(p.x, p.y);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);  // a click: at the precision cursor
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
        waitUntil(DesktopWindowTest::hasUndo, 3000);
        Thread.sleep(300);
        screenshot("blank-tool.png");
        key(KeyEvent.VK_F1);
        waitUntil(() -> Arrays.stream(Window.getWindows()).anyMatch(w -> "howToPlay".equals(w.getName()) && w.isShowing()),
                  5000);
        screenshot("how-to-play.png");
        robot.waitForIdle();
        key(KeyEvent.VK_ESCAPE);
        waitUntil(() -> Arrays.stream(Window.getWindows()).noneMatch(w -> "howToPlay".equals(w.getName()) && w.isShowing()),
                  5000);
        key(KeyEvent.VK_ESCAPE);  // the keys are the window's again: back to the catalogue
        waitUntil(() -> app.catalogScreen.isShowing(), 5000);
        int[][] cells = savedCells("MOSA0005");
        assertEquals(2, count(cells, v -> v == 0), "two blanks, by key and by click");
        assertEquals(0, count(cells, v -> v > 0));
        click(centreOf(named(app.catalogScreen, "help", AbstractButton.class)));
        waitUntil(() -> Arrays.stream(Window.getWindows()).anyMatch(w -> "howToPlay".equals(w.getName()) && w.isShowing()),
                  5000);
        robot.waitForIdle();
        key(KeyEvent.VK_ESCAPE);
        waitUntil(() -> Arrays.stream(Window.getWindows()).noneMatch(w -> "howToPlay".equals(w.getName()) && w.isShowing()),
                  5000);
        openFromCatalogue(ID);
    }

    @Test
    @Order(20)
    void closingTheWindowSavesAndEnds() throws Exception {
        Thread.sleep(1100);
        boolean cleared = app.core.call(app.activity::nativeIsCleared);
        SwingUtilities.invokeAndWait(
            () -> app.frame.dispatchEvent(new WindowEvent(app.frame, WindowEvent.WINDOW_CLOSING)));
        assertTrue(exited.await(10, TimeUnit.SECONDS));
        String save = Files.readString(dataDir().resolve("save.xml"));
        var m = java.util.regex.Pattern.compile("total=\"(\\d+)\"").matcher(save);
        assertTrue(m.find(), save);
        long total = Long.parseLong(m.group(1));
        if (cleared) assertTrue(save.contains("<empty />") && total == 0, save);
        else assertTrue(total > savedTotal, "the second visit's time is saved too: " + save);
    }
}
