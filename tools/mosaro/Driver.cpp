/*
 * Runs a script against the game as a host would, one command per line. Each line goes through two
 * phases: parse finds the command's row in the table and its handler checks the arguments, then
 * the returned action does the work and a frame is drawn. A line that fails the first phase is
 * reported and counted, and the script goes on. Time comes from the driver's own clock, which
 * moves when a command advances it, so delayed calls and animations follow the script and not real
 * time. Answers and log lines share the output stream, while script errors go to the error stream.
 */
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
#include "mosaro/app/QVMosHostEntries.h"
#include "mosaro/app/QVMosPuzzleFactory.h"
#include "tools/mosaro/AssistantCommands.h"
#include "tools/mosaro/BoardCommands.h"
#include "tools/mosaro/GestureCommands.h"

namespace mosaro_driver {

namespace {

// Everything from the first '#' on is a comment, wherever it stands, so no argument can contain
// that character. Without one, find gives npos and substr keeps the whole line. "tap 2 3 # first"
// gives three words, and a line with only a comment gives none.
std::vector<std::string> splitWords(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A whole decimal 32-bit integer, nothing else on the word.
bool parseInt(const std::string& word, int& value) {
    // strtol on an empty text stops at once at the terminator, so without this test an empty word
    // would pass as 0.
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    // errno catches what does not fit a long, and the range test what fits a 64-bit long but not
    // an int, such as 2147483648. The test of *end refuses trailing characters, as in "12x". On
    // failure value keeps what it had.
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int>(v);
    return true;
}

// The word must match exactly: with key "blanks", "blanks=1" sets true, while "blanks=2" and
// "blanks" are refused and leave value alone.
bool parseFlag(const std::string& word, const std::string& key, bool& value) {
    if (word == key + "=0") value = false;
    else if (word == key + "=1") value = true;
    else return false;
    return true;
}

std::string yesNo(bool b) { return b ? "true" : "false"; }

// The host entries that answer something, by name without "native", each
// giving its answer as text.
const std::vector<std::pair<std::string, std::function<std::string()>>>& queryEntries() {
    // Shared by the query and call commands, so an entry added here is reachable from both. The
    // table is built once, on first use, and stays in place for the rest of the run.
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
             // A missing list prints "none", which keeps it apart from an empty list, whose answer
             // is empty text.
             auto colours = qvhost::nativeGetColors();
             if (!colours) return std::string("none");
             std::string s;
             for (size_t i = 0; i < colours->size(); ++i) s += (i ? " " : "") + std::to_string((*colours)[i]);
             return s;
         }},
    };
    return queries;
}

}  // namespace

Driver::Driver(std::FILE* out, std::FILE* err, int width, int height)
    : out_(out), err_(err), application_(eng::adoptRef(new eng::Ref())), width_(width), height_(height) {
    // The engine is given pointers into this object, the clock here and `this` in the log sink, so
    // the driver must stay in place until the destructor takes them back. Both are set before the
    // factory and notifier are made, so that those already run with them.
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

// The renderer is shut down first, while the clock and the log sink are still set, because it may
// use both on its way out. They are cleared afterwards, as the engine would otherwise keep
// pointers to a destroyed driver.
Driver::~Driver() {
    // Also drops the change notifier and drains the pool.
    QVRenderer::shutdown();
    eng::setLogSink(nullptr);
    eng::setClock(nullptr);
}

// Time passes in one frame: delayed calls that fall due in it run.
void Driver::advanceClock(double seconds) {
    // The clock moves before the frame is drawn, so that frame already sees the new time. However
    // large the step, it is one frame: 5 seconds give a single draw, where the frame command would
    // give many small ones. With 0 this just draws a frame at the current time.
    clock_.advance(seconds);
    eng::Director::getInstance()->drawFrame();
}

// Serves both the first start and a surface made again. It uses the size last stored, so a rotate
// given before open decides the size of the first surface.
void Driver::startRenderer() {
    eng::Status made = QVRenderer::surfaceCreated(width_, height_);
    if (!made) print("no drawing surface: " + made.error);
    started_ = true;
}

// Flushed line by line, as the log sink does, so that a reader on a pipe sees answers as they
// come, and output already written is not lost if the program stops abruptly.
void Driver::print(const std::string& text) {
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

// Returns how many lines were refused; a refused line does not stop the script. Blank and comment
// lines are counted in number too, so the line reported in an error matches the script file.
int Driver::run(std::istream& in) {
    int bad = 0, number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!runLine(line, number)) ++bad;
    }
    return bad;
}

// False means that the command was refused before it did anything. A failure inside the action,
// such as a screenshot that cannot be saved, is printed by the action and the line still returns
// true. A line without words is skipped and draws no frame.
bool Driver::runLine(const std::string& line, int lineNumber) {
    std::vector<std::string> words = splitWords(line);
    if (words.empty()) return true;
    std::string error;
    Action action = parse(words, error);
    if (!action) {
        // Output is flushed before the error is written, so that the two appear in the right order
        // when both streams go to the same terminal or file.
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
    // Turns the text of a check function into a yes or no, so that checks can be chained with ||
    // in the handlers and the first failing one leaves its reason in error. A check that passes
    // clears error.
    error = why;
    return why.empty();
}

// Words from..from+n-1 as whole numbers into `out`.
bool ints(const Words& w, size_t from, size_t n, int* out, std::string& error) {
    // The caller must know that the words exist; the command table's argument counts ensure this
    // before a handler runs. On failure the numbers before the bad word are already stored in out,
    // so callers use out only after true.
    for (size_t i = 0; i < n; ++i)
        if (!parseInt(w[from + i], out[i])) {
            error = "not a whole number: " + w[from + i];
            return false;
        }
    return true;
}

// A finite number of modest size (window points, factors).
bool parseNumber(const std::string& word, float& value, std::string& error) {
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    // strtof also reads "inf" and "nan", so the finite test is needed besides the test for
    // leftover characters. The limit is inclusive: 100000 and -100000 pass, 100001 is refused.
    // Unlike parseInt, this stores into value before it has decided.
    if (word.empty() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e5f) {
        error = "not a number: " + word;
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
    // The two numbers in each row are the least and the most arguments allowed, not counting the
    // command's name. The table is shared by all drivers, so a handler captures nothing and gets
    // its driver as a parameter. An action captures its arguments by value, as it must not depend
    // on the words of the line.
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
             // The order matters: v has no values until ints succeeds, and || stops at the first
             // failure, so the board checks never see unset numbers. A bad number is therefore
             // reported before a bad cell, and a bad cell before a bad value.
             if (!ints(w, 1, 3, v, error) || !ready(board::checkCell(v[0], v[1]), error) ||
                 !ready(board::checkValue(v[2]), error))
                 return nullptr;
             return [v] { board::set(v[0], v[1], v[2]); };
         }},
        {"mark", "mark ROW COL 0|1", "one move: puts a marker on a cell (1) or takes it off (0)", 3, 3,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int v[2];
             // Reads just ROW and COL; the third word is compared as text below, so "01" or "+1"
             // is refused although it would parse as a number.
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
             // Comes after the flags, so a wrongly written flag is reported even when no puzzle is
             // open.
             if (!ready(board::checkOpen(), error)) return nullptr;
             return [checkOff, blanks] { board::recheck(checkOff, blanks); };
         }},
        {"color", "color K", "the host sets the current colour", 1, 1,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int k;
             if (!ints(w, 1, 1, &k, error)) return nullptr;
             return [k] { qvhost::nativeSetCurColor(k); };
         }},
        // With the board on screen the host's entries post the action, which
        // the board handles (ending its tap cycle); before that the model
        // undoes directly.
        {"undo", "undo", "what the host's undo comes to", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action {
             return [] {
                 // The choice is made when the action runs. With neither a board on screen nor an
                 // open puzzle, the model branch does nothing, so the command is accepted at any
                 // point of a script.
                 if (gestures::checkBoard().empty()) qvhost::nativeUndo();
                 else board::undo();
             };
         }},
        {"redo", "redo", "what the host's redo comes to", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action {
             return [] {
                 if (gestures::checkBoard().empty()) qvhost::nativeRedo();
                 else board::redo();
             };
         }},
        {"restart", "restart", "the host's restart entry", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeRestart(); }; }},
        {"solve", "solve", "the host's solve entry", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeSolve(); }; }},
        {"clock", "clock +S", "the clock moves on S seconds, in one frame", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             const std::string& s = w[1];
             char* end = nullptr;
             // The plus sign and a digit are asked for before strtod runs, which keeps out a
             // second sign, "inf" and "nan". "+1.5" moves on one and a half seconds, while "1.5",
             // "+-2" and "+.5" get -1 and are refused below.
             double seconds = s.size() > 1 && s[0] == '+' && std::isdigit(static_cast<unsigned char>(s[1]))
                                  ? std::strtod(s.c_str() + 1, &end)
                                  : -1;
             // For a refused word end is still null, so the sign test has to come before *end is
             // read. The finite test catches a number too large for a double, such as "+1e999".
             if (seconds < 0 || !end || *end != '\0' || !std::isfinite(seconds) || seconds > 1e9) {
                 error = "expected: clock +S (seconds)";
                 return nullptr;
             }
             return [&d, seconds] { d.advanceClock(seconds); };
         }},
        {"background", "background", "the application goes to the background", 0, 0,
         [](Driver& d, const Words&, std::string&) -> Action {
             return [&d] {
                 // Before the renderer has made an application there is none to send to the
                 // background, so the session is told directly, with the driver's own application_
                 // object in its place.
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
             // Without an argument w.size() is 1, ints is skipped and the default stands. The
             // range test covers both cases and keeps a mistyped count from running for a very
             // long time.
             int n = 1;
             if (w.size() == 2 && !ints(w, 1, 1, &n, error)) return nullptr;
             if (n < 1 || n > 100000) {
                 error = "expected a frame count from 1 to 100000";
                 return nullptr;
             }
             return [n, &d] {
                 eng::Director* director = eng::Director::getInstance();
                 for (int i = 0; i < n; ++i) {
                     // The clock goes first, so that each frame is drawn at its own time. With an
                     // interval of 1/60 s, "frame 60" lets about one second pass in 60 draws,
                     // where "clock +1" does it in one.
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
             // The place of a name in this list is the number the switch below works with, so the
             // two must be kept in the same order.
             static const char* const phases[] = {"begin", "move", "end", "cancel"};
             int phase = -1;
             for (int i = 0; i < 4; ++i)
                 if (w[1] == phases[i]) phase = i;
             if (phase < 0) {
                 error = "expected begin, move, end or cancel: " + w[1];
                 return nullptr;
             }
             // Coordinates need only be finite here; the size limit of parseNumber does not apply,
             // and points outside the surface are passed on as they are.
             for (int i = 0; i < 2; ++i) {
                 char* end = nullptr;
                 xy[i] = std::strtof(w[3 + i].c_str(), &end);
                 if (w[3 + i].empty() || *end != '\0' || !std::isfinite(xy[i])) {
                     error = "not a number: " + w[3 + i];
                     return nullptr;
                 }
             }
             // Checked last, so a mistake in the arguments is reported first, even before a puzzle
             // is open.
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
             // Both sides must be at least 1, since a surface without area cannot be drawn on, and
             // the upper limit bounds the memory a frame can take.
             if (v[0] < 1 || v[1] < 1 || v[0] > 8192 || v[1] > 8192) {
                 error = "expected a window size from 1 to 8192 pixels a side";
                 return nullptr;
             }
             return [&d, v] {
                 // The size is stored in either case. Before the first start that is all that
                 // happens, and startRenderer picks it up later; afterwards the running renderer
                 // is told at once.
                 d.width_ = v[0];
                 d.height_ = v[1];
                 if (d.started_) QVRenderer::surfaceChanged(d.width_, d.height_);
             };
         }},
        {"surface-lost", "surface-lost", "the host makes its surface again and restarts the renderer", 0, 0,
         [](Driver& d, const Words&, std::string& error) -> Action {
             if (!d.checkStarted(error)) return nullptr;
             // Goes through the same start as open but leaves the puzzle's name alone, so the
             // renderer comes back on the puzzle already set.
             return [&d] { d.startRenderer(); };
         }},
        {"screenshot", "screenshot FILE.png", "writes the current frame as a PNG file", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             std::string path = w[1];
             // At least 5 characters means at least one before the ending, so "a.png" passes and
             // ".png" does not. The length test also has to come first, because size() - 4 would
             // wrap around for a shorter name. The ending must be in small letters.
             if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0) {
                 error = "expected a file name ending in .png: " + path;
                 return nullptr;
             }
             if (!d.checkStarted(error)) return nullptr;
             return [&d, path] {
                 eng::RefPtr<eng::Image> frame = QVRenderer::newFrameImage();
                 // A missing frame is turned into a failed status, so both kinds of failure are
                 // printed by the same line below.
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
                 // The order decides the kind, since "5" would also pass as a float. So "5" is
                 // stored as an integer, "1.5" as a float, and "3000000000", too large for an int,
                 // as a float as well. "nan" parses but is not finite, so it ends up as text, like
                 // "abc".
                 if (value == "true" || value == "false") settings->setBoolForKey(key, value == "true");
                 else if (parseInt(value, asInt)) settings->setIntegerForKey(key, asInt);
                 else if (!value.empty() && *end == '\0' && std::isfinite(asFloat)) settings->setFloatForKey(key, asFloat);
                 else settings->setStringForKey(key, value);
                 // Written out at once, so a failure to store is printed next to the command that
                 // caused it.
                 eng::FileWriteResult written = settings->flush();
                 if (!written) d.print("setting not stored: " + written.error);
             };
         }},
        {"settings-changed", "settings-changed", "the host's settings-changed entry", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeSettingsChanged(); }; }},
        {"query", "query NAME", "prints \"= ANSWER\" of a host entry named without \"native\", e.g. IsSolved", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             // The name is looked up while parsing, so an unknown one counts as a refused line.
             // The entry itself is called when the action runs, and so answers for the state at
             // that moment.
             for (auto& q : queryEntries())
                 if (q.first == w[1]) {
                     auto fn = q.second;
                     return [&d, fn] { d.print("= " + fn()); };
                 }
             error = "unknown entry: " + w[1];
             return nullptr;
         }},
        {"call", "call NAME [VALUE]",
         "calls a host entry named without \"native\", e.g. SetPanesFreeze true, Undo; answers print as for query",
         1, 2,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             // Entries that take nothing, a whole number or true/false.
             static const std::vector<std::pair<std::string, std::function<void()>>> plain = {
                 {"Undo", [] { qvhost::nativeUndo(); }},
                 {"Redo", [] { qvhost::nativeRedo(); }},
                 {"Solve", [] { qvhost::nativeSolve(); }},
                 {"Restart", [] { qvhost::nativeRestart(); }},
                 {"ShowErrors", [] { qvhost::nativeShowErrors(); }},
                 {"FixErrors", [] { qvhost::nativeFixErrors(); }},
                 {"ShowAssistant", [] { qvhost::nativeShowAssistant(); }},
                 {"ActionsShowed", [] { qvhost::nativeActionsShowed(); }},
                 {"SettingsChanged", [] { qvhost::nativeSettingsChanged(); }},
             };
             static const std::vector<std::pair<std::string, std::function<void(int)>>> numbers = {
                 {"SetBottomInset", [](int v) { qvhost::nativeSetBottomInset(v); }},
                 {"SetCurColor", [](int v) { qvhost::nativeSetCurColor(v); }},
                 {"SetRulersState", [](int v) { qvhost::nativeSetRulersState(v); }},
             };
             static const std::vector<std::pair<std::string, std::function<void(bool)>>> flags = {
                 {"SetPanesFreeze", [](bool v) { qvhost::nativeSetPanesFreeze(v); }},
                 {"SetAlternateBarPinned", [](bool v) { qvhost::nativeSetAlternateBarPinned(v); }},
             };
             // The words are the command, the entry's name and perhaps a value, so a third word is
             // the value.
             const bool hasValue = w.size() > 2;
             for (auto& e : plain)
                 if (e.first == w[1]) {
                     // Leaves this loop only. The name is not in the tables that follow, so
                     // control runs down to the common error at the end: "call Undo 3" answers
                     // "unknown entry or bad value: Undo 3". The loops below use break in the same
                     // way for a missing or malformed value.
                     if (hasValue) break;
                     auto fn = e.second;
                     return [fn] { fn(); };
                 }
             for (auto& e : numbers)
                 if (e.first == w[1]) {
                     int v = 0;
                     if (!hasValue || !parseInt(w[2], v)) break;
                     auto fn = e.second;
                     return [fn, v] { fn(v); };
                 }
             for (auto& e : flags)
                 if (e.first == w[1]) {
                     if (!hasValue || (w[2] != "true" && w[2] != "false")) break;
                     auto fn = e.second;
                     const bool v = w[2] == "true";
                     return [fn, v] { fn(v); };
                 }
             // Unlike open, this only names the puzzle and does not start the renderer. Any text
             // is accepted as the id, which is why it stands apart from the tables.
             if (w[1] == "SetPuzzle" && hasValue) {
                 const std::string id = w[2];
                 return [id] { qvhost::nativeSetPuzzle(id); };
             }
             // Entries that answer come last and take no value; they share the table of the query
             // command and print in its form.
             for (auto& q : queryEntries())
                 if (q.first == w[1]) {
                     if (hasValue) break;
                     auto fn = q.second;
                     return [&d, fn] { d.print("= " + fn()); };
                 }
             error = "unknown entry or bad value: " + w[1] + (hasValue ? " " + w[2] : "");
             return nullptr;
         }},
        {"print", "print board|view",
         "prints the cells row by row and the checked-off clues, or one line on the board's view", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             if (w[1] == "view") {
                 // The view can be described only with a board on screen, while the cells below
                 // need just an open puzzle, so "print board" also works before the renderer shows
                 // anything.
                 if (!ready(gestures::checkBoard(), error)) return nullptr;
                 return [&d] { d.print(gestures::viewText()); };
             }
             if (w[1] != "board") {
                 error = "expected: print board|view";
                 return nullptr;
             }
             if (!ready(board::checkOpen(), error)) return nullptr;
             // The text already ends in a line break, so it is written as it is; print would add
             // an empty line.
             return [&d] { std::fputs(board::text().c_str(), d.out_); };
         }},
        {"tap", "tap ROW COL", "a finger taps a cell, or a clue (a negative index, as in the save file)", 2, 2,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int v[2];
             if (!ints(w, 1, 2, v, error) || !ready(gestures::checkTarget(v[0], v[1]), error)) return nullptr;
             // The gesture is handed the clock as a function, so whatever time it lets pass also
             // draws a frame and runs the delayed calls that fall due. The other finger gestures
             // below get it in the same way.
             return [&d, v] { gestures::tap(v[0], v[1], [&d](double s) { d.advanceClock(s); }); };
         }},
        {"press", "press ROW COL", "a finger holds a cell or clue past the long-press delay, then lifts", 2, 2,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int v[2];
             if (!ints(w, 1, 2, v, error) || !ready(gestures::checkTarget(v[0], v[1]), error)) return nullptr;
             return [&d, v] { gestures::press(v[0], v[1], [&d](double s) { d.advanceClock(s); }); };
         }},
        {"drag", "drag ROW1 COL1 ROW2 COL2", "a long press on a cell, a move cell by cell to another, release", 4, 4,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int v[4];
             // The start goes through checkCell and the end through checkTarget, so a drag begins
             // on a cell but may end on a clue. swipe follows the same rule.
             if (!ints(w, 1, 4, v, error) || !ready(gestures::checkCell(v[0], v[1]), error) ||
                 !ready(gestures::checkTarget(v[2], v[3]), error))
                 return nullptr;
             return [&d, v] { gestures::drag(v[0], v[1], v[2], v[3], [&d](double s) { d.advanceClock(s); }); };
         }},
        {"swipe", "swipe ROW1 COL1 ROW2 COL2", "the same move without the hold (after a tap there: tap-then-drag)", 4,
         4,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int v[4];
             if (!ints(w, 1, 4, v, error) || !ready(gestures::checkCell(v[0], v[1]), error) ||
                 !ready(gestures::checkTarget(v[2], v[3]), error))
                 return nullptr;
             return [&d, v] { gestures::swipe(v[0], v[1], v[2], v[3], [&d](double s) { d.advanceClock(s); }); };
         }},
        {"pan", "pan DX DY", "one finger on empty board moves DX, DY window points (y down)", 2, 2,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             float v[2];
             // Both numbers are read before the board is asked for, so a mistyped number is
             // reported whether or not a board is on screen.
             for (int i = 0; i < 2; ++i)
                 if (!parseNumber(w[1 + i], v[i], error)) return nullptr;
             if (!ready(gestures::checkBoard(), error)) return nullptr;
             return [&d, v] { gestures::pan(v[0], v[1], [&d](double s) { d.advanceClock(s); }); };
         }},
        {"pinch", "pinch FACTOR", "two fingers about the grid's middle spread (above 1) or close", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             float f = 0;
             if (!parseNumber(w[1], f, error) || !ready(gestures::checkFactor(f), error)) return nullptr;
             return [&d, f] { gestures::pinch(f, [&d](double s) { d.advanceClock(s); }); };
         }},
        {"check", "check", "the host's show-errors entry: crosses on the wrong cells", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeShowErrors(); }; }},
        {"hint-step", "hint-step", "the host's show-assistant entry, then paints the cells the hint shows (one move)", 0,
         0,
         [](Driver& d, const Words&, std::string& error) -> Action {
             // hintStep reads the hint from the board's layer, so an open puzzle is not enough;
             // the board must be on screen.
             if (!ready(gestures::checkBoard(), error)) return nullptr;
             return [&d] { d.print(assistant::hintStep()); };
         }},
        {"fix", "fix", "the host's fix-errors entry: every wrong cell back to empty, one undo step", 0, 0,
         [](Driver&, const Words&, std::string&) -> Action { return [] { qvhost::nativeFixErrors(); }; }},
        {"freeze", "freeze 0|1", "the host freezes the clue panes (1) or frees them (0)", 1, 1,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int v = 0;
             if (!ints(w, 1, 1, &v, error)) return nullptr;
             // The number is compared with the two allowed values and not just turned into a flag,
             // so that a 2 is refused and does not count as "freeze".
             if (v < 0 || v > 1) {
                 error = "expected 0 or 1";
                 return nullptr;
             }
             return [v] { qvhost::nativeSetPanesFreeze(v == 1); };
         }},
        {"rulers", "rulers 0|1|2", "the host sets the rulers: off, following the cursor, locked", 1, 1,
         [](Driver&, const Words& w, std::string& error) -> Action {
             int v = 0;
             if (!ints(w, 1, 1, &v, error)) return nullptr;
             if (v < 0 || v > 2) {
                 error = "expected 0, 1 or 2";
                 return nullptr;
             }
             return [v] { qvhost::nativeSetRulersState(v); };
         }},
        // Mouse and keyboard play: the host entries that take no touch.
        {"zoom-at", "zoom-at FACTOR ROW COL", "a wheel notch: zooms by FACTOR about the pointer over a cell or clue", 3, 3,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             float f = 0;
             int v[2];
             // The factor is the first argument here, so ROW and COL are read from word 2 on.
             if (!parseNumber(w[1], f, error) || !ints(w, 2, 2, v, error) ||
                 !ready(gestures::checkTarget(v[0], v[1]), error))
                 return nullptr;
             return [&d, f, v] {
                 float x = 0, y = 0;
                 // The window point is worked out when the action runs, from where the view has
                 // the target at that moment.
                 gestures::targetWindowPoint(v[0], v[1], x, y);
                 qvhost::nativeZoomAt(f, x, y);
                 // Draws a frame without letting time pass, so the change is taken up before the
                 // line's own closing frame. The cursor, hover and fit commands do the same.
                 d.advanceClock(0);
             };
         }},
        {"zoom-cursor", "zoom-cursor FACTOR", "the + and - keys: zooms by FACTOR about the cursor", 1, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             float f = 0;
             if (!parseNumber(w[1], f, error)) return nullptr;
             return [&d, f] {
                 qvhost::nativeZoomAtCursor(f);
                 d.advanceClock(0);
             };
         }},
        {"fit", "fit", "the 0 key: back to the zoom the board opens with", 0, 0,
         [](Driver& d, const Words&, std::string&) -> Action {
             return [&d] {
                 qvhost::nativeZoomToFit();
                 d.advanceClock(0);
             };
         }},
        {"cursor-move", "cursor-move DROWS DCOLS", "the arrow keys: the cursor moves by cells on the grid", 2, 2,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int v[2];
             // Both are distances and may be negative: "cursor-move -1 0" asks for one row back
             // and the same column.
             if (!ints(w, 1, 2, v, error)) return nullptr;
             return [&d, v] {
                 qvhost::nativeMoveCursor(v[0], v[1]);
                 d.advanceClock(0);
             };
         }},
        {"cursor-tap", "cursor-tap [TOOL]",
         "Space or Enter (no TOOL: the current colour), X (TOOL 0: the blank): a tap at the cursor", 0, 1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             // -1 stands for the current colour and remains when no TOOL is given. A given number
             // is passed on to the host entry as it is.
             int tool = -1;
             if (w.size() > 1 && !ints(w, 1, 1, &tool, error)) return nullptr;
             return [&d, tool] {
                 qvhost::nativeTapCursor(tool);
                 d.advanceClock(0);
             };
         }},
        {"stroke", "stroke ROW1 COL1 ROW2 COL2 TOOL",
         "a mouse button held from one cell to another paints a line with TOOL (0: blanks; -1: the current colour)", 5,
         5,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             int v[5];
             // Both ends must be cells here, unlike drag and swipe, whose end may be a clue. The
             // fifth number, the tool, goes to the host entry without a check of its own.
             if (!ints(w, 1, 5, v, error) || !ready(gestures::checkCell(v[0], v[1]), error) ||
                 !ready(gestures::checkCell(v[2], v[3]), error))
                 return nullptr;
             return [&d, v] {
                 float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                 // Both end points are taken before the stroke begins, so a view that moved during
                 // the stroke would not bend the line.
                 gestures::targetWindowPoint(v[0], v[1], x0, y0);
                 gestures::targetWindowPoint(v[2], v[3], x1, y1);
                 qvhost::nativeStrokeBegin(x0, y0, v[4]);
                 const int steps = 8;
                 for (int i = 1; i <= steps; ++i) {
                     // i starts at 1 because the begin call already covers the start, and the last
                     // step has t = 1, the end point. From x 100 to x 180 the moves go to 110, 120
                     // and so on up to 180. Each takes 0.01 s and draws a frame, 0.08 s for the
                     // whole stroke.
                     const float t = static_cast<float>(i) / steps;
                     qvhost::nativeStrokeMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
                     d.advanceClock(0.01);
                 }
                 qvhost::nativeStrokeEnd();
                 d.advanceClock(0);
             };
         }},
        {"hover", "hover ROW COL|off", "the pointer rests over a cell or clue: its row and column show a band", 1, 2,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             // Two words mean that there is one argument, and then "off" is the only one allowed:
             // "hover 3" is refused, as a row needs its column.
             if (w.size() == 2) {
                 if (w[1] != "off") {
                     error = "expected ROW COL or off";
                     return nullptr;
                 }
                 return [&d] {
                     qvhost::nativeSetHover(false, 0, 0);
                     d.advanceClock(0);
                 };
             }
             int v[2];
             if (!ints(w, 1, 2, v, error) || !ready(gestures::checkTarget(v[0], v[1]), error)) return nullptr;
             return [&d, v] {
                 float x = 0, y = 0;
                 gestures::targetWindowPoint(v[0], v[1], x, y);
                 qvhost::nativeSetHover(true, x, y);
                 d.advanceClock(0);
             };
         }},
        {"install", "install PATH", "copies a puzzle file, or every *.xml of a directory, into its data directory", 1,
         1,
         [](Driver& d, const Words& w, std::string& error) -> Action {
             // Checked whole before anything is copied.
             auto items = std::make_shared<std::vector<InstallItem>>();
             // The items are held by a shared pointer, so copying the action does not copy the
             // files' contents. They carry the bytes that were read for the check, so what gets
             // installed is what was checked, even if a source file changes in between.
             if (!d.collectPuzzles(w[1], *items, error)) return nullptr;
             return [&d, items] {
                 // Each item is written and reported on its own: a failure is printed and the rest
                 // are still installed. The directory has to exist before the file can be written
                 // into it.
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

// Goes over the table twice, first for the longest usage and then for the text, so that the
// summaries line up. If the longest usage has 30 characters, one of 4 is followed by 28 spaces,
// which is the difference and two more.
std::string Driver::helpText() {
    size_t width = 0;
    for (const Command& c : commands()) width = std::max(width, std::strlen(c.usage));
    std::string text;
    for (const Command& c : commands())
        text += "  " + std::string(c.usage) + std::string(width - std::strlen(c.usage) + 2, ' ') + c.summary + "\n";
    return text;
}

// Tells whether a start has been asked for, and leaves the reason in error when it has not.
// Handlers call it while parsing, so commands that need a surface are refused before they do
// anything.
bool Driver::checkStarted(std::string& error) {
    return ready(started_ ? "" : "the renderer has not started (open a puzzle first)", error);
}

Driver::Action Driver::parse(const std::vector<std::string>& w, std::string& error) {
    // Needs at least the command's name in w, or the subtraction would wrap around; runLine sends
    // no empty list here.
    const size_t args = w.size() - 1;
    for (const Command& c : commands()) {
        if (w[0] != c.name) continue;
        if (args < c.minArgs || args > c.maxArgs) {
            error = std::string("expected: ") + c.usage;
            return nullptr;
        }
        // Only checks and builds the action. An empty action means refusal, so a handler that
        // returns one must also set error, which runLine prints.
        return c.handler(*this, w, error);
    }
    error = "unknown command";
    return nullptr;
}

// Reads and checks every file before the caller writes any, so one bad file in a directory refuses
// the whole install. On failure items may already hold the files before the bad one, and the
// caller must not use them.
bool Driver::collectPuzzles(const std::string& path, std::vector<InstallItem>& items, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    // With an error code, a path that does not exist gives false instead of throwing. It is then
    // treated as a single file, and reading it supplies the error message.
    if (fs::is_directory(path, ec)) {
        // Looks at the directory itself and not below it. The ending is compared exactly, so
        // "a.XML" is passed over.
        for (auto& entry : fs::directory_iterator(path, ec))
            if (entry.is_regular_file(ec) && entry.path().extension() == ".xml") files.push_back(entry.path().string());
        // A directory is listed in no fixed order; sorting makes the install order, the printed
        // lines and the first error reported the same from run to run.
        std::sort(files.begin(), files.end());
        if (files.empty()) {
            error = "no puzzle files in " + path;
            return false;
        }
    } else {
        // A path given directly is taken whatever its ending, and its content decides whether it
        // is a puzzle.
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
        // pugixml answers for a missing node or attribute with an empty one, so this chain can run
        // on any document, even one that failed to parse. The test below sorts out the failures.
        pugi::xml_node header = doc.document_element().child("header");
        pugi::xml_node code = header.child("code");
        std::string id = QVGenPuzzle::makePuzzleId(code.attribute("family").value(), code.attribute("variant").value(),
                                                   header.child("serialNumber").text().get());
        // The id chooses the directory to write into, so it must be a plain name before getDataDir
        // sees it. A file that is not XML, or has no header, is refused with the same message.
        if (!parsed || !header || !QVAppUtils::isPlainName(id)) {
            error = file + ": not a puzzle file with a plain id";
            return false;
        }
        std::string dir = QVAppUtils::getDataDir(id);
        if (dir.empty()) {
            error = file + ": no data directory for " + id;
            return false;
        }
        // Duplicates are not filtered: two files with the same id get the same directory, so the
        // one later in sorted order replaces the other's caf.xml, and both are reported as
        // installed.
        items.push_back({id, dir, read.data});
    }
    return true;
}

}  // namespace mosaro_driver
