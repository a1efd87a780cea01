#!/usr/bin/env bash
# Times the drive search against find -iname '*.mp3' over a generated tree of 200,000 files (about 9 % of them
# MP3 files in mixed letter case), best of three warm runs each, and prints both times and their ratio.
# Target: a ratio of 0.6 or less (both threads of the machine may be used).
#
# usage: bench/search_tree.sh <path of bench_search_tree> [number of files, a multiple of 100]
set -euo pipefail

program=${1:?usage: $0 <path of bench_search_tree> [files]}
files=${2:-200000}
leaves=$((files / 100))

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree

# 20 top folders, 10 below each, and leaf folders of 100 files each below those. The names are listed with
# shell built-ins and created by a few mkdir and touch processes, which keeps the set-up short.
for ((i = 0; i < leaves; i++)); do
    dir="$tree/top$((i % 20))/mid$((i / 20 % 10))/leaf$i"
    echo "$dir" >&3
    printf "${dir//%/%%}/%s\n" t{1..90}.dat s{1..4}.mp3 S{1..3}.MP3 m{1..2}.Mp3 x.mp3.txt >&4
done 3>"$work/folders" 4>"$work/files"
xargs -d '\n' mkdir -p <"$work/folders"
xargs -d '\n' touch <"$work/files"

best() { # best wall time of three runs of "$@", in seconds
    local best="" t
    TIMEFORMAT=%R
    for _ in 1 2 3; do
        t=$({ time "$@" >/dev/null; } 2>&1)
        if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    done
    echo "$best"
}

ours=$("$program" "$tree")
theirs=$(find "$tree" -iname '*.mp3' | wc -l)
if [[ $ours != "$theirs" ]]; then
    echo "counts differ: drive search $ours, find $theirs" >&2
    exit 1
fi

search_time=$(best "$program" "$tree")
find_time=$(best find "$tree" -iname '*.mp3')
echo "files: $files, MP3 files found: $ours"
echo "drive search: ${search_time} s"
echo "find:         ${find_time} s"
awk -v a="$search_time" -v b="$find_time" 'BEGIN { printf "ratio (drive search / find): %.2f (target <= 0.60)\n", a / b }'
