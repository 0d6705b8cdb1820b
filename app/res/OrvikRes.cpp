/*
 * Builds sprites and menu buttons from packed frames or image files, and loads and drops the
 * texture packs that hold the frames. A pack name becomes a plist path, which is the key under
 * which the frame cache reads, waits for or removes the pack, so each call must use the same name.
 * A button is two sprites of one picture, the second scaled, greyed and moved by an offset worked
 * out from the first one's size.
 */
#include "app/res/OrvikRes.h"

#include <cstdio>

#include "app/GlobalVar.h"
#include "app/words/Words.h"
#include "eng/sprite/SpriteFrameCache.h"

namespace {

// A name too long for the buffer is cut, not overrun. The second buffer is larger so that the dot
// and a short extension still fit after a cut base.
std::string packPath(const char* name, const char* extension) {
    char base[512];
    std::snprintf(base, sizeof base, "tpack/%s", name);
    char path[600];
    std::snprintf(path, sizeof path, "%s.%s", base, extension);
    return path;
}

// With fromFile the image is a file path; otherwise it is a frame name, so its pack has to be in
// the cache first.
eng::Ref<eng::Sprite> picture(const char* image, bool fromFile) {
    return fromFile ? eng::Sprite::create(image) : OrvikRes::createSprite(image);
}

// The pressed picture: 0.9 scale, grey, lower-left anchor, shrinking toward the code's point.
eng::Ref<eng::Sprite> pressedLook(eng::Ref<eng::Sprite> s) {
    s->setScale(0.9f);
    s->setColor(eng::Color3B::gray());
    return s;
}

eng::Ref<eng::Sprite> pressedPicture(const char* image, bool fromFile) {
    return pressedLook(picture(image, fromFile));
}

eng::Ref<eng::MenuItemSprite> buttonOf(eng::Ref<eng::Sprite> normal, eng::Ref<eng::Sprite> pressed,
                                       OrvikRes::ButtonCallback callback, int code) {
    auto item = eng::MenuItemSprite::create(normal, pressed, std::move(callback));
    // The offset is measured on the normal picture, because the shares in buttonOffset are of the
    // unshrunk size.
    pressed->setPosition(OrvikRes::getButtonPosition(normal.get(), code));
    return item;
}

}  // namespace

void OrvikRes::loadTexturePack(const char* name) {
    auto& cache = eng::SpriteFrameCache::instance();
    const std::string plist = packPath(name, "plist");
    // Asked for ahead by prefetchTexturePack? Then only that pack is waited for (or decoded here
    // when the decoder has not reached it yet).
    if (!cache.finishAsyncLoad(plist) && !cache.isPackLoaded(plist)) cache.addSpriteFramesWithFile(plist);
}

void OrvikRes::prefetchTexturePack(const char* name) {
    eng::SpriteFrameCache::instance().addSpriteFramesAsync(packPath(name, "plist"), nullptr);
}

void OrvikRes::readTexturePackAhead(const char* name) {
    eng::SpriteFrameCache::instance().addSpriteFramesAsync(packPath(name, "plist"), nullptr, true);
}

void OrvikRes::unloadTexturePack(const char* name) {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(packPath(name, "plist"));
}

eng::Ref<eng::Sprite> OrvikRes::createSprite(const char* name) {
    return eng::Sprite::createWithSpriteFrameName(name);
}

void OrvikRes::initSprite(eng::Sprite* sprite, const char* name) {
    sprite->initWithSpriteFrameName(name);
}

// At 0.9 scale a tenth of each side is free, and the code shares it out. For a 200 x 100 button,
// code 0 gives (10, 5): the pressed picture is 180 x 90 and leaves equal edges. Code 2 gives (20,
// 10), which puts it against the top right corner.
eng::Vec2 OrvikRes::buttonOffset(eng::Size size, int code) {
    const float w = size.width, h = size.height;
    switch (code) {
        case 0:
            return {0.05f * w, 0.05f * h};
        case 1:
            return {0.05f * w, 0.1f * h};
        case 2:
            return {0.1f * w, 0.1f * h};
        case 3:
            return {0.1f * w, 0.05f * h};
        case 4:
            return {0.1f * w, 0};
        case 5:
            return {0.05f * w, 0};
        case 6:
            return {0, 0};
        case 7:
            return {0, 0.05f * h};
        default:
            return {0, 0.1f * h};
    }
}

eng::Vec2 OrvikRes::getButtonPosition(eng::Node* sprite, int code) {
    return buttonOffset(sprite->getContentSize(), code);
}

eng::Ref<eng::MenuItemSprite> OrvikRes::createButton(const char* image, int code, bool fromFile) {
    return createButton(image, nullptr, code, fromFile);
}

eng::Ref<eng::MenuItemSprite> OrvikRes::createButton(const char* image, ButtonCallback callback, int code,
                                                     bool fromFile) {
    return buttonOf(picture(image, fromFile), pressedPicture(image, fromFile), std::move(callback), code);
}

eng::Ref<eng::MenuItemSprite> OrvikRes::createButton(eng::Ref<eng::SpriteFrame> frame,
                                                     ButtonCallback callback, int code) {
    return buttonOf(eng::Sprite::createWithSpriteFrame(frame),
                    pressedLook(eng::Sprite::createWithSpriteFrame(frame)), std::move(callback), code);
}

void OrvikRes::initButton(eng::MenuItemSprite* item, const char* image, ButtonCallback callback, int code,
                          bool fromFile) {
    auto normal = picture(image, fromFile);
    auto pressed = pressedPicture(image, fromFile);
    item->setNormalImage(normal);
    item->setSelectedImage(pressed);
    // The disabled state gets a sprite of its own with no grey or scaling, so it looks like the
    // normal one.
    item->setDisabledImage(picture(image, fromFile));
    item->setCallback(std::move(callback));
    pressed->setPosition(getButtonPosition(normal.get(), code));
}

// The language is read at the time of the call; a name obtained before a language change keeps its
// old prefix.
std::string OrvikRes::localized(const char* name) {
    return Words::picture(name, GlobalVar::language);
}
