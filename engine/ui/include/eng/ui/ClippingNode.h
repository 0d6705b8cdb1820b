#pragma once
// Draws its children only inside a stencil rectangle in its own node space: a rectangle given
// directly, or the bounding box of a stencil node (which is never drawn; it may move). The clip
// is the world-space bounding box of that rectangle, so it is exact unless the node is rotated.

#include "eng/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static Ref<ClippingNode> create(Rect stencil);
    // The stencil node's bounding box (in this node's space) is the clip.
    static Ref<ClippingNode> create(Ref<Node> stencil);

    void setStencilRect(Rect r) { stencil_ = r; }
    // The clip rectangle in this node's space.
    Rect getStencilRect() const;
    const Ref<Node>& getStencil() const { return stencilNode_; }

    const char* typeName() const override { return "ClippingNode"; }
    void visit(RenderContext& ctx) override;

private:
    Rect stencil_;
    Ref<Node> stencilNode_;
};

}  // namespace eng
