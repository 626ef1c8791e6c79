#!/bin/bash
# The Debian packages as dpkg-buildpackage builds them from debian/: lintian's verdict on the
# .changes, each package's files, control data and scripts; then a fresh user plays one game
# from the game's package unpacked into a temporary root, and the unpacked server answers and
# stops. CORVANTH_DEBS_DIR names the directory scripts/build-debs filled (test.sh's); without
# it the test builds the packages itself, a few minutes.
source "$(dirname "$0")/e2e_lib.sh"
SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
ROOT=$(mktemp -d /tmp/corvanth-deb-XXXXXX)
WORK_DIR=$ROOT/home/.local/share/corvanth
REMOVE_AT_EXIT+=("$ROOT")

# Runs a command with its output in a log that is shown only when it fails.
logged() {
    "$@" >"$ROOT/log" 2>&1 || { tail -n 40 "$ROOT/log" >&2; fail "$* failed"; }
}

step "the packages' version is the programs' version"
debian_version=$(cd "$SOURCE_DIR" && dpkg-parsechangelog -S Version)
[ "${debian_version%-*}" = "$PRODUCT_VERSION" ] ||
    fail "debian/changelog is at $debian_version, the programs at $PRODUCT_VERSION"

if [ -n "${CORVANTH_DEBS_DIR:-}" ]; then
    DEBS_DIR=$(realpath -e "$CORVANTH_DEBS_DIR") || fail "no directory $CORVANTH_DEBS_DIR"
    step "the packages in $DEBS_DIR"
else
    DEBS_DIR=$BUILD_DIR/debian
    step "the packages, built by dpkg-buildpackage into $DEBS_DIR"
    logged "$SOURCE_DIR/scripts/build-debs" "$DEBS_DIR"
fi
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
changes=$DEBS_DIR/corvanth_${debian_version}_$arch.changes
deb=$DEBS_DIR/corvanth_${debian_version}_$arch.deb
server_deb=$DEBS_DIR/corvanth-server_${debian_version}_$arch.deb
for file in "$changes" "$deb" "$server_deb"; do
    [ -f "$file" ] || fail "no $(basename "$file") in $DEBS_DIR"
done

step "lintian finds no errors and no warnings in the .changes and its packages"
verdict=$(lintian --pedantic "$changes" 2>&1 | grep -v '^running with root privileges') || true
[ -z "$verdict" ] || echo "$verdict"
grep -q '^[EW]:' <<<"$verdict" && fail "lintian reports errors or warnings"

# What Debian's hardening flags leave in a program: position-independent, its relocations
# bound at start and then read-only, the stack protector and the checked libc calls.
check_hardened() {
    local program=$1 name header dynamic
    name=$(basename "$program")
    # Read whole first: a grep -q that stops early would fail readelf's pipe under pipefail.
    header=$(readelf -hlSW "$program")
    dynamic=$(readelf -dW --dyn-syms "$program")
    grep -q '\.symtab' <<<"$header" && fail "$name is not stripped"
    grep -q 'Type: *DYN' <<<"$header" || fail "$name is not position-independent"
    grep -q GNU_RELRO <<<"$header" || fail "$name has no read-only relocations"
    grep -q 'BIND_NOW\|FLAGS_1.* NOW' <<<"$dynamic" || fail "$name is not bound at start"
    grep -q __stack_chk_fail <<<"$dynamic" || fail "$name has no stack protector"
    grep -q '__[a-z]*printf_chk' <<<"$dynamic" || fail "$name calls no checked libc functions"
}

step "each file in its place, owned by root, with its mode"
expected=$ROOT/expected
{
    for dir in usr usr/games usr/lib usr/lib/games usr/lib/games/corvanth usr/share \
               usr/share/doc usr/share/doc/corvanth usr/share/games usr/share/games/corvanth \
               usr/share/lintian usr/share/lintian/overrides; do
        echo "drwxr-xr-x $dir/"
    done
    echo "-rwxr-xr-x usr/games/corvanth"
    echo "-rwxr-xr-x usr/games/crvsim"
    echo "-rwxr-xr-x usr/lib/games/corvanth/corvanth"
    echo "-rwxr-xr-x usr/lib/games/corvanth/crvmain"
    echo "-rw-r--r-- usr/share/doc/corvanth/changelog.Debian.gz"
    echo "-rw-r--r-- usr/share/doc/corvanth/copyright"
    echo "-rw-r--r-- usr/share/lintian/overrides/corvanth"
    for file in "$BUILD_DIR"/run/*.tga "$BUILD_DIR"/run/*.WAV; do
        echo "-rw-r--r-- usr/share/games/corvanth/$(basename "$file")"
    done
} | sort >"$expected"
# The menu entry, the icons and the manual pages have tests of their own; here only their modes.
listing=$(dpkg-deb -c "$deb")
awk '{ print $2 }' <<<"$listing" | grep -vx root/root && fail "a file not owned by root"
awk '$6 != "./" { print $1, substr($6, 3) }' <<<"$listing" |
    grep -Ev ' usr/share/(applications|metainfo|icons|man)(/|$)' | sort | diff "$expected" - ||
    fail "the package's files differ from the list above"
awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--)$/ && $6 ~ /^\.\/usr\/share\//' <<<"$listing" | grep . &&
    fail "a file under usr/share is not 0644 or a directory not 0755"

step "the control data: shlibdeps' Depends, Recommends, md5sums of every file"
control=$(dpkg-deb -f "$deb")
grep -q '^Depends: .*libsdl2-2.0-0.*libqt6widgets6\|^Depends: .*libqt6widgets6.*libsdl2-2.0-0' <<<"$control" ||
    fail "Depends lacks the libraries: $control"
# SDL opens libGL.so.1 itself, so shlibdeps cannot see it.
grep -q '^Depends: \(.*, \)\?libgl1\(,\|$\)' <<<"$control" || fail "Depends lacks libgl1: $control"
grep -qx 'Recommends: fonts-wqy-microhei, libdecor-0-plugin-1-cairo, qt6-wayland' <<<"$control" || fail "Recommends"
grep -qx 'Section: games' <<<"$control" || fail "Section"
dpkg-deb -x "$deb" "$ROOT/root"
dpkg-deb -e "$deb" "$ROOT/control"
(cd "$ROOT/root" && md5sum --quiet -c "$ROOT/control/md5sums") || fail "md5sums"
[ "$(wc -l <"$ROOT/control/md5sums")" -eq "$(find "$ROOT/root" -type f | wc -l)" ] ||
    fail "md5sums does not list every file"
for program in "$ROOT"/root/usr/lib/games/corvanth/* "$ROOT/root/usr/games/crvsim"; do
    check_hardened "$program"
done
head -n 1 "$ROOT/root/usr/share/doc/corvanth/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "copyright is not in Debian's machine-readable format"

step "a fresh user plays from the unpacked package's launcher"
# The packaged crvsim checks the packaged game's replay.
CRVSIM=$ROOT/root/usr/games/crvsim
installed=$(cd "$ROOT/root" && find . | sort)
start_x_server
export HOME=$ROOT/home
unset XDG_DATA_HOME
mkdir -p "$HOME"
(cd / && "$ROOT/root/usr/games/corvanth" >/dev/null 2>&1 &)
menu=$(wait_program_window corvanth "$WINDOW_TITLE")
for file in "$ROOT"/root/usr/share/games/corvanth/*; do
    [ "$(readlink "$WORK_DIR/$(basename "$file")")" = "$file" ] || fail "$(basename "$file") is not linked"
done
play_from_menu_and_quit "$menu" "$ROOT/root/usr/lib/games/corvanth/crvmain"
expect_file "$WORK_DIR/nrgames.dat" games_played_text 1 0
[ "$(cd "$ROOT/root" && find . | sort)" = "$installed" ] || fail "playing wrote into the package's tree"

SERVER_ROOT=$ROOT/server-root
step "the server's package: each file in its place, owned by root, with its mode"
{
    for dir in lib lib/systemd lib/systemd/system usr usr/bin usr/share usr/share/doc \
               usr/share/doc/corvanth-server usr/share/lintian usr/share/lintian/overrides \
               usr/share/man usr/share/man/man6; do
        echo "drwxr-xr-x $dir/"
    done
    echo "-rwxr-xr-x usr/bin/crvscores"
    echo "-rw-r--r-- lib/systemd/system/crvscores.service"
    echo "-rw-r--r-- usr/share/doc/corvanth-server/changelog.Debian.gz"
    echo "-rw-r--r-- usr/share/doc/corvanth-server/copyright"
    echo "-rw-r--r-- usr/share/lintian/overrides/corvanth-server"
    echo "-rw-r--r-- usr/share/man/man6/crvscores.6.gz"
} | sort >"$expected"
listing=$(dpkg-deb -c "$server_deb")
awk '{ print $2 }' <<<"$listing" | grep -vx root/root && fail "a server file not owned by root"
awk '$6 != "./" { print $1, substr($6, 3) }' <<<"$listing" | sort | diff "$expected" - ||
    fail "the server package's files differ from the list above"

step "the server's control data: shlibdeps' Depends without the game's libraries, its scripts"
control=$(dpkg-deb -f "$server_deb")
for library in libsqlite3-0 libpq5 libcpp-httplib; do
    grep -q "^Depends: .*$library" <<<"$control" || fail "Depends lacks $library: $control"
done
grep -q '^Depends: .*\(libsdl2\|libqt6\|libopengl\)' <<<"$control" &&
    fail "the server depends on the game's libraries: $control"
grep -q '^Recommends:' <<<"$control" && fail "the server recommends the game's packages"
grep -qx 'Section: net' <<<"$control" || fail "the server's Section"
dpkg-deb -x "$server_deb" "$SERVER_ROOT"
dpkg-deb -e "$server_deb" "$ROOT/server-control"
(cd "$SERVER_ROOT" && md5sum --quiet -c "$ROOT/server-control/md5sums") || fail "the server's md5sums"
[ "$(wc -l <"$ROOT/server-control/md5sums")" -eq "$(find "$SERVER_ROOT" -type f | wc -l)" ] ||
    fail "the server's md5sums does not list every file"
for script in postinst prerm postrm; do
    [ -x "$ROOT/server-control/$script" ] || fail "the server's $script is missing or not executable"
    sh -n "$ROOT/server-control/$script" || fail "the server's $script is not a valid shell script"
done
check_hardened "$SERVER_ROOT/usr/bin/crvscores"
head -n 1 "$SERVER_ROOT/usr/share/doc/corvanth-server/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the server's copyright is not in Debian's machine-readable format"
warnings=$(MANWIDTH=80 man --warnings -l "$SERVER_ROOT/usr/share/man/man6/crvscores.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "the manual page crvscores.6 has warnings: $warnings"

step "the server's unit runs the package's program, and systemd reads it"
unit=$SERVER_ROOT/lib/systemd/system/crvscores.service
grep -q '^ExecStart=/usr/bin/crvscores ' "$unit" || fail "the unit does not start /usr/bin/crvscores"
if command -v systemd-analyze >/dev/null; then
    # The unit as it would run from the unpacked tree, its manual found there too. A key it
    # does not know or a value it cannot parse is only a line on standard error.
    sed "s|^ExecStart=/usr/bin/|ExecStart=$SERVER_ROOT/usr/bin/|" "$unit" >"$ROOT/crvscores.service"
    findings=$(MANPATH=$SERVER_ROOT/usr/share/man systemd-analyze verify "$ROOT/crvscores.service" 2>&1) ||
        fail "systemd-analyze verify failed: $findings"
    [ -z "$findings" ] || fail "systemd-analyze verify finds: $findings"
else
    echo "systemd-analyze is not installed: the unit is not verified"
fi

step "debhelper's scripts for the server enable nothing, keep the administrator's enable and purge it"
if command -v deb-systemd-helper >/dev/null; then
    # Run as dpkg runs them for a system in another root, which is all they change.
    scripts_root=$ROOT/scripts-root
    mkdir -p "$scripts_root"
    cp -a "$SERVER_ROOT/usr" "$SERVER_ROOT/lib" "$scripts_root/"
    run_script() {
        DPKG_ROOT=$scripts_root DPKG_MAINTSCRIPT_PACKAGE=corvanth-server DPKG_MAINTSCRIPT_NAME=$1 \
            sh -e "$ROOT/server-control/$@" || fail "the server's $* failed"
    }
    wants=$scripts_root/etc/systemd/system/multi-user.target.wants/crvscores.service
    run_script postinst configure
    [ ! -e "$scripts_root/etc/systemd" ] || fail "installing the server enabled it: $(find "$scripts_root/etc")"
    # The link `systemctl enable crvscores` makes.
    mkdir -p "$(dirname "$wants")"
    ln -s /lib/systemd/system/crvscores.service "$wants"
    run_script postinst configure "$PRODUCT_VERSION"
    [ -L "$wants" ] || fail "an upgrade lost the administrator's enable"
    run_script prerm remove
    run_script postrm remove
    run_script postrm purge
    [ -z "$(find "$scripts_root/etc" ! -type d)" ] || fail "a purge left: $(find "$scripts_root/etc" ! -type d)"
else
    echo "deb-systemd-helper is not installed: the scripts are not run"
fi

step "the unpacked crvscores answers /healthz on a port of its own, and SIGTERM ends it with 0"
crvscores=$SERVER_ROOT/usr/bin/crvscores
[ "$("$crvscores" --version)" = "crvscores (${WINDOW_TITLE% v*} $PRODUCT_VERSION)" ] ||
    fail "crvscores --version printed \"$("$crvscores" --version)\""
server_log=$ROOT/crvscores.log
"$crvscores" --listen 127.0.0.1:0 --db "sqlite:$ROOT/scores/x.sqlite" 2>"$server_log" &
server_pid=$!
HELPER_PIDS+=("$server_pid")
# The port the system chose, from the line the server prints once it listens.
listening_port() {
    sed -n 's|^crvscores: listening on http://127\.0\.0\.1:\([0-9]*\)/$|\1|p' "$server_log" | grep .
}
port=$(wait_until 10 listening_port) || { cat "$server_log" >&2; fail "crvscores is not listening"; }
# Prints the status of GET PATH and then the body, by curl or else through bash's /dev/tcp.
http_get() {
    if command -v curl >/dev/null; then
        curl --silent --max-time 5 --write-out '%{http_code}' --output "$ROOT/body" \
            "http://127.0.0.1:$port$1" || true
        echo
        cat "$ROOT/body" 2>/dev/null || true
    else
        local response
        response=$(timeout 5 bash -c 'exec 3<>"/dev/tcp/127.0.0.1/$1" &&
            printf "GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n" "$2" >&3 &&
            cat <&3' _ "$port" "$1" | tr -d '\r') || true
        sed -n '1s|^HTTP/1\.[01] \([0-9]*\).*|\1|p' <<<"$response"
        sed '1,/^$/d' <<<"$response"
    fi
}
answer=$(http_get /healthz)
[ "$(head -n 1 <<<"$answer")" = 200 ] || fail "GET /healthz answered: $answer"
[ "$(tail -n +2 <<<"$answer")" = '{"status":"ok"}' ] || fail "GET /healthz answered: $answer"
[ -f "$ROOT/scores/x.sqlite" ] || fail "crvscores made no database"
kill -TERM "$server_pid"
# A server that has not ended 10 s later is killed, which shows as status 137.
(sleep 10 && kill -KILL "$server_pid") >/dev/null 2>&1 &
watchdog_pid=$!
HELPER_PIDS+=("$watchdog_pid")
status=0
wait "$server_pid" || status=$?
kill "$watchdog_pid" 2>/dev/null || true
[ "$status" -eq 0 ] || { cat "$server_log" >&2; fail "crvscores ended with status $status on SIGTERM"; }
tail -n 1 "$server_log" | grep -qx 'crvscores: stopped' || fail "crvscores did not say it stopped"
echo "PASS"
