package com.vevadezuvozez.mosaro.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import org.junit.jupiter.api.BeforeEach;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.ValueSource;

/** The catalogue reads the installed puzzle and save files itself, and never trusts them. */
class CatalogTest {
    @TempDir Path root;
    Catalog catalog;

    @BeforeEach
    void install() throws Exception {
        catalog = new Catalog(root, "mosaro");
        assertEquals(List.of("MOSA0001", "MOSA0002", "MOSA0003", "MOSA0004", "MOSA0005"),
                     catalog.installFrom(Paths.get("puzzles")));
    }

    Catalog.Entry entry(String id) {
        return catalog.entries().stream().filter(e -> e.id().equals(id)).findFirst().orElse(null);
    }

    static String save(String solved, int total, String rows) {
        return save("0002", solved, total, rows);
    }

    static String save(String serial, String solved, int total, String rows) {
        return "<?xml version=\"1.0\"?>\n<zered:save xmlns:zered=\"urn:x/xsd/puzzle/save\"><header>"
            + "<time firstSave=\"\" lastSave=\"\" total=\"" + total + "\" /><flags solved=\"" + solved + "\" />"
            + "<code familyRef=\"MOS\" variantRef=\"A\" memberRef=\"\" serial=\"" + serial + "\" /></header><data>" + rows
            + "</data></zered:save>\n";
    }

    static String rows(int filledCells) {
        StringBuilder b = new StringBuilder("<solution>");
        for (int y = 0, n = 0; y < 10; ++y) {
            b.append("<row y=\"").append(y).append("\">");
            for (int x = 0; x < 10; ++x, ++n) b.append(x == 0 ? "" : " ").append(n < filledCells ? (n % 2) : -1);
            b.append("</row>");
        }
        return b.append("</solution>").toString();
    }

    @Test
    void installingAgainKeepsWhatIsThere() throws Exception {
        Path caf = catalog.dataDir("MOSA0002").resolve("caf.xml");
        Files.writeString(caf, Files.readString(caf) + "<!-- the player's copy -->\n");
        String before = Files.readString(caf);
        assertEquals(List.of(), catalog.installFrom(Paths.get("puzzles")));
        assertEquals(before, Files.readString(caf));
        assertEquals(List.of(), catalog.installFrom(root.resolve("no-such-dir")));
        // An install cut off before its rename: the puzzle is missing and a temporary copy is left.
        Files.delete(catalog.dataDir("MOSA0005").resolve("caf.xml"));
        Files.writeString(catalog.dataDir("MOSA0005").resolve("caf.xml.4711.part"), "<puz");
        assertEquals(List.of("MOSA0005"), catalog.installFrom(Paths.get("puzzles")));
        try (var files = Files.walk(root)) {
            assertTrue(files.noneMatch(p -> p.toString().endsWith(".part")), "no temporary files left");
        }
    }

    @Test
    void entriesShowThePuzzleAndItsSave() throws Exception {
        Catalog.Entry fresh = entry("MOSA0002");
        assertEquals("Flower", fresh.name());
        assertEquals(List.of(10, 10, 4, 2), List.of(fresh.width(), fresh.height(), fresh.colours(), fresh.difficulty()));
        assertEquals("Very easy", fresh.difficultyName());
        assertFalse(fresh.started());
        assertNull(fresh.picture(), "no picture before it is solved");

        Path save = catalog.dataDir("MOSA0002").resolve("save.xml");
        Files.writeString(save, save("false", 75, rows(25)));
        Catalog.Entry playing = entry("MOSA0002");
        assertEquals(0.25, playing.progress(), 1e-9, "painted and blank cells count, empty ones do not");
        assertEquals(75, playing.playSeconds());
        assertFalse(playing.solved());
        assertNull(playing.picture());

        Files.writeString(save, save("yes", 301, rows(100)));
        Catalog.Entry solved = entry("MOSA0002");
        assertTrue(solved.solved(), "the core reads a value beginning with y as true");
        assertEquals(1.0, solved.progress());
        assertNotNull(solved.picture());
        // Row 0 of the flower is 0 0 1 1 ...: cell (0, 2) is colour 1, cell (0, 0) the background.
        int cell = solved.picture().getWidth() / 10;
        assertEquals(0xE03C8A, solved.picture().getRGB(2 * cell + cell / 2, cell / 2) & 0xFFFFFF);
        assertEquals(0xFFFFFF, solved.picture().getRGB(cell / 2, cell / 2) & 0xFFFFFF);

        // A save of another puzzle is dropped when the puzzle opens: it shows no progress here either.
        Files.writeString(save, save("0003", "true", 301, rows(100)));
        assertFalse(entry("MOSA0002").started());

        // A cleared board keeps its header and has no cells.
        Files.writeString(save, save("false", 0, "<empty />"));
        assertEquals(0.0, entry("MOSA0002").progress());
    }

    @ParameterizedTest
    @ValueSource(strings = {"", "not xml at all", "<zered:save><header><time total=\"-5\"", "<a/>",
                            "<s><header><time total=\"x\"/><flags/></header><data><solution><row>1 2</row></solution></data></s>"})
    void aBrokenSaveReadsAsNoProgress(String text) throws Exception {
        Files.writeString(catalog.dataDir("MOSA0003").resolve("save.xml"), text);
        Catalog.Entry e = entry("MOSA0003");
        assertNotNull(e, "the puzzle is still listed");
        assertEquals(0.0, e.progress());
        assertEquals(0, e.playSeconds());
        assertFalse(e.solved());
    }

    @ParameterizedTest
    @ValueSource(strings = {
        "truncated",
        "<!DOCTYPE puzzle [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><puzzle>&x;</puzzle>",
        "no dimensions",
        "huge",
        "bad id",
        "short row",
        "colour above the palette",
        "not a number",
    })
    void aBrokenPuzzleIsLeftOut(String fault) throws Exception {
        Path caf = catalog.dataDir("MOSA0004").resolve("caf.xml");
        String good = Files.readString(caf);
        String bad = switch (fault) {
            case "truncated" -> good.substring(0, good.length() / 2);
            case "no dimensions" -> good.replaceAll("<dimensions[^>]*>", "");
            case "huge" -> good.replaceAll("<dimensions[^>]*>", "<dimensions width=\"100000\" height=\"100000\" />");
            case "bad id" -> good.replace("<serialNumber>0004</serialNumber>", "<serialNumber>../../x</serialNumber>");
            case "short row" -> good.replaceFirst("<row y=\"0\">[0-9 ]*</row>", "<row y=\"0\">0 1</row>");
            case "colour above the palette" -> good.replaceFirst("<row y=\"0\">([0-9]) ", "<row y=\"0\">9 ");
            case "not a number" -> good.replaceFirst("<row y=\"0\">([0-9]) ", "<row y=\"0\">x ");
            default -> fault;
        };
        Files.writeString(caf, bad);
        List<String> ids = catalog.entries().stream().map(Catalog.Entry::id).toList();
        assertEquals(List.of("MOSA0001", "MOSA0002", "MOSA0003", "MOSA0005"), ids);
    }

    static final String NAME = "Sunset over the hills";

    /** Makes a FIFO at path (the desktop runs where mkfifo is). */
    static void mkfifo(Path path) throws Exception {
        Files.createDirectories(path.getParent());
        assertEquals(0, new ProcessBuilder("mkfifo", path.toString()).inheritIO().start().waitFor());
    }

    /**
     * Hostile puzzle files cost the catalogue one puzzle each, never the listing: the others are listed,
     * the hostile one is named in problems() (or, not being a file at all, not listed).
     */
    @ParameterizedTest
    @ValueSource(strings = {"name nested 100000 deep", "root nested 100000 deep", "entity expansion",
                            "a million attributes", "binary", "a FIFO", "a directory"})
    void aHostilePuzzleFileCostsOnlyItself(String hostile) throws Exception {
        Path caf = catalog.dataDir("MOSA0004").resolve("caf.xml");
        String good = Files.readString(caf);
        Files.delete(caf);
        boolean named = true;
        switch (hostile) {
            case "name nested 100000 deep" ->
                Files.writeString(caf, good.replace(NAME, "<b>".repeat(100000) + NAME + "</b>".repeat(100000)));
            case "root nested 100000 deep" -> Files.writeString(caf, "<a>".repeat(100000) + good.replaceFirst("<\\?xml[^>]*>", "")
                                                                   + "</a>".repeat(100000));
            case "entity expansion" -> Files.writeString(caf, "<!DOCTYPE p [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                                              + "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>" + good.replaceFirst("<\\?xml[^>]*>", "").replace(NAME, "&c;"));
            case "a million attributes" -> {
                StringBuilder b = new StringBuilder("<puzzle");
                for (int i = 0; i < 1_000_000; ++i) b.append(" a").append(i).append("=\"\"");
                Files.writeString(caf, b.append("/>").toString());
            }
            case "binary" -> Files.write(caf, new byte[] {0, (byte) 0xff, '<', 1, 2, '>', 0});
            case "a FIFO" -> {
                mkfifo(caf);
                named = false;
            }
            case "a directory" -> {
                Files.createDirectories(caf);
                named = false;
            }
            default -> throw new IllegalArgumentException(hostile);
        }
        assertTrue(good.contains(NAME), "the fixture's name");
        List<String> ids = catalog.entries().stream().map(Catalog.Entry::id).toList();
        assertEquals(List.of("MOSA0001", "MOSA0002", "MOSA0003", "MOSA0005"), ids);
        assertEquals(named, catalog.problems().stream().anyMatch(p -> p.startsWith("MOSA0004:")), catalog.problems().toString());
    }

    /**
     * A bundled puzzle whose data directory is a plain file or a FIFO, or whose file nests 100,000 deep,
     * is skipped; the rest installs.
     */
    @Test
    void aDataDirectoryInTheWayCostsOnlyItsPuzzle(@TempDir Path other) throws Exception {
        Path bundle = other.resolve("bundle");
        Files.createDirectories(bundle);
        try (var xmls = Files.newDirectoryStream(Paths.get("puzzles"), "*.xml")) {
            for (Path p : xmls) Files.copy(p, bundle.resolve(p.getFileName()));
        }
        Files.writeString(bundle.resolve("MOSA0009.xml"), Files.readString(Paths.get("puzzles/MOSA0004.xml"))
                              .replace("0004<", "0009<").replace(NAME, "<b>".repeat(100000) + NAME + "</b>".repeat(100000)));
        Catalog fresh = new Catalog(other, "mosaro");
        Files.createDirectories(fresh.dataDir("MOSA0002").getParent());
        Files.writeString(fresh.dataDir("MOSA0002"), "a plain file");
        mkfifo(fresh.dataDir("MOSA0004"));
        assertEquals(List.of("MOSA0001", "MOSA0003", "MOSA0005"), fresh.installFrom(bundle));
        assertEquals(List.of("MOSA0002", "MOSA0004", "MOSA0009.xml"),
                     fresh.problems().stream().map(p -> p.substring(0, p.indexOf(':'))).sorted().toList());
        assertEquals(List.of("MOSA0001", "MOSA0003", "MOSA0005"), fresh.entries().stream().map(Catalog.Entry::id).toList());
    }

    @Test
    void aPuzzleOutsideTheDirectoryOfItsIdIsLeftOut() throws Exception {
        Path stray = catalog.puzzlesDir().resolve("OTHER").resolve("OTHER01");
        Files.createDirectories(stray);
        Files.copy(catalog.dataDir("MOSA0001").resolve("caf.xml"), stray.resolve("caf.xml"));
        assertEquals(5, catalog.entries().size(), "the core would look for it elsewhere");
    }
}
