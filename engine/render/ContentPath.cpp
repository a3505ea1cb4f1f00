#include "engine/render/ContentPath.h"

#include <sys/stat.h>

namespace eng {

namespace {
bool isFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

std::string resolveContentPath(const std::string& name) {
    if (name.empty()) return {};
    if (name[0] == '/') return isFile(name) ? name : std::string();
    std::string path = std::string(MOSARO_CONTENT_DIR) + "/" + name;
    return isFile(path) ? path : std::string();
}

}  // namespace eng
