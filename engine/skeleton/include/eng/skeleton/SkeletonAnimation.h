#pragma once
// A node showing an animated skeleton. Its origin is the skeleton's origin (content size zero);
// it advances its tracks every frame while it is not paused and draws every shown region as two
// triangles, batched by page and blend mode.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"
#include "eng/skeleton/Skeleton.h"

namespace eng {

class SkeletonAnimation : public Node {
public:
    // Loads (or reuses) the skeleton and its atlas. A missing or broken file reports
    // AssetCheck::missing("skeleton", path) and gives an empty node that draws nothing.
    static Ref<SkeletonAnimation> createWithJsonFile(const std::string& json, const std::string& atlas,
                                                     float scale = 1);
    // From data already loaded (tests, tools).
    static Ref<SkeletonAnimation> createWithData(std::shared_ptr<const SkeletonData> data);
    // Forgets the loaded skeletons (their nodes keep what they use).
    static void purgeCache();

    SkeletonAnimation();
    const char* typeName() const override { return "SkeletonAnimation"; }

    // Replaces the track's animation; a missing name reports AssetCheck::missing("skeleton", ...).
    void setAnimation(int track, const std::string& name, bool loop);
    void addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    // Bones, colours, attachments and draw order back to setup, at once.
    void setToSetupPose();
    const SkeletonAnimationData* findAnimation(std::string_view name) const;
    void setTimeScale(float k);
    float getTimeScale() const;
    void setCompleteListener(AnimationState::CompleteListener fn);

    // Advances the tracks by dt seconds and re-poses (the node's per-frame timer calls this).
    void update(float dt);
    // The shown attachments' box in the parent's space (the game's hit tests); hides Node's,
    // which would give the empty content box.
    Rect getBoundingBox() const override;
    // The same box in world space; hides Node's.
    Rect getWorldBoundingBox() const override;
    // The same box in the node's own space.
    Rect getLocalBounds() const;

    bool isLoaded() const { return skeleton_ != nullptr; }
    Skeleton* skeleton() { return skeleton_.get(); }
    AnimationState* state() { return state_.get(); }

    void visit(RenderContext& ctx) override;
    void draw(RenderContext& ctx) override;
    void describe(DumpWriter& w) const override;

private:
    void init(std::shared_ptr<const SkeletonData> data);
    void startTimer();

    std::string file_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
