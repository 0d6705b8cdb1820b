#include "eng/sprite/PictureDecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/core/Threads.h"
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
    std::weak_ptr<FramePicture> picture;
};

// The bytes of the file when it is still the version the job was made for and within its limit.
std::optional<std::vector<unsigned char>> readJob(const Job& job) {
    const int fd = ::open(job.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::vector<unsigned char>> out;
    if (::fstat(fd, &st) == 0 && stampOf(st) == job.stamp && size_t(st.st_size) <= job.limits.maxBytes) {
        std::vector<unsigned char> bytes(size_t(st.st_size));
        size_t got = 0;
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

class Decoder {
public:
    // Never destroyed: the thread ends with its stage at exit (eng/core/Threads.h).
    static Decoder& instance() {
        static Decoder* d = new Decoder;
        return *d;
    }

    void enqueue(Job job) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::thread([this] { run(); });
            threads::endInStage(threads::Stage::Workers, "picture decoder", [this] { stop(); });
        }
        wake_.notify_all();
    }

    // Ends the thread; pictures not yet decoded are forgotten. The next enqueue starts it again.
    void stop() {
        std::thread ending;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            ending = std::move(thread_);
        }
        wake_.notify_all();
        if (ending.joinable()) ending.join();
        std::lock_guard lock(mutex_);
        stop_ = false;
        jobs_.clear();
        idle_.notify_all();
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !busy_ && (jobs_.empty() || held_); });
    }

    void hold(bool on) {
        {
            std::lock_guard lock(mutex_);
            held_ = on;
        }
        wake_.notify_all();
        idle_.notify_all();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stop_ || (!held_ && !jobs_.empty()); });
            if (stop_) break;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            // A frame nobody holds any more is not worth decoding.
            auto image = job.picture.expired() ? nullptr : decode(job);
            if (image) {
                main_thread::post([picture = job.picture, image] {
                    if (auto p = picture.lock()) p->setPixels(image);
                });
            } else if (!job.picture.expired()) {
                ENG_LOGW("%s: the picture does not decode", job.path.c_str());
            }
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
        lock.unlock();
        releasePngThreadState();
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false, held_ = false, stop_ = false;
    std::thread thread_;
};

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
    s.keep(path, {*stamp, frame, ++s.clock});
    Decoder::instance().enqueue({path, limits, *stamp, picture});
    return frame;
}

void PictureDecoder::forget(const std::string& path) {
    shelf().byPath.erase(path);
}

void PictureDecoder::waitIdle() {
    Decoder::instance().waitIdle();
}

void PictureDecoder::holdForTests(bool hold) {
    Decoder::instance().hold(hold);
}

void PictureDecoder::clearForTests() {
    shelf().byPath.clear();
}

}  // namespace eng
