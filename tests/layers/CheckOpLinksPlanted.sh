#!/usr/bin/env bash
# scripts/check_op_links.sh on a copy of the tree with code planted at the end of a file
# per case: a command or another layer that adds or removes an operation's link, deletes
# an operation or writes its link lists, or a command that takes records out of the
# drawing and frees them without a record, fails naming the file and line; the one link
# place, a command that records what became of its objects, one that frees only what it
# says no operation links, and a comment pass.
# Run as: CheckOpLinksPlanted.sh <source tree>
set -uo pipefail
SRC=$1
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
status=0

# case: file, code appended to it, expected exit (0 or 1), text the report must hold
run_case() {
    local file=$1 planted=$2 want=$3 text=$4
    rm -rf "$TMP/tree" && mkdir "$TMP/tree"
    (cd "$SRC" && cp -r core platform tools cam formats output commands shell scripts "$TMP/tree/")
    printf '\n%s\n' "$planted" >>"$TMP/tree/$file"
    local out got
    out=$(bash "$TMP/tree/scripts/check_op_links.sh" "$TMP/tree" 2>&1)
    got=$?
    if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL: $file + '$planted': exit $got (want $want), report:"
        echo "$out"
        status=1
    fi
}

n() { wc -l <"$SRC/$1" | awk '{print $1 + 2}'; }

# DIVIDE taking its polylines out of their operations on its own, as it once did.
run_case commands/ComWeld.cpp 'void Out(TObjHeader* o) { CamOpDelParent(o, 0); }' 1 \
    "commands/ComWeld.cpp:$(n commands/ComWeld.cpp): a link changed by CamOpDelParent"
# GROUP handing its members' operations to the group.
run_case commands/ComLayer.cpp 'void Hand(TObjHeader* G) { CamOpAddParent(G, 0); }' 1 \
    "commands/ComLayer.cpp:$(n commands/ComLayer.cpp): a link changed by CamOpAddParent"
run_case shell/MainExchange.cpp 'void Gone(int op) { CamOpDelAllChilds(op); DeleteCamOp(op); }' 1 \
    "shell/MainExchange.cpp:$(n shell/MainExchange.cpp): a link changed by CamOpDelAllChilds"
run_case formats/UniClip.cpp 'void Drop(TCamOp& Op) { Op.ParCnt = 0; }' 1 \
    "formats/UniClip.cpp:$(n formats/UniClip.cpp): an operation's link list written"
run_case cam/CamOpRegen.cpp 'void Drop(TCamOp& Op) { Op.Childs[0] = nullptr; --Op.ChilCnt; }' 1 \
    "cam/CamOpRegen.cpp:$(n cam/CamOpRegen.cpp): an operation's link list written"
# A converted record freed with its links left behind.
run_case commands/ComText.cpp 'void Conv(TObjHeader* p) { TMainVars& V = MainVars; DeleteObj(p, V.DataStart, V.DataEnd); }' 1 \
    "commands/ComText.cpp:$(n commands/ComText.cpp): records of the drawing freed without a record"
run_case shell/MainPanels.cpp 'void Take(TObjHeader* p) { UnlinkObj(p, MainVars.DataStart, MainVars.DataEnd); FreeObjBlock(p); }' 1 \
    "shell/MainPanels.cpp:$(n shell/MainPanels.cpp): records of the drawing freed without a record"
# The one link place, a recorded replacement, a free said to touch nothing linked, a
# comment, a read of the links.
run_case cam/OpLinks.cpp 'void Move(TObjHeader* o, TObjHeader* n) { CamOpDelParent(o, 0); CamOpAddParent(n, 0); }' 0 ''
run_case commands/ComText.cpp 'void Conv(TObjHeader* p) { AddEditAdr(p); DeleteObj(p, MainVars.DataStart, MainVars.DataEnd); }' 0 ''
run_case commands/ComText.cpp 'void Made(TObjHeader* p) { // no operation links a record just made
  DeleteObj(p, MainVars.DataStart, MainVars.DataEnd); }' 0 ''
run_case commands/ComWeld.cpp '// CamOpDelParent(o, 0) would take it out on its own' 0 ''
run_case commands/ComWeld.cpp 'int Count(const TCamOp& Op) { return Op.ParCnt == 0 ? Op.ChilCnt : Op.ParCnt; }' 0 ''
run_case commands/ComWeld.cpp 'void Temp() { TObjHeader *S = nullptr, *E = nullptr; FreeObjList(S, E); }' 0 ''
exit $status
