// A hundred labels whose text changes every frame, drawn through our labels against the plainest
// careful SDL_ttf program: each label's line rendered by TTF_RenderUTF8_Blended into a surface,
// copied into the label's own texture (made again only when the line outgrows it) and drawn.
// Frames interleaved ours/raw on the same renderer (callgrind: --toggle-collect='*drawOurLabels*'
// and '*drawRaw*' give each side's instructions); "ratio" is ours/raw per frame, and on the
// software renderer "differing_px" counts the pixels in which the two frames differ.

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchDevice.h"
#include "eng/scene/RenderContext.h"
#include "eng/ui/Label.h"

namespace {

using namespace eng;
using namespace bench;

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kSize = 30;

// Label i's text at frame f: a word and a number that changes every frame.
std::string textOf(int i, int64_t f) {
    static const char* const words[] = {"Bintang", "Skor", "Waktu", "Koin", "Star"};
    return std::string(words[i % 5]) + " " + std::to_string((f * 37 + i * 1013) % 100000);
}

// Bottom-left corner of label i, whole pixels.
Vec2 placeOf(int i) {
    return {float(10 + (i % 5) * 270), float(10 + (i / 5) * 37)};
}

struct RawLabel {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;  // the texture's size
};

void drawRaw(SDL_Renderer* r, TTF_Font* font, std::vector<RawLabel>& labels, int64_t f) {
    SDL_SetRenderDrawColor(r, 20, 30, 40, 255);
    SDL_RenderClear(r);
    const int skip = TTF_FontLineSkip(font);
    for (int i = 0; i < int(labels.size()); ++i) {
        RawLabel& l = labels[size_t(i)];
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, textOf(i, f).c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        if (!l.tex || s->w > l.w || s->h > l.h) {
            if (l.tex) SDL_DestroyTexture(l.tex);
            l.tex = SDL_CreateTexture(r, s->format->format, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
            SDL_SetTextureBlendMode(l.tex, SDL_BLENDMODE_BLEND);
            l.w = s->w, l.h = s->h;
        }
        const SDL_Rect src{0, 0, s->w, s->h};
        SDL_UpdateTexture(l.tex, &src, s->pixels, s->pitch);
        const Vec2 p = placeOf(i);
        const SDL_Rect dst{int(p.x), kH - int(p.y) - skip, s->w, s->h};
        SDL_RenderCopy(r, l.tex, &src, &dst);
        SDL_FreeSurface(s);
    }
    SDL_RenderFlush(r);
}

// Our frame: every label told its new text, then the tree drawn.
void drawOurLabels(RenderDevice& device, Node& root, std::vector<Ref<Label>>& labels, int64_t f) {
    for (int i = 0; i < int(labels.size()); ++i) labels[size_t(i)]->setString(textOf(i, f));
    device.beginFrame({20, 30, 40, 255});
    RenderContext ctx(device.renderer());
    root.visit(ctx);
    SDL_RenderFlush(static_cast<SDL_Renderer*>(device.nativeRenderer()));
}

void labelBench(benchmark::State& state, bool window) {
    const int n = int(state.range(0));
    auto device = openDevice(state, window, "bench_labels");
    if (!device) return;
    device->setDesignToPixels(1, {0, 0});
    auto* r = static_cast<SDL_Renderer*>(device->nativeRenderer());

    auto root = Node::create();
    std::vector<Ref<Label>> ours;
    for (int i = 0; i < n; ++i) {
        auto l = Label::create(textOf(i, 0), kFont, kSize);
        l->setAnchorPoint({0, 0});
        l->setPosition(placeOf(i));
        root->addChild(l);
        ours.push_back(l);
    }
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* font = TTF_OpenFont(kFont, kSize);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);  // as our labels do
    std::vector<RawLabel> raw(static_cast<size_t>(n));

    int64_t frame = 0;
    auto drawOurs = [&] { drawOurLabels(*device, *root, ours, frame); };
    auto drawTheRaw = [&] { drawRaw(r, font, raw, frame); };

    if (!window) {  // both frames of the same texts
        frame = 7;
        state.counters["differing_px"] = double(differingPixels(r, drawOurs, drawTheRaw));
    }
    interleave(state, r, drawOurs, drawTheRaw, [&] { ++frame; });
    for (auto& l : raw)
        if (l.tex) SDL_DestroyTexture(l.tex);
    TTF_CloseFont(font);
    state.SetLabel(rendererName(*device));
}

void BM_Offscreen_Labels(benchmark::State& state) {
    labelBench(state, false);
}
void BM_Window_Labels(benchmark::State& state) {
    labelBench(state, true);
}

}  // namespace

BENCHMARK(BM_Offscreen_Labels)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Window_Labels)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();
