#!/usr/bin/env bash
# Proves that the tests' session bus (tests/services/session-bus.sh) starts
# nothing the machine has installed: with an activation file for
# org.gnome.ScreenSaver placed where a session bus looks for them, as GNOME
# Shell's package places one, a call to that name finds nobody there and the
# file's program never runs. A stock session bus given the same folders runs
# it, which shows the folders are where a session bus would look.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null || { echo "no dbus-daemon"; exit 77; }

work=$(mktemp -d /tmp/quellora-bus-check.XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

for root in home dirs; do
    mkdir -p "$work/$root/dbus-1/services"
    cat >"$work/$root/dbus-1/services/org.gnome.ScreenSaver.service" <<SERVICE
[D-BUS Service]
Name=org.gnome.ScreenSaver
Exec=/bin/sh -c 'touch $work/started-from-$root'
SERVICE
done
export XDG_DATA_HOME="$work/home" XDG_DATA_DIRS="$work/dirs"

ask_screensaver() { # address, reply timeout in ms
    DBUS_SESSION_BUS_ADDRESS=$1 dbus-send --session --print-reply --reply-timeout="$2" \
        --dest=org.gnome.ScreenSaver /org/gnome/ScreenSaver org.gnome.ScreenSaver.SetActive boolean:false 2>&1 || true
}

# The stock session bus, for contrast.
read -r address pid < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 | paste -sd' ')
pids+=("$pid")
# It waits for the started program to take the name, which it never does:
# the program having run is what tells, so the answer is not waited for.
ask_screensaver "$address" 1000 >/dev/null
for _ in $(seq 200); do
    ls "$work"/started-from-* >/dev/null 2>&1 && break
    sleep 0.1
done
if [ ! -e "$work/started-from-home" ] && [ ! -e "$work/started-from-dirs" ]; then
    echo "a stock session bus here does not read XDG_DATA_HOME or XDG_DATA_DIRS: nothing to compare"
    exit 77
fi
rm -f "$work"/started-from-*

# The tests' own bus, started as scripts/test.sh starts it.
mkdir -p "$work/runtime"
QUELLORA_TEST_RUNTIME="$work/runtime" bash "$here/session-bus.sh"
pids+=("$(cat "$work/runtime/session-bus.pid")")
address=$(sed -n 's/^DBUS_SESSION_BUS_ADDRESS=//p' "$work/runtime/session-bus.env")
answer=$(ask_screensaver "$address" 20000)
status=0
if ! grep -q 'org.freedesktop.DBus.Error.ServiceUnknown' <<<"$answer"; then
    echo "the tests' session bus answered for org.gnome.ScreenSaver: $answer"
    status=1
fi
for started in "$work"/started-from-*; do
    [ -e "$started" ] || continue
    echo "the tests' session bus ran the machine's activation file: $(basename "$started")"
    status=1
done
[ "$status" -eq 0 ] && echo "the tests' session bus starts nothing installed"
exit "$status"
