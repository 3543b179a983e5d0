// The cases users met: an edit of an operation's sources left the program without the
// part, with more than the part, or without a word. Each row is typed as the user typed
// it (a 3 mm tool on T1, automatic regeneration as the row says), EXPORT is answered Ano,
// and the program is read back by rs274 and held against the part by GEOS.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "OpsEditFixture.h"
#include "cam/CamOpList.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/Builder.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniWalk.h"

namespace {

using T = OpsEditTest;

// A block of a 30 x 20 outline with a hole of radius 4 in its middle, inserted once at
// (10 10): it comes in as a group.
std::string LogoDxf() {
    std::string S;
    auto G = [&S](int Code, const std::string& V) { S += std::to_string(Code) + "\r\n" + V + "\r\n"; };
    G(0, "SECTION"), G(2, "BLOCKS");
    G(0, "BLOCK"), G(8, "0"), G(2, "LOGO"), G(70, "0"), G(10, "0"), G(20, "0");
    G(0, "LWPOLYLINE"), G(8, "0"), G(90, "4"), G(70, "1");
    for (const char* XY : {"0 0", "30 0", "30 20", "0 20"}) {
        const std::string P(XY);
        G(10, P.substr(0, P.find(' '))), G(20, P.substr(P.find(' ') + 1));
    }
    G(0, "CIRCLE"), G(8, "0"), G(10, "15"), G(20, "10"), G(40, "4");
    G(0, "ENDBLK"), G(0, "ENDSEC");
    G(0, "SECTION"), G(2, "ENTITIES");
    G(0, "INSERT"), G(8, "0"), G(2, "LOGO"), G(10, "10"), G(20, "10");
    G(0, "ENDSEC"), G(0, "EOF");
    return S;
}

// The 40 x 30 rectangle and the circle R 5 of the cases.
const TObjHeader* TheRect(T& t) { return t.Outline({{10, 10}, {50, 10}, {50, 40}, {10, 40}}); }

struct TRow {
    const char* Name;
    bool AutoRegen;
    // The job and its edit; returns what the program must cut and how.
    std::function<void(T&)> Make;
    std::function<std::string(T&, const TMachineRun&)> Judge;
    // What the step or the export must have said, "" nothing asked.
    const char* MustSay = "";
};

std::string ContourOfRect(T& t, const TMachineRun& Run) { return t.Faults(Run, TOpKind::ContourOutside, {TheRect(t)}); }

// The pocket of the rectangle (10 10)-(50 40) cut by a 2 mm mill: its cuts reach 1 mm
// from the right wall, which the 3 mm one it was made with could not.
std::string PocketFor2mm(T&, const TMachineRun& Run) {
    double MaxX = -1e9;
    for (const TMachineMove& m : Run.Moves)
        if (!m.Rapid && m.To.z < 0) MaxX = std::max(MaxX, double(m.To.x));
    if (MaxX < -1e8) return "the pocket is not cut\n";
    if (std::fabs(MaxX - 49.0) > 0.01) return "the pocket's cuts reach x " + std::to_string(MaxX) + ", not 49\n";
    return {};
}

const std::vector<TRow> Rows = {
    // DIVIDE by a line across: both pieces are cut (not the line).
    {"DivideByALine", false,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::Line({30, 0}, {30, 50});
         T::SelectParts();
         t.Run({"DIVIDE", ""});
     },
     ContourOfRect},
    {"DivideByALineAutoRegen", true,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::Line({30, 0}, {30, 50});
         T::SelectParts();
         t.Run({"DIVIDE", ""});
         EXPECT_EQ(OpList.CamCnt, 1);
     },
     ContourOfRect},
    // DIVIDE of the rectangle alone, nothing to divide at.
    {"DivideOfTheOutlineAlone", false,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::SelectParts();
         t.Run({"DIVIDE", ""});
     },
     ContourOfRect},
    // A DXF block (a group) contoured, then SIZEd, or SCALEd by a pair: cut at its new
    // size, round the outline and in the hole.
    {"SizedBlock", false,
     [](T& t) {
         t.ImportDxf(LogoDxf());
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::SelectParts();
         t.Run({"SIZE", "", "60 ?"});
     },
     [](T& t, const TMachineRun& Run) {
         // Centred where it was: 10..40 x 10..30 becomes -5..55 x 0..40, the hole R 8.
         return t.Faults(Run, TOpKind::ContourOutside,
                         {t.Outline({{-5, 0}, {55, 0}, {55, 40}, {-5, 40}}), t.CircleOutline({25, 20}, 8)});
     }},
    {"ScaledBlockAutoRegen", true,
     [](T& t) {
         t.ImportDxf(LogoDxf());
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::SelectParts();
         t.Run({"SCALE", "", "10 10", "2 1"});
     },
     [](T& t, const TMachineRun& Run) {
         // Twice as wide: the outline 10..70 x 10..30, the hole an ellipse as drawn.
         const std::vector<const TObjHeader*> Drawn = T::PartOutlines();
         std::string F = Drawn.size() == 2 ? "" : "the block is not two outlines\n";
         Osy Mn, Mx;
         EnPline.Envelope(const_cast<TObjHeader*>(Drawn[0]), Mn, Mx);
         if (std::fabs(double(Mx.x - Mn.x) - 60) > 1e-6) F += "the outline is not 60 wide\n";
         return F + t.Faults(Run, TOpKind::ContourOutside, Drawn);
     }},
    // GROUP of the contoured rectangle with a circle: the circle is not cut.
    {"GroupWithACircle", false,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::Circle({80, 25}, 5);
         T::SelectParts();
         t.Run({"GROUP", ""});
     },
     [](T& t, const TMachineRun& Run) {
         // A circle cut round would be a cut where no source is: the part is the
         // rectangle and everything but the tool's way round it.
         std::string F = ContourOfRect(t, Run);
         for (const TMachineMove& m : Run.Moves)
             if (!m.Rapid && m.To.z < 0 && m.To.x > 60) return F + "a cut at the circle\n";
         return F;
     }},
    // The contour of the rectangle and the pocket of the circle, grouped: each machines
    // its own.
    {"GroupOfAContourAndAPocket", true,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::Circle({80, 25}, 5);
         t.MakeOp(TOpKind::Meander, {70, 15}, {90, 35});
         T::SelectParts();
         t.Run({"GROUP", ""});
     },
     [](T& t, const TMachineRun& Run) {
         TMachineRun Left = Run, Right = Run;
         Left.Moves.clear();
         Right.Moves.clear();
         for (const TMachineMove& m : Run.Moves) (m.To.x < 60 && m.From.x < 60 ? Left : Right).Moves.push_back(m);
         return t.Faults(Left, TOpKind::ContourOutside, {TheRect(t)}) +
                t.Faults(Right, TOpKind::Meander, {t.CircleOutline({80, 25}, 5)});
     }},
    // Outside round the rectangle, inside the circle; grouped and ungrouped: each
    // contour keeps its own side and outline.
    {"GroupUngroupOfTwoContours", false,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::Circle({80, 25}, 5);
         t.MakeOp(TOpKind::ContourInside, {70, 15}, {90, 35});
         T::SelectParts();
         t.Run({"GROUP", ""});
         T::SelectParts();
         t.Run({"UNGROUP", ""});
     },
     [](T& t, const TMachineRun& Run) {
         TMachineRun Left = Run, Right = Run;
         Left.Moves.clear();
         Right.Moves.clear();
         for (const TMachineMove& m : Run.Moves) (m.To.x < 60 && m.From.x < 60 ? Left : Right).Moves.push_back(m);
         return t.Faults(Left, TOpKind::ContourOutside, {TheRect(t)}) +
                t.Faults(Right, TOpKind::ContourInside, {t.CircleOutline({80, 25}, 5)});
     }},
    // A contoured text converted to outlines is cut as before.
    {"TextToPline", false,
     [](T& t) {
         T::Text("IL", {10, 10}, 10);
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         T::SelectParts();
         t.Run({"TEXTTOPLINE", ""});
         // Made again of the outlines, by a tool change.
         t.ChangeTool("2");
     },
     [](T& t, const TMachineRun& Run) {
         // Every stroke of both letters followed by the 2 mm mill, and nothing else.
         return T::OpenFaults(Run, 1, t.TextStrokes("IL", {10, 10}, 10));
     }},
    // "Kopírovat operace": a copied path survives the next regeneration.
    {"CopiedPathKeptByTheRegeneration", false,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.MakeOp(TOpKind::ContourOutside, {0, 0}, {60, 50});
         Glob.CopyCamOps = true;
         ClearSelection(MainVars.DataStart);
         for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
             if (p->Layer == 1) p->Flags |= FlagSelected;
         t.Run({"COPY", "", "0 0", "0 50"});
         t.H->Esc();
         // The source moved: the operation is made again.
         T::SelectParts();
         t.Run({"MOVE", "", "0 0", "0 0.5"});
     },
     [](T& t, const TMachineRun& Run) {
         bool Copy = false;
         for (const TMachineMove& m : Run.Moves) Copy = Copy || (!m.Rapid && m.To.z < 0 && m.To.y > 55);
         return Copy ? std::string() : std::string("the copied path is not cut\n");
     }},
    // A pocket with an island whose outline is exploded and joined again, made again at
    // each step.
    {"PocketWithIslandExplodedAndJoined", true,
     [](T& t) {
         TObjHeader* R = T::Rect({10, 10}, {50, 40});
         T::Circle({30, 25}, 5);
         t.MakeOp(TOpKind::Meander, {0, 0}, {60, 50});
         ClearSelection(MainVars.DataStart);
         R->Flags |= FlagSelected;
         t.Run({"EXPLODE", ""});
         t.Run({"JOIN"});
         t.H->Drag(0, 0, 60, 50);
         t.Run({""});
     },
     [](T& t, const TMachineRun& Run) {
         return t.Faults(Run, TOpKind::Meander, {TheRect(t), t.CircleOutline({30, 25}, 5)});
     }},
    // INTELIMEANDR takes the drawn outline of its area as its source: a tool change makes
    // the pocket again for the new tool (a 2 mm mill reaches 1 mm from the wall) instead of
    // deleting it; at EXPORT the question names it first.
    {"InteliMeandrRebuiltWhenTheToolChanges", true,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.InteliMeandr({30, 25});
         ASSERT_EQ(OpList.CamCnt, 3);
         t.ChangeTool("2");
         EXPECT_EQ(OpList.CamCnt, 3);
     },
     &PocketFor2mm, ""},
    {"InteliMeandrRebuiltWhenTheToolChangesAskedAtExport", false,
     [](T& t) {
         T::Rect({10, 10}, {50, 40});
         t.InteliMeandr({30, 25});
         t.ChangeTool("2");
         EXPECT_EQ(OpList.CamCnt, 3);
     },
     &PocketFor2mm, "\"Výplň objektu1\""},
    // BREAK of the closed rectangle picked at (5 0) and broken at (0 5): the corner
    // between the picks is taken out and the rest is cut as one open outline.
    {"BreakOpensAClosedOutlineBetweenThePicks", true,
     [](T& t) {
         T::Rect({0, 0}, {40, 30});
         t.MakeOp(TOpKind::ContourOutside, {-10, -10}, {50, 40});
         t.Run({"BREAK", "5 0", "0 5"});
         t.H->Esc();
     },
     [](T& t, const TMachineRun& Run) {
         StartObj({0, 5});
         for (const Osy& P : std::vector<Osy>{{0, 30}, {40, 30}, {40, 0}, {5, 0}}) AddSeg(P, 0, CoordTol);
         TObjHeader *S = nullptr, *E = nullptr;
         MakeObj(T::PartLayer, S, E);
         // The rest of the outline: one open polyline, from one pick round to the other.
         int Open = 0;
         for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
             if (p->Layer == T::PartLayer) Open += p->Type == ObjPline && EnPline.OpenPline(p);
         std::string F = Open == 1 ? "" : "the outline is not one open polyline\n";
         F += T::OpenFaults(Run, T::ToolD / 2, {S});
         FreeObjList(S, E);
         return F;
     }},
};

void PrintTo(const TRow& R, std::ostream* Os) { *Os << R.Name; }

class OpsEditRows : public OpsEditTest, public ::testing::WithParamInterface<TRow> {};

TEST_P(OpsEditRows, CutAsAsked) {
    const TRow& R = GetParam();
    Glob.AutoRegen = R.AutoRegen;
    TRowUser Step;
    R.Make(*this);
    if (HasFatalFailure()) return;
    const TExported X = Export("row.nc");
    const std::string All = Said + Step.All() + X.All();
    ASSERT_TRUE(X.Written) << All;
    EXPECT_EQ(R.Judge(*this, ReadBack("row.nc")), "") << All;
    if (*R.MustSay) EXPECT_NE(All.find(R.MustSay), std::string::npos) << All;
    for (const std::string& l : TCmdHarness::LogTexts())
        EXPECT_EQ(l.find("gone without a record"), std::string::npos) << l;
}

// The only operation regenerated at EXPORT to no path (its circle SIZEd smaller than the
// tool): no program is written, and the user hears which operation lost its paths, not
// only that there was nothing to machine.
TEST_F(OpsEditTest, ExportNamesTheOperationItsRegenerationLeftWithoutPaths) {
    Circle({30, 25}, 5);
    MakeOp(TOpKind::ContourInside, {0, 0}, {60, 50});
    ASSERT_EQ(OpList.CamCnt, 1);
    TRowUser Step;
    SelectParts();
    Run({"SIZE", "", "2 ?"});
    const TExported X = Export("none.nc");
    EXPECT_FALSE(X.Written);
    const std::string All = Step.All() + X.All();
    EXPECT_NE(All.find("\"Kontura1\" má po regeneraci méně drah než předtím: 1 → 0."), std::string::npos) << All;
    EXPECT_NE(All.find("Program by neobsahoval žádné obrábění"), std::string::npos) << All;
}

INSTANTIATE_TEST_SUITE_P(Rows, OpsEditRows, ::testing::ValuesIn(Rows),
                         [](const ::testing::TestParamInfo<TRow>& I) { return std::string(I.param.Name); });

}  // namespace
