#include "eng/render/Renderer.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
std::atomic<uint64_t> nextRendererId{1};
}

Renderer::Renderer() : id_(nextRendererId++) {}

std::shared_ptr<Texture> Renderer::textureFor(const std::shared_ptr<const Image>& image) {
    if (!image || image->empty()) return nullptr;
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        // The address may have been reused by a newer image after the old one died.
        if (!it->second.image.expired() && it->second.image.lock() == image) return it->second.texture;
        textures_.erase(it);
    }
    auto texture = createTexture(*image);
    if (!texture) return nullptr;
    textures_[image.get()] = {image, texture};
    if (++insertsSincePurge_ >= 32) purgeTextureCache();
    return texture;
}

void Renderer::purgeTextureCache() {
    insertsSincePurge_ = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired())
            it = textures_.erase(it);
        else
            ++it;
    }
}

std::vector<Rect> alphaRects(const Image& image, int x, int y, int w, int h, uint8_t alpha, int most,
                             int smallest) {
    std::vector<Rect> found;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > image.width || y + h > image.height) return found;
    std::vector<uint8_t> solid(size_t(w) * size_t(h));
    for (int v = 0; v < h; ++v) {
        const uint8_t* row = &image.pixels[(size_t(y + v) * size_t(image.width) + size_t(x)) * 4];
        for (int u = 0; u < w; ++u)
            solid[size_t(v) * size_t(w) + size_t(u)] = row[size_t(u) * 4 + 3] == alpha;
    }
    // Row by row, the run of solid pixels above each column; the largest rectangle under that
    // skyline (a stack of rising runs) is the best ending on this row.
    std::vector<int> run(size_t(w) + 1), stack;
    stack.reserve(size_t(w) + 1);
    while (int(found.size()) < most) {
        long best = 0;
        Rect rect;
        std::fill(run.begin(), run.end(), 0);
        for (int v = 0; v < h; ++v) {
            for (int u = 0; u < w; ++u)
                run[size_t(u)] = solid[size_t(v) * size_t(w) + size_t(u)] ? run[size_t(u)] + 1 : 0;
            stack.clear();
            for (int u = 0; u <= w; ++u) {
                while (!stack.empty() && run[size_t(stack.back())] >= run[size_t(u)]) {
                    const int height = run[size_t(stack.back())];
                    stack.pop_back();
                    const int left = stack.empty() ? 0 : stack.back() + 1;
                    if (height >= smallest && u - left >= smallest && long(height) * (u - left) > best) {
                        best = long(height) * (u - left);
                        rect = Rect(float(left), float(v + 1 - height), float(u - left), float(height));
                    }
                }
                stack.push_back(u);
            }
        }
        if (best == 0) break;
        found.push_back(rect);
        for (int v = int(rect.minY()); v < int(rect.maxY()); ++v)
            std::fill_n(&solid[size_t(v) * size_t(w) + size_t(rect.minX())], size_t(rect.size.width),
                        uint8_t(0));
    }
    return found;
}

}  // namespace eng
