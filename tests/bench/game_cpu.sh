#!/bin/bash
# The processor time the real game uses under a private X server: over SECONDS (10) of a game
# that plays, then of the same game paused with P, then in its quit question. Figures to read,
# never pass or fail. RUN_DIR names the directory of crvmain and its pictures (a build's run/).
#   RUN_DIR=build/release/run tests/bench/game_cpu.sh
set -euo pipefail
SECONDS_MEASURED=${SECONDS_MEASURED:-10}
RUN_DIR=$(cd "${RUN_DIR:?RUN_DIR names the directory of crvmain}" && pwd)
export RUN_DIR
source "$(dirname "$0")/../e2e/e2e_lib.sh"
# The game alone: the front end it starts at the end is not needed, nor built, here.
[ -x "$RUN_DIR/crvmain" ] || fail "no crvmain in $RUN_DIR"
start_x_server
WORK_DIR=$(mktemp -d /tmp/corvanth-bench-XXXXXX)
ln -s "$RUN_DIR"/*.tga "$RUN_DIR"/*.WAV "$WORK_DIR/"
cd "$WORK_DIR"
default_settings_text 1 >corvanth.cfg
# The pause when away stays out of the way of the measurement.
printf 'pause_when_away = no\n' >comfort.cfg

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$1/stat"
}
measure() {
    local what=$1 pid=$2 before after used
    before=$(cpu_ticks "$pid")
    sleep "$SECONDS_MEASURED"
    after=$(cpu_ticks "$pid")
    used=$((after - before))
    printf '%-16s %5d of %5d ticks  (%3d %% of one core)\n' "$what" "$used" \
        $((SECONDS_MEASURED * ticks_per_second)) $((100 * used / (SECONDS_MEASURED * ticks_per_second)))
}

"$RUN_DIR/crvmain" >>"$WORK_DIR/programs.log" 2>&1 &
game=$(wait_program_window crvmain "$WINDOW_TITLE")
pid=$(wait_process crvmain)
focus_window "$game"
wait_new_pictures "$game"
echo "crvmain of $RUN_DIR, ${SECONDS_MEASURED} s each, $(nproc) cores:"
measure playing "$pid"
keys_to "$game" p
sleep 1
measure paused "$pid"
keys_to "$game" p Escape
sleep 1
measure "quit question" "$pid"
keys_to "$game" y
wait_process_gone crvmain
for pid in $(session_pids corvanth); do
    kill "$pid"
done
