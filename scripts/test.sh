#!/usr/bin/env bash
# Installs what is missing, builds Velloro and its tests (warnings are errors), and runs every test through
# CTest. Sound tests play through a private PulseAudio server with a null sink when no server is reachable; tests
# of the windows on a desktop run on a private X server with a window manager, a tray and a session bus.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

build_dir=${VELLORO_BUILD_DIR:-build}
generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ]; then
    generator=(-G Ninja)
fi
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORO_WERROR=ON \
    ${VELLORO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"

# shellcheck source=scripts/private-pulse.sh
source ./scripts/private-pulse.sh
velloro_pulse_start
# Tests of the windows on a real desktop (window manager, tray, pointer events) run on a private one.
# shellcheck source=scripts/private-desktop.sh
source ./scripts/private-desktop.sh
velloro_desktop_start
# What the desktop tests leave on the screen, as pictures to look at.
export VELLORO_SCREENSHOTS=${VELLORO_SCREENSHOTS:-$PWD/$build_dir/screenshots}

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@"
