#!/usr/bin/env bash
# Starts a private D-Bus session bus for the tests that watch or own session
# names (the tray host watcher). Writes session-bus.pid and session-bus.env
# into $QUELLORA_TEST_RUNTIME. Its configuration (session-bus.conf) starts no
# service of the machine's on demand: only what the tests put there answers.
set -euo pipefail
: "${QUELLORA_TEST_RUNTIME:?}"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v dbus-daemon >/dev/null; then
    echo "session-bus.sh: dbus-daemon missing; session bus tests will skip" >&2
    exit 0
fi
read -r address pid < <(dbus-daemon --config-file="$here/session-bus.conf" --fork --nopidfile --print-address=1 --print-pid=1 | paste -sd' ')
echo "$pid" >"$QUELLORA_TEST_RUNTIME/session-bus.pid"
echo "DBUS_SESSION_BUS_ADDRESS=$address" >"$QUELLORA_TEST_RUNTIME/session-bus.env"
