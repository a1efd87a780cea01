#!/usr/bin/env bash
# Start-up of Velloro against the peer players that Debian packages (Audacious, Qmmp): the time from starting
# each program to its main window being mapped on the X server, and its resident memory (VmRSS) one second
# later. Each program starts five times in the same way, with no files, under Xvfb and a private sound server;
# the best time and the lowest memory are kept. Target: Velloro under 300 ms and faster than each peer.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
# The peers are wanted here only, so they are installed here and not by install-deps.sh.
peers=(audacious qmmp)
missing=()
for p in "${peers[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1; then
        "${sudo_cmd[@]}" apt-get update >/dev/null 2>&1 || true
        "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 ||
            echo "could not install ${missing[*]}; measuring what is there" >&2
    fi
fi

build=${VELLORO_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velloro bench_wait_shown >/dev/null

source ./scripts/private-pulse.sh
velloro_pulse_start

work=$(mktemp -d)
# A desktop's X server runs on between program starts; without -noreset Xvfb resets (and recompiles its keymap)
# each time the last client leaves, which would overlap the next start being measured.
Xvfb :94 -screen 0 1280x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; velloro_pulse_stop; rm -rf "$work"' EXIT
export DISPLAY=:94
for _ in $(seq 50); do
    xdpyinfo >/dev/null 2>&1 && break
    [ -S /tmp/.X11-unix/X94 ] && break
    sleep 0.1
done
sleep 0.5

# Every program starts from the same fresh home; each keeps what its first run writes for the next runs.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$XDG_CONFIG_HOME"
# Velloro's preferences window opens on a first run only; these runs measure the usual start.
export VELLORO_SETTINGS=$work/velloro.reg
printf 'REGEDIT4\n\n[HKEY_LOCAL_MACHINE]\n"Check"="True"\n' >"$VELLORO_SETTINGS"

rows=()
# measure <label> <title part of the main window> <command...>
measure() {
    local label=$1 title=$2
    shift 2
    if ! command -v "$1" >/dev/null; then
        rows+=("$label|not installed|")
        return
    fi
    # A first start that is not counted: it writes the program's first-run files.
    "$build/bench/bench_wait_shown" "$title" 200 "$@" >/dev/null || true
    local best="" least="" ms rss
    for _ in 1 2 3 4 5; do
        if ! read -r ms rss < <("$build/bench/bench_wait_shown" "$title" 1000 "$@"); then
            continue
        fi
        best=$(awk -v a="$best" -v b="$ms" 'BEGIN { print (a == "" || b < a) ? b : a }')
        least=$(awk -v a="$least" -v b="$rss" 'BEGIN { print (a == "" || b < a) ? b : a }')
    done
    rows+=("$label|${best:-no window}|${least}")
}

# Velloro's main window carries a blank caption, which the X title shows before the program's name.
measure velloro "  — Velloro" "$build/src/app/velloro"
measure audacious "Audacious" audacious
measure qmmp "Qmmp" qmmp

printf '%-10s %18s %16s\n' program "start to shown ms" "VmRSS MiB"
for row in "${rows[@]}"; do
    IFS='|' read -r label ms rss <<<"$row"
    if [ -n "$rss" ]; then
        rss=$(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }')
    fi
    printf '%-10s %18s %16s\n' "$label" "$ms" "$rss"
done
