# Sourced by the scripts that start private services: runs the registered stop commands, last registered
# first, when the calling shell exits. Each service registers its own; none replaces another's.

if [ -z "${VELLORO_AT_EXIT_SET:-}" ]; then
    VELLORO_AT_EXIT=()
    VELLORO_AT_EXIT_SET=1

    velloro_run_at_exit() {
        local i
        for ((i = ${#VELLORO_AT_EXIT[@]} - 1; i >= 0; i--)); do
            ${VELLORO_AT_EXIT[i]} || true
        done
        VELLORO_AT_EXIT=()
    }
    trap velloro_run_at_exit EXIT
fi

velloro_at_exit() {
    VELLORO_AT_EXIT+=("$1")
}
