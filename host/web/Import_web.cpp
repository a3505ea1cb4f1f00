// The page's import of a player's own puzzle file (.non, webpbn XML, PNG or
// our own "caf.xml"), as `mosaro import` does it: each puzzle of the file is
// read by the import library, proved by the solver, and a fair one (solvable
// by line logic alone) is installed as the "caf.xml" of the first free id
// MOSI0001, MOSI0002, ... in the data root. The answer is the verdict lines,
// one per puzzle, and an "installed ID" or "not installed ID: REASON" line
// after each fair one.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "generic/app/QVAppUtils.h"
#include "tools/mosaro/PuzzleFiles.h"
#include "tools/mosaro/SolveCommand.h"

namespace {

// The page's main thread waits for the solver: a puzzle it cannot settle in
// this time is reported undecided and not installed.
constexpr double kMaxSeconds = 4;

// Where the bytes are put for the readers, which read a path.
const char* const kScratch = "/tmp/mosaro-import";

std::string importFile(const std::string& name, const std::string& bytes) {
    std::string base = name.substr(name.find_last_of('/') + 1);
    if (base.empty() || base == "." || base == "..") base = "puzzle";
    eng::FileUtils::createDirectories(kScratch);
    const std::string path = std::string(kScratch) + "/" + base;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return name + ": cannot be read here";
    }
    std::string lines;
    mosaro_driver::PuzzleIdentity who{"MOS", "I", 1, 0};
    mosaro_solver::SolveLimits limits;
    limits.maxSeconds = kMaxSeconds;
    for (const mosaro_driver::ImportedPuzzle& p : mosaro_driver::readPuzzles(path, mosaro_driver::ImportOptions())) {
        const std::string id = mosaro_driver::puzzleIdOf(who, who.serial);
        if (!p.error.empty()) {
            lines += mosaro_driver::verdictLine(id, p, nullptr) + "\n";
            ++who.serial;
            continue;
        }
        const mosaro_solver::SolveResult r = mosaro_solver::solvePuzzle(p.puzzle, limits);
        lines += mosaro_driver::verdictLine(id, p, &r) + "\n";
        if (r.verdict != mosaro_solver::Verdict::LineSolvable) {
            ++who.serial;
            continue;
        }
        who.difficulty = mosaro_driver::importedDifficulty(p.puzzle);
        const mosaro_driver::InstallResult installed = mosaro_driver::installPuzzle(p, r.solutions[0], who);
        lines += installed.installed ? "installed " + installed.id + "\n"
                                     : "not installed " + installed.id + ": " + installed.error + "\n";
        who.serial = (installed.installed ? installed.serial : who.serial) + 1;
    }
    std::remove(path.c_str());
    eng::AutoreleasePool::drain();  // what the format classes made for this file
    return lines;
}

}  // namespace

// `name` is the file's name (its extension tells .non and .png), `bytes` its
// `length` bytes. Returns malloc'd UTF-8 text the caller frees.
extern "C" EMSCRIPTEN_KEEPALIVE char* web_Import_file(const char* name, const uint8_t* bytes, int length) {
    std::string text = importFile(name ? name : "", std::string(reinterpret_cast<const char*>(bytes),
                                                                 bytes && length > 0 ? size_t(length) : 0));
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
}
