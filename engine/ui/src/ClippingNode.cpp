/*
 * Clips a subtree by bracketing the normal visit with a pushed world-space rectangle, which is
 * computed anew on each visit, so a moving stencil node needs no notification.
 */
#include "eng/ui/ClippingNode.h"

#include "eng/render/Renderer.h"
#include "eng/scene/RenderContext.h"

namespace eng {

Ref<ClippingNode> ClippingNode::create(Rect stencil) {
    auto n = std::make_shared<ClippingNode>();
    n->stencil_ = stencil;
    return n;
}

Ref<ClippingNode> ClippingNode::create(Ref<Node> stencil) {
    auto n = std::make_shared<ClippingNode>();
    n->stencilNode_ = std::move(stencil);
    return n;
}

Rect ClippingNode::getStencilRect() const {
    return stencilNode_ ? stencilNode_->getBoundingBox() : stencil_;
}

void ClippingNode::visit(RenderContext& ctx) {
    if (!isVisible()) return;
    const Rect world = (ctx.transform * getNodeToParentTransform()).applyRect(getStencilRect());
    // Push and pop must stay paired, so the early return comes before both.
    ctx.renderer.pushClip(world);
    Node::visit(ctx);
    ctx.renderer.popClip();
}

}  // namespace eng
