#!/usr/bin/env bash
# Idle benchmark of the alarm clock (not a timed test): starts build/bin/dovrel
# with a few alarms in a private home, lets it idle, and prints the time to its
# first window, its CPU time, its wakeups and its memory, read from /proc.
# Runs offscreen, and again under Xvfb when it is installed.
#
#   bash scripts/bench-idle.sh [idle seconds, default 60]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program="$top/build/bin/dovrel"
idle=${1:-60}
[ -x "$program" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }
ticks=$(getconf CLK_TCK)

work=$(mktemp -d /tmp/quellora-bench.XXXXXX)
xvfb_pid=""
app_pid=""
bus_pid=""
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A state file with four alarms, none due while the benchmark runs (the
# scheduler catches up on alarms of the last six hours, which would ring):
# two repeating and one one-shot alarm a few hours ahead, one switched off.
alarm_json() { # id hour label enabled repeat-days tone
    printf '{"id":"%s","hour":%d,"minute":%d,"label":"%s","isEnabled":%s,"repeatDays":[%s],' "$1" "$2" 15 "$3" "$4" "$5"
    printf '"sound":{"kind":"synth","tone":"%s"},"volume":0.85,"extraLoud":false,"gentleWake":false,' "$6"
    printf '"gentleWakeLeadMinutes":5,"mission":"math","missionDifficulty":2,"snoozeEnabled":true,'
    printf '"snoozeMinutes":5,"snoozeLimit":3}'
}
seed_state() {
    local data="$1/Dovrel" hour
    hour=$((10#$(date +%H)))
    mkdir -p "$data"
    {
        printf '{"version":1,"alarms":['
        alarm_json 2B9C7E10-4F3A-4C55-9D21-6A7B8C9D0E1F $(((hour + 2) % 24)) Work true "1,2,3,4,5,6,7" classic
        printf ','
        alarm_json 5D1E2F30-6A4B-4C7D-8E9F-0A1B2C3D4E5F $(((hour + 5) % 24)) Weekend true "1,7" chimes
        printf ','
        alarm_json 7E8F9A0B-1C2D-4E3F-8A5B-6C7D8E9F0A1B $(((hour + 9) % 24)) Nap true "" radar
        printf ','
        alarm_json 9A0B1C2D-3E4F-4A5B-9C7D-8E9F0A1B2C3D $(((hour + 20) % 24)) Off false "2" pulse
        printf '],"garden":{"currentStreak":3,"growthPoints":120,"longestStreak":5,"totalWakeUps":8,"wilt":0},'
        printf '"settings":{"enforceVolumeFloor":true,"hasCompletedOnboarding":true,"keepAwakeWhileRinging":true,'
        printf '"launchAtLogin":false,"showInDock":true,"showWeather":false,"sunriseEnabled":true,'
        printf '"unmuteOnAlarm":true,"use24HourClock":true,"useFahrenheit":false,"volumeFloor":0.6,'
        printf '"wakeLeadMinutes":2,"wakeMacFromSleep":true},"wakeHistory":[]}\n'
    } >"$data/state.json"
}

# "tid switches" for every live thread of the process.
thread_switches() {
    local pid=$1 status
    for status in /proc/"$pid"/task/*/status; do
        awk -v tid="$(basename "$(dirname "$status")")" \
            '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print tid, s }' "$status" 2>/dev/null
    done
}
# Context switches between two thread_switches snapshots (threads that ended
# in between are left out; threads that started count in full).
switches_between() {
    awk 'NR == FNR { before[$1] = $2; next } { total += $2 - ($1 in before ? before[$1] : 0) } END { print total + 0 }' \
        "$1" "$2"
}

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
main_switches() {
    awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print s }' "/proc/$1/task/$1/status"
}

# Milliseconds from launch to the main window's first paint, for one launch.
first_window() {
    local home="$1" start_ns pid ms
    shift
    rm -rf "$home" && mkdir -p "$home/data" "$home/config" "$home/runtime" && chmod 700 "$home/runtime"
    seed_state "$home/data"
    start_ns=$(date +%s%N)
    env -u WAYLAND_DISPLAY "$@" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$home/runtime" QUELLORA_STARTUP_MARK="$home/mark" "$program" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 2000); do
        [ -s "$home/mark" ] && break
        sleep 0.005
    done
    ms=$(( ($(cat "$home/mark" 2>/dev/null || echo "$start_ns") - start_ns) / 1000000 ))
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    echo "$ms"
}

run_case() {
    local label=$1
    shift
    local home="$work/$label"
    mkdir -p "$home/data" "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    seed_state "$home/data"
    local mark="$home/first-window"

    local start_ns
    start_ns=$(date +%s%N)
    env -u WAYLAND_DISPLAY "$@" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
        XDG_RUNTIME_DIR="$home/runtime" QUELLORA_STARTUP_MARK="$mark" "$program" >"$home/log" 2>&1 &
    app_pid=$!
    for _ in $(seq 1 200); do
        [ -s "$mark" ] && break
        kill -0 "$app_pid" 2>/dev/null || { echo "$label: the program ended early:"; cat "$home/log"; return 1; }
        sleep 0.05
    done
    [ -s "$mark" ] || { echo "$label: no window within 10 s"; return 1; }
    local first_ms=$(( ($(cat "$mark") - start_ns) / 1000000 ))

    # Let start-up settle, then measure a quiet stretch.
    sleep 3
    local cpu0 main0
    cpu0=$(cpu_ticks "$app_pid")
    thread_switches "$app_pid" >"$home/switches0"
    main0=$(main_switches "$app_pid")
    sleep "$idle"
    local cpu1 all1 main1
    cpu1=$(cpu_ticks "$app_pid")
    thread_switches "$app_pid" >"$home/switches1"
    all1=$(switches_between "$home/switches0" "$home/switches1")
    main1=$(main_switches "$app_pid")
    local rss hwm threads total_cpu
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status")
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status")
    threads=$(ls "/proc/$app_pid/task" | wc -l)
    total_cpu=$(cpu_ticks "$app_pid")

    awk -v label="$label" -v first="$first_ms" -v idle="$idle" -v hz="$ticks" -v cpu="$((cpu1 - cpu0))" \
        -v total="$total_cpu" -v main="$((main1 - main0))" -v all="$all1" -v threads="$threads" \
        -v rss="$rss" -v hwm="$hwm" 'BEGIN {
        printf "== %s\n", label
        printf "  first window             %d ms after launch\n", first
        printf "  CPU while idle           %.2f s over %d s (%.3f %%)\n", cpu / hz, idle, cpu / hz / idle * 100
        printf "  CPU since launch         %.2f s\n", total / hz
        printf "  wakeups, main thread     %d in %d s = %.2f/s (one per %.1f s)\n", main, idle, main / idle, main ? idle / main : idle
        printf "  wakeups, all %d threads  %d in %d s = %.2f/s\n", threads, all, idle, all / idle
        printf "  RSS                      %.1f MB (peak %.1f MB)\n", rss / 1024, hwm / 1024
    }'

    kill -TERM "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=""

    # The first window again over a few more launches (the first one of a
    # run pays for cold caches).
    local times=()
    for _ in 1 2 3 4 5; do
        times+=("$(first_window "$work/$label-launch" "$@")")
    done
    printf '  first window, 5 more    %s ms (median %s ms)\n' "${times[*]}" \
        "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)"
}

# A desktop session has a session bus; without one, the first use of it would
# start one on the spot and slow the start down unlike on a desktop.
if command -v dbus-daemon >/dev/null; then
    read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
    export DBUS_SESSION_BUS_ADDRESS
fi

run_case offscreen QT_QPA_PLATFORM=offscreen

if command -v Xvfb >/dev/null; then
    display=":$((90 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    run_case xvfb -u QT_QPA_PLATFORM DISPLAY="$display"
fi
