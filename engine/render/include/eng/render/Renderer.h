#pragma once
// The drawing interface every node draws through. Backends: SDL_Renderer on a real window, and
// SDL's software renderer on an offscreen surface for headless runs and screenshots. Nothing
// outside the backends sees SDL.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "eng/core/Math.h"

namespace eng {

enum class BlendMode : uint8_t { Normal, Additive };

// Straight-alpha RGBA8 pixels, row 0 at the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
};

// A texture owned by a renderer.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

struct Vertex {
    Vec2 position;  // world (design) space
    Vec2 uv;        // texture pixels, origin top-left
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual std::shared_ptr<Texture> createTexture(const Image& image) = 0;

    // Draws the texture's `src` rectangle (pixels, origin top-left; `srcRotated`: stored turned
    // 90 degrees clockwise in the atlas, as texture packs do) onto the rectangle `dst` of a node's
    // space, mapped into world space by `transform`. The backend picks the cheapest exact path.
    virtual void drawTexture(const Texture& texture, const Rect& src, bool srcRotated, const Rect& dst,
                             const Affine& transform, Color4B tint, BlendMode blend, bool flipX = false,
                             bool flipY = false) = 0;
    // Solid rectangle in node space.
    virtual void fillRect(const Rect& dst, const Affine& transform, Color4B colour, BlendMode blend) = 0;
    // Horizontal gradient: `left` at minX to `right` at maxX.
    virtual void fillGradient(const Rect& dst, const Affine& transform, Color4B left, Color4B right) = 0;
    // Arbitrary triangles (skeletons, particles, skewed quads); texture may be null for flat colour.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, size_t count,
                               BlendMode blend) = 0;

    // Clipping to an axis-aligned world rectangle; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

}  // namespace eng
