#include "eng/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "eng/core/Files.h"
#include "eng/core/Log.h"

namespace eng {

namespace {

void initImageOnce() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG); });
}

}  // namespace

bool savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) return false;
    initImageOnce();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    static std::atomic<unsigned> serial{0};
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    bool ok = IMG_SavePNG(surface, tmp.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ENG_LOGW("could not write %s: %s", path.c_str(), SDL_GetError());
        std::remove(tmp.c_str());
    }
    return ok;
}

std::optional<Image> loadPng(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return std::nullopt;
    initImageOnce();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return std::nullopt;
    SDL_Surface* loaded = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    Image image = Image::blank(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.pixels[size_t(y) * size_t(rgba->w) * 4], src + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

void releasePngThreadState() {
    SDL_TLSCleanup();
}

std::optional<Image> loadPngFile(const std::string& path) {
    auto bytes = Files::readBytes(path);
    if (!bytes) return std::nullopt;
    return loadPng(*bytes);
}

}  // namespace eng
