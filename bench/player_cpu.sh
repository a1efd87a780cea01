#!/usr/bin/env bash
# CPU of the Player playing a one-minute file with the level display ticking every 15 ms, against
# `mpg123 -o pulse` playing the same file. Target: the Player at most 2 % of one core on average.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${VELLORO_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_player_cpu make_fixtures >/dev/null
"$build/tests/fixtures/make_fixtures" "$build/fixtures" >/dev/null
file="$build/fixtures/tone440_stereo_44100_cbr128_60s.mp3"

source ./scripts/private-pulse.sh
velloro_pulse_start

# A real X server when one is at hand, so that painting costs what it costs on a desktop.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    Xvfb :93 -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; velloro_pulse_stop' EXIT
    export DISPLAY=:93
    sleep 1
fi

read -r player_cpu player_wall < <("$build/bench/bench_player_cpu" "$file")
mpg123_cpu=$( { /usr/bin/time -f '%U %S' mpg123 -q -o pulse "$file" >/dev/null; } 2>&1 | awk '{print $1 + $2}')
awk -v pc="$player_cpu" -v pw="$player_wall" -v mc="$mpg123_cpu" 'BEGIN {
    printf "velloro player: %.2f s CPU over %.1f s played = %.2f %% of one core\n", pc, pw, 100 * pc / pw
    printf "mpg123 -o pulse: %.2f s CPU = %.2f %% of one core\n", mc, 100 * mc / pw
    printf "ratio velloro / mpg123: %.2f\n", (mc > 0 ? pc / mc : 0)
}'
