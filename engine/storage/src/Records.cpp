#include "eng/storage/Records.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "eng/core/Files.h"
#include "eng/core/Log.h"
#include "eng/core/Threads.h"
#include "eng/core/Trace.h"

namespace eng {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kUpsert =
    "INSERT INTO records(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

enum class OpenResult { Ok, Corrupt, Unwritable };

bool fileExists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

bool isReadableFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), R_OK) == 0;
}

// Which kind of failure an SQLite result code stands for: damaged content or no way to write.
OpenResult classify(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OpenResult::Corrupt
                                                                 : OpenResult::Unwritable;
}

}  // namespace

struct Records::Impl {
    // While the writer runs, only it touches db and upsert.
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::string path;
    bool opened = false;
    std::atomic<bool> persistent{false};

    // Writes waiting for the writer, in the order they were made.
    std::mutex mutex;
    std::condition_variable wake, committed;
    std::vector<std::pair<std::string, long long>> queue;
    uint64_t queuedCount = 0, doneCount = 0;  // writes handed over / committed (or given up)
    bool stopping = false;
    std::thread writer;

    void startWriter() {
        stopping = false;
        writer = std::thread([this] { runWriter(); });
    }

    // Commits what is queued and ends the writer; the main thread owns db again afterwards.
    void stopWriter() {
        if (!writer.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        writer.join();
    }

    void flush() {
        std::unique_lock lock(mutex);
        committed.wait(lock, [&] { return doneCount == queuedCount || !writer.joinable(); });
    }

    // Everything queued goes in as one transaction: committed whole or not at all, so that after
    // a crash the store holds the writes up to some point, never a later one without an earlier.
    void runWriter() {
        std::vector<std::pair<std::string, long long>> batch;
        for (;;) {
            uint64_t upTo;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (queue.empty()) return;
                batch.swap(queue);
                upTo = queuedCount;
            }
            if (db) commit(batch);
            batch.clear();
            {
                std::lock_guard lock(mutex);
                doneCount = upTo;
            }
            committed.notify_all();
        }
    }

    void commit(const std::vector<std::pair<std::string, long long>>& batch) {
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const char* failedKey = "";
        for (size_t i = 0; rc == SQLITE_OK && i < batch.size(); ++i) {
            const auto& [k, value] = batch[i];
            sqlite3_bind_text(upsert, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert, 2, value);
            rc = sqlite3_step(upsert);
            sqlite3_reset(upsert);
            sqlite3_clear_bindings(upsert);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
            else
                failedKey = k.c_str();
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        ENG_LOGE("records: write of %s failed (%s); values are kept in memory from now on", failedKey,
                 sqlite3_errmsg(db));
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        persistent = false;
        closeDb();
    }
    // The values of the run; reads never touch the disk.
    std::unordered_map<std::string, long long> values;

    void closeDb() {
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Opens the file, sets it up and loads every value; on failure leaves nothing open.
    OpenResult tryOpen(std::string& why) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](int code) {
            why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            if (why.empty()) why = sqlite3_errstr(code);
            closeDb();
            return classify(code);
        };
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);

        // journal_mode answers with the mode in force; anything but wal means it could not be set.
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st);
        std::string mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(rc);
        if (mode != "wal") {
            why = "journal mode " + mode;
            closeDb();
            return OpenResult::Unwritable;
        }
        if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);
        if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st);
        std::string check = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(rc);
        if (check != "ok") {
            why = "integrity check: " + check;
            closeDb();
            return OpenResult::Corrupt;
        }

        std::unordered_map<std::string, long long> loaded;
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM records", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            loaded[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return fail(rc);

        rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        values = std::move(loaded);
        return OpenResult::Ok;
    }

    // Keeps a damaged store for inspection: the file and its journals get a dated suffix.
    bool moveAside() {
        char stamp[32];
        std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
        std::string base = path + ".corrupt-" + stamp;
        std::string target = base;
        for (int n = 1; fileExists(target); ++n) target = base + "-" + std::to_string(n);
        if (std::rename(path.c_str(), target.c_str()) != 0) {
            ENG_LOGE("records: cannot move the damaged store aside: %s", std::strerror(errno));
            return false;
        }
        for (const char* side : {"-wal", "-shm"}) {
            std::string from = path + side;
            if (fileExists(from) && std::rename(from.c_str(), (target + side).c_str()) != 0)
                std::remove(from.c_str());
        }
        ENG_LOGW("records: the store was unreadable; kept as %s, starting from defaults", target.c_str());
        return true;
    }

    // A store we cannot write may still be readable: take its values for the run.
    void loadReadOnly() {
        if (!fileExists(path)) return;
        std::string uri = "file:" + path + "?immutable=1";
        sqlite3* ro = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(ro, "SELECT key, value FROM records", -1, &st, nullptr) == SQLITE_OK) {
                while (sqlite3_step(st) == SQLITE_ROW)
                    values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                        sqlite3_column_int64(st, 1);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close_v2(ro);
    }

    bool open(const std::string& dir) {
        stopWriter();
        closeDb();
        values.clear();
        opened = true;
        persistent = false;
        std::string d = dir.empty() ? Files::writablePath() : dir;
        while (d.size() > 1 && d.back() == '/') d.pop_back();
        path = d + "/" + kFileName;
        Files::createDirectories(d);

        std::string why;
        OpenResult r = tryOpen(why);
        // A store file we may not read, in a directory we may write, is as good as damaged.
        if (r == OpenResult::Unwritable && fileExists(path) && access(d.c_str(), W_OK) == 0 &&
            !isReadableFile(path)) {
            r = OpenResult::Corrupt;
        }
        if (r == OpenResult::Corrupt) {
            ENG_LOGW("records: %s is damaged (%s)", path.c_str(), why.c_str());
            if (moveAside()) r = tryOpen(why);
        }
        if (r == OpenResult::Ok) {
            persistent = true;
            startWriter();
            return true;
        }
        ENG_LOGE("records: cannot write %s (%s); values are kept in memory for this run", path.c_str(),
                 why.c_str());
        if (r == OpenResult::Unwritable) loadReadOnly();
        return false;
    }

    void ensureOpen() {
        if (!opened) open(Files::writablePath());
    }

    // The value is the run's at once; the disk gets it from the writer, in order.
    void write(std::string_view key, long long value) {
        ensureOpen();
        std::string k(key);
        values[k] = value;
        if (!persistent) return;
        {
            std::lock_guard lock(mutex);
            queue.emplace_back(std::move(k), value);
            ++queuedCount;
        }
        wake.notify_one();
    }

    const long long* find(std::string_view key) {
        ensureOpen();
        auto it = values.find(std::string(key));
        return it == values.end() ? nullptr : &it->second;
    }
};

// Never destroyed: what is queued is committed and the writer ends in the last stage at exit
// (eng/core/Threads.h), on the main thread, not in a static destructor.
Records& Records::instance() {
    static Records* records = [] {
        threads::endInStage(threads::Stage::Records, "records writer", [] { Records::instance().close(); });
        return new Records;
    }();
    return *records;
}

Records::Records() : impl_(std::make_unique<Impl>()) {}
Records::~Records() {
    impl_->stopWriter();
    impl_->closeDb();
}

bool Records::open(const std::string& dir) {
    return impl_->open(dir);
}

void Records::close() {
    impl_->stopWriter();
    impl_->closeDb();
    impl_->values.clear();
    impl_->opened = false;
    impl_->persistent = false;
    impl_->path.clear();
}

void Records::flush() {
    impl_->flush();
}

bool Records::isPersistent() const {
    return impl_->persistent;
}
std::string Records::path() const {
    return impl_->path;
}

int Records::getIntegerForKey(std::string_view key, int defaultValue) {
    const long long* v = impl_->find(key);
    return v ? static_cast<int>(*v) : defaultValue;
}

void Records::setIntegerForKey(std::string_view key, int value) {
    impl_->write(key, value);
    Trace::event("store", {{"key", key}, {"value", value}});
}

bool Records::getBoolForKey(std::string_view key, bool defaultValue) {
    const long long* v = impl_->find(key);
    return v ? *v != 0 : defaultValue;
}

void Records::setBoolForKey(std::string_view key, bool value) {
    impl_->write(key, value ? 1 : 0);
    Trace::event("store", {{"key", key}, {"value", value}});
}

bool Records::hasKey(std::string_view key) {
    return impl_->find(key) != nullptr;
}

}  // namespace eng
