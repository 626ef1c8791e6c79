// crvmain: the game program. Plays one game, then hands back to the front end; or shows a
// recorded one.
#include "common/build_facts.h"
#include "common/program_info.h"
#include "common/program_start.h"
#include "game/shell/live_game.h"
#include "game/shell/watch_replay.h"

#include <cstdio>
#include <cstring>

namespace {

// The usage text's first line, printed alone on standard error when the command line is not one of
// the accepted forms.
const char* const usageLine = "usage: crvmain [--help | --version | --replay FILE]\n";
// The help text handed to printedProgramInformation; its list of exit statuses should stay in step
// with what main returns.
const char* const usageText =
    "usage: crvmain [--help | --version | --replay FILE]\n"
    "The game program of Corvanth: plays one game in a window or full screen, then starts\n"
    "the front end as \"corvanth MODE SCORE\" with the mode and the scrambled final score.\n"
    "The front end starts it without arguments. It reads corvanth.cfg, controls.cfg,\n"
    "comfort.cfg (volume, pause when the window is left, colour aid), the best score of\n"
    "swing.scr or static.scr and its pictures and sounds from the working directory, and\n"
    "writes the game's replay as lastgame.crr there when the game ends.\n"
    "Keys: Left, Right slide the piece; Up turns its colours; Down speeds up its fall;\n"
    "P pauses; Esc asks to quit (Y ends the game, N or Esc goes on); F shows the frame rate;\n"
    "S turns the sound on or off; F11 or Alt+Enter switches between window and full\n"
    "screen. A gamepad plays too: D-pad or left stick steers, D-pad up or A turns, Start\n"
    "pauses, Back asks to quit (A ends the game, B goes on). These are the defaults:\n"
    "controls.cfg (the front end's \"Controls...\") binds other keys and buttons, and\n"
    "gamecontrollerdb.txt in $XDG_CONFIG_HOME/corvanth/ (~/.config/corvanth/) maps more pads.\n"
    "--replay FILE shows the game recorded in FILE at its own pace in the game's window, in\n"
    "its recorded mode with the picture settings of corvanth.cfg: P pauses, F shows the frame\n"
    "rate, Esc ends it (or their keys of controls.cfg); then it prints \"score N\" and the\n"
    "playfield's 18 rows. It starts no front end and writes no file.\n"
    "Exit status: 0 after a game or a replay, 1 when no window could be opened, 2 for a bad\n"
    "command line or a replay that cannot be read.\n";

} // namespace

// main accepts three forms of command line, checked in order: help or version, no arguments for a
// live game, and exactly "--replay FILE"; anything else ends with status 2.
int main(int argc, char** argv) {
    // Before the window or SDL, so it needs no display.
    if (crv::printedProgramInformation(argc, argv, crv::gameProgramName, usageText)) {
        return 0;
    }
    // Only the program name was given.
    if (argc == 1) {
        // A replay writes no file, so only a live game needs this.
        crv::prepareSharedFiles();
        // The game's own result becomes the exit status.
        return crv::runGame();
    }
    // The option must be argv[1] and the file argv[2] with nothing after, so "crvmain --replay a
    // b" (argc 4) falls through to the usage line.
    if (argc == 3 && std::strcmp(argv[1], "--replay") == 0) {
        return crv::watchReplayInWindow(argv[2]);
    }
    // For example "crvmain --replay" with no file (argc 2) or an unknown option ends here.
    std::fputs(usageLine, stderr);
    return 2;
}
