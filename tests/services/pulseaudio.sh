#!/usr/bin/env bash
# Starts a private PulseAudio daemon for the sound tests, with two null sinks:
# "quellora_external" (the default output, like headphones or a monitor) and
# "quellora_speakers" (described as the analog output of an internal PCI card,
# as a laptop's speakers are; a null sink has no ports to say "speaker").
# Their .monitor sources hear what a listener would: post-volume and
# post-mute.
# Writes pulseaudio.pid and pulseaudio.env into $QUELLORA_TEST_RUNTIME.
set -euo pipefail
: "${QUELLORA_TEST_RUNTIME:?}"
if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    echo "pulseaudio.sh: pulseaudio or pactl missing; sound tests will skip" >&2
    exit 0
fi

runtime="$QUELLORA_TEST_RUNTIME/pulse"
mkdir -p "$runtime/xdg" "$runtime/home"
chmod 700 "$runtime/xdg"
socket="$runtime/native"

# Its own runtime, home and config folders, so it never meets a user's
# daemon or settings; no autospawn, no idle exit. Off the session bus (and
# without a display to start one from), where the daemons that tests start
# for themselves would find its name taken, or it theirs, and quit.
env -u PULSE_SERVER -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY XDG_RUNTIME_DIR="$runtime/xdg" HOME="$runtime/home" XDG_CONFIG_HOME="$runtime/home/.config" \
    pulseaudio --daemonize=no --exit-idle-time=-1 -n --disallow-exit --use-pid-file=no \
    --log-target=file:"$runtime/pulseaudio.log" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    --load="module-null-sink sink_name=quellora_external sink_properties=device.description=External" \
    --load="module-null-sink sink_name=quellora_speakers sink_properties='device.description=Speakers device.form_factor=internal device.bus=pci device.profile.name=analog-stereo'" \
    </dev/null >"$runtime/stdout.log" 2>&1 &
pid=$!
echo "$pid" >"$QUELLORA_TEST_RUNTIME/pulseaudio.pid"

export PULSE_SERVER="unix:$socket"
for _ in $(seq 1 100); do
    if pactl info >/dev/null 2>&1; then
        pactl set-default-sink quellora_external
        echo "PULSE_SERVER=unix:$socket" >"$QUELLORA_TEST_RUNTIME/pulseaudio.env"
        exit 0
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        break
    fi
    sleep 0.1
done
echo "pulseaudio.sh: the daemon did not answer; sound tests will skip" >&2
cat "$runtime/stdout.log" "$runtime/pulseaudio.log" >&2 2>/dev/null || true
kill "$pid" 2>/dev/null || true
rm -f "$QUELLORA_TEST_RUNTIME/pulseaudio.pid"
exit 0
