#!/usr/bin/env bash
# Reading a 40,000-line M3U into the model and showing it in the playlist window. Target: under 50 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${VELLORO_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_playlist_load >/dev/null
for run in 1 2 3; do
    QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$build/bench/bench_playlist_load"
done
