/*
 * Plays the Java side of the app for the core: it answers host calls by class, method name and JNI
 * signature. Notifications are printed as "host ..." lines, while device queries return values
 * fixed at construction. The constructor fills the method table before installing it as the global
 * bridge, and the destructor takes it down again.
 */
#include "tools/mosaro/DriverHost.h"

#include "generic/app/QVAppUtils.h"
#include "generic/app/QVChangeNotifier.h"
#include "tools/mosaro/host_bitmaps.h"

namespace mosaro_driver {

namespace {
// The host classes the core calls into.
constexpr const char* kActivity = QVChangeNotifier::HOST_CLASS;
constexpr const char* kAppUtils = QVAppUtils::HOST_CLASS;
}  // namespace

DriverHost::DriverHost(const HostOptions& options, std::FILE* out) : out_(out) {
    using eng::HostArgs;
    using eng::HostValue;
    // Captures `this`, so the host must stay at one address while calls can arrive. An argument of
    // 7 prints "host changed 7"; an empty list prints 0.
    host_.registerMethod(kActivity, "onNativePuzzleChanged", "(I)V", [this](const HostArgs& a) {
        line("host changed " + std::to_string(a.empty() ? 0 : a[0].i));
        return HostValue::none();
    });
    host_.registerMethod(kActivity, "onNativeAlertCursorTip", "()V", [this](const HostArgs&) {
        line("host cursor-tip");
        return HostValue::none();
    });
    // Portrait, the way a phone is held.
    host_.registerMethod(kActivity, "getNativeDeviceOrientation", "()I",
                         [](const HostArgs&) { return HostValue::ofInt(0); });

    // Copied into the lambda because `options` is only a reference and may be gone when the core
    // calls.
    const std::string family = options.family;
    host_.registerMethod(kAppUtils, "getFamilyName", "()Ljava/lang/String;",
                         [family](const HostArgs&) { return HostValue::ofString(family); });
    const bool tablet = options.tablet;
    host_.registerMethod(kAppUtils, "isDeviceTablet", "()Z", [tablet](const HostArgs&) { return HostValue::ofBool(tablet); });
    const float density = options.density;
    host_.registerMethod(kAppUtils, "getDeviceDensity", "()F",
                         [density](const HostArgs&) { return HostValue::ofFloat(density); });
    // Depends on the tablet flag alone, not on the density.
    host_.registerMethod(kAppUtils, "getDeviceSize", "()Landroid/graphics/Point;", [tablet](const HostArgs&) {
        return tablet ? HostValue::ofPoint(1600, 2560) : HostValue::ofPoint(1080, 1920);
    });
    host_.registerMethod(kAppUtils, "toastMessage", "(Ljava/lang/String;)V", [this](const HostArgs& a) {
        line("host toast " + (a.empty() ? std::string() : a[0].s));
        return HostValue::none();
    });

    // The shape bitmaps, drawn here and delivered as a Java host delivers them.
    registerHostBitmaps(host_);
    eng::setHostBridge(&host_);
}

DriverHost::~DriverHost() {
    // A bridge installed later by someone else is left in place.
    if (eng::hostBridge() == &host_) eng::setHostBridge(nullptr);
}

void DriverHost::line(const std::string& text) {
    std::fprintf(out_, "%s\n", text.c_str());
    // Flushed per line so output already printed survives a crash.
    std::fflush(out_);
}

}  // namespace mosaro_driver
