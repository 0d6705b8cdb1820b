/*
 * Small helpers for placing nodes, dressing buttons, shuffling, showing numbers and quieting a
 * layer. The placing helpers shift a child's position into its parent's space and then attach it,
 * so each is meant to run once per child: a second call would shift it again. The buttons get one
 * picture per state, so whatever is put on a button has to exist twice.
 */
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/GlobalVar.h"
#include "eng/core/Random.h"
#include "eng/menu/Menu.h"
#include "eng/sprite/Sprite.h"
#include "eng/ui/Label.h"

// Moves the position by as much as the anchor moves, so the picture stays where it was. A 100 x 50
// node going from anchor (0, 0) to (0.5, 0.5) shifts by (50, 25). The sum uses the content size
// alone, without the scale.
void GlobalVar::setAnchor(eng::Node* node, eng::Vec2 anchor) {
    const eng::Vec2 old = node->getAnchorPoint();
    const eng::Size size = node->getContentSize();
    node->setAnchorPoint(anchor);
    node->setPosition(node->getPosition() +
                      eng::Vec2{size.width * (anchor.x - old.x), size.height * (anchor.y - old.y)});
}

// The type of the third argument picks the overload: a bool lands here, an int is taken as a
// z-order.
void GlobalVar::addChildFromParent(eng::Node* child, eng::Node* parent, bool centred) {
    const eng::Vec2 half = parent->getContentSize().centre();
    if (centred) {
        child->setPosition(child->getPosition() + half);
    } else {
        // Here child and parent positions share one space. With a 100 x 60 parent at (300, 200), a
        // child at (310, 220) ends at (60, 50) inside it.
        child->setPosition(child->getPosition() - parent->getPosition() + half);
    }
    parent->addChild(child->ref());
}

void GlobalVar::addChildFromParent(eng::Node* child, eng::Node* parent, int zOrder) {
    child->setPosition(child->getPosition() + parent->getContentSize().centre());
    parent->addChild(child->ref(), zOrder);
}

void GlobalVar::addChildFromParent(eng::Node* child, eng::Node* parent, float dx, float dy) {
    child->setPosition(parent->getContentSize().centre() + child->getPosition() + eng::Vec2{dx, dy});
    parent->addChild(child->ref());
}

void GlobalVar::addChildNodeToButton(eng::Sprite* sprite, eng::MenuItemSprite* button, bool keep, float dx,
                                     float dy) {
    eng::Node* normal = button->getNormalImage();
    eng::Node* pressed = button->getSelectedImage();
    const eng::Vec2 half = button->getContentSize().centre();
    // With keep set, the sprite's position is read in the button's own surroundings and dx and dy
    // are ignored. For a 200 x 80 button at (400, 100), a sprite at (420, 110) lands at (120, 50).
    const eng::Vec2 pos =
        keep ? half - button->getPosition() + sprite->getPosition() : half + eng::Vec2{dx, dy};

    // A node has one parent, so the pressed picture needs its own sprite. It copies picture,
    // scale, colour and anchor as they are now, and later changes to the original do not reach it.
    auto copy = eng::Sprite::create();
    if (auto frame = sprite->getSpriteFrame()) {
        copy->setSpriteFrame(frame);
    } else if (!sprite->frameName().empty()) {
        copy->initWithFile(sprite->frameName());
    }
    copy->setScale(sprite->getScaleX(), sprite->getScaleY());
    copy->setColor(sprite->getColor());
    copy->setAnchorPoint(sprite->getAnchorPoint());

    sprite->setPosition(pos);
    copy->setPosition(pos);
    if (normal) normal->addChild(sprite->ref());
    if (pressed) {
        // The pressed picture is greyed: its children grey with it.
        pressed->setCascadeColorEnabled(true);
        pressed->addChild(copy);
    }
}

void GlobalVar::shuffle(int* values, unsigned count) {
    if (count < 2) return;
    // Each place swaps with itself or a later one. With 4 values left the divisor is 536870912, so
    // r / divisor is 0 to 3. The loop ends while two values are left, because with one the + 1
    // would overflow an int.
    for (unsigned i = 0; i + 1 < count; ++i) {
        const int r = std::rand();
        const unsigned j = i + static_cast<unsigned>(r / (2147483647 / static_cast<int>(count - i) + 1));
        std::swap(values[i], values[j]);
    }
}

int GlobalVar::getRandom(int min, int max) {
    return eng::randomInt(min, max);
}

// Pads with zeros but never cuts: 7 in three digits is "007", and 1234 in three digits stays
// "1234".
std::string GlobalVar::formatWithDigits(int value, int digits) {
    const char* format = nullptr;
    switch (digits) {
        case 1:
            format = "%d";
            break;
        case 2:
            format = value <= 9 ? "0%d" : "%d";
            break;
        case 3:
            format = value <= 9 ? "00%d" : value <= 99 ? "0%d" : "%d";
            break;
        case 4:
            format = value <= 9 ? "000%d" : value <= 99 ? "00%d" : value <= 999 ? "0%d" : "%d";
            break;
        default:
            return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void GlobalVar::setLabelWithValue(eng::Label* label, int value, int digits) {
    // Leaves the label's present text alone, where formatWithDigits would hand back an empty
    // string and blank it.
    if (digits < 1 || digits > 4) return;
    label->setString(formatWithDigits(value, digits));
}

void GlobalVar::layerCleanup(eng::Node* layer) {
    // Holding each child while working: stopping an action may release the last other reference.
    const std::vector<eng::Ref<eng::Node>> snapshot = layer->getChildren();
    layer->unscheduleAllCallbacks();
    layer->stopAllActions();
    // Goes through the direct children only; this loop does not descend to their own children.
    for (const auto& child : snapshot) {
        child->stopAllActions();
        child->unscheduleAllCallbacks();
    }
}
