#!/usr/bin/env bash
# Encoding a five-minute WAV at 128 kbit/s with the encoder component against `lame -b 128` (LAME's command-line
# defaults otherwise: quality 3, joint stereo, a LAME header), and decoding the MP3 so made with the decoder
# component against `mpg123 -w`, on the same files in one run. Each time is the best wall time of five
# interleaved rounds: for the components the job from Start to Finished, as a user of the running program waits
# for it; for the command-line tools the whole process, whose start takes a few milliseconds. The start of the
# benchmark's own process is printed apart. Also prints how long Stop takes on a running encoding job.
# Target: a ratio of at most 1.0 for each.
#
# usage: bench/codec.sh [seconds of the test WAV, 300 unless given]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
build_dir=${VELLORO_BUILD_DIR:-build-bench}
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ]; then
    generator=(-G Ninja)
fi
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" --target bench_codec >/dev/null
program="$build_dir/bench/bench_codec"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" wav "$work/input.wav" "$seconds"

wall() { # wall time of "$@" in seconds; the command must succeed
    local t
    TIMEFORMAT=%R
    t=$({ time "$@" >/dev/null 2>&1; } 2>&1) || { echo "failed: $*" >&2; exit 1; }
    echo "$t"
}
wall_any() { # wall time of "$@" in seconds, whether it succeeds or not
    local t
    TIMEFORMAT=%R
    t=$({ time "$@" >/dev/null 2>&1 || true; } 2>&1)
    echo "$t"
}
least() { printf '%s\n' "$@" | sort -g | head -n 1; }

enc_ours=() enc_lame=() dec_ours=() dec_mpg123=() start=()
for _ in 1 2 3 4 5; do
    enc_ours+=("$("$program" encode "$work/input.wav" "$work/ours.mp3")")
    enc_lame+=("$(wall lame --quiet -b 128 "$work/input.wav" "$work/lame.mp3")")
done
for _ in 1 2 3 4 5; do
    dec_ours+=("$("$program" decode "$work/ours.mp3" "$work/ours.wav")")
    dec_mpg123+=("$(wall mpg123 -q -w "$work/mpg123.wav" "$work/ours.mp3")")
    # A job that fails at once: what remains is the process starting and ending.
    start+=("$(wall_any "$program" decode "$work/missing.mp3" "$work/missing.wav")")
done
stop_ms=$("$program" stop "$work/input.wav" "$work/stopped.mp3")
# The sound LAME wrote is the same in both files; only the LAME header differs (the command line measures the
# replay gain, the component does not).
differing=$(cmp -l "$work/ours.mp3" "$work/lame.mp3" | wc -l || true)

awk -v s="$seconds" -v eo="$(least "${enc_ours[@]}")" -v el="$(least "${enc_lame[@]}")" \
    -v dec="$(least "${dec_ours[@]}")" -v dm="$(least "${dec_mpg123[@]}")" -v stop="$stop_ms" \
    -v mp3="$(stat -c %s "$work/ours.mp3")" -v lmp3="$(stat -c %s "$work/lame.mp3")" \
    -v wav="$(stat -c %s "$work/ours.wav")" -v mwav="$(stat -c %s "$work/mpg123.wav")" \
    -v start="$(least "${start[@]}")" -v differing="$differing" 'BEGIN {
    printf "Input: %d s of 44.1 kHz 16-bit stereo; best wall time of 5 interleaved rounds\n", s
    printf "  encode  Mp3Enc %6.3f s  lame -b 128 %6.3f s  ratio %.2f (target <= 1.00)  [%d / %d bytes]\n",
        eo, el, eo / el, mp3, lmp3
    printf "  decode  Mp3Play %5.3f s  mpg123 -w   %6.3f s  ratio %.2f (target <= 1.00)  [%d / %d bytes]\n",
        dec, dm, dec / dm, wav, mwav
    printf "  bytes differing between the two MP3 files: %d\n", differing
    printf "  start and end of the benchmark process, outside the jobs: %.3f s\n", start
    printf "  Stop of a running encoding job: %s ms\n", stop
}'
