#include "tools/mosaro/Driver.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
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
#include "mosaro/QVMosHostEntries.h"
#include "generic/app/QVPuzzleSession.h"
#include "generic/app/QVRenderer.h"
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
    : out_(out), err_(err), application_(new eng::Ref()), width_(width), height_(height) {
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
    application_->release();
}

// Time passes in one frame: delayed calls that fall due in it run.
void Driver::advanceClock(double seconds) {
    clock_.advance(seconds);
    eng::Director::getInstance()->drawFrame();
}

void Driver::startRenderer() {
    std::string error;
    if (!QVRenderer::surfaceCreated(width_, height_, &error)) print("no drawing surface: " + error);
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

Driver::Action Driver::parse(const std::vector<std::string>& w, std::string& error) {
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    auto arity = [&](size_t n, const char* usage) {
        if (args == n) return true;
        error = std::string("expected: ") + usage;
        return false;
    };
    auto ints = [&](size_t from, size_t n, int* out) {
        for (size_t i = 0; i < n; ++i)
            if (!parseInt(w[from + i], out[i])) {
                error = "not a whole number: " + w[from + i];
                return false;
            }
        return true;
    };
    auto ready = [&](const std::string& why) {
        error = why;
        return why.empty();
    };
    auto started = [&] { return ready(started_ ? "" : "the renderer has not started (open a puzzle first)"); };

    if (cmd == "open") {
        if (!arity(1, "open ID")) return nullptr;
        std::string id = w[1];
        // The host names the puzzle and starts its renderer on it, which
        // loads it and reports code 0.
        return [this, id] {
            qvhost::nativeSetPuzzle(id);
            startRenderer();
        };
    }
    if (cmd == "set") {
        int v[3];
        if (!arity(3, "set ROW COL VALUE") || !ints(1, 3, v) || !ready(board::checkCell(v[0], v[1])) ||
            !ready(board::checkValue(v[2])))
            return nullptr;
        return [v] { board::set(v[0], v[1], v[2]); };
    }
    if (cmd == "mark") {
        int v[2];
        bool marked = false;
        if (!arity(3, "mark ROW COL 0|1") || !ints(1, 2, v)) return nullptr;
        if (w[3] != "0" && w[3] != "1") {
            error = "expected 0 or 1: " + w[3];
            return nullptr;
        }
        marked = w[3] == "1";
        if (!ready(board::checkCell(v[0], v[1]))) return nullptr;
        return [v, marked] { board::mark(v[0], v[1], marked); };
    }
    if (cmd == "hint") {
        int v[2];
        if (!arity(2, "hint ROW COL") || !ints(1, 2, v) || !ready(board::checkHint(v[0], v[1]))) return nullptr;
        return [v] { board::toggleHint(v[0], v[1]); };
    }
    if (cmd == "recheck") {
        bool checkOff = false, blanks = false;
        if (!arity(2, "recheck checkoff=0|1 blanks=0|1")) return nullptr;
        if (!parseFlag(w[1], "checkoff", checkOff) || !parseFlag(w[2], "blanks", blanks)) {
            error = "expected: recheck checkoff=0|1 blanks=0|1";
            return nullptr;
        }
        if (!ready(board::checkOpen())) return nullptr;
        return [checkOff, blanks] { board::recheck(checkOff, blanks); };
    }
    if (cmd == "color") {
        int k;
        if (!arity(1, "color K") || !ints(1, 1, &k)) return nullptr;
        return [k] { qvhost::nativeSetCurColor(k); };
    }
    if (cmd == "undo" || cmd == "redo") {
        if (!arity(0, cmd.c_str())) return nullptr;
        if (cmd == "undo") return [] { board::undo(); };
        return [] { board::redo(); };
    }
    if (cmd == "restart" || cmd == "solve") {
        if (!arity(0, cmd.c_str())) return nullptr;
        if (cmd == "restart") return [] { qvhost::nativeRestart(); };
        return [] { qvhost::nativeSolve(); };
    }
    if (cmd == "clock") {
        if (!arity(1, "clock +S")) return nullptr;
        const std::string& s = w[1];
        char* end = nullptr;
        double seconds = s.size() > 1 && s[0] == '+' && std::isdigit(static_cast<unsigned char>(s[1]))
                             ? std::strtod(s.c_str() + 1, &end)
                             : -1;
        if (seconds < 0 || !end || *end != '\0' || !std::isfinite(seconds) || seconds > 1e9) {
            error = "expected: clock +S (seconds)";
            return nullptr;
        }
        return [this, seconds] { advanceClock(seconds); };
    }
    if (cmd == "background" || cmd == "foreground") {
        if (!arity(0, cmd.c_str())) return nullptr;
        if (cmd == "background")
            return [this] {
                if (QVRenderer::application()) QVRenderer::enterBackground();
                else QVPuzzleSession::enterBackground(application_);
            };
        return [] {
            if (QVRenderer::application()) QVRenderer::enterForeground();
            else QVPuzzleSession::enterForeground();
        };
    }
    if (cmd == "frame") {
        int n = 1;
        if (args > 1 || (args == 1 && !ints(1, 1, &n))) {
            if (error.empty()) error = "expected: frame [N]";
            return nullptr;
        }
        if (n < 1 || n > 100000) {
            error = "expected a frame count from 1 to 100000";
            return nullptr;
        }
        // N frames, the clock moving on by the frame interval before each.
        return [n, this] {
            eng::Director* d = eng::Director::getInstance();
            for (int i = 0; i < n; ++i) {
                clock_.advance(d->getAnimationInterval());
                d->drawFrame();
            }
        };
    }
    if (cmd == "touch") {
        int id = 0;
        float xy[2];
        if (!arity(4, "touch begin|move|end|cancel ID X Y") || !ints(2, 1, &id)) return nullptr;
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
        if (!started()) return nullptr;
        float x = xy[0], y = xy[1];
        switch (phase) {
            case 0: return [id, x, y] { QVRenderer::touchesBegin(id, x, y); };
            case 1: return [id, x, y] { QVRenderer::touchesMove(id, x, y); };
            case 2: return [id, x, y] { QVRenderer::touchesEnd(id, x, y); };
            default: return [id, x, y] { QVRenderer::touchesCancel(id, x, y); };
        }
    }
    if (cmd == "rotate") {
        int v[2];
        if (!arity(2, "rotate W H") || !ints(1, 2, v)) return nullptr;
        if (v[0] < 1 || v[1] < 1 || v[0] > 8192 || v[1] > 8192) {
            error = "expected a window size from 1 to 8192 pixels a side";
            return nullptr;
        }
        return [this, v] {
            width_ = v[0];
            height_ = v[1];
            if (started_) QVRenderer::surfaceChanged(width_, height_);
        };
    }
    if (cmd == "surface-lost") {
        if (!arity(0, "surface-lost")) return nullptr;
        if (!started()) return nullptr;
        // The host recreates its surface and starts its renderer on it again.
        return [this] { startRenderer(); };
    }
    if (cmd == "screenshot") {
        if (!arity(1, "screenshot FILE.png")) return nullptr;
        std::string path = w[1];
        if (path.size() < 5 || path.compare(path.size() - 4, 4, ".png") != 0) {
            error = "expected a file name ending in .png: " + path;
            return nullptr;
        }
        if (!started()) return nullptr;
        return [this, path] {
            eng::RefPtr<eng::Image> frame = eng::adoptRef(QVRenderer::newFrameImage());
            std::string why = "no frame";
            if (frame && frame->saveToPng(path, &why)) print("screenshot " + path);
            else print("screenshot failed " + path + ": " + why);
        };
    }
    if (cmd == "setting") {
        if (!arity(2, "setting KEY VALUE")) return nullptr;
        std::string key = w[1], value = w[2];
        // The value's kind from its text: true/false, a whole number, a
        // number, or else a string.
        return [this, key, value] {
            eng::UserDefault* settings = eng::UserDefault::getInstance();
            int asInt = 0;
            char* end = nullptr;
            float asFloat = std::strtof(value.c_str(), &end);
            if (value == "true" || value == "false") settings->setBoolForKey(key, value == "true");
            else if (parseInt(value, asInt)) settings->setIntegerForKey(key, asInt);
            else if (!value.empty() && *end == '\0' && std::isfinite(asFloat)) settings->setFloatForKey(key, asFloat);
            else settings->setStringForKey(key, value);
            eng::FileWriteResult written = settings->flush();
            if (!written) print("setting not stored: " + written.error);
        };
    }
    if (cmd == "settings-changed") {
        if (!arity(0, "settings-changed")) return nullptr;
        return [] { qvhost::nativeSettingsChanged(); };
    }
    if (cmd == "query") {
        if (!arity(1, "query NAME")) return nullptr;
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
                return [this, fn] { print("= " + fn()); };
            }
        error = "unknown entry: " + w[1];
        return nullptr;
    }
    if (cmd == "print") {
        if (args != 1 || w[1] != "board") {
            error = "expected: print board";
            return nullptr;
        }
        if (!ready(board::checkOpen())) return nullptr;
        return [this] { std::fputs(board::text().c_str(), out_); };
    }
    if (cmd == "install") {
        // Copies puzzle files (one file, or every *.xml of a directory) into
        // the data directories of their ids. Checked whole before copying.
        if (!arity(1, "install PATH")) return nullptr;
        auto items = std::make_shared<std::vector<InstallItem>>();
        if (!collectPuzzles(w[1], *items, error)) return nullptr;
        return [this, items] {
            for (const InstallItem& item : *items) {
                eng::FileWriteResult written;
                if (eng::FileUtils::createDirectories(item.dir))
                    written = eng::FileUtils::writeFileAtomically(item.dir + "/caf.xml", item.bytes);
                print(written ? "installed " + item.id : "install failed " + item.id + ": " + written.error);
            }
        };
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
        std::string id = std::string(code.attribute("family").value()) + code.attribute("variant").value() +
                         header.child("serialNumber").text().get();
        if (!parsed || !header || !QVAppUtils::isPlainName(id)) {
            error = file + ": not a puzzle file with a plain id";
            return false;
        }
        eng::String* dir = QVAppUtils::getDataDir(id);
        if (!dir) {
            error = file + ": no data directory for " + id;
            return false;
        }
        items.push_back({id, dir->getString(), read.data});
        dir->release();
    }
    return true;
}

}  // namespace mosaro_driver
