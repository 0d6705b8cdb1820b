#pragma once
// The game's screen geometry: all layout is written for a 1024 x 768 base inside a 1366 x 768
// design. Tall-enough screens keep the design height (fixed height) and show as much width as
// their shape gives; screens wider than the design show all of it with side bars.

#include <initializer_list>

#include "eng/core/Math.h"

namespace eng {
class Node;
}

namespace screen {

constexpr float kDesignWidth = 1366, kDesignHeight = 768;
constexpr float kBaseWidth = 1024, kBaseHeight = 768;

// Sets the director's design resolution and policy for its frame size.
void choosePolicy();
// Copies the director's window size into GlobalVar::winSize and derives GlobalVar::relativeSize.
void recordGeometry();

// How near the visible area's edges a piece a child must see or touch may come.
constexpr float kEdgeMargin = 8;

// `x` moved as little as needed for a piece reaching `left` units to the left of x and `right` to
// its right to lie inside the visible width, kEdgeMargin from either edge. The 1024-wide layout
// fits every shape from 4:3 up, so there x stays as it is; on narrower screens (5:4, 960 wide) the
// pieces near an edge come in.
float keptInside(float x, float left, float right);

// A node's picture (a sprite's trimmed picture, else its box) in its parent's units.
eng::Rect pictureBox(const eng::Node& node);

// Moves a node, whose parent lies at the origin, by as little as keeps its picture (a sprite's
// trimmed picture, else its box) inside the visible width; returns how far it moved.
float keepInside(eng::Node& node);

// Scales a layer laid out on the 1024-wide base, about the visible area's middle, so that the whole
// layout shows on a screen narrower than 4:3; elsewhere it stays as it is. The nodes in `keep`, on
// the layer (the back button's menu, the backdrop), are given back the world's units and stay where
// and as large as they were.
void fitBaseLayout(eng::Node& layer, std::initializer_list<eng::Node*> keep);

// Shrinks a node (a text panel wider than a narrow screen) until its picture fits the visible width
// within the margins; on screens that have room it keeps its size.
void shrinkToFit(eng::Node& node);

}  // namespace screen
