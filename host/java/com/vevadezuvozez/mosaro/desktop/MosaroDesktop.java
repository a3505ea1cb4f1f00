package com.vevadezuvozez.mosaro.desktop;

import com.vevadezuvozez.engine.EngineRenderer;
import com.vevadezuvozez.generic.GenAppUtils;
import com.vevadezuvozez.generic.GenPuzzleActivity;
import com.vevadezuvozez.mosaro.MosPuzzleActivity;
import java.awt.CardLayout;
import java.awt.Dimension;
import java.awt.GraphicsEnvironment;
import java.awt.Toolkit;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import java.lang.reflect.InvocationTargetException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;
import javax.swing.JFrame;
import javax.swing.JPanel;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * The desktop game: a window with the catalogue of installed puzzles and the puzzle screen, talking to
 * the core through its JNI entries on one renderer thread. Leaving a puzzle or closing the window sends
 * the core to the background, which writes the save, the history and the view state.
 */
public final class MosaroDesktop {
    static final String USAGE = "usage: mosaro-desktop [--data DIR] [--puzzles DIR]... [--open ID] [--size WxH] "
                                + "[--density D] [--demo SCREENSHOT.png] [--measure SECONDS]";

    /** What the command line chose. */
    static final class Options {
        Path data;            // the writable directory; default under the user's data directory
        Path bundle;          // puzzles installed on start when missing
        List<Path> moreBundles = new ArrayList<>();  // further --puzzles folders, installed after it
        String open;          // a puzzle to open at once
        Dimension boardSize;  // the board panel's size, e.g. 1080x1920
        Path demoShot;        // play a short scripted session, save a screenshot here and quit
        double measureSeconds;  // draw every frame of the opened puzzle for this long, print the timings, quit

        static Options parse(String... args) {
            Options o = new Options();
            for (int i = 0; i < args.length; ++i) {
                String a = args[i];
                if (a.equals("--help") || a.equals("-h")) throw new IllegalArgumentException(USAGE);
                if (i + 1 >= args.length) throw new IllegalArgumentException(a + " needs a value\n" + USAGE);
                String v = args[++i];
                switch (a) {
                    case "--data" -> o.data = Paths.get(v);
                    case "--puzzles" -> {
                        if (o.bundle == null) o.bundle = Paths.get(v);
                        else o.moreBundles.add(Paths.get(v));
                    }
                    case "--open" -> o.open = v;
                    case "--demo" -> o.demoShot = Paths.get(v);
                    case "--density" -> System.setProperty("mosaro.density", v);
                    case "--size" -> {
                        String[] wh = v.toLowerCase(Locale.ROOT).split("x");
                        try {
                            o.boardSize = new Dimension(Integer.parseInt(wh[0]), Integer.parseInt(wh[1]));
                        } catch (RuntimeException e) {
                            throw new IllegalArgumentException("--size takes WIDTHxHEIGHT, e.g. 720x1000");
                        }
                        if (o.boardSize.width < 64 || o.boardSize.height < 64 || o.boardSize.width > 8192
                            || o.boardSize.height > 8192)
                            throw new IllegalArgumentException("--size: each side from 64 to 8192 pixels");
                    }
                    case "--measure" -> {
                        try {
                            o.measureSeconds = Double.parseDouble(v);
                        } catch (NumberFormatException e) {
                            o.measureSeconds = -1;
                        }
                        if (!(o.measureSeconds > 0 && o.measureSeconds <= 600))
                            throw new IllegalArgumentException("--measure takes seconds, above 0 and at most 600");
                    }
                    default -> throw new IllegalArgumentException("unknown option " + a + "\n" + USAGE);
                }
            }
            if (o.data == null) o.data = defaultDataDir();
            if (o.bundle == null && Files.isDirectory(Paths.get("puzzles"))) {
                o.bundle = Paths.get("puzzles");
                if (Files.isDirectory(Paths.get("puzzles", "catalogue"))) o.moreBundles.add(Paths.get("puzzles", "catalogue"));
            }
            if (o.measureSeconds > 0 && o.open == null) throw new IllegalArgumentException("--measure needs --open ID");
            return o;
        }

        /** The platform's per-user data directory, then "mosaro". */
        static Path defaultDataDir() {
            String os = System.getProperty("os.name", "").toLowerCase(Locale.ROOT);
            String home = System.getProperty("user.home", ".");
            if (os.contains("win") && System.getenv("APPDATA") != null) return Paths.get(System.getenv("APPDATA"), "Mosaro");
            if (os.contains("mac")) return Paths.get(home, "Library", "Application Support", "Mosaro");
            String xdg = System.getenv("XDG_DATA_HOME");
            return (xdg != null && !xdg.isEmpty() ? Paths.get(xdg) : Paths.get(home, ".local", "share")).resolve("mosaro");
        }
    }

    final Options options;
    final CoreThread core = new CoreThread();
    final FramePump.Stats stats = new FramePump.Stats();
    final MosPuzzleActivity activity = new MosPuzzleActivity();
    final Catalog catalog;
    final FramePump pump;
    final BoardPanel board;
    JFrame frame;
    Toasts toasts;
    CatalogScreen catalogScreen;
    PuzzleScreen puzzleScreen;
    private final CardLayout cards = new CardLayout();
    private JPanel deck;
    private final Runnable onExit;
    private volatile Dimension surfaceSize = new Dimension(0, 0);
    private boolean paused;   // core thread: the core is in the background
    private boolean closed;   // Swing thread
    private List<String> installProblems = List.of();  // bundled puzzles the start could not install

    private MosaroDesktop(Options options, Runnable onExit) {
        this.options = options;
        this.onExit = onExit;
        this.catalog = new Catalog(options.data, GenAppUtils.getFamilyName());
        board = new BoardPanel(this::toCore, core::post, stats, activity);
        pump = new FramePump(FramePump.of(board), new RedrawPolicy.AskTheCore(EngineRenderer::nativeNeedsRedraw), stats);
        pump.setWaker(() -> {
            if (!core.isCurrent()) core.post(() -> {});
        });
    }

    /** Runs a touch or command on the core thread and wakes the pump. */
    private void toCore(Runnable r) {
        core.post(() -> {
            r.run();
            pump.poke();
        });
    }

    /**
     * Installs the bundled puzzles, starts the core thread and shows the window; returns once it is on
     * screen. onExit runs after the window has closed and the core has written its files.
     */
    static MosaroDesktop launch(Options options, Runnable onExit) throws Exception {
        Files.createDirectories(options.data);
        MosaroDesktop app = new MosaroDesktop(options, onExit);
        List<String> installed = new ArrayList<>(app.catalog.installFrom(options.bundle));
        List<String> problems = new ArrayList<>(app.catalog.problems());
        for (Path more : options.moreBundles) {
            installed.addAll(app.catalog.installFrom(more));
            problems.addAll(app.catalog.problems());
        }
        if (!installed.isEmpty()) System.out.println("mosaro: installed " + String.join(" ", installed));
        app.installProblems = problems;
        String root = options.data.toAbsolutePath().toString();
        boolean coreTellsRedraw = app.core.call(() -> {
            EngineRenderer.nativeSetWritablePath(root);
            try {
                EngineRenderer.nativeNeedsRedraw();
                return true;
            } catch (UnsatisfiedLinkError e) {
                return false;
            }
        });
        // A core without the idling entry: one second of unchanged frames, then idle until the next input.
        if (!coreTellsRedraw) app.pump.setPolicy(new RedrawPolicy.IdleWhenUnchanged(40));
        GenPuzzleActivity.setListener(new GenPuzzleActivity.Listener() {
            @Override
            public void onPuzzleChanged(int code) {
                app.pump.poke();
                SwingUtilities.invokeLater(() -> {
                    if (app.puzzleScreen != null) app.puzzleScreen.onChange(code);
                });
            }

            @Override
            public void onCursorTip() {
                SwingUtilities.invokeLater(() -> {
                    if (app.toasts != null) app.toasts.showLong(PuzzleScreen.CURSOR_TIP);
                });
            }
        });
        GenAppUtils.setToastListener(text -> SwingUtilities.invokeLater(() -> {
            if (app.toasts != null) app.toasts.show(text);
        }));
        app.core.setPump(app.pump);
        SwingUtilities.invokeAndWait(app::buildWindow);
        return app;
    }

    private void buildWindow() {
        frame = new JFrame("Mosaro");
        frame.setName("mosaro");
        frame.setDefaultCloseOperation(WindowConstants.DO_NOTHING_ON_CLOSE);
        frame.addWindowListener(new WindowAdapter() {
            @Override
            public void windowClosing(WindowEvent e) {
                close();
            }
        });
        toasts = new Toasts(frame.getRootPane());
        catalogScreen = new CatalogScreen(this::openPuzzle);
        puzzleScreen = new PuzzleScreen(this, activity, board);
        board.setOnResize(size -> {
            surfaceSize = size;
            core.post(() -> {
                if (pump.isRunning()) EngineRenderer.onRendererRotate(size.width, size.height);
                pump.poke();
            });
        });
        deck = new JPanel(cards);
        deck.add(catalogScreen, "catalog");
        deck.add(puzzleScreen, "puzzle");
        frame.setContentPane(deck);
        if (options.boardSize != null) {
            board.setPreferredSize(options.boardSize);
            frame.pack();
            cards.show(deck, "puzzle");  // pack around the board's size, then start on the catalogue
            frame.pack();
        } else {
            Dimension screen = Toolkit.getDefaultToolkit().getScreenSize();
            frame.setSize(Math.min(760, screen.width), Math.max(480, Math.min(980, screen.height - 60)));
        }
        frame.setMinimumSize(new Dimension(680, 520));  // the lower bar stays whole
        frame.setLocationRelativeTo(null);
        cards.show(deck, "catalog");
        catalogScreen.setEntries(catalog.entries());
        frame.setVisible(true);
        // A puzzle that cannot be read or installed is left out, and the player is told once.
        List<String> skipped = new ArrayList<>(installProblems);
        skipped.addAll(catalog.problems());
        if (!skipped.isEmpty()) {
            skipped.forEach(p -> System.err.println("mosaro: skipped " + p));
            toasts.show("Skipped, could not be read or installed: "
                            + String.join(", ", skipped.stream().map(p -> p.substring(0, p.indexOf(':'))).toList()));
        }
        if (options.open != null) SwingUtilities.invokeLater(() -> openPuzzle(options.open));
    }

    /** Swing thread: shows the puzzle screen on this puzzle; the core loads it on the renderer start. */
    void openPuzzle(String id) {
        if (closed || id.equals(puzzleScreen.puzzleId())) return;
        if (puzzleScreen.puzzleId() != null) leavePuzzle();
        Catalog.Entry entry = catalog.entries().stream().filter(e -> e.id().equals(id)).findFirst().orElse(null);
        if (entry == null) {
            toasts.show("No installed puzzle " + id);
            return;
        }
        puzzleScreen.enter(id, entry.name());
        board.clearFrame();
        cards.show(deck, "puzzle");
        frame.setTitle("Mosaro - " + entry.name());
        // After the layout has given the board its size.
        SwingUtilities.invokeLater(() -> {
            surfaceSize = board.surfaceSize();
            board.requestFocusInWindow();
            core.post(() -> {
                if (paused) {
                    EngineRenderer.nativeOnResume();
                    paused = false;
                }
                activity.nativeSetPuzzle(id);
                Dimension s = surfaceSize;
                EngineRenderer.onRendererInit(Math.max(1, s.width), Math.max(1, s.height));
                pump.start();
                // The core refuses a puzzle file it cannot read whole (and says why in a toast).
                if (activity.nativeGetColors() == null) SwingUtilities.invokeLater(() -> notOpened(id));
            });
            puzzleScreen.refresh();
        });
    }

    private void notOpened(String id) {
        if (!id.equals(puzzleScreen.puzzleId())) return;
        toasts.show("This puzzle could not be opened");
        showCatalog();
    }

    /** Swing thread: back to the catalogue; the core goes to the background and writes its files. */
    void showCatalog() {
        if (closed || puzzleScreen.puzzleId() == null) return;
        leavePuzzle();
        catalogScreen.setEntries(catalog.entries());
        cards.show(deck, "catalog");
        frame.setTitle("Mosaro");
        catalogScreen.focusList();  // now that it shows
    }

    private void leavePuzzle() {
        puzzleScreen.leave();
        core.call(() -> {
            pump.stop();
            if (!paused) {
                EngineRenderer.nativeOnPause();
                paused = true;
            }
            return null;
        });
    }

    /** Swing thread: writes the open puzzle's files, closes the window and ends the core. */
    void close() {
        if (closed) return;
        if (puzzleScreen.puzzleId() != null) leavePuzzle();
        closed = true;
        core.call(() -> {
            pump.stop();
            EngineRenderer.nativeShutdown();
            return null;
        });
        core.setPump(null);
        core.stop();
        GenPuzzleActivity.setListener(null);
        GenAppUtils.setToastListener(null);
        frame.dispose();
        if (onExit != null) onExit.run();
    }

    boolean isClosed() {
        return closed;
    }

    public static void main(String[] args) {
        Options options;
        try {
            options = Options.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println(e.getMessage());
            System.exit(2);
            return;
        }
        try {
            if (GraphicsEnvironment.isHeadless()) throw new java.awt.HeadlessException();
            GraphicsEnvironment.getLocalGraphicsEnvironment().getScreenDevices();
        } catch (java.awt.AWTError | java.awt.HeadlessException e) {
            String display = System.getenv("DISPLAY");
            System.err.println("mosaro: no display to open the window on ("
                               + (display == null || display.isEmpty() ? "DISPLAY is not set"
                                                                       : "cannot connect to DISPLAY=" + display)
                               + "); `make play` runs a scripted demo under xvfb-run instead");
            System.exit(2);
        }
        try {
            MosaroDesktop app = launch(options, () -> System.exit(0));
            if (options.demoShot != null) Demo.start(app, options.demoShot);
            else if (options.measureSeconds > 0) Demo.measure(app, options.measureSeconds);
        } catch (InvocationTargetException e) {
            e.getCause().printStackTrace();
            System.exit(1);
        } catch (Exception e) {
            System.err.println("mosaro: " + e);
            System.exit(1);
        }
    }
}
