#!/usr/bin/env bash
# Fails, with file and line, where an NC writer walks on its own: output/NcWalk.cpp is
# the one walk of every control (the used tool layers, the pass order, the drawing's
# objects, groups and texts), and a control only says what it writes (README, "Adding
# a control"). So outside it no file of output/ loops over the tool layers or the
# drawing's objects, opens groups or texts, walks a tool's passes or asks for the pass
# order, nor loops over the used layers. The G-code reader reads programs and is not a
# writer.
# Run as: scripts/check_nc_walk.sh [tree]   (default: the tree this script lies in)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

find output -type f \( -name '*.h' -o -name '*.cpp' \) ! -name 'NcWalk.cpp' ! -name 'PassWalk.h' \
    ! -name 'GcodeRead.*' -print0 |
    sort -z | xargs -0 -r awk '
    function bad(what) {
        printf "%s:%d: %s: only output/NcWalk.cpp walks\n", FILENAME, FNR, what > "/dev/stderr"
        failed = 1
    }
    { line = $0; sub(/\/\/.*/, "", line) }
    line ~ /(^|[^A-Za-z0-9_])(for|while)[ \t]*\(/ {
        if (line ~ /ToolLayerCount/) bad("a loop over the tool layers")
        if (line ~ /DataStart/) bad("a loop over the drawing'"'"'s objects")
        if (line ~ /AsGroup[ \t]*\(/) bad("a loop over a group'"'"'s members")
        if (line ~ /NcUsedLayers[ \t]*\(/) bad("a loop over the used layers")
    }
    line ~ /EnText\.Explode/ { bad("a text opened into its outlines") }
    line ~ /WalkPasses[ \t]*\(/ { bad("a walk of the passes") }
    line ~ /Cely(Pruchod|Objekt)/ { bad("a choice of the pass order") }
    line ~ /(\.|->)[ \t]*Obrob([^A-Za-z0-9_]|$)/ { bad("a read of the pass order") }
    END { exit failed }' || {
    echo "check_nc_walk: an NC writer walks on its own (README, \"Adding a control\")" >&2
    exit 1
}
