/*
 * Gives each renderer its own id and caches one texture per image, keyed by address and paired
 * with a weak reference, so the cache keeps no image alive.
 */
#include "eng/render/Renderer.h"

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
    // Entries of dead images are swept out on every 32nd insertion, so they cannot pile up between
    // explicit purges.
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

}  // namespace eng
