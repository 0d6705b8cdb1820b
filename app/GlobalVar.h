#pragma once
// Class-wide state every scene shares: the screen geometry fixed at launch, the language in force,
// the hand-over of a game's result to the result screen, the host's services, and small layout
// and utility helpers.

#include <string>

#include "eng/core/Math.h"
#include "words/WordsTable.h"

namespace eng {
class Node;
class Sprite;
class Label;
class MenuItemSprite;
}  // namespace eng

class GlobalVar {
public:
    // --- geometry (written once at launch) ---------------------------------------------------
    // Visible window in design units after the resolution policy.
    static eng::Size winSize;
    // ((winSize.width - 1024) * 0.5, (winSize.height - 768) * 0.5): the shift of the 1024 x 768
    // base layout. Scenes use the width part as their horizontal offset.
    static eng::Size relativeSize;

    // --- language and result hand-over -------------------------------------------------------
    // The language pictures, words and voices are chosen by.
    static Language language;
    // The game that is closing (its number in the catalogue of games) and its outcome (1 won, 2 not
    // won).
    static int resultsGame;
    static int resultsType;
    // Reads "LANGUAGE" (default 0) into `language` and returns it.
    static Language getLanguage();

    // --- host services -------------------------------------------------------------------------
    // Has the host copy a file of the writable directory to the user's pictures under `name`;
    // false when the copy could not be made (or no host makes it).
    static bool jniCopyScreenshot(const std::string& fileName, const std::string& name);
    static void jniShowRate();
    static void jniShowMail();
    static bool jniIsTablet();
    static std::string jniGetPackageName();
    static std::string jniGetCountry();
    // Blocking fetch of the address's body; empty on failure. Any thread.
    static std::string jniGetStringFromURL(const std::string& url);
    static void jniOpenOtherApps(const std::string& packageName);
    // Opens an address outside the game.
    static void jniShowUrl(const std::string& url);
    static std::string jniGetVersion();
    // Ends audio, then the app.
    static void jniExitApp();

    // --- layout and utility helpers ------------------------------------------------------------
    // New anchor point; the node moves by contentSize * (new - old) so it stays where it was
    // (scale is not taken into account).
    static void setAnchor(eng::Node* node, eng::Vec2 anchor);
    // centred: the child's position is an offset from the parent's centre. Otherwise it is taken
    // in the parent's parent's space and converted, the parent being anchored at its centre.
    static void addChildFromParent(eng::Node* child, eng::Node* parent, bool centred);
    // As centred, then the child gets that local z-order.
    static void addChildFromParent(eng::Node* child, eng::Node* parent, int zOrder);
    // At the parent's centre plus the child's position plus (dx, dy).
    static void addChildFromParent(eng::Node* child, eng::Node* parent, float dx, float dy);
    // Puts a picture on both images of a button (a copy on the pressed one, which passes its grey
    // on). keep: positions converted from the button's parent space; else centre + (dx, dy).
    static void addChildNodeToButton(eng::Sprite* sprite, eng::MenuItemSprite* button, bool keep, float dx,
                                     float dy);
    // In-place shuffle with the C library's rand() (never seeded by the game).
    static void shuffle(int* values, unsigned count);
    // Uniform in [min, max], from the engine's shared random engine.
    static int getRandom(int min, int max);
    // value with leading zeros for 1 to 4 digits; other digit counts leave the label alone.
    static void setLabelWithValue(eng::Label* label, int value, int digits);
    // The text setLabelWithValue would show (nullopt-like empty for unsupported digits).
    static std::string formatWithDigits(int value, int digits);
    // Stops the timers and actions of the layer and of each of its direct children.
    static void layerCleanup(eng::Node* layer);
};
