#include "generic/format/QVGenFormat.h"

namespace {
bool fail(eng::String** error, const char* file, const char* item, const char* what) {
    if (error) *error = eng::String::createWithFormat("%s::%s: %s %s", file, "fromXML", item, what);
    return false;
}
}  // namespace

bool QVGenFormat::missing(eng::String** error, const char* file, const char* item) {
    return fail(error, file, item, "empty");
}

bool QVGenFormat::outOfRange(eng::String** error, const char* file, const char* item) {
    return fail(error, file, item, "out of range");
}

size_t QVGenFormat::countTokens(const char* text, size_t limit) {
    size_t count = 0;
    bool inToken = false;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            inToken = false;
        } else if (!inToken) {
            inToken = true;
            if (++count > limit) break;
        }
    }
    return count;
}
