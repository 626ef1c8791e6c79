#!/bin/bash
# A native Wayland window under weston whose output (1200x1000) is smaller than the chosen
# 1280x1024: the window fits the output with the whole picture in it, F11 covers the output
# with the picture scaled and centred between black bars, F11 again gives a window that fits,
# never with a pure red pixel, and Escape and Y still end the game. Weston runs in a window of
# the private X server, whose screenshots show its output.
source "$(dirname "$0")/e2e_lib.sh"
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps test)"
start_session
# Swinging playfield, 1280x1024, no sound, a window, every detail on.
printf '1\n4\n0\n0\n1\n1\n1\n6\n1\n1' >corvanth.cfg

OUTPUT_WIDTH=1200
OUTPUT_HEIGHT=1000
start_weston $OUTPUT_WIDTH $OUTPUT_HEIGHT
output=$WESTON_OUTPUT

SHOT=$WORK_DIR/output.png
# The output as it is now, in SHOT.
take_shot() {
    import -window root -crop "${OUTPUT_WIDTH}x$OUTPUT_HEIGHT+0+0" +repage "$SHOT"
}
# The brightest value in a rectangle of the shot; 0 where it is all black.
brightest() {
    convert "$SHOT" -crop "$1" +repage -format "%[max]" info:
}
# "width height left top" of the white pixels in a rectangle of the shot.
white_box() {
    convert "$SHOT" -crop "$1" +repage -alpha off -separate -threshold 85% 2>/dev/null \
        -evaluate-sequence min -trim -format "%w %h %X %Y" info:
}
red_pixels() {
    convert "$SHOT" -alpha off -fill black +opaque '#FF0000' -fill white -opaque '#FF0000' \
        -format "%[fx:round(mean*w*h)]" info:
}

# The score column ("Score:", "Hi-Score:", "Next Piece:") is all on the output: its white
# text ends left of the output's right edge, where a window cut off by the output has it run
# into the edge.
score_column_shown() {
    local width height left top
    take_shot
    read -r width height left top <<<"$(white_box "400x600+$((OUTPUT_WIDTH - 400))+120")"
    [ "$width" -gt 100 ] && [ "$height" -gt 100 ] &&
        (( OUTPUT_WIDTH - 400 + left + width <= OUTPUT_WIDTH - 2 ))
}
# Full screen: the 5:4 picture scaled to 1200x960, centred between bars of 20 rows.
picture_centred() {
    take_shot
    [ "$(brightest "${OUTPUT_WIDTH}x20+0+0")" = 0 ] &&
        [ "$(brightest "${OUTPUT_WIDTH}x20+0+$((OUTPUT_HEIGHT - 20))")" = 0 ] &&
        [ "$(brightest "200x4+0+22")" != 0 ] &&
        [ "$(brightest "200x4+0+$((OUTPUT_HEIGHT - 26))")" != 0 ]
}
# A window again: the panel or its title bar, not a bar, at the top of the output.
window_fits() {
    score_column_shown && [ "$(brightest "${OUTPUT_WIDTH}x20+0+0")" != 0 ]
}
no_red() {
    local red
    red=$(red_pixels)
    [ "$red" = 0 ] || fail "$1: $red pure red pixels on the output (kept in $SHOT)"
}
# Keys reach the game through weston's own window; the pointer is kept off the output.
keys_to_output() {
    xdotool mousemove 1270 1020
    keys_to "$output" "$@"
}

step "a 1280x1024 window on a 1200x1000 output fits it"
SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY=$WESTON_SOCKET "$RUN_DIR/crvmain" \
    >>"$WORK_DIR/programs.log" 2>&1 &
wait_process crvmain >/dev/null
xdotool mousemove 1270 1020
wait_until 20 score_column_shown || fail "the window's score column is not all on the output"
no_red "the first window"

step "F11: the picture covers the output, scaled and centred"
keys_to_output F11
wait_until 10 picture_centred || fail "full screen shows no centred picture (kept in $SHOT)"
no_red "full screen"

step "F11 again: a window that fits the output"
keys_to_output F11
wait_until 10 window_fits || fail "the window after full screen does not fit the output"
no_red "the window after full screen"

step "Escape and Y end the game"
keys_to_output Escape y
wait_process_gone crvmain
# The front end it starts is a Wayland window too, which the X server cannot see.
check_replay "$(handed_back_score)"
echo "PASS"
