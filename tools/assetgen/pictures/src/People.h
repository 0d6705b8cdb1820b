#pragma once
// The recurring cast, drawn from one set of parts so every screen shows the same children:
// the younger brother (cap), the elder sister (headscarf), other children, grandfather, parents,
// the imam and worshippers, rich and poor passers-by. Big round heads, big eyes.

#include "Draw.h"

namespace pic {

enum class Who { Brother, Sister, Boy, Girl, Father, Mother, Grandpa, Imam, Man, Woman };
enum class Eyes { Open, Closed, Half, Happy, Wink, Sad };
enum class Mouth { Smile, Grin, Open, O, Sad, Flat, Yawn };

struct Person {
    Who who = Who::Brother;
    RGB skin = pal::skin;
    RGB outfit = pal::green;   // shirt / dress / robe
    RGB outfit2 = pal::night;  // trousers / skirt
    RGB hat = pal::nightDeep;  // cap, headscarf or hair
    bool poor = false;         // patched, faded clothes
    bool fancy = false;        // gold trim, the rich passer-by
};

struct Pose {
    double armL = 15, armR = 15;    // degrees away from hanging straight down; 90 = sideways, 170 = up
    double elbowL = 0, elbowR = 0;  // extra bend of the forearm, degrees
    Eyes eyes = Eyes::Open;
    Mouth mouth = Mouth::Smile;
    double tilt = 0;   // head tilt, degrees clockwise
    double lookX = 0;  // pupils shift, -1..1
    bool blush = true;
    bool sitting = false;
    bool tears = false;
    bool arms = true;  // false: body without arms (skeleton parts draw them separately)
};

// Where the parts of a person sit, in units of scale 1 with the feet at y = 0 and y pointing up
// (head centre, shoulder line, hip line, widths, arm length and thickness).
struct BodyGeo {
    double headY, headR, shoulderY, hipY, topW, hipW, armLen, armW;
};
BodyGeo bodyGeometry(const Person& p);

// The stock looks of the cast.
Person brother();
Person sister();
Person childLook(int n);  // other children, n = 0.. (cycles through looks)
Person father();
Person mother();
Person grandpa();
Person imam();
Person worshipper(int n);
Person richPerson(int n);
Person poorPerson(int n);

// A whole person standing with feet centred at (x, y), `scale` 1 = a child 300 high.
void drawPerson(cairo_t* cr, double x, double y, double scale, const Person& p, const Pose& pose);
// The head alone, centred at (x, y); radius 62 x scale.
void drawHead(cairo_t* cr, double x, double y, double scale, const Person& p, const Pose& pose);
// The body without head, the neck top at (x, y).
void drawBody(cairo_t* cr, double x, double y, double scale, const Person& p, const Pose& pose);
// One arm from the shoulder at (x, y), `angle` from hanging down (positive = away from the body on
// the right side), for pictures where arms are separate parts.
void drawArm(cairo_t* cr, double x, double y, double scale, const Person& p, double angle, double elbow,
             bool right);
// Height of a person at scale 1, from feet to the top of the head (children 300, adults 420).
double personHeight(const Person& p);
// A limb or a rod: a round-capped line of width w in `fill` with a darker rim.
void strokeCapsule(cairo_t* cr, double x0, double y0, double x1, double y1, double w, RGB fill);

}  // namespace pic
