#pragma once
// Every picture of the loaded texture packs, by frame name. A pack is a property list naming its
// frames plus a PNG atlas beside it (docs/texture-pack-format.md); packs are loaded and removed
// whole.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/sprite/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // Reads the pack and adds its frames; false (nothing added) when the list or atlas is missing or bad.
    bool addSpriteFramesWithFile(const std::string& plist);
    // Reads and decodes on a worker thread; adds the frames and calls done(ok) on the main thread
    // (from the action manager's main-thread queue). `keepCut` keeps the pictures as cut from the
    // atlas (a later pass packs them) for a screen that shows them as soon as it is built: the
    // way addSpriteFramesWithFile leaves them, without the wait.
    void addSpriteFramesAsync(const std::string& plist, std::function<void(bool ok)> done,
                              bool keepCut = false);
    // Makes the textures of this pack's pictures that something already shows or keeps to show,
    // on the current device's renderer.
    void prepareTextures(const std::string& plist);

    // Textures of the packs' pictures. Each picture of a pack keeps its pixels compressed and has
    // a texture only while it is on stage (a sprite, an animation or a screen holds its frame) or,
    // within the budget, was on stage lately. Once a frame (from the main thread's queue, while
    // packs are in) a pass makes the textures of pictures just put on stage, for at most
    // kFrameShare of that frame, so that a screen built before its fade is ready when it shows;
    // then, over the budget, drops the textures of pictures off stage longest. A picture drawn
    // before its pass gets its texture at once.
    static constexpr size_t kDefaultTextureBudget = size_t{8} << 20;
    static constexpr std::chrono::milliseconds kFrameShare{4};
    // One such pass now, making textures until `deadline` (the splash gives its own share).
    void prepareTexturesAhead(std::chrono::steady_clock::time_point deadline);
    // Bytes of textures kept for pictures off stage (pictures on stage are never dropped).
    void setTextureBudget(size_t bytes);
    size_t textureBudget() const;
    // The packs' picture textures, as the last pass found them.
    size_t textureBytes() const;
    // Blocks until every pack asked for asynchronously is decoded; their frames go in (and their
    // call-backs run) when the main-thread queue is next drained. For runs that must not depend on
    // the machine's speed (headless, simulated time).
    void waitForAsyncLoads();
    // Main thread: waits for this one pack asked for asynchronously and puts its frames in now
    // (its call-backs run here). False when no such load is on its way.
    bool finishAsyncLoad(const std::string& plist);
    // The same for every pack on its way (before the asset roots change, for one).
    void finishAsyncLoads();
    // Adds one frame under its name (replacing an older one).
    void addSpriteFrame(Ref<SpriteFrame> frame);

    // The frame or nullptr (no missing-asset report: callers decide).
    Ref<SpriteFrame> getSpriteFrameByName(std::string_view name) const;
    bool hasFrame(std::string_view name) const;
    size_t frameCount() const;
    bool isPackLoaded(const std::string& plist) const;

    // Removes the frames this pack added (a frame since replaced by another pack stays).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeAll();

    SpriteFrameCache();
    ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
