/*
 * Holds the current pose of one skeleton and the track player that writes it. A pose starts from
 * the shared setup data, gets its local bone values, slots and draw order changed, and is then
 * turned into world matrices, which the corner and box queries read. The player moves each track's
 * clock forward in update() and leaves the skeleton alone until apply(), which rebuilds the whole
 * pose from setup. Both sides address bones, slots and attachments by index, so a player and the
 * skeleton it poses must be built from the same data.
 */
#include "eng/skeleton/Skeleton.h"

#include <cmath>
#include <limits>

namespace eng {

// Bones, slots and draw order get their sizes from the data once, and the setup functions then
// rely on these matching. World matrices are computed here as well, so a new skeleton can be
// measured at once.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    drawOrder_.resize(data_->slots.size());
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& d = data_->bones[i];
        Bone& b = bones_[i];
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
        b.shearX = d.shearX;
        b.shearY = d.shearY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = data_->slots[i].color;
        slots_[i].attachment = data_->slots[i].attachment;
        // The setup order is simply the slot order: three slots give 0, 1, 2.
        drawOrder_[i] = static_cast<int>(i);
    }
}

// A single pass is enough because a parent comes before its children in the data, so its world
// matrix is already up to date when a child multiplies with it. Call this after changing local
// values; until then the corners and bounds show the old pose.
void Skeleton::updateWorldTransform() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        // The two axes get their own angles, which is how shear bends them apart. With no shear
        // and a rotation of 90, x points along 90 degrees and y along 180, a plain quarter turn; a
        // shearY of 10 would move only the y axis, to 190.
        float rx = degToRad(b.rotation + b.shearX), ry = degToRad(b.rotation + 90 + b.shearY);
        Affine local{std::cos(rx) * b.scaleX,
                     std::sin(rx) * b.scaleX,
                     std::cos(ry) * b.scaleY,
                     std::sin(ry) * b.scaleY,
                     b.x,
                     b.y};
        int parent = data_->bones[i].parent;
        b.world = parent < 0 ? local : bones_[static_cast<size_t>(parent)].world * local;
    }
}

// `slot` must be a valid index, as it isn't checked. `out` is left untouched when the result is
// false.
bool Skeleton::attachmentCorners(int slot, Vec2 out[4]) const {
    int a = slots_[static_cast<size_t>(slot)].attachment;
    if (a < 0) return false;
    const RegionAttachment& att = data_->attachments[static_cast<size_t>(a)];
    const Affine& m = bones_[static_cast<size_t>(data_->slots[static_cast<size_t>(slot)].bone)].world;
    for (int i = 0; i < 4; ++i) out[i] = m.apply(att.corners[i]);
    return true;
}

Rect Skeleton::bounds() const {
    // The box starts inside out, so the first corner sets all four limits. `any` keeps these start
    // values from leaking out when no slot has an attachment.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    bool any = false;
    Vec2 c[4];
    for (size_t s = 0; s < slots_.size(); ++s) {
        if (!attachmentCorners(static_cast<int>(s), c)) continue;
        any = true;
        for (auto& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

// --- tracks ----------------------------------------------------------------------------------

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

bool AnimationState::setAnimation(int track, const std::string& name, bool loop) {
    const SkeletonAnimationData* anim = data_->findAnimation(name);
    if (!anim || track < 0) return false;
    // Tracks below a new high number are created inactive, and update() and apply() skip them.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    t.active = true;
    // The new entry starts at time 0 with no completions, and whatever was queued is dropped. The
    // animation pointer stays good because data_ keeps the skeleton data alive.
    t.current = Entry{anim, loop, 0, 0, 0};
    t.queue.clear();
    return true;
}

bool AnimationState::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const SkeletonAnimationData* anim = data_->findAnimation(name);
    if (!anim || track < 0) return false;
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    if (!t.active) {
        t.active = true;
        // On an idle track the delay becomes a negative clock: a delay of 1.5 starts at -1.5, and
        // the entry poses nothing until it reaches 0. A negative delay counts as 0.
        t.current = Entry{anim, loop, 0, -std::max(delay, 0.f), 0};
        return true;
    }
    // A delay of 0 or less means "relative to the end of the entry before". For a 2 s loop that
    // has played 4.5 s, the next loop end is 2 * (1 + 2) = 6, so a delay of -0.5 gives 5.5. A
    // one-shot already past its end uses the time played, so the switch comes with the next
    // forward step. An entry still queued or waiting counts as played 0.
    if (delay <= 0) {
        const Entry& last = t.queue.empty() ? t.current : t.queue.back();
        float d = last.animation->duration;
        float played = std::max(last.time, 0.f);
        if (d <= 0)
            delay += played;
        else if (last.loop)
            delay += d * (1 + std::floor(played / d));
        else
            delay += std::max(d, played);
        // A queued entry may not start before its predecessor.
        delay = std::max(delay, 0.f);
    }
    t.queue.push_back(Entry{anim, loop, delay, 0, 0});
    return true;
}

void AnimationState::clearTracks() {
    tracks_.clear();
}

void AnimationState::clearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < tracks_.size())
        tracks_[static_cast<size_t>(track)] = Track{};
}

// Works out how many ends the entry's clock has passed and reports those not reported yet. A 0.5 s
// loop at 1.2 s has reached 2, so a single long step adds two events. A one-shot reports once,
// however long it is held.
void AnimationState::completions(int index, Entry& e, std::vector<std::pair<int, std::string>>& done) const {
    float d = e.animation->duration;
    if (e.time < 0) return;
    int reached;
    if (d <= 0)
        reached = 1;
    else if (e.loop)
        reached = static_cast<int>(std::floor(e.time / d));
    else
        reached = e.time >= d ? 1 : 0;
    if (!e.loop) reached = std::min(reached, 1);
    // A zero-length loop completes once per update, not endlessly.
    if (d <= 0 && e.loop) reached = e.completions + 1;
    for (; e.completions < reached; ++e.completions) done.emplace_back(index, e.animation->name);
}

void AnimationState::update(float dt) {
    // Scaling the step also stretches delays, since waiting and queued entries run on the same
    // clocks.
    dt *= timeScale_;
    std::vector<std::pair<int, std::string>> done;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.active) continue;
        float time = t.current.time + dt;
        // One step may pass through several queued entries. With the clock going from 0.9 to 1.15
        // and the next entry due at 1, the current one is first stopped at exactly 1, so that its
        // completion is still counted, and the next starts with the remaining 0.15.
        for (;;) {
            bool switching = !t.queue.empty() && time >= t.queue.front().delay;
            float until = switching ? t.queue.front().delay : time;
            t.current.time = until;
            completions(static_cast<int>(i), t.current, done);
            if (!switching) break;
            time -= until;
            t.current = t.queue.front();
            t.current.time = 0;
            t.queue.pop_front();
        }
    }
    // Listeners run after the tracks are consistent: they may set or clear animations.
    if (onComplete_)
        for (auto& [track, name] : done) onComplete_(track, name);
}

void AnimationState::apply(Skeleton& skeleton) const {
    skeleton.setToSetupPose();
    // Higher tracks write later, so they win where two tracks set the same value. Waiting entries
    // are passed over.
    for (const Track& t : tracks_) {
        if (!t.active || t.current.time < 0) continue;
        const Entry& e = t.current;
        float d = e.animation->duration;
        float time = e.time;
        // Loops wrap and one-shots hold their end: at 2.5 s a 2 s animation is read at 0.5 when
        // looping and at 2 when not. A zero duration skips this, as fmod by 0 gives no number.
        if (d > 0) {
            if (e.loop)
                time = std::fmod(time, d);
            else
                time = std::min(time, d);
        }
        e.animation->apply(skeleton, time);
    }
    // Once, after the last track, because the tracks change only local values.
    skeleton.updateWorldTransform();
}

const SkeletonAnimationData* AnimationState::current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(track)];
    return t.active && t.current.time >= 0 ? t.current.animation : nullptr;
}

float AnimationState::trackTime(int track) const {
    // 0 can mean a track that doesn't exist, one that was cleared or one that has just started;
    // current() tells whether something is playing.
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(track)].current.time;
}

size_t AnimationState::queued(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(track)].queue.size();
}

}  // namespace eng
