/*
 * Every setting is held as text in one map; the typed getters parse that text and the typed
 * setters format it. Getters, setters, removal and flush() first go through ensureLoaded(), which
 * reads the file when its path differs from the one the map was loaded from. Changes stay in
 * memory until flush() writes the whole map. There is no locking, so threads that share the
 * settings must take turns.
 */
#include "engine/platform/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>

#include "engine/platform/Log.h"

namespace eng {

namespace {
constexpr const char* kTag = "eng";
constexpr const char* kRoot = "UserDefault";
constexpr const char* kEntry = "entry";
}  // namespace

// Created on the first call and not deleted, so other static objects can still use it while they
// are destroyed at exit. Nothing is flushed at that point.
UserDefault* UserDefault::getInstance() {
    static UserDefault* instance = new UserDefault();
    return instance;
}

std::string UserDefault::filePath() { return FileUtils::getWritablePath() + kFileName; }

void UserDefault::reload() {
    values_.clear();
    // filePath() ends in the file name and so cannot equal an empty string: the next access loads
    // again.
    loadedFrom_.clear();
}

void UserDefault::ensureLoaded() {
    std::string path = filePath();
    if (path == loadedFrom_) return;
    values_.clear();
    // Recorded before reading, so that a missing or corrupt file is tried once and not on every
    // access.
    loadedFrom_ = path;
    if (!FileUtils::isPresent(path)) return;  // a special file is refused (and logged) below
    FileReadResult file = FileUtils::readFile(path);
    if (!file) {
        logMessage(LogPriority::Warning, kTag, "stored settings %s unreadable (%s); starting empty", path.c_str(),
                   file.error.c_str());
        return;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(file.data.data(), file.data.size());
    pugi::xml_node root = doc.child(kRoot);
    // A truncated file can still leave a root with some entries in the tree, so the parse status
    // is tested as well: a damaged file yields no entries rather than a part of them.
    if (!parsed || !root) {
        logMessage(LogPriority::Warning, kTag, "stored settings %s corrupt (%s); starting empty", path.c_str(),
                   parsed ? "no settings root" : parsed.description());
        return;
    }
    for (pugi::xml_node entry = root.child(kEntry); entry; entry = entry.next_sibling(kEntry)) {
        pugi::xml_attribute key = entry.attribute("key");
        if (!key) continue;
        // The last entry wins for a repeated key; a missing value attribute is stored as empty
        // text.
        values_[key.value()] = entry.attribute("value").value();
    }
}

// The pointer leads into the map and holds only until the key is removed or the map is cleared.
const std::string* UserDefault::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* v = find(key);
    if (!v) return defaultValue;
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* v = find(key);
    // strtol would read empty text as 0 and leave end at the terminator, which passes the test
    // below.
    if (!v || v->empty()) return defaultValue;
    errno = 0;
    char* end = nullptr;
    long n = std::strtol(v->c_str(), &end, 10);
    // The whole text must be a number that fits: "12" gives 12, while "12px" stops at the p and
    // "3000000000" is above INT_MAX, so both give the default. errno reports the overflow where
    // long is as narrow as int.
    if (errno != 0 || *end != '\0' || n < INT_MIN || n > INT_MAX) return defaultValue;
    return static_cast<int>(n);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const std::string* v = find(key);
    if (!v || v->empty()) return defaultValue;
    char* end = nullptr;
    float f = std::strtof(v->c_str(), &end);
    // strtof accepts "nan" and "inf" and turns "1e99" into infinity; none of them gets through.
    if (*end != '\0' || !std::isfinite(f)) return defaultValue;
    return f;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* v = find(key);
    return v ? *v : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { setStringForKey(key, value ? "true" : "false"); }

void UserDefault::setIntegerForKey(const std::string& key, int value) { setStringForKey(key, std::to_string(value)); }

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char buf[32];
    // Nine significant digits are enough to read the same float back: 0.1f is stored as
    // "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    setStringForKey(key, buf);
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    values_[key] = value;
}

bool UserDefault::hasKey(const std::string& key) { return find(key) != nullptr; }

void UserDefault::removeKey(const std::string& key) {
    ensureLoaded();
    values_.erase(key);
}

FileWriteResult UserDefault::flush() {
    ensureLoaded();
    XmlBuildCheck built;
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(kRoot);
    for (const auto& kv : values_) {
        pugi::xml_node entry = root.append_child(kEntry);
        entry.append_attribute("key").set_value(kv.first.c_str());
        entry.append_attribute("value").set_value(kv.second.c_str());
    }
    // After ensureLoaded() this is the current path. A failed write leaves the map as it was, so
    // flush() can be tried again.
    FileWriteResult result = FileUtils::saveXmlAtomically(doc, loadedFrom_, built);
    if (!result)
        logMessage(LogPriority::Error, kTag, "cannot write stored settings %s: %s", loadedFrom_.c_str(),
                   result.error.c_str());
    return result;
}

}  // namespace eng
