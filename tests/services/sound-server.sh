#!/usr/bin/env bash
# Starts the test run's private sound server (sound/private-sound-server.sh:
# PipeWire where the machine has pipewire-pulse, PulseAudio elsewhere, or as
# QUELLORA_SOUND_SERVER says) with two null sinks: "quellora_external" (the
# default output, like headphones or a monitor) and "quellora_speakers"
# (described as the analog output of an internal PCI card, as a laptop's
# speakers are; a null sink has no ports to say "speaker"). Their .monitor
# sources hear what a listener would: post-volume and post-mute.
# Writes sound-server.pid and sound-server.env (PULSE_SERVER and
# QUELLORA_SOUND_SERVER) into $QUELLORA_TEST_RUNTIME; where no server starts,
# neither, and the sound tests skip.
set -euo pipefail
: "${QUELLORA_TEST_RUNTIME:?}"
here=$(cd "$(dirname "$0")" && pwd)
folder="$QUELLORA_TEST_RUNTIME/sound"
mkdir -p "$folder"

bash "$here/sound/private-sound-server.sh" "$folder" \
    "sink_name=quellora_external sink_properties=device.description=External" \
    "sink_name=quellora_speakers sink_properties='device.description=Speakers device.form_factor=internal device.bus=pci device.profile.name=analog-stereo'" \
    </dev/null >"$folder/server.log" 2>&1 &
pid=$!
echo "$pid" >"$QUELLORA_TEST_RUNTIME/sound-server.pid"

# The server waits up to a minute for each of its parts.
for ((waited = 0; waited < 3000; waited++)); do
    if [ -s "$folder/server.env" ]; then
        cp "$folder/server.env" "$QUELLORA_TEST_RUNTIME/sound-server.env"
        echo "sound-server.sh: $(sed -n 's/^QUELLORA_SOUND_SERVER=//p' "$folder/server.env") at $(sed -n 's/^PULSE_SERVER=//p' "$folder/server.env")" >&2
        exit 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
echo "sound-server.sh: no sound server started; sound tests will skip:" >&2
cat "$folder/server.log" >&2 || true
kill "$pid" 2>/dev/null || true
rm -f "$QUELLORA_TEST_RUNTIME/sound-server.pid"
exit 0
