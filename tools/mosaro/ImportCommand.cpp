// `mosaro import`: reads puzzles of the formats players already have, proves
// each one with the solver and installs the fair ones as "caf.xml" in the
// data directories of their ids.
#include <cstdio>

#include <pugixml.hpp>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "generic/app/QVAppUtils.h"
#include "tools/mosaro/DriverHost.h"
#include "tools/mosaro/SolveCommand.h"
#include "tools/mosaro/SolveOptions.h"

namespace mosaro_driver {

namespace {

// Returns 2 for a wrong command line, which keeps it apart from the 1 that runImport() returns
// when a puzzle fails. A null problem prints the usage text alone.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "mosaro import: %s\n", problem);
    std::fprintf(stderr,
                 "usage: mosaro import FILE... --data-root DIR [--family NAME] [--variant V] [--serial N]\n"
                 "                     [--allow-guessing] [--colors N] [--size W H] [--max-nodes N] [--max-seconds S]\n");
    return 2;
}

std::string hex(uint32_t rgb) {
    // Six digits and the closing null fit because the mask drops everything above 24 bits. Leading
    // zeros are kept: 0xFF becomes "0000FF".
    char s[8];
    std::snprintf(s, sizeof s, "%06X", unsigned(rgb & 0xFFFFFF));
    return s;
}

// The puzzle file of our format: header (name, author and source when
// known, difficulty), palette and solution.
std::string cafXml(const ImportedPuzzle& p, const std::vector<int>& solution, const std::string& id,
                   const SolveOptions& o, const std::string& serial, int difficulty) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("puzzle");
    pugi::xml_node header = root.append_child("header");
    // The guid is built from the id and not from a clock or a random number, so importing the same
    // puzzle again gives the same bytes, which install() relies on to recognise it.
    header.append_child("guid").text().set(("mosaro-import-" + id).c_str());
    header.append_child("serialNumber").text().set(serial.c_str());
    header.append_child("builderVersion").text().set("mosaro import 1");
    pugi::xml_node version = header.append_child("formatVersion");
    version.append_attribute("major") = 1;
    version.append_attribute("minor") = 0;
    pugi::xml_node code = header.append_child("code");
    code.append_attribute("family") = o.family.c_str();
    code.append_attribute("variant") = o.variant.c_str();
    // The palette counts the background, so two entries mean a single ink.
    code.append_attribute("model") = p.palette.size() == 2 ? "mono" : "color";
    pugi::xml_node properties = header.append_child("properties");
    auto text = [&](const char* name, const std::string& value) {
        // An unknown value leaves no element at all instead of an empty one.
        if (value.empty()) return;
        pugi::xml_node t = properties.append_child("text");
        t.append_attribute("name") = name;
        t.text().set(value.c_str());
    };
    text("name", p.name);
    text("author", p.author);
    text("source", p.source);
    pugi::xml_node d = properties.append_child("numeric");
    d.append_attribute("name") = "difficulty";
    d.append_attribute("value") = difficulty;

    pugi::xml_node data = root.append_child("data");
    pugi::xml_node dims = data.append_child("dimensions");
    dims.append_attribute("width") = p.puzzle.width;
    dims.append_attribute("height") = p.puzzle.height;
    pugi::xml_node palette = data.append_child("palette");
    palette.append_attribute("size") = int(p.palette.size());
    for (size_t i = 0; i < p.palette.size(); ++i) {
        pugi::xml_node c = palette.append_child("color");
        c.append_attribute("id") = int(i);
        c.append_attribute("rgb") = hex(p.palette[i]).c_str();
    }
    pugi::xml_node grid = data.append_child("solution");
    // The solution is one flat list, row after row: in a grid 5 wide, x = 2 of row 3 is entry 3 *
    // 5 + 2 = 17. The numbers are palette ids, separated by single spaces.
    for (int y = 0; y < p.puzzle.height; ++y) {
        std::string cells;
        for (int x = 0; x < p.puzzle.width; ++x)
            cells += (x ? " " : "") + std::to_string(solution[size_t(y) * p.puzzle.width + x]);
        pugi::xml_node row = grid.append_child("row");
        row.append_attribute("y") = y;
        row.text().set(cells.c_str());
    }
    return eng::FileUtils::xmlToString(doc);
}

// Writes the file unless another puzzle already lives under the id (its
// file, or a save or history left without it): they belong to that puzzle,
// and a new puzzle of the same serial would take them as its own.
bool install(const std::string& id, const std::string& bytes, std::string& error) {
    const std::string dir = QVAppUtils::getDataDir(id);
    // The comma expression sets the error text and then returns false; the other failures below
    // use the same form.
    if (dir.empty()) return error = "no data directory", false;
    const std::string path = dir + "/caf.xml";
    if (eng::FileUtils::exists(path)) {
        eng::FileReadResult old = eng::FileUtils::readFile(path);
        // Identical bytes count as success, so an import can be repeated without an error and
        // without writing the file again.
        if (old && old.data == bytes) return true;
        return error = "another puzzle is installed as " + id, false;
    }
    const std::string dirPath = path.substr(0, path.rfind('/'));
    // This is reached only when no puzzle file exists, so progress found here has no puzzle beside
    // it to compare with and the id is refused.
    for (const char* progress : {"save.xml", "queue.xml"})
        if (eng::FileUtils::exists(dirPath + "/" + progress))
            return error = std::string("the ") + progress + " of another puzzle is kept as " + id, false;
    if (!eng::FileUtils::createDirectories(dirPath)) return error = "cannot make its directory", false;
    // An atomic write means that a failure halfway does not leave a partial caf.xml, which a later
    // import would take for another puzzle.
    eng::FileWriteResult written = eng::FileUtils::writeFileAtomically(path, bytes);
    if (!written) return error = written.error, false;
    return true;
}

}  // namespace

int runImport(int argc, char** argv) {
    SolveOptions o;
    std::vector<std::string> files;
    std::string problem;
    if (!parseSolveOptions(argc, argv, o, files, problem, true)) return usage(problem.c_str());
    if (files.empty()) return usage("name at least one file");
    if (o.dataRoot.empty()) return usage("--data-root is required");
    // Family and variant become the front part of every id, and the id selects a data directory,
    // so they are checked before any path is built from them.
    if (!QVAppUtils::isPlainName(o.family + o.variant)) return usage("--family and --variant must be plain names");
    if (!eng::FileUtils::createDirectories(o.dataRoot)) return usage("cannot make the data root directory");
    eng::FileUtils::setWritablePath(o.dataRoot);
    DriverHost host(o.host, stdout);

    // Stays 0 unless a puzzle cannot be read or installed. A failure does not end the run; the
    // remaining puzzles are still tried.
    int status = 0;
    long serial = o.serial;
    for (const std::string& file : files) {
        for (const ImportedPuzzle& p : readPuzzles(file, o.import)) {
            char digits[16];
            // The serial moves on for every puzzle, even one that is refused, so an id depends
            // only on the place in the input. Starting at 7, three puzzles get 0007, 0008 and 0009
            // even if the second is bad. Four digits are a minimum width, not a limit.
            std::snprintf(digits, sizeof digits, "%04ld", serial++);
            const std::string id = o.family + o.variant + digits;
            if (!p.error.empty()) {
                std::printf("%s\n", verdictLine(id, p, nullptr).c_str());
                status = 1;
                continue;
            }
            const mosaro_solver::SolveResult r = mosaro_solver::solvePuzzle(p.puzzle, o.limits);
            std::printf("%s\n", verdictLine(id, p, &r).c_str());
            // Needing guesses is accepted only with the option, and only when the solution is
            // still unique.
            const bool fair = r.verdict == mosaro_solver::Verdict::LineSolvable ||
                              (o.allowGuessing && r.verdict == mosaro_solver::Verdict::UniqueWithGuessing);
            // A puzzle that is not fair has had its verdict printed and is passed over without
            // changing the exit status.
            if (!fair) continue;
            std::string error;
            // The solver's solution is stored, not the goal from the file, so puzzles that came
            // with clues alone can be installed as well.
            if (install(id, cafXml(p, r.solutions[0], id, o, digits, difficultyOf(r)), error)) {
                std::printf("installed %s\n", id.c_str());
            } else {
                std::printf("not installed %s: %s\n", id.c_str(), error.c_str());
                status = 1;
            }
        }
    }
    std::fflush(stdout);
    return status;
}

}  // namespace mosaro_driver
