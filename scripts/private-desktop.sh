# Sourced by the test script: starts a private desktop for the tests that need a real one. An X server
# (Xvfb) on a display number of its own, a window manager (openbox), a system tray host (trayer, XEmbed), a
# private session bus (dbus-daemon) and its accessibility bus (at-spi-bus-launcher). It exports
# VELLORO_DESKTOP_DISPLAY and DBUS_SESSION_BUS_ADDRESS for the desktop tests, and is stopped again by its process
# ids when the calling shell exits.
#
# The calling shell's own DISPLAY is left alone: the tests that need the desktop take its display from
# VELLORO_DESKTOP_DISPLAY, every other test runs offscreen.

# shellcheck source=scripts/at-exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/at-exit.sh"

VELLORO_DESKTOP_PIDS=()

velloro_desktop_stop() {
    local i pid
    # Tray and window manager first, the X server last.
    for ((i = ${#VELLORO_DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${VELLORO_DESKTOP_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    VELLORO_DESKTOP_PIDS=()
    if [ -n "${VELLORO_DESKTOP_DIR:-}" ]; then
        rm -rf "$VELLORO_DESKTOP_DIR"
        VELLORO_DESKTOP_DIR=
    fi
    unset VELLORO_DESKTOP_DISPLAY
}

# Waits up to five seconds for a command to succeed.
velloro_desktop_wait() {
    for _ in $(seq 50); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

velloro_desktop_start() {
    if [ -n "${VELLORO_DESKTOP_DISPLAY:-}" ]; then
        return 0
    fi
    VELLORO_DESKTOP_DIR=$(mktemp -d /tmp/velloro-desktop.XXXXXX)
    velloro_at_exit velloro_desktop_stop
    local dir=$VELLORO_DESKTOP_DIR

    # The X server picks a free display number and writes it to the given descriptor.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
    VELLORO_DESKTOP_PIDS+=($!)
    if ! velloro_desktop_wait test -s "$dir/display"; then
        echo "The private X server did not start; desktop tests will fail." >&2
        return 1
    fi
    local display=":$(head -n 1 "$dir/display")"

    # A session bus of its own, so that nothing of the calling session (a status-notifier host, a running
    # player) answers the tests.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/bus" >"$dir/dbus.log" 2>&1 &
    VELLORO_DESKTOP_PIDS+=($!)
    if ! velloro_desktop_wait test -s "$dir/bus"; then
        echo "The private session bus did not start; desktop tests will fail." >&2
        return 1
    fi
    local bus
    bus=$(head -n 1 "$dir/bus")

    # The accessibility bus (AT-SPI) of this session, for the test that reads the program as a screen reader does.
    # Started here rather than on its first call, so that its socket lies in this desktop's folder and it stops
    # with the desktop. It is found through the session bus alone: named on the X server, it would switch on the
    # toolkit's accessibility in every program of every desktop test.
    mkdir -m 700 "$dir/runtime"
    env -u DISPLAY DBUS_SESSION_BUS_ADDRESS="$bus" XDG_RUNTIME_DIR="$dir/runtime" \
        /usr/libexec/at-spi-bus-launcher --launch-immediately >"$dir/at-spi.log" 2>&1 &
    VELLORO_DESKTOP_PIDS+=($!)
    if ! velloro_desktop_wait sh -c "DBUS_SESSION_BUS_ADDRESS='$bus' dbus-send --session --print-reply \
            --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true"; then
        echo "The accessibility bus did not start; the accessibility test will fail." >&2
        return 1
    fi

    # The window manager's own settings, but no edge resistance: a window dragged near another stops where the
    # pointer leaves it, so that a test knows where its drag ends.
    mkdir -p "$dir/config" "$dir/cache"
    cat >"$dir/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <resistance><strength>0</strength><screen_edge_strength>0</screen_edge_strength></resistance>
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
</openbox_config>
XML
    DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" \
        openbox --sm-disable --config-file "$dir/rc.xml" >"$dir/openbox.log" 2>&1 &
    VELLORO_DESKTOP_PIDS+=($!)
    # The window manager announces itself on the root window once it manages the screen.
    if ! velloro_desktop_wait sh -c "xprop -display '$display' -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'"; then
        echo "The window manager did not start; desktop tests will fail." >&2
        return 1
    fi

    # The tray sits in the screen's top right corner.
    DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=$bus \
        trayer --edge top --align right --widthtype pixel --width 96 --heighttype pixel --height 24 \
        --transparent false --tint 0x202328 --SetDockType true --SetPartialStrut true \
        >"$dir/trayer.log" 2>&1 &
    VELLORO_DESKTOP_PIDS+=($!)
    if ! DISPLAY=$display velloro_desktop_wait xdotool search --classname trayer; then
        echo "The tray host did not start; desktop tests will fail." >&2
        return 1
    fi

    export VELLORO_DESKTOP_DISPLAY=$display
    export DBUS_SESSION_BUS_ADDRESS=$bus
}
