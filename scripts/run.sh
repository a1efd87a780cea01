#!/usr/bin/env bash
# Installs what is missing, builds Velloro in Release and starts the player.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir=${VELLORO_BUILD_DIR:-build-release}
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ]; then
    generator=(-G Ninja)
fi
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DVELLORO_WERROR=ON -DVELLORO_TESTS=OFF >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target velloro
exec "$build_dir/src/app/velloro" "$@"
