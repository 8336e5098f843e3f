#!/usr/bin/env bash
# Configures and builds into ./build. Extra arguments go to cmake's configure.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
cmake -S . -B build -G Ninja "$@" >/dev/null
cmake --build build -j "$(nproc)"
