// Stored settings: small typed values by key, kept in the file
// "UserDefault.xml" in the writable directory.
//
// The file is read on first use (and again when the writable directory has
// changed since). Setters change the values in memory; flush() writes the
// file atomically. A missing file reads as no settings; an unreadable,
// corrupt or truncated one also reads as no settings and is logged as a
// warning. A value stored under one type and read as another that cannot be
// parsed gives the default.
//
// File format:
//   <?xml version="1.0"?>
//   <UserDefault>
//   	<entry key="Settings-ShowErrors" value="true" />
//   </UserDefault>
#pragma once

#include <map>
#include <string>

#include "engine/platform/FileUtils.h"

namespace eng {

class UserDefault {
public:
    static constexpr const char* kFileName = "UserDefault.xml";

    // The process-wide settings.
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void removeKey(const std::string& key);

    // Writes every value to the file (atomically).
    FileWriteResult flush();
    // Drops the values in memory, unflushed changes included; the file is
    // read again on the next access (tests, and a host that wrote the file).
    void reload();
    // The settings file in the current writable directory.
    static std::string filePath();

private:
    void ensureLoaded();
    const std::string* find(const std::string& key);

    std::map<std::string, std::string> values_;
    std::string loadedFrom_;  // empty while nothing is loaded
};

}  // namespace eng
