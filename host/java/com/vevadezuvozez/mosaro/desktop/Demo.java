package com.vevadezuvozez.mosaro.desktop;

import java.awt.Component;
import java.awt.Point;
import java.awt.Rectangle;
import java.awt.Robot;
import java.awt.event.InputEvent;
import java.awt.event.KeyEvent;
import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.Callable;
import javax.imageio.ImageIO;
import javax.swing.SwingUtilities;

/**
 * Scripted sessions for a machine without a player: a short demo that plays a few moves with the
 * mouse and keyboard and saves a screenshot, and a measurement of the frame rate. Both quit when done,
 * and a watchdog quits them if the window stops answering.
 */
final class Demo {
    static final long WATCHDOG_MILLIS = 90_000;

    private Demo() {}

    static void start(MosaroDesktop app, Path shot) {
        run(() -> {
            Robot robot = new Robot();
            robot.setAutoDelay(20);
            robot.waitForIdle();
            String id = onSwing(() -> {
                var list = app.catalogScreen.puzzleList();
                int index = 0;
                for (int i = 0; i < list.getModel().getSize(); ++i)
                    if (list.getModel().getElementAt(i).id().equals("MOSA0002")) index = i;
                list.setSelectedIndex(index);
                return list.getModel().getSize() == 0 ? null : list.getSelectedValue().id();
            });
            if (id == null) throw new IllegalStateException("no puzzles installed");
            robot.keyPress(KeyEvent.VK_ENTER);
            robot.keyRelease(KeyEvent.VK_ENTER);
            waitUntil(() -> app.puzzleScreen.state() != null && app.board.currentFrame() != null, 20_000);
            Component b = app.board;
            Point o = onSwing(b::getLocationOnScreen);
            int w = b.getWidth(), h = b.getHeight();
            robot.keyPress(KeyEvent.VK_2);
            robot.keyRelease(KeyEvent.VK_2);
            click(robot, o.x + w / 2, o.y + h / 2);
            robot.mouseMove(o.x + w / 2, o.y + h / 2 + 40);
            robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
            for (int i = 1; i <= 8; ++i) robot.mouseMove(o.x + w / 2 + 12 * i, o.y + h / 2 + 40);
            robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
            robot.keyPress(KeyEvent.VK_1);
            robot.keyRelease(KeyEvent.VK_1);
            // Keyboard play at the precision cursor: two cells of colour 1, then a blank.
            for (int k : new int[] {KeyEvent.VK_ENTER, KeyEvent.VK_RIGHT, KeyEvent.VK_ENTER, KeyEvent.VK_RIGHT, KeyEvent.VK_X}) {
                robot.keyPress(k);
                robot.keyRelease(k);
            }
            // Zoom in a little about the board's centre, then move the board with the middle button.
            robot.mouseMove(o.x + w / 2, o.y + h / 2);
            robot.mouseWheel(-1);
            Thread.sleep(100);
            robot.mousePress(InputEvent.BUTTON2_DOWN_MASK);
            for (int i = 1; i <= 6; ++i) robot.mouseMove(o.x + w / 2 + 5 * i, o.y + h / 2 + 4 * i);
            robot.mouseRelease(InputEvent.BUTTON2_DOWN_MASK);
            Thread.sleep(1500);  // the delayed check-off and the frames after it
            robot.waitForIdle();
            Rectangle r = onSwing(() -> app.frame.getBounds());
            BufferedImage img = robot.createScreenCapture(r);
            if (shot.getParent() != null) Files.createDirectories(shot.getParent());
            ImageIO.write(img, "png", shot.toFile());
            System.out.println("screenshot: " + shot.toAbsolutePath());
            SwingUtilities.invokeAndWait(app::close);
        });
    }

    static void measure(MosaroDesktop app, double seconds) {
        run(() -> {
            waitUntil(() -> app.board.currentFrame() != null, 30_000);
            app.pump.setPolicy(new RedrawPolicy.Always());
            app.pump.setPresentUnchanged(true);
            Thread.sleep(1000);  // warm-up
            app.stats.reset();
            Thread.sleep((long) (seconds * 1000));
            String line = app.stats.summary();
            var size = onSwing(() -> app.board.getSize());
            System.out.println("measured " + app.options.open + " in a " + size.width + " x " + size.height
                               + " board panel: " + line);
            System.out.println(clickLatency(app, LATENCY_CLICKS));
            SwingUtilities.invokeAndWait(app::close);
        });
    }

    static final int LATENCY_CLICKS = 100;

    /**
     * Clicks injected into the board panel as the window's own mouse events, with the pump back on its
     * real policy (drawing only when the core asks or after input): for each, the time from the
     * release to the paint of the first frame after it. Each click taps the cell under the precision
     * cursor, so each changes the picture.
     */
    static String clickLatency(MosaroDesktop app, int clicks) throws Exception {
        app.pump.setPresentUnchanged(false);
        app.pump.setPolicy(new RedrawPolicy.AskTheCore(com.vevadezuvozez.engine.EngineRenderer::nativeNeedsRedraw));
        // The first touch near the cursor would show the cursor tip instead of painting.
        app.core.call(() -> com.vevadezuvozez.generic.GenAppUtils.nativeSetBoolSetting("CursorTipWasShown", true));
        Thread.sleep(1500);  // the board settles; the pump idles
        BoardPanel b = app.board;
        int x = onSwing(() -> b.getWidth() / 8), y = onSwing(() -> b.getHeight() / 8);
        double[] ms = new double[clicks];
        int n = 0, missed = 0;
        for (int i = 0; i < clicks; ++i) {
            SwingUtilities.invokeAndWait(() -> b.dispatchEvent(mouse(b, java.awt.event.MouseEvent.MOUSE_PRESSED, x, y)));
            Thread.sleep(20);
            SwingUtilities.invokeAndWait(() -> b.dispatchEvent(mouse(b, java.awt.event.MouseEvent.MOUSE_RELEASED, x, y)));
            long end = System.nanoTime() + 1_000_000_000L;
            long l;
            while ((l = b.latency.last()) < 0 && System.nanoTime() < end) Thread.sleep(1);
            if (l < 0) ++missed;
            else ms[n++] = l / 1e6;
            Thread.sleep(120 + (i % 7) * 13);  // idle between clicks, at varying phases of the frame beat
        }
        double[] got = java.util.Arrays.copyOf(ms, n);
        java.util.Arrays.sort(got);
        if (n == 0) return "event-to-frame latency: no click showed within a second (" + missed + " missed)";
        return String.format(java.util.Locale.ROOT,
                             "event-to-frame latency over %d clicks: median %.1f ms, p95 %.1f ms, max %.1f ms%s", n,
                             got[n / 2], got[Math.min(n - 1, (int) Math.ceil(n * 0.95) - 1)], got[n - 1],
                             missed > 0 ? " (" + missed + " showed nothing within a second)" : "");
    }

    private static java.awt.event.MouseEvent mouse(java.awt.Component c, int id, int x, int y) {
        int mods = id == java.awt.event.MouseEvent.MOUSE_PRESSED ? InputEvent.BUTTON1_DOWN_MASK : 0;
        return new java.awt.event.MouseEvent(c, id, System.currentTimeMillis(), mods, x, y, 1, false,
                                             java.awt.event.MouseEvent.BUTTON1);
    }

    interface Script {
        void run() throws Exception;
    }

    private static void run(Script script) {
        Thread watchdog = new Thread(() -> {
            try {
                Thread.sleep(WATCHDOG_MILLIS);
                System.err.println("mosaro: the scripted session did not finish in time");
                Runtime.getRuntime().halt(3);
            } catch (InterruptedException e) {
                // finished
            }
        }, "mosaro-watchdog");
        watchdog.setDaemon(true);
        watchdog.start();
        Thread t = new Thread(() -> {
            try {
                script.run();
            } catch (Throwable e) {
                System.err.println("mosaro: scripted session failed: " + e);
                e.printStackTrace();
                Runtime.getRuntime().halt(1);
            }
        }, "mosaro-script");
        t.start();
    }

    static void click(Robot robot, int x, int y) {
        robot.mouseMove(x, y);
        robot.mousePress(InputEvent.BUTTON1_DOWN_MASK);
        robot.mouseRelease(InputEvent.BUTTON1_DOWN_MASK);
    }

    static <T> T onSwing(Callable<T> c) throws Exception {
        Object[] out = new Object[1];
        Exception[] err = new Exception[1];
        SwingUtilities.invokeAndWait(() -> {
            try {
                out[0] = c.call();
            } catch (Exception e) {
                err[0] = e;
            }
        });
        if (err[0] != null) throw err[0];
        @SuppressWarnings("unchecked") T t = (T) out[0];
        return t;
    }

    interface Check {
        boolean ok() throws Exception;
    }

    /** Polls the check on the Swing thread until it holds; fails after the timeout. */
    static void waitUntil(Check check, long timeoutMillis) throws Exception {
        long end = System.currentTimeMillis() + timeoutMillis;
        while (!onSwing(check::ok)) {
            if (System.currentTimeMillis() > end) throw new IllegalStateException("timed out waiting");
            Thread.sleep(50);
        }
    }
}
