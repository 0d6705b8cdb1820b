#pragma once
// A rectangle shaded horizontally from a left colour to a right colour. Each end keeps its own
// alpha; the node's opacity and colour multiply both ends.

#include "eng/ui/LayerColor.h"

namespace eng {

class LayerGradient : public LayerColor {
public:
    static Ref<LayerGradient> create(Color4B left, Color4B right);
    static Ref<LayerGradient> create(Color4B left, Color4B right, Size size);

    void setStartColor(Color4B c) { left_ = c; }
    void setEndColor(Color4B c) { right_ = c; }
    Color4B getStartColor() const { return left_; }
    Color4B getEndColor() const { return right_; }

    const char* typeName() const override { return "LayerGradient"; }
    void draw(RenderContext& ctx) override;

private:
    Color4B left_, right_;
};

}  // namespace eng
