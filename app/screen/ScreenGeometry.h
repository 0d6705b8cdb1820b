#pragma once
// The game's screen geometry: all layout is written for a 1024 x 768 base inside a 1366 x 768
// design. Tall-enough screens keep the design height (fixed height) and show as much width as
// their shape gives; screens wider than the design show all of it with side bars.

namespace screen {

constexpr float kDesignWidth = 1366, kDesignHeight = 768;
constexpr float kBaseWidth = 1024, kBaseHeight = 768;

// Sets the director's design resolution and policy for its frame size.
void choosePolicy();
// Copies the director's window size into GlobalVar::winSize and derives GlobalVar::relativeSize.
void recordGeometry();

}  // namespace screen
