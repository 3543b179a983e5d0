#!/usr/bin/env bash
# Fails, with file and line, on an include that reaches up the layers (README, "Layout"):
# core/ and platform/ include only each other (Qt code only in platform/qt); above them
# tools/, cam/, formats/ and output/ each include only the folders before them in that
# order; commands/ includes those and itself, shell/ anything but app/: what a command
# needs of the window goes through core/MainWindow.h. The build links the same way.
# Run as: scripts/check_layers.sh [tree]   (default: the tree this script lies in)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

# Every quoted include checked against the folders its file's folder may include, in
# one pass.
fail=0
find core platform tools cam formats output commands shell -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    sort -z | xargs -0 -r awk '
    FNR == 1 {
        if (FILENAME ~ /^platform\/qt\//) ok = "^(core|platform)/"
        else if (FILENAME ~ /^(core|platform)\//) ok = "^(core/|platform/[^/]+$)"
        else if (FILENAME ~ /^tools\//) ok = "^(core|platform|tools)/"
        else if (FILENAME ~ /^cam\//) ok = "^(core|platform|tools|cam)/"
        else if (FILENAME ~ /^formats\//) ok = "^(core|platform|tools|cam|formats)/"
        else if (FILENAME ~ /^output\//) ok = "^(core|platform|tools|cam|formats|output)/"
        else if (FILENAME ~ /^commands\//) ok = "^(core|platform|tools|cam|formats|output|commands)/"
        else ok = "^(core|platform|tools|cam|formats|output|commands|shell)/"
    }
    match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
        h = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", h); sub(/"$/, "", h)
        if (h !~ ok) {
            printf "%s:%d: includes \"%s\" from a layer above its own\n", FILENAME, FNR, h > "/dev/stderr"
            bad = 1
        }
    }
    END { exit bad }' || fail=1

if [ "$fail" -ne 0 ]; then
    echo "check_layers: includes go up the layers (README, \"Layout\")" >&2
    exit 1
fi

# A reader or writer shows no message box and reads no dialog: it takes its options as
# values and returns its problems, and the command tells the user. So no file in
# formats/ or output/ includes the message boxes, forms, controls or a dialog; the
# dialogs of the import and export commands live with the commands.
find formats output -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    sort -z | xargs -0 -r awk '
    match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
        h = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", h); sub(/"$/, "", h)
        if (h ~ /^platform\/(Dialogs|Forms|Controls)\.h$/ || h ~ /Dg\.h$/) {
            printf "%s:%d: includes \"%s\": a reader or writer shows no dialog\n", FILENAME, FNR, h > "/dev/stderr"
            bad = 1
        }
    }
    END { exit bad }' || fail=1

if [ "$fail" -ne 0 ]; then
    echo "check_layers: a reader or writer reaches for a dialog (README, \"Layout\")" >&2
    exit 1
fi

# A reader hands back the objects it read as a list of its own; the command puts them into
# the drawing as one change or drops them. So no reader (a file of formats/ or output/
# that reads a file into a read result) includes the drawing list's globals, and none
# can half-change the drawing.
find formats output -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    sort -z | xargs -0 -r awk '
    # Judged at the next file and at the end (plain awk has no end-of-file rule).
    function judge() {
        if (reader && globals) {
            printf "%s:%d: includes \"core/MainVars.h\": a reader returns its objects, it does not put them into the drawing\n", file, globals > "/dev/stderr"
            bad = 1
        }
    }
    FNR == 1 { judge(); reader = 0; globals = 0; file = FILENAME }
    match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
        h = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", h); sub(/"$/, "", h)
        if (h ~ /^formats\/(ReadResult|ImportRead|ImportStop)\.h$/) reader = 1
        if (h == "core/MainVars.h") globals = FNR
    }
    END { judge(); exit bad }' || fail=1

if [ "$fail" -ne 0 ]; then
    echo "check_layers: a reader reaches for the drawing list (README, \"Layout\")" >&2
    exit 1
fi

# Every NC control goes through the one walk of layers, passes and objects.
bash scripts/check_nc_walk.sh .
