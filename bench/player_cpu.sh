#!/usr/bin/env bash
# CPU of the players while they play the same five-minute 128 kbit/s MP3 (chords, a sweep and noise) into a
# private PulseAudio null sink, each with its default settings, on a private desktop (Xvfb with a window manager,
# a tray and a session bus):
#
#   velloro      the program as it starts, level display at its default
#   velloro-off  the program with the level display off (interval 0)
#   qmmp         Qmmp with its default skinned interface
#   mpg123       mpg123 -o pulse
#
# Each round starts every player afresh in turn (the order rotates from round to round), lets it settle, and counts
# over the same window of playing time the CPU time of the whole process (user + system, every thread) and its
# wake-ups: the voluntary context switches of all its threads, each a sleep after a wake-up. CPU is given as
# seconds per minute of audio. Each round also pauses Velloro (display off) and then stops it over the media-player
# interface and counts its wake-ups while nothing plays. Per-round ratios and the medians over the rounds follow:
# the machine is shared and noisy, so only medians of interleaved rounds mean anything.
#
# Targets: velloro / qmmp <= 0.4, velloro-off / mpg123 <= 1.2.
#
# usage: bench/player_cpu.sh [rounds, 5 unless given] [seconds measured per player, 60 unless given]
#   VELLORO_BUILD_DIR  the build folder (build-bench); VELLORO_BENCH_PROGRAM  a velloro binary to measure instead
#   VELLORO_BENCH_BASELINE  another velloro binary (an earlier build) measured in the same rounds, as "base" and
#                           "base-off", to compare a change before and after on the same machine at the same time
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
window=${2:-60}
settle=3
./scripts/install-deps.sh --bench

build=${VELLORO_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velloro bench_codec >/dev/null
velloro=${VELLORO_BENCH_PROGRAM:-$build/src/app/velloro}

source ./scripts/private-pulse.sh
source ./scripts/private-desktop.sh
velloro_pulse_start
velloro_desktop_start
export DISPLAY=$VELLORO_DESKTOP_DISPLAY

work=$(mktemp -d)
remove_work() { rm -rf "$work"; }
velloro_at_exit remove_work
"$build/bench/bench_codec" wav "$work/song.wav" 300 >/dev/null
lame --quiet -b 128 "$work/song.wav" "$work/song.mp3"
rm -f "$work/song.wav"
song=$work/song.mp3

# Every player starts from a fresh home of its own in every round: its default settings.
fresh_home() {
    rm -rf "${work:?}/home"
    mkdir -p "$work/home/.config"
    export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
    export XDG_CACHE_HOME=$work/home/.cache
}

# Velloro's settings: past its first run (which opens the preferences window); "off" sets the interval to 0.
velloro_settings() {
    export VELLORO_SETTINGS=$work/velloro.reg
    printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n"Check"="True"\n' >"$VELLORO_SETTINGS"
    if [ "$1" = off ]; then
        printf '"Oll Cust"=dword:00000000\n' >>"$VELLORO_SETTINGS"
    fi
}

# CPU clock ticks (user + system) of the whole process, dead threads included.
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
# Voluntary context switches of the threads alive now.
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'; }
hz=$(getconf CLK_TCK)

# Waits until the player's sound reaches the sound server (a stream of its own on the null sink).
wait_stream() {
    local before=$1
    for _ in $(seq 100); do
        if [ "$(pactl list short sink-inputs | wc -l)" -gt "$before" ]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# count <pid> <seconds>: "<cpu seconds> <wake-ups per second>" over the next <seconds>.
count() {
    local pid=$1 seconds=$2 t0 w0 t1 w1
    t0=$(cpu_ticks "$pid")
    w0=$(wakeups "$pid")
    sleep "$seconds"
    t1=$(cpu_ticks "$pid")
    w1=$(wakeups "$pid")
    awk -v a="$t0" -v b="$t1" -v c="$w0" -v d="$w1" -v s="$seconds" -v hz="$hz" \
        'BEGIN { printf "%.3f %.1f\n", (b - a) / hz, (d - c) / s }'
}

end_player() {
    kill "$1" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

results=$work/results
: >"$results"
# measure <round> <label> <command...>: one player, one round.
measure() {
    local round=$1 label=$2
    shift 2
    fresh_home
    local streams
    streams=$(pactl list short sink-inputs | wc -l)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    if ! wait_stream "$streams"; then
        echo "round $round: $label sent no sound to the sound server" >&2
        end_player "$pid"
        return
    fi
    sleep "$settle"
    read -r cpu wake < <(count "$pid" "$window")
    echo "$round $label play $cpu $wake" >>"$results"
    if [[ $label == *-off ]] && command -v playerctl >/dev/null; then
        playerctl -p velloro pause >/dev/null 2>&1 || true
        sleep 1
        read -r cpu wake < <(count "$pid" 10)
        echo "$round $label paused $cpu $wake" >>"$results"
        playerctl -p velloro stop >/dev/null 2>&1 || true
        sleep 1
        read -r cpu wake < <(count "$pid" 10)
        echo "$round $label stopped $cpu $wake" >>"$results"
    fi
    end_player "$pid"
}

players=(velloro velloro-off qmmp mpg123)
baseline=${VELLORO_BENCH_BASELINE:-}
if [ -n "$baseline" ]; then
    players+=(base base-off)
fi
for round in $(seq "$rounds"); do
    for i in "${!players[@]}"; do
        label=${players[$(((i + round - 1) % ${#players[@]}))]}
        case $label in
        velloro)
            velloro_settings default
            measure "$round" "$label" "$velloro" "$song"
            ;;
        velloro-off)
            velloro_settings off
            measure "$round" "$label" "$velloro" "$song"
            ;;
        qmmp)
            command -v qmmp >/dev/null && measure "$round" "$label" qmmp "$song"
            ;;
        mpg123)
            measure "$round" "$label" mpg123 -q -o pulse "$song"
            ;;
        base)
            velloro_settings default
            measure "$round" "$label" "$baseline" "$song"
            ;;
        base-off)
            velloro_settings off
            measure "$round" "$label" "$baseline" "$song"
            ;;
        esac
    done
done

awk -v window="$window" -v rounds="$rounds" '
function median(list, n,    i, j, t, a) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    if (n == 0) return "-"
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
function fmt(v) { return v == "-" ? "-" : sprintf("%.2f", v) }
$3 == "play" { cpu[$1, $2] = $4 * 60 / window; wake[$1, $2] = $5 }
$3 != "play" { idle[$2 " " $3] = idle[$2 " " $3] " " $5 }
END {
    split("velloro velloro-off qmmp mpg123 base base-off", names, " ")
    printf "CPU seconds per audio minute (%d rounds of %d s each, players interleaved)\n", rounds, window
    printf "%-12s", "round"
    for (p = 1; p <= 4; p++) printf " %11s", names[p]
    printf " %11s %11s %11s %11s\n", "vel/qmmp", "vel/off", "off/mpg123", "vel/mpg123"
    for (r = 1; r <= rounds; r++) {
        printf "%-12d", r
        for (p = 1; p <= 4; p++) {
            k = (r SUBSEP names[p])
            printf " %11s", (k in cpu) ? sprintf("%.3f", cpu[k]) : "-"
            if (k in cpu) col[p] = col[p] " " cpu[k]
        }
        v = cpu[r, "velloro"]; o = cpu[r, "velloro-off"]; q = cpu[r, "qmmp"]; m = cpu[r, "mpg123"]
        rq = (q > 0 && v != "") ? v / q : "-"; ro = (o > 0 && v != "") ? v / o : "-"
        rm = (m > 0 && o != "") ? o / m : "-"; rv = (m > 0 && v != "") ? v / m : "-"
        if (rq != "-") ratio[1] = ratio[1] " " rq
        if (ro != "-") ratio[2] = ratio[2] " " ro
        if (rm != "-") ratio[3] = ratio[3] " " rm
        if (rv != "-") ratio[4] = ratio[4] " " rv
        printf " %11s %11s %11s %11s\n", fmt(rq), fmt(ro), fmt(rm), fmt(rv)
    }
    printf "%-12s", "median"
    for (p = 1; p <= 4; p++) printf " %11s", (median(col[p]) == "-") ? "-" : sprintf("%.3f", median(col[p]))
    for (i = 1; i <= 4; i++) printf " %11s", fmt(median(ratio[i]))
    printf "\n\nwake-ups per second (voluntary context switches of all threads), medians over the rounds\n"
    for (p = 1; p <= 4; p++) {
        list = ""
        for (r = 1; r <= rounds; r++) if ((r SUBSEP names[p]) in wake) list = list " " wake[r, names[p]]
        printf "  %-26s %8s\n", names[p] " playing", median(list)
    }
    for (p = 5; p <= 6; p++) {
        list = ""
        for (r = 1; r <= rounds; r++) if ((r SUBSEP names[p]) in wake) list = list " " wake[r, names[p]]
        if (list != "") printf "  %-26s %8s\n", names[p] " playing", median(list)
    }
    for (k in idle) printf "  %-26s %8s\n", k, median(idle[k])
    if ((1 SUBSEP "base") in cpu) {
        printf "\nthe baseline build in the same rounds, CPU seconds per audio minute (medians)\n"
        for (p = 5; p <= 6; p++) {
            list = ""
            for (r = 1; r <= rounds; r++) if ((r SUBSEP names[p]) in cpu) list = list " " cpu[r, names[p]]
            printf "  %-12s %8.3f\n", names[p], median(list)
        }
        list = ""; list2 = ""; list3 = ""
        for (r = 1; r <= rounds; r++) {
            if (cpu[r, "qmmp"] > 0 && (r SUBSEP "base") in cpu) list = list " " cpu[r, "base"] / cpu[r, "qmmp"]
            if (cpu[r, "base-off"] > 0) list2 = list2 " " cpu[r, "base"] / cpu[r, "base-off"]
            if (cpu[r, "mpg123"] > 0 && (r SUBSEP "base-off") in cpu) list3 = list3 " " cpu[r, "base-off"] / cpu[r, "mpg123"]
        }
        printf "  base/qmmp %.2f   base/base-off %.2f   base-off/mpg123 %.2f\n", median(list), median(list2), median(list3)
    }
    printf "\ntargets: vel/qmmp <= 0.4, off/mpg123 <= 1.2\n"
}' "$results"
