#pragma once
// The read-only description of a skeleton: setup pose, attachments and animations, loaded from
// the JSON skeleton format (subset in docs/skeleton-format.md). Shared by every node showing it.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "eng/core/Math.h"
#include "eng/render/Renderer.h"
#include "eng/skeleton/Atlas.h"

namespace eng {

struct BoneData {
    std::string name;
    int parent = -1;  // index into SkeletonData::bones, always before this bone
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

// A picture fixed to a slot's bone: four corners in the bone's space and their atlas pixels.
struct RegionAttachment {
    std::string name;    // key in the skin
    std::string region;  // atlas region name
    int page = -1;       // atlas page, -1 when the region is missing from the atlas
    Vec2 corners[4];     // lower-left, lower-right, upper-right, upper-left
    Vec2 uvs[4];         // texture pixels, origin top-left
    Color4F color;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    int attachment = -1;  // setup attachment: index into SkeletonData::attachments, -1 none
    BlendMode blend = BlendMode::Normal;
    std::unordered_map<std::string, int> attachmentsByName;  // default skin
};

// Easing of one key towards the next.
struct Curve {
    enum class Type : uint8_t { Linear, Stepped, Bezier };
    Type type = Type::Linear;
    static constexpr int kSamples = 10;
    float xs[kSamples] = {}, ys[kSamples] = {};  // Bezier samples, for x -> y lookups
    // Fraction of the way to the next key for a time fraction in [0, 1].
    float apply(float fraction) const;
    static Curve bezier(float c1, float c2, float c3, float c4);
};

struct BoneTimeline {
    enum class Kind : uint8_t { Rotate, Translate, Scale, Shear };
    Kind kind = Kind::Rotate;
    int bone = 0;
    std::vector<float> times;
    std::vector<Vec2> values;  // rotate uses x
    std::vector<Curve> curves;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<int> attachments;  // -1: none
};

struct ColorTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<Color4F> colors;
    std::vector<Curve> curves;
};

struct DrawOrderTimeline {
    std::vector<float> times;
    std::vector<std::vector<int>> orders;  // slot indices back to front; empty: setup order
};

class Skeleton;

struct SkeletonAnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<AttachmentTimeline> attachments;
    std::vector<ColorTimeline> colors;
    DrawOrderTimeline drawOrder;
    // Writes the pose at `time` (already wrapped for loops) into the skeleton.
    void apply(Skeleton& skeleton, float time) const;
};

class SkeletonData {
public:
    // Parses skeleton JSON against an atlas; lengths are multiplied by `scale`. Null on error.
    static std::shared_ptr<SkeletonData> parse(std::string_view json, std::shared_ptr<Atlas> atlas,
                                               float scale, std::string* error = nullptr);

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const SkeletonAnimationData* findAnimation(std::string_view name) const;

    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<RegionAttachment> attachments;
    std::vector<SkeletonAnimationData> animations;
    std::shared_ptr<Atlas> atlas;
};

}  // namespace eng
