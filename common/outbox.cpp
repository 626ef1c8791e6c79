// The outbox folder: waiting games added whole, listed oldest first, read, removed and kept
// within their bound.
#include "common/outbox.h"

#include "common/replay_files.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crv {

namespace {

// A game's name: "<time>-<count>-<pid>.crr", the time in nanoseconds since the epoch, so names
// sort oldest first; the count of this process's adds and its id keep two adds in the same
// nanosecond, in this process or another, apart.
constexpr std::size_t timeDigits = 20;    // 2^64 has 20 decimal digits
constexpr std::size_t counterDigits = 10; // 2^32 has 10
constexpr std::size_t pidDigits = 10;     // a pid is at most 2^22 on Linux; room to spare
constexpr char gameSuffix[] = ".crr";
constexpr std::size_t gameNameLength =
    timeDigits + 1 + counterDigits + 1 + pidDigits + sizeof gameSuffix - 1;

bool isGameName(std::string_view name) {
    if (name.size() != gameNameLength ||
        name.substr(gameNameLength - (sizeof gameSuffix - 1)) != gameSuffix) {
        return false;
    }
    for (std::size_t i = 0; i < gameNameLength - (sizeof gameSuffix - 1); ++i) {
        const bool dash = i == timeDigits || i == timeDigits + 1 + counterDigits;
        if (dash ? name[i] != '-' : (name[i] < '0' || name[i] > '9')) {
            return false;
        }
    }
    return true;
}

std::string newGameName() {
    static unsigned counter = 0;
    const auto nanoseconds =
        static_cast<unsigned long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                            std::chrono::system_clock::now().time_since_epoch())
                                            .count());
    char name[gameNameLength + 1];
    std::snprintf(name, sizeof name, "%020llu-%010u-%010u%s", nanoseconds, ++counter,
                  static_cast<unsigned>(getpid()), gameSuffix);
    return name;
}

std::string pathOf(std::string_view game) {
    return std::string(outboxDirectoryName) + '/' + std::string(game);
}

/// Whether the entry is a regular file, without following a link.
bool isRegularEntry(DIR* directory, const dirent* entry) {
    if (entry->d_type != DT_UNKNOWN) {
        return entry->d_type == DT_REG;
    }
    struct stat info {};
    return fstatat(dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(info.st_mode);
}

/// The games whose temporaries a killed add left, ".<game>.XXXXXX": their adds never finished,
/// so no later save of the same name will sweep them.
std::vector<std::string> gamesWithTemporaries() {
    std::vector<std::string> games;
    DIR* directory = opendir(outboxDirectoryName);
    if (directory == nullptr) {
        return games;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name = entry->d_name;
        if (name.size() > gameNameLength + 2 && name[0] == '.' && name[gameNameLength + 1] == '.' &&
            isGameName(name.substr(1, gameNameLength))) {
            games.emplace_back(name.substr(1, gameNameLength));
        }
    }
    closedir(directory);
    return games;
}

} // namespace

FileStatus addToOutbox(std::string_view replay) {
    // A file the reader would refuse would only wait for ever.
    if (replay.size() > replayFileBytesMax) {
        return {fileTooLarge};
    }
    if (mkdir(outboxDirectoryName, 0700) != 0 && errno != EEXIST) {
        return {errno};
    }
    const FileStatus written = replaceFile(pathOf(newGameName()).c_str(), replay);
    if (!written) {
        return written;
    }
    const std::vector<std::string> games = outboxGames();
    const std::size_t kept = static_cast<std::size_t>(outboxGamesMax);
    for (std::size_t i = 0; i + kept < games.size(); ++i) {
        // Another front end may have taken it already; either way it is gone.
        unlink(pathOf(games[i]).c_str());
    }
    for (const std::string& game : gamesWithTemporaries()) {
        removeStrayTemporaries(pathOf(game).c_str());
    }
    return written;
}

std::vector<std::string> outboxGames() {
    std::vector<std::string> games;
    DIR* directory = opendir(outboxDirectoryName);
    if (directory == nullptr) {
        return games;
    }
    while (const dirent* entry = readdir(directory)) {
        if (isGameName(entry->d_name) && isRegularEntry(directory, entry)) {
            games.emplace_back(entry->d_name);
        }
    }
    closedir(directory);
    std::sort(games.begin(), games.end());
    return games;
}

FileText readOutboxGame(const std::string& game) {
    // Only a game's own name: never a path that leads out of the folder.
    if (!isGameName(game)) {
        FileText file;
        file.error = ENOENT;
        return file;
    }
    return readLimitedFile(pathOf(game).c_str(), replayFileBytesMax);
}

FileStatus removeFromOutbox(const std::string& game) {
    if (!isGameName(game)) {
        return {ENOENT};
    }
    if (unlink(pathOf(game).c_str()) != 0) {
        return {errno};
    }
    return {};
}

} // namespace crv
