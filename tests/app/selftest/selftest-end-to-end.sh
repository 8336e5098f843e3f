#!/usr/bin/env bash
# The whole "--selftest" mode, run as a user would: <program> --selftest on a
# home of its own that holds a state file, an imported sound, the settings
# memory and the launch agent's units. Every check passes, the report ends with
# an empty line and "All checks passed.", the exit status is 0, and none of
# those files changed or gained a neighbour. It gets a sound server of its own,
# set up as the test run's is, so that any playback stream seen there is the
# self-test's: no playback stream may be opened. <fixtures> is tests/fixtures.
#
# Then the same program without its resources beside it (a copy of it alone in
# a folder) must report the sound import's fixture as missing, with the exact
# line, and exit 1.
set -euo pipefail
program=$1
fixtures=$2
services=$(cd "$(dirname "$0")/../../services" && pwd)

root=$(mktemp -d "${TMPDIR:-/tmp}/quellora-selftest.XXXXXX")
listeners=()
cleanup() {
    for pid in "${listeners[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [ -e "$root/sound/sound-server.pid" ]; then
        kill "$(cat "$root/sound/sound-server.pid")" 2>/dev/null || true
    fi
    rm -rf "$root"
}
trap cleanup EXIT
home=$root/home
data=$home/.local/share
config=$home/.config
mkdir -p "$data/Dovrel/Sounds" "$config/systemd/user" "$home/.cache" "$home/.local/state" "$root/runtime" "$root/tmp"
chmod 700 "$root/runtime"

cp "$fixtures/state/good/full.json" "$data/Dovrel/state.json"
cp "$fixtures/sound/stereo-mono-stereo.ogg" "$data/Dovrel/Sounds/0F8E2C64-1B7A-4C1E-9E55-3D2F4A6B7C8D.ogg"
printf '[General]\nhardcoreCheckHUDPosition=@Point(12 34)\n' >"$data/Dovrel/UserDefaults.ini"
printf '[Unit]\nDescription=Quellora\n\n[Service]\nExecStart=/usr/bin/dovrel\n' >"$config/systemd/user/com.dovrel.app.service"
printf '[Timer]\nOnCalendar=Mon *-*-* 07:00:00\nAccuracySec=1s\n' >"$config/systemd/user/com.dovrel.app.timer"
mkdir -p "$config/Dovrel"
printf '[location]\ngranted=true\n' >"$config/Dovrel/Quellora.conf"

# What must stay as it is: every file of the home, by name and content (the
# data folder, the units and the window and location memory among them), and
# no new one. The sound server's client library keeps its cookie there on its
# own account.
snapshot() {
    (cd "$home" && find . -path ./.config/pulse -prune -o -type f -print0 | sort -z | xargs -0 sha256sum)
}
before=$(snapshot)

export HOME=$home XDG_DATA_HOME=$data XDG_CONFIG_HOME=$config XDG_CACHE_HOME=$home/.cache \
    XDG_STATE_HOME=$home/.local/state XDG_RUNTIME_DIR=$root/runtime TMPDIR=$root/tmp

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# A sound server of its own: on the test run's shared one, a stream another
# test opens at the same moment would pass for the self-test's. Its events
# are followed while the checks run: no playback stream may appear. A client
# of the test's own marks the points from which, and up to which, the
# listener has heard everything.
# Without one the audio checks have nothing to read, and the test skips.
unset PULSE_SERVER
mkdir -p "$root/sound"
QUELLORA_TEST_RUNTIME=$root/sound bash "$services/sound-server.sh" 2>"$root/sound/start.log"
if [ ! -s "$root/sound/sound-server.env" ]; then
    echo "no sound server could be started for the self-test's audio checks:"
    cat "$root/sound/start.log"
    exit 77
fi
set -a
# shellcheck disable=SC1091
. "$root/sound/sound-server.env"
set +a
events=$root/sound-events.txt
listening=0
clientEvents() { grep -c "on client" "$events" || true; }
heardOwnClient() {
    local before
    before=$(clientEvents)
    for ((waited = 0; waited < 600; waited++)); do
        pactl info >/dev/null 2>&1 || true
        [ "$(clientEvents)" -gt "$before" ] && return 0
        sleep 0.1
    done
    return 1
}
if command -v pactl >/dev/null; then
    # There before the listener starts, so the first count reads 0, not a
    # file that a loaded machine has not made yet.
    : >"$events"
    pactl subscribe >>"$events" 2>&1 &
    listeners+=("$!")
    heardOwnClient || fail "the sound server's events cannot be followed"
    listening=1
fi

# A display of its own, as a desktop session has: the idle-time check reads
# the keyboard and mouse idle time from the X server.
if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is missing: the self-test's idle-time check has no display to read"
    exit 77
fi
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x800x24 3>"$root/display" 2>/dev/null &
listeners+=("$!")
for ((waited = 0; waited < 600; waited++)); do
    [ -s "$root/display" ] && break
    sleep 0.1
done
[ -s "$root/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$root/display")"
unset WAYLAND_DISPLAY

status=0
"$program" --selftest >"$root/report.txt" 2>"$root/errors.txt" || status=$?
if [ "$listening" -eq 1 ]; then
    heardOwnClient || fail "the sound server's events stopped"
    for pid in "${listeners[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    listeners=()
    if grep -q "'new' on sink-input" "$events"; then
        fail "a playback stream was opened during the self-test"
    fi
fi
mapfile -t lines <"$root/report.txt"
count=${#lines[@]}
if [ "$count" -lt 3 ]; then
    fail "the report has only $count lines"
else
    [ "${lines[count - 2]}" = "" ] || fail "the line before the summary is not empty: '${lines[count - 2]}'"
    [ "${lines[count - 1]}" = "All checks passed." ] || fail "the summary reads '${lines[count - 1]}'"
    for ((i = 0; i < count - 2; i++)); do
        [[ "${lines[i]}" == "✅ "* ]] || fail "line $((i + 1)) does not pass: '${lines[i]}'"
    done
fi
# Every line this machine can print: its sound server, like the test run's, has
# built-in speakers and a readable volume, and the program finds its effect sounds, so
# no group leaves a line out.
if [ "$listening" -eq 1 ] && [ "$count" -ne $((141 + 2)) ]; then
    fail "the report has $((count - 2)) check lines, not 141"
fi
after=$(snapshot)
[ "$before" = "$after" ] || fail "the user's files changed:"$'\n'"$(diff <(echo "$before") <(echo "$after") || true)"
leftover=$(find "$root/tmp" -mindepth 1 -maxdepth 1 -name 'Dovrel-SoundImport-*' -print)
[ -z "$leftover" ] || fail "the sound import left $leftover"
# Every scratch file of every group goes again, not only the import's.
leftover=$(find "$root/tmp" -mindepth 1 -print)
[ -z "$leftover" ] || fail "the self-test left in its temporary folder: $leftover"

# Without its resources: the effect sounds and the decoder's module lie beside
# the program's folder, so a lone copy has neither.
mkdir -p "$root/alone/bin" "$root/no-data"
cp "$program" "$root/alone/bin/dovrel"
status=0
XDG_DATA_DIRS=$root/no-data "$root/alone/bin/dovrel" --selftest >"$root/alone.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "without its resources the exit status is $status, not 1"
grep -qxF -- "❌ custom sound import fixture is available" "$root/alone.txt" ||
    fail "without its resources the import's failure line is missing"
grep -qF -- "custom sound is copied into the private library" "$root/alone.txt" &&
    fail "without its resources the import still reports a copy"

if [ "$failed" -ne 0 ]; then
    echo "--- report"
    cat "$root/report.txt"
    echo "--- standard error"
    cat "$root/errors.txt"
    exit 1
fi
played=
[ "$listening" -eq 1 ] && played="; no playback stream was opened"
echo "selftest: $((count - 2)) checks passed; the user's files are unchanged$played"
