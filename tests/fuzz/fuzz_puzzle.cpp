// The puzzle file reader ("caf.xml") and the puzzle file writer. Property: a
// puzzle that reads, written back from what was read, is XML 1.0 text that
// reads again, and writing that gives the same file. (The game's model on what was read is open-play-save's part.)
#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "mosaro/format/QVMosFormatPuzzle.h"
#include "mosaro/import/ImportFormats.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The bytes parsed and read as the puzzle object reads them; *ok when the
// puzzle reads whole.
QVMosFormatPuzzle* readPuzzle(const char* bytes, size_t size, pugi::xml_document& doc, bool* ok) {
    *ok = false;
    QVMosFormatPuzzle* puzzle = QVMosFormatPuzzle::create();
    if (!doc.load_buffer(bytes, size)) return puzzle;
    eng::String* error = nullptr;
    *ok = puzzle->fromXML(doc.document_element(), &error);
    return puzzle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    pugi::xml_document doc;
    bool ok = false;
    QVMosFormatPuzzle* puzzle = readPuzzle(reinterpret_cast<const char*>(data), size, doc, &ok);
    if (ok) {
        const std::string written = fuzz::writePuzzle(puzzle);
        const std::string characters = mosaro_import::xmlCharacterProblem(written);
        if (!characters.empty()) fuzz::fail("puzzle", "what was read is written as no XML 1.0 text (" + characters + "):\n" + written);
        pugi::xml_document again;
        bool okAgain = false;
        QVMosFormatPuzzle* reread = readPuzzle(written.data(), written.size(), again, &okAgain);
        if (!okAgain) fuzz::fail("puzzle", "what was read does not read again:\n" + written);
        const std::string second = fuzz::writePuzzle(reread);
        if (second != written)
            fuzz::fail("puzzle", "read twice, written differently:\n" + written + "\n---\n" + second);
    }
    eng::AutoreleasePool::drain();
    return 0;
}
