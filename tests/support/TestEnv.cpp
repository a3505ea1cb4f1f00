/*
 * Gives tests scratch directories, whole-file reads and writes, runs of the driver through a
 * shell, and pugixml allocations that fail on demand. The failures work through file-level
 * counters: a FailingXmlAllocations object resets them and installs an allocator that counts and
 * refuses. That state is shared, so no two such objects may live at once. The last helper joins
 * these pieces, replaying a write with the failure moved one allocation later each time.
 */
#include "tests/support/TestEnv.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace testenv {

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so it needs this writable copy, which then holds
    // the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "mosaro-test-XXXXXX").string();
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // With an error code, remove_all reports failure instead of throwing, which a destructor must
    // not do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& contents) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string sourceDir() { return MOSARO_SOURCE_DIR; }

int runDriver(const std::string& args, std::string* out) { return runMosaro("run " + args, out); }

int runMosaro(const std::string& args, std::string* out) {
    std::string command = "cd '" + sourceDir() + "' && '" + MOSARO_DRIVER + "' " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out->append(buf, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {
size_t gAllocations = 0;
size_t gFailFrom = 0;
bool gFailed = false;
pugi::allocation_function gPreviousAllocate = nullptr;
pugi::deallocation_function gPreviousDeallocate = nullptr;

void* failingAllocate(size_t size) {
    // With gFailFrom 2, calls 0 and 1 pass and call 2 fails, as does each later one.
    if (gAllocations++ >= gFailFrom) {
        gFailed = true;
        return nullptr;
    }
    return gPreviousAllocate(size);
}
}  // namespace

FailingXmlAllocations::FailingXmlAllocations(size_t failFrom) {
    gAllocations = 0;
    gFailFrom = failFrom;
    gFailed = false;
    gPreviousAllocate = pugi::get_memory_allocation_function();
    gPreviousDeallocate = pugi::get_memory_deallocation_function();
    // Freeing stays with the library's own function, since each block handed out came from its
    // matching allocator.
    pugi::set_memory_management_functions(failingAllocate, gPreviousDeallocate);
}

FailingXmlAllocations::~FailingXmlAllocations() {
    pugi::set_memory_management_functions(gPreviousAllocate, gPreviousDeallocate);
}

bool FailingXmlAllocations::failed() const { return gFailed; }

size_t expectFileWholeOrUntouchedWhenXmlMemoryRunsOut(const std::string& path, const std::function<void()>& write) {
    const std::string before = readFile(path);
    for (size_t failFrom = 0; failFrom < 100000; ++failFrom) {
        writeFile(path, before);
        bool failed;
        {
            // The scope ends before the file is parsed below, so that parse has its memory back.
            FailingXmlAllocations failing(failFrom);
            write();
            failed = failing.failed();
        }
        const std::string after = readFile(path);
        if (failed) {
            EXPECT_EQ(after, before) << path << ": written over although allocation " << failFrom << " failed";
            if (after != before) return failFrom + 1;
            continue;
        }
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(after.c_str())) << path;
        // Runs 0 to failFrom - 1 failed, so failFrom is their count.
        return failFrom;
    }
    ADD_FAILURE() << "the build never finished";
    return 0;
}

}  // namespace testenv
