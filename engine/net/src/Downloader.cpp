/*
 * Downloads a URL into a file without blocking the caller. createDownloadFileTask opens a part
 * file beside the target and submits a transfer; on the network thread its done callback flushes,
 * checks and renames that file, or removes it on failure. Outcomes go through report() to the main
 * thread, where the handlers run. Transfers hold only a weak pointer to State and share its
 * cancelled flag, so a downloader can be destroyed while they still run.
 */
#include "eng/net/Downloader.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "NetThread.h"
#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/MainThread.h"
#include "eng/core/Trace.h"
#include "eng/net/HttpClient.h"

namespace eng {

struct Downloader::State {
    DownloaderSettings settings;
    // Shared with every transfer of this downloader: set when the downloader goes away.
    std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
    // The handlers are read when an outcome is handed over, so they may be set after a task starts.
    // Both the destructor and the hand-over run on the main thread.
    Downloader* owner = nullptr;
};

namespace {

std::atomic<unsigned> gTempCounter{0};

std::string resolve(const std::string& file) {
    if (!file.empty() && file.front() == '/') return file;
    return Files::cachePath() + "/" + file;
}

// Hands an outcome to the main thread; the handlers run only if the downloader still exists.
void report(std::weak_ptr<Downloader::State> weak, std::shared_ptr<const DownloadTask> task, bool ok,
            int code, std::string message) {
    main_thread::post([weak, task, ok, code, message] {
        Trace::event("download", {{"url", task->requestURL}, {"file", task->storagePath}, {"ok", ok}});
        auto state = weak.lock();
        if (!state || state->cancelled->load()) return;
        if (ok) {
            // A copy: the handler may well destroy its own downloader.
            auto handler = state->owner->onTaskSuccess;
            if (handler) handler(*task);
        } else {
            log::write(message == kOfflineFailure ? log::Level::Debug : log::Level::Warn,
                       "download of %s failed (%d): %s", task->requestURL.c_str(), code, message.c_str());
            auto handler = state->owner->onTaskError;
            if (handler) handler(*task, code, message);
        }
    });
}

}  // namespace

Downloader::Downloader() : Downloader(DownloaderSettings{}) {}

Downloader::Downloader(DownloaderSettings settings) : state_(std::make_shared<State>()) {
    state_->settings = settings;
    state_->owner = this;
}

// Does not wait: the network loop sees the flag on a later turn, drops the transfers and removes
// their part files, and no handler is called for them.
Downloader::~Downloader() {
    state_->cancelled->store(true);
}

// Returns a task, never null, even when the download cannot start; such a failure takes the same
// way to onTaskError as a later one.
std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& file,
                                                                       const std::string& identifier,
                                                                       size_t maxBytes) {
    auto task = std::make_shared<DownloadTask>();
    task->identifier = identifier;
    task->requestURL = url;
    task->storagePath = resolve(file);
    std::weak_ptr<State> weak = state_;

    if (!HttpClient::isHttpUrl(url)) {
        report(weak, task, false, kErrorInvalidURL, "only http and https addresses are downloaded");
        return task;
    }
    std::filesystem::path target(task->storagePath);
    std::error_code ec;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // In the target's own directory, so the rename stays on one filesystem. Process id and counter
    // keep two downloads of one file apart: the first in process 812 writes "a.bin.part-812-1",
    // the next "a.bin.part-812-2".
    std::string temp =
        task->storagePath + ".part-" + std::to_string(getpid()) + "-" + std::to_string(++gTempCounter);
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        report(weak, task, false, kErrorFile, std::string("cannot write: ") + std::strerror(errno));
        return task;
    }

    auto t = std::make_unique<net::Transfer>();
    t->url = url;
    t->timeouts = {state_->settings.connectTimeoutSeconds * 1000,
                   state_->settings.totalTimeoutSeconds * 1000};
    t->file = f;
    t->maxBytes = maxBytes;
    t->cancelled = state_->cancelled;
    // check is copied now, since it runs on the network thread and the downloader may be gone by
    // then.
    t->done = [weak, task, temp, check = check](net::Transfer& tr, const net::Outcome& o) {
        // fflush hands stdio's buffer to the system and fsync waits for the disk, so fsync must
        // come second. fclose runs even when they failed, to release the handle.
        bool closed = std::fflush(tr.file) == 0 && fsync(fileno(tr.file)) == 0;
        closed = std::fclose(tr.file) == 0 && closed;
        tr.file = nullptr;
        // Every byte received must be on disk: a shorter file is a broken one.
        std::error_code sizeError;
        const bool whole = closed && std::filesystem::file_size(temp, sizeError) == tr.written && !sizeError;
        if (!o.transportOk || tr.fileWriteFailed || !whole) {
            std::remove(temp.c_str());
            // A transfer stopped by the size limit or a failed write also has transportOk false,
            // so those flags are tested before the network is blamed.
            int code = tr.tooLarge                    ? Downloader::kErrorTooLarge
                       : tr.fileWriteFailed || !whole ? Downloader::kErrorFile
                                                      : Downloader::kErrorNetwork;
            report(weak, task, false, code, o.error.empty() ? "cannot write the file" : o.error);
            return;
        }
        // The part file holds the server's error page here. The status itself becomes the code: a
        // 404 reaches onTaskError as 404.
        if (o.status >= 400) {
            std::remove(temp.c_str());
            report(weak, task, false, static_cast<int>(o.status), "HTTP status " + std::to_string(o.status));
            return;
        }
        // Runs on the finished part file before the rename, so a refused file never replaces the
        // target. An empty answer, or no check set, accepts it.
        if (std::string why = check ? check(*task, temp) : std::string(); !why.empty()) {
            std::remove(temp.c_str());
            report(weak, task, false, Downloader::kErrorRefused, "refused: " + why);
            return;
        }
        if (std::rename(temp.c_str(), task->storagePath.c_str()) != 0) {
            // Saved first, because remove() may overwrite errno.
            std::string why = std::strerror(errno);
            std::remove(temp.c_str());
            report(weak, task, false, Downloader::kErrorFile, "cannot move into place: " + why);
            return;
        }
        report(weak, task, true, 0, {});
    };
    t->dropped = [temp](net::Transfer& tr) {
        if (tr.file) std::fclose(tr.file);
        tr.file = nullptr;
        std::remove(temp.c_str());
    };
    net::submit(std::move(t));
    return task;
}

}  // namespace eng
