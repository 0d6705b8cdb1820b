/*
 * Turns a JSON skeleton description into bone, slot, attachment and animation tables, and later
 * poses a skeleton from one of those animations at a given time. Parsing runs in a fixed order,
 * bones, slots, skin, setup attachments, then animations, because each step resolves names to
 * indices in the tables filled before it. After parsing, cross references are plain indices, with
 * -1 for nothing found. Each timeline keeps arrays parallel to its key times, and applying it
 * finds the key at the time, blends towards the next one through the key's curve and writes the
 * result into the skeleton.
 */
#include "eng/skeleton/SkeletonData.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

#include "eng/core/Log.h"
#include "eng/skeleton/Skeleton.h"

namespace eng {

namespace {

using Value = rapidjson::Value;

// The default also covers a member of the wrong type, so a string where a number belongs reads as
// if it were absent. obj must already be known to be a JSON object, since FindMember requires one;
// callers check that first.
float num(const Value& obj, const char* key, float def) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsNumber() ? it->value.GetFloat() : def;
}

// The length is passed along with the pointer, so a string holding an embedded NUL is copied
// whole.
std::string str(const Value& obj, const char* key, std::string_view def = {}) {
    auto it = obj.FindMember(key);
    return it != obj.MemberEnd() && it->value.IsString()
               ? std::string(it->value.GetString(), it->value.GetStringLength())
               : std::string(def);
}

// Unlike num() and str(), this accepts a value that isn't an object and answers null for it. The
// pointer leads into the parsed document, so it holds only as long as the document does.
const Value* member(const Value& obj, const char* key) {
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// Reads two characters starting at `at`, so the caller guarantees that at + 1 is inside the
// string. A character that isn't a hex digit counts as 0 rather than failing.
int hexByte(std::string_view s, size_t at) {
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    return digit(s[at]) * 16 + digit(s[at + 1]);
}

// Accepts six hex digits, or eight with alpha last; any other length gives the default-constructed
// colour. "ff8000" becomes r = 255/255 = 1, g = 128/255 = about 0.502, b = 0, and alpha 1 because
// it is left out.
Color4F parseColor(std::string_view s) {
    Color4F c;
    if (s.size() != 6 && s.size() != 8) return c;
    c.r = hexByte(s, 0) / 255.f;
    c.g = hexByte(s, 2) / 255.f;
    c.b = hexByte(s, 4) / 255.f;
    c.a = s.size() == 8 ? hexByte(s, 6) / 255.f : 1.f;
    return c;
}

Color4F colorOf(const Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    if (it == obj.MemberEnd() || !it->value.IsString()) return {};
    return parseColor(it->value.GetString());
}

// The curve of a key shapes the way from that key to the next. Three spellings are understood: the
// string "stepped", a number with the other three control values in the siblings "c2" to "c4", and
// an array of four numbers. Anything else, including an unknown string, yields a
// default-constructed Curve instead of an error.
Curve curveOf(const Value& key) {
    auto it = key.FindMember("curve");
    if (it == key.MemberEnd()) return {};
    const Value& c = it->value;
    if (c.IsString()) {
        Curve k;
        if (std::string_view(c.GetString()) == "stepped") k.type = Curve::Type::Stepped;
        return k;
    }
    if (c.IsNumber())
        return Curve::bezier(c.GetFloat(), num(key, "c2", 0), num(key, "c3", 1), num(key, "c4", 1));
    if (c.IsArray() && c.Size() == 4 && c[0].IsNumber() && c[1].IsNumber() && c[2].IsNumber() &&
        c[3].IsNumber())
        return Curve::bezier(c[0].GetFloat(), c[1].GetFloat(), c[2].GetFloat(), c[3].GetFloat());
    return {};
}

// The four corners and atlas pixels of a region attachment.
void placeRegion(RegionAttachment& att, const AtlasRegion* region, float x, float y, float rotation, float sx,
                 float sy, float width, float height) {
    // width and height are the size wanted for the untrimmed picture, so the ratio to the original
    // size also scales the trimmed part and its offsets. With no region the ratio is 1, and the
    // same guard avoids dividing by an original size of 0.
    float ow = region ? region->originalWidth : width;
    float oh = region ? region->originalHeight : height;
    float rsx = ow > 0 ? width / ow : 1, rsy = oh > 0 ? height / oh : 1;
    float left = -width / 2, bottom = -height / 2;
    float x0 = left, y0 = bottom, x1 = left + width, y1 = bottom + height;
    // Places the trimmed rectangle inside the untrimmed one, which is centred on the origin. For
    // width 100, original width 50, offsetX 5 and region width 40: rsx = 2, left = -50, x0 = -50 +
    // 10 = -40 and x1 = -40 + 80 = 40.
    if (region) {
        x0 = left + region->offsetX * rsx;
        y0 = bottom + region->offsetY * rsy;
        x1 = x0 + region->width * rsx;
        y1 = y0 + region->height * rsy;
    }
    float rad = degToRad(rotation), cs = std::cos(rad), sn = std::sin(rad);
    // Corners run bottom-left, bottom-right, top-right, top-left, and the uvs below must keep the
    // same order. Each corner is scaled first, then rotated, then moved; another order would skew
    // a rotated attachment with unequal scales or shift its position.
    Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
        float px = local[i].x * sx, py = local[i].y * sy;
        att.corners[i] = {x + px * cs - py * sn, y + px * sn + py * cs};
    }
    if (!region) return;
    float rx = static_cast<float>(region->x), ry = static_cast<float>(region->y);
    float w = static_cast<float>(region->width), h = static_cast<float>(region->height);
    // Page rows count downwards while the corners count upwards, so the bottom corners take ry +
    // h.
    if (!region->rotated) {
        att.uvs[0] = {rx, ry + h};
        att.uvs[1] = {rx + w, ry + h};
        att.uvs[2] = {rx + w, ry};
        att.uvs[3] = {rx, ry};
    } else {
        // Turned clockwise in the page: the picture's left edge runs along the page's top.
        att.uvs[0] = {rx, ry};
        // region->width and height are those of the upright picture, so in the page the turned one
        // covers h across and w down.
        att.uvs[1] = {rx, ry + w};
        att.uvs[2] = {rx + h, ry + w};
        att.uvs[3] = {rx + h, ry};
    }
}

// The result is false in every case, which lets a reader write `return fail(...)`. A null error
// pointer just drops the message.
bool fail(std::string* error, std::string msg) {
    if (error) *error = std::move(msg);
    return false;
}

// Reads "time" and the curve of every key; calls value(key) for the rest. False if malformed.
template <class Fn>
bool readKeys(const Value& keys, std::vector<float>& times, std::vector<Curve>* curves, float& duration,
              Fn value) {
    if (!keys.IsArray()) return false;
    for (const Value& key : keys.GetArray()) {
        if (!key.IsObject()) return false;
        float t = num(key, "time", 0);
        // Times must not decrease, because keyAt() searches them by bisection. Equal times are
        // allowed. Keys read before the bad one stay in the vectors, so a caller has to discard
        // the timeline on false.
        if (!times.empty() && t < times.back()) return false;
        times.push_back(t);
        if (curves) curves->push_back(curveOf(key));
        // value must append exactly one entry per call; that keeps the caller's array in step with
        // times, which is how apply() can use one index for both.
        value(key);
        // The duration is shared by the timelines of an animation, so it ends up as the latest key
        // time among them.
        duration = std::max(duration, t);
    }
    return true;
}

}  // namespace

// A cubic from (0, 0) to (1, 1) with control points (c1, c2) and (c3, c4), x being the share of
// time and y the share of the change. The two end points aren't stored; apply() supplies them
// itself.
Curve Curve::bezier(float c1, float c2, float c3, float c4) {
    Curve k;
    k.type = Type::Bezier;
    // Samples of the curve at even parameter steps; apply() interpolates between them.
    for (int i = 0; i < kSamples; ++i) {
        float t = static_cast<float>(i + 1) / (kSamples + 1), u = 1 - t;
        k.xs[i] = 3 * u * u * t * c1 + 3 * u * t * t * c3 + t * t * t;
        k.ys[i] = 3 * u * u * t * c2 + 3 * u * t * t * c4 + t * t * t;
    }
    return k;
}

// Maps the share of time passed between two keys to the share of the change to show. Stepped gives
// 0 throughout, so the earlier key's value holds until the next key is reached.
float Curve::apply(float f) const {
    switch (type) {
        case Type::Linear:
            return f;
        case Type::Stepped:
            return 0;
        case Type::Bezier:
            break;
    }
    float px = 0, py = 0;
    for (int i = 0; i < kSamples; ++i) {
        // Finds the first sample at or beyond f and interpolates from the point before it, which
        // starts as (0, 0). Between samples (0.2, 0.1) and (0.4, 0.5), f = 0.3 gives 0.1 + 0.4 *
        // 0.1 / 0.2 = 0.3. When two samples share an x, the span is 0 and the sample's y is taken
        // without dividing.
        if (xs[i] >= f) {
            float span = xs[i] - px;
            return span > 0 ? py + (ys[i] - py) * (f - px) / span : ys[i];
        }
        px = xs[i];
        py = ys[i];
    }
    // Past the last sample, the remaining piece runs to the end point (1, 1).
    float span = 1 - px;
    return span > 0 ? py + (1 - py) * (f - px) / span : 1;
}

// A linear scan; if a name occurs twice, the first bone wins. readBones() also calls this on the
// partly filled list.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the animations vector, so adding or removing animations can invalidate
// it.
const SkeletonAnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {

bool readBones(const Value& doc, SkeletonData& data, float scale, std::string* error) {
    const Value* bones = member(doc, "bones");
    if (!bones || !bones->IsArray() || bones->Empty()) return fail(error, "no bones");
    for (const Value& b : bones->GetArray()) {
        if (!b.IsObject()) return fail(error, "bone is not an object");
        BoneData bd;
        bd.name = str(b, "name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            // Only bones already read can be found, so a parent must be listed before its
            // children, and a parent's index is always smaller than its child's. A bone naming
            // itself as parent is refused too.
            bd.parent = data.findBone(parent);
            if (bd.parent < 0) return fail(error, "bone " + bd.name + ": unknown parent " + parent);
        }
        // Only lengths take the load scale. Angles, scale factors and shear have no length in them
        // and stay as written.
        bd.x = num(b, "x", 0) * scale;
        bd.y = num(b, "y", 0) * scale;
        bd.rotation = num(b, "rotation", 0);
        bd.scaleX = num(b, "scaleX", 1);
        bd.scaleY = num(b, "scaleY", 1);
        bd.shearX = num(b, "shearX", 0);
        bd.shearY = num(b, "shearY", 0);
        data.bones.push_back(std::move(bd));
    }
    return true;
}

// The slots; `setupNames` gets each slot's setup attachment name, resolved once the skin is read.
bool readSlots(const Value& doc, SkeletonData& data, std::vector<std::string>& setupNames,
               std::string* error) {
    const Value* slots = member(doc, "slots");
    // A skeleton without slots is valid, whereas one without bones is refused.
    if (!slots) return true;
    if (!slots->IsArray()) return fail(error, "slots is not an array");
    for (const Value& s : slots->GetArray()) {
        if (!s.IsObject()) return fail(error, "slot is not an object");
        SlotData sd;
        sd.name = str(s, "name");
        std::string bone = str(s, "bone");
        sd.bone = data.findBone(bone);
        if (sd.bone < 0) return fail(error, "slot " + sd.name + ": unknown bone " + bone);
        sd.color = colorOf(s, "color");
        sd.blend = str(s, "blend") == "additive" ? BlendMode::Additive : BlendMode::Normal;
        // One name is pushed per slot, even an empty one, because parse() pairs setupNames with
        // the slots by index.
        setupNames.push_back(str(s, "attachment"));
        data.slots.push_back(std::move(sd));
    }
    return true;
}

// The region attachments of the default skin, in the array form or the older object form.
void readSkin(const Value& doc, SkeletonData& data, const Atlas* atlas, float scale) {
    const Value* skin = nullptr;
    if (const Value* skins = member(doc, "skins")) {
        if (skins->IsArray()) {
            // The loop doesn't stop at a match, so among several skins named "default" the last
            // one counts.
            for (const Value& s : skins->GetArray())
                if (s.IsObject() && str(s, "name") == "default") skin = member(s, "attachments");
        } else if (skins->IsObject()) {
            skin = member(*skins, "default");
        }
    }
    if (!skin || !skin->IsObject()) return;
    for (auto& slotEntry : skin->GetObject()) {
        int slot = data.findSlot(slotEntry.name.GetString());
        // Entries for unknown slots are skipped here, while the animation readers treat an unknown
        // slot as an error.
        if (slot < 0 || !slotEntry.value.IsObject()) continue;
        for (auto& attEntry : slotEntry.value.GetObject()) {
            const Value& a = attEntry.value;
            if (!a.IsObject()) continue;
            std::string type = str(a, "type", "region");
            if (type != "region") continue;
            RegionAttachment att;
            att.name = attEntry.name.GetString();
            // The picture is looked up by "path", then "name", then the attachment's own key,
            // whichever is the first to be a string.
            att.region = str(a, "path", str(a, "name", att.name));
            att.color = colorOf(a, "color");
            const AtlasRegion* region = atlas ? atlas->findRegion(att.region) : nullptr;
            if (region)
                att.page = region->page;
            else
                ENG_LOGW("skeleton: region %s not in the atlas", att.region.c_str());
            // A missing size falls back to the picture's original size in the atlas, or to 0
            // without a region. The attachment is added even then, so names still resolve to it.
            float w = num(a, "width", region ? region->originalWidth : 0);
            float h = num(a, "height", region ? region->originalHeight : 0);
            placeRegion(att, region, num(a, "x", 0) * scale, num(a, "y", 0) * scale, num(a, "rotation", 0),
                        num(a, "scaleX", 1), num(a, "scaleY", 1), w * scale, h * scale);
            // The index is the list's size before the push below, which is where the attachment
            // will land. Swapping the two statements would make it point one too far, and att.name
            // would already have been moved from.
            data.slots[static_cast<size_t>(slot)].attachmentsByName[att.name] =
                static_cast<int>(data.attachments.size());
            data.attachments.push_back(std::move(att));
        }
    }
}

bool readBoneTimelines(const Value& av, const SkeletonData& data, float scale, SkeletonAnimationData& anim,
                       std::string& what) {
    const Value* bt = member(av, "bones");
    if (!bt || !bt->IsObject()) return true;
    for (auto& boneEntry : bt->GetObject()) {
        int bone = data.findBone(boneEntry.name.GetString());
        // The comma expression stores the message and then returns false; readAnimation() puts the
        // animation's name in front of it.
        if (bone < 0) return what = std::string("unknown bone ") + boneEntry.name.GetString(), false;
        if (!boneEntry.value.IsObject()) continue;
        for (auto& tl : boneEntry.value.GetObject()) {
            std::string_view type = tl.name.GetString();
            BoneTimeline t;
            t.bone = bone;
            // def is the value that changes nothing: 0 for offsets, 1 for scale factors. A scale
            // key giving only "x" therefore leaves y as in the setup pose. mul brings translations
            // to the same load scale as the bone positions.
            float def = 0, mul = 1;
            if (type == "rotate") {
                t.kind = BoneTimeline::Kind::Rotate;
            } else if (type == "translate") {
                t.kind = BoneTimeline::Kind::Translate;
                mul = scale;
            } else if (type == "scale") {
                t.kind = BoneTimeline::Kind::Scale;
                def = 1;
            } else if (type == "shear") {
                t.kind = BoneTimeline::Kind::Shear;
            } else {
                // Timeline kinds not handled here are skipped without failing the load.
                continue;
            }
            bool ok = readKeys(tl.value, t.times, &t.curves, anim.duration, [&](const Value& k) {
                if (t.kind == BoneTimeline::Kind::Rotate)
                    t.values.push_back({num(k, "angle", 0), 0});
                else
                    t.values.push_back({num(k, "x", def) * mul, num(k, "y", def) * mul});
            });
            if (!ok) return what = "bad " + std::string(type) + " keys", false;
            if (!t.times.empty()) anim.bones.push_back(std::move(t));
        }
    }
    return true;
}

bool readSlotTimelines(const Value& av, const SkeletonData& data, SkeletonAnimationData& anim,
                       std::string& what) {
    const Value* st = member(av, "slots");
    if (!st || !st->IsObject()) return true;
    for (auto& slotEntry : st->GetObject()) {
        int slot = data.findSlot(slotEntry.name.GetString());
        if (slot < 0) return what = std::string("unknown slot ") + slotEntry.name.GetString(), false;
        if (!slotEntry.value.IsObject()) continue;
        const auto& names = data.slots[static_cast<size_t>(slot)].attachmentsByName;
        if (const Value* at = member(slotEntry.value, "attachment")) {
            AttachmentTimeline t;
            t.slot = slot;
            // No curves are collected, since an attachment switches at its key and can't be
            // blended. A key whose name is null, absent or not among the slot's attachments stores
            // -1, the value parse() also gives a slot without a setup attachment.
            bool ok = readKeys(*at, t.times, nullptr, anim.duration, [&](const Value& k) {
                auto it = k.FindMember("name");
                int index = -1;
                if (it != k.MemberEnd() && it->value.IsString()) {
                    auto found = names.find(it->value.GetString());
                    if (found != names.end()) index = found->second;
                }
                t.attachments.push_back(index);
            });
            if (!ok) return what = "bad attachment keys", false;
            if (!t.times.empty()) anim.attachments.push_back(std::move(t));
        }
        if (const Value* ct = member(slotEntry.value, "color")) {
            ColorTimeline t;
            t.slot = slot;
            bool ok = readKeys(*ct, t.times, &t.curves, anim.duration,
                               [&](const Value& k) { t.colors.push_back(colorOf(k, "color")); });
            if (!ok) return what = "bad color keys", false;
            if (!t.times.empty()) anim.colors.push_back(std::move(t));
        }
    }
    return true;
}

// One draw order key: moved slots take their new places; the others fill the rest in setup order.
std::vector<int> drawOrderOf(const Value& key, const SkeletonData& data) {
    std::vector<int> order;
    const Value* offsets = member(key, "offsets");
    // An empty result stands for the setup order; apply() expands it when the key is reached.
    if (!offsets || !offsets->IsArray()) return order;
    const int n = static_cast<int>(data.slots.size());
    order.assign(static_cast<size_t>(n), -1);
    std::vector<int> unchanged;
    int next = 0;
    std::vector<std::pair<int, int>> moves;  // slot, offset; by slot
    for (const Value& o : offsets->GetArray()) {
        if (!o.IsObject()) continue;
        int slot = data.findSlot(str(o, "slot"));
        if (slot >= 0) moves.emplace_back(slot, static_cast<int>(num(o, "offset", 0)));
    }
    // Sorting by slot lets one pass split the slots into moved and unmoved ones. With 4 slots and
    // slot 0 moved by 2, order[2] = 0, the unmoved are 1, 2, 3, and the result is 1, 2, 0, 3.
    std::sort(moves.begin(), moves.end());
    for (auto [slot, offset] : moves) {
        if (slot < next) continue;  // named twice
        while (next < slot) unchanged.push_back(next++);
        int place = slot + offset;
        // A move that lands outside the list or on a taken place is dropped, and the slot joins
        // the unmoved ones. Each slot thus goes to exactly one of the two lists.
        if (place >= 0 && place < n && order[static_cast<size_t>(place)] < 0)
            order[static_cast<size_t>(place)] = slot;
        else
            unchanged.push_back(slot);
        next = slot + 1;
    }
    while (next < n) unchanged.push_back(next++);
    // The free places number exactly as many as the slots in unchanged, so u can't run past its
    // end.
    size_t u = 0;
    for (auto& o : order)
        if (o < 0) o = unchanged[u++];
    return order;
}

bool readAnimation(const std::string& name, const Value& av, const SkeletonData& data, float scale,
                   SkeletonAnimationData& anim, std::string* error) {
    anim.name = name;
    std::string what;
    bool ok = readBoneTimelines(av, data, scale, anim, what) && readSlotTimelines(av, data, anim, what);
    if (ok) {
        // With no slots there is nothing to order, so the key list isn't even checked.
        if (const Value* dt = member(av, "drawOrder"); dt && !data.slots.empty()) {
            ok = readKeys(*dt, anim.drawOrder.times, nullptr, anim.duration,
                          [&](const Value& k) { anim.drawOrder.orders.push_back(drawOrderOf(k, data)); });
            if (!ok) what = "bad drawOrder keys";
        }
    }
    return ok || fail(error, "animation " + name + ": " + what);
}

}  // namespace

// Returns null on failure, with the reason in error if one was given; a partly filled object never
// reaches the caller. Missing atlas regions only cause a warning.
std::shared_ptr<SkeletonData> SkeletonData::parse(std::string_view json, std::shared_ptr<Atlas> atlas,
                                                  float scale, std::string* error) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        fail(error, "not a JSON object");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    data->atlas = atlas;
    std::vector<std::string> setupNames;
    if (!readBones(doc, *data, scale, error) || !readSlots(doc, *data, setupNames, error)) return nullptr;
    readSkin(doc, *data, atlas.get(), scale);
    // Has to wait for the skin, which fills attachmentsByName. A slot whose name isn't there
    // starts with -1.
    for (size_t i = 0; i < data->slots.size(); ++i) {
        auto& by = data->slots[i].attachmentsByName;
        auto it = by.find(setupNames[i]);
        data->slots[i].attachment = it == by.end() ? -1 : it->second;
    }
    if (const Value* anims = member(doc, "animations"); anims && anims->IsObject()) {
        for (auto& animEntry : anims->GetObject()) {
            SkeletonAnimationData anim;
            if (!readAnimation(animEntry.name.GetString(), animEntry.value, *data, scale, anim, error))
                return nullptr;
            data->animations.push_back(std::move(anim));
        }
    }
    return data;
}

namespace {

// Index of the last key at or before t, or -1 before the first.
int keyAt(const std::vector<float>& times, float t) {
    auto it = std::upper_bound(times.begin(), times.end(), t);
    return static_cast<int>(it - times.begin()) - 1;
}

// Needs a key after i, so callers test i + 1 against the size first. The curve used is that of key
// i, the one being left.
float fraction(const std::vector<float>& times, const std::vector<Curve>& curves, int i, float t) {
    float span = times[static_cast<size_t>(i) + 1] - times[static_cast<size_t>(i)];
    float f = span > 0 ? (t - times[static_cast<size_t>(i)]) / span : 1;
    return curves[static_cast<size_t>(i)].apply(std::clamp(f, 0.f, 1.f));
}

}  // namespace

// Bone values are computed from the setup pose, not from the skeleton's current state, so repeated
// calls don't add up. Whatever has no timeline, or whose first key is still ahead, keeps its
// present value. After the last key its value holds; time isn't wrapped here, so looping is up to
// the caller.
void SkeletonAnimationData::apply(Skeleton& skeleton, float time) const {
    const SkeletonData& data = skeleton.data();
    auto& bonesOut = skeleton.bones();
    for (const BoneTimeline& t : bones) {
        int i = keyAt(t.times, time);
        if (i < 0) continue;
        Vec2 v = t.values[static_cast<size_t>(i)];
        if (static_cast<size_t>(i) + 1 < t.times.size()) {
            Vec2 w = t.values[static_cast<size_t>(i) + 1];
            float f = fraction(t.times, t.curves, i, time);
            if (t.kind == BoneTimeline::Kind::Rotate) {
                float d = w.x - v.x;
                // Brings the difference into the range from -180 up to but not including 180. From
                // 350 to 10, d = -340, the floor of -160 / 360 is -1, and d becomes 20, so halfway
                // gives 360 instead of swinging back through 180.
                d -= 360 * std::floor((d + 180) / 360);  // the shorter way round
                v.x += d * f;
            } else {
                v = v + (w - v) * f;
            }
        }
        const BoneData& setup = data.bones[static_cast<size_t>(t.bone)];
        Bone& b = bonesOut[static_cast<size_t>(t.bone)];
        switch (t.kind) {
            case BoneTimeline::Kind::Rotate:
                b.rotation = setup.rotation + v.x;
                break;
            case BoneTimeline::Kind::Translate:
                b.x = setup.x + v.x;
                b.y = setup.y + v.y;
                break;
            case BoneTimeline::Kind::Scale:
                // Scale keys multiply the setup scale while the other kinds add to the setup
                // value, which matches the defaults of 1 and 0 used in reading.
                b.scaleX = setup.scaleX * v.x;
                b.scaleY = setup.scaleY * v.y;
                break;
            case BoneTimeline::Kind::Shear:
                b.shearX = setup.shearX + v.x;
                b.shearY = setup.shearY + v.y;
                break;
        }
    }
    auto& slotsOut = skeleton.slots();
    for (const AttachmentTimeline& t : attachments) {
        int i = keyAt(t.times, time);
        // The stored index replaces the slot's attachment even when it is -1.
        if (i >= 0) slotsOut[static_cast<size_t>(t.slot)].attachment = t.attachments[static_cast<size_t>(i)];
    }
    for (const ColorTimeline& t : colors) {
        int i = keyAt(t.times, time);
        if (i < 0) continue;
        Color4F c = t.colors[static_cast<size_t>(i)];
        if (static_cast<size_t>(i) + 1 < t.times.size()) {
            const Color4F& n = t.colors[static_cast<size_t>(i) + 1];
            float f = fraction(t.times, t.curves, i, time);
            c = {c.r + (n.r - c.r) * f, c.g + (n.g - c.g) * f, c.b + (n.b - c.b) * f, c.a + (n.a - c.a) * f};
        }
        // Unlike the bone values, the key's colour replaces the slot's colour outright and isn't
        // combined with the setup colour.
        slotsOut[static_cast<size_t>(t.slot)].color = c;
    }
    if (!drawOrder.times.empty()) {
        int i = keyAt(drawOrder.times, time);
        if (i >= 0) {
            const auto& order = drawOrder.orders[static_cast<size_t>(i)];
            auto& out = skeleton.drawOrder();
            // An empty order means each slot goes back to its own index. It has to be written out,
            // because an earlier key may have left the skeleton in another order.
            if (order.empty()) {
                for (size_t s = 0; s < out.size(); ++s) out[s] = static_cast<int>(s);
            } else {
                out = order;
            }
        }
    }
}

}  // namespace eng
