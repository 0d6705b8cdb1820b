/*
 * Runs frames in a blocking loop, pacing between them, until one returns false.
 */
#include "FrameLoop.h"

namespace eng {

void repeatFrames(const std::function<bool()>& frame, const std::function<void()>& pace) {
    while (frame()) pace();
}

}  // namespace eng
