#!/bin/bash
# A file-size limit is an ordinary write error for both programs: the game says it could not
# save its replay and still hands back, so the game is counted and scored; the front end warns
# of the save it could not make and goes on to its dialogs; neither leaves a temporary, and no
# older game's replay is kept as the best of the game just played. The limit is set on the
# programs alone (prlimit), never ignored by the test.
source "$(dirname "$0")/e2e_lib.sh"
RELEASE_GAME="$(cd "$(dirname "$0")/.." && pwd)/tools/replays/release_game.crr"
start_session

# Bytes any file may grow to: more than a table of short names (about 220) or the counters,
# less than a replay of a few seconds' play or the release game's (3987 bytes, score 2156,
# swinging).
LIMIT=400

# A table of fifteen rows of this score, named "Z".
table_of() {
    local stored
    stored=$(encode "$1" $HIGH_SCORE_PAIR)
    for _ in $(seq 15); do
        echo "$stored Z"
    done
}

temporaries() {
    local name
    for name in .?*.??????; do
        [[ -f $name && $name =~ \.[0-9a-f]{6}$ ]] && echo "$name"
    done
    return 0
}

# The limited programs' standard error goes to a fresh file each, which the limit holds too.
expect_logged() {
    grep -qF "$2" "$1" || fail "nothing said \"$2\" in $1: $(cat "$1")"
}

# Exit from the main menu, which comes last.
exit_menu() {
    keys_to "$(wait_program_window corvanth "$WINDOW_TITLE")" Tab space
    wait_process_gone corvanth
}

# Ends the game just started with Esc, Y, once its replay would be past the limit, however slow
# the build.
end_game_when_replay_outgrows_limit() {
    local game
    game=$(wait_program_window crvmain "$WINDOW_TITLE")
    for _ in 1 2 3; do
        wait_new_pictures "$game"
    done
    keys_to "$game" Escape y
    wait_process_gone crvmain
}

step "a first game, without a limit, leaves its replay"
default_settings_text 1 >corvanth.cfg
"$RUN_DIR/crvmain" 2>>programs.log &
end_game_when_replay_outgrows_limit
exit_menu
older_size=$(stat -c %s lastgame.crr)
(( older_size > LIMIT )) || fail "the first game's replay is only $older_size bytes"
cp lastgame.crr older.crr

step "under the limit the game cannot save its replay, says so, and hands back"
# Every row -1: the game's score enters as row 1, where the front end keeps the best game.
table_of -1 >swing.scr
SDL_AUDIODRIVER=dummy prlimit --fsize=$LIMIT "$RUN_DIR/crvmain" 2>limited_game.log &
end_game_when_replay_outgrows_limit
expect_logged limited_game.log 'crvmain: Could not save "lastgame.crr": File too large'
[ ! -e lastgame.crr ] || fail "the older game's lastgame.crr is still there"
entry=$(wait_window "Highscore!")
score=$(handed_back_score)
focus_window "$entry"
xdotool type --delay 40 "Al"
xdotool key Return
tables=$(wait_window "Highscores")
keys_to "$tables" Return
exit_menu
expect_file nrgames.dat games_played_text 2 0
[ "$(head -n 1 swing.scr)" = "$(encode "$score" $HIGH_SCORE_PAIR) Al" ] ||
    fail "row 1 of swing.scr is \"$(head -n 1 swing.scr)\", not the game's $score by Al"
[ ! -e swing.crr ] || fail "an older game was kept as the best swinging game"
[ -z "$(temporaries)" ] || fail "temporaries left: $(temporaries)"

step "under the limit the front end warns that the best game cannot be kept, and goes on"
cp "$RELEASE_GAME" lastgame.crr
table_of 1000 >swing.scr
prlimit --fsize=$LIMIT "$RUN_DIR/corvanth" 1 "$(encode 2156 $GAME_RESULT_PAIR)" \
    2>limited_front_end.log &
entry=$(wait_window "Highscore!")
focus_window "$entry"
xdotool type --delay 40 "Bo"
xdotool key Return
warning=$(wait_window "Save failed")
keys_to "$warning" Return
expect_logged limited_front_end.log 'corvanth: Could not save "swing.crr": File too large'
tables=$(wait_window "Highscores")
keys_to "$tables" Return
exit_menu
expect_file nrgames.dat games_played_text 3 0
[ "$(head -n 1 swing.scr)" = "$(encode 2156 $HIGH_SCORE_PAIR) Bo" ] ||
    fail "row 1 of swing.scr is \"$(head -n 1 swing.scr)\", not 2156 by Bo"
[ ! -e swing.crr ] || fail "swing.crr was written past the limit"
cmp -s lastgame.crr "$RELEASE_GAME" || fail "lastgame.crr changed"
[ -z "$(temporaries)" ] || fail "temporaries left: $(temporaries)"
echo "PASS"
