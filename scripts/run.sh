#!/usr/bin/env bash
# Installs what Quellora needs, builds it and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
cd "$top"
# The tests' packages are not installed for running: a first configure leaves
# the tests out (a build folder the test command made keeps them).
tests=()
[ -f build/CMakeCache.txt ] || tests=(-DQUELLORA_TESTS=OFF)
cmake -S . -B build -G Ninja "${tests[@]}" >/dev/null
# The program, its modules and its sounds only: the tests are the test
# command's to build.
cmake --build build -j "$(nproc)" --target dovrel effect_sounds
exec "$top/build/bin/dovrel" "$@"
