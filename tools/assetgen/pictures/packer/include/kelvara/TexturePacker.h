#pragma once
// Texture packing for the asset generator: transparent-border trimming, MaxRects placement into
// fixed-size bins and the frame-list (property list, format 2) text the engine reads.

#include <cstdint>
#include <string>
#include <vector>

namespace texpack {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// Smallest rectangle holding every pixel with alpha > 0 of a 32-bit image whose alpha is the top
// byte (cairo ARGB32). It is widened so that (width - w) and (height - h) are even, keeping the
// recorded offsets whole numbers. A fully transparent image keeps a 2 x 2 (or smaller) centre.
Rect trimAlpha(const uint32_t* pixels, int width, int height, int strideInPixels);

// One bin filled by the MaxRects method (best short side fit); deterministic for a given order.
class MaxRectsBin {
public:
    MaxRectsBin(int width, int height);
    // Places a w x h rectangle; false when it does not fit anywhere.
    bool insert(int w, int h, Rect& out);
    // Whether a w x h rectangle would fit, without placing it.
    bool fits(int w, int h) const;
    long long usedArea() const { return used_; }
    // Right and bottom edge of everything placed so far.
    int extentW() const { return extentW_; }
    int extentH() const { return extentH_; }

private:
    bool findPosition(int w, int h, Rect& best) const;
    void splitFree(const Rect& placed);
    void prune();

    int width_, height_;
    std::vector<Rect> free_;
    long long used_ = 0;
    int extentW_ = 0, extentH_ = 0;
};

struct FrameInput {
    std::string name;
    int sourceW = 0, sourceH = 0;  // original picture size
    Rect trim;                     // visible part inside the original, origin top-left
};

struct PlacedFrame {
    std::string name;
    int sourceW = 0, sourceH = 0;
    Rect trim;
    Rect atlas;  // where the trimmed part sits in its atlas
    int page = 0;
};

struct PackResult {
    std::vector<PlacedFrame> frames;  // in input order
    std::vector<int> pageW, pageH;    // size of every page
    bool ok = true;                   // false when a frame fits no page
    std::string error;
};

// Spreads frames over `pages` atlases of at most maxSize x maxSize. Frames are placed largest first
// into the page with the least area used that still has room, so every page gets work and the
// result depends only on the input. `padding` transparent pixels separate frames.
PackResult packFrames(const std::vector<FrameInput>& frames, int pages, int maxSize, int padding);

// The centre of the trimmed part minus the centre of the original, y up.
void frameOffset(const PlacedFrame& f, int& ox, int& oy);

// The frame-list text for one atlas page.
std::string plistText(const std::vector<const PlacedFrame*>& frames, const std::string& textureFile,
                      int atlasW, int atlasH);

}  // namespace texpack
