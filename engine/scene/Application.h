// The application base class and the come-to-foreground event.
//
// The game derives its application from eng::Application. Making one
// registers it as the process's application (getInstance()); run() starts it
// by calling applicationDidFinishLaunching(). The host glue calls
// applicationDidEnterBackground() / applicationWillEnterForeground() on the
// instance when the application changes state.
//
// Come to foreground. When the host's drawing surface comes back (the
// graphics state was lost and rebuilt), the shell posts the engine's
// come-to-foreground event with no payload: postComeToForeground() calls
// every listener added with addComeToForegroundListener, in order of adding.
// Its name, for code that relays it through the notification centre, is
// EVENT_COME_TO_FOREGROUND ("event_come_to_foreground").
#pragma once

#include <functional>

namespace eng {

constexpr const char* EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";

enum class LanguageType { English, Other };
enum class TargetPlatform { Linux, Android };

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently made application, or null once it is destroyed.
    static Application* getInstance();

    // Returns false when the application cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    // Sets the director's frame interval.
    virtual void setAnimationInterval(double seconds);
    virtual LanguageType getCurrentLanguage() { return LanguageType::English; }
    virtual TargetPlatform getTargetPlatform() { return TargetPlatform::Linux; }

    // Starts the application: 0 when applicationDidFinishLaunching succeeded,
    // else 1.
    int run();
};

// Returns an id for removeComeToForegroundListener (never 0).
int addComeToForegroundListener(std::function<void()> listener);
void removeComeToForegroundListener(int id);
// Calls the listeners. A listener removed during a post is not called any
// more; one added during a post is called from the next post on.
void postComeToForeground();

}  // namespace eng
