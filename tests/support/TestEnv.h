// Helpers shared by the test programs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace testenv {

// A fresh directory under the system temporary directory, removed with
// everything in it when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);
// The project's root directory.
std::string sourceDir();

// Runs `mosaro ARGS` (any of the driver's commands) from the project's root
// with standard error joined to standard output, which lands in *out.
// Returns the exit status, or -1 when the driver did not exit.
int runMosaro(const std::string& args, std::string* out);

// Runs `mosaro run ARGS` from the project's root (scripts install "puzzles"
// by relative path) with standard error joined to standard output, which
// lands in *out. Returns the exit status, or -1 when the driver did not exit.
int runDriver(const std::string& args, std::string* out);

// While it lives, the XML library's allocations number `failFrom` and after
// (counted from 0) fail, as when memory runs out; the library's own
// allocator comes back when it goes away. `failed()` says whether any failed.
class FailingXmlAllocations {
public:
    explicit FailingXmlAllocations(size_t failFrom);
    ~FailingXmlAllocations();
    FailingXmlAllocations(const FailingXmlAllocations&) = delete;
    FailingXmlAllocations& operator=(const FailingXmlAllocations&) = delete;
    bool failed() const;
};

// Runs `write`, which builds an XML document and writes it to `path`, with
// the XML library's allocations failing from the first, then the second and
// so on until a run needs no failure. Every run that met a failure must leave
// the file as it was before (restored before each run); the run that met none
// must write a file that parses. Returns the number of runs that met a
// failure (0 when the build needs no allocation of the library at all).
size_t expectFileWholeOrUntouchedWhenXmlMemoryRunsOut(const std::string& path, const std::function<void()>& write);

}  // namespace testenv
