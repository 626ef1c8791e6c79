#!/usr/bin/env bash
# Sets everything up and starts Corvanth: installs what building and playing need, builds
# the release preset and runs the front end in the run directory that holds both programs
# and the data.
set -euo pipefail
cd "$(dirname "$0")"

# install-deps says on standard error what is missing and why it stopped; no build without it.
if ! scripts/install-deps play; then
  echo "play.sh: stopped before building: the packages that building and playing need are not all installed" >&2
  exit 1
fi
cmake --preset release >/dev/null
cmake --build --preset release

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: Corvanth is built in build/release/run, but there is no display to show it on (DISPLAY is not set)" >&2
  exit 1
fi
cd build/release/run
exec ./corvanth "$@"
