#!/usr/bin/env bash
# Fails, with file and line, where an NC writer walks or decides on its own:
# output/NcWalk.cpp is the one walk of every control (the used tool layers, the pass
# order, the drawing's objects, groups and texts), and a control only says what it
# writes (README, "Adding a control"). So outside it no file of output/ loops over the
# tool layers or the drawing's objects, opens groups or texts, walks a tool's passes or
# asks for the pass order, nor loops over the used layers. The G-code reader reads
# programs and is not a writer.
# What each output writes of the job is its row of one table (output/NcTable.cpp), and
# the walk reads the job against it (output/NcTold.cpp) and keeps every control off the
# clamps (output/NcClamps.cpp): no writer tests a clamp, leaves an object or a layer out,
# or tells of a setting it does not write.
# Every height a program goes to is the walk's (the run's Clear, OverClamps, Approach and
# pass depths, output/NcWalk.h): no writer reads a clearance, the plunge height, the
# depth reached at rapid or a pass depth of its own, nor makes or changes a height.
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

find output -type f \( -name '*.h' -o -name '*.cpp' \) ! -name 'NcWalk.*' ! -name 'NcTold.*' \
    ! -name 'NcClamps.*' ! -name 'NcTable.*' ! -name 'GcodeRead.*' -print0 |
    sort -z | xargs -0 -r awk '
    function bad(what) {
        printf "%s:%d: %s: the table and the walk decide\n", FILENAME, FNR, what > "/dev/stderr"
        failed = 1
    }
    { line = $0; sub(/\/\/.*/, "", line) }
    line ~ /(Clamp(Start|End|Outlines|Areas)|UnderClamp|CrossesClamp|ClearOfClamps|(\.|->)[ \t]*Clamps([^A-Za-z0-9_]|$))/ {
        bad("a clamp test")
    }
    line ~ /Msg\[3[78]\]/ { bad("an object left out under a clamp") }
    line ~ /bool[ \t]+ObjectStart/ { bad("an object left out by a writer") }
    line ~ /TLayer::Skip/ { bad("a layer left out by a writer") }
    line ~ /nezapisuje/ { bad("a setting told as not written by a writer") }
    line ~ /(UseLaser|UseOfuk|Vystup\.)/ { bad("a read of the laser or the air blow") }
    END { exit failed }' || {
    echo "check_nc_walk: an NC writer decides on its own what it leaves out (README, \"Adding a control\")" >&2
    exit 1
}

# The setup sheet prints the job's heights and pass table for the operator; it writes no
# move.
find output -type f \( -name '*.h' -o -name '*.cpp' \) ! -name 'NcWalk.*' ! -name 'NcTold.*' ! -name 'PassWalk.h' \
    ! -name 'NcTable.*' ! -name 'GcodeRead.*' ! -name 'SinumericSheet.cpp' -print0 |
    sort -z | xargs -0 -r awk '
    function bad(what) {
        printf "%s:%d: %s: the walk chooses every height\n", FILENAME, FNR, what > "/dev/stderr"
        failed = 1
    }
    { line = $0; sub(/\/\/.*/, "", line) }
    line ~ /(PrejezdNad(Mat|Upin)|DepthToPlunge|HloubkaRychloposuvem)/ { bad("a clearance or plunge height read by a writer") }
    line ~ /(\.|->)[ \t]*Hloubka([^A-Za-z0-9_]|$)/ { bad("a pass depth read by a writer") }
    line ~ /(^|[^A-Za-z0-9_])(Clear|OverClamps|Approach|PlungeHeight|PrevDepth|CurDepth)[ \t]*([-+*\/]|=[^=])/ {
        bad("a height made by a writer")
    }
    END { exit failed }' || {
    echo "check_nc_walk: an NC writer chooses a height of its own (README, \"Adding a control\")" >&2
    exit 1
}
