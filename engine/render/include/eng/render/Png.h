#pragma once
// PNG files in and out (straight-alpha RGBA8).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "eng/render/Renderer.h"

namespace eng {

// Writes the image with its alpha channel through writeFileDurably: true only when the whole
// picture is on disk under its name.
bool savePng(const Image& image, const std::string& path);
// Writes a file so that it is either whole or absent: into a temporary file beside it
// ("<path>.tmp<pid>-<n>"), every write, the sync and the close checked, the size on disk compared,
// and only then renamed into place. On any failure the temporary file is removed and false is
// returned; an earlier file of that name is left as it was.
bool writeFileDurably(const std::string& path, const unsigned char* data, size_t size);
// Decodes PNG bytes; safe to call on a worker thread.
std::optional<Image> loadPng(const std::vector<unsigned char>& bytes);
// Frees what PNG work left behind in the calling thread; worker threads call it before they end.
void releasePngThreadState();
// Reads and decodes an asset (relative to the asset roots) or an absolute path.
std::optional<Image> loadPngFile(const std::string& path);

}  // namespace eng
