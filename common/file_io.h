// Reading the shared files without blocking, replacing them safely, and the save lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace crv {

/// Failure codes beside errno values.
constexpr int notRegularFile = -1; // a FIFO, device or socket where a file should be
constexpr int lockTimedOut = -2;   // another front end held the save lock too long
constexpr int fileTooLarge = -3;   // far larger than its format allows, so damaged

/// How a file operation went: 0 for success, else an errno value or a code above.
struct FileStatus {
    int error = 0;

    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
};

/// The reason for a failure as a player reads it, such as "Permission denied".
std::string describeFileError(int error);

/// A file read whole. Only a file that does not exist is missing; any other failure, a
/// read error part-way through included, makes it unreadable.
struct FileText {
    std::string text;
    int error = 0;          // 0 read, ENOENT missing, else unreadable
    std::uint64_t size = 0; // the whole file's size, when it was opened

    bool missing() const;
    bool unreadable() const { return error != 0 && !missing(); }
};

/// Reads at most `maxBytes` of the file. Opens without blocking and reads only a regular
/// file, so a FIFO or device in its place is unreadable at once instead of hanging.
FileText readFile(const char* fileName, std::size_t maxBytes = SIZE_MAX);

/// A user's XDG base directory: the path the environment variable `variable` holds when it is
/// absolute, else `$HOME/<homeFallback>` when HOME is absolute, else "" (a relative path would
/// depend on the working directory).
std::string xdgBaseDirectory(const char* variable, const char* homeFallback);

/// Writes "<program>: <line>" to standard error.
void printProblem(const std::string& line);

/// A shared file read whole by `readFile` when it holds at most `maxBytes`; a longer one is
/// damaged, `fileTooLarge`, and not read further.
FileText readLimitedFile(const char* fileName, std::size_t maxBytes);

/// readLimitedFile for one of the shared files. A problem other than a missing file goes
/// to standard error as `Could not read "<name>": <reason>` and into `status`, if given, so
/// that the caller leaves the file alone; a missing file is no failure there.
FileText readSharedFile(const char* fileName, std::size_t maxBytes, FileStatus* status = nullptr);

/// `Could not load "<name>": <reason>` on standard error, for a data file the game runs
/// without.
void reportLoadProblem(const char* fileName, const std::string& reason);

/// `Could not save "<name>": <reason>`, the line a failed save is reported with.
std::string saveFailureText(const char* fileName, FileStatus status);

/// Replaces the file with `content`: a new temporary with a unique name, created exclusively
/// beside the file (never through a link), written and synced, given the old file's
/// permission bits and group, renamed over the file, then the directory synced. A file that
/// is a symbolic link stays one: the file it points at is replaced, but only a link in a
/// directory of this user's own (or root's with the sticky bit), made by this user or the
/// directory's owner, is followed; any other link fails with EACCES. Refuses a file that exists
/// but is not a regular file, or cannot be both read and written, so what it holds is never
/// lost. On any failure the old file stays byte for byte and no temporary is left.
FileStatus replaceFile(const char* fileName, std::string_view content);

/// Called by `replaceFile` with its file name once the temporary is written, just before it
/// takes the file's place; tests pause a save there to let another process's save meet it.
/// The programs set none.
using BeforeReplaceHook = void (*)(const char* fileName);
void setBeforeReplaceHook(BeforeReplaceHook hook);

/// Age past which a temporary of `replaceFile` is one a killed save left behind: no live save
/// takes that long.
constexpr int strayTemporaryAgeSeconds = 3600;

/// Removes the temporaries `replaceFile` left for this file, in the directory it really lies
/// in: regular files of this user named ".<name>.XXXXXX" and older than
/// `strayTemporaryAgeSeconds`. Younger ones may belong to a save still running. A directory
/// that cannot be listed is left as it is.
void removeStrayTemporaries(const char* fileName);

/// How long a save waits for another front end to finish its own.
constexpr int saveLockTimeoutMs = 5000;

/// The file each directory's save lock is held on, made beside the saved files while a save
/// runs and removed after it.
constexpr char saveLockFileName[] = ".corvanth.lock";

/// The most files one read-modify-write may name.
constexpr int saveLockFilesMax = 4;

/// The save locks of the directories the named files really lie in (after the links
/// `replaceFile` follows), held while the object lives, so read-modify-write steps of two
/// front ends never interleave, whichever working directory each runs in. The locks are taken
/// in one order (by device and inode) so two holders never wait for each other. Never nest two
/// in one process: they would.
class SaveLock {
  public:
    explicit SaveLock(std::initializer_list<const char*> fileNames,
                      int timeoutMs = saveLockTimeoutMs);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    /// Failed when a lock could not be taken: the wait timed out (`lockTimedOut`), or its file
    /// could not be made or opened. Only where the file system answers that it cannot lock do
    /// saves go on without it, after one line on standard error.
    FileStatus status() const { return m_status; }

  private:
    int m_fds[saveLockFilesMax] = {};
    std::string m_lockPaths[saveLockFilesMax];
    int m_count = 0;
    FileStatus m_status;
};

/// Runs `update`, which returns a FileStatus, under the save locks of the files it touches; a
/// lock that could not be taken is the failure, with `update` not run.
template <typename Update>
FileStatus underSaveLock(std::initializer_list<const char*> fileNames, Update update) {
    const SaveLock lock(fileNames);
    return lock.status() ? update() : lock.status();
}

} // namespace crv
