#pragma once
// Files the engine reads and writes: the packaged asset tree (read-only, searched by relative
// path) and the writable directory (records, downloads, saved pictures).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Files {
public:
    // Asset roots are searched in order for relative paths.
    static void setAssetRoots(std::vector<std::string> roots);
    // The writable directory, created if missing; always ends without a slash.
    static void setWritablePath(std::string dir);
    static const std::string& writablePath();
    // Where downloads are kept (anything that can be fetched again) and where the program's own
    // state lies (its record of play): folders of their own, created if missing; each is the
    // writable directory until set.
    static void setCachePath(std::string dir);
    static const std::string& cachePath();
    static void setStatePath(std::string dir);
    static const std::string& statePath();

    // Full path of an asset, or an empty string if no root has it. Absolute paths are taken as they are.
    static std::string fullPath(std::string_view relative);
    // Is there an asset (a regular file) at this relative path?
    static bool exists(std::string_view relative);
    static std::optional<std::string> readText(std::string_view relativeOrAbsolute);
    static std::optional<std::vector<unsigned char>> readBytes(std::string_view relativeOrAbsolute);
    // Removes one file (never a directory); false if it was not there or could not be removed.
    static bool removeFile(const std::string& path);
    // Removes a directory tree; symbolic links inside it are removed, never followed.
    static bool removeDirectory(const std::string& path);
    static bool createDirectories(const std::string& path);
    // The one way a file is written to last: into a temporary file beside it
    // ("<path>.tmp<pid>-<n>"), every write, the sync and the close checked and the size on disk
    // compared, then renamed into place and the folder synced so that the rename lasts too. The
    // file is then old or new, never half. On failure the temporary file is removed, an earlier
    // file of that name is left as it was, the log says which step failed, and false is returned.
    static bool writeFileDurably(const std::string& path, std::string_view data);

    // A name no other writer (thread or process) can also get: the first of nameFor(n), n = first,
    // first + 1, ..., that does not exist in dir is created empty with O_EXCL. Returns n, or
    // nullopt when none could be created (the log says why). The caller then fills the file, for
    // example with writeFileDurably, which replaces the empty one it owns.
    // claimNewFile, then writeFileDurably into the name claimed; the claim goes again if the
    // write fails. Returns the path written, or "".
    static std::string writeNewFileDurably(const std::string& dir,
                                           const std::function<std::string(int)>& nameFor, int first,
                                           std::string_view data);
    static std::optional<int> claimNewFile(const std::string& dir,
                                           const std::function<std::string(int)>& nameFor, int first);
};

// Missing assets. In strict mode (--strict-assets) the first missing frame, file, font or sound
// stops the program with its name; otherwise it is logged once and the caller goes on with an
// empty picture or silence. Files of the writable directory (downloads) never stop the program.
class AssetCheck {
public:
    static void setStrict(bool strict);
    static bool strict();
    // kind: "frame", "file", "font", "sound", "skeleton", ...
    static void missing(std::string_view kind, std::string_view name);
};

}  // namespace eng
