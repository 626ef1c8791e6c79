#!/bin/bash
# The game's package installed for real by apt, without Recommends, into a minimal Debian 12 root
# (debootstrap's minbase): an ordinary user there plays one game from the launcher, the server's
# package (if given) answers --version, and a purge with autoremove leaves the installed
# packages, /usr and /etc as they were.
# CORVANTH_DEBS_DIR holds the packages: one corvanth_*.deb and at most one corvanth-server_*.deb.
# CORVANTH_MINIMAL_EXTRA (developer use only, never set by test.sh or CTest) names packages to
# install with the game's as if its Depends named them, to try a fix before the package has it;
# a pass with it says nothing about the package as it is.
# Exits 77 where it cannot run: no debootstrap or unshare, not root, CORVANTH_DEBS_DIR unset.
set -euo pipefail

skip() {
    echo "SKIP: $*"
    exit 77
}

command -v debootstrap >/dev/null || skip "debootstrap is not installed"
command -v unshare >/dev/null || skip "unshare is not installed"
[ "$(id -u)" -eq 0 ] || skip "debootstrap, chroot and mount need root"
[ -n "${CORVANTH_DEBS_DIR:-}" ] ||
    skip "CORVANTH_DEBS_DIR is not set: name the directory that holds corvanth_*.deb"

# Every mount the test makes lives in a mount namespace of its own, so none can leak into the
# host's, not even when the test is killed before its trap runs.
if [ -z "${CORVANTH_MINIMAL_PRIVATE_MOUNTS:-}" ]; then
    CORVANTH_MINIMAL_PRIVATE_MOUNTS=1 exec unshare --mount --propagation private -- bash "$0" "$@"
fi

source "$(dirname "$0")/e2e_lib.sh"
[ -d "${BUILD_DIR:-}" ] || fail "BUILD_DIR does not name a build directory"

SUITE=bookworm
MIRROR=${CORVANTH_DEBIAN_MIRROR:-http://deb.debian.org/debian}
SECURITY_MIRROR=${CORVANTH_DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}
# The host's suites, so the root's libraries are as new as those the package was built against.
SOURCES="Types: deb
URIs: $MIRROR
Suites: $SUITE $SUITE-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $SECURITY_MIRROR
Suites: $SUITE-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
"
# Raised whenever the way the cached root is made changes, so an older tarball is not used.
CACHE_RECIPE=1
# Security updates come out every few days; an older root is bootstrapped again.
CACHE_MAX_AGE_DAYS=7
PLAYER=player
INNER_HOME=/home/$PLAYER
INNER_WORK_DIR=$INNER_HOME/.local/share/corvanth
# Devices a program may open; the rest of the host's /dev stays out of the root.
DEVICES=(null zero full random urandom tty)
# A run killed outright leaves the step it was in running until that step's wait ends (20 s
# for a window); the next run waits that long for the lock before it gives up.
LOCK_WAIT_SECONDS=30

# Kept between runs: the cached root, the downloaded packages, the root of the last failed run.
STATE=$(realpath -m "$BUILD_DIR/minimal-install")
ROOT=$STATE/root
APT_ARCHIVES=$STATE/apt-archives
APT_LOG=$STATE/apt.log
PROGRAMS_LOG=$STATE/programs.log
mkdir -p "$STATE" "$APT_ARCHIVES/partial"
exec 9>"$STATE/lock"
flock -w "$LOCK_WAIT_SECONDS" 9 || fail "another run uses $STATE"

debs_dir=$(realpath -e "$CORVANTH_DEBS_DIR") || fail "CORVANTH_DEBS_DIR=$CORVANTH_DEBS_DIR does not exist"
# The one package of this name in the directory; "" when there is none.
find_deb() {
    local found=("$debs_dir/$1"_*.deb)
    [ -e "${found[0]}" ] || return 0
    [ "${#found[@]}" -eq 1 ] || fail "more than one $1 package in $debs_dir: ${found[*]}"
    echo "${found[0]}"
}
game_deb=$(find_deb corvanth)
[ -n "$game_deb" ] || fail "no corvanth_*.deb in $debs_dir"
server_deb=$(find_deb corvanth-server)
read -ra extra_packages <<<"${CORVANTH_MINIMAL_EXTRA:-}"

# When the run and its current phase began, for the timings printed after each phase.
started=$(date +%s)
phase_started=$started
phase_done() {
    local now
    now=$(date +%s)
    echo "($1 took $((now - phase_started)) s)"
    phase_started=$now
}

# Runs a command with its output in the apt log, shown only when it fails.
logged() {
    echo "### $*" >>"$APT_LOG"
    "$@" >>"$APT_LOG" 2>&1 || { tail -n 40 "$APT_LOG" >&2; fail "$* failed"; }
}

# A command in the root as root, with a clean environment (a proxy is passed on).
in_root() {
    chroot "$ROOT" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive ${http_proxy:+http_proxy=$http_proxy} \
        ${https_proxy:+https_proxy=$https_proxy} "$@" 9>&-
}

# The mount points under ROOT.
mounts_under_root() {
    awk -v root="$ROOT" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts
}

MOUNTED=()
mount_at() {
    local target=${!#}
    mount "$@" || fail "mount $* failed"
    MOUNTED+=("$target")
}

# What programs in the root need of the system: /proc, /sys, a few devices, pseudo-terminals
# and shared memory of their own, the test's X server, and the packages downloaded before.
mount_root() {
    local device
    mount_at -t proc proc "$ROOT/proc"
    mount_at -t sysfs -o ro,nosuid,nodev,noexec sysfs "$ROOT/sys"
    mount_at -t tmpfs -o mode=755,nosuid,size=1m dev "$ROOT/dev"
    for device in "${DEVICES[@]}"; do
        touch "$ROOT/dev/$device"
        mount_at --bind "/dev/$device" "$ROOT/dev/$device"
    done
    mkdir "$ROOT/dev/pts" "$ROOT/dev/shm"
    mount_at -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$ROOT/dev/pts"
    ln -s pts/ptmx "$ROOT/dev/ptmx"
    mount_at -t tmpfs -o mode=1777,nosuid,nodev shm "$ROOT/dev/shm"
    ln -s /proc/self/fd "$ROOT/dev/fd"
    mkdir -p "$ROOT/tmp/.X11-unix"
    mount_at --bind /tmp/.X11-unix "$ROOT/tmp/.X11-unix"
    mount_at --bind "$APT_ARCHIVES" "$ROOT/var/cache/apt/archives"
}

unmount_root() {
    local i
    for ((i = ${#MOUNTED[@]} - 1; i >= 0; i--)); do
        # A mount still busy is detached: gone from the tree at once, freed when unused.
        umount "${MOUNTED[i]}" 2>/dev/null || umount -l "${MOUNTED[i]}" || true
    done
    MOUNTED=()
}

# The processes running in the root: all of them were started by this test.
root_pids() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$ROOT" ] && echo "${proc#/proc/}"
    done
    return 0
}

stop_root_processes() {
    local pids
    mapfile -t pids < <(root_pids)
    [ ${#pids[@]} -gt 0 ] || return 0
    kill "${pids[@]}" 2>/dev/null || true
    wait_until 5 test -z "$(root_pids)" && return 0
    mapfile -t pids < <(root_pids)
    [ ${#pids[@]} -eq 0 ] || kill -KILL "${pids[@]}" 2>/dev/null || true
    wait_until 5 test -z "$(root_pids)" || true
}

# Removes the root, only once nothing is mounted in it: a bind mount left there would let
# rm reach into the host's /dev or /tmp/.X11-unix.
remove_root() {
    local left
    left=$(mounts_under_root)
    [ -z "$left" ] || { echo "still mounted, $ROOT is not removed: $left" >&2; return 1; }
    rm -rf "$ROOT"
}

on_exit() {
    local status=$?
    # Every step below runs, whatever fails before it.
    set +e
    trap - EXIT INT TERM HUP
    stop_root_processes
    unmount_root
    if [ $status -eq 0 ]; then
        remove_root || status=1
    elif [ -d "$ROOT" ]; then
        echo "the root is kept (removed by the next run): $ROOT" >&2
        if [ -s "$PROGRAMS_LOG" ]; then
            echo "what the launcher and the programs printed:" >&2
            tail -n 40 "$PROGRAMS_LOG" >&2
        fi
    fi
    # cleanup reads the test's status from $?.
    (exit $status)
    cleanup
}
trap on_exit EXIT
# A test that is stopped still unmounts and cleans up.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# The lock stays with this script (no program it starts inherits it), so a run killed outright
# frees it at once, and the next one ends what that run left running in the root.
start_x_server 9>&-

step "a minimal $SUITE root, from the cache or bootstrapped"
# What a run killed outright left running there.
stop_root_processes
[ -z "$(mounts_under_root)" ] || fail "something is mounted under $ROOT: $(mounts_under_root)"
rm -rf "$ROOT"
: >"$APT_LOG"
: >"$PROGRAMS_LOG"
key=$(printf '%s\n' "$CACHE_RECIPE" "$SUITE" minbase "$MIRROR" "$(dpkg --print-architecture)" \
    "$SOURCES" | sha256sum | cut -c1-16)
tarball=$STATE/minbase-$SUITE-$key.tar
if [ -f "$tarball" ] && [ -z "$(find "$tarball" -mtime +"$CACHE_MAX_AGE_DAYS")" ]; then
    mkdir "$ROOT"
    if tar --numeric-owner --xattrs --xattrs-include='*' -xpf "$tarball" -C "$ROOT"; then
        echo "from $tarball"
        phase_done "unpacking the cached root"
    else
        echo "$tarball could not be unpacked: bootstrapping again"
        rm -rf "$ROOT"
    fi
fi
if [ ! -d "$ROOT" ]; then
    rm -f "$STATE"/minbase-"$SUITE"-*.tar "$STATE"/minbase-"$SUITE"-*.tar.partial
    logged debootstrap --variant=minbase "$SUITE" "$ROOT" "$MIRROR"
    rm -f "$ROOT/etc/apt/sources.list"
    printf '%s' "$SOURCES" >"$ROOT/etc/apt/sources.list.d/debian.sources"
    # No service of a package is started in the root.
    printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
    chmod 755 "$ROOT/usr/sbin/policy-rc.d"
    cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
    mount_root
    logged in_root apt-get update
    logged in_root apt-get -y upgrade
    stop_root_processes
    unmount_root
    # Written under another name and renamed when whole: a half-written tarball is never used.
    tar --numeric-owner --xattrs --xattrs-include='*' -cpf "$tarball.partial" -C "$ROOT" .
    mv "$tarball.partial" "$tarball"
    echo "bootstrapped, cached in $tarball"
    phase_done "bootstrapping and caching the root"
fi
cp -L /etc/resolv.conf "$ROOT/etc/resolv.conf"
mount_root
in_root useradd --create-home --user-group --shell /bin/bash "$PLAYER"
PLAYER_IDS=$(in_root id -u "$PLAYER"):$(in_root id -g "$PLAYER")
logged in_root apt-get update

# A command in the root as the player, with what a desktop session would give it and no more:
# in particular no LIBGL_ALWAYS_SOFTWARE, GL comes from what the packages pulled in.
as_player() {
    chroot --userspec="$PLAYER_IDS" --groups="${PLAYER_IDS#*:}" "$ROOT" /usr/bin/env -i \
        HOME="$INNER_HOME" USER="$PLAYER" LOGNAME="$PLAYER" LANG=C.UTF-8 \
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" SDL_AUDIODRIVER=disk "$@" 9>&-
}

# What a purge must give back: every entry under /usr, /etc and dpkg's record of alternatives,
# with its type, mode, owner and link target, and each file's checksum.
system_listing() {
    local trees=(usr etc var/lib/dpkg/alternatives)
    (cd "$ROOT" && find "${trees[@]}" -printf '%M %U:%G %p -> %l\n' &&
        find "${trees[@]}" -type f -exec md5sum {} +) | sort
}

installed_packages() {
    in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package} ${Version}\n'
}

step "apt installs the packages without Recommends"
installed_packages >"$STATE/packages-before"
system_listing >"$STATE/system-before"
mkdir -m 755 "$ROOT/tmp/debs"
install -m 644 "$game_deb" ${server_deb:+"$server_deb"} "$ROOT/tmp/debs/"
to_install=("/tmp/debs/$(basename "$game_deb")")
[ -z "$server_deb" ] || to_install+=("/tmp/debs/$(basename "$server_deb")")
if [ ${#extra_packages[@]} -gt 0 ]; then
    echo "CORVANTH_MINIMAL_EXTRA also installs: ${extra_packages[*]} (not what the package pulls)"
fi
logged in_root apt-get install -y --no-install-recommends "${to_install[@]}" "${extra_packages[@]}"
# Removed with the game, as its dependencies would be.
[ ${#extra_packages[@]} -eq 0 ] || logged in_root apt-mark auto "${extra_packages[@]}"
rm -rf "$ROOT/tmp/debs"
installed_packages >"$STATE/packages-installed"
packages_before=$(grep -c '^ii ' "$STATE/packages-before")
packages_after=$(grep -c '^ii ' "$STATE/packages-installed")
echo "packages installed: $((packages_after - packages_before)) ($packages_before before, $packages_after after)"
logged in_root apt-get autoclean
phase_done "installing"

step "crvmain runs in the root and names the version"
version_line=$(as_player /usr/lib/games/corvanth/crvmain --version) ||
    fail "the installed crvmain --version failed"
[[ $version_line =~ ^crvmain\ \(([^ ]+)\ ([^ ]+)\)$ ]] ||
    fail "the installed crvmain --version printed \"$version_line\""
# The installed game's title, which may be of another version than this build's.
PRODUCT_NAME=${BASH_REMATCH[1]}
PRODUCT_VERSION=${BASH_REMATCH[2]}
WINDOW_TITLE="$PRODUCT_NAME v$PRODUCT_VERSION"

if [ -n "$server_deb" ]; then
    step "the installed crvscores runs in the root"
    answer=$(as_player crvscores --version) || fail "the installed crvscores --version failed"
    [ "$answer" = "crvscores ($PRODUCT_NAME $PRODUCT_VERSION)" ] ||
        fail "crvscores --version printed \"$answer\""
fi

step "the player starts /usr/games/corvanth and plays one game from \"Play!\""
WORK_DIR=$ROOT$INNER_WORK_DIR
(cd / && as_player /usr/games/corvanth >>"$PROGRAMS_LOG" 2>&1 &)
menu=$(wait_program_window corvanth "$WINDOW_TITLE")
for file in "$ROOT"/usr/share/games/corvanth/*; do
    name=$(basename "$file")
    [ "$(readlink "$WORK_DIR/$name")" = "/usr/share/games/corvanth/$name" ] || fail "$name is not linked"
done
# The game's window, once this session's crvmain shows one.
game_window() {
    local pid
    pid=$(session_pids crvmain | head -n 1)
    [ -n "$pid" ] && find_window "$WINDOW_TITLE" "$pid"
}
keys_to "$menu" Return
# A game that cannot start names why: above all a library it opens at run time and apt did
# not install, which only an installation without Recommends shows.
game=$(wait_until 20 game_window) ||
    fail "\"Play!\" opened no game window within 20 s (what the programs printed is below)"
[ "$(readlink "/proc/$(wait_process crvmain)/exe")" = "$ROOT/usr/lib/games/corvanth/crvmain" ] ||
    fail "the game that started is not the installed crvmain"
keys_to "$game" Escape y
wait_process_gone crvmain
wait_program_window corvanth "$WINDOW_TITLE" >/dev/null
score=$(handed_back_score)
expect_file "$WORK_DIR/nrgames.dat" games_played_text 1 0
# The replay is watched again by the installed crvmain in the root; the build's crvsim checks
# it when the package holds none.
watcher=$STATE/watch-in-root
{
    printf '#!/bin/bash\nexec 9>&-\n'
    printf 'exec chroot --userspec=%q --groups=%q %q /usr/bin/env -i' \
        "$PLAYER_IDS" "${PLAYER_IDS#*:}" "$ROOT"
    printf ' %q' HOME="$INNER_HOME" LANG=C.UTF-8 DISPLAY="$DISPLAY" SDL_AUDIODRIVER=disk \
        sh -c 'cd "$0" && exec /usr/lib/games/corvanth/crvmain "$@"' "$INNER_WORK_DIR"
    echo ' "$@"'
} >"$watcher"
chmod 755 "$watcher"
if [ -x "$ROOT/usr/games/crvsim" ]; then
    crvsim=$STATE/crvsim-in-root
    sed 's|/usr/lib/games/corvanth/crvmain|/usr/games/crvsim|' "$watcher" >"$crvsim"
    chmod 755 "$crvsim"
else
    crvsim=$BUILD_DIR/run/crvsim
fi
CRVSIM=$crvsim WATCHER=$watcher check_replay "$score"
kill "$(wait_process corvanth)"
wait_process_gone corvanth
phase_done "playing"

step "apt purges the packages with autoremove; the packages, /usr and /etc are as before"
purge=(corvanth)
[ -z "$server_deb" ] || purge+=(corvanth-server)
logged in_root apt-get purge -y --autoremove "${purge[@]}"
installed_packages >"$STATE/packages-after"
echo "packages after the purge: $(grep -c '^ii ' "$STATE/packages-after")"
if ! diff "$STATE/packages-before" "$STATE/packages-after"; then
    fail "the packages after the purge differ from those before the install (above)"
fi
system_listing >"$STATE/system-after"
if ! diff "$STATE/system-before" "$STATE/system-after"; then
    fail "the purge left the files above in /usr, /etc or dpkg's alternatives"
fi
phase_done "purging"

echo "(all took $(($(date +%s) - started)) s)"
echo "PASS"
