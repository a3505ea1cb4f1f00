/*
 * Checks the path of a call from engine code to a host method: a signature string is parsed into
 * argument kinds and a result kind, arguments are matched against it, and a registered handler is
 * found and run. The bridge is one pointer for the whole process, set to an in-process registry
 * that lives on the test's stack. It therefore has to be cleared before that registry goes away.
 */
#include <gtest/gtest.h>

#include "engine/platform/HostBridge.h"

using eng::HostArgs;
using eng::HostValue;
using Kind = eng::HostValue::Kind;

TEST(PlatformHost, SignaturesTheBridgeCanCarry) {
    struct Case {
        const char* sig;
        bool ok;
        std::vector<Kind> args;
        Kind result;
    } cases[] = {
        {"()V", true, {}, Kind::Void},
        {"(I)V", true, {Kind::Int}, Kind::Void},
        {"()Ljava/lang/String;", true, {}, Kind::String},
        {"(Ljava/lang/String;)V", true, {Kind::String}, Kind::Void},
        {"(ZIFLjava/lang/String;)Z", true, {Kind::Bool, Kind::Int, Kind::Float, Kind::String}, Kind::Bool},
        {"()Landroid/graphics/Point;", true, {}, Kind::Point},
        {"()F", true, {}, Kind::Float},
        {"", false, {}, Kind::Void},
        {"(", false, {}, Kind::Void},
        {"()", false, {}, Kind::Void},
        {"(I", false, {}, Kind::Void},
        {"I)V", false, {}, Kind::Void},
        {"()VV", false, {}, Kind::Void},
        {"(V)V", false, {}, Kind::Void},
        {"(J)V", false, {}, Kind::Void},
        {"()[B", false, {}, Kind::Void},
        {"(Ljava/lang/String)V", false, {}, Kind::Void},
        {"(L;)V", false, {}, Kind::Void},
        {"(Landroid/graphics/Point;)V", false, {}, Kind::Void},  // objects only as results
    };
    for (const auto& c : cases) {
        eng::HostSignature sig;
        // ASSERT ends the test on a wrong verdict, since the kinds compared below mean nothing
        // then. Refused signatures skip those checks, so their `args` and `result` entries are
        // placeholders.
        ASSERT_EQ(c.ok, eng::parseHostSignature(c.sig, &sig)) << c.sig;
        if (!c.ok) continue;
        EXPECT_EQ(c.args, sig.args) << c.sig;
        EXPECT_EQ(c.result, sig.result) << c.sig;
    }
    eng::HostSignature sig;
    ASSERT_TRUE(eng::parseHostSignature("(IZ)V", &sig));
    EXPECT_TRUE(eng::hostArgsMatch(sig, {HostValue::ofInt(1), HostValue::ofBool(true)}));
    // Kinds are matched by position with no conversion, so the same two values in the other order
    // are refused.
    EXPECT_FALSE(eng::hostArgsMatch(sig, {HostValue::ofBool(true), HostValue::ofInt(1)}));
    // Too few arguments do not match either.
    EXPECT_FALSE(eng::hostArgsMatch(sig, {HostValue::ofInt(1)}));
}

TEST(PlatformHost, InProcessRegistryLooksUpByClassNameAndSignature) {
    const char* cls = "com/vevadezuvozez/generic/GenAppUtils";
    eng::InProcessHost host;
    eng::setHostBridge(nullptr);
    // With no bridge set the call returns false instead of failing hard.
    EXPECT_FALSE(eng::callHostStatic(cls, "isDeviceTablet", "()Z"));

    int received = 0;
    host.registerMethod(cls, "isDeviceTablet", "()Z", [](const HostArgs&) { return HostValue::ofBool(true); });
    host.registerMethod(cls, "onChange", "(I)V", [&](const HostArgs& a) {
        // The value is stored before the handler unregisters itself, so nothing captured is used
        // after the entry is gone.
        received = a.at(0).i;
        // A method may change the registry while it runs.
        host.unregisterMethod(cls, "onChange", "(I)V");
        return HostValue::none();
    });
    eng::setHostBridge(&host);

    HostValue r;
    EXPECT_TRUE(eng::callHostStatic(cls, "isDeviceTablet", "()Z", {}, &r));
    EXPECT_EQ(Kind::Bool, r.kind);
    EXPECT_TRUE(r.b);
    EXPECT_FALSE(eng::callHostStatic(cls, "isDeviceTablet", "()I", {}, &r));  // other signature
    EXPECT_FALSE(eng::callHostStatic("com/vevadezuvozez/Other", "isDeviceTablet", "()Z"));
    EXPECT_TRUE(eng::callHostStatic(cls, "onChange", "(I)V", {HostValue::ofInt(5)}));
    EXPECT_EQ(5, received);
    // The first call removed the entry, so this one finds nothing and `received` stays 5.
    EXPECT_FALSE(eng::callHostStatic(cls, "onChange", "(I)V", {HostValue::ofInt(6)}));
    EXPECT_EQ(5, received);
    // `host` is a local, so the bridge would point at a dead object after this test.
    eng::setHostBridge(nullptr);
}
