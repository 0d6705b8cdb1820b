/*
 * Supplies an atlas text and a skeleton JSON as constants, plus a loader that parses the first and
 * hands it to the parser of the second. Several tests rely on the exact sizes, key times and order
 * of bones and slots, so a change here moves their expected numbers.
 */
#pragma once
// A small skeleton for the tests: a root with a body picture, an arm (10 right of the root) and a
// hand (20 along the arm) whose slot switches between two pictures.

#include <memory>
#include <string>

#include "eng/skeleton/SkeletonData.h"

namespace fixture {

// The open region leaves out orig, offset and index to exercise the defaults. hand_closed is 6x2
// upright but stored turned, so it covers 2x6 pixels of the page.
inline const char* kAtlas = R"(
kid.png
size: 64,64
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
open
  rotate: false
  xy: 20, 0
  size: 4, 4
hand_closed
  rotate: true
  xy: 30, 0
  size: 6, 2
)";

// The attachment "closed" draws the region hand_closed, so the two names must be kept apart. Keys
// may omit values: a missing translate counts as 0 and a missing scale as 1, which puts Grow at
// (2, 1.5) halfway.
inline const char* kSkeleton = R"({
  "skeleton": { "spine": "3.8.99" },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 10 },
    { "name": "hand", "parent": "arm", "x": 20 }
  ],
  "slots": [
    { "name": "body", "bone": "root", "attachment": "body" },
    { "name": "hand", "bone": "hand", "attachment": "open", "color": "ff000080" }
  ],
  "skins": [ { "name": "default", "attachments": {
    "body": { "body": { "y": 5, "width": 20, "height": 10 } },
    "hand": { "open": { "width": 4, "height": 4 },
              "closed": { "name": "hand_closed", "width": 6, "height": 2 } }
  } } ],
  "animations": {
    "Wave": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } } },
    "Lift": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": -90 }, { "time": 0.5, "angle": -90 } ] } } },
    "Hop": { "bones": { "root": { "translate": [
        { "time": 0, "curve": "stepped" }, { "time": 1, "y": 10 }, { "time": 2, "y": 30 } ] } } },
    "Spin": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 170 }, { "time": 1, "angle": -170 } ] } } },
    "Grow": { "bones": { "arm": { "scale": [ { "time": 0 }, { "time": 1, "x": 3, "y": 2 } ] } } },
    "Grab": { "slots": { "hand": {
        "attachment": [ { "time": 0.5, "name": "closed" }, { "time": 1, "name": null } ],
        "color": [ { "time": 0, "color": "ffffffff" }, { "time": 2, "color": "00000000" } ] } } },
    "Swap": { "drawOrder": [ { "time": 0, "offsets": [ { "slot": "body", "offset": 1 } ] }, { "time": 1 } ] }
  }
})";

// The scale multiplies lengths and translate keys, so load(2) puts the hand at 60 instead of 30.
inline std::shared_ptr<eng::SkeletonData> load(float scale = 1) {
    auto atlas = eng::Atlas::parse(kAtlas, "");
    return eng::SkeletonData::parse(kSkeleton, atlas, scale);
}

}  // namespace fixture
