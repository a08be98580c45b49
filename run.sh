#!/usr/bin/env bash
# Plays the game: installs what the build needs, builds, runs. Arguments go
# to the game (see ./run.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh run || exit $?
MOTO_BUILD_TESTS=OFF tools/build.sh --target motocross >&2
exec build/motocross "$@"
