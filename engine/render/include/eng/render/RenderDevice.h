#pragma once
// Where frames are drawn: a window (accelerated SDL renderer with vsync) or an offscreen RGBA
// surface drawn by SDL's software renderer (headless runs, screenshots, tests).

#include <memory>
#include <string>

#include "eng/core/Math.h"
#include "eng/render/Renderer.h"

namespace eng {

struct RenderDeviceOptions {
    int width = 1024, height = 768;  // pixels
    bool headless = false;
    bool fullscreen = false;
    bool vsync = true;
    std::string title;  // the window title (the program names it)
    std::string appId;  // the window's class (X11) and app id (Wayland); empty: SDL's default
};

class RenderDevice {
public:
    // A window, or the offscreen target when headless or when no window can be made.
    static std::unique_ptr<RenderDevice> create(const RenderDeviceOptions& options);
    // The most recently created device that is still alive, or nullptr.
    static RenderDevice* current();

    RenderDevice();
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    virtual Renderer& renderer() = 0;
    // Window or surface size in pixels.
    virtual Size pixelSize() const = 0;
    virtual bool isHeadless() const = 0;
    // Design -> pixels: px.x = offset.x + x * scale; px.y (top-down) = pixelHeight - (offset.y + y * scale).
    virtual void setDesignToPixels(float scale, Vec2 pixelOffset) = 0;
    virtual float designScale() const = 0;
    virtual Vec2 designOffset() const = 0;

    // Starts a frame cleared to `clear`; endFrame presents it.
    virtual void beginFrame(Color4B clear) = 0;
    virtual void endFrame() = 0;
    // The last drawn frame, RGBA8, top row first. On a window this is exact between drawing and
    // presenting, or at any time while frame capture is on (each frame is then read back before it
    // is presented, which is costly).
    virtual Image readPixels() = 0;
    virtual void setCaptureFrames(bool on) = 0;
    // SDL_Window* of a window device, nullptr offscreen.
    virtual void* nativeWindow() = 0;
    // The SDL_Renderer* underneath (for measuring against raw SDL calls).
    virtual void* nativeRenderer() = 0;

    // Off-screen target of w x h pixels. Between beginTarget and endTarget all drawing goes into
    // it with design units = pixels, origin bottom-left; endTarget returns its pixels. Targets nest.
    virtual void beginTarget(int w, int h, Color4B clear) = 0;
    virtual Image endTarget() = 0;

    // Draw calls issued to the backend since the last beginFrame (for the benchmark and tests).
    virtual size_t drawCallCount() const = 0;
    // Pixels covered by the draws since the last beginFrame, each draw counted (inside its clip
    // when upright): divided by the frame's pixels, how many times the frame was filled over.
    virtual double pixelsFilled() const = 0;
};

}  // namespace eng
