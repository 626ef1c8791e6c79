// Non-blocking whole-file reads, replace-by-rename writes, their stray temporaries and the
// save locks.
#include "common/file_io.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crv {

namespace {

/// Links followed before a chain counts as a loop, as the kernel counts them.
constexpr int maxLinkHops = 40;

/// The directory part of a path, "." for a bare name.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Whether a link in this directory may aim a save: the directory is this user's own, or
/// root's with the sticky bit (as /tmp), and the link is this user's or the directory
/// owner's, as the kernel's own protection has it. In a directory someone else owns, its owner
/// could aim the save at any file of this user's, so no link there is followed.
bool mayFollowLink(const struct stat& link, const struct stat& directory) {
    const uid_t self = geteuid();
    const bool ownDirectory = directory.st_uid == self;
    const bool stickyRootDirectory = directory.st_uid == 0 && (directory.st_mode & S_ISVTX) != 0;
    return (ownDirectory || stickyRootDirectory) &&
           (link.st_uid == self || link.st_uid == directory.st_uid);
}

/// Where a save really goes: the file at the end of any chain of links `mayFollowLink` allows,
/// or an error (EACCES for a link it does not).
int resolveTarget(std::string& path, struct stat& info, bool& exists) {
    for (int hop = 0;; ++hop) {
        if (lstat(path.c_str(), &info) != 0) {
            exists = false;
            return errno == ENOENT ? 0 : errno;
        }
        exists = true;
        if (!S_ISLNK(info.st_mode)) {
            return 0;
        }
        struct stat directory {};
        if (hop == maxLinkHops || stat(directoryOf(path).c_str(), &directory) != 0) {
            return ELOOP;
        }
        if (!mayFollowLink(info, directory)) {
            return EACCES;
        }
        char link[4096];
        const ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0) {
            return errno;
        }
        link[length] = '\0';
        path = link[0] == '/' ? std::string(link) : directoryOf(path) + '/' + link;
    }
}

/// What a file about to be replaced must be: a regular file this user can read and write.
int checkReplaceable(const std::string& path, const struct stat& info) {
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(info.st_mode)) {
        return notRegularFile;
    }
    // A file the player made read-only stays as it is, as an in-place rewrite would.
    if (access(path.c_str(), W_OK) != 0) {
        return errno;
    }
    // Contents nobody could read are not known to be replaceable: keep them.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    return 0;
}

/// The hex digits after a temporary's ".<name>.".
constexpr std::size_t temporarySuffixLength = 6;

/// The start of every temporary's name for the file of this base name.
std::string temporaryPrefix(const std::string& baseName) {
    return '.' + baseName + '.';
}

/// Creates a new file with a name no one else uses, "<dir>/.<name>.XXXXXX", or -1.
int createTemporary(const std::string& target, std::string& tempName) {
    static unsigned counter = 0;
    const std::string prefix = directoryOf(target) + '/' + temporaryPrefix(baseNameOf(target));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto ticks = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        char suffix[32];
        static_assert(temporarySuffixLength == 6, "the format below writes six digits");
        std::snprintf(suffix, sizeof suffix, "%06llx",
                      (ticks ^ (static_cast<unsigned long long>(getpid()) << 20) ^ ++counter) &
                          0xffffffULL);
        tempName = prefix + suffix;
        // O_EXCL never opens an existing path, a link included; the umask applies as usual.
        const int fd =
            open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

BeforeReplaceHook beforeReplaceHook = nullptr;

bool isStrayTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + temporarySuffixLength ||
        name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return name.substr(prefix.size()).find_first_not_of("0123456789abcdef") ==
           std::string_view::npos;
}

/// Errors by which flock says the file system cannot lock at all, as opposed to a lock held.
bool locksUnsupported(int error) {
    return error == EOPNOTSUPP || error == ENOSYS || error == ENOLCK;
}

/// Opens the directory's lock file, making it if need be, without following a link at its
/// name: the descriptor, or -1 with errno set.
int openLockFile(const std::string& path) {
    // Tries since another front end may remove the file between the two opens.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Open for writing where it may be: NFS emulates flock by locks that need it.
        int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Whatever this user's umask, others saving in a shared directory may open it.
            fchmod(fd, 0644);
        } else if (errno == EEXIST) {
            constexpr int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
            fd = open(path.c_str(), O_RDWR | flags);
            if (fd < 0 && errno == EACCES) {
                fd = open(path.c_str(), O_RDONLY | flags); // another user's, in a shared directory
            }
            if (fd < 0 && errno == ENOENT) {
                continue;
            }
        }
        if (fd < 0) {
            return -1;
        }
        struct stat info {};
        const int error = fstat(fd, &info) != 0   ? errno
                          : S_ISREG(info.st_mode) ? 0
                                                  : notRegularFile;
        if (error != 0) {
            close(fd);
            errno = error;
            return -1;
        }
        return fd;
    }
    errno = EEXIST;
    return -1;
}

/// Whether the locked descriptor is still the file at the lock's name: a holder removes the
/// file before it lets go, and whoever waited on that file must lock the new one.
bool isCurrentLockFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    return fstat(fd, &held) == 0 && held.st_nlink > 0 && lstat(path.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

/// Says once per run that saves go on without the lock, and why.
void reportLocksUnsupported(const std::string& directory, int error) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        printProblem("Saving without a lock: the file system of \"" + directory +
                     "\" cannot lock files (" + std::strerror(error) + ")");
    }
}

} // namespace

std::string describeFileError(int error) {
    switch (error) {
    case 0:
        return "Success";
    case notRegularFile:
        return "Not a regular file";
    case lockTimedOut:
        return "Another Corvanth front end kept its files locked";
    case fileTooLarge:
        return "Far larger than such a file can be";
    default:
        return std::strerror(error);
    }
}

bool FileText::missing() const {
    return error == ENOENT;
}

FileText readFile(const char* fileName, std::size_t maxBytes) {
    FileText file;
    // Without O_NONBLOCK a FIFO would hold the open until someone writes into it.
    const int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        file.error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        file.error = EISDIR;
    } else if (!S_ISREG(info.st_mode)) {
        file.error = notRegularFile;
    } else {
        file.size = static_cast<std::uint64_t>(info.st_size);
    }
    char buffer[4096];
    while (file.error == 0 && file.text.size() < maxBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes - file.text.size());
        const ssize_t got = read(fd, buffer, wanted);
        if (got < 0) {
            if (errno != EINTR) {
                file.error = errno;
            }
            continue;
        }
        if (got == 0) {
            break;
        }
        file.text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (file.error != 0) {
        file.text.clear();
    }
    return file;
}

std::string xdgBaseDirectory(const char* variable, const char* homeFallback) {
    const char* directory = std::getenv(variable);
    if (directory != nullptr && directory[0] == '/') {
        return directory;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return {};
    }
    return std::string(home) + "/" + homeFallback;
}

void printProblem(const std::string& line) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, line.c_str());
}

FileText readLimitedFile(const char* fileName, std::size_t maxBytes) {
    // One byte past the limit tells a file that is too long from one that just fits.
    FileText file = readFile(fileName, maxBytes + 1);
    if (file.error == 0 && file.text.size() > maxBytes) {
        file.error = fileTooLarge;
        file.text.clear();
    }
    return file;
}

FileText readSharedFile(const char* fileName, std::size_t maxBytes, FileStatus* status) {
    FileText file = readLimitedFile(fileName, maxBytes);
    if (file.unreadable()) {
        printProblem(std::string("Could not read \"") + fileName +
                     "\": " + describeFileError(file.error));
    }
    if (status != nullptr) {
        *status = {file.unreadable() ? file.error : 0};
    }
    return file;
}

void reportLoadProblem(const char* fileName, const std::string& reason) {
    printProblem(std::string("Could not load \"") + fileName + "\": " + reason);
}

std::string saveFailureText(const char* fileName, FileStatus status) {
    return std::string("Could not save \"") + fileName + "\": " + describeFileError(status.error);
}

FileStatus replaceFile(const char* fileName, std::string_view content) {
    std::string target = fileName;
    struct stat old {};
    bool exists = false;
    if (const int error = resolveTarget(target, old, exists); error != 0) {
        return {error};
    }
    if (exists) {
        if (const int error = checkReplaceable(target, old); error != 0) {
            return {error};
        }
    }

    std::string tempName;
    const int fd = createTemporary(target, tempName);
    if (fd < 0) {
        return {errno};
    }
    int error = 0;
    if (exists) {
        // Others sharing the file keep their access: its owner and group where this process
        // may set them (the group alone for a member), then its permission bits.
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] const int ignored = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        if (fchmod(fd, old.st_mode & 07777) != 0) {
            error = errno;
        }
    }
    if (error == 0 && !writeAll(fd, content)) {
        error = errno;
    }
    // The rename must not reach the disk before the data it points at.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && beforeReplaceHook != nullptr) {
        beforeReplaceHook(fileName);
    }
    if (error == 0 && rename(tempName.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(tempName.c_str());
        return {error};
    }
    // Makes the rename itself survive a power cut. The new file is in place by now, so a
    // directory that cannot be synced does not turn the save into a failure.
    const int directory = open(directoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        close(directory);
    }
    return {};
}

void setBeforeReplaceHook(BeforeReplaceHook hook) {
    beforeReplaceHook = hook;
}

void removeStrayTemporaries(const char* fileName) {
    std::string target = fileName;
    struct stat info {};
    bool exists = false;
    if (resolveTarget(target, info, exists) != 0) {
        return;
    }
    DIR* directory = opendir(directoryOf(target).c_str());
    if (directory == nullptr) {
        return;
    }
    const std::string prefix = temporaryPrefix(baseNameOf(target));
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(directory)) {
        struct stat temporary {};
        if (isStrayTemporaryName(entry->d_name, prefix) &&
            fstatat(dirfd(directory), entry->d_name, &temporary, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(temporary.st_mode) && temporary.st_uid == geteuid() &&
            now - temporary.st_mtime > strayTemporaryAgeSeconds) {
            unlinkat(dirfd(directory), entry->d_name, 0);
        }
    }
    closedir(directory);
}

SaveLock::SaveLock(std::initializer_list<const char*> fileNames, int timeoutMs) {
    struct Directory {
        std::string path;
        dev_t device;
        ino_t inode;
    };
    Directory directories[saveLockFilesMax];
    int count = 0;
    if (fileNames.size() > static_cast<std::size_t>(saveLockFilesMax)) {
        m_status = {EINVAL};
        return;
    }
    // The directory each file is really written in; the lock of a link's own directory would
    // not keep out a front end saving through another link to the same file.
    for (const char* fileName : fileNames) {
        std::string target = fileName;
        struct stat info {};
        bool exists = false;
        if (const int error = resolveTarget(target, info, exists); error != 0) {
            m_status = {error};
            return;
        }
        Directory directory{directoryOf(target), 0, 0};
        struct stat identity {};
        if (stat(directory.path.c_str(), &identity) != 0) {
            m_status = {errno};
            return;
        }
        directory.device = identity.st_dev;
        directory.inode = identity.st_ino;
        const bool known = std::any_of(directories, directories + count, [&](const Directory& d) {
            return d.device == directory.device && d.inode == directory.inode;
        });
        if (!known) {
            directories[count++] = directory;
        }
    }
    std::sort(directories, directories + count, [](const Directory& a, const Directory& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (int i = 0; i < count && m_status; ++i) {
        const std::string path = directories[i].path + '/' + saveLockFileName;
        for (;;) {
            const int fd = openLockFile(path);
            if (fd < 0) {
                m_status = {errno};
                break;
            }
            int error = 0;
            while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
                error = errno;
                if (error == EINTR) {
                    continue;
                }
                if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
                    break;
                }
                error = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (error == 0 && !isCurrentLockFile(fd, path)) {
                close(fd);
                continue;
            }
            if (error == 0) {
                m_fds[m_count] = fd;
                m_lockPaths[m_count] = path;
                ++m_count;
            } else if (locksUnsupported(error)) {
                close(fd);
                unlink(path.c_str());
                reportLocksUnsupported(directories[i].path, error);
            } else {
                close(fd);
                m_status = {error == EWOULDBLOCK ? lockTimedOut : error};
            }
            break;
        }
    }
}

SaveLock::~SaveLock() {
    for (int i = m_count - 1; i >= 0; --i) {
        // Removed while still held, so nobody locks a name this holder is about to leave.
        unlink(m_lockPaths[i].c_str());
        close(m_fds[i]); // closing the descriptor releases the lock
    }
}

} // namespace crv
