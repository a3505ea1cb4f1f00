// The view-state reader ("gui.xml") into the board's view values, the
// generic ones and the game's, with no board and no GL context. Property:
// the values written back read again to values that write the same file.
#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "mosaro/gui/QVMosGuiViewState.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string written(const QVMosGuiViewState& state) {
    pugi::xml_document doc;
    state.write(doc.append_child("gui"));
    return fuzz::text(doc);
}

QVMosGuiViewState read(const char* bytes, size_t size) {
    pugi::xml_document doc;
    doc.load_buffer(bytes, size);
    QVMosGuiViewState state;
    state.read(doc.document_element());
    return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const QVMosGuiViewState state = read(reinterpret_cast<const char*>(data), size);
    // Numbers are written with six digits: the first write settles them.
    const std::string first = written(state);
    const QVMosGuiViewState again = read(first.data(), first.size());
    const std::string second = written(again);
    if (second != first) fuzz::fail("view state", "read twice, written differently:\n" + first + "\n---\n" + second);
    if (!(read(second.data(), second.size()) == again)) fuzz::fail("view state", "the values changed:\n" + first);
    // Whole numbers and presence come back as they were read.
    if (state.cursorRow && state.cursorCol && (again.cursorRow != state.cursorRow || again.cursorCol != state.cursorCol))
        fuzz::fail("view state", "the cursor cell changed:\n" + first);
    return 0;
}
