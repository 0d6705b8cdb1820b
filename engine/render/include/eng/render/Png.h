#pragma once
// PNG files in and out (straight-alpha RGBA8).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "eng/render/Renderer.h"

namespace eng {

// Writes the image with its alpha channel through Files::writeFileDurably: true only when the whole
// picture is on disk under its name.
bool savePng(const Image& image, const std::string& path);
// Decodes PNG bytes; safe to call on a worker thread.
std::optional<Image> loadPng(const std::vector<unsigned char>& bytes);
// Frees what PNG work left behind in the calling thread; worker threads call it before they end.
void releasePngThreadState();
// Reads and decodes an asset (relative to the asset roots) or an absolute path.
std::optional<Image> loadPngFile(const std::string& path);

}  // namespace eng
