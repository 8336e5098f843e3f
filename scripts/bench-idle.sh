#!/usr/bin/env bash
# Idle benchmark of the alarm clock (not a timed test). Runs the alarm clock
# and a bare Qt Widgets program with a tray icon (build/bin/bench_bare_tray,
# the floor) side by side, round after round, each launch under an X server,
# session bus and tray host of its own, and prints every figure beside the
# floor's, as medians over the rounds:
#   - the time from exec to the first paint of the window, as the X server
#     sees it (build/bin/first_paint_probe);
#   - with the window shown (the clock's home screen, the pointer resting away
#     from it): CPU of the program and of its X server, and wakeups (context
#     switches of all its threads);
#   - after Ctrl+W, hidden in the tray: CPU, wakeups and RSS;
#   - which heavy libraries are mapped while hidden (GL driver, web engine,
#     positioning, TLS, OpenSSL, image plugins): none should be before a
#     feature asks;
#   - the companion page shown on its own (build/bin/bench_companion_page, a
#     1280x800 window, since nothing opens the page from outside the
#     program): CPU of the program and of its X server, and wakeups.
# Its first window and shown figures are also printed beside a second
# reference, a bare Qt program whose window does what the home cannot do
# without and nothing else (build/bin/bench_qt_reference): text in the fonts
# of the home's first frame in its own first frame (the text floor of a first
# window), a translucent picture repainted at 15 frames a second when shown.
# What the clock costs beyond it is its own.
# The machine's other load moves the figures: read them against the floor of
# the same run, not against figures of another day.
#
#   bash scripts/bench-idle.sh [seconds per stretch, default 30] [rounds, default 3]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program="$top/build/bin/dovrel"
floor="$top/build/bin/bench_bare_tray"
reference="$top/build/bin/bench_qt_reference"
# Sees the first paint on the X server, from outside either program.
probe="$top/build/bin/first_paint_probe"
page="$top/build/bin/bench_companion_page"
span=${1:-30}
rounds=${2:-3}
settle=${QUELLORA_BENCH_SETTLE:-15}
for needed in "$program" "$floor" "$reference" "$probe"; do
    [ -x "$needed" ] || { echo "build first: scripts/build.sh ($needed is missing)" >&2; exit 1; }
done
for tool in Xvfb xdotool dbus-daemon gdbus; do
    command -v "$tool" >/dev/null || { echo "bench-idle.sh needs $tool" >&2; exit 1; }
done
/usr/bin/python3 -c 'import dbusmock' 2>/dev/null || { echo "bench-idle.sh needs python3-dbusmock" >&2; exit 1; }
ticks=$(getconf CLK_TCK)

work=$(mktemp -d /tmp/quellora-bench.XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
# Ends the processes of one launch, newest first.
stop_launch() {
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    pids=()
}

# A state file with four alarms, none due while the benchmark runs (the
# scheduler catches up on alarms of the last six hours, which would ring):
# two repeating and one one-shot alarm a few hours ahead, one switched off.
# Its values are the ones the program writes (weekdays in its order, Monday
# first), as at every start after the first: the clock leaves such a file as
# it is.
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
        alarm_json 2B9C7E10-4F3A-4C55-9D21-6A7B8C9D0E1F $(((hour + 2) % 24)) Work true "2,3,4,5,6,7,1" classic
        printf ','
        alarm_json 5D1E2F30-6A4B-4C7D-8E9F-0A1B2C3D4E5F $(((hour + 5) % 24)) Weekend true "7,1" chimes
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

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Context switches of every live thread; threads that end in between are left
# out, threads that start count in full.
thread_switches() {
    local status
    for status in /proc/"$1"/task/*/status; do
        awk -v tid="$(basename "$(dirname "$status")")" \
            '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print tid, s }' "$status" 2>/dev/null
    done
}
switches_between() {
    awk 'NR == FNR { before[$1] = $2; next } { total += $2 - ($1 in before ? before[$1] : 0) } END { print total + 0 }' \
        "$1" "$2"
}
# "cpu% xcpu% wakeups/s" of a program and its X server over one stretch.
stretch() {
    local pid=$1 xpid=$2 dir=$3 cpu0 xcpu0 cpu1 xcpu1 switches
    cpu0=$(cpu_ticks "$pid")
    xcpu0=$(cpu_ticks "$xpid")
    thread_switches "$pid" >"$dir/switches0"
    sleep "$span"
    cpu1=$(cpu_ticks "$pid")
    xcpu1=$(cpu_ticks "$xpid")
    thread_switches "$pid" >"$dir/switches1"
    switches=$(switches_between "$dir/switches0" "$dir/switches1")
    awk -v c="$((cpu1 - cpu0))" -v x="$((xcpu1 - xcpu0))" -v s="$switches" -v hz="$ticks" -v span="$span" \
        'BEGIN { printf "%.3f %.3f %.2f\n", c / hz / span * 100, x / hz / span * 100, s / span }'
}
# What is mapped of the libraries that should wait for a feature.
heavy_maps() {
    awk '{ print $6 }' "/proc/$1/maps" | sort -u | awk '
        /dri\/|libGLX_mesa|libEGL_mesa|libLLVM|libgallium/ { gl = 1 }
        /WebEngine/ { web = 1 }
        /Positioning|\/position\// { pos = 1 }
        /libssl|\/tls\// { tls = 1 }
        /libcrypto/ { crypto = 1 }
        /imageformats\// { img = 1 }
        END {
            out = ""
            if (gl) out = out " GL-driver"
            if (web) out = out " web-engine"
            if (pos) out = out " positioning"
            if (tls) out = out " TLS"
            if (crypto) out = out " OpenSSL"
            if (img) out = out " image-plugins"
            print out == "" ? "none" : substr(out, 2)
        }'
}

# One launch of a program in a fresh home under its own X server, session bus
# and tray host; appends "first shown_cpu shown_x shown_wakeups hidden_cpu
# hidden_x hidden_wakeups rss_kb" to $work/<label>.figures and the mapped
# heavy libraries to $work/<label>.maps.
# An X server of its own on a display it picks itself (sets display and
# xvfb_pid). It never resets: a probe that leaves must not turn away the
# program as it connects.
start_display() {
    local fd_file="$1/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    pids+=("$xvfb_pid")
    for _ in $(seq 1 200); do
        [ -s "$fd_file" ] && break
        sleep 0.05
    done
    display=":$(tr -d '\n' <"$fd_file")"
    # The pointer rests in a corner, away from the window, as after a launch
    # from a menu or a panel. Xvfb starts it in the middle of the screen,
    # where the clock's window opens with its companion under it: hovered, the
    # companion lifts and smiles, a larger picture every frame.
    DISPLAY="$display" xdotool mousemove 0 0
}

launch() {
    local label=$1 binary=$2 home="$work/$1-home" display address bus_pid xvfb_pid pid start_ns first
    rm -rf "$home" && mkdir -p "$home/data" "$home/config" "$home/runtime" && chmod 700 "$home/runtime"
    seed_state "$home/data"

    start_display "$home"
    read -r address bus_pid < <(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 | paste -sd' ')
    pids+=("$bus_pid")
    # A tray host, so that Ctrl+W hides into the tray as on a desktop.
    DBUS_SESSION_BUS_ADDRESS="$address" /usr/bin/python3 -m dbusmock org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.kde.StatusNotifierWatcher >/dev/null 2>&1 &
    pids+=("$!")
    for _ in $(seq 1 100); do
        DBUS_SESSION_BUS_ADDRESS="$address" gdbus call --session -d org.kde.StatusNotifierWatcher \
            -o /StatusNotifierWatcher -m org.freedesktop.DBus.Mock.AddProperties org.kde.StatusNotifierWatcher \
            "{'IsStatusNotifierHostRegistered': <true>, 'ProtocolVersion': <0>, 'RegisteredStatusNotifierItems': <@as []>}" \
            >/dev/null 2>&1 && break
        sleep 0.1
    done
    DBUS_SESSION_BUS_ADDRESS="$address" gdbus call --session -d org.kde.StatusNotifierWatcher \
        -o /StatusNotifierWatcher -m org.freedesktop.DBus.Mock.AddMethod org.kde.StatusNotifierWatcher \
        RegisterStatusNotifierItem s '' '' >/dev/null

    DISPLAY="$display" "$probe" 30 >"$home/paint" 2>"$home/probe-log" &
    pids+=("$!")
    for _ in $(seq 1 1000); do
        [ -s "$home/paint" ] && break
        sleep 0.01
    done
    [ "$(head -1 "$home/paint")" = ready ] || { echo "$label: the first-paint probe did not start:" >&2; cat "$home/probe-log" >&2; return 1; }
    start_ns=$(date +%s%N)
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" DBUS_SESSION_BUS_ADDRESS="$address" \
        XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
        "$binary" >"$home/log" 2>&1 &
    pid=$!
    pids+=("$pid")
    for _ in $(seq 1 3000); do
        [ "$(wc -l <"$home/paint")" -ge 2 ] && break
        kill -0 "$pid" 2>/dev/null || { echo "$label ended early:" >&2; cat "$home/log" >&2; return 1; }
        sleep 0.005
    done
    [ "$(wc -l <"$home/paint")" -ge 2 ] || { echo "$label: no window painted within 15 s" >&2; return 1; }
    first=$((($(sed -n 2p "$home/paint") - start_ns) / 1000000))

    sleep "$settle"
    local shown hidden rss
    shown=$(stretch "$pid" "$xvfb_pid" "$home")
    if [ "$label" = reference ]; then
        # Hidden, it is the bare tray again.
        echo "$first $shown" >>"$work/$label.figures"
        stop_launch
        return 0
    fi
    local window
    window=$(DISPLAY="$display" xdotool search --onlyvisible --pid "$pid" | head -1)
    # Focused first and typed to the focus: a key sent to a window is marked
    # as sent, and Qt ignores it.
    DISPLAY="$display" timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
    DISPLAY="$display" xdotool key ctrl+w
    for _ in $(seq 1 100); do
        DISPLAY="$display" xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 || break
        sleep 0.1
    done
    if DISPLAY="$display" xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; then
        echo "$label: the window did not hide on Ctrl+W" >&2
        return 1
    fi
    sleep "$settle"
    hidden=$(stretch "$pid" "$xvfb_pid" "$home")
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
    heavy_maps "$pid" >>"$work/$label.maps"
    echo "$first $shown $hidden $rss" >>"$work/$label.figures"
    stop_launch
}

# The companion page alone under an X server of its own; appends "cpu xcpu
# wakeups" of its shown stretch to $work/page.figures.
launch_page() {
    local home="$work/page-home" display xvfb_pid pid
    rm -rf "$home" && mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
    start_display "$home"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" XDG_RUNTIME_DIR="$home/runtime" \
        "$page" >"$home/log" 2>&1 &
    pid=$!
    pids+=("$pid")
    sleep "$settle"
    kill -0 "$pid" 2>/dev/null || { echo "companion page ended early:" >&2; cat "$home/log" >&2; return 1; }
    stretch "$pid" "$xvfb_pid" "$home" >>"$work/page.figures"
    stop_launch
}

median() { # column of $work/<label>.figures
    awk -v c="$2" '{ print $c }' "$work/$1.figures" | sort -g | awk '{ v[NR] = $1 } END {
        print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "Idle benchmark: $rounds rounds, ${span} s per stretch, on $(nproc) processors (load $(cut -d' ' -f1-3 /proc/loadavg))"
for round in $(seq 1 "$rounds"); do
    # Reversing the order every round spreads slow moments of the machine over
    # all three.
    if ((round % 2)); then order=(floor reference quellora); else order=(quellora reference floor); fi
    for label in "${order[@]}"; do
        case "$label" in
            floor) launch floor "$floor" ;;
            reference) launch reference "$reference" ;;
            quellora) launch quellora "$program" ;;
        esac
    done
    if [ -x "$page" ]; then launch_page; fi
    echo "  round $round done"
done

# The reference ran only the first window and the shown stretch (columns 1-4).
row() { # title column unit goal
    local f r=- q
    f=$(median floor "$2")
    (($2 <= 4)) && r=$(median reference "$2")
    q=$(median quellora "$2")
    awk -v t="$1" -v f="$f" -v r="$r" -v q="$q" -v u="$3" -v g="$4" 'BEGIN {
        ratio = f > 0 ? sprintf("%.2f×", q / f) : "-"
        printf "  %-30s %10s %-5s %10s %-5s %10s %-5s %8s   %s\n", t, f, u, r, r == "-" ? "" : u, q, u, ratio, g }'
}
echo
printf '  %-30s %16s %16s %16s %8s   %s\n' "median of $rounds" "bare Qt tray" "Qt reference" "Quellora" "ratio" "goal"
row "first window" 1 ms "≤ 250 ms, ≤ 1.3× the floor"
awk -v f="$(median floor 1)" -v r="$(median reference 1)" -v q="$(median quellora 1)" 'BEGIN {
    printf "  %-30s the Qt reference at %.2f× the floor, Quellora at %.2f× the reference\n", "", r / f, q / r }'
row "shown: CPU" 2 "%" "≤ 1.5 % of a core"
row "shown: X server CPU" 3 "%" "≤ 0.5 %"
row "shown: wakeups" 4 "/s" "≤ 70/s"
row "hidden: CPU" 5 "%" "0 %"
row "hidden: wakeups" 7 "/s" "≤ 0.3/s"
row "hidden: RSS" 8 kB "≤ 1.6× the floor"
if [ -s "$work/page.figures" ]; then
    page_row() { # title page-column floor-column unit goal
        local f q
        f=$(median floor "$3")
        q=$(median page "$2")
        awk -v t="$1" -v f="$f" -v q="$q" -v u="$4" -v g="$5" 'BEGIN {
            ratio = f > 0 ? sprintf("%.2f×", q / f) : "-"
            printf "  %-30s %10s %-5s %16s %10s %-5s %8s   %s\n", t, f, u, "", q, u, ratio, g }'
    }
    page_row "companion page: CPU" 1 2 "%" "≤ 3 % of a core"
    page_row "companion page: X server CPU" 2 3 "%" ""
    page_row "companion page: wakeups" 3 4 "/s" ""
fi
echo
echo "  mapped while hidden (each round):"
echo "    bare Qt tray: $(paste -sd'|' "$work/floor.maps")"
echo "    Quellora:     $(paste -sd'|' "$work/quellora.maps")"
