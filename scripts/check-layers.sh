#!/usr/bin/env bash
# Checks that each folder under src/ includes only the folders it may. The allowed directions are the table under
# "Allowed includes" in README.md, read from there, so the table and the check cannot drift apart:
#
#   | Folder | Layer | May include | Window folders it reaches (to tighten) |
#
# Every #include "folder/..." (or <folder/...>) of a file in src/<from>/ that names another folder of src/ must be
# named in <from>'s row, in either of the last two columns. The low layers below never include a window folder,
# whatever the table says, and the table is refused when it tries to let them.
#
#   scripts/check-layers.sh [repository root]
#
# Prints each include that is not allowed as "file:line: ..." and exits 1; exits 2 when the table cannot be read.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

readme=README.md
heading='Allowed includes'
# The layers below the windows: they know nothing of any window, and the table cannot say otherwise.
low_layers=(core base settings components)

table_error() {
    echo "$readme: $1" >&2
    exit 2
}

# The names in backticks of one table cell, blank-separated.
names_in() {
    # shellcheck disable=SC2016 # the backticks are the table's, not a command
    grep -o '`[^`]*`' <<<"$1" | tr -d '`' | tr '\n' ' ' || true
}

folders=()
for path in src/*/; do
    path=${path%/}
    folders+=("${path#src/}")
done
is_folder() {
    local folder
    for folder in "${folders[@]}"; do
        [ "$folder" = "$1" ] && return 0
    done
    return 1
}

# The rows of the first table after the heading, up to the next heading: every line that starts with "|", less
# the header row and the line under it.
[ -f "$readme" ] || table_error "not found"
rows=$(awk -v heading="$heading" '
    /^#/ { if (inside) exit; if (index($0, heading)) inside = 1; next }
    inside && /^\|/ { if (++seen > 2) print }
' "$readme")
[ -n "$rows" ] || table_error "no table under a heading \"$heading\""

declare -A layer=() allowed=() row_line=()
while IFS= read -r row; do
    IFS='|' read -r _ folder_cell layer_cell may_cell windows_cell _ <<<"$row"
    folder=$(names_in "$folder_cell")
    folder=${folder% }
    kind=$(tr -d ' ' <<<"$layer_cell")
    [[ $folder =~ ^[a-z0-9_]+$ ]] || table_error "a row names no folder in backticks: $row"
    is_folder "$folder" || table_error "the row of \`$folder\` names no folder of src/"
    [ -z "${layer[$folder]:-}" ] || table_error "\`$folder\` has two rows"
    [ "$kind" = low ] || [ "$kind" = window ] || table_error "the layer of \`$folder\` is \"$kind\", not low or window"
    layer[$folder]=$kind
    allowed[$folder]=" $(names_in "$may_cell")$(names_in "$windows_cell")"
    row_line[$folder]="$(names_in "$may_cell")|$(names_in "$windows_cell")"
done <<<"$rows"

for folder in "${folders[@]}"; do
    [ -n "${layer[$folder]:-}" ] || table_error "src/$folder has no row under \"$heading\""
done
for folder in "${low_layers[@]}"; do
    ! is_folder "$folder" || [ "${layer[$folder]}" = low ] || table_error "\`$folder\` is a low layer, not a window"
done
# What a row lets its folder reach: low layers in "May include", window folders only in the column kept for them,
# and nothing of a window for a low layer.
for folder in "${!row_line[@]}"; do
    may=${row_line[$folder]%%|*}
    windows=${row_line[$folder]#*|}
    for name in $may $windows; do
        is_folder "$name" || table_error "the row of \`$folder\` names \`$name\`, no folder of src/"
    done
    for name in $may; do
        [ "${layer[$name]}" = low ] ||
            table_error "the row of \`$folder\` has the window folder \`$name\` under May include, not in its own column"
    done
    for name in $windows; do
        [ "${layer[$name]}" = window ] || table_error "the row of \`$folder\` has the low layer \`$name\` in the windows' column"
    done
    [ "${layer[$folder]}" = window ] || [ -z "${windows// /}" ] ||
        table_error "the low layer \`$folder\` may not reach a window folder (${windows% })"
done

# Every include of a folder of src/ from another folder, as "file:line:folder:included path".
failures=0
while IFS=: read -r file line from included; do
    # A path from the file's own folder ("../app/Program.h") is taken as the file it names.
    if [[ $included == .* ]]; then
        included=$(realpath -m --relative-to=src "$(dirname "$file")/$included")
    fi
    to=${included%%/*}
    [ "$to" != "$from" ] || continue
    is_folder "$to" || continue
    if [ "${layer[$from]}" = low ] && [ "${layer[$to]}" = window ]; then
        echo "$file:$line: the low layer \`$from\` includes \"$included\" of the window folder \`$to\`"
        failures=$((failures + 1))
    elif [[ ${allowed[$from]} != *" $to "* ]]; then
        echo "$file:$line: \`$from\` may not include \"$included\" (\`$to\` is not in its row of $readme)"
        failures=$((failures + 1))
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]+/' src |
    sed -nE 's#^(src/([^/]+)/[^:]+):([0-9]+):[[:space:]]*\#[[:space:]]*include[[:space:]]*["<]([^">]+)[">].*#\1:\3:\2:\4#p')

if [ "$failures" -gt 0 ]; then
    echo "check-layers: $failures include(s) against the table under \"$heading\" in $readme" >&2
    exit 1
fi
echo "check-layers: every include of src/ keeps to the table under \"$heading\" in $readme"
