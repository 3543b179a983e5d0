#!/usr/bin/env bash
# scripts/check_layers.sh on a copy of the tree with one include planted per case: an
# upward include fails with its file and line, an include that keeps the layers passes.
# Run as: CheckLayersPlanted.sh <source tree>
set -uo pipefail
SRC=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
status=0

# case: file, line to put after its first line, expected exit (0 or 1), text the report
# must hold
run_case() {
    local file=$1 planted=$2 want=$3 text=$4
    rm -rf "$TMP/tree" && mkdir "$TMP/tree"
    (cd "$SRC" && cp -r core platform tools cam formats output commands shell scripts "$TMP/tree/")
    sed -i "1a $planted" "$TMP/tree/$file"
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
run_case tools/ToolDg.h '#  include "cam/CamOpList.h"' 1 'tools/ToolDg.h:2:'
run_case cam/CamOpList.h '#include "formats/UniDXF.h"' 1 'cam/CamOpList.h:2:'
run_case formats/UniDXF.h '#include "output/NcRun.h"' 1 'formats/UniDXF.h:2:'
run_case shell/Main.h '#include "app/program/QtProgram.h"' 1 'shell/Main.h:2:'
# A reader may not show a message box or reach for a dialog; the command's dialog may.
run_case formats/UniHPGLRead.cpp '#include "platform/Dialogs.h"' 1 'formats/UniHPGLRead.cpp:2: includes "platform/Dialogs.h"'
run_case formats/UniEPS.h '#include "commands/EpsInDg.h"' 1 'formats/UniEPS.h:2: includes "commands/EpsInDg.h"'
run_case formats/FormicaIn.cpp '#include "cam/ContourDg.h"' 1 'formats/FormicaIn.cpp:2:'
run_case formats/UniDXFRead.cpp '#include "platform/Controls.h"' 1 'formats/UniDXFRead.cpp:2:'
run_case commands/HPInDg.cpp '#include "platform/Dialogs.h"' 0 ''
# So may no NC writer.
run_case output/NcExport.cpp '#include "platform/Dialogs.h"' 1 'output/NcExport.cpp:2: includes "platform/Dialogs.h"'
run_case output/NcClamps.cpp '#include "tools/ToolDg.h"' 1 'output/NcClamps.cpp:2:'
run_case output/NcErrors.cpp '#include "cam/ErrorDg.h"' 1 'output/NcErrors.cpp:2:'
run_case commands/SinumericDg.cpp '#include "platform/Forms.h"' 0 ''
# A reader may not reach for the drawing list: it returns what it read; a writer may.
run_case formats/UniHPGLRead.cpp '#include "core/MainVars.h"' 1 'formats/UniHPGLRead.cpp:2: includes "core/MainVars.h"'
run_case output/GcodeRead.cpp '#include "core/MainVars.h"' 1 'output/GcodeRead.cpp:2: includes "core/MainVars.h"'
run_case formats/UniYDFRead.cpp '#include "core/MainVars.h"' 1 'formats/UniYDFRead.cpp:2:'
run_case formats/UniDXFWrite.cpp '#include "core/MainVars.h"' 0 ''
run_case core/Glob.h '#include "platform/Files.h"' 0 ''
run_case output/NcRun.h '#include "formats/UniDXF.h"' 0 ''
run_case cam/CamOpList.h '#include "tools/ToolDg.h"' 0 ''
# A command reaches the window through the kernel's interface, never through the shell.
run_case commands/ComCommon.h '#include "shell/Main.h"' 1 'commands/ComCommon.h:2: includes "shell/Main.h"'
run_case commands/ComOffset.cpp '#include "shell/SetDg.h"' 1 'commands/ComOffset.cpp:2: includes "shell/SetDg.h"'
run_case shell/Main.h '#include "commands/ComCommon.h"' 0 ''
run_case platform/qt/QtProbe.h '#include "core/Glob.h"' 0 ''
exit $status
