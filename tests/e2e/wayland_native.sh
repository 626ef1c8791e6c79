#!/bin/bash
# In a Wayland session with Xwayland, where both WAYLAND_DISPLAY and DISPLAY are set and
# SDL_VIDEODRIVER is not, the game's window is a client of the Wayland desktop (weston), with
# the title bar of libdecor's cairo plugin, and takes keys there; the game's window is an X11
# one when the player sets SDL_VIDEODRIVER=x11, when GL cannot start on Wayland, and when the
# compositor died and left its socket behind. Weston runs in a window of the private X server,
# which stands in for Xwayland.
source "$(dirname "$0")/e2e_lib.sh"
command -v weston >/dev/null || fail "weston is not installed (scripts/install-deps test)"
command -v ss >/dev/null || fail "ss is not installed (iproute2)"
start_session
default_settings_text 1 >corvanth.cfg
# A plain background and no panel: whatever else the output shows is a client's window.
printf '[shell]\nbackground-image=\nbackground-color=0xff204060\npanel-position=none\n' >weston.ini
start_weston 1000 800 --config="$WORK_DIR/weston.ini"
export WAYLAND_DISPLAY=$WESTON_SOCKET
# The sockets clients reach each display by: weston's in the runtime directory, Xvfb's abstract.
WAYLAND_PATH=$XDG_RUNTIME_DIR/$WESTON_SOCKET
X_PATH=@/tmp/.X11-unix/X${DISPLAY#:}

# Succeeds when the process holds a connection to the server listening at the path: the peer
# of a socket the server accepted there is one of the process's.
connected_to() {
    local pid=$1 path=$2 peer
    for peer in $(ss -x | awk -v path="$path" '$5 == path { print $8 }'); do
        ls -l "/proc/$pid/fd" 2>/dev/null | grep -qF "socket:[$peer]" && return 0
    done
    return 1
}

# Something besides the background on weston's output: a window has been drawn there.
window_on_output() {
    import -window "$WESTON_OUTPUT" "$WORK_DIR/output.png" 2>/dev/null &&
        [ "$(convert "$WORK_DIR/output.png" -fuzz 2% -trim -format "%w" info: 2>/dev/null)" -gt 100 ]
}

# Waits for the game's window on the X server; fails unless the game holds no connection to
# weston and the X server is the display it uses. Ends the game.
expect_x11_window() {
    local pid
    pid=$(wait_process crvmain)
    wait_program_window crvmain "$WINDOW_TITLE" >/dev/null
    connected_to "$pid" "$X_PATH" || fail "the game holds no connection to the X server"
    ! connected_to "$pid" "$WAYLAND_PATH" || fail "the game is a client of weston as well"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true # the shell's word on the killed job is no news
}

step "both WAYLAND_DISPLAY and DISPLAY, no SDL_VIDEODRIVER: a Wayland window with a title bar"
"$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
game=$(wait_process crvmain)
wait_until 20 connected_to "$game" "$WAYLAND_PATH" || fail "the game is no client of weston"
# The pointer off the output, so that weston draws none over the game.
xdotool mousemove 1270 1020
wait_until 20 window_on_output || fail "weston's output shows no window (kept in $WORK_DIR/output.png)"
[ -z "$(xdotool search --pid "$game" 2>/dev/null)" ] || fail "the game has a window on the X server"
! connected_to "$game" "$X_PATH" || fail "the game holds a connection to the X server"
# libdecor draws the title bar where the compositor draws none, by its plugin.
grep -q "/libdecor/plugins-1/libdecor-cairo\.so" "/proc/$game/maps" ||
    fail "the game draws no title bar: libdecor's cairo plugin is not loaded"

step "Escape and Y through weston end the game"
keys_to "$WESTON_OUTPUT" Escape y
wait_process_gone crvmain
# The front end the game hands back to is not under test here.
kill "$(wait_process corvanth)"
wait_process_gone corvanth

step "SDL_VIDEODRIVER=x11 from the player: an X11 window"
SDL_VIDEODRIVER=x11 "$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
expect_x11_window

step "no GL on Wayland: the game says so and opens an X11 window"
# Without an EGL vendor, SDL's Wayland driver has no GL; X11's GLX is another library.
__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent "$RUN_DIR/crvmain" >/dev/null 2>errors.txt &
expect_x11_window
cat errors.txt >>"$WORK_DIR/programs.log"
grep -Eq "^crvmain: the game's window does not open on Wayland, trying X11: .+" errors.txt ||
    fail "no line on the failed Wayland window: $(cat errors.txt)"

step "weston died and left its socket: an X11 window"
kill -KILL "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null || true
[ -S "$WAYLAND_PATH" ] || fail "weston took its socket with it"
"$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
expect_x11_window
echo "PASS"
