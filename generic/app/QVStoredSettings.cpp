/*
 * Reads and writes booleans by key in the process-wide UserDefault object. A write changes that
 * object first and flushes it afterwards, so a failed flush is reported although the new value is
 * already set.
 */
#include "generic/app/QVStoredSettings.h"

#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "generic/app/QVAppUtils.h"

namespace qvhost {

bool getBoolSetting(const std::string& key, bool defaultValue) {
    if (key.empty()) return defaultValue;
    return eng::UserDefault::getInstance()->getBoolForKey(key, defaultValue);
}

bool setBoolSetting(const std::string& key, bool value) {
    if (key.empty()) return false;
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setBoolForKey(key, value);
    // The result converts to false on failure and carries the error text logged below.
    eng::FileWriteResult written = settings->flush();
    if (!written) {
        QV_LOG(eng::LogPriority::Error, "Stored settings not written: %s", written.error.c_str());
        return false;
    }
    return true;
}

}  // namespace qvhost
