/*
 * Prepares the process for fuzzing, reports broken properties and turns a puzzle that was read
 * back into file text. A target calls setUp at the start of every input; until its first call the
 * scratch path is empty, so scratchDir is of use only afterwards. writePuzzle copies the model
 * into a flat PuzzleFile, passing over parts that are null, and hands that to the shared writer.
 * The scratch path is the one piece of state the functions share.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "generic/format/QVGenFormatCode.h"
#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/format/QVGenFormatRow.h"
#include "mosaro/format/QVMosFormatPuzzle.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace fuzz {

namespace {

// The string is allocated once and never deleted, so the exit handler can still read the path
// while static objects are being destroyed.
std::string& scratch() {
    static auto* dir = new std::string();
    return *dir;
}

// Null becomes empty text, so a missing field and an empty one are written alike.
std::string textOf(eng::String* s) { return s ? s->getString() : std::string(); }

}  // namespace

void setUp() {
    static bool done = false;
    // Targets call this for every input, but only the first call may do the work: another would
    // register one more exit handler.
    if (done) return;
    done = true;
    eng::setLogSink([](const eng::LogEntry&) {});
    struct stat st {};
    // Memory is used only if /dev/shm exists, is a directory and can be written; next comes
    // TMPDIR, then /tmp.
    const std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0
                                 ? "/dev/shm"
                                 : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    // The process id keeps fuzzers running side by side out of each other's files: process 4711
    // gets /dev/shm/mosaro-fuzz-4711.
    scratch() = base + "/mosaro-fuzz-" + std::to_string(::getpid());
    eng::FileUtils::createDirectories(scratch());
    // Runs on a normal exit only. abort() skips exit handlers, so after fail() the directory and
    // its files stay behind. The error_code form keeps remove_all from throwing on a file system
    // error during exit.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    });
}

const std::string& scratchDir() { return scratch(); }

void fail(const char* target, const std::string& what) {
    std::fprintf(stderr, "\n%s: property broken: %s\n", target, what.c_str());
    // abort() need not flush streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

std::string text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t");
    return out.str();
}

std::string writePuzzle(QVMosFormatPuzzle* puzzle) {
    // Whatever the puzzle lacks keeps the default of this struct, so a puzzle without header or
    // data still gives a text.
    mosaro_driver::PuzzleFile file;
    if (QVGenFormatHeader* h = puzzle->getHeader()) {
        file.guid = textOf(h->getGuid());
        file.serial = textOf(h->getSerialNumber());
        file.builder = textOf(h->getBuilderVersion());
        file.creationDate = textOf(h->getCreationDate());
        if (QVGenFormatCode* c = h->getCode()) {
            file.family = textOf(c->getFamily());
            file.variant = textOf(c->getVariant());
        }
        file.name = textOf(h->getName());
        file.difficulty = h->getDifficulty();
        // The text properties; of numeric ones the writer has the difficulty only.
        if (eng::Dictionary* props = h->getProperties())
            for (const auto& entry : *props)
                if (auto* s = dynamic_cast<eng::String*>(entry.second)) file.texts.emplace_back(entry.first, s->getString());
    }
    if (QVMosFormatData* data = puzzle->getData()) {
        if (QVGenFormatDimensions* d = data->getDimensions()) {
            file.width = d->getWidth();
            file.height = d->getHeight();
        }
        if (QVGenFormatPalette* p = data->getPalette(); p && p->getColors())
            for (eng::Ref* item : *p->getColors())
                if (auto* colour = dynamic_cast<QVGenFormatColor*>(item)) file.palette.push_back(colour->getRgb());
        // The grid's rows (at most height) as width colour ids each: a long
        // row is cut, a short one filled with its largest value (the reader
        // took that one for this palette; 0 for a row without cells), a value
        // beyond the int range held at its end.
        eng::Array* rows = data->getSolution() ? data->getSolution()->getRows() : nullptr;
        // A negative size counts as 0; turned straight into size_t it would become a huge loop
        // bound.
        const size_t w = size_t(std::max(file.width, 0)), h = size_t(std::max(file.height, 0));
        for (size_t y = 0; rows && y < h && y < rows->count(); ++y) {
            auto* row = rows->objectAt<QVGenFormatRow>(y);
            // With width 4, a row of cells 1 3 has the fill 3 and is written as 1 3 3 3. A null
            // row becomes all zeros.
            const int64_t fill = row ? row->largestCellValue(0) : 0;
            for (size_t x = 0; x < w; ++x) {
                const int64_t v = row && x < row->getCellsCount() ? row->cellWideValue(x, fill) : fill;
                // Clamped while still 64 bits wide, so 5000000000 becomes 2147483647 and does not
                // wrap to an unrelated colour id.
                file.solution.push_back(int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
            }
        }
    }
    return mosaro_driver::puzzleFileText(file);
}

}  // namespace fuzz
