#include "eng/storage/Records.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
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
// Takes rows in write order, so when one batch sets a key to 3 and then to 5, the row ends at 5.
constexpr const char* kUpsert =
    "INSERT INTO records(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// After a failed transaction: the first pause, the longest, and how long the end of the program
// waits for a store that still refuses.
constexpr auto kFirstPause = std::chrono::milliseconds(50);
constexpr auto kMaxPause = std::chrono::milliseconds(2000);
constexpr auto kExitGrace = std::chrono::milliseconds(2500);

// Steers open(): Corrupt leads to moving the file aside and trying once more, Unwritable to
// reading what the old file holds and staying in memory.
enum class OpenResult { Ok, Corrupt, Unwritable };

// Values waiting for a transaction that lands: the newest value of each key, in first-written order.
struct Pending {
    std::vector<std::pair<std::string, long long>> items;
    std::unordered_map<std::string, size_t> at;

    void put(std::string key, long long value) {
        auto [it, fresh] = at.try_emplace(key, items.size());
        if (fresh)
            items.emplace_back(std::move(key), value);
        else
            items[it->second].second = value;
    }
    bool empty() const { return items.empty(); }
    size_t size() const { return items.size(); }
    void clear() {
        items.clear();
        at.clear();
    }
};

bool fileExists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

bool isReadableFile(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), R_OK) == 0;
}

// A text column; "" for NULL.
std::string text(sqlite3_stmt* st, int column) {
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Which kind of failure an SQLite result code stands for: damaged content or no way to write.
OpenResult classify(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, SQLITE_CORRUPT. Without the mask such codes would count as Unwritable.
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
    // What the last run left unwritten, as its note said ("key=value" lines), until forgotten.
    std::optional<std::string> unsavedNote;

    // Writes waiting for the writer, in the order they were made.
    std::mutex mutex;
    std::condition_variable wake, committed;
    std::vector<std::pair<std::string, long long>> queue;
    uint64_t queuedCount = 0, doneCount = 0;  // writes handed over / committed (or given up)
    uint64_t failedAttempts = 0;
    bool stopping = false;
    bool retrying = false;  // the writer's: the last transaction failed
    std::thread writer;
    // Writes of an open batch (main thread only), handed over together when the last one ends.
    int batchDepth = 0;
    std::vector<std::pair<std::string, long long>> batched;

    std::string unsavedPath() const { return path.substr(0, path.rfind('/') + 1) + kUnsavedFileName; }

    void startWriter() {
        // Needs no lock, as no writer is running yet. The counters carry over from an earlier
        // store: they are equal once its writer has drained the queue.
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

    // Returns when everything queued so far is committed, or when an attempt made after the call
    // has failed: the writes stay pending and the writer goes on trying, but nobody waits for a
    // disk that may not come back.
    void flush() {
        std::unique_lock lock(mutex);
        const uint64_t failedBefore = failedAttempts;
        committed.wait(lock, [&] {
            return doneCount == queuedCount || failedAttempts != failedBefore || !writer.joinable();
        });
    }

    // Everything queued goes in as one transaction: committed whole or not at all, so that after
    // a crash the store holds the writes up to some point, never a later one without an earlier.
    // A transaction that fails (the disk full for a moment, another program holding the write
    // lock) keeps its writes: newer ones join them and the whole is tried again after a pause
    // that doubles up to kMaxPause, until it lands. Once the program ends it has kExitGrace more;
    // what is still pending then is named in the log and in a note beside the store.
    void runWriter() {
        using Clock = std::chrono::steady_clock;
        Pending pending;
        auto pause = kFirstPause;
        std::optional<Clock::time_point> giveUpAt;
        for (;;) {
            uint64_t upTo;
            {
                std::unique_lock lock(mutex);
                if (pending.empty()) {
                    wake.wait(lock, [&] { return stopping || !queue.empty(); });
                } else {
                    // After a failure: wait out the pause (or until the end begins), then try again.
                    const auto wait =
                        giveUpAt ? std::min<Clock::duration>(pause, *giveUpAt - Clock::now()) : pause;
                    wake.wait_for(lock, wait, [&] { return stopping && !giveUpAt; });
                }
                if (stopping && !giveUpAt) giveUpAt = Clock::now() + kExitGrace;
                if (queue.empty() && pending.empty()) return;
                for (auto& [k, value] : queue) pending.put(std::move(k), value);
                queue.clear();
                upTo = queuedCount;
            }
            std::string why;
            const bool ok = commit(pending, why);
            {
                std::lock_guard lock(mutex);
                if (ok) {
                    doneCount = upTo;
                } else {
                    ++failedAttempts;
                }
            }
            committed.notify_all();
            if (ok) {
                if (retrying) ENG_LOGI("records: the store is written again");
                retrying = false;
                pending.clear();
                pause = kFirstPause;
                continue;
            }
            if (!retrying)
                ENG_LOGW("records: %s; %zu value(s) kept and tried again until they are written", why.c_str(),
                         pending.size());
            retrying = true;
            pause = std::min(pause * 2, kMaxPause);
            if (giveUpAt && Clock::now() >= *giveUpAt) {
                noteUnsaved(pending, why);
                std::lock_guard lock(mutex);
                doneCount = upTo;
                return;
            }
        }
    }

    // One transaction for every pending value. On failure it is rolled back and why names the
    // step (and the key) that failed; a connection that failed for another reason than a busy
    // lock is opened afresh before the next try.
    bool commit(const Pending& pending, std::string& why) {
        if (!db && !reconnect(why)) return false;
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        std::string step = "begin";
        for (size_t i = 0; rc == SQLITE_OK && i < pending.items.size(); ++i) {
            const auto& [k, value] = pending.items[i];
            sqlite3_bind_text(upsert, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(upsert, 2, value);
            rc = sqlite3_step(upsert);
            sqlite3_reset(upsert);
            sqlite3_clear_bindings(upsert);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
            else
                step = "write of \"" + k + "\"";
        }
        if (rc == SQLITE_OK) {
            step = "commit";
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) return true;
        why = step + " failed (" + sqlite3_errmsg(db) + ")";
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if ((rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) closeDb();
        return false;
    }

    // The writer's own connection again, after a failure that may have left the old one unusable.
    bool reconnect(std::string& why) {
        std::string mode;
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = setUp(mode);
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kUpsert, -1, &upsert, nullptr);
        if (rc == SQLITE_OK) return true;
        why = "reopening failed (" +
              (mode.empty() ? std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) : mode) + ")";
        closeDb();
        return false;
    }

    // What the run could not store: said in the log, key by key, and left beside the store for
    // the next run to tell (unsavedAtLastExit). An empty note still says that something was lost.
    void noteUnsaved(const Pending& pending, const std::string& why) {
        std::string lines;
        for (const auto& [k, value] : pending.items) {
            ENG_LOGE("records: not written before the end (%s): %s = %lld", why.c_str(), k.c_str(), value);
            lines += k + "=" + std::to_string(value) + "\n";
        }
        const std::string note = unsavedPath();
        if (!Files::writeFileDurably(note, lines)) {
            const int fd = ::open(note.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd >= 0) ::close(fd);
        }
    }

    // The values of the run; reads never touch the disk.
    std::unordered_map<std::string, long long> values;

    // Statement first, then connection. Both pointers are nulled, so a repeated call does nothing.
    void closeDb() {
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    // Busy wait, write-ahead log and full syncs on the open connection. SQLITE_OK, or the code
    // that failed (SQLITE_CANTOPEN when the log cannot be had, with why saying so).
    int setUp(std::string& why) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // journal_mode answers with the mode in force; anything but wal means it could not be set.
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st);
        std::string mode = rc == SQLITE_ROW ? text(st, 0) : "";
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return rc;
        if (mode != "wal") {
            why = "journal mode " + mode;
            return SQLITE_CANTOPEN;
        }
        return sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }

    // A records table of another shape (no primary key on "key", other columns) is not ours.
    bool isOurTable() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA table_info(records)", -1, &st, nullptr) != SQLITE_OK) return false;
        int columns = 0;
        bool key = false, value = false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++columns;
            const std::string name = text(st, 1);
            const int pk = sqlite3_column_int(st, 5);
            key = key || (name == "key" && pk == 1);
            value = value || (name == "value" && pk == 0);
        }
        sqlite3_finalize(st);
        return columns == 2 && key && value;
    }

    // Opens the file, sets it up and loads every value; on failure leaves nothing open. A store
    // this program did not write (another table shape, keys that are NULL) counts as damaged.
    OpenResult tryOpen(std::string& why) {
        int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        auto fail = [&](int code) {
            if (why.empty()) why = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
            if (why.empty()) why = sqlite3_errstr(code);
            closeDb();
            return classify(code);
        };
        auto foreign = [&](const char* what) {
            why = what;
            closeDb();
            return OpenResult::Corrupt;
        };
        why.clear();
        if (rc != SQLITE_OK) return fail(rc);
        if ((rc = setUp(why)) != SQLITE_OK) return fail(rc);
        // Only an object of another kind named "records" makes this fail with a plain error.
        if ((rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return (rc & 0xff) == SQLITE_ERROR ? foreign("\"records\" is not a table") : fail(rc);

        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        rc = sqlite3_step(st);
        std::string check = rc == SQLITE_ROW ? text(st, 0) : "";
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(rc);
        if (check != "ok") return foreign(("integrity check: " + check).c_str());
        if (!isOurTable()) return foreign("a records table of another shape");

        std::unordered_map<std::string, long long> loaded;
        rc = sqlite3_prepare_v2(db, "SELECT key, value FROM records", -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        bool nullKey = false;
        while (!nullKey && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            nullKey = sqlite3_column_type(st, 0) == SQLITE_NULL;
            if (!nullKey) loaded[text(st, 0)] = sqlite3_column_int64(st, 1);
        }
        sqlite3_finalize(st);
        if (nullKey) return foreign("a record without a key");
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
        ENG_LOGW("records: the store was not usable; kept as %s, starting from defaults", target.c_str());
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
                    if (sqlite3_column_type(st, 0) != SQLITE_NULL)
                        values[text(st, 0)] = sqlite3_column_int64(st, 1);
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

        unsavedNote = Files::readText(unsavedPath());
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
        if (batchDepth > 0) {
            batched.emplace_back(std::move(k), value);
            return;
        }
        {
            std::lock_guard lock(mutex);
            queue.emplace_back(std::move(k), value);
            ++queuedCount;
        }
        wake.notify_one();
    }

    // The writer takes the queue whole under the lock, so writes handed over together always
    // share one transaction.
    void endBatch() {
        if (--batchDepth > 0 || batched.empty()) return;
        {
            std::lock_guard lock(mutex);
            for (auto& w : batched) queue.push_back(std::move(w));
            queuedCount += batched.size();
        }
        batched.clear();
        wake.notify_one();
    }

    // The pointer leads into the map and holds only until the entry is removed or the map cleared,
    // so callers read it at once. Null means the key is absent, which differs from a stored 0.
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
// The writer must be joined here, since destroying a running std::thread ends the program.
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
    impl_->unsavedNote.reset();
}

Records::Batch::Batch(Records& records) : records_(records) {
    ++records_.impl_->batchDepth;
}

Records::Batch::~Batch() {
    records_.impl_->endBatch();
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

std::optional<std::string> Records::unsavedAtLastExit() const {
    return impl_->unsavedNote;
}

void Records::forgetUnsavedAtLastExit() {
    if (!impl_->unsavedNote) return;
    impl_->unsavedNote.reset();
    Files::removeFile(impl_->unsavedPath());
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
    // Booleans share keys and storage with integers: a stored 2 reads as true, and a stored true
    // reads back as the integer 1.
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
