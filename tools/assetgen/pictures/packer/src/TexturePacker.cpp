/*
 * Trims pictures to their visible part, packs the trimmed sizes into square pages and writes the
 * frame list that describes a page. packFrames sorts the frames by area and offers each to the
 * pages' MaxRectsBin objects, which track the room left as a list of overlapping free rectangles.
 * A placement cuts that list with splitFree and then cleans it with prune. The even margins made
 * by trimAlpha let frameOffset halve its sums exactly, and plistText prints those offsets.
 */
#include "kelvara/TexturePacker.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <sstream>

namespace texpack {

// The bounds start inverted (minimum at the far edge, maximum at -1), so the first visible pixel
// sets all four and x1 < 0 afterwards means none was found.
Rect trimAlpha(const uint32_t* px, int width, int height, int stride) {
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        // Widening to size_t before multiplying keeps the row offset from overflowing int on a
        // large image.
        const uint32_t* row = px + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    Rect r;
    // For a blank 5 x 5 image this gives a 2 x 2 box at (1, 1), which the widening below turns
    // into 3 x 3.
    if (x1 < 0) {
        r.w = std::min(2, width);
        r.h = std::min(2, height);
        r.x = (width - r.w) / 2;
        r.y = (height - r.h) / 2;
    } else {
        r = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Widen by one pixel where needed so the offsets come out whole.
    if ((width - r.w) % 2 != 0) {
        // An odd difference means at least one spare column exists, so growing left is possible
        // whenever the right edge is already reached. With width 10 and visible columns 3 to 9, x
        // = 3 and w = 7 become x = 2 and w = 8.
        if (r.x + r.w < width)
            ++r.w;
        else
            --r.x, ++r.w;
    }
    if ((height - r.h) % 2 != 0) {
        if (r.y + r.h < height)
            ++r.h;
        else
            --r.y, ++r.h;
    }
    return r;
}

MaxRectsBin::MaxRectsBin(int width, int height) : width_(width), height_(height) {
    free_.push_back({0, 0, width, height});
}

// Picks the free rectangle that leaves the smallest gap on its tighter side, then on its longer
// side. For 50 x 40, a 100 x 50 space leaves 50 and 10 while a 60 x 60 space leaves 10 and 20; the
// short gaps tie at 10, so the second wins with 20 against 50. When nothing fits, best is left
// untouched.
bool MaxRectsBin::findPosition(int w, int h, Rect& best) const {
    int bestShort = INT_MAX, bestLong = INT_MAX;
    bool found = false;
    for (const Rect& f : free_) {
        if (f.w < w || f.h < h) continue;
        int lw = f.w - w, lh = f.h - h;
        int s = std::min(lw, lh), l = std::max(lw, lh);
        // Ties go to the top-most, then left-most spot, which keeps the pages compact.
        if (s < bestShort || (s == bestShort && l < bestLong) ||
            (s == bestShort && l == bestLong && (f.y < best.y || (f.y == best.y && f.x < best.x)))) {
            best = {f.x, f.y, w, h};
            bestShort = s;
            bestLong = l;
            found = true;
        }
    }
    return found;
}

bool MaxRectsBin::fits(int w, int h) const {
    Rect r;
    return findPosition(w, h, r);
}

// The free list must be split before it is pruned, because the strips from different free
// rectangles can contain one another. used_ and the extents grow by the size passed in, which from
// packFrames includes the padding.
bool MaxRectsBin::insert(int w, int h, Rect& out) {
    if (w <= 0 || h <= 0 || !findPosition(w, h, out)) return false;
    splitFree(out);
    prune();
    used_ += static_cast<long long>(w) * h;
    extentW_ = std::max(extentW_, out.x + w);
    extentH_ = std::max(extentH_, out.y + h);
    return true;
}

// Free rectangles overlap, so one placement can cut several of them. Each one hit is replaced by
// up to four strips that keep its full height or width. Placing 30 x 20 at the origin of a free
// 100 x 100 leaves {30, 0, 70, 100} and {0, 20, 100, 80}, which share a corner area. Rectangles
// that merely touch the placed one are kept whole.
void MaxRectsBin::splitFree(const Rect& u) {
    std::vector<Rect> next;
    next.reserve(free_.size() + 4);
    for (const Rect& f : free_) {
        bool overlap = u.x < f.x + f.w && u.x + u.w > f.x && u.y < f.y + f.h && u.y + u.h > f.y;
        if (!overlap) {
            next.push_back(f);
            continue;
        }
        if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
        if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - (u.x + u.w), f.h});
        if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
        if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - (u.y + u.h)});
    }
    free_.swap(next);
}

void MaxRectsBin::prune() {
    auto inside = [](const Rect& a, const Rect& b) {
        return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
    };
    std::vector<bool> drop(free_.size(), false);
    for (size_t i = 0; i < free_.size(); ++i) {
        if (drop[i]) continue;
        for (size_t j = 0; j < free_.size(); ++j) {
            if (i == j || drop[j]) continue;
            // Of two equal rectangles the earlier survives; without the index test both could be
            // seen as contained in the other. Skipping dropped entries loses nothing, since
            // whatever contained them also contains what lay inside them.
            if (inside(free_[i], free_[j]) && !(free_[i] == free_[j] && i < j)) {
                drop[i] = true;
                break;
            }
        }
    }
    std::vector<Rect> kept;
    for (size_t i = 0; i < free_.size(); ++i)
        if (!drop[i]) kept.push_back(free_[i]);
    free_.swap(kept);
}

PackResult packFrames(const std::vector<FrameInput>& frames, int pages, int maxSize, int padding) {
    PackResult res;
    res.frames.resize(frames.size());
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Larger areas come first, equal areas go by name, and the stable sort leaves equal names in
    // input order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        long long aa = static_cast<long long>(frames[a].trim.w) * frames[a].trim.h;
        long long bb = static_cast<long long>(frames[b].trim.w) * frames[b].trim.h;
        if (aa != bb) return aa > bb;
        return frames[a].name < frames[b].name;
    });
    // Each page keeps `padding` free on its right and bottom edges too; the last column then
    // needs no special case.
    std::vector<MaxRectsBin> bins;
    for (int p = 0; p < pages; ++p) bins.emplace_back(maxSize, maxSize);
    for (size_t idx : order) {
        const FrameInput& f = frames[idx];
        int w = f.trim.w + padding, h = f.trim.h + padding;
        // The page order is rebuilt for each frame because the last placement changed the loads.
        // Equal loads favour the lower page index.
        std::vector<int> byLoad(pages);
        std::iota(byLoad.begin(), byLoad.end(), 0);
        std::stable_sort(byLoad.begin(), byLoad.end(),
                         [&](int a, int b) { return bins[a].usedArea() < bins[b].usedArea(); });
        bool placed = false;
        for (int p : byLoad) {
            Rect r;
            if (bins[p].insert(w, h, r)) {
                // Writing to the original index restores input order whatever order the frames
                // were placed in.
                PlacedFrame& out = res.frames[idx];
                out.name = f.name;
                out.sourceW = f.sourceW;
                out.sourceH = f.sourceH;
                out.trim = f.trim;
                // The padding is split around the frame with the odd pixel at the left and top:
                // padding 3 puts 2 before the frame and 1 after it, so neighbours are still 3
                // apart.
                out.atlas = {r.x + padding / 2 + padding % 2, r.y + padding / 2 + padding % 2, f.trim.w,
                             f.trim.h};
                out.page = p;
                placed = true;
                break;
            }
        }
        if (!placed) {
            // Packing stops at the first frame that fits nowhere, leaving pageW and pageH empty
            // and the remaining frames at their defaults. Callers must check ok first.
            res.ok = false;
            res.error = "frame does not fit any page: " + f.name;
            return res;
        }
    }
    // Adding 1 and clearing the lowest bit rounds up to even: 37 becomes 38 and 38 stays 38. A
    // page without frames comes out as 2 x 2.
    for (auto& b : bins) {
        // Even sizes, at least 2 x 2, never above the limit.
        res.pageW.push_back(std::min(maxSize, std::max(2, (b.extentW() + 1) & ~1)));
        res.pageH.push_back(std::min(maxSize, std::max(2, (b.extentH() + 1) & ~1)));
    }
    return res;
}

// Works on doubled centres to stay in integers. A source width of 10 with trim x = 2 and w = 8
// gives (4 + 8 - 10) / 2 = 1, one pixel right of centre. The y terms are reversed because trim
// counts down from the top.
void frameOffset(const PlacedFrame& f, int& ox, int& oy) {
    ox = (2 * f.trim.x + f.trim.w - f.sourceW) / 2;
    oy = (f.sourceH - 2 * f.trim.y - f.trim.h) / 2;
}

namespace {
// Handles each input character once, so the ampersands it inserts are not escaped again. UTF-8
// bytes beyond ASCII pass through unchanged.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&':
                o += "&amp;";
                break;
            case '<':
                o += "&lt;";
                break;
            case '>':
                o += "&gt;";
                break;
            case '"':
                o += "&quot;";
                break;
            default:
                o += c;
        }
    }
    return o;
}
}  // namespace

std::string plistText(const std::vector<const PlacedFrame*>& frames, const std::string& textureFile,
                      int atlasW, int atlasH) {
    std::vector<const PlacedFrame*> sorted(frames);
    // Sorting a copy of the pointers leaves the caller's list alone and makes the text independent
    // of its order when names are unique.
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->name < b->name; });
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const PlacedFrame* f : sorted) {
        int ox, oy;
        frameOffset(*f, ox, oy);
        // rotated is false for every frame because the bins only try a rectangle in the
        // orientation given.
        o << "        <key>" << xmlEscape(f->name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << f->atlas.x << "," << f->atlas.y
          << "},{" << f->atlas.w << "," << f->atlas.h << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{" << ox << "," << oy << "}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{" << f->trim.x << "," << f->trim.y
          << "},{" << f->trim.w << "," << f->trim.h << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f->sourceW << "," << f->sourceH
          << "}</string>\n        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>size</key>\n        <string>{" << atlasW << "," << atlasH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureFile) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace texpack
