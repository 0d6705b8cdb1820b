#pragma once
// Draws its children only inside a stencil rectangle given in its own node space. The clip is the
// world-space bounding box of that rectangle, so it is exact unless the node is rotated.

#include "eng/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static Ref<ClippingNode> create(Rect stencil);

    void setStencilRect(Rect r) { stencil_ = r; }
    Rect getStencilRect() const { return stencil_; }

    const char* typeName() const override { return "ClippingNode"; }
    void visit(RenderContext& ctx) override;

private:
    Rect stencil_;
};

}  // namespace eng
