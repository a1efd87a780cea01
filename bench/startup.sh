#!/usr/bin/env bash
# Start-up of Velloro against a floor and the peer players that Debian packages: the time from starting each
# program to its main window being mapped on the X server, and its resident memory (VmRSS) one second later.
#
#   floor      a bare Qt frameless window of the Player's size, built here (bench/BareWindow.cpp)
#   velloro    the program, past its first run, no playlist
#   audacious  Audacious with its default interface
#   qmmp       Qmmp with its default skinned interface
#
# Every program starts with no files on a private desktop (Xvfb with a window manager, a tray and a session bus)
# and a private sound server, as on a user's desktop. The rounds interleave the programs (the order rotates); the
# medians over the rounds and the paired ratio of Velloro to the floor in each round are printed.
# Targets: Velloro's time at most 1.3 of the floor, its memory at most the floor's + 6 MiB, faster than each peer.
#
# usage: bench/startup.sh [rounds, 9 unless given]
#   VELLORO_BUILD_DIR  the build folder (build-bench); VELLORO_BENCH_PROGRAM  a velloro binary to measure instead
#   VELLORO_BENCH_BASELINE  another velloro binary (an earlier build) measured in the same rounds, as "base"
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-9}
./scripts/install-deps.sh --bench

build=${VELLORO_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velloro bench_wait_shown bench_bare_window >/dev/null
velloro=${VELLORO_BENCH_PROGRAM:-$build/src/app/velloro}

source ./scripts/private-pulse.sh
source ./scripts/private-desktop.sh
velloro_pulse_start
velloro_desktop_start
export DISPLAY=$VELLORO_DESKTOP_DISPLAY

work=$(mktemp -d)
remove_work() { rm -rf "$work"; }
velloro_at_exit remove_work

# Every program starts from the same fresh home; each keeps what its first run writes for the next runs.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$XDG_CONFIG_HOME"
# Velloro's preferences window opens on a first run only; these runs measure the usual start.
export VELLORO_SETTINGS=$work/velloro.reg
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n"Check"="True"\n' >"$VELLORO_SETTINGS"

labels=(floor velloro audacious qmmp)
baseline=${VELLORO_BENCH_BASELINE:-}
if [ -n "$baseline" ]; then
    labels+=(base)
fi
# The part of each main window's title to wait for, and the command. Velloro's main window carries a blank
# caption, which the X title shows before the program's name.
title_of() {
    case $1 in
    floor) echo "Bare window" ;;
    velloro | base) echo "  — Velloro" ;;
    audacious) echo "Audacious" ;;
    qmmp) echo "Qmmp" ;;
    esac
}
command_of() {
    case $1 in
    floor) echo "$build/bench/bench_bare_window" ;;
    velloro) echo "$velloro" ;;
    base) echo "$baseline" ;;
    *) command -v "$1" || true ;;
    esac
}

results=$work/results
: >"$results"
for label in "${labels[@]}"; do
    program=$(command_of "$label")
    [ -n "$program" ] || continue
    # A first start that is not counted: it writes the program's first-run files and warms the file cache.
    "$build/bench/bench_wait_shown" "$(title_of "$label")" 200 "$program" >/dev/null || true
done
for round in $(seq "$rounds"); do
    for i in "${!labels[@]}"; do
        label=${labels[$(((i + round - 1) % ${#labels[@]}))]}
        program=$(command_of "$label")
        if [ -z "$program" ]; then
            continue
        fi
        if read -r ms rss < <("$build/bench/bench_wait_shown" "$(title_of "$label")" 1000 "$program"); then
            echo "$round $label $ms $rss" >>"$results"
        fi
        sleep 0.3
    done
done

awk -v rounds="$rounds" '
function median(list,    n, i, j, t, a) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    if (n == 0) return "-"
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
{ ms[$1, $2] = $3; rss[$1, $2] = $4 / 1024; times[$2] = times[$2] " " $3; mem[$2] = mem[$2] " " $4 / 1024 }
END {
    split("floor velloro audacious qmmp base", names, " ")
    printf "%-10s %22s %22s\n", "program", "start to shown ms", "VmRSS MiB"
    for (p = 1; p <= 5; p++) {
        if (p == 5 && !("base" in times)) continue
        if (!(names[p] in times)) { printf "%-10s %22s\n", names[p], "not installed"; continue }
        printf "%-10s %22s %22s\n", names[p], sprintf("%.1f", median(times[names[p]])),
               sprintf("%.1f", median(mem[names[p]]))
    }
    for (r = 1; r <= rounds; r++) {
        if (ms[r, "floor"] > 0 && ms[r, "velloro"] != "") ratio = ratio " " ms[r, "velloro"] / ms[r, "floor"]
        if (rss[r, "floor"] > 0 && rss[r, "velloro"] != "") extra = extra " " rss[r, "velloro"] - rss[r, "floor"]
        for (p = 3; p <= 4; p++)
            if (ms[r, names[p]] > 0 && ms[r, "velloro"] != "") peer[p] = peer[p] " " ms[r, "velloro"] / ms[r, names[p]]
    }
    printf "\n%d interleaved rounds; per-round ratios, median [lowest .. highest]\n", rounds
    show("velloro / floor, time", ratio)
    show("velloro - floor, MiB", extra)
    show("velloro / audacious, time", peer[3])
    show("velloro / qmmp, time", peer[4])
    if ("base" in times) {
        for (r = 1; r <= rounds; r++) {
            if (ms[r, "floor"] > 0 && ms[r, "base"] != "") b = b " " ms[r, "base"] / ms[r, "floor"]
            if (rss[r, "floor"] > 0 && rss[r, "base"] != "") bm = bm " " rss[r, "base"] - rss[r, "floor"]
        }
        show("base / floor, time", b)
        show("base - floor, MiB", bm)
    }
    printf "\ntargets: velloro / floor <= 1.3, velloro - floor <= 6 MiB, velloro / each peer < 1\n"
}
function show(what, list,    n, a, i, lo, hi) {
    n = split(list, a, " ")
    if (n == 0) { printf "  %-28s -\n", what; return }
    lo = a[1]; hi = a[1]
    for (i = 2; i <= n; i++) { if (a[i] < lo) lo = a[i]; if (a[i] > hi) hi = a[i] }
    printf "  %-28s %6.2f  [%.2f .. %.2f]\n", what, median(list), lo, hi
}' "$results"
