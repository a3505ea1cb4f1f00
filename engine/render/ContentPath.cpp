/*
 * Resolves a content name through the file lookup, with an empty name giving an empty path.
 */
#include "engine/render/ContentPath.h"

#include "engine/platform/FileUtils.h"

namespace eng {

std::string resolveContentPath(const std::string& name) {
    if (name.empty()) return {};
    return FileUtils::fullPathForFilename(name);
}

}  // namespace eng
