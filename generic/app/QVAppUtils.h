// Services every layer needs from the host or the platform: the family name
// (log tag and part of the data directory), the data directory of a puzzle,
// device facts, a toast, delayed calls and token lists.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/Log.h"
#include "generic/model/QVGenEnvironment.h"  // QV_LOG and friends

namespace eng {
class Node;
}

class QVAppUtils {
public:
    static constexpr const char* HOST_CLASS = "com/vevadezuvozez/generic/GenAppUtils";

    // The family name from the host, fetched once; none (null) while the host
    // cannot give it.
    static eng::String* getFamilyName();
    // The tag of the core's log lines: the family name, or "mosaro" while it
    // is not known.
    static std::string logTag();
    static bool isDeviceTablet();
    // The host's density factor; 2 when the host cannot give one (not cached).
    static float getDeviceDensity();
    // The device screen size, short side first; 0 x 0 when unknown.
    static eng::Size getDeviceSize();
    static void toastMessage(eng::String* text);

    // The directory of a puzzle: writable path, family name, "/puzzles/", the
    // id without its last two characters, "/", the id. Empty (logged) for an
    // id that is not a plain name or when the family name is unknown or not
    // a plain name, so that the path never leaves the writable directory.
    static std::string getDataDir(const std::string& puzzleId);
    // Letters, digits, '_' and '-', 1 to 100 characters
    // (QVGenEnvironment::isPlainName).
    static bool isPlainName(const std::string& name);

    // Delayed calls: `handler` runs after `delay` seconds of the engine's
    // action updates (a delay and a call-back run on a hidden node of the
    // target's own, which no scene holds). The target is kept alive until the
    // call has run or was cancelled. A tag other than 0 lets
    // cancelPerformSelector stop it; tags are the target's own, so one
    // target's calls are never stopped or seen through another.
    static void performSelector(eng::Ref* target, std::function<void()> handler, float delay, int tag);
    // The same, passing `object` (kept alive too) to the handler.
    static void performSelector(eng::Ref* target, std::function<void(eng::Ref*)> handler, float delay,
                                eng::Ref* object, int tag);
    // Stops the target's first pending delayed call with `tag`; nothing for
    // tag 0.
    static void cancelPerformSelector(eng::Ref* target, int tag);
    // Whether the target has a delayed call with `tag` still to run; false
    // for tag 0.
    static bool hasPendingSelector(eng::Ref* target, int tag);
    // Stops every pending delayed call of the target, tag 0 included.
    static void cancelAllPerformSelectors(eng::Ref* target);

    // Token lists: pieces of `text` cut where `separator` occurs, empty
    // pieces dropped (autoreleased array of string objects). The search goes
    // on one character after the start of each separator found, not after
    // its end: for a one-character separator (every caller passes " ") that
    // is the same, but for a longer one the rest of the separator begins the
    // next piece ("a--b" split at "--" gives "a", "-b"). An empty separator
    // gives the whole text as one piece.
    static eng::Array* stringComponentsSeparatedByString(const std::string& text, const std::string& separator);
    static eng::Array* stringComponentsSeparatedByString(const eng::String* text, const std::string& separator);
    // String objects as they are, integer objects in decimal, joined by
    // `separator` (autoreleased; QVGenFormat::joinTokens).
    static eng::String* arrayComponentsJoinedByString(const eng::Array* array, const std::string& separator);

    // Forgets the cached host facts (tests, and a host that restarts the core).
    static void resetCachedFacts();

private:
    static eng::RefPtr<eng::String> familyName;
    static float deviceDensity;
    static eng::Size deviceSize;
    static int deviceType;
};
