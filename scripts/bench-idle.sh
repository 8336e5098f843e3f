#!/usr/bin/env bash
# Idle benchmark of the alarm clock (not a timed test). Runs the alarm clock
# and a bare Qt Widgets program with a tray icon (build/bin/bench_bare_tray,
# the floor) round after round, each launch under an X server, session bus
# and tray host of its own, and prints every figure beside the floor's, as
# medians over the rounds:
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
#
# How a round measures. First each program is launched alone, one after the
# other, and ended once its first paint is seen: a first window is a burst of
# work that another program's start-up beside it would slow. Then the three
# are launched side by side, each still under its own X server, bus and tray
# host, and after settling they are measured over the same seconds: the
# snapshots of all of them and their X servers are taken back to back before
# and after one sleep. On a shared machine the load moves from minute to
# minute, so figures of the clock and the reference taken a minute apart differ
# by more than what is compared; over the same seconds both see the same load,
# and each round's own ratio of the clock to the reference (printed beside the
# medians) is the steady reading; each round's first windows, a few seconds
# apart, are compared within the round too. The same holds for the hidden stretch of the
# tray and the clock after Ctrl+W. The companion page is measured alone last.
# CPU is the time each thread ran, in nanoseconds
# (/proc/<pid>/task/<tid>/schedstat), summed over the threads: the tick counts
# of /proc/<pid>/stat move in 10 ms steps, which at one per cent of a core over
# half a minute is a tenth of what separates the clock from the reference.
# Threads that end during a stretch are left out, threads that start count in
# full, for CPU and wakeups alike.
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
# The CPU figures are read from the scheduler's own count of each thread's run
# time (CONFIG_SCHED_INFO, set in Debian's kernels).
own_runtime=0
read -r own_runtime _ 2>/dev/null <"/proc/$$/task/$$/schedstat" || true
((own_runtime > 0)) || {
    echo "bench-idle.sh reads CPU time from /proc/<pid>/task/<tid>/schedstat, which this kernel does not give (it needs CONFIG_SCHED_INFO)" >&2
    exit 1
}

work=$(mktemp -d /tmp/quellora-bench.XXXXXX)
# The processes of each running launch by label, in the order they started.
declare -A owned=()
# Of each running launch: its program, its X server and display, its bus.
declare -A program_pid=() server_pid=() display_of=() bus_of=()
# Each program's first window and shown figures in this round.
declare -A first=() shown=()
declare -A binary_of=([floor]="$floor" [reference]="$reference" [quellora]="$program")
cleanup() {
    local label pid
    for label in "${!owned[@]}"; do
        for pid in ${owned[$label]}; do kill "$pid" 2>/dev/null || true; done
    done
    rm -rf "$work"
}
trap cleanup EXIT
own() { owned[$1]="${owned[$1]:-} $2"; }
# Ends the processes of one launch, newest first.
stop_launch() {
    local launched i
    read -r -a launched <<<"${owned[$1]:-}"
    for ((i = ${#launched[@]} - 1; i >= 0; i--)); do
        kill "${launched[i]}" 2>/dev/null || true
        wait "${launched[i]}" 2>/dev/null || true
    done
    unset "owned[$1]"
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

# A snapshot of a process into a file: the wall clock in microseconds, then
# "tid run-time-ns context-switches" for each live thread. Only shell builtins,
# so that the snapshots of several processes are taken within moments.
snapshot() { # pid file
    local task run key value switches
    {
        echo "@ ${EPOCHREALTIME/[^0-9]/}"
        for task in /proc/"$1"/task/*; do
            read -r run _ 2>/dev/null <"$task/schedstat" || continue
            switches=0
            while read -r key value _; do
                case $key in
                    voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) switches=$((switches + value)) ;;
                esac
            done 2>/dev/null <"$task/status" || continue
            echo "${task##*/} $run $switches"
        done
    } >"$2"
}
# "run-time-ns switches microseconds" between two snapshots of a process:
# threads that end in between are left out, threads that start count in full.
between() {
    awk 'NR == FNR { if ($1 == "@") t0 = $2; else { run[$1] = $2; sw[$1] = $3 }; next }
        $1 == "@" { t1 = $2; next }
        { cpu += $2 - ($1 in run ? run[$1] : 0); s += $3 - ($1 in sw ? sw[$1] : 0) }
        END { printf "%.0f %.0f %.0f\n", cpu, s, t1 - t0 }' "$1" "$2"
}
# One stretch of the named running launches over the same seconds: the
# snapshots of every program and its X server are taken back to back, then
# again after one sleep. Writes "cpu% xcpu% wakeups/s" of each to
# $work/<label>.stretch.
stretch() { # label...
    local label cpu switches span_us xcpu xspan_us
    for label; do
        snapshot "${program_pid[$label]}" "$work/$label.p0"
        snapshot "${server_pid[$label]}" "$work/$label.x0"
    done
    sleep "$span"
    for label; do
        snapshot "${program_pid[$label]}" "$work/$label.p1"
        snapshot "${server_pid[$label]}" "$work/$label.x1"
    done
    for label; do
        kill -0 "${program_pid[$label]}" 2>/dev/null || ended_early "$label"
        read -r cpu switches span_us < <(between "$work/$label.p0" "$work/$label.p1")
        read -r xcpu _ xspan_us < <(between "$work/$label.x0" "$work/$label.x1")
        awk -v c="$cpu" -v x="$xcpu" -v s="$switches" -v us="$span_us" -v xus="$xspan_us" \
            'BEGIN { printf "%.3f %.3f %.2f\n", c / us / 10, x / xus / 10, s / us * 1e6 }' >"$work/$label.stretch"
    done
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

# An X server of its own for a launch, on a display it picks itself (sets
# server_pid and display_of). It never resets: a probe that leaves must not
# turn away the program as it connects.
start_display() { # label
    local fd_file="$work/$1-home/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fd_file" >/dev/null 2>&1 &
    server_pid[$1]=$!
    own "$1" "$!"
    for _ in $(seq 1 200); do
        [ -s "$fd_file" ] && break
        sleep 0.05
    done
    display_of[$1]=":$(tr -d '\n' <"$fd_file")"
    # The pointer rests in a corner, away from the window, as after a launch
    # from a menu or a panel. Xvfb starts it in the middle of the screen,
    # where the clock's window opens with its companion under it: hovered, the
    # companion lifts and smiles, a larger picture every frame.
    DISPLAY="${display_of[$1]}" xdotool mousemove 0 0
}

# A fresh home for a launch, with the benchmark's state, under an X server,
# session bus and tray host of its own.
prepare() { # label
    local home="$work/$1-home" address bus_pid
    rm -rf "$home" && mkdir -p "$home/data" "$home/config" "$home/runtime" && chmod 700 "$home/runtime"
    seed_state "$home/data"
    start_display "$1"
    # The tests' bus configuration: no desktop service the machine has
    # installed is started on it to run beside the clock being measured.
    read -r address bus_pid < <(dbus-daemon --config-file="$top/tests/services/session-bus.conf" --fork --nopidfile --print-address=1 --print-pid=1 | paste -sd' ')
    own "$1" "$bus_pid"
    bus_of[$1]=$address
    # A tray host, so that Ctrl+W hides into the tray as on a desktop.
    DBUS_SESSION_BUS_ADDRESS="$address" /usr/bin/python3 -m dbusmock org.kde.StatusNotifierWatcher \
        /StatusNotifierWatcher org.kde.StatusNotifierWatcher >/dev/null 2>&1 &
    own "$1" "$!"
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
}

# Starts the program of a prepared launch (sets program_pid).
start_program() { # label binary
    local home="$work/$1-home"
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="${display_of[$1]}" DBUS_SESSION_BUS_ADDRESS="${bus_of[$1]}" \
        XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
        "$2" >"$home/log" 2>&1 &
    program_pid[$1]=$!
    own "$1" "$!"
}

ended_early() { # label
    echo "$1 ended early:" >&2
    cat "$work/$1-home/log" >&2
    return 1
}

# A program alone on the machine until its first paint (sets first).
first_window() { # label binary
    local label=$1 home="$work/$1-home" start_ns
    prepare "$label"
    DISPLAY="${display_of[$label]}" "$probe" 30 >"$home/paint" 2>"$home/probe-log" &
    own "$label" "$!"
    for _ in $(seq 1 1000); do
        [ -s "$home/paint" ] && break
        sleep 0.01
    done
    [ "$(head -1 "$home/paint")" = ready ] || { echo "$label: the first-paint probe did not start:" >&2; cat "$home/probe-log" >&2; return 1; }
    start_ns=$(date +%s%N)
    start_program "$label" "$2"
    for _ in $(seq 1 3000); do
        [ "$(wc -l <"$home/paint")" -ge 2 ] && break
        kill -0 "${program_pid[$label]}" 2>/dev/null || ended_early "$label"
        sleep 0.005
    done
    [ "$(wc -l <"$home/paint")" -ge 2 ] || { echo "$label: no window painted within 15 s" >&2; return 1; }
    first[$label]=$((($(sed -n 2p "$home/paint") - start_ns) / 1000000))
    stop_launch "$label"
}

shown_window() { # label
    DISPLAY="${display_of[$1]}" xdotool search --onlyvisible --pid "${program_pid[$1]}" 2>/dev/null | head -1
}
# Waits until the program of a launch shows its window.
wait_shown() { # label
    for _ in $(seq 1 150); do
        [ -n "$(shown_window "$1")" ] && return 0
        kill -0 "${program_pid[$1]}" 2>/dev/null || ended_early "$1"
        sleep 0.1
    done
    echo "$1: no window shown within 15 s" >&2
    return 1
}
# Ctrl+W to the window of a launch, and waits until it has hidden.
hide_window() { # label
    local window
    window=$(shown_window "$1")
    # Focused first and typed to the focus: a key sent to a window is marked
    # as sent, and Qt ignores it.
    DISPLAY="${display_of[$1]}" timeout 10 xdotool windowfocus --sync "$window" 2>/dev/null || true
    DISPLAY="${display_of[$1]}" xdotool key ctrl+w
    for _ in $(seq 1 100); do
        [ -z "$(shown_window "$1")" ] && return 0
        sleep 0.1
    done
    echo "$1: the window did not hide on Ctrl+W" >&2
    return 1
}

# The three programs side by side, measured over the same seconds: shown, then
# the tray and the clock hidden (the reference, hidden, is the bare tray
# again, so it ends after the shown stretch). Appends "first shown_cpu shown_x
# shown_wakeups hidden_cpu hidden_x hidden_wakeups rss_kb" to
# $work/<label>.figures (the reference: the first four) and the mapped heavy
# libraries to $work/<label>.maps.
side_by_side() { # label...
    local label
    for label; do
        prepare "$label"
        start_program "$label" "${binary_of[$label]}"
    done
    for label; do wait_shown "$label"; done
    sleep "$settle"
    stretch "$@"
    for label; do
        shown[$label]=$(cat "$work/$label.stretch")
    done
    echo "${first[reference]} ${shown[reference]}" >>"$work/reference.figures"
    stop_launch reference
    local hiding=()
    for label; do [ "$label" = reference ] || hiding+=("$label"); done
    for label in "${hiding[@]}"; do hide_window "$label"; done
    sleep "$settle"
    stretch "${hiding[@]}"
    for label in "${hiding[@]}"; do
        heavy_maps "${program_pid[$label]}" >>"$work/$label.maps"
        echo "${first[$label]} ${shown[$label]} $(cat "$work/$label.stretch")" \
            "$(awk '/^VmRSS:/ { print $2 }' "/proc/${program_pid[$label]}/status")" >>"$work/$label.figures"
        stop_launch "$label"
    done
}

# The companion page alone under an X server of its own; appends "cpu xcpu
# wakeups" of its shown stretch to $work/page.figures.
launch_page() {
    local home="$work/page-home"
    rm -rf "$home" && mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
    start_display page
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="${display_of[page]}" XDG_RUNTIME_DIR="$home/runtime" \
        "$page" >"$home/log" 2>&1 &
    program_pid[page]=$!
    own page "$!"
    sleep "$settle"
    kill -0 "${program_pid[page]}" 2>/dev/null || ended_early page
    stretch page
    cat "$work/page.stretch" >>"$work/page.figures"
    stop_launch page
}

# The median of the numbers on standard input, one a line.
median_of() {
    sort -g | awk '{ v[NR] = $1 } END { print NR == 0 ? "-" : NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
median() { # label column of $work/<label>.figures
    awk -v c="$2" '{ print $c }' "$work/$1.figures" | median_of
}
# Quellora ÷ the Qt reference within each round, one a line, of a column of
# the figures: two programs measured over the same seconds, or for the first
# window a moment apart, with the bare tray's launch between them every
# other round.
round_ratios() { # column
    awk -v c="$1" 'NR == FNR { r[FNR] = $c; next } r[FNR] > 0 { printf "%.4f\n", $c / r[FNR] }' \
        "$work/reference.figures" "$work/quellora.figures"
}

echo "Idle benchmark: $rounds rounds, ${span} s per stretch, on $(nproc) processors (load $(cut -d' ' -f1-3 /proc/loadavg))"
for round in $(seq 1 "$rounds"); do
    # Reversing the order every round spreads slow moments of the machine over
    # all three first windows.
    if ((round % 2)); then order=(floor reference quellora); else order=(quellora reference floor); fi
    for label in "${order[@]}"; do first_window "$label" "${binary_of[$label]}"; done
    side_by_side "${order[@]}"
    if [ -x "$page" ]; then launch_page; fi
    echo "  round $round done"
done

# Ratios are printed 8 columns wide, "-" where there is none.
times='function times(x, w) { return x == "" || x == "-" ? sprintf("%" w "s", "-") : sprintf("%" w - 1 ".2f×", x) }'
# The reference ran only the first window and the shown stretch (columns 1-4).
row() { # title column unit goal
    local f r=- q per=-
    f=$(median floor "$2")
    (($2 <= 4)) && r=$(median reference "$2")
    (($2 <= 4)) && per=$(round_ratios "$2" | median_of)
    q=$(median quellora "$2")
    awk -v t="$1" -v f="$f" -v r="$r" -v q="$q" -v per="$per" -v u="$3" -v g="$4" "$times"'BEGIN {
        printf "  %-30s %10s %-5s %10s %-5s %10s %-5s %s %s   %s\n", t, f, u, r, r == "-" ? "" : u, q, u,
            times(f > 0 ? q / f : "-", 8), times(per, 11), g }'
}
echo
printf '  %-30s %16s %16s %16s %8s %11s   %s\n' "median of $rounds" "bare Qt tray" "Qt reference" "Quellora" "/ tray" "/ reference" "goal"
row "first window" 1 ms "≤ 1.15× the Qt reference (its text floor)"
awk -v f="$(median floor 1)" -v r="$(median reference 1)" -v q="$(median quellora 1)" 'BEGIN {
    printf "  %-30s the Qt reference at %.2f× the floor, Quellora at %.2f× the reference\n", "", r / f, q / r }'
row "shown: CPU" 2 "%" "≤ 1.5× the Qt reference"
row "shown: X server CPU" 3 "%" "≤ 1.2× the Qt reference"
row "shown: wakeups" 4 "/s" "≤ 1.2× the Qt reference"
row "hidden: CPU" 5 "%" "≈ 0 %"
row "hidden: wakeups" 7 "/s" "≤ 0.3/s"
row "hidden: RSS" 8 kB "≤ 1.6× the floor"
if [ -s "$work/page.figures" ]; then
    page_row() { # title page-column floor-column unit goal
        local f q
        f=$(median floor "$3")
        q=$(median page "$2")
        awk -v t="$1" -v f="$f" -v q="$q" -v u="$4" -v g="$5" "$times"'BEGIN {
            printf "  %-30s %10s %-5s %16s %10s %-5s %s %11s   %s\n", t, f, u, "", q, u, times(f > 0 ? q / f : "-", 8), "", g }'
    }
    page_row "companion page: CPU" 1 2 "%" "≤ 3 % of a core"
    page_row "companion page: X server CPU" 2 3 "%" ""
    page_row "companion page: wakeups" 3 4 "/s" ""
fi
echo
echo "  / reference: Quellora over the Qt reference within each round, the median over the rounds: shown"
echo "  over the same seconds; the first windows a moment apart, each program alone. Round by round:"
by_round() { # title column
    echo "    $1 $(round_ratios "$2" | awk '{ printf " %.2f×", $1 }')"
}
by_round "first window       " 1
by_round "shown: CPU         " 2
by_round "shown: X server CPU" 3
by_round "shown: wakeups     " 4
echo
echo "  mapped while hidden (each round):"
echo "    bare Qt tray: $(paste -sd'|' "$work/floor.maps")"
echo "    Quellora:     $(paste -sd'|' "$work/quellora.maps")"
