#!/usr/bin/env bash
# Fails, with file and line, where an operation's links to its sources and paths are
# changed or its linked records freed outside the one link place (cam/OpLinks.h): every
# command says what became of the objects it changed in one record (Glob.OpEditAdr:
# old object -> the objects that replace it), and the sweeps of that place carry the
# links. So no file outside it:
#   - adds or removes a link (CamOpAddParent, CamOpAddChild, CamOpDelParent,
#     CamOpDelChild), deletes an operation or its paths (DeleteCamOp, CamOpDelAllChilds),
#     or writes an operation's link lists or their counts (Parents, Childs, ParCnt,
#     ChilCnt);
#   - in the commands (commands/, shell/): takes records out of the drawing and frees
#     records in one function without recording what became of them (AddEditAdr) or
#     handing them to the place (DeleteWithLinks, DropGoneLinks, ForgetLinksOf,
#     DropLinksOf, HandOverLinks). A function that frees only records no operation can
#     link (a polyline being drawn, a group just made, the whole drawing with the whole
#     operation list) says so with a comment holding "no operation links".
# The place itself, the operation list's own services, its undo copies and start-up
# state, the job reader (which builds a list of its own) and the machining commands that make an operation's
# paths (and BRIDGE, OPDELETE and the layer dialog's delete, where the user asks to remove an
# operation or the layer that holds it) may.
# Run as: scripts/check_op_links.sh [tree]   (default: the tree this script lies in)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

/usr/bin/python3 - <<'EOF'
import os, re, sys

DIRS = ["core", "platform", "tools", "cam", "formats", "output", "commands", "shell"]
PLACE = {
    "cam/OpLinks.cpp", "cam/OpLinks.h", "cam/RegenQueue.cpp", "cam/RegenQueue.h",
    "cam/CamOpList.cpp", "cam/CamOpList.h", "cam/CamOpListDelete.cpp", "cam/CamOpListDelete.h",
    "cam/CamOpUndo.cpp", "core/CamOpRecords.h", "formats/UniYDFRead.cpp",
    "cam/ContourBuild.cpp", "cam/PocketBuild.cpp", "cam/PocketFill.cpp", "cam/RestFill.cpp",
    "cam/SurfaceBuild.cpp", "cam/ComBridge.cpp", "cam/ComCamOpEdit.cpp", "cam/OpLayers.cpp", "shell/StateResets.cpp",
}
LINK_CALL = re.compile(r"(?<![\w.>])(CamOpAddParent|CamOpAddChild|CamOpDelParent|CamOpDelChild|DeleteCamOp|"
                       r"CamOpDelAllChilds)\s*\(")
LINK_WRITE = re.compile(r"(?:\b(?:Parents|Childs)\s*\[[^\]]*\]\s*=(?!=)|\b(?:ParCnt|ChilCnt)\s*(?:=(?!=)|\+\+|--|\+=|-=)|"
                        r"(?:\+\+|--)\s*(?:\w+(?:\.|->))*(?:ParCnt|ChilCnt)\b|"
                        r"\b(?:Parents|Childs)\s*\.\s*(?:push_back|emplace_back|erase|assign|resize|clear|insert|swap)\s*\(|"
                        r"std::(?:remove|fill)\s*\([^;]*\b(?:Parents|Childs)\b)")
TAKES = re.compile(r"(?<![\w.>])(?:UnlinkObj|DeleteObj|ReplaceObj|FreeObjList|TakeList)\s*\([^;]*\b(?:DataStart|DataEnd)\b")
FREES = re.compile(r"(?<![\w.>])(?:FreeObjBlock|FreeObjList|DeleteObj)\s*\(")
RECORDS = re.compile(r"(?<![\w.>])(?:AddEditAdr|DeleteWithLinks|DropGoneLinks|ForgetLinksOf|DropLinksOf|HandOverLinks)\s*\(")
MARK = "no operation links"


def code_of(line):
    """The line without its comment and string literals."""
    line = re.sub(r'"(?:\\.|[^"\\])*"', '""', line)
    line = re.sub(r"'(?:\\.|[^'\\])*'", "''", line)
    return line.split("//", 1)[0]


failed = False


def bad(path, no, what):
    global failed
    print(f"{path}:{no}: {what}: only the one link place (cam/OpLinks.h) changes operation links", file=sys.stderr)
    failed = True


files = []
for d in DIRS:
    for base, _, names in os.walk(d):
        for n in sorted(names):
            if n.endswith((".cpp", ".h")):
                files.append(os.path.join(base, n))

for path in sorted(files):
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    if path not in PLACE:
        for i, raw in enumerate(lines, 1):
            code = code_of(raw)
            m = LINK_CALL.search(code)
            if m:
                bad(path, i, "a link changed by " + m.group(1))
            elif LINK_WRITE.search(code):
                bad(path, i, "an operation's link list written")
    if not path.startswith(("commands/", "shell/")) or not path.endswith(".cpp"):
        continue
    # Functions by braces: namespace braces do not count.
    depth = 0
    start = None
    takes = frees = records = marked = False
    free_line = 0
    prev = ""
    for i, raw in enumerate(lines, 1):
        code = code_of(raw)
        stripped = code.strip()
        if re.match(r"^(?:inline\s+)?namespace\b[^;]*\{\s*$", stripped) or re.match(r"^\}\s*$", stripped) and "namespace" in raw:
            prev = raw
            continue
        if depth > 0 or "{" in code:
            if TAKES.search(code):
                takes = True
            if FREES.search(code):
                frees = True
                free_line = free_line or i
            if MARK in raw:
                marked = True
            if RECORDS.search(code):
                records = True
        opened = code.count("{")
        closed = code.count("}")
        if depth == 0 and opened > 0:
            start = i
        depth += opened - closed
        if depth <= 0:
            if start is not None and takes and frees and not records and not marked:
                bad(path, free_line, "records of the drawing freed without a record of what became of them")
            depth = 0
            start = None
            takes = frees = records = marked = False
            free_line = 0
        prev = raw

sys.exit(1 if failed else 0)
EOF
status=$?
if [ $status -ne 0 ]; then
    echo "check_op_links: operation links changed outside the one link place (cam/OpLinks.h)" >&2
fi
exit $status
