// Skeletal animations of the cast: one rig (hip, body, head, two arms) shared by the children and
// the parents, parts drawn with the same code as the pictures, and lively motions: an idle bob with
// blinking, a jump-and-wave when tapped, a greeting wave, and a goodbye wave.

#include <cmath>
#include <sstream>
#include <utility>
#include <vector>

#include "Kit.h"
#include "People.h"
#include "Shared.h"

using namespace pic;

namespace {

// The promotion character's sign in a language of the table ("sign_id").
std::string signName(int language) {
    return "sign_" + std::string(words::kCode[language]);
}

// Turns a drawn person into a Spine skeleton: part pictures, JSON text and a preview. The rig
// function measures the figure, stores a drawing callback for each part, then streams bones,
// slots, skin and animations into one string. Timelines collects the key lists of an animation,
// which small helpers have already turned into JSON. Part names link pictures, slots, skin entries
// and attachment keys, so a rename has to reach all of them. The preview places the same parts
// with the same offsets, and the group at the end registers one rig per character.
struct Key {
    // Rotation keys use only a, in degrees, and leave b at 0. Translation and scale keys write a
    // as x and b as y.
    double t, a, b;  // time and one or two values
};

class JsonSkeleton {
public:
    std::ostringstream bones, slots, skin;
    std::vector<std::pair<std::string, std::string>> anims;  // name -> body
};

// Writes two decimals at most and trims the rest: 1.50 becomes 1.5 and 60.00 becomes 60. The fixed
// format puts a point in the text, so trimming stops there and never eats the zeros of 100. A tiny
// negative such as -0.001 would end as -0, hence the last check.
std::string num(double v) {
    std::ostringstream o;
    o.setf(std::ios::fixed);
    o.precision(2);
    o << v;
    std::string s = o.str();
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Angles are added to the bone's setup rotation, so 0 means the rest pose, not an upright bone.
// Keys are written in the order given, which must be ascending time.
std::string rotate(const std::vector<Key>& keys) {
    std::string s = "\"rotate\": [";
    for (size_t i = 0; i < keys.size(); ++i)
        s += (i ? ", " : "") + std::string("{ \"time\": ") + num(keys[i].t) +
             ", \"angle\": " + num(keys[i].a) + " }";
    return s + "]";
}

// Offsets are added to the bone's setup position, so a key of 0, 0 brings it back to rest.
std::string translate(const std::vector<Key>& keys) {
    std::string s = "\"translate\": [";
    for (size_t i = 0; i < keys.size(); ++i)
        s += (i ? ", " : "") + std::string("{ \"time\": ") + num(keys[i].t) + ", \"x\": " + num(keys[i].a) +
             ", \"y\": " + num(keys[i].b) + " }";
    return s + "]";
}

// Factors multiply the setup scale, so rest is 1, 1 here and not 0, 0.
std::string scaleKeys(const std::vector<Key>& keys) {
    std::string s = "\"scale\": [";
    for (size_t i = 0; i < keys.size(); ++i)
        s += (i ? ", " : "") + std::string("{ \"time\": ") + num(keys[i].t) + ", \"x\": " + num(keys[i].a) +
             ", \"y\": " + num(keys[i].b) + " }";
    return s + "]";
}

// Switches the picture shown in a slot at each time, with no blending. Names go in unescaped and
// must match an attachment listed for that slot in the skin.
std::string attachment(const std::vector<std::pair<double, std::string>>& keys) {
    std::string s = "\"attachment\": [";
    for (size_t i = 0; i < keys.size(); ++i)
        s += (i ? ", " : "") + std::string("{ \"time\": ") + num(keys[i].first) + ", \"name\": \"" +
             keys[i].second + "\" }";
    return s + "]";
}

struct Timelines {
    std::vector<std::pair<std::string, std::vector<std::string>>> bones, slots;
    // Timelines for the same bone are gathered under one entry, because a JSON object should not
    // repeat a key. Idle relies on this: its hip has both a translation and a scale.
    void bone(const std::string& b, std::string tl) {
        for (auto& e : bones)
            if (e.first == b) {
                e.second.push_back(std::move(tl));
                return;
            }
        bones.push_back({b, {std::move(tl)}});
    }
    // Does not look for an earlier entry as bone does, so name each slot only once per animation.
    void slot(const std::string& s, std::string tl) { slots.push_back({s, {std::move(tl)}}); }
    std::string str() const {
        auto group = [](const auto& list) {
            std::string s;
            for (size_t i = 0; i < list.size(); ++i) {
                s += (i ? ",\n" : "") + std::string("        \"") + list[i].first + "\": { ";
                for (size_t j = 0; j < list[i].second.size(); ++j) s += (j ? ", " : "") + list[i].second[j];
                s += " }";
            }
            return s;
        };
        std::string s = "{\n      \"bones\": {\n" + group(bones) + "\n      }";
        // The slots object is left out when no slot is keyed, while bones is written even if
        // empty.
        if (!slots.empty()) s += ",\n      \"slots\": {\n" + group(slots) + "\n      }";
        return s + "\n    }";
    }
};

enum class SignText { None, Shop };

// Builds the parts and the skeleton text of one character rigged at height `height`. The feet stand
// at the origin, or `drop` units below it for a character that hangs down from where it is placed.
// standX moves the figure sideways from the skeleton's origin (the menu's girl stands a little left
// of hers, clear of the promotion character beside her on narrow screens).
Skeleton rig(const std::string& base, const Person& p, double height, SignText sign, bool promo,
             double drop = 0, double standX = 0) {
    BodyGeo g = bodyGeometry(p);
    double k = height / personHeight(p);
    double headK = k * g.headR / 62;
    double neck = g.headY - g.headR * 0.85;
    double shoulderY = g.shoulderY - 14, shoulderX = g.topW * 0.5 - 4;
    Skeleton sk;
    sk.base = base;
    // body without arms
    int bw = static_cast<int>(g.hipW * 1.7 * k + 24), bh = static_cast<int>(neck * k + 24);
    sk.parts.push_back({"body", bw, bh, [p, k](cairo_t* cr, int w, int h) {
                            Pose pose;
                            pose.arms = false;
                            drawBody(cr, w / 2.0, 12, k, p, pose);
                        }});
    int hs = static_cast<int>(62 * 3.0 * headK);
    auto head = [p, headK](Eyes e, Mouth m) {
        return [p, headK, e, m](cairo_t* cr, int w, int h) {
            Pose pose;
            pose.eyes = e;
            pose.mouth = m;
            drawHead(cr, w / 2.0, h / 2.0, headK, p, pose);
        };
    };
    sk.parts.push_back({"head", hs, hs, head(Eyes::Open, Mouth::Smile)});
    sk.parts.push_back({"head_blink", hs, hs, head(Eyes::Closed, Mouth::Smile)});
    sk.parts.push_back({"head_happy", hs, hs, head(Eyes::Happy, Mouth::Grin)});
    int aw = static_cast<int>(g.armW * 2.6 * k + 8),
        ah = static_cast<int>((g.armLen + g.armW * 1.6) * k + 10);
    double armTop = g.armW * 0.7 * k + 4;
    for (int right = 0; right < 2; ++right)
        sk.parts.push_back(
            {right ? "arm_r" : "arm_l", aw, ah, [p, k, armTop, right](cairo_t* cr, int w, int h) {
                 drawArm(cr, w / 2.0, armTop, k, p, 0, 0, right);
             }});
    if (sign != SignText::None) {
        for (int i = 0; i < words::kLanguageCount; ++i)
            sk.parts.push_back({signName(i), static_cast<int>(180 * k), static_cast<int>(110 * k),
                                [i](cairo_t* cr, int w, int h) {
                                    drawLabelButton(cr, w, h, pal::red,
                                                    word(static_cast<Language>(i), "promo.sign"));
                                }});
    }
    // bones: root at the feet, hip, head at the neck, shoulders
    double hip = g.hipY * k;
    std::ostringstream j;
    j << "{\n  \"skeleton\": { \"spine\": \"3.8.99\", \"width\": " << num(bw)
      << ", \"height\": " << num(height) << " },\n  \"bones\": [\n"
      << "    { \"name\": \"root\" },\n"
      << "    { \"name\": \"hip\", \"parent\": \"root\", \"x\": " << num(standX)
      << ", \"y\": " << num(hip - drop) << " },\n"
      << "    { \"name\": \"head\", \"parent\": \"hip\", \"y\": " << num(neck * k - hip) << " },\n"
      << "    { \"name\": \"arm_l\", \"parent\": \"hip\", \"x\": " << num(-shoulderX * k)
      << ", \"y\": " << num(shoulderY * k - hip) << ", \"rotation\": -8 },\n"
      << "    { \"name\": \"arm_r\", \"parent\": \"hip\", \"x\": " << num(shoulderX * k)
      << ", \"y\": " << num(shoulderY * k - hip) << ", \"rotation\": 8 }";
    if (sign != SignText::None)
        j << ",\n    { \"name\": \"sign\", \"parent\": \"hip\", \"y\": " << num((shoulderY - 60) * k - hip)
          << " }";
    j << "\n  ],\n  \"slots\": [\n"
      << "    { \"name\": \"arm_l\", \"bone\": \"arm_l\", \"attachment\": \"arm_l\" },\n"
      << "    { \"name\": \"body\", \"bone\": \"hip\", \"attachment\": \"body\" },\n"
      << "    { \"name\": \"head\", \"bone\": \"head\", \"attachment\": \"head\" },\n"
      << "    { \"name\": \"arm_r\", \"bone\": \"arm_r\", \"attachment\": \"arm_r\" }";
    if (sign != SignText::None)
        j << ",\n    { \"name\": \"sign\", \"bone\": \"sign\", \"attachment\": \"sign_id\" }";
    double bodyCentre = (neck * k + 12) - bh / 2.0 - hip;  // picture centre relative to the hip
    double armCentre = -(ah / 2.0 - armTop);
    double headCentre = g.headY * k - neck * k;
    auto region = [](const std::string& name, double x, double y, int w, int h) {
        return "\"" + name + "\": { \"x\": " + num(x) + ", \"y\": " + num(y) +
               ", \"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) + " }";
    };
    j << "\n  ],\n  \"skins\": [\n    { \"name\": \"default\", \"attachments\": {\n"
      << "      \"body\": { " << region("body", 0, bodyCentre, bw, bh) << " },\n"
      << "      \"head\": { " << region("head", 0, headCentre, hs, hs) << ", "
      << region("head_blink", 0, headCentre, hs, hs) << ", " << region("head_happy", 0, headCentre, hs, hs)
      << " },\n"
      << "      \"arm_l\": { " << region("arm_l", 0, armCentre, aw, ah) << " },\n"
      << "      \"arm_r\": { " << region("arm_r", 0, armCentre, aw, ah) << " }";
    if (sign != SignText::None) {
        j << ",\n      \"sign\": { ";
        for (int i = 0; i < words::kLanguageCount; ++i)
            j << (i ? ", " : "")
              << region(signName(i), 0, 0, static_cast<int>(180 * k), static_cast<int>(110 * k));
        j << " }";
    }
    j << "\n    } }\n  ],\n  \"animations\": {\n";

    auto idle = [&](Timelines& t) {
        t.bone("hip", translate({{0, 0, 0}, {0.8, 0, 4 * k}, {1.6, 0, 0}}));
        t.bone("hip", scaleKeys({{0, 1, 1}, {0.8, 1.02, 0.98}, {1.6, 1, 1}}));
        t.bone("head", rotate({{0, 0, 0}, {0.4, 3, 0}, {1.2, -3, 0}, {1.6, 0, 0}}));
        t.bone("arm_l", rotate({{0, 0, 0}, {0.8, -5, 0}, {1.6, 0, 0}}));
        t.bone("arm_r", rotate({{0, 0, 0}, {0.8, 5, 0}, {1.6, 0, 0}}));
        t.slot("head", attachment({{0, "head"}, {1.25, "head_blink"}, {1.4, "head"}}));
    };
    std::vector<std::pair<std::string, Timelines>> anims;
    {
        Timelines t;
        idle(t);
        anims.push_back({"Idle", t});
    }
    {  // tapped: a happy jump with a wave
        Timelines t;
        t.bone("root",
               translate({{0, 0, 0}, {0.25, 0, 60 * k}, {0.5, 0, 0}, {0.7, 0, 24 * k}, {0.85, 0, 0}}));
        t.bone("hip",
               scaleKeys({{0, 1, 1}, {0.5, 1.08, 0.92}, {0.6, 1, 1}, {0.85, 1.05, 0.95}, {1.0, 1, 1}}));
        t.bone("arm_r", rotate({{0, 0, 0},
                                {0.25, 150, 0},
                                {0.45, 115, 0},
                                {0.65, 160, 0},
                                {0.85, 115, 0},
                                {1.05, 150, 0},
                                {1.5, 0, 0}}));
        t.bone("arm_l", rotate({{0, 0, 0}, {0.25, -60, 0}, {0.5, -30, 0}, {1.5, 0, 0}}));
        t.bone("head", rotate({{0, 0, 0}, {0.25, -6, 0}, {0.85, 6, 0}, {1.5, 0, 0}}));
        t.slot("head", attachment({{0, "head_happy"}, {1.5, "head"}}));
        anims.push_back({"Klik", t});
    }
    {  // greeting: tilt the head and wave for a while
        Timelines t;
        t.bone("arm_r", rotate({{0, 0, 0},
                                {0.3, 140, 0},
                                {0.5, 110, 0},
                                {0.7, 150, 0},
                                {0.9, 110, 0},
                                {1.1, 150, 0},
                                {1.3, 110, 0},
                                {1.5, 140, 0},
                                {2.0, 0, 0}}));
        t.bone("head", rotate({{0, 0, 0}, {0.3, 8, 0}, {1.5, 8, 0}, {2.0, 0, 0}}));
        t.bone("hip", translate({{0, 0, 0}, {0.3, 0, 10 * k}, {0.6, 0, 0}, {2.0, 0, 0}}));
        t.slot("head", attachment({{0, "head_happy"}, {1.6, "head"}}));
        anims.push_back({"Auto", t});
    }
    {  // goodbye: both hands up first, then a steady wave
        Timelines t;
        t.bone("arm_r", rotate({{0, 125, 0}, {0.3, 150, 0}, {0.6, 110, 0}, {0.9, 150, 0}, {1.2, 125, 0}}));
        t.bone("arm_l", rotate({{0, -20, 0}, {0.6, -28, 0}, {1.2, -20, 0}}));
        t.bone("head", rotate({{0, 5, 0}, {0.6, -3, 0}, {1.2, 5, 0}}));
        t.bone("hip", translate({{0, 0, 0}, {0.3, 0, 6 * k}, {0.6, 0, 0}, {0.9, 0, 6 * k}, {1.2, 0, 0}}));
        t.slot("head", attachment({{0, "head_happy"}}));
        anims.push_back({"Bye", t});
    }
    if (promo) {
        for (int i = 0; i < words::kLanguageCount; ++i) {
            Timelines t;
            idle(t);
            t.bone("sign", rotate({{0, -4, 0}, {0.8, 4, 0}, {1.6, -4, 0}}));
            t.slot("sign", attachment({{0, signName(i)}}));
            // The menu plays each language's idle by the name the table gives it.
            anims.push_back({std::string(words::kPromo[i]), t});
        }
    }
    for (size_t i = 0; i < anims.size(); ++i)
        j << (i ? ",\n" : "") << "    \"" << anims[i].first << "\": " << anims[i].second.str();
    j << "\n  }\n}\n";
    sk.json = j.str();

    // Preview: setup pose, tapped jump, greeting wave, goodbye wave.
    struct Look {
        double rootY, armL, armR, head;
        const char* face;
    };
    const Look looks[] = {{0, -8, 8, 0, "head"},
                          {60 * k, -68, 158, -6, "head_happy"},
                          {10 * k, -8, 148, 8, "head_happy"},
                          {0, -28, 150, 5, "head_happy"}};
    int cell = bw + 160;
    sk.previewW = cell * 4;
    sk.previewH = static_cast<int>(height * 1.3 + 80 * k);
    auto parts = sk.parts;
    sk.preview = [=](cairo_t* cr, int w, int h) {
        auto paint = [&](const std::string& name, double x, double y) {
            for (const auto& part : parts) {
                if (part.name != name) continue;
                cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, part.w, part.h);
                cairo_t* pc = cairo_create(s);
                part.draw(pc, part.w, part.h);
                cairo_destroy(pc);
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, 1, -1);
                cairo_set_source_surface(cr, s, -part.w / 2.0, -part.h / 2.0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(s);
            }
        };
        setColor(cr, hex(0xdde6f0));
        cairo_paint(cr);
        for (int i = 0; i < 4; ++i) {
            const Look& l = looks[i];
            cairo_save(cr);
            cairo_translate(cr, cell * (i + 0.5), h - 20);
            cairo_scale(cr, 1, -1);  // skeleton space: y up, angles counter-clockwise
            cairo_translate(cr, 0, l.rootY + hip);
            auto arm = [&](const char* name, double x, double a) {
                cairo_save(cr);
                cairo_translate(cr, x, shoulderY * k - hip);
                cairo_rotate(cr, a * 3.14159265 / 180);
                paint(name, 0, armCentre);
                cairo_restore(cr);
            };
            arm("arm_l", -shoulderX * k, l.armL);
            paint("body", 0, bodyCentre);
            cairo_save(cr);
            cairo_translate(cr, 0, neck * k - hip);
            cairo_rotate(cr, l.head * 3.14159265 / 180);
            paint(l.face, 0, headCentre);
            cairo_restore(cr);
            arm("arm_r", shoulderX * k, l.armR);
            if (promo) paint(signName(int(i) % words::kLanguageCount), 0, (shoulderY - 60) * k - hip);
            cairo_restore(cr);
        }
    };
    return sk;
}

}  // namespace

PICTURE_GROUP(Skeletons) {
    reg.skeleton(rig("spine/CowokMenu", brother(), 380, SignText::None, false));
    // At 4:3 and 5:4 the promotion character (beside the star panel) comes within 80 units of the
    // girl's place; standing 70 to the left keeps her face clear of it.
    reg.skeleton(rig("spine/CewekMenu", sister(), 380, SignText::None, false, 0, -70));
    // Game 16 shows the family at 0.8 with their feet at about 300 to 343: the parents' heads keep
    // below 650, under the band the ad ribbon takes at the top of the screen.
    reg.skeleton(rig("spine/Cowok", brother(), 270, SignText::None, false));
    reg.skeleton(rig("spine/Cewek", sister(), 270, SignText::None, false));
    reg.skeleton(rig("spine/Ayah", father(), 385, SignText::None, false));
    reg.skeleton(rig("spine/Ibu", mother(), 370, SignText::None, false));
    reg.skeleton(rig("spine/bye", brother(), 420, SignText::None, false));
    // The menu places the promotion character just under the ad strip's store panel, so it hangs
    // down from its origin with only the top of its head above it.
    Person guide = childLook(3);
    // The head rises 250 - 225 = 25 units above the origin and the feet hang 225 below it. This is
    // the only rig with a sign and the two language animations.
    reg.skeleton(rig("internal/data/ScenePromo/ButtonPromo", guide, 250, SignText::Shop, true, 225));
}
