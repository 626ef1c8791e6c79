// Games waiting to be sent to the scores server: copies of their replays in the "outbox"
// folder of the working directory, each written by the safe writer, so that a kill or a full
// disk leaves every file whole or absent, and taken oldest first.
#pragma once

#include "common/file_io.h"

#include <string>
#include <string_view>
#include <vector>

namespace crv {

constexpr const char* outboxDirectoryName = "outbox";
/// The most games kept waiting; a new one beyond it pushes out the oldest.
constexpr int outboxGamesMax = 200;

/// Adds a copy of a replay file's bytes as the newest waiting game, the folder made (mode
/// 0700) where missing; beyond `outboxGamesMax` the oldest are removed.
FileStatus addToOutbox(std::string_view replay);

/// The waiting games' file names within the folder, oldest first; temporaries of the safe
/// writer and anything else not named as a waiting game are left out.
std::vector<std::string> outboxGames();

/// The bytes of a waiting game, read as a replay file is (at most replayFileBytesMax).
FileText readOutboxGame(const std::string& game);

/// Takes a game out once it was sent, or refused for good.
FileStatus removeFromOutbox(const std::string& game);

} // namespace crv
