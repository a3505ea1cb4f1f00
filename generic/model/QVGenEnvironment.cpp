/*
 * Gives callers one place to reach the application's environment, with neutral answers when none
 * is installed. get() checks the installed pointer on every call, so install() takes effect from
 * the next get(), and installing null brings the built-in answers back. A reference obtained
 * earlier still names the old object.
 */
#include "generic/model/QVGenEnvironment.h"

#include <algorithm>

namespace {

class BuiltInEnvironment : public QVGenEnvironment {
public:
    std::string logTag() override { return "mosaro"; }
    bool isDeviceTablet() override { return false; }
    float getDeviceDensity() override { return 2; }
    QVGenModelBoard* getMainBoard() override { return nullptr; }
    QVGenFormatHeader* getMainHeader() override { return nullptr; }
    int64_t getMainPlayTime() override { return 0; }
    bool hasMainPuzzle() override { return false; }
    eng::String* getMainPuzzleId() override { return nullptr; }
    void setMainPlayTimePaused(bool) override {}
    std::string getDataDir(const std::string&) override { return std::string(); }
    void alertCursorTip() override {}
    void requestDisplayPause() override {}
    void requestDisplayResume() override {}
    // Hands back the caller's own colour, so the caller's default stands.
    eng::Color4B getFamilyColorMid(eng::Color4B fallback) override { return fallback; }
    // Without an application nothing runs delayed calls: they are dropped.
    void performDelayed(eng::Ref*, std::function<void()>, float, int) override {}
    void cancelDelayed(int) override {}
    bool hasPendingDelayed(int) override { return false; }
    void registerOnUserPuzzleChange(const std::string&) override {}
};

// Constant-initialised, so an install() from another file's static
// initialiser cannot run before it is set up.
QVGenEnvironment* installed = nullptr;

}  // namespace

QVGenEnvironment& QVGenEnvironment::get() {
    if (installed) return *installed;
    // Created on first use and never deleted, so references to it stay valid even during static
    // destruction.
    static auto* builtIn = new BuiltInEnvironment();  // lives for the process
    return *builtIn;
}

// Only stores the pointer; the previous environment is not deleted here.
void QVGenEnvironment::install(QVGenEnvironment* environment) { installed = environment; }

// Rejects dots, slashes and spaces along with non-ASCII bytes, so an accepted name is a single
// path component.
bool QVGenEnvironment::isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}
