/*
 * Lays rendered pictures out as grids of labelled thumbnails and writes each grid to a PNG.
 * writeSheets and writeGroupSheets only gather pictures into Entry lists, and sheet does the
 * sorting, layout and drawing. An Entry borrows its cairo surface, so the Rendered objects must
 * stay alive until the call returns.
 */
#include "Sheets.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "Draw.h"

namespace pic {

namespace {
constexpr int kCellW = 230, kCellH = 200, kThumbW = 214, kThumbH = 160, kCols = 8;

struct Entry {
    std::string name;
    cairo_surface_t* surface;
    int w, h;
};

void sheet(const std::filesystem::path& path, const std::string& title, std::vector<Entry> entries) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    // Rounds up, so 9 entries give (9 + 7) / 8 = 2 rows. An empty list still gets one row and
    // yields a sheet with just its title.
    int rows = std::max(1, static_cast<int>((entries.size() + kCols - 1) / kCols));
    int W = kCols * kCellW, H = rows * kCellH + 50;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(s);
    setColor(cr, hex(0x40444c));
    cairo_paint(cr);
    TextStyle ts;
    ts.size = 28;
    ts.family = "DejaVu Sans";
    drawText(cr, title, W / 2.0, 25, ts);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        // The tenth entry (i = 9) falls in column 1 of row 1, so its thumbnail starts at x0 = 230
        // + 8 = 238 and y0 = 50 + 200 + 4 = 254.
        double x0 = (i % kCols) * kCellW + (kCellW - kThumbW) / 2.0, y0 = 50 + (i / kCols) * kCellH + 4;
        // checkerboard shows transparency
        for (int cy = 0; cy < kThumbH; cy += 10)
            for (int cx = 0; cx < kThumbW; cx += 10) {
                setColor(cr, ((cx + cy) / 10) % 2 ? hex(0xcccccc) : hex(0xeeeeee));
                cairo_rectangle(cr, x0 + cx, y0 + cy, 10, 10);
                cairo_fill(cr);
            }
        // The cap of 1.0 keeps small pictures at their real size. A 428x160 picture gets k = 0.5,
        // becomes 214x80 and is centred 40 below the top of its box.
        double k = std::min({static_cast<double>(kThumbW) / e.w, static_cast<double>(kThumbH) / e.h, 1.0});
        cairo_save(cr);
        cairo_translate(cr, x0 + (kThumbW - e.w * k) / 2, y0 + (kThumbH - e.h * k) / 2);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, e.surface, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        TextStyle ns;
        ns.family = "DejaVu Sans";
        ns.weight = 400;
        ns.size = 11;
        ns.maxW = kCellW - 6;
        ns.maxH = 30;
        auto slash = e.name.rfind('/');
        std::string label = (slash == std::string::npos ? e.name : e.name.substr(slash + 1)) + " " +
                            std::to_string(e.w) + "x" + std::to_string(e.h);
        drawText(cr, label, x0 + kThumbW / 2.0, y0 + kThumbH + 16, ns);
    }
    cairo_destroy(cr);
    writePng(path, s);
    cairo_surface_destroy(s);
}
}  // namespace

void writeSheets(const std::filesystem::path& dir, const std::vector<PackSummary>& packs,
                 const std::vector<std::pair<const Picture*, const Rendered*>>& loose) {
    for (const auto& p : packs) {
        std::vector<Entry> e;
        for (auto& [f, r] : p.frames) e.push_back({f.name, r->surface.get(), f.sourceW, f.sourceH});
        sheet(dir / (p.name + ".png"), p.name + "  " + std::to_string(p.w) + "x" + std::to_string(p.h), e);
    }
    std::vector<Entry> e;
    for (auto& [pc, r] : loose) e.push_back({pc->name, r->surface.get(), pc->w, pc->h});
    sheet(dir / "files.png", "loose files", e);
}

void writeGroupSheets(const std::filesystem::path& dir, const std::vector<Picture>& pics,
                      const std::vector<Rendered>& imgs) {
    std::map<std::string, std::vector<Entry>> groups;
    // pics and imgs are matched by index, so imgs must hold one rendering per picture in the same
    // order.
    for (size_t i = 0; i < pics.size(); ++i)
        groups[pics[i].group].push_back({pics[i].name, imgs[i].surface.get(), pics[i].w, pics[i].h});
    for (auto& [g, e] : groups) sheet(dir / ("group-" + g + ".png"), g, e);
}

}  // namespace pic
