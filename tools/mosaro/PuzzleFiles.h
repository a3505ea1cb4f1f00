// Puzzles as the driver's commands take and give them: files of any format
// read into the importer's plain values (mosaro/import), our own puzzle file
// ("caf.xml") read and checked through the game's format classes, and a
// puzzle installed into a data root as the "caf.xml" of an id.
//
// A command that makes puzzles (import, a generator) calls installPuzzle:
//
//     FileUtils::setWritablePath(dataRoot);          // and a host that names the family
//     InstallResult r = installPuzzle(puzzle, solution, {"MOS", "I", 1, difficulty});
//     if (r.installed) ... r.id ...; else ... r.error ...
#pragma once

#include <string>
#include <vector>

#include "mosaro/import/ImportFormats.h"

namespace mosaro_driver {

using mosaro_import::ImportedPuzzle;
using mosaro_import::ImportOptions;

// What a puzzle file holds, as the game's format reader bounds it.
mosaro_import::FormatBounds puzzleFileBounds();

// The puzzles of one file (a webpbn set may hold many). Our own puzzle file
// (an XML document whose root has `header` and `data`) is read by
// readPuzzleFile, any other by the importer's readers. A file that cannot be
// read gives one puzzle with the error set ("PATH: reason").
std::vector<ImportedPuzzle> readPuzzles(const std::string& path, const ImportOptions& options);

// Our own puzzle file, parsed as the game parses it and read by its format
// classes (QVMosFormatPuzzle): name, author and source, the palette, the
// solution as the goal, clues made from it. The error ("PATH:LINE: reason")
// is set when the game would not open it or the solution is not a picture
// in its palette.
ImportedPuzzle readPuzzleFile(const std::string& path, const std::string& bytes);

// Who a puzzle is: the id is family + variant + serial, the serial written
// with four digits at least.
struct PuzzleIdentity {
    std::string family;
    std::string variant;
    long serial = 1;
    int difficulty = 0;  // 1 to 7 as the header's "difficulty"; 0 for none
};
std::string puzzleIdOf(const PuzzleIdentity& who, long serial);

// The text of the puzzle file for `puzzle` whose picture is `solution`
// (row-major colour ids, width x height), as the id of `who` with `serial`.
std::string puzzleFileText(const ImportedPuzzle& puzzle, const std::vector<int>& solution, const PuzzleIdentity& who,
                           long serial);

struct InstallResult {
    bool installed = false;
    std::string id;     // the id installed as, or the last one tried
    long serial = 0;    // its serial
    long skipped = 0;   // ids before it that were taken
    std::string error;  // why nothing was installed
};

// Installs `puzzle` (picture `solution`) as the "caf.xml" of the first free
// id from `who.serial` on, in the data directory QVAppUtils::getDataDir names
// (under the file utilities' writable path and the host's family name).
//
// An id is taken by making its data directory (mkdir, which fails when it
// exists), so two imports at once never install into one id; an id whose
// directory exists belongs to another puzzle (its file, or a save or history
// that outlived it, or an import running beside) and is passed over, unless
// it holds this very file already, which counts as installed. The file is
// written atomically and read back from the disk before it counts: valid
// UTF-8 with only XML 1.0 characters (what every reader of the catalogue
// takes), read whole by the game's puzzle reader, giving back this puzzle's
// size, palette, clues, picture, texts and id. A file that fails is removed
// with the directory, and the error says why. At most 1000 ids are tried.
InstallResult installPuzzle(const ImportedPuzzle& puzzle, const std::vector<int>& solution, const PuzzleIdentity& who);

}  // namespace mosaro_driver
