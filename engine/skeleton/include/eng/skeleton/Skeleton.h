#pragma once
// A posable instance of a skeleton, and the track player that poses it from animations.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "eng/skeleton/SkeletonData.h"

namespace eng {

struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Affine world;  // bone space -> skeleton space
};

struct Slot {
    Color4F color;
    int attachment = -1;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    // Recomputes every bone's world matrix from the local values.
    void updateWorldTransform();
    // Box of the shown attachments in skeleton space; an empty rect at the origin if none.
    Rect bounds() const;
    // World corners of a slot's attachment; false if the slot shows nothing.
    bool attachmentCorners(int slot, Vec2 out[4]) const;

    const SkeletonData& data() const { return *data_; }
    std::shared_ptr<const SkeletonData> sharedData() const { return data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
};

// Plays animations on numbered tracks; see docs/skeleton-format.md for the rules.
class AnimationState {
public:
    // Called when an entry reaches its end (every loop for looping entries).
    using CompleteListener = std::function<void(int track, const std::string& animation)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // False (and nothing changes) if the animation does not exist.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);
    void update(float dt);
    // Resets the skeleton to setup and writes every track's pose, lowest track first.
    void apply(Skeleton& skeleton) const;

    void setTimeScale(float k) { timeScale_ = k; }
    float getTimeScale() const { return timeScale_; }
    void setCompleteListener(CompleteListener fn) { onComplete_ = std::move(fn); }

    // The animation playing on a track (null if none or still waiting for its delay).
    const SkeletonAnimationData* current(int track) const;
    // Seconds the current entry of a track has played (negative while waiting).
    float trackTime(int track) const;
    size_t queued(int track) const;

private:
    struct Entry {
        const SkeletonAnimationData* animation = nullptr;
        bool loop = false;
        float delay = 0;  // queued: seconds after the previous entry started
        float time = 0;
        int completions = 0;
    };
    struct Track {
        bool active = false;
        Entry current;
        std::deque<Entry> queue;
    };
    void completions(int index, Entry& e, std::vector<std::pair<int, std::string>>& done) const;

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    CompleteListener onComplete_;
};

}  // namespace eng
