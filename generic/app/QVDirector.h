// The board layers ask to pause and resume the display around touches and
// animations. The requests change nothing: the display runs
// continuously while the host renders. One QVDirector answers them
// (GenericApplication::pauseDirector / playDirector make it on first use).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

class QVDirector : public eng::Ref {
public:
    static QVDirector* create();
    bool init() { return true; }

    void pauseDirector() {}
    void playDirector() {}
    void pauseDirectorAction(float delay) { (void)delay; }
    // True while the first word is 0, which nothing here ever changes.
    bool isPaused() const { return state_ == 0; }

private:
    int32_t state_ = 0;
    [[maybe_unused]] int32_t pending_ = 0;
};
