// A contour never takes the tool into a source of its operation: where outlines lie
// closer together than the tool (two parts side by side, the letters of a text, the two
// sides of a stroke narrower than the tool), its paths keep the tool's radius off every
// one of them, and the message names the narrow places it leaves. Each case is typed as
// the user types it, exported, read back by rs274 and held by GEOS against every outline
// of the operation, not only the one a path was made round.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "OpsEditFixture.h"
#include "cam/CamOpList.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "platform/Controls.h"

namespace {

using T = OpsEditTest;
constexpr double D = OpsEditTest::ToolD;
const char* const NarrowText = "Nástroj se nevejde mezi obrysy";

class ContourClearance : public OpsEditTest {
public:
    // A closed outline through the corners, drawn on the part layer.
    static void Poly(const std::vector<Osy>& C) {
        StartObj(C[0]);
        for (size_t i = 1; i < C.size(); ++i) AddSeg(C[i], 0, CoordTol);
        AddSeg(C[0], 0, CoordTol);
        MakeObj(PartLayer, MainVars.DataStart, MainVars.DataEnd);
    }

protected:
    void TearDown() override {
        FreeObjList(LetterStart, LetterEnd);
        OpsEditTest::TearDown();
    }

    // TEXT typed at 10 10 with the style's font (a TrueType family, or the built-in
    // stroke font for an empty name) at the style's default height.
    void TypeText(const char* What, const char* Font) {
        SetBuiltInTextStyles();
        if (*Font) {
            TextStyle.JmFontu = Font;
            TextStyle.Justify = JustifyTrueType;
        }
        Glob.LayerDraw = PartLayer;
        Run({"TEXT", "10 10", What});
        Glob.LayerDraw = 1;
    }
    // The polylines the drawn texts are made of.
    std::vector<const TObjHeader*> Letters() {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (p->Type == ObjText) EnText.Explode(p, false, LetterStart, LetterEnd);
        std::vector<const TObjHeader*> Out;
        for (TObjHeader* p = LetterStart; p; p = p->Next) Out.push_back(p);
        return Out;
    }

    // CONTOUR of everything drawn, the dialog answered for Kind (climb, no allowance or,
    // on the line, minus the tool's radius, no rounding; Leads: tangential lead-in and
    // lead-out); what it told.
    std::string Contour(TOpKind Kind, bool Leads = false) {
        TRowUser U;
        U.OnModal = [&](TForm& F) {
            if (F.Name != "ContourDialog") return;
            F.Find<TControl>(Kind == TOpKind::ContourInside ? "RBtnInside" : "RBtnOutside")->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = Kind == TOpKind::ContourOnLine ? "-1.5" : "0";
            F.Find<TCheckBox>("ChBoxFillet")->Checked = false;
            if (Leads) {
                F.Find<TControl>("RBtnToolTang")->Click();
                F.Find<TCheckBox>("ChBoxTgIn")->Checked = true;
                F.Find<TCheckBox>("ChBoxTgOut")->Checked = true;
                F.Find<TControl>("EditTangRad")->Text = "1";
                F.Find<TControl>("EditTangAngle")->Text = "45";
            }
            F.ClickButton("BitBtnOK");
        };
        Run({"CONTOUR"});
        H->Drag(0, 0, 120, 80);
        Run({""});
        return U.All();
    }

    // The program exported and held against the outlines as Kind asks (no gouge into
    // any of them, the walls the tool reaches cut, every cut its radius off the nearest
    // outline); empty when so.
    std::string Judge(TOpKind Kind, const std::vector<const TObjHeader*>& Outlines) {
        const TExported X = Export("c.nc");
        if (!X.Written) return "nothing written\n" + X.All();
        return Faults(ReadBack("c.nc"), Kind, Outlines);
    }
    // The same for open strokes: every cut lies the tool's radius off the nearest.
    std::string JudgeStrokes(const std::vector<const TObjHeader*>& Strokes) {
        const TExported X = Export("c.nc");
        if (!X.Written) return "nothing written\n" + X.All();
        return OpenFaults(ReadBack("c.nc"), D / 2, Strokes, false);
    }
    static int Paths() { return OpList.CamCnt > 0 ? OpList.Cam[0].ChilCnt : 0; }

private:
    TObjHeader* LetterStart = nullptr;
    TObjHeader* LetterEnd = nullptr;
};

// Two outlines side by side at a gap given in tool diameters: below it the tool does not
// fit between them, and one path goes round both; at it and above, each has its own.
struct TGapRow {
    const char* Shapes;
    double Gap;  // in tool diameters
};
std::vector<TGapRow> GapRows() {
    std::vector<TGapRow> Out;
    for (const char* S : {"RectRect", "CircleCircle", "RectCircle"})
        for (const double G : {0.2, 0.9, 1.0, 1.1, 2.0}) Out.push_back({S, G});
    return Out;
}

class ContourGaps : public ContourClearance, public ::testing::WithParamInterface<TGapRow> {};

TEST_P(ContourGaps, TheOutsideContourKeepsOffBothOutlines) {
    const TGapRow& R = GetParam();
    const std::string S = R.Shapes;
    const double Gap = R.Gap * D;
    // The left one ends at x 30, the right one begins at 30 + Gap.
    if (S.rfind("Rect", 0) == 0)
        Rect({10, 15}, {30, 35});
    else
        Circle({20, 25}, 10);
    if (S.find("Rect", 4) != std::string::npos)
        Rect({30 + Gap, 15}, {50 + Gap, 35});
    else
        Circle({40 + Gap, 25}, 10);
    const std::string Told = Contour(TOpKind::ContourOutside);
    ASSERT_EQ(OpList.CamCnt, 1) << Told;
    EXPECT_EQ(Paths(), R.Gap < 1 ? 1 : 2) << Told;
    EXPECT_EQ(Told.find(NarrowText) != std::string::npos, R.Gap < 1) << Told;
    if (R.Gap < 1) {
        EXPECT_EQ(OpList.Cam[0].Status, 2);
    }
    EXPECT_EQ(Judge(TOpKind::ContourOutside, PartOutlines()), "") << Told;
}

INSTANTIATE_TEST_SUITE_P(Gaps, ContourGaps, ::testing::ValuesIn(GapRows()),
                         [](const ::testing::TestParamInfo<TGapRow>& I) {
                             return std::string(I.param.Shapes) + "_" + std::to_string(int(I.param.Gap * 10)) +
                                    "tenthsOfTheTool";
                         });

// A frame (a rectangle round a rectangular hole) machined inside at a width given in
// tool diameters: below it the tool fits only in the corners (where the frame is √2
// times as wide) and is cut there alone, the narrow sides named; below 1/√2 nothing is
// made and the user is told.
class ContourFrames : public ContourClearance, public ::testing::WithParamInterface<double> {};

TEST_P(ContourFrames, TheInsideContourKeepsOffBothSidesOrIsRefusedByName) {
    const double W = GetParam() * D;
    Rect({10, 10}, {50, 40});
    Rect({10 + W, 10 + W}, {50 - W, 40 - W});
    const std::string Told = Contour(TOpKind::ContourInside);
    EXPECT_EQ(Told.find(NarrowText) != std::string::npos, GetParam() < 1) << Told;
    if (GetParam() < std::sqrt(0.5)) {
        EXPECT_EQ(OpList.CamCnt, 0) << Told;
        EXPECT_NE(Told.find("nevytvoří žádnou dráhu"), std::string::npos) << Told;
        return;
    }
    ASSERT_EQ(OpList.CamCnt, 1) << Told;
    EXPECT_EQ(Paths(), GetParam() < 1 ? 4 : 2) << Told;
    EXPECT_EQ(Judge(TOpKind::ContourInside, PartOutlines()), "") << Told;
}

INSTANTIATE_TEST_SUITE_P(Widths, ContourFrames, ::testing::Values(0.3, 0.9, 1.0, 1.1, 2.0),
                         [](const ::testing::TestParamInfo<double>& I) {
                             return std::to_string(int(I.param * 10)) + "tenthsOfTheTool";
                         });

// Outlines that the tool fits in only in places: the paths go where it fits, keep off
// every outline there, and the narrow places are named.
struct TShapeRow {
    const char* Name;
    std::function<void()> Draw;
    TOpKind Kind;
    bool Narrow;  // the message names narrow places
};
const std::vector<TShapeRow> ShapeRows = {
    // A ring whose hole lies off its centre: its stroke 6.5 wide on the left, 1.5 on the
    // right.
    {"EccentricRingInside", [] {
         T::Circle({30, 25}, 10);
         T::Circle({32.5, 25}, 6);
     }, TOpKind::ContourInside, true},
    // Two squares joined by a bar narrower than the tool: a lobe each.
    {"DumbbellInside",
     [] { ContourClearance::Poly({{10, 10}, {20, 10}, {20, 14}, {26, 14}, {26, 10}, {36, 10}, {36, 20}, {26, 20}, {26, 16}, {20, 16}, {20, 20}, {10, 20}}); },
     TOpKind::ContourInside, false},
    // A C whose mouth is narrower than the tool: the path round it and one in its hollow.
    {"HollowBehindANarrowMouthOutside",
     [] { ContourClearance::Poly({{10, 10}, {40, 10}, {40, 19}, {20, 19}, {20, 21}, {40, 21}, {40, 40}, {10, 40}}); },
     TOpKind::ContourOutside, false},
    // A square with a square island nearer to its side than the tool.
    {"IslandNearTheWallInside", [] {
         T::Rect({10, 10}, {40, 40});
         T::Rect({12, 20}, {22, 30});
     },
     TOpKind::ContourInside, true},
};

class ContourShapes : public ContourClearance, public ::testing::WithParamInterface<TShapeRow> {};

TEST_P(ContourShapes, PathsGoWhereTheToolFits) {
    const TShapeRow& R = GetParam();
    R.Draw();
    const std::string Told = Contour(R.Kind);
    ASSERT_EQ(OpList.CamCnt, 1) << Told;
    EXPECT_EQ(Told.find(NarrowText) != std::string::npos, R.Narrow) << Told;
    EXPECT_EQ(Judge(R.Kind, PartOutlines()), "") << Told;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContourShapes, ::testing::ValuesIn(ShapeRows),
                         [](const ::testing::TestParamInfo<TShapeRow>& I) { return I.param.Name; });

// Texts of letter pairs at the style's default height, machined outside: in a TrueType
// face every letter is a closed outline; in the stroke font every stroke an open one.
struct TTextRow {
    const char* Text;
    const char* Font;
    TOpKind Kind;
};
std::vector<TTextRow> TextRows() {
    std::vector<TTextRow> Out;
    // (Two Ts of the TrueType face overlap: a part the even-odd judge cannot take.)
    for (const char* S : {"LL", "AV", "rn", "Wo", "Ly"}) Out.push_back({S, "DejaVu Sans", TOpKind::ContourOutside});
    for (const char* S : {"LL", "AV", "rn", "Wo", "TT", "st"}) {
        Out.push_back({S, "", TOpKind::ContourOutside});
        Out.push_back({S, "", TOpKind::ContourInside});
    }
    return Out;
}

class ContourTexts : public ContourClearance, public ::testing::WithParamInterface<TTextRow> {};

TEST_P(ContourTexts, NoLetterIsCutInto) {
    const TTextRow& R = GetParam();
    TypeText(R.Text, R.Font);
    const std::string Told = Contour(R.Kind);
    // With a 3 mm tool the strokes of a 5 mm text stand closer than the tool: named.
    EXPECT_NE(Told.find(NarrowText), std::string::npos) << Told;
    // Where the tool fits nowhere, nothing is made, and the message says so.
    if (OpList.CamCnt == 0) {
        EXPECT_NE(Told.find("nevytvoří žádnou dráhu"), std::string::npos) << Told;
        return;
    }
    const std::vector<const TObjHeader*> L = Letters();
    ASSERT_FALSE(L.empty());
    EXPECT_EQ(*R.Font ? Judge(R.Kind, L) : JudgeStrokes(L), "") << Told;
}

INSTANTIATE_TEST_SUITE_P(Texts, ContourTexts, ::testing::ValuesIn(TextRows()),
                         [](const ::testing::TestParamInfo<TTextRow>& I) {
                             return std::string(I.param.Text) + (*I.param.Font ? "_TrueType" : "_Stroke") +
                                    (I.param.Kind == TOpKind::ContourInside ? "_Inside" : "_Outside");
                         });

// The tangential leads keep off the other letters as well.
TEST_F(ContourClearance, LeadsKeepOffTheNextLetter) {
    TypeText("LL", "DejaVu Sans");
    const std::string Told = Contour(TOpKind::ContourOutside, true);
    ASSERT_EQ(OpList.CamCnt, 1) << Told;
    const TExported X = Export("c.nc");
    ASSERT_TRUE(X.Written) << X.All();
    TPartJob Job;
    Job.Outlines = Letters();
    Job.Tools = {{1, TToolShape::Cylinder(D)}};
    Job.Deepest = 1;
    Job.WasteInside = false;
    const TPartReport Rep = CheckAgainstPart(ReadBack("c.nc"), Job);
    EXPECT_TRUE(Rep.Faults.empty()) << Rep.Gouge << " mm at " << Rep.GougeAt << "\n" << Told;
}

// The strokes of the stroke font machined on their line (an allowance of minus the
// tool's radius): each stroke is its own path, not a contour refused for want of one.
TEST_F(ContourClearance, StrokeTextOnTheLineFollowsItsStrokes) {
    TypeText("LT", "");
    const std::string Told = Contour(TOpKind::ContourOnLine);
    ASSERT_EQ(OpList.CamCnt, 1) << Told;
    const TExported X = Export("c.nc");
    ASSERT_TRUE(X.Written) << X.All();
    EXPECT_EQ(OpenFaults(ReadBack("c.nc"), 0, Letters()), "") << Told;
}

// A letter whose strokes are all narrower than the tool, machined inside: nothing is
// made, and the user is told that the tool makes no path.
class NarrowLetters : public ContourClearance, public ::testing::WithParamInterface<const char*> {};

TEST_P(NarrowLetters, AreRefusedInsideByName) {
    TypeText(GetParam(), "DejaVu Sans");
    const std::string Told = Contour(TOpKind::ContourInside);
    EXPECT_EQ(OpList.CamCnt, 0) << Told;
    EXPECT_NE(Told.find("nevytvoří žádnou dráhu"), std::string::npos) << Told;
}

INSTANTIATE_TEST_SUITE_P(Letters, NarrowLetters, ::testing::Values("O", "T", "e"));

}  // namespace
