/*
 * Draws cartoon people with cairo from a Person (who they are and their colours) and a Pose.
 * drawPerson places drawBody and then drawHead, using one table of proportions, geo(), which
 * drawArm and bodyGeometry read as well. Later shapes cover earlier ones, so the order of the
 * drawing calls is part of the picture. y grows downward and the feet stand at y = 0, which makes
 * the heights in the table negative. The look functions only fill in a Person and draw nothing.
 */
#include "People.h"

#include "Output.h"

#include <cmath>

namespace pic {

namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double d) {
    return d * kPi / 180;
}

// These four get the child proportions of geo(), larger eyes and mouth in drawHead and the smaller
// personHeight. A child added to Who must be listed here too, or it is drawn with adult
// measurements.
bool isChild(Who w) {
    return w == Who::Brother || w == Who::Sister || w == Who::Boy || w == Who::Girl;
}
// Chooses headscarf and skirt together. Anyone not listed gets ears, and legs or a robe.
bool isFemale(Who w) {
    return w == Who::Sister || w == Who::Girl || w == Who::Mother || w == Who::Woman;
}

struct Geo {
    double headY, headR, shoulderY, hipY, topW, hipW, armLen, armW;
};
Geo geo(const Person& p) {
    // Values follow the field order of Geo. The child's head radius of 62 is larger than the
    // adult's 54, although its head centre is only 228 above the ground against 352.
    if (isChild(p.who)) return {-228, 62, -152, -64, 84, 104, 78, 24};
    return {-352, 54, -282, -136, 112, 128, 120, 26};
}

// Closed and Happy are single strokes and return early. The other values, Wink included, get the
// full open eye, to which Half and Sad then add.
void eye(cairo_t* cr, double x, double y, double r, Eyes e, double look) {
    RGB ink = pal::ink;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.32);
    setColor(cr, ink);
    switch (e) {
        case Eyes::Closed:
            cairo_move_to(cr, x - r, y);
            // Positive offsets sag because y points down: the middle dips 0.45r, three quarters of
            // the 0.6r given to both control points. Happy uses negative offsets and arches
            // upward.
            cairo_curve_to(cr, x - r * 0.5, y + r * 0.6, x + r * 0.5, y + r * 0.6, x + r, y);
            cairo_stroke(cr);
            return;
        case Eyes::Happy:
            cairo_move_to(cr, x - r, y + r * 0.2);
            cairo_curve_to(cr, x - r * 0.5, y - r * 0.7, x + r * 0.5, y - r * 0.7, x + r, y + r * 0.2);
            cairo_stroke(cr);
            return;
        default:
            break;
    }
    ellipse(cr, x, y, r * 0.85, r * 1.1);
    fillOutline(cr, pal::white, r * 0.16, ink);
    double py = (e == Eyes::Sad) ? y + r * 0.2 : y + r * 0.1;
    // The pupil is 0.55r from centre to side and shifts 0.3r at look = 1, so its edge reaches
    // 0.85r, exactly the half-width of the white. A look outside -1..1 pushes it over the rim.
    ellipse(cr, x + look * r * 0.3, py, r * 0.55, r * 0.7);
    setColor(cr, ink);
    cairo_fill(cr);
    ellipse(cr, x + look * r * 0.3 - r * 0.2, py - r * 0.3, r * 0.2, r * 0.22);
    setColor(cr, pal::white);
    cairo_fill(cr);
    if (e == Eyes::Half) {
        // heavy sleepy lid over the top half
        cairo_save(cr);
        ellipse(cr, x, y, r * 0.95, r * 1.2);
        // The clip trims the lid rectangle to an oval; without it the square corners would show on
        // the face. cairo_restore drops the clip, so the lid's edge line below is stroked
        // unclipped.
        cairo_clip(cr);
        cairo_rectangle(cr, x - r * 1.2, y - r * 1.4, r * 2.4, r * 1.4);
        setColor(cr, pal::skin.darker(0.92));
        cairo_fill(cr);
        cairo_restore(cr);
        cairo_move_to(cr, x - r * 0.9, y);
        cairo_line_to(cr, x + r * 0.9, y);
        setColor(cr, ink);
        cairo_stroke(cr);
    }
    if (e == Eyes::Sad) {
        cairo_move_to(cr, x - r * 0.9, y - r * 1.5);
        cairo_line_to(cr, x + r * 0.7, y - r * 1.9);
        cairo_stroke(cr);
    }
}

// Each shape is built from multiples of s around (x, y), so a caller can resize a mouth without
// changing its form.
void mouth(cairo_t* cr, double x, double y, double s, Mouth m) {
    RGB ink = pal::ink;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.09);
    setColor(cr, ink);
    switch (m) {
        case Mouth::Smile:
            cairo_move_to(cr, x - s * 0.4, y - s * 0.05);
            cairo_curve_to(cr, x - s * 0.2, y + s * 0.3, x + s * 0.2, y + s * 0.3, x + s * 0.4, y - s * 0.05);
            cairo_stroke(cr);
            break;
        case Mouth::Grin:
            cairo_move_to(cr, x - s * 0.45, y - s * 0.1);
            cairo_curve_to(cr, x - s * 0.35, y + s * 0.55, x + s * 0.35, y + s * 0.55, x + s * 0.45,
                           y - s * 0.1);
            cairo_close_path(cr);
            fillOutline(cr, hex(0x8e2b2b), s * 0.07, ink);
            // The tongue ends at 0.35s, just inside the grin, whose lower edge reaches about 0.39s
            // at the centre.
            ellipse(cr, x, y + s * 0.25, s * 0.2, s * 0.1);
            setColor(cr, pal::pink);
            cairo_fill(cr);
            break;
        case Mouth::Open:
            ellipse(cr, x, y + s * 0.1, s * 0.25, s * 0.2);
            fillOutline(cr, hex(0x8e2b2b), s * 0.07, ink);
            break;
        case Mouth::O:
            ellipse(cr, x, y + s * 0.1, s * 0.12, s * 0.14);
            fillOutline(cr, hex(0x8e2b2b), s * 0.06, ink);
            break;
        case Mouth::Yawn:
            ellipse(cr, x, y + s * 0.15, s * 0.2, s * 0.3);
            fillOutline(cr, hex(0x8e2b2b), s * 0.07, ink);
            break;
        case Mouth::Sad:
            // Smile turned over: the corners sit at +0.2s while the middle rises to -0.025s.
            cairo_move_to(cr, x - s * 0.35, y + s * 0.2);
            cairo_curve_to(cr, x - s * 0.15, y - s * 0.1, x + s * 0.15, y - s * 0.1, x + s * 0.35,
                           y + s * 0.2);
            cairo_stroke(cr);
            break;
        case Mouth::Flat:
            cairo_move_to(cr, x - s * 0.25, y + s * 0.08);
            cairo_line_to(cr, x + s * 0.25, y + s * 0.08);
            cairo_stroke(cr);
            break;
    }
}

// Cap (peci) of the brother and the men: a dark rounded box sitting on the head.
void peci(cairo_t* cr, double r, RGB c, bool white) {
    // Works around the origin, so the caller must already have moved it to the head's centre. With
    // white set, c is ignored and the gold band is left out.
    RGB col = white ? pal::white : c;
    cairo_new_path(cr);
    cairo_move_to(cr, -r * 0.92, -r * 0.45);
    cairo_curve_to(cr, -r * 0.95, -r * 1.05, -r * 0.6, -r * 1.12, 0, -r * 1.12);
    cairo_curve_to(cr, r * 0.6, -r * 1.12, r * 0.95, -r * 1.05, r * 0.92, -r * 0.45);
    // The lower edge bows upward, from -0.45r at the sides to -0.525r in the middle, so the cap
    // seems to wrap round the forehead.
    cairo_curve_to(cr, r * 0.5, -r * 0.55, -r * 0.5, -r * 0.55, -r * 0.92, -r * 0.45);
    cairo_close_path(cr);
    fillOutline(cr, col, r * 0.07, white ? pal::grey : col.darker(0.5));
    if (!white) {
        cairo_move_to(cr, -r * 0.9, -r * 0.58);
        cairo_curve_to(cr, -r * 0.5, -r * 0.68, r * 0.5, -r * 0.68, r * 0.9, -r * 0.58);
        setColor(cr, pal::gold.alpha(0.8));
        cairo_set_line_width(cr, r * 0.06);
        cairo_stroke(cr);
    }
}
}  // namespace

void strokeCapsule(cairo_t* cr, double x0, double y0, double x1, double y1, double w, RGB fill) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The current path should be empty here: move_to only starts another subpath, and an older one
    // would be stroked along with the limb.
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, fill.darker(0.6));
    // The dark stroke goes first and keeps its path; the second stroke, of width w, covers all but
    // 3 units on each side. That rim does not grow with w.
    cairo_set_line_width(cr, w + 6);
    cairo_stroke_preserve(cr);
    setColor(cr, fill);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

BodyGeo bodyGeometry(const Person& p) {
    Geo g = geo(p);
    // Flips the heights from y down to y up: a child's head centre goes from -228 to 228. Widths
    // and lengths pass through unchanged.
    return {-g.headY, g.headR, -g.shoulderY, -g.hipY, g.topW, g.hipW, g.armLen, g.armW};
}

Person brother() {
    // Positional order is who, skin, outfit, outfit2, hat. The last four share the type RGB, so
    // swapped colours still compile. poor and fancy keep their default of false.
    return {Who::Brother, pal::skin, hex(0x3aa7e0), hex(0x2d3b6b), hex(0x1b1b2b)};
}
Person sister() {
    return {Who::Sister, pal::skin, hex(0xf27ea9), hex(0xc2507f), hex(0xffc845)};
}
// Odd n gives a girl, even n a boy, and the colours repeat every 5, so looks repeat every 10. For
// n = 3: a girl with skins[3], shirts[3], a skirt from shirts[0] and a scarf from shirts[1]. n
// must not be negative, because % would then give a negative index.
Person childLook(int n) {
    const RGB shirts[] = {hex(0x7cc45a), hex(0xf7893b), hex(0x8c5bc2), hex(0x2bb3b1), hex(0xe0473a)};
    const RGB skins[] = {pal::skinTan, pal::skin, pal::skinDark, pal::skinTan, pal::skin};
    bool girl = n % 2 == 1;
    Person p{girl ? Who::Girl : Who::Boy, skins[n % 5], shirts[n % 5], shirts[(n + 2) % 5].darker(0.7),
             girl ? shirts[(n + 3) % 5] : pal::hair};
    return p;
}
Person father() {
    return {Who::Father, pal::skinTan, hex(0x2f9e6e), hex(0x4a4a5a), hex(0x1b1b2b)};
}
Person mother() {
    return {Who::Mother, pal::skin, hex(0x8c5bc2), hex(0x6b3fa0), hex(0xf4a6c8)};
}
Person grandpa() {
    return {Who::Grandpa, pal::skinTan, hex(0xf2e6c8), hex(0x6e5a3c), pal::white};
}
Person imam() {
    return {Who::Imam, pal::skinTan, pal::white, hex(0xe8e8e8), pal::white};
}
// Every third worshipper is a woman (n = 2, 5, 8), while skin alternates by 2 and robes cycle by
// 4, so the combination repeats only after 12. n must be 0 or more.
Person worshipper(int n) {
    const RGB robes[] = {pal::white, hex(0xcfe8ff), hex(0xe6f5d0), hex(0xfff0c8)};
    Person p{n % 3 == 2 ? Who::Woman : Who::Man, n % 2 ? pal::skin : pal::skinTan, robes[n % 4],
             hex(0x4a5a7a), n % 3 == 2 ? pal::white : hex(0x1b1b2b)};
    return p;
}
// Odd n gives a woman. Outfit, second garment and scarf take neighbouring entries, so they differ:
// n = 1 uses c[1], c[2] and c[3]. n must be 0 or more.
Person richPerson(int n) {
    const RGB c[] = {hex(0x1f6f4d), hex(0x6b3fa0), hex(0x1d2b5a), hex(0xa8325e)};
    // A lady's headscarf in a jewel colour of the set, never the sister's gold: a child must not
    // take her for the sister.
    Person p{n % 2 ? Who::Woman : Who::Man, pal::skin, c[n % 4], c[(n + 1) % 4].darker(0.8),
             n % 2 ? c[(n + 2) % 4].lighter(0.25) : hex(0x1b1b2b)};
    p.fancy = true;
    return p;
}
// Odd n gives a woman, and the looks repeat every 4. poor adds the patch in drawBody. n must be 0
// or more.
Person poorPerson(int n) {
    const RGB c[] = {hex(0xa89a86), hex(0x8f9c8a), hex(0xa3928f), hex(0x9b9a7f)};
    Person p{n % 2 ? Who::Woman : Who::Man, pal::skinTan, c[n % 4], c[(n + 2) % 4].darker(0.8),
             n % 2 ? hex(0xb9b2a0) : pal::hair};
    p.poor = true;
    return p;
}

double personHeight(const Person& p) {
    // Fixed numbers, not derived from geo(), so keep them in step with it. A child's head ends at
    // 228 + 62 = 290 and its cap at about 297; an adult's cap ends at about 412.
    return isChild(p.who) ? 300 : 420;
}

void drawHead(cairo_t* cr, double x, double y, double scale, const Person& p, const Pose& pose) {
    // Everything below is laid out for this radius, and scale alone makes the head larger or
    // smaller. drawPerson relies on the same 62 when it fits adult heads.
    double r = 62;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // Rotation comes after the translation, so the head tilts about its own centre and not about
    // the caller's origin.
    cairo_rotate(cr, rad(pose.tilt));
    double lw = 5;
    bool scarf = isFemale(p.who);
    RGB skinLine = p.skin.darker(0.62);
    // The hood goes down first, the face covers its middle and the band comes last over the
    // forehead, so the scarf frames the face from behind and in front.
    if (scarf) {
        // Headscarf: round hood behind the face, falling to the shoulders.
        cairo_new_path(cr);
        cairo_move_to(cr, -r * 1.15, r * 0.2);
        cairo_curve_to(cr, -r * 1.35, -r * 1.45, r * 1.35, -r * 1.45, r * 1.15, r * 0.2);
        cairo_curve_to(cr, r * 1.25, r * 0.9, r * 0.8, r * 1.35, 0, r * 1.4);
        cairo_curve_to(cr, -r * 0.8, r * 1.35, -r * 1.25, r * 0.9, -r * 1.15, r * 0.2);
        cairo_close_path(cr);
        fillOutline(cr, p.hat, lw);
    } else {
        // ears
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, s * r * 0.98, r * 0.05, r * 0.2, r * 0.26);
            fillOutline(cr, p.skin, lw, skinLine);
        }
    }
    // face
    if (scarf) {
        // Noted after the transforms, in the head's own space. The box repeats the extents of the
        // ellipse below, so change both together.
        noteInk(cr, InkKind::Face, -r * 0.86, r * 0.08 - r * 0.88, r * 0.86, r * 0.08 + r * 0.88);
        ellipse(cr, 0, r * 0.08, r * 0.86, r * 0.88);
    } else {
        noteInk(cr, InkKind::Face, -r, -r * 0.98, r, r * 0.98);
        ellipse(cr, 0, 0, r, r * 0.98);
    }
    fillOutline(cr, p.skin, lw, skinLine);
    if (scarf) {
        // band of the scarf over the forehead
        cairo_new_path(cr);
        cairo_move_to(cr, -r * 0.95, -r * 0.1);
        cairo_curve_to(cr, -r * 0.9, -r * 0.95, r * 0.9, -r * 0.95, r * 0.95, -r * 0.1);
        cairo_curve_to(cr, r * 0.6, -r * 0.55, -r * 0.6, -r * 0.55, -r * 0.95, -r * 0.1);
        cairo_close_path(cr);
        fillOutline(cr, p.hat, lw);
        if (p.fancy || p.who == Who::Sister) {
            ellipse(cr, r * 0.55, -r * 0.55, r * 0.1, r * 0.1);
            fillOutline(cr, pal::white, 2, pal::grey);
        }
    } else {
        // Hats and hair for everyone without a scarf. A new male Who needs a case here or stays
        // bareheaded.
        switch (p.who) {
            case Who::Brother:
            case Who::Father:
            case Who::Man:
                peci(cr, r, p.hat, false);
                break;
            case Who::Grandpa:
            case Who::Imam:
                peci(cr, r, p.hat, true);
                break;
            case Who::Boy: {
                // tuft of hair
                cairo_new_path(cr);
                cairo_move_to(cr, -r * 0.95, -r * 0.2);
                cairo_curve_to(cr, -r * 1.0, -r * 1.15, r * 1.0, -r * 1.15, r * 0.95, -r * 0.2);
                cairo_curve_to(cr, r * 0.5, -r * 0.6, r * 0.1, -r * 0.45, -r * 0.2, -r * 0.65);
                cairo_curve_to(cr, -r * 0.5, -r * 0.4, -r * 0.8, -r * 0.5, -r * 0.95, -r * 0.2);
                cairo_close_path(cr);
                fillOutline(cr, p.hat, lw);
                break;
            }
            default:
                break;
        }
    }
    // beard of the grown men
    if (p.who == Who::Grandpa || p.who == Who::Imam || (p.who == Who::Man && p.fancy)) {
        RGB beard = p.who == Who::Grandpa ? hex(0xeeeeee) : (p.who == Who::Imam ? hex(0x5a4a3a) : pal::hair);
        cairo_new_path(cr);
        cairo_move_to(cr, -r * 0.75, r * 0.3);
        cairo_curve_to(cr, -r * 0.7, r * 1.3, r * 0.7, r * 1.3, r * 0.75, r * 0.3);
        cairo_curve_to(cr, r * 0.4, r * 0.75, -r * 0.4, r * 0.75, -r * 0.75, r * 0.3);
        fillOutline(cr, beard, 3, beard.darker(0.7));
    }
    if (p.who == Who::Father) {  // a neat moustache tells the father from the boys
        for (int s = -1; s <= 1; s += 2) {
            // Each half reaches 0.2r to the side from a centre at 0.17r, so the two overlap by
            // 0.03r across the middle and read as one moustache.
            ellipse(cr, s * r * 0.17, r * 0.38, r * 0.2, r * 0.08);
            setColor(cr, pal::hair);
            cairo_fill(cr);
        }
    }
    // A scarfed face is centred 0.08r lower and loses its forehead to the band, so its eyes sit
    // lower as well.
    double eyeY = scarf ? r * 0.05 : -r * 0.05;
    double er = isChild(p.who) ? r * 0.2 : r * 0.185;  // adults as friendly-eyed as the children
    // A wink closes only the eye on the viewer's left, by drawing it as Happy. The other eye
    // receives Wink, which eye() draws open.
    eye(cr, -r * 0.38, eyeY, er, pose.eyes == Eyes::Wink ? Eyes::Happy : pose.eyes, pose.lookX);
    eye(cr, r * 0.38, eyeY, er, pose.eyes, pose.lookX);
    if (p.who == Who::Grandpa) {
        cairo_set_line_width(cr, 3);
        setColor(cr, pal::ink);
        for (int s = -1; s <= 1; s += 2) {
            // The rims are about 16.6 in radius around eyes 23.6 from the middle, which leaves a
            // gap from -6.9 to 6.9 for the bridge.
            ellipse(cr, s * r * 0.38, eyeY, er * 1.45, er * 1.45);
            cairo_stroke(cr);
        }
        cairo_move_to(cr, -r * 0.38 + er * 1.45, eyeY);
        cairo_line_to(cr, r * 0.38 - er * 1.45, eyeY);
        cairo_stroke(cr);
    }
    if (pose.blush) {
        for (int s = -1; s <= 1; s += 2) {
            ellipse(cr, s * r * 0.6, r * 0.35, r * 0.17, r * 0.1);
            setColor(cr, pal::blush.alpha(0.55));
            cairo_fill(cr);
        }
    }
    if (pose.tears) {
        for (int s = -1; s <= 1; s += 2) {
            // The drop starts 1.3er below the eye's centre, clear of the white, which ends at
            // 1.1er.
            ellipse(cr, s * r * 0.45, eyeY + er * 1.8, er * 0.3, er * 0.5);
            setColor(cr, hex(0x8fd3ff));
            cairo_fill(cr);
        }
    }
    // nose
    cairo_move_to(cr, -r * 0.05, r * 0.2);
    cairo_curve_to(cr, r * 0.05, r * 0.3, r * 0.1, r * 0.22, r * 0.08, r * 0.18);
    setColor(cr, skinLine);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The mouth is still drawn for these two. It only moves down from 0.45r to 0.5r, where a smile
    // ends at about 0.63r, just above the beard.
    bool hidden = (p.who == Who::Grandpa || p.who == Who::Imam);
    mouth(cr, 0, r * (hidden ? 0.5 : 0.45), r * (isChild(p.who) ? 0.8 : 0.6), pose.mouth);
    cairo_restore(cr);
}

// Finds the elbow and then the hand by trigonometry; elbow is added to angle, so the forearm bends
// relative to the upper arm. For a child's right arm at scale 1 with angle 90 and elbow 90, the
// elbow lies 39 to the right of the shoulder and the hand 39 straight above the elbow.
void drawArm(cairo_t* cr, double x, double y, double scale, const Person& p, double angle, double elbow,
             bool right) {
    Geo g = geo(p);
    double s = right ? 1 : -1;
    double a1 = rad(angle), a2 = rad(angle + elbow);
    double half = g.armLen / 2;
    double ex = x + s * std::sin(a1) * half * scale, ey = y + std::cos(a1) * half * scale;
    double hx = ex + s * std::sin(a2) * half * scale, hy = ey + std::cos(a2) * half * scale;
    strokeCapsule(cr, x, y, ex, ey, g.armW * scale, p.outfit);
    strokeCapsule(cr, ex, ey, hx, hy, g.armW * scale * 0.95, p.outfit);
    // The hand goes last to hide the round end of the sleeve: for a child at scale 1 its radius is
    // 14.9, against 11.4 plus the 3 unit rim.
    ellipse(cr, hx, hy, g.armW * 0.62 * scale, g.armW * 0.62 * scale);
    fillOutline(cr, p.skin, 3 * scale, p.skin.darker(0.62));
}

void drawBody(cairo_t* cr, double x, double y, double scale, const Person& p, const Pose& pose) {
    Geo g = geo(p);
    // (x, y) is the neck top; the body's own origin is the feet.
    double neckY = g.headY + g.headR * 0.85;
    cairo_save(cr);
    // Undoes the neck offset so that the origin lands on the feet. For a child neckY is -228 +
    // 52.7 = -175.3.
    cairo_translate(cr, x, y - neckY * scale);
    cairo_scale(cr, scale, scale);
    double lw = 5;
    bool female = isFemale(p.who);
    bool robe = p.who == Who::Imam || p.who == Who::Grandpa;
    double sh = g.shoulderY, hip = g.hipY;
    // legs / skirt
    if (female || robe) {
        cairo_new_path(cr);
        cairo_move_to(cr, -g.topW * 0.5, sh + 20);
        cairo_line_to(cr, g.topW * 0.5, sh + 20);
        cairo_curve_to(cr, g.hipW * 0.7, hip, g.hipW * 0.75, -30, g.hipW * 0.72, -14);
        cairo_line_to(cr, -g.hipW * 0.72, -14);
        cairo_curve_to(cr, -g.hipW * 0.75, -30, -g.hipW * 0.7, hip, -g.topW * 0.5, sh + 20);
        cairo_close_path(cr);
        // A robe takes the torso's colour so that the two read as one garment; a skirt takes
        // outfit2.
        fillOutline(cr, robe ? p.outfit : p.outfit2, lw);
    } else if (!pose.sitting) {
        for (int s = -1; s <= 1; s += 2) {
            // Legs start 10 above the hip line, where the torso will cover their tops, and end at
            // -10, where the shoes will cover their ends.
            roundRect(cr, s * g.hipW * 0.25 - g.hipW * 0.2, hip - 10, g.hipW * 0.4, -hip, 12);
            fillOutline(cr, p.outfit2, lw);
        }
    } else {
        // Seated, one block 40 high at the hips replaces both legs.
        roundRect(cr, -g.hipW * 0.55, hip - 10, g.hipW * 1.1, 40, 18);
        fillOutline(cr, p.outfit2, lw);
    }
    // feet
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, s * g.hipW * 0.28, -8, g.hipW * 0.22, 12);
        fillOutline(cr, hex(0x5b3a22), 4);
    }
    // arms behind the torso when hanging
    // torso
    cairo_new_path(cr);
    cairo_move_to(cr, -g.topW * 0.5, sh + 8);
    cairo_curve_to(cr, -g.topW * 0.5, sh - 6, g.topW * 0.5, sh - 6, g.topW * 0.5, sh + 8);
    // A woman's torso ends 10 above the hip line at the sides, showing more skirt; a man's ends 6
    // below it, over the trousers.
    cairo_line_to(cr, g.hipW * 0.52, hip + (female ? -10 : 6));
    cairo_curve_to(cr, g.hipW * 0.3, hip + 18, -g.hipW * 0.3, hip + 18, -g.hipW * 0.52,
                   hip + (female ? -10 : 6));
    cairo_close_path(cr);
    fillOutline(cr, p.outfit, lw);
    if (p.poor) {
        // The patch starts a tenth of topW right of the middle (8.4 for a child), clear of the
        // buttons, whose radius is 4.
        roundRect(cr, g.topW * 0.1, sh + 40, 26, 22, 4);
        fillOutline(cr, p.outfit.lighter(0.3), 3, p.outfit.darker(0.5));
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, g.topW * 0.1 + 4, sh + 44);
        cairo_line_to(cr, g.topW * 0.1 + 22, sh + 58);
        cairo_stroke(cr);
    }
    if (!female) {
        // collar and buttons of a koko shirt
        cairo_move_to(cr, 0, sh + 2);
        cairo_line_to(cr, 0, hip);
        setColor(cr, p.outfit.darker(0.75));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, 0, sh + 22 + i * 22, 4, 4);
            setColor(cr, p.fancy ? pal::gold : pal::white);
            cairo_fill(cr);
        }
    }
    if (p.fancy) {
        cairo_move_to(cr, -g.topW * 0.45, sh + 14);
        cairo_line_to(cr, g.topW * 0.45, sh + 14);
        setColor(cr, pal::gold);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // arms
    double shX = g.topW * 0.5 - 4;
    // Scale is 1 because cairo_scale above already applies the real one; passing scale again would
    // count it twice.
    if (pose.arms) drawArm(cr, -shX, sh + 14, 1, p, pose.armL, pose.elbowL, false);
    if (pose.arms) drawArm(cr, shX, sh + 14, 1, p, pose.armR, pose.elbowR, true);
    cairo_restore(cr);
}

void drawPerson(cairo_t* cr, double x, double y, double scale, const Person& p, const Pose& pose) {
    Geo g = geo(p);
    // Must match the formula in drawBody, which subtracts the same offset; otherwise the feet
    // leave y.
    double neckY = g.headY + g.headR * 0.85;
    drawBody(cr, x, y + neckY * scale, scale, p, pose);
    // The head comes after the body so that chin and scarf cover the neck and shoulders. Dividing
    // by 62 turns headR into a factor for drawHead: 1 for a child, 54 / 62 = 0.87 for an adult.
    drawHead(cr, x, y + g.headY * scale, scale * g.headR / 62, p, pose);
}

}  // namespace pic
