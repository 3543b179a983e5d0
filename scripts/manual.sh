#!/bin/sh
# Makes the pictures of docs/manual/Manual.htm with the program itself: the dialogs as
# scripts/dialogs.sh shows them and the main window as scripts/screenshot.sh shows it.
#   scripts/manual.sh [BUILD_DIR]
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build/shot}
SHOTS=$(mktemp -d)
trap 'rm -rf "$SHOTS"' EXIT
sh "$ROOT/scripts/dialogs.sh" "$SHOTS" "$BUILD" >/dev/null
sh "$ROOT/scripts/screenshot.sh" "$BUILD" >/dev/null
IMG="$ROOT/docs/manual/manual-img"
mkdir -p "$IMG"
cp "$SHOTS/NewFileDialog.png" "$IMG/pruvodce-1.png"
cp "$SHOTS/NewFileDialog.TabSheetNewFileMat.png" "$IMG/pruvodce-2.png"
cp "$SHOTS/NewFileDialog.TabSheet2.later.png" "$IMG/pruvodce-3.png"
cp "$ROOT/docs/screenshot.png" "$IMG/hlavni-okno.png"
cp "$SHOTS/ToolDialog.png" "$IMG/nastroj.png"
cp "$SHOTS/ContourDialog.png" "$IMG/kontura.png"
cp "$SHOTS/FillDialog.png" "$IMG/kapsa.png"
cp "$SHOTS/ViewDialog.png" "$IMG/hladiny.png"
cp "$SHOTS/TextDialog.png" "$IMG/text.png"
cp "$SHOTS/HPInputDialog.png" "$IMG/import-hpgl.png"
echo "$IMG"
