package com.vevadezuvozez.mosaro.desktop;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Pattern;
import javax.xml.XMLConstants;
import javax.xml.parsers.DocumentBuilder;
import javax.xml.parsers.DocumentBuilderFactory;
import org.w3c.dom.Document;
import org.w3c.dom.Element;
import org.w3c.dom.Node;
import org.w3c.dom.NodeList;

/**
 * The puzzles installed under the data directory, read straight from their files: the puzzle file
 * "caf.xml" for name, size, palette and picture, the save file "save.xml" for progress and play time.
 * Files laid out as the core expects: ROOT/FAMILY/puzzles/ID-without-its-last-two-characters/ID/.
 */
final class Catalog {
    static final String[] DIFFICULTY_NAMES = {"Not available", "Ultra easy", "Very easy", "Easy", "Medium",
                                              "Medium plus", "Hard", "Very hard"};
    /** Ids the core accepts in a path. */
    static final Pattern PLAIN_ID = Pattern.compile("[A-Za-z0-9_-]{1,100}");
    /** Larger files are not puzzles of this game; they are skipped unread. */
    static final long MAX_FILE_BYTES = 32L << 20;
    /** Largest side the catalogue reads; bigger dimensions mark the file as unreadable. */
    static final int MAX_SIDE = 2000;
    /** Deepest nesting the parser accepts; the game's files nest a few levels only. */
    static final int MAX_DEPTH = 64;

    /** One installed puzzle as the catalogue shows it. */
    record Entry(String id, String name, int width, int height, int colours, int difficulty, double progress,
                 long playSeconds, boolean solved, BufferedImage picture, boolean revealed) {
        /** An entry that was not revealed. */
        Entry(String id, String name, int width, int height, int colours, int difficulty, double progress,
              long playSeconds, boolean solved, BufferedImage picture) {
            this(id, name, width, height, colours, difficulty, progress, playSeconds, solved, picture, false);
        }

        /** Solved by the player (not by "Show solution"). */
        boolean solvedByPlay() {
            return solved && !revealed;
        }

        String difficultyName() {
            return difficulty >= 1 && difficulty <= 7 ? DIFFICULTY_NAMES[difficulty] : "";
        }

        boolean started() {
            return solved || progress > 0 || playSeconds > 0;
        }
    }

    /** What a puzzle file holds that the catalogue needs. */
    record PuzzleFile(String id, String serial, String name, int difficulty, int width, int height, int[] palette,
                      int[][] solution) {}

    private final Path root;
    private final String family;
    /** What the last install or listing could not use, one line each ("ID: reason"). */
    private final List<String> problems = new ArrayList<>();

    Catalog(Path root, String family) {
        this.root = root;
        this.family = family;
    }

    /**
     * The puzzles the last installFrom or entries() skipped, and why; the window tells the player,
     * once, instead of failing to start.
     */
    List<String> problems() {
        return List.copyOf(problems);
    }

    Path puzzlesDir() {
        return root.resolve(family).resolve("puzzles");
    }

    /** The data directory the core uses for a puzzle id. */
    Path dataDir(String id) {
        String set = id.length() < 2 ? id : id.substring(0, id.length() - 2);
        return puzzlesDir().resolve(set).resolve(id);
    }

    /**
     * Copies each puzzle file of the directory (*.xml) to the data directory of its id, unless one is
     * already installed there (a player's puzzle is never replaced). Unreadable files, and puzzles whose
     * data directory cannot be made (a plain file or a FIFO stands in its place), are skipped, named on
     * standard error and kept in problems(). Returns the ids installed now.
     */
    List<String> installFrom(Path bundle) throws IOException {
        problems.clear();
        List<String> installed = new ArrayList<>();
        if (bundle == null || !Files.isDirectory(bundle)) return installed;
        List<Path> files = new ArrayList<>();
        try (DirectoryStream<Path> dir = Files.newDirectoryStream(bundle, "*.xml")) {
            dir.forEach(files::add);
        }
        files.sort(null);
        for (Path file : files) {
            PuzzleFile puzzle = readPuzzle(file);
            if (puzzle == null) {
                problems.add(file.getFileName() + ": not a puzzle file");
                System.err.println("mosaro: not a puzzle file, skipped: " + file);
                continue;
            }
            Path target = dataDir(puzzle.id()).resolve("caf.xml");
            if (Files.exists(target, LinkOption.NOFOLLOW_LINKS)) continue;
            try {
                install(file, target);
                installed.add(puzzle.id());
            } catch (IOException | RuntimeException e) {
                problems.add(puzzle.id() + ": not installed (" + e + ")");
                System.err.println("mosaro: cannot install " + file + ": " + e);
            }
        }
        return installed;
    }

    private static void install(Path file, Path target) throws IOException {
        Files.createDirectories(target.getParent());
        // Left by an install that was cut off.
        try (DirectoryStream<Path> stale = Files.newDirectoryStream(target.getParent(), "caf.xml.*.part")) {
            for (Path p : stale) Files.deleteIfExists(p);
        }
        // Copy beside the target, then rename: a puzzle file is there whole or not at all.
        Path temp = Files.createTempFile(target.getParent(), "caf.xml.", ".part");
        try {
            Files.copy(file, temp, StandardCopyOption.REPLACE_EXISTING);
            Files.move(temp, target, StandardCopyOption.ATOMIC_MOVE);
        } finally {
            Files.deleteIfExists(temp);
        }
    }

    /** Every installed puzzle that reads, in id order; the others are named in problems(). */
    List<Entry> entries() {
        problems.clear();
        List<Entry> out = new ArrayList<>();
        Path dir = puzzlesDir();
        if (!Files.isDirectory(dir)) return out;
        List<Path> cafs = new ArrayList<>();
        try (DirectoryStream<Path> sets = Files.newDirectoryStream(dir, Files::isDirectory)) {
            for (Path set : sets) {
                try (DirectoryStream<Path> ids = Files.newDirectoryStream(set, Files::isDirectory)) {
                    for (Path idDir : ids) {
                        Path caf = idDir.resolve("caf.xml");
                        if (Files.isRegularFile(caf)) cafs.add(caf);
                    }
                }
            }
        } catch (IOException e) {
            System.err.println("mosaro: cannot list " + dir + ": " + e.getMessage());
        }
        for (Path caf : cafs) {
            String dirName = caf.getParent().getFileName().toString();
            try {
                PuzzleFile puzzle = readPuzzle(caf);
                if (puzzle == null) {
                    problems.add(dirName + ": unreadable puzzle file");
                    continue;
                }
                // The core opens a puzzle by the directory of its id: one in the wrong place cannot be played.
                if (!caf.getParent().equals(dataDir(puzzle.id()))) continue;
                out.add(entry(puzzle, caf.getParent().resolve("save.xml")));
            } catch (RuntimeException | StackOverflowError e) {
                // No file of one puzzle keeps the others from the catalogue.
                problems.add(dirName + ": unreadable (" + e + ")");
            }
        }
        out.sort((a, b) -> a.id().compareTo(b.id()));
        return out;
    }

    static Entry entry(PuzzleFile p, Path save) {
        long total = 0;
        boolean solved = false;
        int filled = 0;
        Document doc = Files.isRegularFile(save) ? parse(save) : null;
        Element rootEl = doc == null ? null : doc.getDocumentElement();
        Element header = child(rootEl, "header");
        // The core drops a save made for another puzzle (its serial differs), and so does the catalogue.
        Element code = child(header, "code");
        if (code != null && code.getAttribute("serial").equals(p.serial())) {
            Element time = child(header, "time"), flags = child(header, "flags");
            if (time != null) total = Math.max(0, parseLong(time.getAttribute("total"), 0));
            if (flags != null) solved = readsTrue(flags.getAttribute("solved"));
            int[][] cells = readGrid(child(child(rootEl, "data"), "solution"), p.width(), p.height(), -1);
            if (cells != null) {
                for (int[] row : cells)
                    for (int v : row)
                        if (v >= 0) ++filled;
            }
        }
        double progress = solved ? 1 : (double) filled / ((long) p.width() * p.height());
        // A board filled by "Show solution" is revealed, with the time played before it.
        long revealedAfter = solved ? readRevealed(save.resolveSibling(REVEALED_FILE)) : -1;
        return new Entry(p.id(), p.name(), p.width(), p.height(), p.palette().length, p.difficulty(), progress,
                         revealedAfter >= 0 ? revealedAfter : total, solved, solved ? picture(p, 96) : null,
                         revealedAfter >= 0);
    }

    /**
     * The window's own note beside a puzzle's files that its picture was shown rather than found:
     * the seconds played before. The core's save says only "solved"; the note goes when the puzzle
     * is restarted, and means nothing while the save is not solved.
     */
    static final String REVEALED_FILE = "revealed.txt";

    void markRevealed(String id, long playedSeconds) {
        Path note = dataDir(id).resolve(REVEALED_FILE);
        try {
            Path temp = Files.createTempFile(note.getParent(), REVEALED_FILE + ".", ".part");
            try {
                Files.writeString(temp, Long.toString(Math.max(0, playedSeconds)) + "\n");
                Files.move(temp, note, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);
            } finally {
                Files.deleteIfExists(temp);
            }
        } catch (IOException e) {
            System.err.println("mosaro: cannot note the revealed puzzle " + id + ": " + e.getMessage());
        }
    }

    void forgetRevealed(String id) {
        try {
            Files.deleteIfExists(dataDir(id).resolve(REVEALED_FILE));
        } catch (IOException e) {
            System.err.println("mosaro: cannot drop the revealed note of " + id + ": " + e.getMessage());
        }
    }

    /** The seconds of a revealed note, or -1 when there is none that reads. */
    static long readRevealed(Path note) {
        try {
            if (!Files.isRegularFile(note) || Files.size(note) > 64) return -1;
            return Math.max(-1, parseLong(Files.readString(note), -1));
        } catch (IOException e) {
            return -1;
        }
    }

    /** The puzzle's picture, each cell a square of pixels, the larger side at most maxSide pixels. */
    static BufferedImage picture(PuzzleFile p, int maxSide) {
        int cell = Math.max(1, maxSide / Math.max(p.width(), p.height()));
        int w = Math.max(1, Math.min(maxSide, p.width() * cell)), h = Math.max(1, Math.min(maxSide, p.height() * cell));
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_RGB);
        for (int y = 0; y < h; ++y) {
            int row = (int) ((long) y * p.height() / h);
            for (int x = 0; x < w; ++x) {
                int v = p.solution()[row][(int) ((long) x * p.width() / w)];
                img.setRGB(x, y, v >= 0 && v < p.palette().length ? p.palette()[v] : 0xFFFFFF);
            }
        }
        return img;
    }

    /** Reads a puzzle file; null when it is not one this game can open. */
    static PuzzleFile readPuzzle(Path file) {
        try {
            return readPuzzleFile(file);
        } catch (RuntimeException | StackOverflowError e) {
            // A parser without the depth limit hands over a tree too deep to walk.
            return null;
        }
    }

    private static PuzzleFile readPuzzleFile(Path file) {
        Document doc = parse(file);
        if (doc == null) return null;
        Element rootEl = doc.getDocumentElement();
        Element header = child(rootEl, "header"), data = child(rootEl, "data");
        Element code = child(header, "code");
        if (code == null || data == null) return null;
        String serial = text(child(header, "serialNumber"));
        String id = code.getAttribute("family") + code.getAttribute("variant") + serial;
        if (!PLAIN_ID.matcher(id).matches()) return null;
        String name = "";
        int difficulty = 0;
        Element props = child(header, "properties");
        for (Element e : children(props, "text"))
            if (name.isEmpty() && "name".equals(e.getAttribute("name"))) name = text(e);
        for (Element e : children(props, "numeric"))
            if ("difficulty".equals(e.getAttribute("name"))) {
                difficulty = (int) parseLong(e.getAttribute("value"), 0);
                break;
            }
        Element dims = child(data, "dimensions");
        if (dims == null) return null;
        int w = (int) parseLong(dims.getAttribute("width"), 0), h = (int) parseLong(dims.getAttribute("height"), 0);
        if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE) return null;
        List<Element> colours = children(child(data, "palette"), "color");
        if (colours.isEmpty() || colours.size() > 1000) return null;
        int[] palette = new int[colours.size()];
        for (Element c : colours) {
            int cid = (int) parseLong(c.getAttribute("id"), -1);
            if (cid >= 0 && cid < palette.length) palette[cid] = (int) (parseLong(c.getAttribute("rgb"), 16, 0) & 0xFFFFFF);
        }
        int[][] solution = readGrid(child(data, "solution"), w, h, -1);
        if (solution == null) return null;
        // The core opens no puzzle whose picture uses a colour the palette does not have.
        for (int[] row : solution)
            for (int v : row)
                if (v < 0 || v >= palette.length) return null;
        return new PuzzleFile(id, serial, name.isEmpty() ? id : name, difficulty, w, h, palette, solution);
    }

    /** Rows of decimal cell values, one row element per grid row; null when the grid is missing or short. */
    static int[][] readGrid(Element grid, int w, int h, int missing) {
        List<Element> rows = children(grid, "row");
        if (rows.size() != h) return null;
        int[][] cells = new int[h][w];
        for (int y = 0; y < h; ++y) {
            String[] parts = text(rows.get(y)).trim().split("\\s+");
            if (parts.length != w) return null;
            for (int x = 0; x < w; ++x) cells[y][x] = (int) parseLong(parts[x], missing);
        }
        return cells;
    }

    // --- XML ------------------------------------------------------------------------------------

    /** Parses a file with a parser that loads nothing from outside it; null when it does not parse. */
    static Document parse(Path file) {
        try {
            if (!Files.isRegularFile(file) || Files.size(file) > MAX_FILE_BYTES) return null;
            DocumentBuilderFactory f = DocumentBuilderFactory.newInstance();
            f.setFeature("http://apache.org/xml/features/disallow-doctype-decl", true);
            f.setFeature(XMLConstants.FEATURE_SECURE_PROCESSING, true);
            f.setXIncludeAware(false);
            f.setExpandEntityReferences(false);
            f.setNamespaceAware(false);
            try {
                // Refused as it is read, before any walk of the tree could recurse that deep.
                f.setAttribute("http://www.oracle.com/xml/jaxp/properties/maxElementDepth", MAX_DEPTH);
            } catch (IllegalArgumentException e) {
                // A parser without the limit: the walks below are guarded by the catch.
            }
            DocumentBuilder b = f.newDocumentBuilder();
            b.setErrorHandler(null);
            try (InputStream in = Files.newInputStream(file)) {
                return b.parse(in);
            }
        } catch (Exception | StackOverflowError e) {
            return null;
        }
    }

    static Element child(Element parent, String name) {
        if (parent == null) return null;
        for (Node n = parent.getFirstChild(); n != null; n = n.getNextSibling())
            if (n instanceof Element e && name.equals(e.getTagName())) return e;
        return null;
    }

    static List<Element> children(Element parent, String name) {
        List<Element> out = new ArrayList<>();
        if (parent == null) return out;
        NodeList nodes = parent.getChildNodes();
        for (int i = 0; i < nodes.getLength(); ++i)
            if (nodes.item(i) instanceof Element e && name.equals(e.getTagName())) out.add(e);
        return out;
    }

    static String text(Element e) {
        return e == null ? "" : e.getTextContent();
    }

    static long parseLong(String s, long fallback) {
        return parseLong(s, 10, fallback);
    }

    static long parseLong(String s, int radix, long fallback) {
        try {
            return Long.parseLong(s.trim(), radix);
        } catch (RuntimeException e) {
            return fallback;
        }
    }

    /** The core's reading of a boolean attribute: true when it begins with 1, t, T, y or Y. */
    static boolean readsTrue(String s) {
        return !s.isEmpty() && "1tTyY".indexOf(s.charAt(0)) >= 0;
    }
}
