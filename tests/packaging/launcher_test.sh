#!/usr/bin/env bash
# The launcher against fake installations in a temporary directory, one row per case: it
# links the data into a directory of the player's own and starts the front end there, keeps
# every file and link the player put there, refuses a directory that is a link or another
# user's, names a broken installation before it touches anything, and hands a lone --help or
# --version to the front end without making anything.
# Usage: launcher_test.sh LAUNCHER_TEMPLATE (packaging/corvanth-launcher.sh)
set -uo pipefail
template=$(readlink -f "$1")
# What the launcher's new directories would get without its own care.
umask 022
root=$(readlink -f "$(mktemp -d)")
trap 'chmod -R u+rwx "$root"; rm -rf "$root"' EXIT
failed=0

# Installs a fake Corvanth under $case/PREFIX with its data in DATADIR (relative to it): the
# launcher as the build configures it, a front end that notes where it started and with what.
install_fake() {
    local prefix=$case/$1 datadir=$2 name
    mkdir -p "$prefix/bin" "$prefix/libexec/corvanth" "$prefix/$datadir"
    sed -e "s|@CORVANTH_LAUNCHER_PROGRAMDIR@|../libexec/corvanth|" \
        -e "s|@CORVANTH_LAUNCHER_GAMEDATADIR@|../$datadir|" \
        -e "s|@CORVANTH_INSTALL_GAMEDATADIR@|$datadir|" "$template" >"$prefix/bin/corvanth"
    printf '#!/bin/sh\n{ pwd -P; echo "$@"; } >"%s"\n' "$case/started" \
        >"$prefix/libexec/corvanth/corvanth"
    chmod +x "$prefix/bin/corvanth" "$prefix/libexec/corvanth/corvanth"
    for name in charset.tga bgpic.tga glback.tga MOVE.WAV FALL.WAV; do
        echo "$name" >"$prefix/$datadir/$name"
    done
    DATA=$prefix/$datadir
    LAUNCHER=$prefix/bin/corvanth
}

# Checks of a row; each says what is wrong and fails.
say_wrong() {
    echo "$*"
    return 1
}
linked() { # NAME...: links to the installation's file of that name
    local name
    for name; do
        [ -L "$WORK/$name" ] && [ "$(readlink "$WORK/$name")" = "$DATA/$name" ] ||
            say_wrong "$name is not linked to $DATA/$name"
    done
}
link_to() { # NAME TARGET: the link is kept as it was
    [ -L "$WORK/$1" ] && [ "$(readlink "$WORK/$1")" = "$2" ] || say_wrong "$1 no longer links to $2"
}
holds() { # FILE TEXT: a file of its own, not a link, with this text
    [ ! -L "$1" ] && [ "$(cat "$1")" = "$2" ] || say_wrong "$1 is not the file it was"
}
empty() {
    [ -z "$(ls -A "$1")" ] || say_wrong "$1 is no longer empty: $(ls -A "$1" | tr '\n' ' ')"
}
absent() {
    [ ! -e "$1" ] && [ ! -L "$1" ] || say_wrong "$1 exists"
}
mode_700() {
    local path
    for path; do
        [ "$(stat -c %a "$path")" = 700 ] || say_wrong "$path has mode $(stat -c %a "$path")"
    done
}
started() { # the front end runs in the working directory with the launcher's arguments
    [ "$(cat "$case/started" 2>/dev/null)" = "$(readlink -f "$WORK")"$'\n'"${args[*]}" ] ||
        say_wrong "the front end did not start in $WORK with its arguments"
}
answered() { # the front end runs where the launcher was started, with its arguments
    [ "$(cat "$case/started" 2>/dev/null)" = "$case/cwd"$'\n'"${args[*]}" ] ||
        say_wrong "the front end did not start in $case/cwd with its arguments"
}
not_started() {
    absent "$case/started"
}
only_links() { # the directory holds exactly these links
    local listed
    listed=$(cd "$WORK" && ls -A)
    [ "$listed" = "$(printf '%s\n' "$@")" ] || say_wrong "$WORK holds: $(echo "$listed" | tr '\n' ' ')"
}

# Root can give a directory away; for anyone else the row is skipped.
give_away() {
    [ "$(id -u)" = 0 ] || return 2
    mkdir -p "$WORK" && chown nobody "$WORK"
}

# name | before the start (the environment in env, the arguments in args) | exit status
#      | stderr, as an ERE | what must hold afterwards
# Each row has its own installation ($DATA, $LAUNCHER), home ($HOME) and working directory
# ($WORK, the default ~/.local/share/corvanth unless the row moves it); the launcher is
# started in $case/cwd with the arguments of a game result, 1 12345, unless the row sets others.
cases=(
    "a fresh home: every file linked, new directories 0700, the front end started there
    | :
    | 0 | ^$
    | linked charset.tga bgpic.tga glback.tga MOVE.WAV FALL.WAV && started &&
      mode_700 \$HOME/.local \$HOME/.local/share \$WORK"
    "links of an older installation, in either layout, point at this one
    | mkdir -p \$WORK && ln -s /old/share/corvanth/charset.tga \$WORK/charset.tga &&
      ln -s /usr/share/games/corvanth/MOVE.WAV \$WORK/MOVE.WAV
    | 0 | ^$
    | linked charset.tga MOVE.WAV && started"
    "a link into this build's own layout points at this installation
    | install_fake opt games/data/crv && mkdir -p \$WORK &&
      ln -s /old/games/data/crv/charset.tga \$WORK/charset.tga
    | 0 | ^$
    | linked charset.tga && started"
    "a link of an older installation to a file no longer shipped is removed
    | mkdir -p \$WORK && ln -s /old/share/corvanth/RETIRED.WAV \$WORK/RETIRED.WAV
    | 0 | ^$
    | absent \$WORK/RETIRED.WAV && started"
    "the player's own file is kept
    | mkdir -p \$WORK && echo mine >\$WORK/glback.tga
    | 0 | ^$
    | holds \$WORK/glback.tga mine && started"
    "the player's own links are kept, absolute or relative
    | mkdir -p \$WORK \$HOME/Pictures && echo bg >\$HOME/Pictures/mybg.tga &&
      ln -s \$HOME/Pictures/mybg.tga \$WORK/bgpic.tga &&
      ln -s ../../../../prefix/share/corvanth/charset.tga \$WORK/charset.tga
    | 0 | ^$
    | link_to bgpic.tga \$HOME/Pictures/mybg.tga &&
      link_to charset.tga ../../../../prefix/share/corvanth/charset.tga && linked glback.tga && started"
    "the player's dangling links are kept, shipped names or not
    | mkdir -p \$WORK && ln -s \$HOME/sounds/FALL.WAV \$WORK/FALL.WAV &&
      ln -s \$HOME/gone/OLD.tga \$WORK/OLD.tga
    | 0 | ^$
    | link_to FALL.WAV \$HOME/sounds/FALL.WAV && link_to OLD.tga \$HOME/gone/OLD.tga && started"
    "a link at ~/.local/share/corvanth is refused and nothing is put where it points
    | mkdir -p \$case/other \$HOME/.local/share && chmod 0777 \$case/other &&
      ln -s \$case/other \$WORK
    | 1 | ^corvanth: .*/home/\\.local/share/corvanth is a symbolic link.*\$
    | empty \$case/other && not_started"
    "a working directory of another user's is refused untouched
    | give_away
    | 1 | ^corvanth: .*/home/\\.local/share/corvanth belongs to another user.*\$
    | only_links && not_started"
    "the data directory missing: named, and the links of this installation kept
    | mkdir -p \$WORK && ln -s \$DATA/charset.tga \$WORK/charset.tga && rm -r \$DATA
    | 1 | ^corvanth: .*/prefix/share/corvanth is missing\$
    | only_links charset.tga && not_started"
    "share/ missing: named
    | rm -r \$case/prefix/share
    | 1 | ^corvanth: .*/prefix/share is missing\$
    | absent \$HOME/.local && not_started"
    "a data directory without a file: named, and nothing made
    | rm \$DATA/*
    | 1 | ^corvanth: .*/prefix/share/corvanth holds no pictures or sounds\$
    | absent \$HOME/.local && not_started"
    "the programs missing: named, and nothing made
    | rm -r \$case/prefix/libexec
    | 1 | ^corvanth: .*/prefix/libexec is missing\$
    | absent \$HOME/.local && not_started"
    "a relative XDG_DATA_HOME is ignored
    | env+=(XDG_DATA_HOME=relative)
    | 0 | ^$
    | absent \$case/cwd/relative && linked charset.tga && started"
    "an empty XDG_DATA_HOME is ignored
    | env+=(XDG_DATA_HOME=)
    | 0 | ^$
    | linked charset.tga && started"
    "an absolute XDG_DATA_HOME is used
    | env+=(XDG_DATA_HOME=\$case/data) && WORK=\$case/data/corvanth
    | 0 | ^$
    | absent \$HOME/.local && linked charset.tga && started"
    "--help alone goes to the front end, and nothing is made or linked
    | args=(--help)
    | 0 | ^$
    | answered && empty \$HOME && empty \$case/cwd"
    "--version alone needs no home of one's own either
    | args=(--version) && env+=(HOME=relative)
    | 0 | ^$
    | answered && empty \$HOME && empty \$case/cwd"
    "--help among other arguments is the front end's command line to play with
    | args=(--help 1)
    | 0 | ^$
    | linked charset.tga && started"
    "--version with the programs missing: named, and nothing made
    | args=(--version) && rm -r \$case/prefix/libexec
    | 1 | ^corvanth: .*/prefix/libexec is missing\$
    | empty \$HOME && not_started"
)

trim() {
    local text=$1
    text=${text#"${text%%[![:space:]]*}"}
    echo "${text%"${text##*[![:space:]]}"}"
}

number=0
for row in "${cases[@]}"; do
    number=$((number + 1))
    IFS='|' read -r -d '' name setup status message check <<<"$row"
    name=$(trim "$name")
    case=$root/$number
    mkdir -p "$case/home" "$case/cwd"
    HOME=$case/home
    WORK=$HOME/.local/share/corvanth
    env=()
    args=(1 12345)
    install_fake prefix share/corvanth
    eval "$(trim "$setup")"
    prepared=$?
    if [ "$prepared" = 2 ]; then
        echo "skipped: $name"
        continue
    elif [ "$prepared" != 0 ]; then
        echo "FAIL: $name: the row's setup failed"
        failed=1
        continue
    fi
    (cd "$case/cwd" && env -u XDG_DATA_HOME HOME="$HOME" "${env[@]}" "$LAUNCHER" "${args[@]}") \
        >"$case/out" 2>"$case/err"
    got=$?
    wrong=()
    [ "$got" = "$(trim "$status")" ] || wrong+=("exit status $got")
    err=$(cat "$case/err")
    if ! [[ $err =~ $(trim "$message") ]] || [ "$(wc -l <"$case/err")" -gt 1 ]; then
        wrong+=("stderr: \"$err\"")
    fi
    if ! report=$(eval "$(trim "$check")"); then
        wrong+=("$report")
    fi
    if [ ${#wrong[@]} -gt 0 ]; then
        echo "FAIL: $name"
        printf '%s\n' "${wrong[@]}" | sed 's/^/    /'
        failed=1
    else
        echo "ok: $name"
    fi
done
exit $failed
