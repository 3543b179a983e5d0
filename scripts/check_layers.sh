#!/usr/bin/env bash
# Fails, with file and line, on an include that reaches up the layers (README, "Layout"):
# core/ and platform/ include only core/ and platform/ (Qt code only in platform/qt);
# tools/ cam/ output/ formats/ include nothing of shell/ or commands/.
# The includes of the second kind that are still there are listed in
# scripts/layers_known.txt ("file included-header" a line); a new one fails, and so does
# a listed one that is gone, so that the list only shrinks.
# Run as: scripts/check_layers.sh [tree]   (default: the tree this script lies in)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
KNOWN="$ROOT/scripts/layers_known.txt"
cd "$ROOT"

# Every quoted include of the checked folders as "file<TAB>line<TAB>header".
includes() {
    find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
        xargs -0 -r awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
            h = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", h); sub(/"$/, "", h)
            printf "%s\t%d\t%s\n", FILENAME, FNR, h }'
}

fail=0
# The kernel and the platform layer: only each other, and Qt's code stays in platform/qt.
while IFS=$'\t' read -r file line header; do
    case "$file" in
        platform/qt/*) ok='^(core|platform)/' ;;
        *) ok='^(core/|platform/[^/]+$)' ;;
    esac
    if ! [[ $header =~ $ok ]]; then
        echo "$file:$line: includes \"$header\" from above core/ and platform/" >&2
        fail=1
    fi
done < <(includes core platform)

# The machining side: not the shell nor the commands, but for the listed remains.
includes tools cam output formats | awk -F'\t' -v known="$KNOWN" '
    BEGIN {
        while ((getline entry < known) > 0)
            if (entry != "" && entry !~ /^#/) listed[entry] = 1
    }
    $3 ~ /^(shell|commands)\// {
        seen[$1 " " $3] = 1
        if (!(($1 " " $3) in listed)) {
            printf "%s:%s: includes \"%s\": tools/ cam/ output/ formats/ may not include shell/ or commands/\n", $1, $2, $3 > "/dev/stderr"
            bad = 1
        }
    }
    END {
        for (entry in listed)
            if (!(entry in seen)) {
                printf "%s: \"%s\" is no longer included: remove the line\n", known, entry > "/dev/stderr"
                bad = 1
            }
        exit bad
    }' || fail=1

if [ "$fail" -ne 0 ]; then
    echo "check_layers: includes go up the layers (README, \"Layout\")" >&2
    exit 1
fi
