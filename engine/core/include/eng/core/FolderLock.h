#pragma once
// One program at a time in a folder: an exclusive lock (flock) on a file in it, held for the
// object's life and let go by the system if the program dies, so a stale lock never stays. The
// holder writes its process id into the file for the one who finds it taken.

#include <string>

namespace eng {

class FolderLock {
public:
    enum class State {
        Held,      // ours until the object goes
        Taken,     // another process holds it
        Unusable,  // the file cannot be made (a read-only folder): nobody can write there anyway
    };

    // Tries once, without waiting, to lock the file `name` in `dir` (both made if missing).
    FolderLock(const std::string& dir, const std::string& name);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    State state() const { return state_; }
    // When Taken: the holder's process id as it wrote it, 0 when unknown.
    long holder() const { return holder_; }
    // The lock file.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    int fd_ = -1;
    State state_ = State::Unusable;
    long holder_ = 0;
};

}  // namespace eng
