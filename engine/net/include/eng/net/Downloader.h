#pragma once
// Downloads of one address into one file, on the network thread. The data goes to a temporary
// file next to the target and is renamed into place only when complete, so the target is never
// half written. HTTP statuses of 400 and above are failures. The handlers run on the main thread
// (through the action manager's main-thread queue). Destroying a downloader cancels its tasks;
// their handlers never run. Only http and https addresses are accepted.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "eng/net/Request.h"

namespace eng {

struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    // Absolute path of the target file (a relative one given to createDownloadFileTask is taken
    // inside Files::cachePath(): whatever is downloaded can be fetched again).
    std::string storagePath;
};

// The failure message of a transfer that offline mode never started: expected, so not a warning.
inline constexpr const char* kOfflineFailure = "offline";

struct DownloaderSettings {
    long connectTimeoutSeconds = net::kDownloadTimeouts.connectMs / 1000;
    // Whole transfer; 0 means none.
    long totalTimeoutSeconds = net::kDownloadTimeouts.totalMs / 1000;
};

class Downloader {
public:
    // Codes given to onTaskError besides HTTP statuses (>= 400).
    static constexpr int kErrorNetwork = -1;     // connection, timeout, dropped transfer
    static constexpr int kErrorFile = -2;        // target cannot be written
    static constexpr int kErrorInvalidURL = -3;  // not http/https
    static constexpr int kErrorTooLarge = -4;    // more bytes than the task allows
    static constexpr int kErrorRefused = -5;     // the body failed the downloader's check
    // Bytes a download may bring when its caller names no limit.
    static constexpr size_t kDefaultMaxBytes = 8 * 1024 * 1024;

    Downloader();
    explicit Downloader(DownloaderSettings settings);
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    // Starts a download; the parent folders of the file are created. Trace download {url, file, ok}
    // when it ends. Any thread may call it (the handlers still run on the main thread), as long as
    // the downloader is not destroyed meanwhile. A body of more than maxBytes (counted after
    // decompression) fails with kErrorTooLarge and leaves no file.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url,
                                                               const std::string& file,
                                                               const std::string& identifier = "",
                                                               size_t maxBytes = kDefaultMaxBytes);

    // Looks at a task's complete body (in `file`) before it takes the target's place, on the
    // network thread, so no frame reads it: an empty answer accepts it, any other is the reason it
    // is refused (kErrorRefused; the target keeps what it had). Taken when a task is created; it
    // must touch nothing the main thread owns.
    std::function<std::string(const DownloadTask& task, const std::string& file)> check;

    std::function<void(const DownloadTask& task)> onTaskSuccess;
    // code: the HTTP status (>= 400) or one of the kError values; message: readable text.
    std::function<void(const DownloadTask& task, int code, const std::string& message)> onTaskError;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace eng
