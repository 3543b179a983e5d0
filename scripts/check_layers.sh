#!/usr/bin/env bash
# Fails, with file and line, on an include that reaches up the layers (README, "Layout"):
# core/ and platform/ include only each other (Qt code only in platform/qt); above them
# tools/, cam/, formats/ and output/ each include only the folders before them in that
# order; commands/ and shell/ include anything but app/. The build links the same way.
# Run as: scripts/check_layers.sh [tree]   (default: the tree this script lies in)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

# The folders a folder's files may include.
allowed() {
    case "$1" in
        platform/qt/*) echo '^(core|platform)/' ;;
        core/* | platform/*) echo '^(core/|platform/[^/]+$)' ;;
        tools/*) echo '^(core|platform|tools)/' ;;
        cam/*) echo '^(core|platform|tools|cam)/' ;;
        formats/*) echo '^(core|platform|tools|cam|formats)/' ;;
        output/*) echo '^(core|platform|tools|cam|formats|output)/' ;;
        commands/* | shell/*) echo '^(core|platform|tools|cam|formats|output|commands|shell)/' ;;
    esac
}

fail=0
# Every quoted include as "file<TAB>line<TAB>header".
while IFS=$'\t' read -r file line header; do
    ok=$(allowed "$file")
    if ! [[ $header =~ $ok ]]; then
        echo "$file:$line: includes \"$header\" from a layer above its own" >&2
        fail=1
    fi
done < <(find core platform tools cam formats output commands shell -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    sort -z | xargs -0 -r awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
        h = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", h); sub(/"$/, "", h)
        printf "%s\t%d\t%s\n", FILENAME, FNR, h }')

if [ "$fail" -ne 0 ]; then
    echo "check_layers: includes go up the layers (README, \"Layout\")" >&2
    exit 1
fi
