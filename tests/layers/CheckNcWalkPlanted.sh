#!/usr/bin/env bash
# scripts/check_nc_walk.sh on a copy of output/ with one line planted per case: a second
# walk of layers, objects or passes, or a writer that tests a clamp, leaves out an
# object, a layer or a setting, or chooses a height on its own, fails with its file and
# line; the walk's own files, a writer's loop over a path's segments and a writer that
# writes the heights the walk chose pass.
# Run as: CheckNcWalkPlanted.sh <source tree>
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
    (cd "$SRC" && cp -r output scripts "$TMP/tree/")
    # A new file starts with its comment line.
    [ -e "$TMP/tree/$file" ] || echo "// a new control" >"$TMP/tree/$file"
    sed -i "1a $planted" "$TMP/tree/$file"
    local out got
    out=$(bash "$TMP/tree/scripts/check_nc_walk.sh" "$TMP/tree" 2>&1)
    got=$?
    if [ "$got" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
        echo "FAIL: $file + '$planted': exit $got (want $want), report:"
        echo "$out"
        status=1
    fi
}

run_case output/UniNcp.cpp 'for (int La = 1; La <= ToolLayerCount; ++La) {}' 1 \
    'output/UniNcp.cpp:2: a loop over the tool layers'
run_case output/CncWriter.cpp '    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) Out(p);' 1 \
    'output/CncWriter.cpp:2: a loop over the drawing'
run_case output/MpfObjects.cpp 'for (TObjHeader* m = AsGroup(A)->First; m; m = m->Next) {}' 1 \
    'output/MpfObjects.cpp:2: a loop over a group'
run_case output/UniMcr.cpp 'EnText.Explode(A, false, s, e);' 1 'output/UniMcr.cpp:2: a text opened'
run_case output/NcPoint.cpp 'WalkPasses(R, [&](int p) { Pass(p); });' 1 'output/NcPoint.cpp:2: a walk of the passes'
run_case output/NcDialect.h 'bool Whole = T.Obrob == CelyPruchod;' 1 'output/NcDialect.h:2: a choice of the pass order'
run_case output/NcNewControl.cpp 'while (La <= ToolLayerCount) ++La;' 1 'output/NcNewControl.cpp:2:'
run_case output/MpfExport.cpp '    for (const int L : NcUsedLayers()) Check(L);' 1 \
    'output/MpfExport.cpp:2: a loop over the used layers'
run_case output/CncWriter.cpp 'for (int La : NcUsedLayers ()) {}' 1 'output/CncWriter.cpp:2: a loop over the used layers'
run_case output/UniGravoGraph.cpp 'const bool ByObject = R.Tool().Obrob != 0;' 1 \
    'output/UniGravoGraph.cpp:2: a read of the pass order'
run_case output/UniMcr.cpp 'if (T->Obrob) {}' 1 'output/UniMcr.cpp:2: a read of the pass order'
run_case output/UniNcp.cpp 'if (PointUnderClamp(R.ClampStart, P)) return;' 1 'output/UniNcp.cpp:2: a clamp test'
run_case output/CncObjects.cpp 'R.Result.Problem(Msg[37]);' 1 'output/CncObjects.cpp:2: an object left out under a clamp'
run_case output/UniMcr.cpp 'bool ObjectStart(TObjHeader* A) override { return false; }' 1 \
    'output/UniMcr.cpp:2: an object left out by a writer'
run_case output/MpfExport.cpp 'if (!called) return TLayer::Skip;' 1 'output/MpfExport.cpp:2: a layer left out by a writer'
run_case output/UniGravoGraph.cpp 'R.Error("Vrstva 1: GravoGraph nezapisuje chlazení (M8)");' 1 \
    'output/UniGravoGraph.cpp:2: a setting told as not written'
run_case output/NcExport.cpp 'if (T.UseLaser) Line("M62");' 1 'output/NcExport.cpp:2: a read of the laser'
run_case output/UniNcp.cpp 'if (R.Clamps.Crosses(R.LastPos, P)) Up();' 1 'output/UniNcp.cpp:2: a clamp test'
run_case output/UniNcp.cpp 'Line("FASTABS Z" + NcpNumber(Glob.SpolParObr.PrejezdNadUpin));' 1 \
    'output/UniNcp.cpp:2: a clearance or plunge height read by a writer'
run_case output/MpfObjects.cpp 'MpfMoveZ(R, "G0", R.PrevDepth + 0.5L);' 1 'output/MpfObjects.cpp:2: a height made by a writer'
run_case output/UniMcr.cpp 'const Extended top = std::max(Par().PrejezdNadMat, Par().PrejezdNadUpin);' 1 \
    'output/UniMcr.cpp:2: a clearance or plunge height read by a writer'
run_case output/UniGravoGraph.cpp 'Depth = row.Hloubka;' 1 'output/UniGravoGraph.cpp:2: a pass depth read by a writer'
run_case output/CncObjects.cpp 'R.Approach = R.CurDepth + 1;' 1 'output/CncObjects.cpp:2: a height made by a writer'
run_case output/NcExport.cpp 'if (T.HloubkaRychloposuvem > 0) Down();' 1 'output/NcExport.cpp:2: a clearance or plunge height'
# The walk itself, a comment, a path's segments and the reader pass.
run_case output/NcTold.cpp 'R.OverClamps = std::max(P.PrejezdNadMat, P.PrejezdNadUpin);' 0 ''
run_case output/PassWalk.h 'R.Approach = R.PrevDepth + R.PlungeHeight;' 0 ''
run_case output/SinumericSheet.cpp 'L.push_back(Regional2(P.PrejezdNadUpin));' 0 ''
run_case output/UniNcp.cpp 'Line("FASTABS Z" + NcpNumber(R.Approach));' 0 ''
run_case output/CncWriter.cpp 'R.ClearLast = true;' 0 ''
run_case output/NcExport.cpp 'if (R.CurDepth == R.PrevDepth) Same();' 0 ''
run_case output/NcTold.cpp 'Tell(R, Tb.Name + " nezapisuje chlazení");' 0 ''
run_case output/NcClamps.cpp 'bool Under = PointUnderClamp(Clamps, P);' 0 ''
run_case output/NcWalk.cpp 'BuildClampOutlines(La, R.ClampStart, R.ClampEnd);' 0 ''
run_case output/NcWalk.cpp 'for (int La = 1; La <= ToolLayerCount; ++La) {}' 0 ''
run_case output/UniNcp.cpp '// for (int La = 1; La <= ToolLayerCount; ++La) in a comment' 0 ''
run_case output/UniNcp.cpp 'for (int32_t i = 0; i < PlineSegCount(A); ++i) {}' 0 ''
run_case output/GcodeRead.cpp 'for (int La = 1; La <= ToolLayerCount; ++La) {}' 0 ''
run_case output/NcWalk.cpp 'for (const int La : NcUsedLayers()) if (Glob.Tool[La].Obrob) {}' 0 ''
run_case output/UniMcr.cpp 'Numbers = NumberMcrTools(NcUsedLayers());' 0 ''
run_case output/UniNcp.cpp 'const int ObrobCount = 0;' 0 ''
exit $status
