#include "generic/app/QVAppUtils.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Node.h"
#include "generic/format/QVGenFormat.h"

// Holds the reference behind the plain pointer that getFamilyName returns.
eng::RefPtr<eng::String> QVAppUtils::familyName;
float QVAppUtils::deviceDensity = 0;
eng::Size QVAppUtils::deviceSize;
// Three states: -1 not yet known, 0 not a tablet, 1 a tablet. A bool could not tell a cached "no"
// from a question not yet asked.
int QVAppUtils::deviceType = -1;

namespace {
// The one message whose tag cannot be the family name.
constexpr const char* kFallbackTag = "mosaro";

void logMissing(const char* method) {
    // logTag() itself calls getFamilyName(), so using it to report that very method as missing
    // would call back into here without end. The comparison goes through std::string to compare
    // the text and not the pointers.
    std::string tag = method == std::string("getFamilyName") ? kFallbackTag : QVAppUtils::logTag();
    eng::logMessage(eng::LogPriority::Error, tag.c_str(), "%s/%s() not found", QVAppUtils::HOST_CLASS, method);
}
}  // namespace

eng::String* QVAppUtils::getFamilyName() {
    if (familyName) return familyName;
    eng::HostValue result;
    if (!eng::callHostStatic(HOST_CLASS, "getFamilyName", "()Ljava/lang/String;", {}, &result)) {
        logMissing("getFamilyName");
        return nullptr;
    }
    // The call went through but gave no usable string. Nothing is cached or logged, and the next
    // caller asks the host again.
    if (result.kind != eng::HostValue::Kind::String || result.isNull) return nullptr;
    familyName = eng::makeRef<eng::String>(result.s);
    return familyName;
}

std::string QVAppUtils::logTag() {
    if (familyName) return familyName->getString();
    // Until the name is cached, writing a log line can itself cause a host call, and a missing
    // method then logs its own error first.
    eng::String* name = getFamilyName();
    return name ? name->getString() : kFallbackTag;
}

bool QVAppUtils::isDeviceTablet() {
    if (deviceType != -1) return deviceType == 1;
    eng::HostValue result;
    if (!eng::callHostStatic(HOST_CLASS, "isDeviceTablet", "()Z", {}, &result)) {
        logMissing("isDeviceTablet");
        return false;
    }
    deviceType = result.b ? 1 : 0;
    return result.b;
}

float QVAppUtils::getDeviceDensity() {
    // 0 stands for "not fetched", so an answer of 0 from the host would be passed on but asked for
    // again next time.
    if (deviceDensity != 0) return deviceDensity;
    eng::HostValue result;
    if (!eng::callHostStatic(HOST_CLASS, "getDeviceDensity", "()F", {}, &result)) {
        logMissing("getDeviceDensity");
        return 2;
    }
    deviceDensity = result.f;
    return result.f;
}

eng::Size QVAppUtils::getDeviceSize() {
    if (deviceSize.width != 0 || deviceSize.height != 0) return deviceSize;
    eng::HostValue result;
    if (!eng::callHostStatic(HOST_CLASS, "getDeviceSize", "()Landroid/graphics/Point;", {}, &result)) {
        logMissing("getDeviceSize");
        return eng::Size();
    }
    if (result.kind != eng::HostValue::Kind::Point || result.isNull) return eng::Size();
    float a = static_cast<float>(result.x), b = static_cast<float>(result.y);
    // Sorting the sides makes the result independent of how the device is held: 1920 x 1080 and
    // 1080 x 1920 both give 1080 x 1920.
    deviceSize = eng::Size(std::min(a, b), std::max(a, b));
    return deviceSize;
}

void QVAppUtils::toastMessage(eng::String* text) {
    // A null or empty text ends here, before the host is called.
    if (!text || text->length() == 0) return;
    if (!eng::callHostStatic(HOST_CLASS, "toastMessage", "(Ljava/lang/String;)V",
                             {eng::HostValue::ofString(text->getString())}, nullptr))
        logMissing("toastMessage");
}

bool QVAppUtils::isPlainName(const std::string& name) { return QVGenEnvironment::isPlainName(name); }

namespace {
// A name as it may appear in a log line: at most 100 characters, anything
// that is not printable shown as '?'.
std::string printable(const std::string& name) {
    std::string out = name.substr(0, 100);
    // Works byte by byte, so a two-byte UTF-8 character shows as two question marks.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    if (name.size() > 100) out += "...";
    return out;
}
}  // namespace

std::string QVAppUtils::getDataDir(const std::string& puzzleId) {
    // The id is checked before the host is asked for the family name. Callers must test for the
    // empty result before they append a file name to it.
    if (!isPlainName(puzzleId)) {
        QV_LOGE("QVAppUtils::getDataDir: puzzle id \"%s\" is not a plain name", printable(puzzleId).c_str());
        return std::string();
    }
    eng::String* family = getFamilyName();
    if (!family || !isPlainName(family->getString())) {
        QV_LOGE("QVAppUtils::getDataDir: family name \"%s\" is not a plain name",
                family ? printable(family->getString()).c_str() : "");
        return std::string();
    }
    // The id "a1234" goes into the group "a12", giving ".../puzzles/a12/a1234"; a one-character id
    // is its own group. The format below puts no slash between the writable path and the family
    // name, so the path has to end with its own.
    std::string group = puzzleId.size() < 2 ? puzzleId : puzzleId.substr(0, puzzleId.size() - 2);
    return eng::formatString("%s%s/puzzles/%s/%s", eng::FileUtils::getWritablePath().c_str(), family->getCString(),
                             group.c_str(), puzzleId.c_str());
}

eng::Array* QVAppUtils::stringComponentsSeparatedByString(const eng::String* text, const std::string& separator) {
    return stringComponentsSeparatedByString(text ? text->getString() : std::string(), separator);
}

eng::Array* QVAppUtils::stringComponentsSeparatedByString(const std::string& text, const std::string& separator) {
    eng::Array* pieces = eng::Array::create();
    auto add = [pieces](const std::string& piece) {
        // Dropping empty pieces lets repeated, leading and trailing separators vanish: " a  b "
        // split at a space gives "a", "b".
        if (piece.empty()) return;
        pieces->addObject(eng::makeRef<eng::String>(piece));
    };
    // An empty separator would be found at every position. The loop would drop each piece as empty
    // and leave start one past the end of the text, where substr throws.
    if (separator.empty()) {
        add(text);
        return pieces;
    }
    size_t start = 0;
    for (size_t found; (found = text.find(separator, start)) != std::string::npos;) {
        add(text.substr(start, found - start));
        start = found + 1;  // one character past the start of the separator
    }
    // The rest after the last separator. start is at most the text's length here, because a
    // separator found takes up at least one character, so substr is valid and at worst gives an
    // empty piece.
    add(text.substr(start));
    return pieces;
}

eng::String* QVAppUtils::arrayComponentsJoinedByString(const eng::Array* array, const std::string& separator) {
    return QVGenFormat::joinTokens(array, separator);
}

namespace {
// The hidden nodes the delayed calls run on, one per target (a null target
// has one too), so that a tag names a call of its own target only. A node
// whose calls have all run goes at the next delayed call; the map's key is
// never followed, so a target that died with no call pending leaves nothing
// behind that a new object at its address could reach.
std::map<const eng::Ref*, eng::RefPtr<eng::Node>>& actionNodes() {
    static auto* nodes = new std::map<const eng::Ref*, eng::RefPtr<eng::Node>>();
    return *nodes;
}

eng::Node* actionNodeOf(const eng::Ref* target) {
    auto& nodes = actionNodes();
    auto found = nodes.find(target);
    return found == nodes.end() ? nullptr : found->second.get();
}

void runDelayed(eng::Ref* target, eng::FiniteTimeAction* call, float delay, int tag) {
    auto& nodes = actionNodes();
    for (auto it = nodes.begin(); it != nodes.end();)
        it = it->first != target && it->second->getNumberOfRunningActions() == 0 ? nodes.erase(it) : std::next(it);
    eng::RefPtr<eng::Node>& node = nodes[target];
    if (!node) node = eng::Node::create();
    eng::Action* sequence = eng::Sequence::create(eng::DelayTime::create(delay), call);
    if (tag != 0) sequence->setTag(tag);
    node->runAction(sequence);
    // The node is never part of a running scene: its actions run only once
    // resumed explicitly.
    node->resumeSchedulerAndActions();
}
}  // namespace

void QVAppUtils::performSelector(eng::Ref* target, std::function<void()> handler, float delay, int tag) {
    eng::RefPtr<eng::Ref> keep(target);
    runDelayed(target, eng::CallFunc::create([keep, handler] { if (handler) handler(); }), delay, tag);
}

void QVAppUtils::performSelector(eng::Ref* target, std::function<void(eng::Ref*)> handler, float delay,
                                 eng::Ref* object, int tag) {
    eng::RefPtr<eng::Ref> keep(target);
    runDelayed(target, eng::CallFuncO::create([keep, handler](eng::Ref* o) { if (handler) handler(o); }, object),
               delay, tag);
}

void QVAppUtils::cancelPerformSelector(eng::Ref* target, int tag) {
    eng::Node* node = actionNodeOf(target);
    if (node && tag != 0) node->stopActionByTag(tag);
}

bool QVAppUtils::hasPendingSelector(eng::Ref* target, int tag) {
    eng::Node* node = actionNodeOf(target);
    return tag != 0 && node && node->getActionByTag(tag) != nullptr;
}

void QVAppUtils::cancelAllPerformSelectors(eng::Ref* target) {
    auto& nodes = actionNodes();
    auto found = nodes.find(target);
    if (found == nodes.end()) return;
    // Out of the map first: stopping the calls may release the target's last
    // owner, whose destruction may come back here.
    eng::RefPtr<eng::Node> node = std::move(found->second);
    nodes.erase(found);
    node->stopAllActions();
}

// Puts the unset values back, so the next question goes to the host again. A plain pointer from an
// earlier getFamilyName() is no longer kept alive by the cache. Pending delayed calls are not
// touched.
void QVAppUtils::resetCachedFacts() {
    familyName.reset();
    deviceDensity = 0;
    deviceSize = eng::Size();
    deviceType = -1;
}
