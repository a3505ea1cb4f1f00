/*
 * Reads puzzle files into ImportedPuzzle records and installs a solved puzzle as the game's own
 * file under a free id. XML with a header and a data element goes through the game's format
 * classes, other input through the importer's readers, and a failure comes back as a record with
 * its error text set. Installing walks the serial numbers upwards, claims an id by making its
 * directory, writes the text built for that id, then reads the file back with the same reader and
 * compares it with what was meant. When the write or that check fails, the file and its directory
 * are taken away again and the reason is returned.
 */
#include "tools/mosaro/PuzzleFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/format/QVGenFormat.h"
#include "generic/format/QVGenFormatCode.h"
#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/format/QVGenFormatRow.h"
#include "mosaro/format/QVMosFormatPuzzle.h"

namespace mosaro_driver {

namespace {

// Bounds one install's search: starting at serial 1, it gives up after 1000.
constexpr long kMostIdsTried = 1000;

long lineOf(const std::string& bytes, ptrdiff_t offset) {
    const size_t end = std::min(bytes.size(), size_t(std::max<ptrdiff_t>(offset, 0)));
    return long(std::count(bytes.begin(), bytes.begin() + long(end), '\n')) + 1;
}

ImportedPuzzle failed(const std::string& error) {
    ImportedPuzzle p;
    p.error = error;
    return p;
}

std::string text(eng::String* s) { return s ? s->getString() : std::string(); }

std::string hex(uint32_t rgb) {
    char s[8];
    // The mask keeps the value to six digits, which fit the buffer with their terminator; zeros
    // are kept in front, so 0x0000FF becomes 0000FF.
    std::snprintf(s, sizeof s, "%06X", unsigned(rgb & 0xFFFFFF));
    return s;
}

// The id the game gives the puzzle file (family, variant and serial number
// of its header), empty when the header lacks one of them.
std::string idOfFile(QVGenFormatHeader* header) {
    QVGenFormatCode* code = header ? header->getCode() : nullptr;
    if (!code || !header->getSerialNumber()) return std::string();
    return QVGenPuzzle::makePuzzleId(text(code->getFamily()), text(code->getVariant()), text(header->getSerialNumber()));
}

// Why the file at `path`, meant to hold `bytes` for `puzzle` as `id`, would
// not reach the player as that puzzle; empty when it would.
std::string readBackProblem(const std::string& path, const std::string& bytes, const ImportedPuzzle& puzzle,
                            const std::vector<int>& solution, const std::string& id) {
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    if (!read) return "the written file does not read back (" + read.error + ")";
    // Past this test the disk holds exactly the intended bytes, so a later mismatch comes from how
    // the format writes or reads them.
    if (read.data != bytes) return "the written file reads back different";
    const std::string characters = mosaro_import::xmlCharacterProblem(read.data);
    if (!characters.empty()) return "the written file is not XML 1.0 text (" + characters + ")";
    const ImportedPuzzle back = readPuzzleFile(path, read.data);
    if (!back.error.empty()) return "the written file does not read back: " + back.error;
    pugi::xml_document doc;
    doc.load_buffer(read.data.data(), read.data.size());
    eng::RefPtr<QVMosFormatPuzzle> format(QVMosFormatPuzzle::create());
    eng::String* error = nullptr;
    // The result is not tested because readPuzzleFile has just read the same bytes through the
    // same class without an error.
    format->fromXML(doc.document_element(), &error);
    if (idOfFile(format->getHeader()) != id) return "the written file names another id than " + id;
    // The picture is compared with the solution passed in, not with puzzle.goal, because the
    // solution is what was written.
    if (back.puzzle.width != puzzle.puzzle.width || back.puzzle.height != puzzle.puzzle.height ||
        back.palette != puzzle.palette || back.goal != solution || back.puzzle.rows != puzzle.puzzle.rows ||
        back.puzzle.columns != puzzle.puzzle.columns)
        return "the written file reads back as another picture";
    // An empty name is not written, and the reader then falls back to the file's stem, "caf", so
    // names are compared only when there is one. Author and source have no such fallback and must
    // match even when empty. All three are compared cleaned, as they were written.
    const std::string name = mosaro_import::cleanText(puzzle.name);
    if ((!name.empty() && back.name != name) || back.author != mosaro_import::cleanText(puzzle.author) ||
        back.source != mosaro_import::cleanText(puzzle.source))
        return "the written file reads back with other texts";
    return std::string();
}

// Removes what an install wrote into the directory it made, and the
// directory, so that the id is free again.
void release(const std::string& dir) {
    // The files go first because rmdir takes only an empty directory; one that holds anything else
    // stays, and its id stays taken.
    eng::FileUtils::removeFile(dir + "/caf.xml");
    eng::FileUtils::removeStaleTempFiles(dir);
    ::rmdir(dir.c_str());
}

}  // namespace

mosaro_import::FormatBounds puzzleFileBounds() {
    return {QVGenFormat::MAX_ROWS, QVGenFormat::MAX_COLUMNS, QVGenFormat::MAX_COLORS};
}

ImportedPuzzle readPuzzleFile(const std::string& path, const std::string& bytes) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed)
        return failed(path + ":" + std::to_string(lineOf(bytes, parsed.offset)) + ": not well-formed XML (" +
                      parsed.description() + ")");
    const pugi::xml_node root = doc.document_element();
    // Puts the path and the line of a node in front of an error text, counted from the node's
    // offset in the same bytes that were parsed.
    auto at = [&](const pugi::xml_node& n) { return path + ":" + std::to_string(lineOf(bytes, n.offset_debug())); };
    eng::RefPtr<QVMosFormatPuzzle> format(QVMosFormatPuzzle::create());
    eng::String* error = nullptr;
    if (!format->fromXML(root, &error))
        return failed(at(root) + ": the game does not read this puzzle file (" +
                      (error ? error->getString() : std::string("the palette's size and colours differ")) + ")");

    ImportedPuzzle p;
    QVGenFormatHeader* header = format->getHeader();
    p.name = mosaro_import::cleanText(text(header->getName()));
    if (eng::Dictionary* properties = header->getProperties()) {
        p.author = mosaro_import::cleanText(text(properties->objectFor<eng::String>("author")));
        p.source = mosaro_import::cleanText(text(properties->objectFor<eng::String>("source")));
    }
    // A puzzle without a name takes the file's: tree.xml becomes "tree".
    if (p.name.empty()) p.name = mosaro_import::cleanText(std::filesystem::path(path).stem().string());
    QVMosFormatData* data = format->getData();
    const int w = data->getDimensions()->getWidth(), h = data->getDimensions()->getHeight();
    for (eng::Ref* item : *data->getPalette()->getColors())
        if (auto* colour = dynamic_cast<QVGenFormatColor*>(item)) p.palette.push_back(colour->getRgb() & 0xFFFFFF);
    const pugi::xml_node dataNode = root.child("data");
    if (p.palette.size() < 2) return failed(at(dataNode.child("palette")) + ": the palette needs a background and a colour");

    // The solution: `h` rows of `w` colour ids of the palette. The grid
    // placed the rows in the order the file lists them.
    eng::Array* rows = data->getSolution()->getRows();
    pugi::xml_node rowNode = dataNode.child("solution").child("row");
    // The XML row walks beside the parsed one only to give errors a line number; if it runs out
    // first, the data element's line is used.
    for (size_t y = 0; y < rows->count(); ++y, rowNode = rowNode.next_sibling("row")) {
        auto* row = rows->objectAt<QVGenFormatRow>(y);
        const std::string where = rowNode ? at(rowNode) : at(dataNode);
        if (!row || row->getCellsCount() != size_t(w))
            return failed(where + ": a row of " + std::to_string(row ? row->getCellsCount() : 0) + " cells, expected " +
                          std::to_string(w));
        for (size_t x = 0; x < size_t(w); ++x) {
            // The id is compared at 64 bits and narrowed only afterwards, so a huge value is
            // refused rather than cut down to one that looks valid. A cell that yields the
            // fallback -1 fails the same test.
            const int64_t v = row->cellWideValue(x, -1);
            if (v < 0 || v >= int64_t(p.palette.size()))
                return failed(where + ": cell " + std::to_string(x + 1) + " is not a colour of the palette");
            p.goal.push_back(int(v));
        }
    }
    // Each row has been checked to be w cells wide, so once the row count matches too, the goal
    // holds exactly w * h ids.
    if (long(rows->count()) != h)
        return failed(at(dataNode.child("solution")) + ": the solution has " + std::to_string(rows->count()) +
                      " rows, expected " + std::to_string(h));
    p.puzzle.width = w;
    p.puzzle.height = h;
    // Comes last because size, palette and goal have to be filled in by then.
    mosaro_import::finishPuzzle(p, at(root), puzzleFileBounds());
    return p;
}

std::vector<ImportedPuzzle> readPuzzles(const std::string& path, const ImportOptions& options) {
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    // A file that cannot be read gives a list with one failed record, not an empty list, so the
    // caller has something to report.
    if (!read) return {failed(path + ": " + read.error)};
    if (mosaro_import::formatOf(path, read.data) == mosaro_import::FileFormat::Xml) {
        pugi::xml_document doc;
        // This parse only looks for the two elements that mark the game's own format. XML that
        // does not parse, or has another layout, falls through to the importer's readers.
        if (doc.load_buffer(read.data.data(), read.data.size())) {
            pugi::xml_node root = doc.document_element();
            if (root.child("header") && root.child("data")) return {readPuzzleFile(path, read.data)};
        }
    }
    return mosaro_import::readPuzzleBytes(path, read.data, options, puzzleFileBounds());
}

std::string puzzleIdOf(const PuzzleIdentity& who, long serial) {
    char digits[24];
    // Pads to four digits but does not cut longer numbers: 7 becomes 0007 and 12345 stays as it
    // is.
    std::snprintf(digits, sizeof digits, "%04ld", serial);
    return who.family + who.variant + digits;
}

// The text depends on nothing but the arguments: no time or random value goes in. installPuzzle
// relies on this to recognise a puzzle it installed before by comparing bytes, so anything that
// varies from run to run would make each repeated import take a new id.
std::string puzzleFileText(const ImportedPuzzle& p, const std::vector<int>& solution, const PuzzleIdentity& who,
                           long serial) {
    const std::string id = puzzleIdOf(who, serial);
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("puzzle");
    pugi::xml_node header = root.append_child("header");
    header.append_child("guid").text().set(("mosaro-import-" + id).c_str());
    // Cut from the id rather than formatted again, so header and id cannot disagree: family AB,
    // variant C and serial 7 give ABC0007 and from it 0007.
    header.append_child("serialNumber").text().set(id.substr(who.family.size() + who.variant.size()).c_str());
    header.append_child("builderVersion").text().set("mosaro import 1");
    pugi::xml_node version = header.append_child("formatVersion");
    version.append_attribute("major") = 1;
    version.append_attribute("minor") = 0;
    pugi::xml_node code = header.append_child("code");
    code.append_attribute("family") = who.family.c_str();
    code.append_attribute("variant") = who.variant.c_str();
    // The palette counts the background, so two entries mean a single drawing colour.
    code.append_attribute("model") = p.palette.size() == 2 ? "mono" : "color";
    pugi::xml_node properties = header.append_child("properties");
    auto property = [&](const char* name, const std::string& value) {
        if (value.empty()) return;
        pugi::xml_node t = properties.append_child("text");
        t.append_attribute("name") = name;
        t.text().set(value.c_str());
    };
    // Texts from other files are cleaned as they are read; cleaning again
    // keeps a puzzle made elsewhere from writing what no reader takes.
    property("name", mosaro_import::cleanText(p.name));
    property("author", mosaro_import::cleanText(p.author));
    property("source", mosaro_import::cleanText(p.source));
    if (who.difficulty > 0) {
        pugi::xml_node d = properties.append_child("numeric");
        d.append_attribute("name") = "difficulty";
        d.append_attribute("value") = who.difficulty;
    }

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
    // The picture is written by the format's own grid, as the save's cells are.
    eng::RefPtr<QVGenFormatGrid> grid(QVGenFormatGrid::create());
    const size_t width = size_t(std::max(p.puzzle.width, 0));
    // Only full rows are written: a width of 5 with 12 values gives 2 rows and drops the other 2
    // values. A solution that is too short therefore fails the read-back on its row count. A width
    // of 0 writes no rows.
    for (size_t y = 0; width > 0 && y < size_t(std::max(p.puzzle.height, 0)) && (y + 1) * width <= solution.size(); ++y)
        grid->getRows()->addObject(QVGenFormatRow::createWithValues(
            std::vector<int32_t>(solution.begin() + long(y * width), solution.begin() + long((y + 1) * width))));
    grid->toXML(data.append_child("solution"));
    return eng::FileUtils::xmlToString(doc);
}

InstallResult installPuzzle(const ImportedPuzzle& puzzle, const std::vector<int>& solution, const PuzzleIdentity& who) {
    InstallResult r;
    // The skipped count grows only when an id is found taken, as each other outcome returns from
    // inside the loop.
    for (long serial = who.serial; serial < who.serial + kMostIdsTried; ++serial, ++r.skipped) {
        r.serial = serial;
        r.id = puzzleIdOf(who, serial);
        // Here and below, the comma stores the outcome in r and then hands r back as the return
        // value.
        if (!QVAppUtils::isPlainName(r.id)) return r.error = "the id " + r.id + " is not a plain name", r;
        const std::string dir = QVAppUtils::getDataDir(r.id);
        if (dir.empty()) return r.error = "no data directory", r;
        // Only the parent is made with createDirectories. The last directory is left to mkdir,
        // whose failure on an existing one is what shows that the id is taken.
        const std::string parent = dir.substr(0, dir.rfind('/'));
        if (!eng::FileUtils::createDirectories(parent)) return r.error = "cannot make " + parent, r;
        // Built anew for each serial, because the id and the serial number are part of the text.
        const std::string bytes = puzzleFileText(puzzle, solution, who, serial);
        const std::string path = dir + "/caf.xml";
        // Making the directory checks and claims the id in one step, so of two imports running at
        // once only one gets it. Testing for existence first would leave a gap between the two.
        if (::mkdir(dir.c_str(), 0777) != 0) {
            if (errno != EEXIST) return r.error = "cannot make " + dir + " (" + std::strerror(errno) + ")", r;
            // Taken: by this very file (installed before), or by another
            // puzzle, its progress, or an import running beside.
            eng::FileReadResult old = eng::FileUtils::readFile(path);
            // Importing the same puzzle again ends here as installed, with nothing written. A
            // different name or difficulty changes the bytes, so such a puzzle moves on to the
            // next id.
            if (old && old.data == bytes) return r.installed = true, r;
            continue;
        }
        eng::FileWriteResult written = eng::FileUtils::writeFileAtomically(path, bytes);
        const std::string problem = written ? readBackProblem(path, bytes, puzzle, solution, r.id) : written.error;
        if (problem.empty()) return r.installed = true, r;
        // A failed write or read-back gives up the id and ends the search, without trying the next
        // serial.
        release(dir);
        return r.error = problem, r;
    }
    r.error = "no free id from " + puzzleIdOf(who, who.serial) + " to " + r.id;
    return r;
}

}  // namespace mosaro_driver
