// The save file reader ("save.xml"). Property: a save that reads, written
// back as the puzzle object writes it, reads again to the same file.
#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Sets *save before parsing, so the caller gets an object even when the result is false. The
// document ends with this call; writeSave builds a new one.
bool readSave(const char* bytes, size_t size, QVMosFormatSave** save) {
    pugi::xml_document doc;
    *save = QVMosFormatSave::create();
    // Input that does not parse or has no root element is merely skipped on the first read, but
    // fails the property on the second.
    if (!doc.load_buffer(bytes, size) || !doc.document_element()) return false;
    eng::String* error = nullptr;
    return (*save)->fromXML(doc.document_element(), &error);
}

std::string writeSave(QVMosFormatSave* save) {
    pugi::xml_document doc;
    // toXML is handed an existing root, so its name and namespace declaration are set here.
    pugi::xml_node root = doc.append_child("zered:save");
    root.append_attribute("xmlns:zered") = "http://www.vevadezuvozez.com/xsd/puzzle/save";
    save->toXML(root);
    return fuzz::text(doc);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    QVMosFormatSave* save = nullptr;
    if (readSave(reinterpret_cast<const char*>(data), size, &save)) {
        // This first write is the baseline, not the input, whose spacing may differ.
        const std::string first = writeSave(save);
        QVMosFormatSave* again = nullptr;
        if (!readSave(first.data(), first.size(), &again)) fuzz::fail("save", "what was read does not read again:\n" + first);
        const std::string second = writeSave(again);
        if (second != first) fuzz::fail("save", "read twice, written differently:\n" + first + "\n---\n" + second);
    }
    // Reached for rejected input too, after the last use of both saves, as one process runs many
    // inputs.
    eng::AutoreleasePool::drain();
    return 0;
}
