// The start-up steps both programs share: SIGXFSZ ignored, old temporaries removed.
#include "common/program_start.h"

#include "common/comfort.h"
#include "common/file_io.h"
#include "common/games_played.h"
#include "common/online_settings.h"
#include "common/replay.h"
#include "common/score_table.h"
#include "common/settings.h"

#include <csignal>

namespace crv {

void prepareSharedFiles() {
    // Inherited by the program each starts; both ignore it anyway.
    std::signal(SIGXFSZ, SIG_IGN);
    const char* const sharedFiles[] = {
        settingsFileName,      swingScoreFileName,     staticScoreFileName,
        gamesPlayedFileName,   lastGameReplayFileName, bestReplayFileName(1),
        bestReplayFileName(0), onlineSettingsFileName, comfortFileName,
        controlsFileName,
    };
    for (const char* fileName : sharedFiles) {
        removeStrayTemporaries(fileName);
    }
}

} // namespace crv
