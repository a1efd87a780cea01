#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Velloro need.
# Safe to run again: it installs only what is missing and does nothing when all is there.
#
# usage: scripts/install-deps.sh [--bench]
#   --bench  also the peer players that the benchmarks compare against and the profiling tools; they are
#            wanted by the benchmarks only, so a build or a test run never installs them.
set -euo pipefail

bench=false
for argument in "$@"; do
    case $argument in
    --bench) bench=true ;;
    *)
        echo "usage: $0 [--bench]" >&2
        exit 2
        ;;
    esac
done

packages=(
    # build
    build-essential cmake ninja-build pkg-config
    # the compiler cache that lets the package build reuse the test build's objects
    ccache
    # the fuzz build: clang and its libFuzzer and sanitizer runtimes
    clang libclang-rt-14-dev
    # toolkit
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
    qt6-qpa-plugins libgl-dev
    # codecs and tags
    libmpg123-dev libmp3lame-dev libsndfile1-dev libtag1-dev
    # the X server asked directly while the window manager moves a window (and sent the level display's
    # pictures); the font configuration, loaded while the program starts
    libxcb1-dev libfontconfig-dev
    # the desktop-integration tests: a media-player client and the desktop-entry checker
    playerctl desktop-file-utils
    # the accessibility test: the desktop's accessibility bus, and the client library a screen reader uses
    at-spi2-core python3-pyatspi
    # the Debian package (scripts/package.sh): the packaging tools CPack calls, and the checkers of the metainfo
    # and the manual page
    dpkg-dev file appstream man-db
    # the sound server's client library, which plays the sound
    libpulse-dev
    # the sound servers the tests play through, and their tools: PulseAudio, and PipeWire with its PulseAudio
    # service and its session manager
    pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber
    # headless display for the program and its screenshots; the desktop the tests start: a window manager, a
    # system tray host, a session bus, and real pointer events
    xvfb xauth openbox trayer dbus-daemon x11-utils xdotool
    # Qt's Wayland platform, which the program takes where a Wayland session has no X server; the Wayland
    # compositor the tests start (headless, with its Xwayland)
    qt6-wayland weston xwayland
    # fonts the skins name
    fonts-liberation fonts-dejavu-core
    # peer tools the benchmarks compare against
    mpg123 lame time
)
if $bench; then
    packages+=(
        # peer players: Qmmp (its skinned interface is the default) and Audacious
        qmmp audacious
        # counting a program's context switches and where its time goes
        linux-perf strace valgrind
    )
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
