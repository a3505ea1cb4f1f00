// The soak tests' knobs: a whole number from the environment, or the
// fallback when the variable is unset or empty.
#pragma once

#include <cstdlib>

namespace soak {

inline unsigned long envNumber(const char* name, unsigned long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

}  // namespace soak
