#pragma once
// The drawing interface every node draws through. Backends: SDL_Renderer on a real window, and
// SDL's software renderer on an offscreen surface for headless runs and screenshots. Nothing
// outside the backends sees SDL.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "eng/core/Math.h"

namespace eng {

enum class BlendMode : uint8_t { Normal, Additive };
// Bytes of a pixel in memory: red, green, blue, alpha (as an Image keeps them), or blue, green,
// red, alpha.
enum class PixelOrder : uint8_t { Rgba, Bgra };

// Straight-alpha RGBA8 pixels, row 0 at the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    // A transparent image of w x h pixels.
    static Image blank(int w, int h) { return {w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)}; }
    bool empty() const { return width <= 0 || height <= 0; }
    // Every pixel has alpha 255 (such a picture is copied without blending).
    bool isOpaque() const {
        for (size_t i = 3; i < pixels.size(); i += 4)
            if (pixels[i] != 255) return false;
        return true;
    }
    // Pixel at column x, row y (row 0 at the top); no bounds check.
    Color4B at(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Color4B c) {
        uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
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
    Renderer();
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // A number unique to this renderer for the life of the program (texture caches key on it).
    uint64_t id() const { return id_; }

    virtual std::shared_ptr<Texture> createTexture(const Image& image) = 0;
    // A texture to be filled a few rows at a time (big atlases, over several frames): made now,
    // its pixels given by uploadRows. `opaque`: every pixel will have alpha 255. Backends that
    // cannot do this return null (callers then use createTexture).
    virtual std::shared_ptr<Texture> createEmptyTexture(int w, int h, bool opaque) {
        (void)w, (void)h, (void)opaque;
        return nullptr;
    }
    // Rows [y, y + rows) of `image` (as wide as the texture) into that texture.
    virtual void uploadRows(Texture& texture, const Image& image, int y, int rows) {
        (void)texture, (void)image, (void)y, (void)rows;
    }
    // The byte order of the pixels this renderer's textures keep. Pixels made in it go into a
    // texture as they are (updateTexture); an Image is always RGBA.
    virtual PixelOrder textureOrder() const { return PixelOrder::Rgba; }
    // Writes the area (x, y, w, h) of a texture from createEmptyTexture with `pixels`, rows of
    // `pitch` bytes in textureOrder(); the texture keeps its size. False when the area does not lie
    // inside the texture or the backend cannot do this.
    virtual bool updateTexture(Texture& texture, int x, int y, int w, int h, const uint8_t* pixels,
                               int pitch) {
        (void)texture, (void)x, (void)y, (void)w, (void)h, (void)pixels, (void)pitch;
        return false;
    }
    // The texture of a shared image, created at the first call and cached while the image lives.
    std::shared_ptr<Texture> textureFor(const std::shared_ptr<const Image>& image);
    // Drops cached textures whose image is gone.
    void purgeTextureCache();
    size_t cachedTextureCount() const { return textures_.size(); }

    // Draws a picture from the texture onto the rectangle `dst` of a node's space, mapped into
    // world space by `transform`. `src` is the picture's place in the texture (pixels, origin
    // top-left) with its upright size; `srcRotated`: the picture is stored turned 90 degrees
    // clockwise, covering src.size.height x src.size.width texture pixels from src.origin, as
    // texture packs do. Flips mirror the picture inside `dst`. The backend picks the cheapest
    // exact path.
    virtual void drawTexture(const Texture& texture, const Rect& src, bool srcRotated, const Rect& dst,
                             const Affine& transform, Color4B tint, BlendMode blend, bool flipX = false,
                             bool flipY = false) = 0;
    // Whether `transform` puts a node's units on the frame's pixels one to one (upright, unscaled,
    // whole pixels): parts of a picture drawn so land on exactly the pixels the whole does.
    virtual bool isOneToOne(const Affine& transform) const {
        (void)transform;
        return false;
    }
    // Solid rectangle in node space.
    virtual void fillRect(const Rect& dst, const Affine& transform, Color4B colour, BlendMode blend) = 0;
    // Horizontal gradient: `left` at minX to `right` at maxX.
    virtual void fillGradient(const Rect& dst, const Affine& transform, Color4B left, Color4B right) = 0;
    // Arbitrary triangles (skeletons, particles, skewed quads); texture may be null for flat colour.
    // `count` is the number of vertices, three per triangle.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, size_t count,
                               BlendMode blend) = 0;

    // Clipping to an axis-aligned world rectangle; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;

private:
    struct CachedTexture {
        std::weak_ptr<const Image> image;
        std::shared_ptr<Texture> texture;
    };
    uint64_t id_;
    std::unordered_map<const Image*, CachedTexture> textures_;
    size_t insertsSincePurge_ = 0;
};

}  // namespace eng
