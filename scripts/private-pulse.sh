# Sourced by the test and benchmark scripts: makes sure a PulseAudio server is reachable.
# When none answers, it starts a private one with a null sink (its own runtime folder, works as root)
# and arranges for it to be stopped again by its PID when the calling shell exits.

# shellcheck source=scripts/at-exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/at-exit.sh"

velloro_pulse_stop() {
    if [ -n "${VELLORO_PULSE_PID:-}" ]; then
        # A server that ended on its own during the run is what failed the tests after it: its log says why, and it
        # goes with the folder below.
        if ! kill -0 "$VELLORO_PULSE_PID" 2>/dev/null; then
            local status=0
            wait "$VELLORO_PULSE_PID" 2>/dev/null || status=$?
            echo "The private PulseAudio server ended during the run (exit status $status). The end of its log:" >&2
            tail -n 40 "$VELLORO_PULSE_DIR/pulse.log" >&2 2>/dev/null || true
        fi
        kill "$VELLORO_PULSE_PID" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$VELLORO_PULSE_PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$VELLORO_PULSE_PID" 2>/dev/null || true
        VELLORO_PULSE_PID=
    fi
    if [ -n "${VELLORO_PULSE_DIR:-}" ]; then
        rm -rf "$VELLORO_PULSE_DIR"
        VELLORO_PULSE_DIR=
    fi
}

velloro_pulse_start() {
    if pactl info >/dev/null 2>&1; then
        return 0
    fi
    VELLORO_PULSE_DIR=$(mktemp -d /tmp/velloro-pulse.XXXXXX)
    export XDG_RUNTIME_DIR="$VELLORO_PULSE_DIR/runtime"
    export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
    export PULSE_STATE_PATH="$VELLORO_PULSE_DIR/state"
    export PULSE_CONFIG_PATH="$VELLORO_PULSE_DIR/config"
    export PULSE_SERVER="unix:$PULSE_RUNTIME_PATH/native"
    mkdir -p "$PULSE_RUNTIME_PATH" "$PULSE_STATE_PATH" "$PULSE_CONFIG_PATH"
    chmod 700 "$XDG_RUNTIME_DIR"
    # --enable-memfd=no: Debian 12's PulseAudio sometimes aborts on an assertion of its memfd pools ("Cannot send
    # block reference with non-registered memfd ID") while one client records what another plays, as the tests do;
    # its older POSIX shared memory carries the same samples.
    pulseaudio --daemonize=no --use-pid-file=no --system=false --exit-idle-time=-1 \
        --disallow-exit --enable-memfd=no --log-target=file:"$VELLORO_PULSE_DIR/pulse.log" --log-time=1 -n \
        --load="module-native-protocol-unix socket=$PULSE_RUNTIME_PATH/native auth-anonymous=1" \
        --load="module-null-sink sink_name=velloro_null rate=44100 channels=2" \
        --load="module-always-sink" \
        >>"$VELLORO_PULSE_DIR/pulse.log" 2>&1 &
    VELLORO_PULSE_PID=$!
    export VELLORO_PULSE_PID
    velloro_at_exit velloro_pulse_stop
    for _ in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            pactl set-default-sink velloro_null >/dev/null 2>&1 || true
            return 0
        fi
        sleep 0.1
    done
    echo "The private PulseAudio server did not start; tests that need sound will fail." >&2
    return 1
}
