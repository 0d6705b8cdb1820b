#include "eng/render/Png.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

namespace {

// An SDL stream that collects what is written to it in memory, so that the encoder's output can
// be written to disk with every step checked (the encoder itself ignores failed writes).
size_t memoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

Sint64 memorySize(SDL_RWops* rw) {
    return Sint64(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
}

Sint64 memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only asking where the stream stands is meaningful for an append-only stream.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return memorySize(rw);
    return SDL_SetError("seek not supported");
}

int memoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

std::optional<std::vector<unsigned char>> encodePng(const Image& image) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()), image.width,
                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return std::nullopt;
    std::vector<unsigned char> bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->write = memoryWrite;
    rw->size = memorySize;
    rw->seek = memorySeek;
    rw->close = memoryClose;
    const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
    SDL_FreeSurface(surface);
    if (!ok || bytes.empty()) return std::nullopt;
    return bytes;
}

void removeQuietly(const std::string& path) {
    ::unlink(path.c_str());
}

}  // namespace

bool writeFileDurably(const std::string& path, const unsigned char* data, size_t size) {
    static std::atomic<unsigned> serial{0};
    const std::string tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        ENG_LOGW("could not create %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    auto fail = [&](const char* step, int err) {
        ENG_LOGW("could not write %s (%s): %s", path.c_str(), step, std::strerror(err));
        removeQuietly(tmp);
        return false;
    };
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail("write", err);
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("sync", err);
    }
    if (::close(fd) != 0) return fail("close", errno);
    // What the disk holds must be every byte: anything less is a broken file.
    struct stat st {};
    if (::stat(tmp.c_str(), &st) != 0) return fail("size", errno);
    if (st.st_size != off_t(size)) return fail("size", EIO);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename", errno);
    // The rename itself reaches the disk with the folder.
    const std::string folder =
        path.find('/') == std::string::npos ? "." : path.substr(0, path.rfind('/') + 1);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty() || image.pixels.size() < size_t(image.width) * size_t(image.height) * 4) return false;
    initImageOnce();
    auto bytes = encodePng(image);
    if (!bytes) {
        ENG_LOGW("could not encode %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return writeFileDurably(path, bytes->data(), bytes->size());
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
