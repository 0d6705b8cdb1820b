#include "app/screen/ScreenGeometry.h"

#include <algorithm>
#include "app/GlobalVar.h"

#include "eng/director/Director.h"
#include "eng/sprite/Sprite.h"

void screen::choosePolicy() {
    auto& director = eng::Director::instance();
    // Set first because the visible width depends on it: a 2:1 screen shows 768 * 2 = 1536, more
    // than 1366.
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::FixedHeight);
    // Wider than the design (strictly): show all of it.
    if (director.getVisibleSize().width > kDesignWidth)
        director.setDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ShowAll);
}

void screen::recordGeometry() {
    GlobalVar::winSize = eng::Director::instance().getVisibleSize();
    const eng::Size win = eng::Director::instance().getVisibleSize();  // read afresh
    GlobalVar::relativeSize = {(win.width - kBaseWidth) * 0.5f, (win.height - kBaseHeight) * 0.5f};
}

float screen::keptInside(float x, float left, float right) {
    const float width = GlobalVar::winSize.width;
    // A piece wider than the screen keeps its centre where it was asked for: no place shows it whole.
    if (left + right + 2 * kEdgeMargin > width) return x;
    return std::clamp(x, kEdgeMargin + left, width - kEdgeMargin - right);
}

eng::Rect screen::pictureBox(const eng::Node& node) {
    eng::Rect local({0, 0}, node.getContentSize());
    if (auto* s = dynamic_cast<const eng::Sprite*>(&node); s && s->getSpriteFrame())
        local = s->getSpriteFrame()->trimmedRect();
    return node.getNodeToParentTransform().applyRect(local);
}

float screen::keepInside(eng::Node& node) {
    const eng::Rect box = pictureBox(node);
    const float x = node.getPositionX();
    const float moved = keptInside(x, x - box.minX(), box.maxX() - x) - x;
    node.setPositionX(x + moved);
    return moved;
}

void screen::shrinkToFit(eng::Node& node) {
    const float width = pictureBox(node).size.width;
    const float room = GlobalVar::winSize.width - 2 * kEdgeMargin;
    if (width > room) node.setScale(node.getScale() * room / width);
}

void screen::fitBaseLayout(eng::Node& layer, std::initializer_list<eng::Node*> keep) {
    const float width = GlobalVar::winSize.width;
    if (width >= kBaseWidth) return;
    const float s = width / kBaseWidth;
    const eng::Vec2 middle{width / 2, kBaseHeight / 2};
    const eng::Size size = layer.getContentSize();
    const eng::Vec2 anchor{layer.getAnchorPoint().x * size.width, layer.getAnchorPoint().y * size.height};
    // world = position + s * (local - anchor) = middle + s * (local - middle)
    const eng::Vec2 at = middle * (1 - s) + anchor * s;
    layer.setScale(s);
    layer.setPosition(at);
    // A kept node's place p in the layer's units must show at p in the world's.
    for (eng::Node* n : keep) {
        n->setScale(n->getScale() / s);
        n->setPosition(anchor + (n->getPosition() - at) * (1 / s));
    }
}
