#!/usr/bin/env bash
# Installs the build into a throw-away root and checks the installed tree: every
# file in its place, the icons at their sizes, the desktop entry valid, and the
# installed program running from there with its own data.
# Arguments: <build folder> <bindir> <libdir> <libexecdir> <datadir> <unit dir> <polkit actions dir>
# (the relative ones as the install rules have them, the last two absolute).
set -euo pipefail
build=$1 bindir=$2 libdir=$3 libexecdir=$4 datadir=$5 unitdir=$6 polkitdir=$7

services=$(cd "$(dirname "$0")/../services" && pwd)

work=$(mktemp -d)
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    if [ -e "$work/sound/sound-server.pid" ]; then
        kill "$(cat "$work/sound/sound-server.pid")" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The lid guard's units and polkit action have absolute destinations: DESTDIR
# keeps them, like the rest, inside the throw-away root. A prefix that no
# build compiled in shows that the program finds its data from where it runs.
prefix=/opt/quellora-install-check
root=$work/root
DESTDIR=$root cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log"
    exit 1
}
tree=$root$prefix

# No installed file holds the build folder's path.
"$(dirname "$0")/find-build-path.sh" "$build" "$root" || fail "the installed tree holds the build folder's path"

expect_file() { [ -f "$1" ] || fail "missing ${1#"$root"}"; }
expect_executable() { [ -f "$1" ] && [ -x "$1" ] || fail "missing or not executable: ${1#"$root"}"; }

expect_executable "$tree/$bindir/dovrel"
expect_file "$tree/$libdir/dovrel/libquellora_ffmpeg.so"
expect_file "$tree/$libdir/dovrel/libquellora_webvideo.so"
expect_file "$tree/$libdir/dovrel/libquellora_location.so"
expect_file "$tree/$libdir/dovrel/libquellora_updatecrypto.so"
expect_file "$tree/$libdir/dovrel/libquellora_network.so"
expect_file "$tree/$libdir/dovrel/libquellora_pulse.so"
expect_executable "$tree/$libexecdir/dovrel/com.dovrel.lidguard"
expect_executable "$tree/$libexecdir/dovrel/com.dovrel.lidguard-install"
expect_file "$root$unitdir/com.dovrel.lidguard@.path"
expect_file "$root$unitdir/com.dovrel.lidguard@.service"
expect_file "$root$polkitdir/com.dovrel.lidguard.policy"
desktop_entry=$tree/$datadir/applications/com.dovrel.app.desktop
expect_file "$desktop_entry"

# Every effect sound the build made, and nothing but the sounds.
built_sounds=$(cd "$build/share/dovrel/Sounds" && ls -- *.wav)
installed_sounds=$(cd "$tree/$datadir/dovrel/Sounds" 2>/dev/null && ls -A) || true
[ -n "$built_sounds" ] || fail "the build made no effect sounds"
[ "$built_sounds" = "$installed_sounds" ] || fail "installed sounds differ from the built ones: $installed_sounds"

# Each icon a PNG of its own size: the theme takes the folder's word for it.
for size in 16 32 48 64 128 256; do
    icon=$tree/$datadir/icons/hicolor/${size}x${size}/apps/com.dovrel.app.png
    expect_file "$icon"
    [ -f "$icon" ] || continue
    measured=$(python3 -c '
import struct, sys
data = open(sys.argv[1], "rb").read(24)
assert data[:8] == b"\x89PNG\r\n\x1a\n" and data[12:16] == b"IHDR", "not a PNG"
print("%dx%d" % struct.unpack(">II", data[16:24]))' "$icon") || measured="unreadable"
    [ "$measured" = "${size}x${size}" ] || fail "icon ${size}x${size} is $measured"
done

if [ -f "$desktop_entry" ]; then
    grep -qx 'Exec=dovrel' "$desktop_entry" || fail "the desktop entry does not start dovrel"
    grep -qx 'Icon=com.dovrel.app' "$desktop_entry" || fail "the desktop entry names another icon"
    grep -qx 'StartupNotify=true' "$desktop_entry" || fail "the desktop entry asks for no startup notification: launchers pass no startup id"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$desktop_entry" || fail "desktop-file-validate rejects the entry"
    else
        fail "desktop-file-validate is missing (package desktop-file-utils)"
    fi
fi

for binary in "$tree/$bindir/dovrel" "$tree/$libdir/dovrel/"*.so "$tree/$libexecdir/dovrel/"*; do
    [ -f "$binary" ] || continue
    if ldd "$binary" | grep 'not found' >/dev/null; then
        fail "${binary#"$root"} needs libraries that are not found: $(ldd "$binary" | grep 'not found' | tr '\n' ' ')"
    fi
done

# The installed program, on the offscreen platform with private folders and
# off the session bus: it starts, looks for its sounds beside itself, writes
# its state and ends cleanly on SIGTERM. The build tree is out of its reach.
if [ -x "$tree/$bindir/dovrel" ]; then
    home=$work/home
    mkdir -p "$home/data" "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    state=$home/data/Dovrel/state.json
    trace=$work/trace
    # A sound server of its own: what the program plays at its first start
    # must not reach the sound tests listening on the test run's one.
    sound=()
    mkdir -p "$work/sound"
    QUELLORA_TEST_RUNTIME=$work/sound bash "$services/sound-server.sh"
    [ -s "$work/sound/sound-server.env" ] && sound=("$(grep '^PULSE_SERVER=' "$work/sound/sound-server.env")")
    [ ${#sound[@]} -gt 0 ] || sound=("PULSE_SERVER=unix:$work/no-sound-server")
    env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=offscreen HOME="$home" \
        XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" "${sound[@]}" \
        strace -f -qq -o "$trace" -e trace=%file "$tree/$bindir/dovrel" >"$work/program.log" 2>&1 &
    program_pid=$!
    for _ in $(seq 1 600); do
        [ -f "$state" ] && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -f "$state" ]; then
        fail "the installed program wrote no state within 60 s"
        cat "$work/program.log"
    elif ! kill -0 "$program_pid" 2>/dev/null; then
        fail "the installed program ended on its own"
        cat "$work/program.log"
    else
        # Its first start greets with a sound: the sound server's module is
        # loaded from the installed tree (strace writes the trace as it goes).
        # The path may climb out of bin/ first.
        loaded_pulse_module() {
            grep -F "\"$tree/" "$trace" | grep -F "/$libdir/dovrel/libquellora_pulse.so\"" | grep -v ENOENT >/dev/null
        }
        for _ in $(seq 1 300); do
            loaded_pulse_module && break
            kill -0 "$program_pid" 2>/dev/null || break
            sleep 0.1
        done
        loaded_pulse_module ||
            fail "the installed program did not load its sound server module from $prefix/$libdir/dovrel"
        # Stopped directly: strace would detach on SIGTERM and leave the
        # program running, and the trace unfinished.
        program=
        for _ in $(seq 1 100); do
            program=$(pgrep -P "$program_pid" -x dovrel || true)
            [ -n "$program" ] && break
            sleep 0.1
        done
        if [ -z "$program" ]; then
            fail "the installed program could not be found under strace"
            pkill -KILL -f "^$tree/$bindir/dovrel" || true
            kill -9 "$program_pid" 2>/dev/null
        else
            kill -TERM "$program"
        fi
        status=0
        wait "$program_pid" || status=$?
        program_pid=
        [ "$status" -eq 0 ] || { fail "the installed program ended with status $status on SIGTERM"; cat "$work/program.log"; }
        python3 -c 'import json, sys; json.load(open(sys.argv[1]))' "$state" || fail "the state file is not whole JSON"
        # strace has ended with the program, so the trace is whole. Looking
        # there is opening the folder or a sound inside it. The second grep
        # reads all it is given: one that quits at its first match (-q) can
        # leave the first killed by SIGPIPE, which pipefail takes for a miss.
        if ! grep -F "\"$tree/" "$trace" | grep -E "/$datadir/dovrel/Sounds(\"|/)" >/dev/null; then
            fail "the installed program never looked for its sounds under $prefix/$datadir/dovrel/Sounds"
            echo "--- where it looked for sounds"
            grep -F "Sounds" "$trace" | head -20
            echo "--- its output"
            cat "$work/program.log"
        fi
    fi
fi

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "installed tree checked under $prefix"
