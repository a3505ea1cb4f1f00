// What the importer's fuzz targets check of every puzzle a reader gives
// back: an error names the file given, or else the puzzle is whole (the
// clues fit its size, the picture is in its palette, the palette within the
// puzzle file's bounds), its texts are XML 1.0 text, and the puzzle file
// written for it reads back through the game's reader as the same picture.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "mosaro/import/ImportFormats.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace fuzz {

inline void checkImported(const char* target, const std::string& name, const mosaro_import::ImportedPuzzle& p) {
    if (!p.error.empty()) {
        if (p.error.compare(0, name.size() + 1, name + ":") != 0) fail(target, "an error without the file: " + p.error);
        return;
    }
    const mosaro_import::FormatBounds bounds = mosaro_driver::puzzleFileBounds();
    const int w = p.puzzle.width, h = p.puzzle.height;
    if (w < 1 || h < 1 || w > bounds.maxColumns || h > bounds.maxRows) fail(target, "a size out of bounds");
    if (p.palette.size() < 2 || p.palette.size() > size_t(bounds.maxColors)) fail(target, "a palette out of bounds");
    if (!mosaro_solver::checkPuzzle(p.puzzle).empty()) fail(target, "clues the solver refuses: " + mosaro_solver::checkPuzzle(p.puzzle));
    if (!p.goal.empty() && p.goal.size() != size_t(w) * size_t(h)) fail(target, "a picture of another size");
    for (int c : p.goal)
        if (c < 0 || size_t(c) >= p.palette.size()) fail(target, "a picture outside its palette");
    for (const std::string* text : {&p.name, &p.author, &p.source})
        if (mosaro_import::cleanText(*text) != *text)  // clean text is UTF-8 of XML characters
            fail(target, "a text that is not clean: " + *text);
    if (p.goal.empty()) return;  // the solver's part
    const std::string file = mosaro_driver::puzzleFileText(p, p.goal, {"MOS", "F", 1, 3}, 1);
    if (!mosaro_import::xmlCharacterProblem(file).empty()) fail(target, "a puzzle file that is not XML 1.0 text");
    const mosaro_import::ImportedPuzzle back = mosaro_driver::readPuzzleFile("caf.xml", file);
    if (!back.error.empty()) fail(target, "the puzzle file does not read back: " + back.error + "\n" + file);
    if (back.goal != p.goal || back.palette != p.palette || back.name != p.name)
        fail(target, "the puzzle file reads back different:\n" + file);
    eng::AutoreleasePool::drain();
}

}  // namespace fuzz
