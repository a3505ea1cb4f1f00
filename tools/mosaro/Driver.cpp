#include "tools/mosaro/Driver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVChangeNotifier.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVPuzzleSession.h"
#include "generic/app/QVRenderer.h"
#include "mosaro/QVMosHostEntries.h"
#include "mosaro/QVMosPuzzleFactory.h"
#include "tools/mosaro/BoardCommands.h"

namespace mosaro_driver {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A whole decimal 32-bit integer, nothing else on the word.
bool parseInt(const std::string& word, int& value) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

bool parseFlag(const std::string& word, const std::string& key, bool& value) {
    if (word == key + "=0") value = false;
    else if (word == key + "=1") value = true;
    else return false;
    return true;
}

std::string yesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

Driver::Driver(std::FILE* out, std::FILE* err, int width, int height)
    : out_(out), err_(err), application_(eng::adoptRef(new eng::Ref())), width_(width), height_(height) {
    eng::setClock(&clock_);
    eng::setLogSink([this](const eng::LogEntry& e) {
        std::fprintf(out_, "log %c %s: %s\n", eng::logPriorityLetter(e.priority), e.tag.c_str(), e.message.c_str());
        std::fflush(out_);
    });
    // What the first renderer start makes: the game's factory and the
    // change notifier.
    if (!QVGenPuzzleFactory::getSharedFactory()) QVMosPuzzleFactory::initSharedFactory();
    QVChangeNotifier::createSharedNotifier();
}

Driver::~Driver() {
    // Also drops the change notifier and drains the pool.
    QVRenderer::shutdown();
    eng::setLogSink(nullptr);
    eng::setClock(nullptr);
}

// Time passes in one frame: delayed calls that fall due in it run.
void Driver::advanceClock(double seconds) {
    clock_.advance(seconds);
    eng::Director::getInstance()->drawFrame();
}

void Driver::startRenderer() {
    eng::Status made = QVRenderer::surfaceCreated(width_, height_);
    if (!made) print("no drawing surface: " + made.error);
    started_ = true;
}

void Driver::print(const std::string& text) {
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

int Driver::run(std::istream& in) {
    int bad = 0, number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!runLine(line, number)) ++bad;
    }
    return bad;
}

bool Driver::runLine(const std::string& line, int lineNumber) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    std::string error;
    Action action = parse(words, error);
    if (!action) {
        std::fflush(out_);
        std::fprintf(err_, "error: line %d: %s: %s\n", lineNumber, words[0].c_str(), error.c_str());
        std::fflush(err_);
        return false;
    }
    action();
    // The host's renderer draws on: one frame at the current time, which also
    // starts the delayed calls the command made and drains the pool.
    eng::Director::getInstance()->drawFrame();
    return true;
}

namespace {

using Words = std::vector<std::string>;

// Sets `error` to `why` and says whether it was empty (the check passed).
bool ready(const std::string& why, std::string& error) {
    error = why;
    return why.empty();
}

// Words from..from+n-1 as whole numbers into `out`.
bool ints(const Words& w, size_t from, size_t n, int* out, std::string& error) {
    for (size_t i = 0; i < n; ++i)
        if (!parseInt(w[from + i], out[i])) {
            error = "not a whole number: " + w[from + i];
            return false;
        }
    return true;
}

}  // namespace

// Every command of a script, in the order `mosaro help` lists them. The table
// checks the number of arguments (a wrong count is "expected: USAGE"); the
// handler checks the rest and returns what the command does, or sets `error`
// and returns nothing. Adding a command is adding a row.
const std::vector<Driver::Command>& Driver::commands() {
    static const std::vector<Command> table = {
        {"open", "open ID", "names the puzzle and starts the renderer on it, as a host does", 1, 1,
         [](Driver& d, const Words& w, std::string&) -> Action {
             std::string id = w[1];
             // The host names the puzzle and starts its renderer on it, which
             // loads it and reports code 0.
             return [&d, id] {
                 qvhost::nativeSetPuzzle(id);
                 d.startRenderer();
             };
         }},
        {"set", "set ROW COL VALUE", "one move: a cell becomes -1 (empty), 0 (blank) or a colour", 3, 3,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int v[3];
             if (!ints(w, 1, 3, v, error) || !ready(board::checkCell(v[0], v[1]), error) ||
                 !ready(board::checkValue(v[2]), error))
                 return nullptr;
             return [v] { board::set(v[0], v[1], v[2]); };
         }},
        {"mark", "mark ROW COL 0|1", "one move: puts a marker on a cell (1) or takes it off (0)", 3, 3,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int v[2];
             if (!ints(w, 1, 2, v, error)) return nullptr;
             if (w[3] != "0" && w[3] != "1") {
                 error = "expected 0 or 1: " + w[3];
                 return nullptr;
             }
             bool marked = w[3] == "1";
             if (!ready(board::checkCell(v[0], v[1]), error)) return nullptr;
             return [v, marked] { board::mark(v[0], v[1], marked); };
         }},
        {"hint", "hint ROW COL", "one move: toggles the check-off of a clue", 2, 2,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int v[2];
             if (!ints(w, 1, 2, v, error) || !ready(board::checkHint(v[0], v[1]), error)) return nullptr;
             return [v] { board::toggleHint(v[0], v[1]); };
         }},
        {"recheck", "recheck checkoff=0|1 blanks=0|1", "check-off and automatic blanks on every row, then column", 2, 2,
         [](Driver&, const Words& w, std::string& error) -> Action {
             bool checkOff = false, blanks = false;
             if (!parseFlag(w[1], "checkoff", checkOff) || !parseFlag(w[2], "blanks", blanks)) {
                 error = "expected: recheck checkoff=0|1 blanks=0|1";
                 return nullptr;
             }
             if (!ready(board::checkOpen(), error)) return nullptr;
             return [checkOff, blanks] { board::recheck(checkOff, blanks); };
         }},
        {"color", "color K", "the host sets the current colour", 1, 1,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int k;
             if (!ints(w, 1, 1, &k, error)) return nullptr;
             return [k] { qvhost::nativeSetCurColor(k); };
         }},
        {"undo", "undo", "what the host's undo comes to", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { board::undo(); }; }},
        {"redo", "redo", "what the host's redo comes to", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { board::redo(); }; }},
        {"restart", "restart", "the host's restart entry", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeRestart(); }; }},
        {"solve", "solve", "the host's solve entry", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeSolve(); }; }},
        {"clock", "clock +S", "the clock moves on S seconds, in one frame", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             const std::string& s = w[1];
             char* end = nullptr;
             double seconds = s.size() > 1 && s[0] == '+' && std::isdigit(static_cast<unsigned char>(s[1]))
                                  ? std::strtod(s.c_str() + 1, &end)
                                  : -1;
             if (seconds < 0 || !end || *end != '\0' || !std::isfinite(seconds) || seconds > 1e9) {
                 error = "expected: clock +S (seconds)";
                 return nullptr;
             }
             return [&d, seconds] { d.advanceClock(seconds); };
         }},
        {"background", "background", "the application goes to the background", 0, 0,
         [](Driver& d, const Words&, std::string&) -> Action {
             return [&d] {
                 if (QVRenderer::application()) QVRenderer::enterBackground();
                 else QVPuzzleSession::enterBackground(d.application_);
             };
         }},
        {"foreground", "foreground", "the application comes back to the foreground", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action {
             return [] {
                 if (QVRenderer::application()) QVRenderer::enterForeground();
                 else QVPuzzleSession::enterForeground();
             };
         }},
        {"frame", "frame [N]", "draws N frames (default 1), the clock moving on by the frame interval before each", 0, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int n = 1;
             if (w.size() == 2 && !ints(w, 1, 1, &n, error)) return nullptr;
             if (n < 1 || n > 100000) {
                 error = "expected a frame count from 1 to 100000";
                 return nullptr;
             }
             return [n, &d] {
                 eng::Director* director = eng::Director::getInstance();
                 for (int i = 0; i < n; ++i) {
                     d.clock_.advance(director->getAnimationInterval());
                     director->drawFrame();
                 }
             };
         }},
        {"touch", "touch begin|move|end|cancel ID X Y", "a touch of the host's surface (window pixels, y down)", 4, 4,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int id = 0;
             float xy[2];
             if (!ints(w, 2, 1, &id, error)) return nullptr;
             static const char* const phases[] = {"begin", "move", "end", "cancel"};
             int phase = -1;
             for (int i = 0; i < 4; ++i)
                 if (w[1] == phases[i]) phase = i;
             if (phase < 0) {
                 error = "expected begin, move, end or cancel: " + w[1];
                 return nullptr;
             }
             for (int i = 0; i < 2; ++i) {
                 char* end = nullptr;
                 xy[i] = std::strtof(w[3 + i].c_str(), &end);
                 if (w[3 + i].empty() || *end != '\0' || !std::isfinite(xy[i])) {
                     error = "not a number: " + w[3 + i];
                     return nullptr;
                 }
             }
             if (!d.checkStarted(error)) return nullptr;
             float x = xy[0], y = xy[1];
             switch (phase) {
                 case 0: return [id, x, y] { QVRenderer::touchesBegin(id, x, y); };
                 case 1: return [id, x, y] { QVRenderer::touchesMove(id, x, y); };
                 case 2: return [id, x, y] { QVRenderer::touchesEnd(id, x, y); };
                 default: return [id, x, y] { QVRenderer::touchesCancel(id, x, y); };
             }
         }},
        {"rotate", "rotate W H", "the host's surface changes to W x H pixels", 2, 2,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int v[2];
             if (!ints(w, 1, 2, v, error)) return nullptr;
             if (v[0] < 1 || v[1] < 1 || v[0] > 8192 || v[1] > 8192) {
                 error = "expected a window size from 1 to 8192 pixels a side";
                 return nullptr;
             }
             return [&d, v] {
                 d.width_ = v[0];
                 d.height_ = v[1];
                 if (d.started_) QVRenderer::surfaceChanged(d.width_, d.height_);
             };
         }},
        {"surface-lost", "surface-lost", "the host makes its surface again and restarts the renderer", 0, 0,
         [](Driver& d, const Words&, std::string& error) -> Action {
             if (!d.checkStarted(error)) return nullptr;
             return [&d] { d.startRenderer(); };
         }},
        {"screenshot", "screenshot FILE.png", "writes the current frame as a PNG file", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             std::string path = w[1];
             if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0) {
                 error = "expected a file name ending in .png: " + path;
                 return nullptr;
             }
             if (!d.checkStarted(error)) return nullptr;
             return [&d, path] {
                 eng::RefPtr<eng::Image> frame = QVRenderer::newFrameImage();
                 eng::Status saved = frame ? frame->saveToPng(path) : eng::Status::failure("no frame");
                 if (saved) d.print("screenshot " + path);
                 else d.print("screenshot failed " + path + ": " + saved.error);
             };
         }},
        {"setting", "setting KEY VALUE", "stores a setting: true/false, a whole number, a number, else text", 2, 2,
         [](Driver& d, const Words& w, std::string&) -> Action {
             std::string key = w[1], value = w[2];
             // The value's kind from its text: true/false, a whole number, a
             // number, or else a string.
             return [&d, key, value] {
                 eng::UserDefault* settings = eng::UserDefault::getInstance();
                 int asInt = 0;
                 char* end = nullptr;
                 float asFloat = std::strtof(value.c_str(), &end);
                 if (value == "true" || value == "false") settings->setBoolForKey(key, value == "true");
                 else if (parseInt(value, asInt)) settings->setIntegerForKey(key, asInt);
                 else if (!value.empty() && *end == '\0' && std::isfinite(asFloat)) settings->setFloatForKey(key, asFloat);
                 else settings->setStringForKey(key, value);
                 eng::FileWriteResult written = settings->flush();
                 if (!written) d.print("setting not stored: " + written.error);
             };
         }},
        {"settings-changed", "settings-changed", "the host's settings-changed entry", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeSettingsChanged(); }; }},
        {"query", "query NAME", "prints \"= ANSWER\" of a host entry named without \"native\", e.g. IsSolved", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             static const std::vector<std::pair<std::string, std::function<std::string()>>> queries = {
                 {"HasUndo", [] { return yesNo(qvhost::nativeHasUndo()); }},
                 {"HasRedo", [] { return yesNo(qvhost::nativeHasRedo()); }},
                 {"IsSolved", [] { return yesNo(qvhost::nativeIsSolved()); }},
                 {"IsCleared", [] { return yesNo(qvhost::nativeIsCleared()); }},
                 {"GetErrorsCount", [] { return std::to_string(qvhost::nativeGetErrorsCount()); }},
                 {"GetNextMoveHintCategory", [] { return std::to_string(qvhost::nativeGetNextMoveHintCategory()); }},
                 {"GetPlayTime", [] { return std::to_string(qvhost::nativeGetPlayTime()); }},
                 {"GetBottomInset", [] { return std::to_string(qvhost::nativeGetBottomInset()); }},
                 {"GetCurColor", [] { return std::to_string(qvhost::nativeGetCurColor()); }},
                 {"GetPanesFreeze", [] { return yesNo(qvhost::nativeGetPanesFreeze()); }},
                 {"GetRulersState", [] { return std::to_string(qvhost::nativeGetRulersState()); }},
                 {"GetAlternateBarPinned", [] { return yesNo(qvhost::nativeGetAlternateBarPinned()); }},
                 {"GetColors",
                  [] {
                      auto colours = qvhost::nativeGetColors();
                      if (!colours) return std::string("none");
                      std::string s;
                      for (size_t i = 0; i < colours->size(); ++i) s += (i ? " " : "") + std::to_string((*colours)[i]);
                      return s;
                  }},
             };
             for (auto& q : queries)
                 if (q.first == w[1]) {
                     auto fn = q.second;
                     return [&d, fn] { d.print("= " + fn()); };
                 }
             error = "unknown entry: " + w[1];
             return nullptr;
         }},
        {"print", "print board", "prints the cells, row by row, and the checked-off clues", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             if (w[1] != "board") {
                 error = "expected: print board";
                 return nullptr;
             }
             if (!ready(board::checkOpen(), error)) return nullptr;
             return [&d] { std::fputs(board::text().c_str(), d.out_); };
         }},
        {"install", "install PATH", "copies a puzzle file, or every *.xml of a directory, into its data directory", 1,
         1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             // Checked whole before anything is copied.
             auto items = std::make_shared<std::vector<InstallItem>>();
             if (!d.collectPuzzles(w[1], *items, error)) return nullptr;
             return [&d, items] {
                 for (const InstallItem& item : *items) {
                     eng::FileWriteResult written;
                     if (eng::FileUtils::createDirectories(item.dir))
                         written = eng::FileUtils::writeFileAtomically(item.dir + "/caf.xml", item.bytes);
                     d.print(written ? "installed " + item.id : "install failed " + item.id + ": " + written.error);
                 }
             };
         }},
    };
    return table;
}

std::string Driver::helpText() {
    size_t width = 0;
    for (const Command& c : commands()) width = std::max(width, std::strlen(c.usage));
    std::string text;
    for (const Command& c : commands())
        text += "  " + std::string(c.usage) + std::string(width - std::strlen(c.usage) + 2, ' ') + c.summary + "\n";
    return text;
}

bool Driver::checkStarted(std::string& error) {
    return ready(started_ ? "" : "the renderer has not started (open a puzzle first)", error);
}

Driver::Action Driver::parse(const std::vector<std::string>& w, std::string& error) {
    const size_t args = w.size() - 1;
    for (const Command& c : commands()) {
        if (w[0] != c.name) continue;
        if (args < c.minArgs || args > c.maxArgs) {
            error = std::string("expected: ") + c.usage;
            return nullptr;
        }
        return c.handler(*this, w, error);
    }
    error = "unknown command";
    return nullptr;
}

bool Driver::collectPuzzles(const std::string& path, std::vector<InstallItem>& items, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    if (fs::is_directory(path, ec)) {
        for (auto& entry : fs::directory_iterator(path, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".xml") files.push_back(entry.path().string());
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            error = "no puzzle files in " + path;
            return false;
        }
    } else {
        files.push_back(path);
    }
    for (const std::string& file : files) {
        eng::FileReadResult read = eng::FileUtils::readFile(file);
        if (!read) {
            error = file + ": " + read.error;
            return false;
        }
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_buffer(read.data.data(), read.data.size());
        pugi::xml_node header = doc.document_element().child("header");
        pugi::xml_node code = header.child("code");
        std::string id = QVGenPuzzle::makePuzzleId(code.attribute("family").value(), code.attribute("variant").value(),
                                                   header.child("serialNumber").text().get());
        if (!parsed || !header || !QVAppUtils::isPlainName(id)) {
            error = file + ": not a puzzle file with a plain id";
            return false;
        }
        std::string dir = QVAppUtils::getDataDir(id);
        if (dir.empty()) {
            error = file + ": no data directory for " + id;
            return false;
        }
        items.push_back({id, dir, read.data});
    }
    return true;
}

}  // namespace mosaro_driver
