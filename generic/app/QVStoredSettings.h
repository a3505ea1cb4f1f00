// The player's preferences as the host reads and writes them: booleans in
// the core's stored settings. A host changes them, then calls
// nativeSettingsChanged so that the board layer applies them.
#pragma once

#include <string>

namespace qvhost {

// The stored boolean under key, or defaultValue when there is none (or it
// does not read as a boolean).
bool getBoolSetting(const std::string& key, bool defaultValue);
// Stores the value and writes the settings file at once, so that a crash
// afterwards loses nothing. False (and logged) when the file could not be
// written; the value is still in effect for this process. An empty key
// stores nothing.
bool setBoolSetting(const std::string& key, bool value);

}  // namespace qvhost
