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
    // (from the action manager's main-thread queue).
    void addSpriteFramesAsync(const std::string& plist, std::function<void(bool ok)> done);
    // Hands a loaded pack's atlas to the current device's renderer now, so that the first frame
    // showing one of its pictures does not pay for the upload.
    void prepareTextures(const std::string& plist);
    // Main thread, once a frame while packs are on their way: makes the textures of atlases
    // decoded ahead and uploads their pixels a slice at a time until `deadline`, so that a pack's
    // turn later finds its texture ready. One texture is made per call at most.
    void prepareTexturesAhead(std::chrono::steady_clock::time_point deadline);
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
