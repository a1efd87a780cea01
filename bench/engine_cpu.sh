#!/usr/bin/env bash
# CPU time (user + system) of playing one 60-second song through the playback engine, against mpg123 playing the
# same file to the same PulseAudio server. Target: the engine at most 1.5 times mpg123.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${VELLORO_BUILD_DIR:-build-bench}
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ]; then
    generator=(-G Ninja)
fi
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target bench_play_once make_fixtures >/dev/null

song="$build_dir/fixtures/tone440_stereo_44100_cbr128_60s.mp3"
if [ ! -f "$song" ]; then
    "$build_dir/tests/fixtures/make_fixtures" "$build_dir/fixtures"
fi

# shellcheck source=scripts/private-pulse.sh
source ./scripts/private-pulse.sh
velloro_pulse_start

# Seconds of CPU used by a command and its threads: the shell's account of its finished children.
cpu_seconds() {
    (
        "$@" >/dev/null 2>&1 || echo "failed: $*" >&2
        times
    ) | awk '
        function seconds(t) { split(t, part, "m"); sub("s", "", part[2]); return part[1] * 60 + part[2] }
        NR == 2 { printf "%.3f\n", seconds($1) + seconds($2) }'
}

engine=$(cpu_seconds "$build_dir/bench/bench_play_once" "$song")
peer=$(cpu_seconds mpg123 -q -o pulse "$song")

awk -v engine="$engine" -v peer="$peer" 'BEGIN {
    printf "Playing a 60 s MP3 (44.1 kHz stereo, 128 kbit/s) to PulseAudio, CPU time user+sys:\n"
    printf "  Velloro engine   %7.3f s  (%.2f %% of one core)\n", engine, engine / 60 * 100
    printf "  mpg123 -o pulse  %7.3f s  (%.2f %% of one core)\n", peer, peer / 60 * 100
    if (peer > 0)
        printf "  ratio engine / mpg123: %.2f (target at most 1.5)\n", engine / peer
}'
