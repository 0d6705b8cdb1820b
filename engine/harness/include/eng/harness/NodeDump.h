#pragma once
// The node tree as JSON, for scripts ("dump FILE") and tests. Each node is an object:
//   type, class (the C++ class when it differs from type), name, tag, the node's own fields from
//   describe() (frame, text, enabled, ...), position, world (the anchor point in world units),
//   anchor, size, bbox (world [x, y, w, h]), scaleX, scaleY, rotation, visible, opacity,
//   color [r, g, b], z, actions (running action count), children (in drawing order).
// Numbers carry at most three decimals.

#include <string>

namespace eng {

class Node;

// One node and its subtree.
std::string dumpNode(Node& node);
// {"t": seconds, "scene": screen name, "inTransition": bool, "visibleSize": [w, h], "root": node}
// for the running scene ("root" is null without one).
std::string dumpRunningScene();
// Writes dumpRunningScene() to a file (atomically); false if it cannot be written.
bool writeSceneDump(const std::string& path);

}  // namespace eng
