#pragma once
// What a node's draw() receives: the renderer, the node's world transform and its displayed
// opacity and colour (after the cascading of its ancestors).

#include "eng/core/Math.h"

namespace eng {

class Renderer;

class RenderContext {
public:
    explicit RenderContext(Renderer& r) : renderer(r) {}
    Renderer& renderer;
    Affine transform;       // node space -> world (design) space
    uint8_t opacity = 255;  // displayed opacity of the node being drawn
    Color3B color = Color3B::white();
    // Opacity and colour a child inherits when its parent cascades them.
    uint8_t inheritedOpacity = 255;
    Color3B inheritedColor = Color3B::white();
};

}  // namespace eng
