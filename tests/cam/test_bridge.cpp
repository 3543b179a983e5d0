// BRIDGE: gaps cut into tool paths.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "ContourFixture.h"
#include "cam/CamOpList.h"
#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/MainVars.h"
#include "core/ParText.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "formats/SafeFile.h"
#include "output/NcOut.h"
#include "shell/Main.h"
#include "support/GcodeCfgText.h"
#include "support/NcPartCheck.h"
#include "tools/ToolLibFile.h"

namespace {

class BridgeTest : public ContourTest {
protected:
    // The ends of the open pieces on layer La.
    static std::vector<Osy> Ends(int La) {
        std::vector<Osy> E;
        for (TObjHeader* p : Drawing())
            if (p->Layer == La && p->Type == ObjPline && !(AsPline(p)->PlineFlags & PlineClosed)) {
                E.push_back(AsPline(p)->S);
                E.push_back(PlineEndPt(p));
            }
        return E;
    }
};

TEST_F(BridgeTest, GapEndsAtHalfTheWidthPlusTheToolRadius) {
    SetTool(1, 3);
    AddRect({0, 0}, {20, 20}, true);
    ContourSide("out");
    ASSERT_EQ(OpList.CamCnt, 1);
    R->ExpectMessage(mrYes, Msg[126] + "Kontura1\r\n" + Msg[127]);
    Run({"BRIDGE", "2", "10 -1.5"});
    // The operation stays listed, its paths the pieces the bridge left; it is not
    // regenerated any more (that would close the gap).
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_TRUE(OpList.Cam[0].Fixed);
    EXPECT_EQ(H->Form().ListBoxOps->Items, std::vector<std::string>{"Kontura1"});
    EXPECT_EQ(Childs(0).size(), 1u);
    EXPECT_EQ(DeadOpLink(), "");
    EXPECT_EQ(H->Prompt(), Prompt[6]);
    const Osy F{10, -1.5};
    int AtGap = 0;
    for (const Osy& E : Ends(1))
        if (std::fabs(Dist(E, F) - 2.5) < 1e-6) ++AtGap;
    EXPECT_EQ(AtGap, 2);
    for (TObjHeader* p : Drawing())
        if (p->Layer == 1 && !(AsPline(p)->PlineFlags & PlineClosed))
            for (const Osy& Q : SamplePath(p)) EXPECT_GT(Dist(Q, F), 2.5 - 1e-6);
    // Off every path: nothing changes and the next position is asked for.
    const size_t Count = Drawing().size();
    Run({"50 50"});
    EXPECT_EQ(Drawing().size(), Count);
    EXPECT_EQ(H->Prompt(), Prompt[6]);
    // An empty Enter ends the command.
    Run({""});
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong pickpoint (2)"));
    EXPECT_TRUE(R->Done());
}

TEST_F(BridgeTest, NoKeepsTheOperationAndEndsTheCommand) {
    AddRect({0, 0}, {20, 20}, true);
    ContourSide("out");
    R->ExpectMessage(mrNo, Msg[126]);
    Run({"BRIDGE", "2", "10 -1"});
    EXPECT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(Childs(0).size(), 1u);
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:No"));
}

TEST_F(BridgeTest, BridgedOperationKeepsItsLayerAndTheOthersTheirs) {
    // Operation 0 on layer 1, operation 1 on layer 2; one-layer-per-operation mode.
    SetTool(2, 2);
    AddRect({0, 0}, {20, 20}, true);
    ContourSide("out");
    Glob.LayerDraw = 2;
    AddRect({50, 0}, {70, 20}, true);
    ContourSide("out");
    Glob.LayerDraw = 1;
    Glob.AutoLayNum = true;
    R->ExpectMessage(mrYes, Msg[126]);
    Run({"BRIDGE", "2", "10 -1", ""});
    ASSERT_EQ(OpList.CamCnt, 2);
    EXPECT_TRUE(OpList.Cam[0].Fixed);
    EXPECT_FALSE(OpList.Cam[1].Fixed);
    EXPECT_EQ(OpList.Cam[0].La1, 1);
    EXPECT_EQ(OpList.Cam[1].La1, 2);
    EXPECT_EQ(Childs(1)[0]->Layer, 2);
    EXPECT_FALSE(Ends(1).empty());  // the bridged paths stay on their own layer
    const size_t FirstEnds = Ends(1).size();
    // A second bridge on the bridged operation asks nothing; UNDO twice gives back the
    // operation as it was, regenerated again by its sources.
    Run({"BRIDGE", "2", "10 21", ""});
    EXPECT_TRUE(R->Done());
    EXPECT_GT(Ends(1).size(), FirstEnds);
    // Its dialog is not offered: its OK would build the paths anew.
    const std::vector<TObjHeader*> Before = Drawing();
    OpList.Index = 0;
    R->ExpectMessage(mrOk, Msg[126] + "Kontura1\r\n" + Msg[127]);
    Run({"OPEDIT"});
    EXPECT_TRUE(R->Done());
    EXPECT_EQ(Drawing(), Before);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:CamOpEdit refused, paths kept as made (OpNum:0, OpName:Kontura1)"));
    Run({"UNDO", "UNDO"});
    ASSERT_EQ(OpList.CamCnt, 2);
    EXPECT_FALSE(OpList.Cam[0].Fixed);
    EXPECT_TRUE(Ends(1).empty());
    EXPECT_EQ(DeadOpLink(), "");
}

// A width that does not read, or is not above 0, is asked for again; nothing typed ends.
TEST_F(BridgeTest, InvalidWidthIsAskedForAgain) {
    Run({"BRIDGE", "x"});
    EXPECT_EQ(MainVars.ComCnt, 0);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong pickpoint (X)"));
    Run({"0"});
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong bridge with (0)"));
    EXPECT_EQ(H->Prompt(), Prompt[5].substr(0, Prompt[5].size() - 1) + " (číslo větší než 0)>");
    Run({""});
    EXPECT_EQ(MainVars.ComCnt, -1);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Wrong pickpoint ()"));
}

// ---- Bridges on closed paths, measured on the program ----
//
// A closed path starts where the user cannot see it. Whether the bridge is picked on
// that start, a hair or a millimetre beside it, or far from it, the program exported
// leaves one bridge of the typed width between the part and the waste: measured with
// GEOS on the moves the interpreter replays, half way through the cut.

constexpr int PartLayer = LayerOrig;
constexpr Extended Cutter = 3, Width = 2;

// A path position along a polyline: the point at distance S from its start.
Osy PointAlong(const TObjHeader* P, Extended S) {
    Osy A = AsPline(P)->S;
    for (int32_t i = 0; i < PlineSegCount(P); ++i) {
        const TPlineSeg& g = PlineSegs(P)[i];
        Osy C;
        Extended R = 0;
        if (std::fabs(g.Alfa) > CoordTol) ArcCenter(A, g.E, g.Alfa, C, R);
        const Extended Len = R > 0 ? std::fabs(g.Alfa) * R : Dist(A, g.E);
        if (S <= Len || i + 1 == PlineSegCount(P)) {
            const Extended t = Len > 0 ? std::min<Extended>(S / Len, 1) : 0;
            if (R == 0) return {A.x + (g.E.x - A.x) * t, A.y + (g.E.y - A.y) * t};
            const Extended a = std::atan2(A.y - C.y, A.x - C.x) + g.Alfa * t;
            return {C.x + R * std::cos(a), C.y + R * std::sin(a)};
        }
        S -= Len;
        A = g.E;
    }
    return A;
}

// A point as typed, to the nanometre.
std::string Typed(const Osy& P) {
    char b[80];
    std::snprintf(b, sizeof b, "%.9Lf %.9Lf", P.x, P.y);
    return b;
}

// A letter "O" of the stroke font, 8 mm high, as the closed polyline of its stroke.
TObjHeader* LetterO(Osy At, int La) {
    WorkText = ParText{};
    WorkText.Text = "O";
    WorkText.JmFontu = IntFontName;
    WorkText.Vyska = 8;
    WorkText.WidthFactor = 1;
    WorkText.Origin = At;
    TObjHeader *ts = nullptr, *te = nullptr;
    EnText.Add(uint8_t(La), ts, te, false);
    TObjHeader *ps = nullptr, *pe = nullptr;
    EnText.Explode(ts, false, ps, pe);
    FreeObjList(ts, te);
    TObjHeader* O = ps;
    UnlinkObj(O, ps, pe);
    FreeObjList(ps, pe);
    O->Layer = uint8_t(La);
    EnPline.OpenPline(O);
    EXPECT_TRUE(AsPline(O)->PlineFlags & PlineClosed);
    return AppendObj(O, MainVars.DataStart, MainVars.DataEnd);
}

TObjHeader* Circle(Osy C, Extended R) {
    EnPline.CircleAdd(C, R, PartLayer, MainVars.DataStart, MainVars.DataEnd);
    return MainVars.DataEnd;
}

struct TLoopRow {
    const char* Name;
    std::function<TObjHeader*(Osy)> Part;  // the part drawn at an offset
    bool Inside = false;                   // contoured inside (the slug is the waste)
    bool Leads = false;                    // with lead arcs
};
void PrintTo(const TLoopRow& R, std::ostream* Os) { *Os << R.Name; }

const TLoopRow LoopRows[] = {
    {"Circle", [](Osy O) { return Circle(O, 5); }},
    {"Rectangle",
     [](Osy O) {
         EnPline.RectangleAdd(O, {O.x + 20, O.y + 10}, PartLayer, MainVars.DataStart, MainVars.DataEnd);
         return MainVars.DataEnd;
     }},
    {"LetterO", [](Osy O) { return LetterO(O, PartLayer); }},
    {"HoleInside", [](Osy O) { return Circle(O, 8); }, true},
    {"CircleWithLeadArcs", [](Osy O) { return Circle(O, 5); }, false, true},
};

// Where the picks go: the seam of the path's loop (its start; with lead arcs, where the
// lead-in meets the loop), a hair and a millimetre on either side, and half way round.
struct TPick {
    const char* Name;
    Extended Beside;  // mm along the loop from its seam; NAN: half way round
};
const TPick Picks[] = {{"at the start", 0},   {"a hair ahead", 1e-4L}, {"a hair behind", -1e-4L},
                       {"1 mm ahead", 1},     {"1 mm behind", -1},     {"far from it", NAN}};

// A 3 mm cutter on tool layer 1 cutting 1 mm deep; the program's G-code settings
// written; the part layer shown.
class BridgeProgramTest : public ContourTest {
protected:
    void SetUp() override {
        ContourTest::SetUp();
        InitMaterial();
        WriteFile("Gcode.cfg", GcodeCfgText());
        SafeFileDiskFree = [](const std::string&) { return int64_t(1) << 40; };
        Glob.SpolParObr.PrejezdNadMat = 5;
        Glob.SpolParObr.PrejezdNadUpin = 10;
        Glob.SpolParObr.DepthToPlunge = 0.5L;
        Glob.TabLayer[PartLayer].Show = true;
        SetTool(1, Cutter);
        TTool& T = Glob.Tool[1];
        T.Tnum = 1;
        T.Obrob = CelyPruchod;
        T.Pruchod.fill(TPruchod{-1, -1, 10, 12000});
        T.Pruchod[1].Hloubka = 1;
        for (TToolPlunge& p : T.Material.Zapich) {
            p.Method = 0;
            p.FeedTime = 2;
            p.FeedPercent = false;
        }
    }
    // The program written and replayed.
    TMachineRun Program() {
        const std::string Nc = Dir() + "/job.nc";
        // Nothing to tell: an error list shown would fail the test.
        EXPECT_TRUE(TellWrite(SaveNc(Nc, true)));
        const TMachineRun Run = RunOnMachine(Nc, Dir());
        EXPECT_TRUE(Run.Ok) << Run.Messages;
        return Run;
    }
    // The job of the program against the parts.
    static TPartJob Job(std::vector<const TObjHeader*> Parts, bool WasteInside) {
        TPartJob J;
        J.Outlines = std::move(Parts);
        J.WasteInside = WasteInside;
        J.Tools = {{1, TToolShape::Cylinder(double(Cutter))}};
        J.Deepest = 1;
        return J;
    }
};

class BridgeOnLoopTest : public BridgeProgramTest, public ::testing::WithParamInterface<TLoopRow> {
protected:
    // The selected parts contoured as the row says.
    void ContourParts(const TLoopRow& Row) {
        Contour([=](TForm& F) {
            F.Find<TControl>(Row.Inside ? "RBtnInside" : "RBtnOutside")->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = "0";
            if (!Row.Leads) return;
            F.Find<TControl>("RBtnToolTang")->Click();
            F.Find<TCheckBox>("ChBoxTgIn")->Checked = true;
            F.Find<TCheckBox>("ChBoxTgOut")->Checked = true;
            F.Find<TControl>("EditTangRad")->Text = "2";
            F.Find<TControl>("EditTangAngle")->Text = "90";
        });
        ASSERT_TRUE(R->Done());
        ASSERT_EQ(OpList.CamCnt, 1);
    }
};

// One part for each pick, side by side, contoured together; each path bridged at its
// pick; one program.
TEST_P(BridgeOnLoopTest, LeavesOneBridgeOfTheTypedWidthWhereverTheLoopStarts) {
    const TLoopRow& Row = GetParam();
    std::vector<TObjHeader*> Parts;
    for (size_t k = 0; k < std::size(Picks); ++k) {
        Parts.push_back(Row.Part({40.0L * Extended(k), 0}));
        Parts.back()->Flags |= FlagSelected;
    }
    ContourParts(Row);
    const std::vector<TObjHeader*> Paths = Childs(0);
    ASSERT_EQ(Paths.size(), Parts.size());
    std::vector<Osy> At;
    for (size_t k = 0; k < Parts.size(); ++k) {
        // The path round part k: the one nearest to it.
        const Extended X = 40.0L * Extended(k);
        const TObjHeader* Path = *std::min_element(Paths.begin(), Paths.end(), [&](auto* a, auto* b) {
            return std::fabs(AsPline(a)->S.x - X) < std::fabs(AsPline(b)->S.x - X);
        });
        // The loop runs from position A to B of the path (the lead arcs lie outside it).
        Extended A = 0, B = EnPline.Length(Path);
        if (Row.Leads) {
            const int32_t n = PlineSegCount(Path);
            A = EnPline.DistOnPline(Path, 0, PlineSegs(Path)[0].E);
            B = EnPline.DistOnPline(Path, n - 1, PlineSegStart(Path, n - 1));
        }
        const Extended Beside = Picks[k].Beside;
        At.push_back(PointAlong(Path, std::isnan(Beside) ? (A + B) / 2 : Beside >= 0 ? A + Beside : B + Beside));
    }
    R->ExpectMessage(mrYes, Msg[126]);
    for (const Osy& P : At) Run({"BRIDGE", "2", Typed(P), ""});
    ASSERT_TRUE(R->Done());
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_TRUE(OpList.Cam[0].Fixed);
    const TMachineRun Run = Program();
    const TPartReport Rep = CheckAgainstPart(Run, Job({Parts.begin(), Parts.end()}, Row.Inside));
    EXPECT_TRUE(Rep.Faults.empty()) << Rep.Faults.front();
    for (size_t k = 0; k < Parts.size(); ++k) {
        const std::vector<double> W = UncutBridges(Run, Job({Parts[k]}, Row.Inside));
        ASSERT_EQ(W.size(), 1u) << Picks[k].Name << ": " << ::testing::PrintToString(W);
        // Round a corner the middle of the cut is longer than the typed width.
        EXPECT_GE(W[0], double(Width) - 0.001) << Picks[k].Name;
        EXPECT_LE(W[0], double(Width) + 0.35) << Picks[k].Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, BridgeOnLoopTest, ::testing::ValuesIn(LoopRows),
                         [](const auto& I) { return std::string(I.param.Name); });

// A width whose gap would take the whole path makes no bridge: before anything changes
// (the operation is not offered for removal) the width is asked for again below the
// largest that leaves some of the path.
TEST_F(BridgeTest, AWidthThatWouldTakeTheWholePathIsAskedForAgain) {
    SetTool(1, 3);
    TObjHeader* Part = AddRect({10, 10}, {20, 20}, true);
    Part->Layer = LayerOrig;
    Glob.TabLayer[LayerOrig].Show = true;
    ContourSide("out");
    ASSERT_EQ(OpList.CamCnt, 1);
    const TObjHeader* Path = Childs(0)[0];
    const size_t Count = Drawing().size();
    // From the middle of the bottom side (15, 8.5) the far corners of the path lie
    // hypot(5, 11.5) + 1.5 mm away: a gap of 2 * hypot(5, 11.5) takes it all.
    const std::string Asked = "Šířka můstku (číslo větší než 0 a menší než 25,079 mm)>";
    for (const char* W : {"26", "50"}) {
        Run({"BRIDGE", W, "15 8.5"});
        EXPECT_EQ(H->Prompt(), Asked) << W;
        EXPECT_TRUE(TCmdHarness::LogHas("Err:Bridge wider than the path (" + std::string(W) + ")"));
        EXPECT_FALSE(TCmdHarness::LogHas("Sys:Bridge pos X:15 Y:8.5)"));
        ASSERT_EQ(OpList.CamCnt, 1);
        EXPECT_EQ(Childs(0)[0], Path);
        EXPECT_EQ(Drawing().size(), Count);
        H->Esc();
    }
    // Below the limit the bridge is made.
    R->ExpectMessage(mrYes, Msg[126]);
    Run({"BRIDGE", "26", "15 8.5", "25", "15 8.5"});
    EXPECT_TRUE(OpList.Cam[0].Fixed);
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Bridge pos X:15 Y:8.5)"));
    EXPECT_EQ(Ends(1).size(), 2u);  // the far side of the path, from corner to corner
    EXPECT_TRUE(R->Done());
}

// A path the tool's radius covers from any point of it takes no bridge at all: the
// position is asked for again and nothing changes.
TEST_F(BridgeTest, APathNoBridgeFitsOnIsRefused) {
    SetTool(1, 3);
    TObjHeader* Stroke = AddLine({0, 0}, {1, 0}, false);
    Run({"BRIDGE", "0.5", "0.5 0"});
    EXPECT_EQ(H->Prompt(), "Poloha můstku (bod dráhy, na kterou se můstek vejde)>");
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Bridge wider than the path (0.5)"));
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_EQ(Drawing()[0], Stroke);
}

// As a new user makes it: a circle drawn, contoured outside with a 3 mm cutter, BRIDGE 2
// clicked where the quadrant snap puts the pointer (3 o'clock, the path's start), EXPORT:
// the program the interpreter replays leaves a 2 mm bridge.
TEST_F(BridgeProgramTest, ABridgeClickedAtTheQuadrantOfAContouredCircleHolds) {
    Glob.LayerDraw = PartLayer;
    Run({"CIRCLE", "0 0", "5"});
    Glob.LayerDraw = 1;
    R->ExpectModal("ContourDialog", [](TForm& F) {
        F.Find<TControl>("RBtnOutside")->Click();
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    Run({"CONTOUR"});
    H->Drag(-10, -10, 10, 10);
    Run({""});
    ASSERT_EQ(OpList.CamCnt, 1);
    R->ExpectMessage(mrYes, Msg[126]);
    Run({"BRIDGE", "2"});
    H->Pick(6.5, 0);
    H->Esc();
    R->ExpectSave(InDir("circle.nc"));
    Run({"EXPORT"});
    EXPECT_TRUE(R->Done());
    const TMachineRun Run = RunOnMachine(InDir("circle.nc"), Dir());
    ASSERT_TRUE(Run.Ok) << Run.Messages;
    const TObjHeader* Part = Drawing().front();
    const TPartReport Rep = CheckAgainstPart(Run, Job({Part}, false));
    EXPECT_TRUE(Rep.Faults.empty()) << Rep.Faults.front();
    const std::vector<double> W = UncutBridges(Run, Job({Part}, false));
    ASSERT_EQ(W.size(), 1u) << ::testing::PrintToString(W);
    // 2 mm where the middle of the cut runs round the circle of radius 6.5.
    EXPECT_NEAR(W[0], 2.024, 0.002);
}

}  // namespace
