#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts an installed Corvanth for this user. Both programs keep their settings and scores
# in their working directory, and the installation is read-only, so each user plays in a
# directory of their own that links the shared data files.
set -eu

say() {
    echo "corvanth: $*" >&2
}

here=$(dirname "$(readlink -f "$0")")
# The build writes where the programs and the data are: relative to this script, so a moved
# or unpacked tree still plays, or absolute when installed that way.
programdir='@CORVANTH_LAUNCHER_PROGRAMDIR@'
datadir='@CORVANTH_LAUNCHER_GAMEDATADIR@'
# Where any installation of this build's layout keeps its data, relative to its prefix.
layout='@CORVANTH_INSTALL_GAMEDATADIR@'
case $programdir in /*) ;; *) programdir=$here/$programdir ;; esac
case $datadir in /*) ;; *) datadir=$here/$datadir ;; esac
# -m: a broken installation still gets a plain path to name.
programdir=$(readlink -m "$programdir")
datadir=$(readlink -m "$datadir")

# The first part of the path $1 that does not exist.
first_missing() {
    missing=$1
    while [ ! -e "${missing%/*}" ] && [ -n "${missing%/*}" ]; do
        missing=${missing%/*}
    done
    echo "$missing"
}

# A broken installation is named before anything in the player's directory is touched.
if [ ! -x "$programdir/corvanth" ]; then
    say "the installation is broken: $(first_missing "$programdir/corvanth") is missing"
    exit 1
fi
# The front end answers --help and --version only as its one argument, and needs neither the
# data nor a directory of the player's own for them: such a start makes and links nothing.
if [ $# -eq 1 ]; then
    case $1 in
        --help | --version) exec "$programdir/corvanth" "$1" ;;
    esac
fi
if [ ! -d "$datadir" ]; then
    say "the installation is broken: the game's data $(first_missing "$datadir") is missing"
    exit 1
fi
shipped=0
for file in "$datadir"/*.tga "$datadir"/*.WAV; do
    if [ -e "$file" ]; then shipped=1; fi
done
if [ "$shipped" = 0 ]; then
    say "the installation is broken: the game's data directory $datadir holds no pictures or sounds"
    exit 1
fi

# XDG_DATA_HOME counts only as an absolute path; anything else means the default.
case ${XDG_DATA_HOME:-} in
    /*) datahome=$XDG_DATA_HOME ;;
    *)
        case ${HOME:-} in
            /*) datahome=$HOME/.local/share ;;
            *)
                say "HOME is not an absolute path, so there is no directory of your own to play in"
                exit 1
                ;;
        esac
        ;;
esac
workdir=$datahome/corvanth

# The links go where the player's scores are: only into a real directory of the player's own.
refuse_workdir() {
    if [ -L "$workdir" ]; then
        say "$workdir is a symbolic link; the game plays only in a directory of your own"
        exit 1
    fi
}
refuse_workdir
if [ ! -e "$workdir" ]; then
    (umask 077 && mkdir -p "$workdir")
fi
refuse_workdir
if [ ! -d "$workdir" ]; then
    say "$workdir is not a directory"
    exit 1
fi
cd -P "$workdir"
if [ ! -O . ]; then
    say "$workdir belongs to another user; the game plays only in a directory of your own"
    exit 1
fi

# Whether the link $1 is one a launcher made: an absolute path to the file of that name in
# this data directory or in one of any installation's layout. All others are the player's.
is_ours() {
    target=$(readlink -- "$1") || return 1
    case $target in
        */./* | */../* | *//*) return 1 ;;
        /*/"$1") ;;
        *) return 1 ;;
    esac
    dir=${target%/*}
    if [ "$dir" = "$datadir" ]; then return 0; fi
    case $dir in
        */share/corvanth | */share/games/corvanth) return 0 ;;
    esac
    case $layout in
        /*) [ "$dir" = "$layout" ] ;;
        *) case $dir in */"$layout") return 0 ;; *) return 1 ;; esac ;;
    esac
}

for file in "$datadir"/*.tga "$datadir"/*.WAV; do
    [ -e "$file" ] || continue
    name=${file##*/}
    if [ -L "$name" ]; then
        if is_ours "$name" && [ "$(readlink -- "$name")" != "$file" ]; then
            ln -sfn -- "$file" "$name"
        fi
    elif [ ! -e "$name" ]; then
        ln -s -- "$file" "$name"
    fi
done
# Links a launcher made to data files that are gone, from an older or removed installation.
for name in *.tga *.WAV; do
    if [ -L "$name" ] && [ ! -e "$name" ] && is_ours "$name"; then
        rm -f -- "$name"
    fi
done

exec "$programdir/corvanth" "$@"
