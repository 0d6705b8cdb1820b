/*
 * Puts a skeleton on stage as a scene node. Creation takes the shared skeleton data from a cache
 * or loads it, then gives the node its own pose and track player; if loading fails both stay null,
 * and the node's methods turn into harmless no-ops. A timer drives update(), which moves the
 * tracks and re-poses, and draw() later reads the finished pose and sends it out in batches.
 * Changes to a track that should show at once pose the skeleton directly instead of waiting for
 * the timer.
 */
#include "eng/skeleton/SkeletonAnimation.h"

#include <map>
#include <tuple>

#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/scene/DumpWriter.h"
#include "eng/scene/RenderContext.h"

namespace eng {

namespace {

// startTimer() and visit() must use the same key, or visit() would not find the running timer and
// would schedule again.
constexpr const char* kTimerKey = "skeleton.update";

// Loaded skeletons by (json, atlas, scale): scenes build the same characters again and again.
std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<std::tuple<std::string, std::string, float>, std::shared_ptr<const SkeletonData>> c;
    return c;
}

uint8_t toByte(float v) {
    // Clamped first, because converting a float outside the byte's range is undefined. Adding 0.5
    // rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;

Ref<SkeletonAnimation> SkeletonAnimation::createWithJsonFile(const std::string& json,
                                                             const std::string& atlas, float scale) {
    auto node = std::make_shared<SkeletonAnimation>();
    // Set before anything can fail, so that an empty node still names its file in describe().
    node->file_ = json;
    auto key = std::make_tuple(json, atlas, scale);
    auto it = cache().find(key);
    // Nodes with the same key share one data object and, through it, the atlas with its textures.
    // The pose is not shared, since init() builds a new one per node.
    if (it != cache().end()) {
        node->init(it->second);
        return node;
    }
    std::string error;
    auto text = Files::readText(json);
    if (!text) {
        AssetCheck::missing("skeleton", json);
        return node;
    }
    auto pages = Atlas::load(atlas, &error);
    if (!pages) {
        ENG_LOGW("skeleton %s: %s", json.c_str(), error.c_str());
        AssetCheck::missing("skeleton", atlas);
        return node;
    }
    auto data = SkeletonData::parse(*text, pages, scale, &error);
    if (!data) {
        ENG_LOGW("skeleton %s: %s", json.c_str(), error.c_str());
        AssetCheck::missing("skeleton", json);
        return node;
    }
    // Only complete loads are stored, so a file that failed is tried again by the next call.
    cache()[key] = data;
    node->init(data);
    return node;
}

Ref<SkeletonAnimation> SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto node = std::make_shared<SkeletonAnimation>();
    if (data) node->init(std::move(data));
    return node;
}

void SkeletonAnimation::purgeCache() {
    cache().clear();
}

void SkeletonAnimation::init(std::shared_ptr<const SkeletonData> data) {
    // Pose and player come from the same data because the player's animations refer to bones and
    // slots by index.
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    startTimer();
}

void SkeletonAnimation::startTimer() {
    schedule([this](float dt) { update(dt); }, kTimerKey);
}

void SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_) return;
    if (!state_->setAnimation(track, name, loop)) {
        // A failed call leaves both the track and the shown pose as they were.
        AssetCheck::missing("skeleton", file_ + "#" + name);
        return;
    }
    // Poses now, so the new animation's first frame is visible even if the node is drawn before
    // its timer runs.
    state_->apply(*skeleton_);
}

void SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_) return;
    // Must be read before the entry is added, as adding changes both answers. Only a track that
    // was showing nothing needs a new pose at once; behind a playing entry the new one just waits
    // in the queue.
    bool wasIdle = !state_->current(track) && state_->queued(track) == 0;
    if (!state_->addAnimation(track, name, loop, delay)) {
        AssetCheck::missing("skeleton", file_ + "#" + name);
        return;
    }
    if (wasIdle) state_->apply(*skeleton_);
}

// The last pose stays on screen until the next update(), whose apply() starts from setup and then
// finds no track to write.
void SkeletonAnimation::clearTracks() {
    if (state_) state_->clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    if (state_) state_->clearTrack(track);
}

void SkeletonAnimation::setToSetupPose() {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    // Drawing and bounds read the world matrices, so resetting the local values alone would not
    // show. Tracks keep running, and the next update() poses over this.
    skeleton_->updateWorldTransform();
}

const SkeletonAnimationData* SkeletonAnimation::findAnimation(std::string_view name) const {
    return skeleton_ ? skeleton_->data().findAnimation(name) : nullptr;
}

void SkeletonAnimation::setTimeScale(float k) {
    if (state_) state_->setTimeScale(k);
}

float SkeletonAnimation::getTimeScale() const {
    return state_ ? state_->getTimeScale() : 1.f;
}

void SkeletonAnimation::setCompleteListener(AnimationState::CompleteListener fn) {
    // A node without a skeleton drops the listener, since there is no player to hold it.
    if (state_) state_->setCompleteListener(std::move(fn));
}

void SkeletonAnimation::update(float dt) {
    if (!state_) return;
    state_->update(dt);
    state_->apply(*skeleton_);
}

Rect SkeletonAnimation::getLocalBounds() const {
    return skeleton_ ? skeleton_->bounds() : Rect();
}

Rect SkeletonAnimation::getBoundingBox() const {
    // The box is taken from the current pose, so it changes from frame to frame as the skeleton
    // moves.
    return getNodeToParentTransform().applyRect(getLocalBounds());
}

Rect SkeletonAnimation::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect(getLocalBounds());
}

void SkeletonAnimation::visit(RenderContext& ctx) {
    // Removing a node with cleanup drops its timers; a skeleton put back on stage animates again.
    if (skeleton_ && !isScheduled(kTimerKey)) startTimer();
    Node::visit(ctx);
}

void SkeletonAnimation::draw(RenderContext& ctx) {
    if (!skeleton_ || ctx.opacity == 0) return;
    const SkeletonData& data = skeleton_->data();
    Atlas* atlas = data.atlas.get();
    float nodeR = ctx.color.r / 255.f, nodeG = ctx.color.g / 255.f, nodeB = ctx.color.b / 255.f;
    float nodeA = ctx.opacity / 255.f;

    // Consecutive slots on the same page with the same blend go out in one call.
    int batchPage = -2;
    BlendMode batchBlend = BlendMode::Normal;
    auto flush = [&] {
        if (!vertices_.empty()) {
            Texture* tex = atlas ? atlas->textureFor(batchPage, ctx.renderer) : nullptr;
            ctx.renderer.drawTriangles(tex, vertices_.data(), vertices_.size(), batchBlend);
        }
        vertices_.clear();
    };
    vertices_.clear();
    // Only neighbours are merged, because the back-to-front order must hold: pages 0, 0, 1, 0 with
    // one blend mode make three calls, not two.
    for (int s : skeleton_->drawOrder()) {
        const Slot& slot = skeleton_->slots()[static_cast<size_t>(s)];
        if (slot.attachment < 0) continue;
        const RegionAttachment& att = data.attachments[static_cast<size_t>(slot.attachment)];
        if (att.page < 0) continue;
        const SlotData& sd = data.slots[static_cast<size_t>(s)];
        float a = slot.color.a * att.color.a * nodeA;
        if (a <= 0) continue;
        // The collected vertices belong to the old page and blend, so they go out before these two
        // change.
        if (att.page != batchPage || sd.blend != batchBlend) {
            flush();
            batchPage = att.page;
            batchBlend = sd.blend;
        }
        Color4B c{toByte(slot.color.r * att.color.r * nodeR), toByte(slot.color.g * att.color.g * nodeG),
                  toByte(slot.color.b * att.color.b * nodeB), toByte(a)};
        // Takes corners from bone space to skeleton space, then through the node's transform from
        // the context.
        Affine m = ctx.transform * skeleton_->bones()[static_cast<size_t>(sd.bone)].world;
        Vertex q[4];
        for (int i = 0; i < 4; ++i) q[i] = Vertex{m.apply(att.corners[i]), att.uvs[i], c};
        // Corners run lower-left, lower-right, upper-right, upper-left, so 0-1-2 and 0-2-3 are the
        // two halves along the diagonal from lower-left to upper-right.
        for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(q[i]);
    }
    // The last batch has no following change to trigger it.
    flush();
}

void SkeletonAnimation::describe(DumpWriter& w) const {
    Node::describe(w);
    w.field("skeleton", std::string_view(file_));
    if (state_) {
        // Only track 0 is written, and an entry still waiting for its delay leaves the field out.
        if (auto* a = state_->current(0)) w.field("animation", std::string_view(a->name));
    }
}

}  // namespace eng
