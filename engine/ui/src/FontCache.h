#pragma once
// Fonts opened through SDL_ttf, shared by all labels. A font is opened once per (file, pixel
// size, outline) and kept for the rest of the run; labels only hold the pointer.

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng::ui_detail {

// nullptr if the file cannot be opened as a font. Main thread only.
TTF_Font* openFont(const std::string& fullPath, int pixelSize, int outline = 0);

}  // namespace eng::ui_detail
