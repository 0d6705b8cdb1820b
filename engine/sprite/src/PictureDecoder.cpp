/*
 * Hands out picture frames sized from the PNG header alone and fills in their pixels later. The
 * main thread makes the frame, keeps it on the shelf and posts a job; the worker reads, checks and
 * decodes the file, then posts the pixels back to the main thread. A stamp of the file decides
 * both whether a kept frame may be reused and whether the worker still finds the version the job
 * was made for. The shelf has no lock, so it must stay on the main thread.
 */
#include "eng/sprite/PictureDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <unordered_map>
#include <vector>

#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/core/Threads.h"
#include "eng/core/Worker.h"
#include "eng/render/Png.h"
#include "eng/render/PngHeader.h"

namespace eng {

namespace {

// Which version of a file a frame shows: a download replaces the file under the same name.
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return {st.st_dev, st.st_ino, st.st_size, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<Stamp> stampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return stampOf(st);
}

struct Job {
    std::string path;
    PictureLimits limits;
    Stamp stamp;
    // Weak, so a queued job does not keep alive a picture that nobody shows any more.
    std::weak_ptr<FramePicture> picture;
};

// The bytes of the file when it is still the version the job was made for and within its limit.
std::optional<std::vector<unsigned char>> readJob(const Job& job) {
    const int fd = ::open(job.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<unsigned char>> out;
    // The stamp is taken from the open descriptor, not the path, so the bytes read belong to the
    // file that was compared even if the path is replaced meanwhile.
    if (::fstat(fd, &st) == 0 && stampOf(st) == job.stamp && size_t(st.st_size) <= job.limits.maxBytes) {
        std::vector<unsigned char> bytes(size_t(st.st_size));
        size_t got = 0;
        // One read may return fewer bytes than asked for. An early end or an error leaves got
        // short, and the job then yields nothing.
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        if (got == bytes.size()) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

std::shared_ptr<const Image> decode(const Job& job) {
    auto bytes = readJob(job);
    if (!bytes) return nullptr;
    // The header was read on the main thread; the chunks are walked here, before the decoder.
    if (!checkOutsidePng(bytes->data(), bytes->size(), job.limits.maxWidth, job.limits.maxHeight))
        return nullptr;
    auto image = loadPng(*bytes);
    if (!image) return nullptr;
    return std::make_shared<const Image>(std::move(*image));
}

// Never destroyed: the thread ends with its stage at exit (eng/core/Threads.h).
Worker& decoder() {
    static Worker* w =
        new Worker({"picture decoder", threads::Stage::Workers, {}, [] { releasePngThreadState(); }});
    return *w;
}

// A frame nobody holds any more is not worth decoding.
void decodeJob(const Job& job) {
    auto image = job.picture.expired() ? nullptr : decode(job);
    if (image) {
        // The frame may be dropped while this waits in the queue, so the picture is locked again
        // only when the pixels are set.
        main_thread::post([picture = job.picture, image] {
            if (auto p = picture.lock()) p->setPixels(image);
        });
    } else if (!job.picture.expired()) {
        ENG_LOGW("%s: the picture does not decode", job.path.c_str());
    }
}

// The frames handed out, by path (main thread only).
struct Kept {
    Stamp stamp;
    Ref<SpriteFrame> frame;
    uint64_t used = 0;
};

struct Shelf {
    std::unordered_map<std::string, Kept> byPath;
    uint64_t clock = 0;

    void keep(const std::string& path, Kept kept) {
        byPath[path] = std::move(kept);
        // The entry just added carries the highest clock value and so survives. With 48 entries
        // used at 1 to 48, a 49th comes in at 49 and the one used at 1 goes.
        while (byPath.size() > PictureDecoder::kMaxKept) {
            auto oldest = std::min_element(byPath.begin(), byPath.end(), [](const auto& a, const auto& b) {
                return a.second.used < b.second.used;
            });
            byPath.erase(oldest);
        }
    }
};

Shelf& shelf() {
    static Shelf s;
    return s;
}

}  // namespace

Ref<SpriteFrame> PictureDecoder::frame(const std::string& path, const PictureLimits& limits) {
    Shelf& s = shelf();
    const auto stamp = stampOf(path);
    if (!stamp || size_t(stamp->size) > limits.maxBytes) {
        s.byPath.erase(path);
        return nullptr;
    }
    // A frame whose decoding failed is found here too, so an unchanged file is not decoded again
    // while its entry is kept.
    if (auto it = s.byPath.find(path); it != s.byPath.end() && it->second.stamp == *stamp) {
        it->second.used = ++s.clock;
        return it->second.frame;
    }
    const auto size = readPngFileSize(path);
    if (!size || !pngFits(*size, limits.maxWidth, limits.maxHeight)) {
        s.byPath.erase(path);
        return nullptr;
    }
    auto picture = std::make_shared<FramePicture>(int(size->width), int(size->height));
    auto frame = SpriteFrame::createWithImage(path, picture);
    // Replaces the entry of an older version of the file; sprites that hold the old frame go on
    // showing it.
    s.keep(path, {*stamp, frame, ++s.clock});
    decoder().post([job = Job{path, limits, *stamp, picture}] { decodeJob(job); });
    return frame;
}

void PictureDecoder::forget(const std::string& path) {
    shelf().byPath.erase(path);
}

void PictureDecoder::waitIdle() {
    decoder().waitIdle();
}

void PictureDecoder::holdForTests(bool hold) {
    decoder().hold(hold);
}

void PictureDecoder::clearForTests() {
    shelf().byPath.clear();
}

}  // namespace eng
