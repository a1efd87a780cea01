# Sourced by the test script: starts a private PipeWire with its PulseAudio service and its session manager, on a
# private session bus and in a runtime folder of its own, with a null sink as the default output (its monitor is
# what the tests record), and arranges for all of it to be stopped again by PID when the calling shell exits. The
# programs it starts, and the tests' own private servers (VELLORO_SOUND_SERVER=pipewire), then speak to PipeWire.

# shellcheck source=scripts/at-exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/at-exit.sh"

VELLORO_PIPEWIRE_PIDS=()

velloro_pipewire_stop() {
    local pid i
    # The PulseAudio service first, the bus last: the reverse of the start.
    for ((i = ${#VELLORO_PIPEWIRE_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${VELLORO_PIPEWIRE_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    done
    VELLORO_PIPEWIRE_PIDS=()
    if [ -n "${VELLORO_PIPEWIRE_DIR:-}" ]; then
        rm -rf "$VELLORO_PIPEWIRE_DIR"
        VELLORO_PIPEWIRE_DIR=
    fi
}

velloro_pipewire_start() {
    VELLORO_PIPEWIRE_DIR=$(mktemp -d /tmp/velloro-pipewire.XXXXXX)
    export XDG_RUNTIME_DIR="$VELLORO_PIPEWIRE_DIR/runtime"
    export XDG_CONFIG_HOME="$VELLORO_PIPEWIRE_DIR/config"
    export XDG_STATE_HOME="$VELLORO_PIPEWIRE_DIR/state"
    export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
    export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
    export VELLORO_SOUND_SERVER=pipewire
    unset PIPEWIRE_REMOTE
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
    velloro_at_exit velloro_pipewire_stop
    local log="$VELLORO_PIPEWIRE_DIR/pipewire.log"
    local address
    address=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
        read -r line; echo "$line"; read -r pid; echo "$pid" >"$VELLORO_PIPEWIRE_DIR/bus.pid"
    })
    VELLORO_PIPEWIRE_PIDS+=("$(cat "$VELLORO_PIPEWIRE_DIR/bus.pid")")
    export DBUS_SESSION_BUS_ADDRESS="$address"
    # The session manager and the PulseAudio service are PipeWire's own clients: started before its socket is
    # there, the service stays up unconnected and never answers.
    pipewire >>"$log" 2>&1 &
    VELLORO_PIPEWIRE_PIDS+=("$!")
    for _ in $(seq 200); do
        [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
        sleep 0.05
    done
    local program
    for program in wireplumber pipewire-pulse; do
        "$program" >>"$log" 2>&1 &
        VELLORO_PIPEWIRE_PIDS+=("$!")
    done
    local sink=
    for _ in $(seq 100); do
        if [ -z "$sink" ] && pactl info >/dev/null 2>&1; then
            pactl load-module module-null-sink sink_name=velloro_null rate=44100 channels=2 >/dev/null 2>&1 && sink=1
        fi
        if [ -n "$sink" ] && pactl set-default-sink velloro_null >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "The private PipeWire did not start; see $log." >&2
    return 1
}
