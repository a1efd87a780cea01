#!/usr/bin/env bash
# Installs what is missing, builds Velloro and its tests (warnings are errors), and runs every test through
# CTest. Sound tests play through a private PulseAudio server with a null sink when no server is reachable; tests
# of the windows on a desktop run on a private X server with a window manager, a tray and a session bus.
#
#   scripts/test.sh [--sanitize | --fuzz | --pipewire] [ctest arguments...]
#
# Each kind of build lives in a folder of its own beside the others:
#   build           (no option) the normal build: the program and its tests (the benchmarks build in build-bench/)
#   build-sanitize  --sanitize: the tests under AddressSanitizer and UndefinedBehaviorSanitizer, leaks included; any
#                   report, in a test or in a program it starts, fails the run
#   build-fuzz      --fuzz: clang with libFuzzer; each fuzz target fuzzes for a bounded time from its seed corpus
# --pipewire runs the normal build's tests again on a private PipeWire (with its PulseAudio service) instead of
# PulseAudio: the tests that start a sound server of their own start PipeWire too. CI runs the engine's there.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=normal
case "${1:-}" in
--sanitize) mode=sanitize; shift ;;
--fuzz) mode=fuzz; shift ;;
--pipewire) mode=pipewire; shift ;;
esac

./scripts/install-deps.sh

config=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLORO_WERROR=ON)
targets=()
case $mode in
normal | pipewire)
    build_dir=${VELLORO_BUILD_DIR:-build}
    config+=(-DVELLORO_BENCH=OFF)
    ;;
sanitize)
    build_dir=${VELLORO_BUILD_DIR:-build-sanitize}
    # Only what the tests need, at -O1: a third less to compile than -O2, and the stacks still name every line.
    config+=(-DVELLORO_SANITIZE=ON -DVELLORO_BENCH=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g -DNDEBUG")
    ;;
fuzz)
    build_dir=${VELLORO_BUILD_DIR:-build-fuzz}
    # The fuzz targets compile the parsers they test into themselves: nothing else of the program is built.
    config+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVELLORO_FUZZ=ON -DVELLORO_TESTS=OFF
             -DVELLORO_BENCH=OFF)
    targets=(--target velloro_fuzz_targets)
    ;;
esac

generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ]; then
    generator=(-G Ninja)
fi
# shellcheck disable=SC2086 # VELLORO_CMAKE_ARGS is a list of arguments
cmake -S . -B "$build_dir" "${generator[@]}" "${config[@]}" ${VELLORO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"

if [ "$mode" = fuzz ]; then
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@"
    exit
fi

if [ "$mode" = pipewire ]; then
    # shellcheck source=scripts/private-pipewire.sh
    source ./scripts/private-pipewire.sh
    velloro_pipewire_start
else
    # shellcheck source=scripts/private-pulse.sh
    source ./scripts/private-pulse.sh
    velloro_pulse_start
fi
# Tests of the windows on a real desktop (window manager, tray, pointer events) run on a private one.
# shellcheck source=scripts/private-desktop.sh
source ./scripts/private-desktop.sh
velloro_desktop_start
# Tests of the program on a Wayland desktop run on a private compositor with its Xwayland.
# shellcheck source=scripts/private-weston.sh
source ./scripts/private-weston.sh
velloro_weston_start
# What the desktop tests leave on the screen, as pictures to look at.
export VELLORO_SCREENSHOTS=${VELLORO_SCREENSHOTS:-$PWD/$build_dir/screenshots}

export QT_QPA_PLATFORM=offscreen

if [ "$mode" = normal ] || [ "$mode" = pipewire ]; then
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@"
    exit
fi

# AddressSanitizer and leak reports go to files, one per process, so that a report from a program that a test
# starts (the player started a second time, a helper) fails the run as well as one from the test itself. An
# undefined-behaviour report stops the process that makes it: its test fails and shows it. The suppressions name only
# faults that lie wholly inside system libraries; each entry says why.
reports=$PWD/$build_dir/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
suppressions=$PWD/scripts/sanitizer
# Allocation stacks are unwound the slow way: Qt's libraries keep no frame pointers, and the quick unwinder stops at
# their first frame, which leaves a leak inside them without its caller.
export ASAN_OPTIONS="halt_on_error=1:print_stacktrace=1:detect_leaks=1:fast_unwind_on_malloc=0:log_path=$reports/report:log_exe_name=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$suppressions/ubsan.supp"

status=0
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" "$@" || status=$?
if compgen -G "$reports/report*" >/dev/null; then
    for report in "$reports"/report*; do
        echo "=== sanitizer report: $(basename "$report")"
        cat "$report"
    done
    echo "Sanitizer reports: see above (also kept in $reports)." >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
