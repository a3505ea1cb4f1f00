// The importer's webpbn XML reader: never a crash, and every puzzle it gives
// back is whole (ImportFuzz.h).
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const auto& p : mosaro_import::readWebpbn("set.xml", bytes, mosaro_driver::puzzleFileBounds()))
        fuzz::checkImported("import_webpbn", "set.xml", p);
    return 0;
}
