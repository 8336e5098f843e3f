#!/usr/bin/env bash
# Installs what Quellora needs, builds it with warnings as errors, starts the
# daemons the tests talk to and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
# CI proves the sound on both kinds of sound server the tests can start.
both=()
[ "${CI:-}" = true ] && both=(--both-sound-servers)
"$top/scripts/install-deps.sh" --tests "${both[@]}"
"$top/scripts/build.sh" -DQUELLORA_WERROR=ON -DQUELLORA_TESTS=ON
echo "test.sh: built in ${SECONDS}s"

# Each tests/services/*.sh starts one daemon in $QUELLORA_TEST_RUNTIME, writes
# its pid to a .pid file there and its environment to a .env file there.
export QUELLORA_TEST_RUNTIME
QUELLORA_TEST_RUNTIME=$(mktemp -d /tmp/quellora-test.XXXXXX)
cleanup() {
    for pidfile in "$QUELLORA_TEST_RUNTIME"/*.pid "$QUELLORA_TEST_RUNTIME"/other/*.pid; do
        [ -e "$pidfile" ] || continue
        kill "$(cat "$pidfile")" 2>/dev/null || true
    done
    rm -rf "$QUELLORA_TEST_RUNTIME"
}
trap cleanup EXIT
for service in "$top"/tests/services/*.sh; do
    [ -e "$service" ] || continue
    bash "$service"
done
for envfile in "$QUELLORA_TEST_RUNTIME"/*.env; do
    [ -e "$envfile" ] || continue
    set -a
    # shellcheck disable=SC1090
    . "$envfile"
    set +a
done

# Tools that run outside ctest's executables (fuzzing) hook in here.
for extra in "$top"/tests/extra/*.sh; do
    [ -e "$extra" ] || continue
    bash "$extra"
    echo "test.sh: $(basename "$extra") done at ${SECONDS}s"
done

cd build
status=0
ctest --output-on-failure -j "$(nproc)" || status=$?
echo "test.sh: every test ran at ${SECONDS}s, sound on ${QUELLORA_SOUND_SERVER:-no sound server}"

# The sound tests once more, on the other kind of sound server where this
# machine has it too (CI installs both where they can live side by side): the
# program must sound on PipeWire and on PulseAudio alike.
other_installed() {
    case $1 in
    pulseaudio) command -v pulseaudio >/dev/null ;;
    pipewire) command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null && command -v wireplumber >/dev/null ;;
    esac
}
case ${QUELLORA_SOUND_SERVER:-} in
pipewire) other=pulseaudio ;;
pulseaudio) other=pipewire ;;
*)
    other=
    # CI installed both servers: sound tests that skipped there prove nothing.
    if [ "${CI:-}" = true ]; then
        echo "test.sh: no sound server started, so the sound tests skipped" >&2
        status=1
    fi
    ;;
esac
if [ -n "$other" ]; then
    mkdir -p "$QUELLORA_TEST_RUNTIME/other"
    QUELLORA_TEST_RUNTIME=$QUELLORA_TEST_RUNTIME/other QUELLORA_SOUND_SERVER=$other \
        bash "$top/tests/services/sound-server.sh" 2>"$QUELLORA_TEST_RUNTIME/other/start.log"
    if [ -s "$QUELLORA_TEST_RUNTIME/other/sound-server.env" ]; then
        set -a
        # shellcheck disable=SC1091
        . "$QUELLORA_TEST_RUNTIME/other/sound-server.env"
        set +a
        ctest --output-on-failure -j "$(nproc)" -L sound || status=$?
        echo "test.sh: the sound tests ran again at ${SECONDS}s, on $other"
    elif [ "${CI:-}" = true ] && other_installed "$other"; then
        echo "test.sh: the $other sound server did not start for the sound tests' second run:" >&2
        cat "$QUELLORA_TEST_RUNTIME/other/start.log" >&2
        status=1
    else
        echo "test.sh: no $other sound server here; the sound tests ran on $QUELLORA_SOUND_SERVER alone"
    fi
fi
exit "$status"
