#!/bin/bash
# The game on the player's desktop: on an X desktop scaled 2x (Xft.dpi 192) the 640x480 window
# opens at 1280x960; under a window manager, a game whose window is minimised is paused when it
# comes back, P resumes it, and the replay it leaves plays back to the same end.
source "$(dirname "$0")/e2e_lib.sh"
start_session
default_settings_text 1 >corvanth.cfg

# White in the middle in two pictures in a row: the "Paused" picture, not a removal's flash.
message_shown() {
    (( $(message_pixels "$1") > 150 )) && (( $(message_pixels "$1") > 150 ))
}
message_gone() {
    (( $(message_pixels "$1") < 20 )) && (( $(message_pixels "$1") < 20 ))
}
# Escape and Y end the game; the front end it starts is ended too.
quit_game() {
    keys_to "$1" Escape y
    wait_process_gone crvmain
    wait_program_window corvanth "$WINDOW_TITLE" >/dev/null
    for pid in $(session_pids corvanth); do
        kill "$pid"
    done
    wait_process_gone corvanth
}

step "a desktop scaled 2x: the window is 640x480 of its logical pixels"
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"
"$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
game=$(wait_program_window crvmain "$WINDOW_TITLE")
wait_new_pictures "$game"
window_is "$game" 1280 960 || fail "the game window is ${WIDTH}x$HEIGHT on a 2x desktop, not 1280x960"
quit_game "$game"
xprop -root -remove RESOURCE_MANAGER
"$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
game=$(wait_program_window crvmain "$WINDOW_TITLE")
window_is "$game" 640 480 || fail "the game window is ${WIDTH}x$HEIGHT on a 1x desktop, not 640x480"
quit_game "$game"

step "under a window manager, a minimised game is paused"
start_window_manager
"$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
game=$(wait_program_window crvmain "$WINDOW_TITLE")
focus_window "$game"
wait_new_pictures "$game"
wait_until 5 message_gone "$game" || fail "a new game shows a message"
xdotool windowminimize --sync "$game"
xdotool windowactivate --sync "$game" 2>/dev/null || xdotool windowactivate "$game"
wait_until 10 message_shown "$game" || fail "the game came back from its minimising unpaused"

step "P resumes it"
keys_to "$game" p
wait_until 10 message_gone "$game" || fail "P did not resume the game"
wait_new_pictures "$game"
keys_to "$game" Escape y
wait_process_gone crvmain
wait_program_window corvanth "$WINDOW_TITLE" >/dev/null
check_replay "$(handed_back_score)"
echo "PASS"
