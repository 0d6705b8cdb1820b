#pragma once
// The key-value records of the game: integers and booleans under text keys, read with a default.
// Kept in one SQLite file in the data directory (WAL, synchronous FULL). Reads come from memory; a
// write is the run's value at once and goes, in order, to a writer thread that commits whatever
// has queued up as one transaction, so the caller never waits for the disk and a crash loses only
// the last few milliseconds of writes, never an earlier one without a later. flush() (and close,
// and the end of the program) waits until everything written is on disk. A store file that cannot
// be read is moved aside (renamed, never deleted) and the game starts from defaults; if the
// directory cannot be written the values are kept in memory for the run. Every write emits the
// trace event store {key, value}. Main thread only.

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Records {
public:
    // Name of the store file inside the data directory.
    static constexpr const char* kFileName = "records.sqlite";

    static Records& instance();

    // Opens (or creates) the store in dir; closes a store opened before. False when it could
    // only be kept in memory. Reads and writes before any open use Files::writablePath().
    bool open(const std::string& dir);
    void close();
    // Returns once every write made so far is committed (or has failed).
    void flush();
    // True while values reach the disk.
    bool isPersistent() const;
    // Full path of the store file ("" before open).
    std::string path() const;

    int getIntegerForKey(std::string_view key, int defaultValue = 0);
    void setIntegerForKey(std::string_view key, int value);
    bool getBoolForKey(std::string_view key, bool defaultValue = false);
    void setBoolForKey(std::string_view key, bool value);
    bool hasKey(std::string_view key);

    Records();
    ~Records();
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
