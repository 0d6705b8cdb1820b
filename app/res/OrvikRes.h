#pragma once
// Pictures and buttons: texture packs into the frame cache, sprites from packed frames, and menu
// buttons whose pressed picture is the same picture at 0.9 scale, greyed, shrinking toward one of
// nine points of the button (the position code).

#include <functional>
#include <string>

#include "eng/core/Math.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"

class OrvikRes {
public:
    using ButtonCallback = std::function<void(eng::MenuItem*)>;

    // Frames of "tpack/<name>.plist" with the atlas "tpack/<name>.png", into the frame cache (their
    // textures are made when a screen shows them). A pack prefetched earlier waits only for its
    // own reading, if it is not done.
    static void loadTexturePack(const char* name);
    // Starts decoding a pack off the main thread, so that loading it later is quick.
    static void prefetchTexturePack(const char* name);
    // The same for the pack of a screen that shows its pictures as soon as it is built: they stay
    // as cut, ready to become textures in its first frame.
    static void readTexturePackAhead(const char* name);
    static void unloadTexturePack(const char* name);

    static eng::Ref<eng::Sprite> createSprite(const char* name);
    static void initSprite(eng::Sprite* sprite, const char* name);

    // Offset of the pressed picture inside the button for a position code (0 centre, 1 top, 2 top
    // right, 3 right, 4 bottom right, 5 bottom, 6 bottom left, 7 left, 8 and others top left).
    static eng::Vec2 getButtonPosition(eng::Node* sprite, int code);
    static eng::Vec2 buttonOffset(eng::Size size, int code);

    static eng::Ref<eng::MenuItemSprite> createButton(const char* image, int code = 0, bool fromFile = false);
    static eng::Ref<eng::MenuItemSprite> createButton(const char* image, ButtonCallback callback,
                                                      int code = 0, bool fromFile = false);
    // A button of a frame made elsewhere (a downloaded picture); an empty frame gives an empty button.
    static eng::Ref<eng::MenuItemSprite> createButton(eng::Ref<eng::SpriteFrame> frame,
                                                      ButtonCallback callback, int code = 0);
    // (Re)initialises a button with normal, pressed and plain disabled pictures and the call-back.
    static void initButton(eng::MenuItemSprite* item, const char* image, ButtonCallback callback,
                           int code = 0, bool fromFile = false);

    // Pack frame names or file paths for the current language: the language's prefix before the
    // last path component ("EN_" in English, none in Indonesian).
    static std::string localized(const char* name);
};
