#!/usr/bin/env bash
# Starts a private D-Bus bus that stands in for the system bus, with
# python3-dbusmock's logind and UPower on it, for the lid guard's tests.
# Writes system-bus.pid, system-bus-logind.pid, system-bus-upower.pid and
# system-bus.env into $QUELLORA_TEST_RUNTIME. The .env sets
# QUELLORA_TEST_SYSTEM_BUS to the bus address; tests hand it to the processes
# they start as DBUS_SYSTEM_BUS_ADDRESS (never set for the whole run, so
# nothing else mistakes the private bus for the real one).
set -euo pipefail
: "${QUELLORA_TEST_RUNTIME:?}"
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v dbus-daemon >/dev/null; then
    echo "system-bus.sh: dbus-daemon missing; system bus tests will skip" >&2
    exit 0
fi
read -r address pid < <(dbus-daemon --config-file="$here/system-bus.conf" --fork --nopidfile \
    --print-address=1 --print-pid=1 | paste -sd' ')
echo "$pid" >"$QUELLORA_TEST_RUNTIME/system-bus.pid"
echo "QUELLORA_TEST_SYSTEM_BUS=$address" >"$QUELLORA_TEST_RUNTIME/system-bus.env"

if ! /usr/bin/python3 -c 'import dbusmock' 2>/dev/null; then
    echo "system-bus.sh: python3-dbusmock missing; the bus runs without logind and UPower" >&2
    exit 0
fi
# Each mock owns one name on the bus; wait for it (a generous deadline: CI
# machines are loaded) so the tests find it from their first call.
start_mock() {
    local template=$1 name=$2
    DBUS_SYSTEM_BUS_ADDRESS=$address /usr/bin/python3 -m dbusmock --system --template "$template" \
        >"$QUELLORA_TEST_RUNTIME/system-bus-$template.log" 2>&1 &
    echo $! >"$QUELLORA_TEST_RUNTIME/system-bus-$template.pid"
    for _ in $(seq 300); do
        if DBUS_SYSTEM_BUS_ADDRESS=$address dbus-send --system --print-reply --dest=org.freedesktop.DBus \
            /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$name" 2>/dev/null | grep -q 'true'; then
            return 0
        fi
        sleep 0.1
    done
    echo "system-bus.sh: the $template mock did not take $name" >&2
}
start_mock logind org.freedesktop.login1
start_mock upower org.freedesktop.UPower
