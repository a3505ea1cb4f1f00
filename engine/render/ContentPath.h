// Where content files named by the core ("sym32.png", "fonts/...") are found.
#pragma once

#include <string>

namespace eng {

// The path of a content file: an absolute name stays as it is, a relative one
// is looked up in the content directories. Empty when there is no such file.
std::string resolveContentPath(const std::string& name);

}  // namespace eng
