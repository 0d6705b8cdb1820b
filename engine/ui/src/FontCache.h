#pragma once
// Fonts opened through SDL_ttf, shared by all labels. A font is opened once per (file, pixel
// size, outline, direction) and kept for the rest of the run; labels only hold the pointer.

#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng::ui_detail {

// nullptr if the file cannot be opened as a font. rightToLeft: shaped as Arabic, right to left.
// Main thread only.
TTF_Font* openFont(const std::string& fullPath, int pixelSize, int outline = 0, bool rightToLeft = false);

// The font of a chain (full paths, the label's own first) that draws every character of a UTF-8
// text, or the first when none does; and whether the text is written right to left.
struct FontChoice {
    std::string path;
    bool rightToLeft = false;
};
FontChoice chooseFont(const std::string& text, const std::string& first,
                      const std::vector<std::string>& fallbacks, int pixelSize);

}  // namespace eng::ui_detail
