package com.vevadezuvozez.mosaro.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** The orders of the catalogue, and the bundled catalogue as the desktop installs it. */
class CatalogOrderTest {
    static Catalog.Entry entry(String id, int side, int difficulty, double progress, boolean solved) {
        return new Catalog.Entry(id, id, side, side, 3, difficulty, progress, progress > 0 ? 10 : 0, solved, null);
    }

    static List<String> ids(List<Catalog.Entry> entries) {
        return entries.stream().map(Catalog.Entry::id).toList();
    }

    @Test
    void eachOrderSortsByItsKeyThenById() {
        List<Catalog.Entry> entries = List.of(entry("E", 20, 4, 0.5, false), entry("A", 30, 2, 0, false),
                                              entry("D", 10, 7, 1, true), entry("B", 10, 2, 0.9, false),
                                              entry("C", 20, 6, 0, false));
        assertEquals(List.of("A", "B", "C", "D", "E"), ids(CatalogScreen.Order.NUMBER.sorted(entries)));
        assertEquals(List.of("B", "A", "E", "C", "D"), ids(CatalogScreen.Order.DIFFICULTY.sorted(entries)));
        assertEquals(List.of("B", "D", "C", "E", "A"), ids(CatalogScreen.Order.SIZE.sorted(entries)));
        // In play first, the most filled first; then not started; the solved ones last.
        assertEquals(List.of("B", "E", "A", "C", "D"), ids(CatalogScreen.Order.PROGRESS.sorted(entries)));
    }

    @Test
    void theBundledCatalogueInstallsWithAGradeForEveryPuzzle(@TempDir Path root) throws Exception {
        Catalog catalog = new Catalog(root, "mosaro");
        List<String> installed = catalog.installFrom(Paths.get("puzzles", "catalogue"));
        assertTrue(installed.size() >= 60, installed.size() + " puzzles");
        List<Catalog.Entry> byDifficulty = CatalogScreen.Order.DIFFICULTY.sorted(catalog.entries());
        assertEquals(installed.size(), byDifficulty.size());
        for (Catalog.Entry e : byDifficulty) assertFalse(e.difficultyName().isEmpty(), e.id());
        assertEquals("Very easy", byDifficulty.get(0).difficultyName());
        assertEquals("Very hard", byDifficulty.get(byDifficulty.size() - 1).difficultyName());
    }

    @Test
    void severalPuzzleFoldersAreInstalledInTurn() {
        MosaroDesktop.Options o = MosaroDesktop.Options.parse("--data", "/tmp/d", "--puzzles", "a", "--puzzles", "b");
        assertEquals(Paths.get("a"), o.bundle);
        assertEquals(List.of(Paths.get("b")), o.moreBundles);
    }
}
