#!/usr/bin/env bash
# The programs' own command lines: --help and --version answer without a display and write
# nothing, in the working directory or the home, not even by removing an old temporary; crvmain's
# other command lines and unreadable replays are refused before a window, crvsim names what it
# does not take, the front end with no display says so in one line, and a game result with a
# negative score token is still a game result, never an option; both remove their own stray
# temporaries at start.
# crvscores names what it does not take and prints no password of a store it cannot open.
# Usage: command_line_test.sh VERSION CORVANTH CRVMAIN CRVSIM CRVBENCH CRVSCORES
set -uo pipefail
version=$1
# Absolute, since the programs run in a working directory of their own.
corvanth=$(readlink -f "$2")
crvmain=$(readlink -f "$3")
crvsim=$(readlink -f "$4")
crvbench=$(readlink -f "$5")
crvscores=$(readlink -f "$6")

# No display of any kind: the answers must come before a window or QApplication is made.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

work=$(mktemp -d)
frontend_pid=
cleanup() {
    if [ -n "$frontend_pid" ]; then
        kill "$frontend_pid" 2>/dev/null
        wait "$frontend_pid" 2>/dev/null
    fi
    rm -rf "$work" "$work.out" "$work.err" "$work.log"
}
trap cleanup EXIT

# Runs PROGRAM ARGUMENT... in the empty working directory; sets status, out and err.
run() {
    (cd "$work" && "$@") >"$work.out" 2>"$work.err"
    status=$?
    out=$(cat "$work.out")
    err=$(cat "$work.err")
    rm -f "$work.out" "$work.err"
}

# A home of its own, empty, and a temporary a killed save left two hours ago, which a start that
# prepares its files would remove.
mkdir "$work/home"
touch -d '2 hours ago' "$work/.swing.scr.a1b2c3"
answer() {
    run env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
        HOME="$work/home" "$@"
}
for program in "$corvanth" "$crvmain" "$crvsim" "$crvbench" "$crvscores"; do
    name=$(basename "$program")

    answer "$program" --help
    [ "$status" -eq 0 ] || fail "$name --help: exit status $status, expected 0 ($err)"
    case $out in
    "usage: $name "*) ;;
    *) fail "$name --help: the output does not start with \"usage: $name\": $out" ;;
    esac
    [ -z "$err" ] || fail "$name --help wrote to standard error: $err"

    answer "$program" --version
    [ "$status" -eq 0 ] || fail "$name --version: exit status $status, expected 0 ($err)"
    [ "$out" = "$name (Corvanth $version)" ] ||
        fail "$name --version printed \"$out\", expected \"$name (Corvanth $version)\""
    [ -z "$err" ] || fail "$name --version wrote to standard error: $err"
done
listed=$(cd "$work" && LC_ALL=C ls -A | tr '\n' ' ')
[ "$listed" = ".swing.scr.a1b2c3 home " ] ||
    fail "--help and --version changed the working directory, which holds: $listed"
[ -z "$(ls -A "$work/home")" ] || fail "--help and --version wrote into the home: $(ls -A "$work/home")"
rm -rf "${work:?}/home" "$work/.swing.scr.a1b2c3"

# crvmain takes only --replay FILE besides them; any other command line, and a replay it cannot
# read, end it with status 2 before a window is opened or a file written.
mkdir "$work/replays"
printf 'not a replay' >"$work/replays/plain.crr"
while IFS='|' read -r arguments expected; do
    # shellcheck disable=SC2086 # the arguments split as written
    (cd "$work/replays" && "$crvmain" $arguments) >"$work.out" 2>"$work.err"
    status=$?
    err=$(cat "$work.err")
    [ "$status" -eq 2 ] || fail "crvmain $arguments: exit status $status, expected 2 ($err)"
    [ "$err" = "$expected" ] || fail "crvmain $arguments: printed \"$err\", expected \"$expected\""
    [ ! -s "$work.out" ] || fail "crvmain $arguments wrote to standard output: $(cat "$work.out")"
done <<'CASES'
--play|usage: crvmain [--help | --version | --replay FILE]
--replay|usage: crvmain [--help | --version | --replay FILE]
--replay plain.crr more|usage: crvmain [--help | --version | --replay FILE]
--help --replay|usage: crvmain [--help | --version | --replay FILE]
--replay missing.crr|crvmain: cannot watch "missing.crr": No such file or directory
--replay .|crvmain: cannot watch ".": Is a directory
--replay plain.crr|crvmain: cannot watch "plain.crr": not a Corvanth replay
CASES
rm -f "$work.out" "$work.err"
[ "$(ls -A "$work/replays")" = plain.crr ] ||
    fail "crvmain left files beside the replay: $(ls -A "$work/replays")"
rm -rf "$work/replays"

# crvsim takes --help alone; among other options it is an error, not a missing value; an
# option it does not know is named as unknown, whether a word follows or not.
while IFS='|' read -r arguments expected; do
    # shellcheck disable=SC2086 # the arguments split as written
    run "$crvsim" $arguments </dev/null
    [ "$status" -eq 2 ] || fail "crvsim $arguments: exit status $status, expected 2 ($err)"
    [ "$(head -n 1 <<<"$err")" = "$expected" ] ||
        fail "crvsim $arguments: printed \"$(head -n 1 <<<"$err")\", expected \"$expected\""
    [ -z "$out" ] || fail "crvsim $arguments wrote to standard output: $out"
done <<'CASES'
--seed 3 --help|crvsim: --help takes no other arguments
--bogus|crvsim: unknown option --bogus
--bogus 3|crvsim: unknown option --bogus
--seed 3 --fast|crvsim: unknown option --fast
CASES

# crvscores: a command line it does not take is status 2 with the reason, before any store is
# opened; a store it cannot open is status 1, the URI's password left out.
while IFS='|' read -r arguments expected; do
    # shellcheck disable=SC2086 # the arguments split as written
    run "$crvscores" $arguments
    [ "$status" -eq 2 ] || fail "crvscores $arguments: exit status $status, expected 2 ($err)"
    [ "$(head -n 1 <<<"$err")" = "$expected" ] ||
        fail "crvscores $arguments: printed \"$(head -n 1 <<<"$err")\", expected \"$expected\""
done <<'CASES'
--bogus|crvscores: unknown option --bogus
--rate|crvscores: --rate needs a value
--listen nowhere|crvscores: bad value for --listen: nowhere
--listen 127.0.0.1:70000|crvscores: bad value for --listen: 127.0.0.1:70000
hide|crvscores: hide needs the id of an entry
hide 0|crvscores: hide needs the id of an entry
frobnicate|crvscores: unknown command frobnicate
CASES
run "$crvscores" verify-all --db mysql://user:secret@localhost/scores
[ "$status" -eq 1 ] || fail "crvscores with a store it cannot open: exit status $status, expected 1"
case $err in
*secret*) fail "crvscores printed the store's password: $err" ;;
"crvscores: cannot open the store mysql://user:***@localhost/scores: "*) ;;
*) fail "crvscores with a store it cannot open printed: $err" ;;
esac
if [ -n "$(ls -A "$work")" ]; then
    fail "crvscores left files in the working directory: $(ls -A "$work")"
fi

# The front end with no display to open its menu on: one line naming the problem and status 1,
# whatever its command line (any but a game result opens the menu, a game result counts first),
# before a file is read or written. An X display nobody serves is looked for among free numbers.
unreachable=
for number in $(seq 4000 4100); do
    if [ ! -e "/tmp/.X11-unix/X$number" ]; then
        unreachable=:$number
        break
    fi
done
[ -n "$unreachable" ] || fail "no free X display number between 4000 and 4100"
no_display="corvanth: cannot open the main menu: no display (none reached through DISPLAY or WAYLAND_DISPLAY)"
mkdir "$work/runtime" && chmod 700 "$work/runtime"
while IFS='|' read -r environment arguments expected; do
    # shellcheck disable=SC2086 # the environment and arguments split as written
    (cd "$work" && env $environment "$corvanth" $arguments) >"$work.out" 2>"$work.err" &
    pid=$!
    # Bounded: a front end that opened its menu after all is stopped, and fails.
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid"
    status=$?
    err=$(cat "$work.err")
    row=${environment:-"no display"}
    [ "$status" -eq 1 ] || fail "corvanth $arguments ($row): exit status $status, expected 1 ($err)"
    [ "$(wc -l <"$work.err")" -eq 1 ] || fail "corvanth $arguments ($row): not one line: $err"
    # shellcheck disable=SC2254 # the expected line is a pattern
    case $err in
    $expected) ;;
    *) fail "corvanth $arguments ($row): printed \"$err\", expected \"$expected\"" ;;
    esac
    [ ! -s "$work.out" ] || fail "corvanth $arguments ($row) wrote to standard output"
done <<CASES
||$no_display
|--bogus|$no_display
|1 -1671559239|$no_display
DISPLAY=$unreachable||corvanth: cannot open the main menu: *$unreachable*
DISPLAY=$unreachable|1 -1671559239|corvanth: cannot open the main menu: *$unreachable*
WAYLAND_DISPLAY=corvanth-none XDG_RUNTIME_DIR=$work/runtime||corvanth: cannot open the main menu: ?*
CASES
rm -rf "$work/runtime" "$work.out" "$work.err"
[ -z "$(ls -A "$work")" ] || fail "corvanth with no display left files: $(ls -A "$work")"

# A start of either program removes the temporaries killed saves left, once they are an hour
# old; a younger one may be a save that still runs, and other names are not the writer's.
# crvmain removes them though it then finds no display; corvanth before its menu below.
make_temporaries() {
    touch -d '2 hours ago' "$work/.swing.scr.a1b2c3" "$work/.nrgames.dat.00ff00" "$work/keep.a1b2c3"
    touch "$work/.corvanth.cfg.123abc"
}
left_temporaries() {
    (cd "$work" && ls -A | grep -v '^nrgames.dat$' | tr '\n' ' ')
}
make_temporaries
run "$crvmain"
[ "$status" -eq 1 ] || fail "crvmain without a display: exit status $status, expected 1 ($err)"
[ "$(left_temporaries)" = ".corvanth.cfg.123abc keep.a1b2c3 " ] ||
    fail "crvmain left these at its start: $(left_temporaries)"
rm -f "$work/.corvanth.cfg.123abc" "$work/keep.a1b2c3"
make_temporaries

# The score -5 handed back on the swinging playfield: "corvanth 1 -1671559239", as the game's
# handBackArguments(1, -5) makes it, (score x 2053) xor 0x63a1d05e on 32 bits. The front end
# counts it in nrgames.dat before its main menu opens; the menu then waits, so it is stopped.
token=$(( (((-5 * 2053) & 0xFFFFFFFF) ^ 0x63a1d05e) - 0x100000000 ))
[ "$token" = -1671559239 ] || fail "the negative token is $token"
(cd "$work" && QT_QPA_PLATFORM=offscreen exec "$corvanth" 1 "$token") >"$work.log" 2>&1 &
frontend_pid=$!
for _ in $(seq 300); do
    [ -s "$work/nrgames.dat" ] && break
    kill -0 "$frontend_pid" 2>/dev/null || break
    sleep 0.1
done
if ! kill -0 "$frontend_pid" 2>/dev/null; then
    fail "corvanth 1 $token ended at once instead of opening its menu: $(cat "$work.log")"
fi
expected="$(( 2341 ^ 0x4e8b2c17 )) $(( 0x17c35d29 ))" # one swinging game, no static one
actual=$(cat "$work/nrgames.dat" 2>/dev/null)
[ "$actual" = "$expected" ] ||
    fail "corvanth 1 $token: nrgames.dat holds \"$actual\", expected \"$expected\" (one swinging game)"
[ "$(left_temporaries)" = ".corvanth.cfg.123abc keep.a1b2c3 " ] ||
    fail "corvanth left these at its start: $(left_temporaries)"
if grep -q usage "$work.log"; then
    fail "corvanth 1 $token printed its usage: $(cat "$work.log")"
fi
rm -f "$work.log"

[ "$failed" -eq 0 ] && echo "all command lines answered as expected"
exit "$failed"
