#pragma once
// A filled rectangle as large as the node's content size. Its colour is the node's colour and its
// alpha the node's opacity, so tints and fades act on it; at opacity 0 it draws nothing and
// still serves as a touch area.

#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

class LayerColor : public Node {
public:
    static Ref<LayerColor> create(Color4B colour, float width, float height);
    static Ref<LayerColor> create(Color4B colour, Size size) {
        return create(colour, size.width, size.height);
    }

    void setBlendMode(BlendMode b) { blend_ = b; }
    BlendMode getBlendMode() const { return blend_; }
    void changeWidth(float w) { setContentSize({w, getContentSize().height}); }
    void changeHeight(float h) { setContentSize({getContentSize().width, h}); }
    void changeWidthAndHeight(float w, float h) { setContentSize({w, h}); }

    const char* typeName() const override { return "LayerColor"; }
    void draw(RenderContext& ctx) override;

protected:
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace eng
