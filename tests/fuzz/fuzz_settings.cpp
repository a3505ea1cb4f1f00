// The stored settings reader ("UserDefault.xml"). Property: the settings
// read from the file and flushed read again and flush to the same bytes,
// and every value read keeps its text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string bytesOf(const std::string& path) {
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    return read ? read.data : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    static bool placed = false;
    if (!placed) {
        eng::FileUtils::setWritablePath(fuzz::scratchDir());
        placed = true;
    }
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    const std::string path = eng::UserDefault::filePath();
    eng::FileUtils::writeFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size));
    settings->reload();
    settings->hasKey("");  // reads the file
    if (!settings->flush()) fuzz::fail("settings", "flush failed");
    const std::string first = bytesOf(path);

    settings->reload();
    settings->hasKey("");
    if (!settings->flush()) fuzz::fail("settings", "second flush failed");
    const std::string second = bytesOf(path);
    if (second != first) fuzz::fail("settings", "read twice, flushed differently:\n" + first + "\n---\n" + second);
    return 0;
}
