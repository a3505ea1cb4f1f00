// The view-state reader ("gui.xml") into the board's view values, with no
// board and no GL context. Property: the values written back read again to
// the same values and the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "generic/gui/QVGenGuiViewState.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string written(const QVGenGuiViewState& state) {
    pugi::xml_document doc;
    state.write(doc.append_child("gui"));
    return fuzz::text(doc);
}

QVGenGuiViewState read(const char* bytes, size_t size) {
    pugi::xml_document doc;
    doc.load_buffer(bytes, size);
    QVGenGuiViewState state;
    state.read(doc.document_element());
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const QVGenGuiViewState state = read(reinterpret_cast<const char*>(data), size);
    const std::string first = written(state);
    const QVGenGuiViewState again = read(first.data(), first.size());
    const std::string second = written(again);
    if (second != first) fuzz::fail("view state", "read twice, written differently:\n" + first + "\n---\n" + second);
    // Integers and presence come back as they were; numbers as written.
    if (state.cursorRow && state.cursorCol && (again.cursorRow != state.cursorRow || again.cursorCol != state.cursorCol))
        fuzz::fail("view state", "the cursor cell changed:\n" + first);
    return 0;
}
