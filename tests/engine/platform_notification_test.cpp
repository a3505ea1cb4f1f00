/*
 * Pins down what a notification post does when its observers add, remove, clear or post again
 * while it runs. Each table case builds a new World, plants an action in one observer and posts
 * twice: the first log shows the effect on the post in progress, the second what is left
 * registered. A removal takes effect at once, even for outer posts, while an addition waits for
 * the next post. A second test covers payloads, repeated handlers and lookup by target and name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Value.h"
#include "engine/platform/NotificationCenter.h"

using eng::NotificationCenter;
using eng::Ref;

namespace {

// Observers A, B, C on "n" (registered in that order) record their letter;
// each case gives one of them an extra action to run on its first call.
struct World {
    // The handlers capture `this` and the addresses of the actions, so a World must stay where it
    // was built.
    NotificationCenter center;
    Ref a, b, c, d, m;
    std::string log;
    std::function<void()> actionA, actionB, actionC;

    void observe(Ref* target, const char* letter, const std::string& name, std::function<void()>* action) {
        center.addObserver(
            target,
            [this, letter, action](Ref*) {
                log += letter;
                // `action` may be null, as for D, which only logs its letter.
                if (action && *action) {
                    // The action is moved out and cleared before it runs. An action that posts "n"
                    // calls this same handler again, and with the action still in place that would
                    // never end.
                    auto once = std::move(*action);
                    *action = nullptr;
                    once();
                }
            },
            name);
    }
    World() {
        // Registration order is calling order, which gives the plain log "ABC".
        observe(&a, "A", "n", &actionA);
        observe(&b, "B", "n", &actionB);
        observe(&c, "C", "n", &actionC);
    }
};

struct Case {
    const char* what;
    std::function<void(World&)> arrange;
    // Letters expected from the post during which the action runs.
    const char* firstPost;
    // Letters expected from a second post, with the actions used up; the log is cleared in
    // between.
    const char* secondPost;
};

}  // namespace

TEST(PlatformNotification, PostingWhileObserversChange) {
    const Case cases[] = {
        {"plain", [](World&) {}, "ABC", "ABC"},
        {"A removes itself", [](World& w) { w.actionA = [&w] { w.center.removeObserver(&w.a, "n"); }; }, "ABC",
         "BC"},
        {"A removes B, not yet called", [](World& w) { w.actionA = [&w] { w.center.removeObserver(&w.b, "n"); }; },
         "AC", "AC"},
        {"C removes A, already called", [](World& w) { w.actionC = [&w] { w.center.removeObserver(&w.a, "n"); }; },
         "ABC", "BC"},
        {"A removes every observer of C",
         [](World& w) { w.actionA = [&w] { EXPECT_EQ(1u, w.center.removeAllObservers(&w.c)); }; }, "AB", "AB"},
        {"A adds D: not called until the next post",
         [](World& w) { w.actionA = [&w] { w.observe(&w.d, "D", "n", nullptr); }; }, "ABC", "ABCD"},
        {"A posts again: the nested post runs whole first",
         [](World& w) { w.actionA = [&w] { w.center.postNotification("n"); }; }, "AABCBC", "ABC"},
        {"B removes C inside a nested post: the outer post skips C too",
         [](World& w) {
             // The outer A starts a nested post. In it A only logs, then B logs and removes C, so
             // the nested post ends. The outer post goes on with B and finds C gone: "AABB".
             w.actionA = [&w] { w.center.postNotification("n"); };
             w.actionB = [&w] { w.center.removeObserver(&w.c, "n"); };
         },
         "AABB", "AB"},
        {"A posts another name whose observer removes B",
         [](World& w) {
             w.center.addObserver(
                 &w.m,
                 [&w](Ref*) {
                     // The log is "A", then "m" from inside A's action, then "C", because B was
                     // removed through a post of another name before its turn.
                     w.log += "m";
                     w.center.removeObserver(&w.b, "n");
                 },
                 "other");
             w.actionA = [&w] { w.center.postNotification("other"); };
         },
         "AmC", "AC"},
        {"B clears the centre", [](World& w) { w.actionB = [&w] { w.center.clear(); }; }, "AB", ""},
        {"B clears the centre and adds D: D stays for the next post",
         [](World& w) {
             // clear() stops the running post, so C is skipped. D is added after the clear, yet
             // still has to wait for the second post.
             w.actionB = [&w] {
                 w.center.clear();
                 w.observe(&w.d, "D", "n", nullptr);
             };
         },
         "AB", "D"},
        {"A removes and adds itself again: it moves behind C",
         [](World& w) {
             // The old entry has already been called and the new one waits, so the first log stays
             // "ABC". The new entry is last in line, hence "BCA".
             w.actionA = [&w] {
                 w.center.removeObserver(&w.a, "n");
                 w.observe(&w.a, "A", "n", nullptr);
             };
         },
         "ABC", "BCA"},
        {"A removes everyone: the counts drop at once, inside the post",
         [](World& w) {
             w.actionA = [&w] {
                 // The counts are read while the post is still running, so removed entries must
                 // not be counted until some later tidying.
                 for (Ref* t : {&w.a, &w.b, &w.c}) w.center.removeAllObservers(t);
                 EXPECT_EQ(0u, w.center.observerCount());
                 EXPECT_FALSE(w.center.hasObservers("n"));
                 EXPECT_FALSE(w.center.hasObserver(&w.b, "n"));
             };
         },
         "A", ""},
    };
    for (const Case& c : cases) {
        // A new World for each case keeps registrations and unused actions from leaking into the
        // next one.
        World w;
        c.arrange(w);
        w.center.postNotification("n");
        EXPECT_EQ(c.firstPost, w.log) << c.what;
        w.log.clear();
        w.center.postNotification("n");
        EXPECT_EQ(c.secondPost, w.log) << c.what;
    }
}

TEST(PlatformNotification, PayloadTargetsAndNames) {
    NotificationCenter center;
    Ref t1, t2;
    std::string seen;
    // The cast holds because the one payload posted here is an eng::String; a post without payload
    // passes null.
    center.addObserver(&t1, [&](Ref* p) { seen += p ? static_cast<eng::String*>(p)->getString() : "null"; }, "x");
    center.addObserver(&t1, [&](Ref*) { seen += "+"; }, "x");  // a second handler of one target and name
    center.addObserver(&t2, [&](Ref*) { seen += "y"; }, "y");
    eng::String* payload = new eng::String();
    payload->init("p");
    center.postNotification("x", payload);
    // One reference is the creator's own, so the centre has given back whatever it took during the
    // post.
    EXPECT_EQ(1u, payload->getReferenceCount());  // held only while the post runs
    payload->release();
    center.postNotification(std::string("x"));
    center.postNotification("nobody");
    // The first post gives "p" and "+", the second has no payload and gives "null" and "+", and
    // "nobody" reaches no handler.
    EXPECT_EQ("p+null+", seen);

    EXPECT_TRUE(center.hasObserver(&t1, "x"));
    center.removeObserver(&t1, "x");  // both handlers go
    EXPECT_FALSE(center.hasObserver(&t1, "x"));
    // Two of the three handlers belonged to t1 and "x"; the one left is that of t2.
    EXPECT_EQ(1u, center.observerCount());
    center.removeObserver(&t2, "x");  // wrong name: nothing happens
    EXPECT_TRUE(center.hasObserver(&t2, "y"));
    EXPECT_EQ(NotificationCenter::getInstance(), NotificationCenter::getInstance());
}
