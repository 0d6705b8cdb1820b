#pragma once
// Drawing a node tree into a picture: card pictures and screenshots.

#include <functional>
#include <string>

#include "eng/render/Renderer.h"
#include "eng/scene/Node.h"

namespace eng {

// Draws the node (with its own transform, as if it were the root) into a w x h transparent target
// of the current render device (a temporary offscreen one if there is none). view maps the
// root's space into the target's pixels (origin bottom-left).
Image renderNode(Node& node, int w, int h, const Affine& view = Affine::identity());

// Renders now, writes the PNG on a worker thread and calls done(ok, full path) on the main thread.
// A relative path is taken inside the writable directory.
void saveNodeToPng(Node& node, int w, int h, const std::string& path,
                   std::function<void(bool ok, std::string path)> done);

}  // namespace eng
