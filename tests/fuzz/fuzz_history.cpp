// The history file reader ("queue.xml"). Property: a history read from the
// file and saved back reads again to the same length and position, and
// saves to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "generic/model/QVGenModelHistory.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

std::string bytesOf(const std::string& path) {
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    return read ? read.data : std::string("<unreadable: ") + read.error + ">";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string path = fuzz::scratchDir() + "/queue.xml";
    eng::FileUtils::writeFileAtomically(path, std::string(reinterpret_cast<const char*>(data), size));

    QVGenModelHistory* read = QVGenModelHistory::createWithPath(path);
    const int length = read->getLength(), position = read->getPosition();
    read->save();  // back to the same file
    const std::string first = bytesOf(path);

    QVGenModelHistory* again = QVGenModelHistory::createWithPath(path);
    if (again->getLength() != length || again->getPosition() != position)
        fuzz::fail("history", "read back as " + std::to_string(again->getLength()) + " nodes at " +
                                  std::to_string(again->getPosition()) + ", saved " + std::to_string(length) +
                                  " at " + std::to_string(position) + ":\n" + first);
    again->save();
    const std::string second = bytesOf(path);
    if (second != first) fuzz::fail("history", "read twice, saved differently:\n" + first + "\n---\n" + second);
    eng::AutoreleasePool::drain();
    return 0;
}
