/*
 * Keeps a process-wide pointer to the current application and a list of foreground listeners
 * tagged with ids. Constructing an application sets the pointer, and a post calls the listeners
 * from a copy of the list, so a call-back may add or remove listeners while the post is under way.
 */
#include "engine/scene/Application.h"

#include <utility>
#include <vector>

#include "engine/scene/Director.h"

namespace eng {

namespace {
Application* current = nullptr;

struct Listener {
    int id;
    std::function<void()> fn;
};
std::vector<Listener>& listeners() {
    static std::vector<Listener>* list = new std::vector<Listener>();  // lives for the process
    return *list;
}
// Starts at 1 because 0 is what a refused empty listener gets.
int nextListenerId = 1;
}  // namespace

Application::Application() { current = this; }

Application::~Application() {
    // A newer application may have taken the pointer; destroying the older one then leaves it
    // alone.
    if (current == this) current = nullptr;
}

Application* Application::getInstance() { return current; }

void Application::setAnimationInterval(double seconds) { Director::getInstance()->setAnimationInterval(seconds); }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

int addComeToForegroundListener(std::function<void()> listener) {
    if (!listener) return 0;
    int id = nextListenerId++;
    listeners().push_back(Listener{id, std::move(listener)});
    return id;
}

void removeComeToForegroundListener(int id) {
    auto& list = listeners();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->id == id) {
            list.erase(it);
            return;
        }
    }
}

void postComeToForeground() {
    std::vector<Listener> snapshot = listeners();
    for (const Listener& l : snapshot) {
        // Skip listeners removed by an earlier one in this post.
        bool present = false;
        for (const Listener& cur : listeners())
            if (cur.id == l.id) present = true;
        if (present) l.fn();
    }
}

}  // namespace eng
