// The importer's .non reader: never a crash, and a puzzle it gives back is
// whole (ImportFuzz.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::checkImported("import_non", "p.non", mosaro_import::readNon("p.non", bytes, mosaro_driver::puzzleFileBounds()));
    return 0;
}
