# Sourced by the test script: starts a private Wayland compositor, weston on its headless back end with Xwayland,
# for the tests of the program on a Wayland desktop: through the compositor's Xwayland (the X11 platform), and
# natively on Qt's Wayland platform. It exports VELLORO_WESTON_WAYLAND (the compositor's socket, as a full path,
# which Wayland clients take in WAYLAND_DISPLAY whatever their runtime folder) and VELLORO_WESTON_DISPLAY (its
# Xwayland's display), and is stopped again by its process id when the calling shell exits.
#
# The calling shell's own WAYLAND_DISPLAY and DISPLAY are left alone: only the tests that ask for it run there.

# shellcheck source=scripts/at-exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/at-exit.sh"

velloro_weston_stop() {
    if [ -n "${VELLORO_WESTON_PID:-}" ]; then
        kill "$VELLORO_WESTON_PID" 2>/dev/null || true
        for _ in $(seq 30); do kill -0 "$VELLORO_WESTON_PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$VELLORO_WESTON_PID" 2>/dev/null || true
        VELLORO_WESTON_PID=
    fi
    if [ -n "${VELLORO_WESTON_DIR:-}" ]; then
        rm -rf "$VELLORO_WESTON_DIR"
        VELLORO_WESTON_DIR=
    fi
    unset VELLORO_WESTON_WAYLAND VELLORO_WESTON_DISPLAY
}

velloro_weston_start() {
    if [ -n "${VELLORO_WESTON_WAYLAND:-}" ]; then
        return 0
    fi
    VELLORO_WESTON_DIR=$(mktemp -d /tmp/velloro-weston.XXXXXX)
    chmod 700 "$VELLORO_WESTON_DIR"
    velloro_at_exit velloro_weston_stop
    local dir=$VELLORO_WESTON_DIR

    # The compositor never blanks the screen or locks it while the tests run.
    cat >"$dir/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
panel-position=none
locking=false
INI
    # Xwayland is started on the first X client; weston writes the display it listens on to its log at once.
    XDG_RUNTIME_DIR=$dir WAYLAND_DISPLAY='' DISPLAY='' \
        weston --backend=headless-backend.so --xwayland --socket=wayland-velloro --width=1280 --height=800 \
        --config="$dir/weston.ini" --log="$dir/weston.log" >/dev/null 2>&1 &
    VELLORO_WESTON_PID=$!
    local display=
    for _ in $(seq 100); do
        # The log may not exist yet on the first looks: under errexit a failed read would end the calling script.
        if [ -f "$dir/weston.log" ]; then
            display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$dir/weston.log")
        fi
        if [ -n "$display" ] && [ -S "$dir/wayland-velloro" ]; then
            break
        fi
        sleep 0.1
    done
    if [ -z "$display" ]; then
        echo "The private weston did not start; the Wayland tests will fail (see $dir/weston.log)." >&2
        return 1
    fi
    export VELLORO_WESTON_WAYLAND=$dir/wayland-velloro
    export VELLORO_WESTON_DISPLAY=$display
}
