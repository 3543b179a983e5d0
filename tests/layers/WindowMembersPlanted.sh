#!/bin/bash
# The main window implements every member of the window interface (core/MainWindow.h):
# the window and the tests' scripted stand-in are made, and with any one member taken
# out of the window's declaration (shell/Main.h) the window is no longer made: the
# member is pure, so the build fails instead of the program silently doing nothing.
#   tests/layers/WindowMembersPlanted.sh SOURCE_DIR CXX
set -u
SRC=$1
CXX=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
printf '#include "shell/Main.h"\n#include "support/ScriptedWindow.h"\nint main() {\n    TMainForm F;\n    TScriptedWindow W;\n}\n' >"$TMP/make.cpp"
compile() { "$CXX" -std=c++20 -fsyntax-only "$@" -I"$SRC" -I"$SRC/tests" "$TMP/make.cpp" 2>"$TMP/err"; }
if ! compile; then
    echo "the window or its stand-in is not made:"
    cat "$TMP/err"
    exit 1
fi
# A member's name is the last word before a parenthesis on its line (a member that
# returns a callable has parentheses in its type too); every member is read, or it fails.
members=$(sed -n 's/^ *virtual .*[ *&>]\([A-Za-z]\+\)(.*= 0;$/\1/p' "$SRC/core/MainWindow.h")
[ -n "$members" ] || { echo "no members found in core/MainWindow.h"; exit 1; }
if [ "$(wc -l <<<"$members")" -ne "$(grep -c '^ *virtual [^~]' "$SRC/core/MainWindow.h")" ]; then
    echo "not every member of core/MainWindow.h was read:"
    echo "$members"
    exit 1
fi
mkdir -p "$TMP/inc/shell"
fail=0
for m in $members; do
    decl="^ *[^/]*[ *&]$m(.*) override;"
    if ! grep -q "$decl" "$SRC/shell/Main.h"; then
        echo "$m: the window does not declare it"
        fail=1
        continue
    fi
    grep -v "$decl" "$SRC/shell/Main.h" >"$TMP/inc/shell/Main.h"
    if compile -I"$TMP/inc"; then
        echo "$m: the window without it is still made"
        fail=1
    elif ! grep -q 'abstract' "$TMP/err"; then
        echo "$m: the build failed for another reason:"
        cat "$TMP/err"
        fail=1
    fi
done
exit $fail
