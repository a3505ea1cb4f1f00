// The driver's in-process host: answers every static host method the core
// calls (change codes, cursor tip, orientation, family name, device facts,
// toast, shape bitmaps) and prints the callbacks as lines of the session.
#pragma once

#include <cstdio>
#include <string>

#include "engine/platform/HostBridge.h"

namespace mosaro_driver {

struct HostOptions {
    std::string family = "mosaro";
    bool tablet = false;
    float density = 2;
};

class DriverHost {
public:
    DriverHost(const HostOptions& options, std::FILE* out);
    ~DriverHost();
    DriverHost(const DriverHost&) = delete;
    DriverHost& operator=(const DriverHost&) = delete;

    eng::InProcessHost& bridge() { return host_; }

private:
    void line(const std::string& text);

    eng::InProcessHost host_;
    std::FILE* out_;
};

}  // namespace mosaro_driver
