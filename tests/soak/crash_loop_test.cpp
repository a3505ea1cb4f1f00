// A player killed at random moments: a child process plays the 100 x 100
// sample and goes to the background over and over, and is SIGKILLed after a
// random number of its reports. After every kill each file of the puzzle
// (and the stored settings) parses whole, the save is never older than the
// last trip to the background that completed before the kill, and the temp
// files the kill left are gone once the next child has opened the puzzle.
//
// MOSARO_SOAK_KILLS sets the number of kills (a short run by default);
// MOSARO_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "tests/soak/soak_env.h"
#include "tests/support/TestEnv.h"

namespace {

namespace fs = std::filesystem;

const char* kId = "MOSA0005";

// A running child and the read end of its report pipe.
struct Child {
    pid_t pid = -1;
    std::FILE* reports = nullptr;

    Child(const std::string& root, unsigned long seed) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            const std::string s = std::to_string(seed);
            ::execl(MOSARO_CRASH_CHILD, MOSARO_CRASH_CHILD, root.c_str(), kId, s.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        reports = ::fdopen(fds[0], "r");
    }
    ~Child() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        if (reports) std::fclose(reports);
    }
    // The next report line without its newline; false at the end of the pipe.
    bool next(std::string* line) {
        char buf[256];
        if (!reports || !std::fgets(buf, sizeof buf, reports)) return false;
        *line = buf;
        if (!line->empty() && line->back() == '\n') line->pop_back();
        return true;
    }
    void killNow() {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

bool isTempName(const std::string& name) { return name.size() > 11 && name[0] == '.' && name.find(".tmp-") != std::string::npos; }

std::set<std::string> tempFiles(const std::vector<std::string>& dirs) {
    std::set<std::string> out;
    for (const std::string& d : dirs)
        for (const auto& e : fs::directory_iterator(d))
            if (isTempName(e.path().filename().string())) out.insert(e.path().string());
    return out;
}

// Every file there parses whole; the save is a readable save of at least
// `minTotal` seconds. "" when all holds.
std::string checkFiles(const std::string& dir, const std::string& root, long long minTotal) {
    for (const std::string& path : {dir + "/save.xml", dir + "/queue.xml", dir + "/gui.xml", root + "/UserDefault.xml"}) {
        if (!fs::exists(path)) continue;
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_file(path.c_str());
        if (!parsed || !doc.document_element()) return path + " does not parse: " + parsed.description();
        if (path != dir + "/save.xml") continue;
        QVMosFormatSave* save = QVMosFormatSave::create();
        eng::String* error = nullptr;
        if (!save->fromXML(doc.document_element(), &error))
            return "the save does not read: " + (error ? error->getString() : std::string());
        if (save->getTotal() < minTotal)
            return "the save holds " + std::to_string(save->getTotal()) + " s, the last completed save " +
                   std::to_string(minTotal) + " s";
    }
    return std::string();
}

TEST(CrashLoop, KillsLeaveWholeFilesFreshSavesAndNoStaleTempFiles) {
    const unsigned long kills = soak::envNumber("MOSARO_SOAK_KILLS", 15);
    const unsigned long seed = soak::envNumber("MOSARO_SOAK_SEED", 20261224);
    SCOPED_TRACE("MOSARO_SOAK_SEED=" + std::to_string(seed));
    std::mt19937_64 rng(seed);

    testenv::TempDir root;
    const std::string dir = root.file("mosaro/puzzles/MOSA00/MOSA0005");
    ASSERT_TRUE(eng::FileUtils::createDirectories(dir));
    testenv::writeFile(dir + "/caf.xml", testenv::readFile(testenv::sourceDir() + "/puzzles/MOSA0005.xml"));

    long long lastSaved = 0;  // play time of the newest completed save
    std::set<std::string> stale;
    unsigned long saves = 0, tempsLeft = 0;
    for (unsigned long k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        Child child(root.path(), rng());
        ASSERT_GT(child.pid, 0);
        std::string line;
        ASSERT_TRUE(child.next(&line)) << "the child ended before opening";
        ASSERT_EQ(0u, line.rfind("opened ", 0)) << line;
        // The open read the newest save, and cleared what the last kill left.
        EXPECT_GE(std::stoll(line.substr(7)), lastSaved);
        for (const std::string& path : stale) EXPECT_FALSE(fs::exists(path)) << path << " outlived the open";

        const unsigned long reports = rng() % 40;
        for (unsigned long r = 0; r < reports; ++r) {
            ASSERT_TRUE(child.next(&line)) << "the child ended on its own";
            if (line.rfind("saved ", 0) == 0) {
                lastSaved = std::stoll(line.substr(6));
                ++saves;
            }
        }
        child.killNow();
        // Reports written before the kill still count.
        while (child.next(&line))
            if (line.rfind("saved ", 0) == 0) {
                lastSaved = std::stoll(line.substr(6));
                ++saves;
            }

        const std::string failure = checkFiles(dir, root.path(), lastSaved);
        ASSERT_EQ("", failure);
        stale = tempFiles({dir, root.path()});
        tempsLeft += stale.size();
        eng::AutoreleasePool::drain();
    }
    std::printf("crash loop: %lu kills, %lu completed saves, %lu temp files left by kills\n", kills, saves, tempsLeft);
}

}  // namespace
