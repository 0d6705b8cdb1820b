#include "eng/ui/ClippingNode.h"

#include "eng/render/Renderer.h"
#include "eng/scene/RenderContext.h"

namespace eng {

Ref<ClippingNode> ClippingNode::create(Rect stencil) {
    auto n = std::make_shared<ClippingNode>();
    n->stencil_ = stencil;
    return n;
}

void ClippingNode::visit(RenderContext& ctx) {
    if (!isVisible()) return;
    const Rect world = (ctx.transform * getNodeToParentTransform()).applyRect(stencil_);
    ctx.renderer.pushClip(world);
    Node::visit(ctx);
    ctx.renderer.popClip();
}

}  // namespace eng
