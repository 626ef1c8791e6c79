#!/bin/bash
# A game played with keys of the player's own: "controls.cfg" binds the slide left to the A key
# and the quit question to Q and J; the real game takes them and no longer the defaults it
# replaced, and the replay it leaves plays back to the same end.
source "$(dirname "$0")/e2e_lib.sh"
start_session

printf '%s\n' "# moved by the player" "left = A" "quit = Q" "yes = J" >controls.cfg

# The white question in the middle, in two pictures in a row: one alone may be a removal's flash.
question_shown() {
    (( $(message_pixels "$1") > 150 )) && (( $(message_pixels "$1") > 150 ))
}

step "Enter on the main menu plays"
"$RUN_DIR/corvanth" >>"$WORK_DIR/programs.log" 2>&1 &
menu=$(wait_program_window corvanth "$WINDOW_TITLE")
keys_to "$menu" Return
game=$(wait_program_window crvmain "$WINDOW_TITLE")
wait_process_gone corvanth

step "A slides the first piece to the left wall, Down drops it"
focus_window "$game"
xdotool key --delay 200 a a a a a a
xdotool keydown Down
sleep 2.5
xdotool keyup Down

step "Escape, no longer the quit key, asks nothing; Q asks and J ends the game"
keys_to "$game" Escape
wait_new_pictures "$game"
! question_shown "$game" || fail "Escape asked the quit question though Q replaced it"
keys_to "$game" y
wait_new_pictures "$game"
[ -n "$(session_pids crvmain)" ] || fail "Y answered a question that was never asked"
keys_to "$game" q
wait_until 10 question_shown "$game" || fail "Q put no question on the screen"
keys_to "$game" y
wait_new_pictures "$game"
[ -n "$(session_pids crvmain)" ] || fail "Y, no longer the answer, ended the game"
keys_to "$game" j
wait_process_gone crvmain
wait_program_window corvanth "$WINDOW_TITLE" >/dev/null

step "the replay plays back to the same end, the first piece in the left column"
score=$(handed_back_score)
check_replay "$score"
bottom=$(cd "$WORK_DIR" && "$RUN_DIR/crvsim" --replay lastgame.crr | tail -n 2 | head -n 1)
[ "${bottom:0:2}" != ".." ] || fail "the bottom row $bottom has nothing in the left columns"
echo "PASS"
