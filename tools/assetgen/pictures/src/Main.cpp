// assetgen_pictures: draws every picture of the game, packs the frames into the texture packs,
// writes the loose pictures, skeletons and fonts, and on request the contact sheets.
//
//   assetgen_pictures --out DIR [--sheets DIR] [--inks FILE] [--jobs N] [--list]
//
// --inks writes where texts and the cast's faces lie in each picture (name, text|face, x, y, w, h
// in pixels, origin top-left, one box a line) for the screens' layout check.

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "Fonts.h"
#include "Output.h"
#include "Registry.h"
#include "Sheets.h"
#include "kelvara/TexturePacker.h"

namespace fs = std::filesystem;
using namespace pic;

namespace {

// The number of pages in the shared packing run, and so of the "Kelvara-N" packs written, numbered
// 0 to 14.
constexpr int kGamePacks = 15;
constexpr int kMaxAtlas = 2048;
constexpr int kPadding = 2;

// Threads take the next free index from a shared counter, so a slow picture holds up one thread
// only. The result is sized beforehand and each index is handed out once, so no two threads write
// the same slot and no lock is needed. Results keep the order of pics, on which the code below
// relies when it uses one index for both. Recipes run at the same time, so a draw function must
// not change shared state unguarded. At least one job is needed, or nothing is drawn.
std::vector<Rendered> renderAll(const std::vector<Picture>& pics, int jobs) {
    std::vector<Rendered> out(pics.size());
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (size_t i; (i = next.fetch_add(1)) < pics.size();) out[i] = render(pics[i]);
    };
    std::vector<std::thread> pool;
    for (int j = 0; j < jobs; ++j) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    return out;
}

// One line of the ink table a box: picture name, kind, box in pixels (origin top-left).
void addInks(std::string& table, const std::string& name, const Rendered& img) {
    // A picture without ink boxes adds no line. Fields are split by tabs, so names must not
    // contain one.
    for (const auto& [kind, f] : img.inks)
        table += name + "\t" + inkKindName(kind) + "\t" + std::to_string(f.x) + "\t" + std::to_string(f.y) +
                 "\t" + std::to_string(f.w) + "\t" + std::to_string(f.h) + "\n";
}

// The skeleton's parts on one page (untrimmed, as the skeleton gives their sizes), its atlas text and
// its skeleton text. Its parts' inks go in the table as "<base>.json#<part>".
bool writeSkeleton(const fs::path& root, const Skeleton& sk, std::string& inkTable) {
    std::vector<Rendered> imgs;
    std::vector<texpack::FrameInput> in;
    for (const auto& part : sk.parts) {
        imgs.push_back(render({part.name, part.w, part.h, part.draw, "", true, ""}));
        addInks(inkTable, sk.base + ".json#" + part.name, imgs.back());
        // The trim box is the whole part. The atlas text below depends on this when it writes the
        // same numbers for size and orig and an offset of 0, 0.
        in.push_back({part.name, part.w, part.h, {0, 0, part.w, part.h}});
    }
    // All parts must fit on a single page; otherwise the run stops with the packer's message.
    texpack::PackResult res = texpack::packFrames(in, 1, kMaxAtlas, kPadding);
    if (!res.ok) {
        std::fprintf(stderr, "assetgen_pictures: %s: %s\n", sk.base.c_str(), res.error.c_str());
        return false;
    }
    std::vector<const texpack::PlacedFrame*> placed;
    std::vector<const Rendered*> src;
    // Pointers into imgs are taken only now, after the last push_back, as a growing vector would
    // move its elements. Frame i is paired with part i, so the packer's result must be in input
    // order.
    for (size_t i = 0; i < res.frames.size(); ++i) {
        placed.push_back(&res.frames[i]);
        src.push_back(&imgs[i]);
    }
    // The atlas names its page by file name alone, without the folder of sk.base, since both are
    // written side by side.
    std::string page = fs::path(sk.base).filename().string() + ".png";
    if (!writeAtlas(root / (sk.base + ".png"), res.pageW[0], res.pageH[0], placed, src)) return false;
    std::string atlas = page + "\nsize: " + std::to_string(res.pageW[0]) + "," +
                        std::to_string(res.pageH[0]) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const auto* f : placed) {
        atlas += f->name + "\n  rotate: false\n  xy: " + std::to_string(f->atlas.x) + ", " +
                 std::to_string(f->atlas.y) + "\n  size: " + std::to_string(f->atlas.w) + ", " +
                 std::to_string(f->atlas.h) + "\n  orig: " + std::to_string(f->atlas.w) + ", " +
                 std::to_string(f->atlas.h) + "\n  offset: 0, 0\n  index: -1\n";
    }
    writeTextFile(root / (sk.base + ".atlas"), atlas);
    writeTextFile(root / (sk.base + ".json"), sk.json);
    return true;
}

// Sorts the packed pictures into groups by index, packs each group and writes an image and a plist
// for every page. The summary receives one entry a page, the game packs first and then the named
// packs in alphabetical order, as the map keeps them. It refers to the images in imgs, so that
// vector must stay alive and unchanged while the summary is in use. The first failure ends the
// work and leaves the files already written in place.
bool writePacks(const fs::path& root, const std::vector<Picture>& pics, const std::vector<Rendered>& imgs,
                std::vector<PackSummary>& summary) {
    // Group the packed pictures by target: the game packs share one packing run.
    std::map<std::string, std::vector<size_t>> named;
    std::vector<size_t> game;
    for (size_t i = 0; i < pics.size(); ++i) {
        if (pics[i].loose) continue;
        // An empty pack name means the shared game packs; any other name gets a pack of its own.
        if (pics[i].pack.empty())
            game.push_back(i);
        else
            named[pics[i].pack].push_back(i);
    }
    // Packs the pictures listed in idx onto the given number of pages; names needs an entry for
    // each page. Position k in the result stands for picture idx[k], which is how a placed frame
    // finds its pixels again.
    auto run = [&](const std::vector<size_t>& idx, int pages, const std::vector<std::string>& names) {
        std::vector<texpack::FrameInput> in;
        for (size_t i : idx) in.push_back({pics[i].name, pics[i].w, pics[i].h, imgs[i].trim});
        texpack::PackResult res = texpack::packFrames(in, pages, kMaxAtlas, kPadding);
        if (!res.ok) {
            std::fprintf(stderr, "assetgen_pictures: %s\n", res.error.c_str());
            return false;
        }
        // Each page picks out its own frames, keeping onPage and sources in step so that entry k
        // of both is the same picture. A page that received no frame goes through the same steps
        // and still gets its files and its summary entry.
        for (int p = 0; p < pages; ++p) {
            std::vector<const texpack::PlacedFrame*> onPage;
            std::vector<const Rendered*> sources;
            for (size_t k = 0; k < res.frames.size(); ++k) {
                if (res.frames[k].page != p) continue;
                onPage.push_back(&res.frames[k]);
                sources.push_back(&imgs[idx[k]]);
            }
            const std::string& name = names[p];
            if (!writeAtlas(root / "tpack" / (name + ".png"), res.pageW[p], res.pageH[p], onPage, sources))
                return false;
            writeTextFile(root / "tpack" / (name + ".plist"),
                          texpack::plistText(onPage, name + ".png", res.pageW[p], res.pageH[p]));
            PackSummary s{name, res.pageW[p], res.pageH[p], {}};
            for (size_t k = 0; k < onPage.size(); ++k) s.frames.push_back({*onPage[k], sources[k]});
            summary.push_back(std::move(s));
        }
        return true;
    };
    std::vector<std::string> gameNames;
    for (int p = 0; p < kGamePacks; ++p) gameNames.push_back("Kelvara-" + std::to_string(p));
    if (!run(game, kGamePacks, gameNames)) return false;
    // A named pack has exactly one page, so its pictures must all fit there; the game packs alone
    // may spread over several.
    for (auto& [pack, idx] : named)
        if (!run(idx, 1, {pack})) return false;
    return true;
}

}  // namespace

// Reads the options, builds the registry, draws all pictures in memory and only then writes. The
// exit code is 2 for a wrong command line, 1 for a failure during the work and 0 otherwise. The
// vector imgs must not change after drawing, because the pack summary and the loose list point
// into it until the sheets are done.
int main(int argc, char** argv) {
    fs::path out, sheets, inks;
    // The standard lets hardware_concurrency return 0 when the count is unknown, hence the floor
    // of 1.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option that needs a value matches only when another argument follows, so a final
        // "--out" alone falls through to the usage text. For --jobs, atoi turns a word into 0,
        // which is raised to 1.
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--sheets" && i + 1 < argc)
            sheets = argv[++i];
        else if (a == "--inks" && i + 1 < argc)
            inks = argv[++i];
        else if (a == "--jobs" && i + 1 < argc)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--list")
            list = true;
        else {
            std::fprintf(
                stderr,
                "usage: assetgen_pictures --out DIR [--sheets DIR] [--inks FILE] [--jobs N] [--list]\n");
            return 2;
        }
    }
    Registry& reg = Registry::instance();
    reg.build();
    const auto& pics = reg.pictures();
    // Listing comes before the check for --out, so it works without an output folder and draws
    // nothing.
    if (list) {
        for (const auto& p : pics)
            std::printf("%s %s %dx%d\n", p.loose ? "file" : (p.pack.empty() ? "frame" : p.pack.c_str()),
                        p.name.c_str(), p.w, p.h);
        for (const auto& t : reg.texts()) std::printf("text %s\n", t.path.c_str());
        return 0;
    }
    if (out.empty()) {
        std::fprintf(stderr, "assetgen_pictures: --out is required\n");
        return 2;
    }
    // Names must be unique: two recipes for one name would make one of them vanish.
    {
        // This check runs before any drawing, so a duplicate stops the program with nothing
        // written. It covers loose and packed pictures together.
        std::map<std::string, int> seen;
        for (const auto& p : pics)
            if (++seen[p.name] > 1) {
                std::fprintf(stderr, "assetgen_pictures: duplicate picture %s\n", p.name.c_str());
                return 1;
            }
    }
    std::vector<Rendered> imgs = renderAll(pics, jobs);
    std::vector<PackSummary> summary;
    if (!writePacks(out, pics, imgs, summary)) return 1;
    std::vector<std::pair<const Picture*, const Rendered*>> loose;
    for (size_t i = 0; i < pics.size(); ++i) {
        if (!pics[i].loose) continue;
        if (!writeLoose(out / pics[i].name, imgs[i])) return 1;
        loose.push_back({&pics[i], &imgs[i]});
    }
    for (const auto& t : reg.texts()) writeTextFile(out / t.path, t.make());
    std::string inkTable;
    // Lines for all pictures, packed or loose, come first in registry order; writeSkeleton then
    // appends those of its parts. The table is therefore saved only after the skeletons, though it
    // is gathered even when --inks is absent.
    for (size_t i = 0; i < pics.size(); ++i) addInks(inkTable, pics[i].name, imgs[i]);
    for (const auto& sk : reg.skeletons())
        if (!writeSkeleton(out, sk, inkTable)) return 1;
    if (!linkFonts(out)) return 1;
    if (!inks.empty()) writeTextFile(inks, inkTable);
    if (!sheets.empty()) {
        writeSheets(sheets, summary, loose);
        writeGroupSheets(sheets, pics, imgs);
        for (const auto& sk : reg.skeletons()) {
            // A skeleton without a preview function gets no sheet. Previews are drawn here, on one
            // thread, and only when sheets were asked for.
            if (!sk.preview) continue;
            Rendered r = render({sk.base, sk.previewW, sk.previewH, sk.preview, "", true, ""});
            writePng(sheets / ("skeleton-" + fs::path(sk.base).filename().string() + ".png"),
                     r.surface.get());
        }
    }
    // The last count covers loose pictures and text files; skeleton files and font links are not
    // in it.
    std::printf("assetgen_pictures: %zu pictures, %zu packs, %zu files\n", pics.size(), summary.size(),
                loose.size() + reg.texts().size());
    return 0;
}
