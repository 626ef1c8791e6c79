#!/usr/bin/env bash
# scripts/install-deps against fake dpkg-query, apt-get, sudo and id, one row per case: silent
# when nothing is missing, apt-get as root, sudo for a user, the line for root to run when
# neither can install; and its package sets: what they hold and how they nest.
# Usage: install_deps_test.sh INSTALL_DEPS
#        install_deps_test.sh INSTALL_DEPS --control CONTROL
#          compares the build set with CONTROL's Build-Depends; status 77 (skipped) while
#          CONTROL does not exist
set -uo pipefail
script=$(readlink -f "$1")
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

say_wrong() {
    echo "FAIL: $*"
    failed=1
}

# Prints the packages of a Debian control file's Build-Depends, one a line: the first
# paragraph's field with its continuation lines, without version constraints, architecture
# lists, build profiles or architecture qualifiers (":any", ":native").
control_build_depends() {
    awk '
        /^#/ { next }
        /^[ \t]*$/ { if (started) exit; next }
        { started = 1 }
        /^[^ \t]/ {
            field = (tolower($0) ~ /^build-depends[ \t]*:/)
            if (field) { sub(/^[^:]*:/, ""); value = value "," $0 }
            next
        }
        field { value = value " " $0 }
        END { print value }
    ' "$1" | sed -e 's/([^)]*)//g' -e 's/\[[^]]*\]//g' -e 's/<[^>]*>//g' -e 's/:[a-z0-9-]*//g' |
        tr ',' '\n' | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' |
        sed -e 's/[[:space:]]\{1,\}/ /g' | grep -v '^$'
}

if [ "${2:-}" = --control ]; then
    control=$3
    if [ ! -f "$control" ]; then
        echo "skipped: $control does not exist: no Build-Depends to compare the build set with"
        exit 77
    fi
    differences=$(diff <(control_build_depends "$control" | grep -vx 'debhelper-compat' | sort) \
        <("$script" --list build | sort))
    if [ -n "$differences" ]; then
        echo "FAIL: the build set is not $control's Build-Depends but debhelper-compat"
        echo "$differences" | grep '^[<>]' |
            sed -e 's/^</    only in Build-Depends:/' -e 's/^>/    only in the build set:/'
        exit 1
    fi
    echo "ok: the build set is $control's Build-Depends but debhelper-compat"
    exit 0
fi

# The fake system: dpkg-query says every package is installed but those in FAKE_MISSING,
# id -u says FAKE_UID, apt-get and sudo note each call in CALLS (apt-get with the
# DEBIAN_FRONTEND it got), and sudo runs the command unless FAKE_SUDO is "refuses". Only these
# and the few real tools the script needs are on its PATH; sudo only in the sudo folder.
mkdir -p "$root/bin" "$root/sudo"
for tool in bash env grep sed; do
    ln -s "$(command -v "$tool")" "$root/bin/$tool"
done
cat >"$root/bin/dpkg-query" <<'EOF'
#!/bin/sh
for package; do :; done
for missing in $FAKE_MISSING; do
    if [ "$missing" = "$package" ]; then
        echo "dpkg-query: no packages found matching $package" >&2
        exit 1
    fi
done
printf 'install ok installed'
EOF
cat >"$root/bin/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && echo "$FAKE_UID"
EOF
cat >"$root/bin/apt-get" <<'EOF'
#!/bin/sh
echo "apt-get $* [${DEBIAN_FRONTEND:-}]" >>"$CALLS"
EOF
cat >"$root/sudo/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$CALLS"
if [ "$FAKE_SUDO" = refuses ]; then
    echo "sudo: a password is required" >&2
    exit 1
fi
exec "$@"
EOF
chmod +x "$root/bin/"* "$root/sudo/sudo"

# Runs install-deps on the fake system: FAKE_UID, SUDO (none, yes or refuses) and
# FAKE_MISSING set, then the arguments. Output in $root/out, status in $status.
run_install_deps() {
    local path=$root/bin
    [ "$SUDO" = none ] || path=$path:$root/sudo
    : >"$root/calls"
    env -i PATH="$path" CALLS="$root/calls" FAKE_UID="$FAKE_UID" FAKE_SUDO="$SUDO" \
        FAKE_MISSING="$FAKE_MISSING" "$script" "$@" >"$root/out" 2>&1
    status=$?
}

install="apt-get install -y --no-install-recommends"
# name | uid | sudo | packages missing | arguments | exit status
#      | apt-get's and sudo's calls, "; " between them | the line printed for root to run
cases=(
    "nothing missing: silent, and no apt-get
    | 1000 | none | | play | 0
    | |"
    "root installs with apt-get itself, only what is missing
    | 0 | yes | cmake qt6-wayland | play | 0
    | apt-get update []; $install cmake qt6-wayland [noninteractive]
    |"
    "a user installs through sudo, DEBIAN_FRONTEND passing it
    | 1000 | yes | cmake qt6-wayland | play | 0
    | sudo apt-get update; apt-get update [];
      sudo env DEBIAN_FRONTEND=noninteractive $install cmake qt6-wayland;
      $install cmake qt6-wayland [noninteractive]
    |"
    "a user without sudo is told the line for root, and nothing runs
    | 1000 | none | cmake qt6-wayland | play | 1
    |
    | apt-get install --no-install-recommends cmake qt6-wayland"
    "sudo refusing stops with the line for root
    | 1000 | refuses | libgl1-mesa-dri | play | 1
    | sudo apt-get update
    | apt-get install --no-install-recommends libgl1-mesa-dri"
    "no argument means test
    | 0 | none | debootstrap googletest | | 0
    | apt-get update []; $install debootstrap googletest [noninteractive]
    |"
    "what play does not need is not installed for it
    | 1000 | none | make debootstrap googletest | play | 0
    | |"
    "the build set asks for no compiler or runtime drivers
    | 0 | yes | g++ libgl1-mesa-dri | build | 0
    | |"
    "an unknown purpose
    | 0 | yes | cmake | plya | 2
    | |"
    "--list installs nothing
    | 0 | yes | cmake | --list play | 0
    | |"
    "--list without a purpose
    | 0 | yes | cmake | --list | 2
    | |"
)

trim() {
    local text=$1
    text=${text#"${text%%[![:space:]]*}"}
    echo "${text%"${text##*[![:space:]]}"}"
}

for row in "${cases[@]}"; do
    IFS='|' read -r -d '' name FAKE_UID SUDO FAKE_MISSING arguments expected_status calls \
        root_line <<<"$row"
    name=$(trim "$name")
    FAKE_UID=$(trim "$FAKE_UID")
    SUDO=$(trim "$SUDO")
    FAKE_MISSING=$(trim "$FAKE_MISSING")
    read -ra arguments <<<"$arguments"
    run_install_deps "${arguments[@]}"
    wrong=()
    [ "$status" = "$(trim "$expected_status")" ] || wrong+=("exit status $status")
    got_calls=$(sed 's/ *$//' "$root/calls" | paste -sd ';' | sed 's/;/; /g')
    want_calls=$(trim "$calls" | tr '\n' ' ' | sed 's/  */ /g')
    want_calls=$(trim "$want_calls")
    [ "$got_calls" = "$want_calls" ] || wrong+=("calls: \"$got_calls\"")
    got_line=$(grep '^ *apt-get install' "$root/out" | sed 's/^ *//')
    [ "$got_line" = "$(trim "$root_line")" ] || wrong+=("line for root: \"$got_line\"")
    if [ "$status" = 0 ] && [ -z "$want_calls" ] && [ "${arguments[0]:-}" != --list ] &&
        [ -s "$root/out" ]; then
        wrong+=("not silent")
    fi
    if [ ${#wrong[@]} -gt 0 ]; then
        say_wrong "$name"
        printf '%s\n' "${wrong[@]}" | sed 's/^/    /'
        sed 's/^/    output: /' "$root/out"
    else
        echo "ok: $name"
    fi
done

# The sets: build within play within test; play needs no make, but a compiler and Ninja.
SUDO=none FAKE_UID=0 FAKE_MISSING=
failed_before=$failed
for purpose in build play test; do
    run_install_deps --list "$purpose"
    sort "$root/out" >"$root/$purpose"
    if [ ! -s "$root/$purpose" ] || [ -n "$(uniq -d "$root/$purpose")" ]; then
        say_wrong "--list $purpose: empty or repeating a package"
    fi
done
[ -z "$(comm -23 "$root/build" "$root/play")" ] || say_wrong "build is not within play"
[ -z "$(comm -23 "$root/play" "$root/test")" ] || say_wrong "play is not within test"
grep -qx make "$root/play" && say_wrong "play installs make"
for package in g++ ninja-build; do
    grep -qx "$package" "$root/play" || say_wrong "play lacks $package"
done
[ "$failed" != "$failed_before" ] || echo "ok: the sets"

# The Build-Depends reader on every form a control file may give them in.
cat >"$root/control" <<'EOF'
# a comment
Source: corvanth
build-depends: debhelper-compat (= 13), cmake (>= 3.25),
# a comment inside the field
  libsdl2-dev [linux-any], libgl-dev:native,
	qt6-base-dev <!nocheck>, pkg-config
 ,zlib1g-dev
Build-Depends-Arch: not-this-one
Standards-Version: 4.6.2

Package: corvanth
Build-Depends: nor-this-one
EOF
read_packages=$(control_build_depends "$root/control" | tr '\n' ' ')
want_packages="debhelper-compat cmake libsdl2-dev libgl-dev qt6-base-dev pkg-config zlib1g-dev "
if [ "$read_packages" = "$want_packages" ]; then
    echo "ok: the Build-Depends reader"
else
    say_wrong "Build-Depends read as: $read_packages"
fi
exit $failed
