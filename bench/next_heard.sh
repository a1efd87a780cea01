#!/usr/bin/env bash
# The time from a Next to the new song heard at the sound server's monitor (see NextHeard.cpp), through the
# transport and its engine, against the time from starting `mpg123 -o pulse` on the same song to its first sound, in
# the same rounds, on a private PulseAudio null sink (or PipeWire's PulseAudio service with --pipewire).
# Target: the median of Velloro less mpg123 at most 50 ms.
#
# usage: bench/next_heard.sh [--pipewire] [rounds, 20 unless given]
#   VELLORO_BUILD_DIR  the build folder (build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
server=pulse
if [ "${1:-}" = --pipewire ]; then
    server=pipewire
    shift
fi
rounds=${1:-20}

build_dir=${VELLORO_BUILD_DIR:-build-bench}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target bench_next_heard make_fixtures >/dev/null
fixtures="$build_dir/fixtures"
if [ ! -f "$fixtures/tone1000_stereo_48000_cbr128.mp3" ]; then
    "$build_dir/tests/fixtures/make_fixtures" "$fixtures"
fi

if [ "$server" = pipewire ]; then
    # shellcheck source=scripts/private-pipewire.sh
    source ./scripts/private-pipewire.sh
    velloro_pipewire_start
else
    # shellcheck source=scripts/private-pulse.sh
    source ./scripts/private-pulse.sh
    velloro_pulse_start
fi
"$build_dir/bench/bench_next_heard" "$fixtures/tone440_stereo_44100_cbr128_long.mp3" \
    "$fixtures/tone1000_stereo_48000_cbr128.mp3" "$rounds"
