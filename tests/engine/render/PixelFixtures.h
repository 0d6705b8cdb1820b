#pragma once
// Small pictures and helpers shared by the drawing tests: a picture whose four quadrants have
// different colours shows any wrong flip, turn or offset at once.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "eng/core/Math.h"
#include "eng/render/Renderer.h"

namespace eng::testing {

inline constexpr Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

// Upright quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
inline Color4B quadrantColour(bool right, bool top) {
    if (top) return right ? kGreen : kRed;
    return right ? kWhite : kBlue;
}

inline Image solid(int w, int h, Color4B c) {
    Image img = Image::blank(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.set(x, y, c);
    return img;
}

// Writes the w x h quadrant picture into `atlas` at (x, y), upright or turned clockwise as packs store it.
inline void putQuadrants(Image& atlas, int x, int y, int w, int h, bool rotated) {
    for (int v = 0; v < h; ++v)
        for (int u = 0; u < w; ++u) {
            const Color4B c = quadrantColour(u >= w / 2, v < h / 2);
            if (rotated)
                atlas.set(x + h - 1 - v, y + u, c);
            else
                atlas.set(x + u, y + v, c);
        }
}

// Node-to-parent style transform: translate, turn clockwise, scale.
inline Affine trs(Vec2 t, float degrees, float sx = 1, float sy = 1) {
    const float r = -degToRad(degrees), cs = std::cos(r), sn = std::sin(r);
    return {cs * sx, sn * sx, -sn * sy, cs * sy, t.x, t.y};
}

inline bool near(Color4B a, Color4B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

inline std::string str(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// The frame pixel under design point p when design units are pixels (origin bottom-left).
inline Color4B pixelAt(const Image& frame, Vec2 p) {
    return frame.at(int(std::floor(p.x)), frame.height - 1 - int(std::floor(p.y)));
}

}  // namespace eng::testing
