#pragma once
// The key-value records of the game: integers and booleans under text keys, read with a default.
// Kept in one SQLite file in the data directory (WAL, synchronous FULL). Reads come from memory; a
// write is the run's value at once and goes, in order, to a writer thread that commits whatever
// has queued up as one transaction, so the caller never waits for the disk and a crash loses only
// the last few milliseconds of writes, never an earlier one without a later. A transaction that
// fails (a full disk, another program holding the store's lock) keeps its writes and is tried
// again, with a growing pause, until it lands; close waits a little longer for it, and what is
// still unwritten then is named in the log and noted beside the store for the next run
// (unsavedAtLastExit). flush() waits until everything written is on disk or an attempt has
// failed. A store file that cannot be read, or that this program did not write (another table
// shape, a NULL key), is moved aside (renamed, never deleted) and the game starts from defaults;
// if the directory cannot be written the values are kept in memory for the run. Every write emits
// the trace event store {key, value}. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class Records {
public:
    // Name of the store file inside the data directory.
    static constexpr const char* kFileName = "records.sqlite";
    // Beside it: what the last run could not write (see unsavedAtLastExit).
    static constexpr const char* kUnsavedFileName = "records.sqlite.unsaved";

    static Records& instance();

    // Opens (or creates) the store in dir; closes a store opened before. False when it could
    // only be kept in memory. Reads and writes before any open use Files::writablePath().
    bool open(const std::string& dir);
    void close();
    // Returns once every write made so far is committed, or an attempt after the call has failed
    // (the writes stay pending and are tried again).
    void flush();
    // True while values reach the disk.
    bool isPersistent() const;
    // Full path of the store file ("" before open).
    std::string path() const;
    // What the last run could not write before it ended ("key=value" lines, possibly none when
    // even that could not be written), as found by open; nullopt when it wrote everything.
    std::optional<std::string> unsavedAtLastExit() const;
    // Someone has been told: the note goes.
    void forgetUnsavedAtLastExit();

    int getIntegerForKey(std::string_view key, int defaultValue = 0);
    void setIntegerForKey(std::string_view key, int value);
    bool getBoolForKey(std::string_view key, bool defaultValue = false);
    void setBoolForKey(std::string_view key, bool value);
    bool hasKey(std::string_view key);

    // Writes made while a batch lives reach the disk in one transaction, all of them or none
    // (a change that spans several keys never lands half-way); the run sees each at once as
    // usual. Batches may nest; the outermost one hands them over when it ends.
    class Batch {
    public:
        explicit Batch(Records& records);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Records& records_;
    };

    Records();
    ~Records();
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
