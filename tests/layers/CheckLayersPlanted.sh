#!/usr/bin/env bash
# scripts/check_layers.sh on a copy of the tree with one include planted per case: an
# upward include fails with its file and line, an include that keeps the layers passes,
# and a listed include that is gone fails too.
# Run as: CheckLayersPlanted.sh <source tree>
set -uo pipefail
SRC=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
status=0

# case: file, line to put after its first line ("" deletes the file's first listed
# include instead; no file: the first file listed), expected exit (0 or 1), text the
# report must hold
run_case() {
    local file=$1 planted=$2 want=$3 text=$4
    [ -n "$file" ] || file=$(awk '!/^#/ && NF { print $1; exit }' "$SRC/scripts/layers_known.txt")
    rm -rf "$TMP/tree" && mkdir "$TMP/tree"
    (cd "$SRC" && cp -r core platform tools cam output formats scripts "$TMP/tree/")
    if [ -n "$planted" ]; then
        sed -i "1a $planted" "$TMP/tree/$file"
    else
        local header
        header=$(awk -v f="$file" '$1 == f { print $2; exit }' "$TMP/tree/scripts/layers_known.txt")
        sed -i "\\|#include \"$header\"|d" "$TMP/tree/$file"
    fi
    local out got
    out=$(bash "$TMP/tree/scripts/check_layers.sh" "$TMP/tree" 2>&1)
    got=$?
    if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL: $file + '$planted': exit $got (want $want), report:"
        echo "$out"
        status=1
    fi
}

run_case core/Glob.h '#include "commands/ComCommon.h"' 1 'core/Glob.h:2: includes "commands/ComCommon.h"'
run_case core/Glob.h '#include "shell/Main.h"' 1 'core/Glob.h:2:'
run_case platform/Files.h '#include "platform/qt/QtProbe.h"' 1 'platform/Files.h:2:'
run_case platform/Files.h '#include "tools/ToolDg.h"' 1 'platform/Files.h:2:'
run_case cam/CamOpList.h '#include "shell/Main.h"' 1 'cam/CamOpList.h:2: includes "shell/Main.h"'
run_case formats/UniDXF.h '#include "commands/ComCommon.h"' 1 'formats/UniDXF.h:2:'
run_case tools/ToolDg.h '#  include "shell/SetCfg.h"' 1 'tools/ToolDg.h:2:'
run_case '' '' 1 'is no longer included'
run_case core/Glob.h '#include "platform/Files.h"' 0 ''
run_case cam/CamOpList.h '#include "formats/UniDXF.h"' 0 ''
run_case platform/qt/QtProbe.h '#include "core/Glob.h"' 0 ''
exit $status
