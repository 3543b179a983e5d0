#!/usr/bin/env bash
# Fails, with file, line and the road to the box, where a reader shows a box of its own:
# a reader hands what it could not read to the reading's notes or result, and the
# command that called it tells the user once (and a job read with a message gets SAVE's
# question). A message box, a question or any dialog shown from inside a reading escapes
# that.
#
# A reader, by folder and file name: every file of formats/ and output/ (the readers and
# writers of the job, exchange files and NC programs), and the files of core/, tools/ and
# cam/ whose name says they read a file or its text: it holds "File" (not "Files": the
# start and end of the tool files tell the user), "Read", "Text" (not "Texts": the
# program's own texts), "Notes", "CodePage", "Cfg", "Sections", "Lang", "Font" or "TType".
# The commands (commands/, shell/) and the dialogs tell.
#
# A box: MessageDlg, ShowMessage, InputQuery, a form's ShowModal or a file dialog's
# Execute, called in the reader or in a free function of any file of those layers
# (platform/qt aside) that the reader calls, however deep: each function's calls are
# followed by name. Only free functions are followed (a method is reached through its
# object); one of an unnamed namespace only from its own file.
# Run as: scripts/check_readers.sh [tree]   (default: the tree this script lies in)
set -euo pipefail
ROOT=${1:-"$(cd "$(dirname "$0")/.." && pwd)"}
cd "$ROOT"

/usr/bin/python3 - <<'EOF'
import os, re, sys

DIRS = ["core", "platform", "tools", "cam", "formats", "output", "commands", "shell"]
READER_NAME = re.compile(r"(File(?!s)|Read|Text(?!s)|Notes|CodePage|Cfg|Sections|Lang|Font|TType)")
PRIMITIVE = re.compile(r"(?:(?<![\w.>:])(?:MessageDlg|ShowMessage|InputQuery)|(?:\.|->)(?:ShowModal|Execute))\s*\(")
CALL = re.compile(r"(?<![\w.>])(?:::)?([A-Za-z_]\w*)\s*\(")
NOT_CALLS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "static_cast", "const_cast",
             "reinterpret_cast", "dynamic_cast", "decltype", "alignof", "noexcept", "defined", "static_assert"}


def is_reader(path):
    folder, name = path.split("/", 1)
    if folder in ("formats", "output"):
        return True
    return folder in ("core", "tools", "cam") and READER_NAME.search(name) is not None


def code_lines(text):
    """The file's lines with comments and the insides of string and character literals blanked."""
    out, block = [], False
    for line in text.split("\n"):
        res, i = [], 0
        while i < len(line):
            if block:
                end = line.find("*/", i)
                if end < 0:
                    i = len(line)
                    continue
                block, i = False, end + 2
                continue
            c = line[i]
            if line.startswith("//", i):
                break
            if line.startswith("/*", i):
                block, i = True, i + 2
                continue
            if c in "\"'":
                j = i + 1
                while j < len(line) and line[j] != c:
                    j += 2 if line[j] == "\\" else 1
                res.append(c + c)
                i = j + 1
                continue
            res.append(c)
            i += 1
        out.append("".join(res))
    return out


# Every function defined at namespace scope: (file, name, anonymous, is_method, first line,
# calls as (name, line), boxes shown directly as lines).
functions = []
sources = []
for d in DIRS:
    for base, subdirs, files in os.walk(d):
        subdirs[:] = sorted(s for s in subdirs if not (base == "platform" and s == "qt"))
        for f in sorted(files):
            if f.endswith((".cpp", ".h")):
                sources.append(os.path.join(base, f))

def scan(fn, text, no):
    if PRIMITIVE.search(text):
        fn["boxes"].append(no)
    for m in CALL.finditer(text):
        if m.group(1) not in NOT_CALLS:
            fn["calls"].append((m.group(1), no))


for path in sources:
    with open(path, encoding="utf-8", errors="replace") as fh:
        lines = code_lines(fh.read())
    depth = 0
    scopes = []  # depths at which a namespace opened, and whether it is unnamed
    pending = ""  # the text since the last statement at namespace scope
    current = None
    for no, line in enumerate(lines, 1):
        if line.lstrip().startswith("#"):
            continue
        body = ""  # the text of this line inside the current function
        for ch in line:
            if current is None and depth == (scopes[-1][0] if scopes else 0):
                if ch == "{":
                    head = pending.strip()
                    m = re.match(r"^(?:inline\s+)?namespace\s*([\w:]*)\s*$", head)
                    if m:
                        scopes.append((depth + 1, not m.group(1)))
                    elif "(" in head and not re.match(r"^(struct|class|enum|union|extern)\b", head):
                        before = head[: head.index("(")]
                        # A lambda or an initialiser is no function.
                        if "=" not in before:
                            nm = re.search(r"([\w:~]+)\s*$", before)
                            if nm:
                                qual = nm.group(1)
                                current = {"file": path, "name": qual.split("::")[-1],
                                           "anon": any(a for _, a in scopes), "method": "::" in qual.strip(":"),
                                           "line": no, "calls": [], "boxes": [], "depth": depth + 1}
                                body = ""
                    pending = ""
                    depth += 1
                    continue
                if ch == "}":
                    if scopes and scopes[-1][0] == depth:
                        scopes.pop()
                    depth -= 1
                    pending = ""
                    continue
                if ch == ";":
                    pending = ""
                    continue
                pending += ch
                continue
            if ch == "{":
                depth += 1
            elif ch == "}":
                depth -= 1
                if current is not None and depth < current["depth"]:
                    scan(current, body, no)
                    functions.append(current)
                    current = None
                    continue
            if current is not None:
                body += ch
        if current is None and depth == (scopes[-1][0] if scopes else 0):
            pending += " "
        if current is not None:
            scan(current, body, no)

# The free functions that show a box, directly or through another, with the road to it
# ("file:line: name -> ..."): by file and name. A call resolves to a function of its own
# file first (one of an unnamed namespace is seen from nowhere else), else to any file's
# function of that name outside an unnamed namespace.
own = {}
for fn in functions:
    if not fn["method"]:
        own.setdefault((fn["file"], fn["name"]), fn)
road_of = {}
shared = {}


def resolve(file, name):
    if (file, name) in own:
        return road_of.get((file, name))
    return shared.get(name)


for fn in functions:
    if fn["boxes"] and not fn["method"]:
        road = "%s:%d: %s" % (fn["file"], fn["boxes"][0], fn["name"])
        road_of[(fn["file"], fn["name"])] = road
        if not fn["anon"]:
            shared.setdefault(fn["name"], road)
changed = True
while changed:
    changed = False
    for fn in functions:
        key = (fn["file"], fn["name"])
        if fn["method"] or key in road_of:
            continue
        for name, no in fn["calls"]:
            road = resolve(fn["file"], name) if name != fn["name"] else None
            if road:
                road_of[key] = "%s:%d: %s -> %s" % (fn["file"], no, fn["name"], road)
                if not fn["anon"]:
                    shared.setdefault(fn["name"], road_of[key])
                changed = True
                break

bad = 0
for fn in functions:
    if not is_reader(fn["file"]):
        continue
    for no in fn["boxes"]:
        print("%s:%d: %s shows a box: a reader notes what it could not read, the command tells it"
              % (fn["file"], no, fn["name"]), file=sys.stderr)
        bad = 1
        break
    else:
        for name, no in fn["calls"]:
            road = resolve(fn["file"], name) if name != fn["name"] else None
            if road:
                print("%s:%d: %s calls %s, which shows a box (%s): a reader notes what it could not read, "
                      "the command tells it" % (fn["file"], no, fn["name"], name, road), file=sys.stderr)
                bad = 1
                break
if bad:
    print("check_readers: a reader shows a box of its own", file=sys.stderr)
sys.exit(bad)
EOF
