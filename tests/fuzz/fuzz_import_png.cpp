// The importer's PNG reader: never a crash, and a puzzle it gives back is
// whole (ImportFuzz.h). A first byte other than 0x89, which starts every
// PNG, is taken off and chooses the colours asked for and the grid's size,
// so that the quantising and the scaling are fuzzed too.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/ImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    mosaro_import::ImportOptions options;
    if (size > 0 && data[0] != 0x89) {
        options.maxColors = 1 + data[0] % 40;
        options.width = data[0] & 0x80 ? 1 + data[0] % 7 : 0;
        options.height = data[0] & 0x80 ? 1 + data[0] / 7 % 5 : 0;
        ++data;
        --size;
    }
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::checkImported("import_png", "p.png",
                        mosaro_import::readPng("p.png", bytes, options, mosaro_driver::puzzleFileBounds()));
    return 0;
}
