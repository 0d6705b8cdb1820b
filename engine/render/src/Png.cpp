#include "eng/render/Png.h"

#include <SDL.h>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "eng/core/Files.h"
#include "eng/core/Log.h"

namespace eng {

namespace {

// PNGs go through libpng's simplified interface: straight RGBA8 in memory, no shared state between
// threads (decoders run on workers while the main thread makes surfaces and textures).
std::optional<std::vector<unsigned char>> encodePng(const Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr)) {
        ENG_LOGW("could not encode a PNG: %s", png.message);
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) {
        ENG_LOGW("could not encode a PNG: %s", png.message);
        return std::nullopt;
    }
    bytes.resize(size);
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
    auto bytes = encodePng(image);
    if (!bytes) return false;
    return writeFileDurably(path, bytes->data(), bytes->size());
}

std::optional<Image> loadPng(const std::vector<unsigned char>& bytes) {
    if (bytes.empty()) return std::nullopt;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // On failure libpng has already released what it held.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
    // 16-bit pictures are taken as sRGB like 8-bit ones, not as linear light.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    png.format = PNG_FORMAT_RGBA;
    Image image = Image::blank(int(png.width), int(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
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
