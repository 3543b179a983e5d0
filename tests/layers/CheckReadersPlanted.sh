#!/usr/bin/env bash
# scripts/check_readers.sh on a copy of the tree with code planted at the end of a file
# per case: a box shown in a reader, or reached from one through free functions of other
# files however deep, fails naming the reader's file and the road; a box shown by a
# command, or by a method or a function of an unnamed namespace elsewhere that the reader
# does not reach, passes.
# Run as: CheckReadersPlanted.sh <source tree>
set -uo pipefail
SRC=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
status=0

# case: expected exit (0 or 1), text the report must hold, then pairs of file and code
# appended to it
run_case() {
    local want=$1 text=$2
    shift 2
    rm -rf "$TMP/tree" && mkdir "$TMP/tree"
    (cd "$SRC" && cp -r core platform tools cam formats output commands shell scripts "$TMP/tree/")
    local planted=""
    while (($#)); do
        printf '\n%s\n' "$2" >>"$TMP/tree/$1"
        planted+=" $1: '$2'"
        shift 2
    done
    local out got
    out=$(bash "$TMP/tree/scripts/check_readers.sh" "$TMP/tree" 2>&1)
    got=$?
    if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL:$planted: exit $got (want $want), report:"
        echo "$out"
        status=1
    fi
}

# The tree as it is passes.
run_case 0 ''
# A reader's own box, in each reading layer.
run_case 1 'formats/UniDRL.cpp' formats/UniDRL.cpp 'void PlantedTell() { ShowMessage("x"); }'
run_case 1 'tools/UniTType.cpp' tools/UniTType.cpp 'bool PlantedType(int T) { return MessageDlg("x", TMsgDlgType::mtError, mbOK) == T; }'
run_case 1 'output/GcodeRead.cpp' output/GcodeRead.cpp 'void PlantedAsk(TOpenDialog& D) { D.Execute(); }'
run_case 1 'core/ProgramText.cpp' core/ProgramText.cpp 'void PlantedForm(TForm* F) { F->ShowModal(); }'
# A question the reader asks through the program's save questions.
run_case 1 'tools/ToolLibFile.cpp:' tools/ToolLibFile.cpp 'bool PlantedRead() { return AskAboutSave("x", {}) == 0; }'
# A box two calls away, in files that are no readers.
run_case 1 'tools/ToolGeoFile.cpp:' \
    core/UniGeom.cpp 'void PlantedHelper() { MessageDlg("x", TMsgDlgType::mtError, mbOK); }' \
    cam/CamOpList.cpp 'void PlantedStep() { PlantedHelper(); }' \
    tools/ToolGeoFile.cpp 'void PlantedGeo() { PlantedStep(); }'
# A command, a dialog and the start of the tool files tell the user.
run_case 0 '' commands/ComTable.cpp 'void PlantedCommand() { ShowMessage("x"); }'
run_case 0 '' tools/ToolFilesStart.cpp 'void PlantedStart() { ShowMessage("x"); }'
# A method of that name, or a function of an unnamed namespace of another file, is not
# what the reader's call reaches.
run_case 0 '' \
    core/UniGeom.cpp 'void TPlanted::Helper() { ShowMessage("x"); }' \
    shell/MainForm.cpp 'namespace { void PlantedHidden() { ShowMessage("x"); } }' \
    formats/UniDRL.cpp 'namespace { void PlantedHidden() {} } void PlantedCalls() { Helper(); PlantedHidden(); }'
exit $status
