#!/usr/bin/env bash
# Runs a sound server of the tests' own in the foreground until it gets
# SIGTERM (or SIGINT, SIGHUP), or one of its processes ends.
#
#   private-sound-server.sh <folder> [<module-null-sink arguments>]...
#
# Each argument makes one null sink, loaded through the PulseAudio protocol
# the program speaks; the first is the default output.
#
# The server is PipeWire (pipewire, wireplumber and pipewire-pulse, as GNOME
# and KDE run them) where pipewire-pulse and wireplumber are installed, and
# PulseAudio's own daemon elsewhere; QUELLORA_SOUND_SERVER=pipewire or
# =pulseaudio chooses. Every file it keeps lies in <folder>: its runtime,
# home, config and state folders, and for PipeWire a session bus of its own,
# so it never meets the desktop's sound server, its settings or its devices.
#
# Once the sinks are there it writes <folder>/server.env (PULSE_SERVER and
# QUELLORA_SOUND_SERVER) and <folder>/answering.pid, the process that answers
# the PulseAudio protocol (stopping it makes a server that no longer answers).
# Its processes end with it, however it ends.
set -euo pipefail
folder=${1:?usage: private-sound-server.sh <folder> [<null sink arguments>]...}
shift
here=$(cd "$(dirname "$0")" && pwd)

have() { command -v "$1" >/dev/null; }
kind=${QUELLORA_SOUND_SERVER:-}
if [ -z "$kind" ]; then
    if have pipewire && have pipewire-pulse && have wireplumber && have dbus-daemon; then
        kind=pipewire
    elif have pulseaudio; then
        kind=pulseaudio
    else
        echo "no sound server installed: neither pipewire-pulse with wireplumber nor pulseaudio" >&2
        exit 1
    fi
fi
case $kind in
pipewire) needed=(pipewire pipewire-pulse wireplumber dbus-daemon pactl setpriv) ;;
pulseaudio) needed=(pulseaudio pactl setpriv) ;;
*)
    echo "QUELLORA_SOUND_SERVER is '$kind', not pipewire or pulseaudio" >&2
    exit 1
    ;;
esac
for program in "${needed[@]}"; do
    have "$program" || {
        echo "$program is missing: no $kind sound server" >&2
        exit 1
    }
done

runtime=$folder/runtime
mkdir -p "$runtime" "$folder/home" "$folder/config" "$folder/state" "$folder/data"
chmod 700 "$runtime"
socket=$runtime/pulse/native
mkdir -p "$runtime/pulse"
chmod 700 "$runtime/pulse"

children=()
stop() {
    trap - TERM INT HUP EXIT
    for pid in "${children[@]}"; do
        kill -CONT "$pid" 2>/dev/null || true
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap 'stop; exit 0' TERM INT HUP
trap stop EXIT

# Started with a parent-death signal: if this script is killed outright, its
# server still goes. Off the machine's and the tests' buses (the system bus
# the tests put their mocks on among them), and off any display.
isolated=(env -u PULSE_SERVER -u PULSE_COOKIE -u PULSE_RUNTIME_PATH -u PIPEWIRE_REMOTE -u PIPEWIRE_RUNTIME_DIR
    -u PIPEWIRE_CONFIG_DIR -u WIREPLUMBER_CONFIG_DIR -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS
    DBUS_SYSTEM_BUS_ADDRESS="unix:path=$folder/no-system-bus" XDG_RUNTIME_DIR="$runtime" HOME="$folder/home"
    XDG_CONFIG_HOME="$folder/config" XDG_STATE_HOME="$folder/state" XDG_DATA_HOME="$folder/data")
start() { # <log name> <program> [<argument>]...
    local log=$1
    shift
    "${isolated[@]}" setpriv --pdeathsig TERM "$@" </dev/null >"$folder/$log.log" 2>&1 &
    children+=("$!")
}
# Waits up to 60 s for a condition while every process started so far lives.
await() { # <what> <command>...
    local what=$1
    shift
    for ((waited = 0; waited < 600; waited++)); do
        "$@" && return 0
        for pid in "${children[@]}"; do
            kill -0 "$pid" 2>/dev/null || {
                echo "$kind ended before $what" >&2
                return 1
            }
        done
        sleep 0.1
    done
    echo "$kind: no $what within 60 s" >&2
    return 1
}
pactlHere() { PULSE_SERVER="unix:$socket" pactl "$@" </dev/null 2>/dev/null; }
answers() { pactlHere info >/dev/null; }
showLogs() {
    for log in "$folder"/*.log; do
        [ -s "$log" ] && { echo "--- $(basename "$log")"; tail -n 20 "$log"; } >&2
    done
    return 1
}

if [ "$kind" = pipewire ]; then
    # WirePlumber looks at no sound card, camera or Bluetooth device: the
    # desktop's server owns those, and the tests want the null sinks alone.
    mkdir -p "$folder/config/wireplumber"
    cp -r "$here/wireplumber/." "$folder/config/wireplumber/"
    start session-bus dbus-daemon --config-file="$here/../session-bus.conf" --nofork --nopidfile \
        --print-address=3 3>"$folder/session-bus.address"
    await "a session bus" test -s "$folder/session-bus.address" || showLogs
    isolated+=("DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$folder/session-bus.address")")
    start pipewire pipewire
    await "PipeWire's socket" test -S "$runtime/pipewire-0" || showLogs
    start wireplumber wireplumber
    start pipewire-pulse pipewire-pulse
    answering=${children[-1]}
else
    start pulseaudio pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --use-pid-file=no \
        --load="module-native-protocol-unix auth-anonymous=1 socket=$socket"
    answering=${children[-1]}
fi
await "answer on $socket" answers || showLogs

for sink in "$@"; do
    pactlHere load-module module-null-sink "$sink" >/dev/null || {
        echo "$kind did not make the null sink: $sink" >&2
        showLogs
    }
done
if [ $# -gt 0 ]; then
    # PipeWire keeps the default output in the session manager's metadata,
    # there once WirePlumber is.
    first=$(sed -n 's/.*sink_name=\([^ ]*\).*/\1/p' <<<"$1")
    setDefault() { pactlHere set-default-sink "$first" && [ "$(pactlHere get-default-sink)" = "$first" ]; }
    await "default output $first" setDefault || showLogs
fi

echo "$answering" >"$folder/answering.pid"
printf 'PULSE_SERVER=unix:%s\nQUELLORA_SOUND_SERVER=%s\n' "$socket" "$kind" >"$folder/server.env.new"
mv "$folder/server.env.new" "$folder/server.env"
# Until a part of it ends, or a signal.
wait -n "${children[@]}" || true
echo "$kind: a part of the server ended" >&2
