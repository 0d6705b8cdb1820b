#pragma once
// One finger (or the mouse) on the screen. Locations are design units, origin bottom-left, y up.

#include "eng/core/Math.h"

namespace eng {

class Touch {
public:
    Touch() = default;
    Touch(int id, Vec2 start) : id_(id), start_(start), previous_(start), location_(start) {}

    int getId() const { return id_; }
    // Where the finger is now.
    Vec2 getLocation() const { return location_; }
    // Where it was at the previous event of this touch.
    Vec2 getPreviousLocation() const { return previous_; }
    // Where the touch began.
    Vec2 getStartLocation() const { return start_; }
    // Movement since the previous event.
    Vec2 getDelta() const { return location_ - previous_; }

    // Moves the touch to a new location (the dispatcher calls it).
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

private:
    int id_ = 0;
    Vec2 start_, previous_, location_;
};

// Passed to every touch listener call; stopping it in onTouchBegan keeps the touch from the
// listeners behind, claimed or not.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace eng
