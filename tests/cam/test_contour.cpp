// CONTOUR and the contour builder, judged by distances, crossings and Clipper's areas.
#include <algorithm>
#include <cmath>

#include "ContourFixture.h"
#include "cam/CamOpList.h"
#include "cam/ContourDg.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniPoint.h"
#include "core/UniText.h"
#include "shell/ProgramFolder.h"
#include "shell/Main.h"

namespace {

// Every path lies at D from the line source, is closed and does not cross itself.
void ExpectAtDistance(const TObjHeader* Src, const std::vector<TObjHeader*>& Paths, Extended D) {
    // ASSERT_NEAR inside this loop returns only from the helper on failure, so the calling test
    // carries on and reports its own later checks as well.
    for (const TObjHeader* P : Paths) {
        ASSERT_EQ(P->Type, ObjPline);
        EXPECT_TRUE(AsPline(P)->PlineFlags & PlineClosed);
        EXPECT_FALSE(SelfCrossing(P));
        // Each sampled point is measured against the source's lines, so any corner arc, lead or
        // stray segment that drifts off the offset shows up as a miss of more than 1e-6.
        for (const Osy& Q : SamplePath(P)) ASSERT_NEAR(double(DistToLines(Src, Q)), double(D), 1e-6);
    }
}

// With the default tool on layer 1 the offset is 1, so the path is four straight sides of 10
// joined by four quarter arcs of radius 1. The enclosed area is 100 + 4·10·1 + π ≈ 143.14, which
// is what Clipper's round offset should give.
TEST_F(ContourTest, SquareOutsideIsFourSidesAndFourCornerArcsStartingAtAnArc) {
    TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
    ContourSide("out");
    ASSERT_EQ(OpList.CamCnt, 1);
    const TCamOp& Op = OpList.Cam[0];
    EXPECT_EQ(Op.Name, "Kontura1");
    EXPECT_EQ(Op.Status, 0);
    EXPECT_EQ(Op.La1, 1);
    EXPECT_EQ(Parents(0), std::vector<TObjHeader*>{Sq});
    const std::vector<TObjHeader*> Paths = Childs(0);
    ASSERT_EQ(Paths.size(), 1u);
    const TObjHeader* P = Paths[0];
    EXPECT_EQ(P->Layer, 1);
    ASSERT_EQ(PlineSegCount(P), 8);
    int Arcs = 0;
    for (int i = 0; i < 8; ++i) {
        const TPlineSeg& S = PlineSegs(P)[i];
        // Alfa is the segment's sweep angle; anything beyond CoordTol counts as an arc, and zero
        // means a straight side.
        if (std::fabs(S.Alfa) > CoordTol) {
            ++Arcs;
            EXPECT_NEAR(double(std::fabs(S.Alfa)), double(GeomPi / 2), 1e-9);
            EXPECT_NEAR(double(SegRadius(PlineSegStart(P, i), S.E, S.Alfa)), 1.0, 1e-9);
        }
    }
    EXPECT_EQ(Arcs, 4);
    EXPECT_GT(std::fabs(PlineSegs(P)[0].Alfa), CoordTol);  // starts with a corner arc
    ExpectAtDistance(Sq, Paths, 1);
    EXPECT_NEAR(double(std::fabs(PathArea(P))), double(ClipperOffsetArea(Sq, 1)), 1e-3);
    // Climb milling outside runs clockwise.
    EXPECT_LT(PathArea(P), 0);
    // The path is appended at the end of the drawing list, and the command clears the source's
    // selection.
    EXPECT_EQ(MainVars.DataEnd, P);
    EXPECT_FALSE(Sq->Flags & FlagSelected);
}

TEST_F(ContourTest, SidesAndAllowance) {
    struct TCase {
        const char* Side;
        const char* Allowance;
        Extended ToolDiam;
        size_t Paths;
        Extended Dist;
    } Cases[] = {
        {"in", "0", 2, 1, 1},
        {"both", "0", 2, 2, 1},
        {"out", "0,5", 3, 1, 2},  // tool radius 1.5 plus 0.5
        {"in", "0.5", 3, 1, 2},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Side) + " " + C.Allowance);
        SetTool(1, C.ToolDiam);
        TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
        ContourSide(C.Side, C.Allowance);
        const int Op = OpList.CamCnt - 1;
        ASSERT_EQ(Childs(Op).size(), C.Paths);
        ExpectAtDistance(Sq, Childs(Op), C.Dist);
        // Both "0,5" and "0.5" must read as 0.5, so a comma is accepted as the decimal separator.
        // For "0" the second character is the terminator, so the expected allowance is 0.
        EXPECT_NEAR(double(OpList.Cam[Op].Pridavek), C.Allowance[0] == '0' && C.Allowance[1] ? 0.5 : 0, 1e-12);
        for (const TObjHeader* P : Childs(Op)) {
            // The source square encloses 100, so a path is treated as inner when its area is
            // smaller. For example, inside at distance 1 gives 8·8 = 64, while outside gives more
            // than 100.
            const bool Inner = std::fabs(PathArea(P)) < 100;
            // Inner paths are compared with Clipper's area for a negative offset, outer paths with
            // the positive one.
            EXPECT_NEAR(double(std::fabs(PathArea(P))), double(ClipperOffsetArea(Sq, Inner ? -C.Dist : C.Dist)), 1e-3);
        }
    }
    // Each of the four cases adds one operation, and the names are numbered in order of creation.
    EXPECT_EQ(OpList.Cam[3].Name, "Kontura4");
}

// A line of length 10 cut on both sides gives one closed slot: two sides of 10 at distance 1 and
// two half circles of radius 1. Its area is therefore 10·2 + π·1² = 20 + π.
TEST_F(ContourTest, OpenLineWithBothSidesIsOneClosedSlot) {
    TObjHeader* L = AddLine({0, 0}, {10, 0}, true);
    ContourSide("both");
    const std::vector<TObjHeader*> Paths = Childs(0);
    ASSERT_EQ(Paths.size(), 1u);
    const TObjHeader* P = Paths[0];
    int HalfCircles = 0;
    for (int i = 0; i < PlineSegCount(P); ++i)
        if (std::fabs(std::fabs(PlineSegs(P)[i].Alfa) - GeomPi) < 1e-9) ++HalfCircles;
    EXPECT_EQ(HalfCircles, 2);
    ExpectAtDistance(L, Paths, 1);
    EXPECT_NEAR(double(std::fabs(PathArea(P))), 20 + GeomPi, 1e-3);
}

// Cutting the 10×10 hole at distance 1 leaves an 8×8 square with sharp corners, so its area is
// exactly 64 with no arc term.
TEST_F(ContourTest, HoleWithReversIsCutFirstFromTheOtherSide) {
    TObjHeader* Outer = AddRect({0, 0}, {20, 20}, true);
    TObjHeader* Hole = AddRect({5, 5}, {15, 15}, true);
    ContourSide("out");
    const std::vector<TObjHeader*> Paths = Childs(0);
    ASSERT_EQ(Paths.size(), 2u);
    // The hole's path comes first in the drawing and lies inside the hole.
    EXPECT_NEAR(double(std::fabs(PathArea(Paths[0]))), 64, 1e-9);
    EXPECT_NEAR(double(std::fabs(PathArea(Paths[1]))), double(ClipperOffsetArea(Outer, 1)), 1e-3);
    ExpectAtDistance(Hole, {Paths[0]}, 1);
    EXPECT_EQ(Parents(0).size(), 2u);
}

// A tool of diameter 4 around a point gives a circle of radius 2. LayerDraw is reset to 1
// afterwards so the later tests draw on layer 1 again.
TEST_F(ContourTest, PointContourLiesOnTheContourLayer) {
    EnPoint.Add({3, 4}, 1, MainVars.DataStart, MainVars.DataEnd)->Flags |= FlagSelected;
    SetTool(2, 4);
    Glob.LayerDraw = 2;
    ContourSide("out");
    Glob.LayerDraw = 1;
    ASSERT_EQ(Childs(0).size(), 1u);
    EXPECT_EQ(Childs(0)[0]->Layer, 2);
    for (const Osy& Q : SamplePath(Childs(0)[0])) EXPECT_NEAR(double(Dist(Q, {3, 4})), 2.0, 1e-9);
}

// Cancelling the dialog must leave no operation and no new object; only the square itself remains.
TEST_F(ContourTest, CancelLeavesTheListAndBadValuesAreRefused) {
    AddRect({0, 0}, {10, 10}, true);
    R->ExpectModal("ContourDialog", mrCancel);
    H->Enter("CONTOUR");
    H->Enter("");
    EXPECT_EQ(OpList.CamCnt, 0);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 1);

    struct TCase {
        const char* Edit;
        const char* Log;
        int MsgNo;
    } Cases[] = {{"EditDepth", "Err:Wrong depth (x)", 106}, {"EditPridavek", "Err:Wrong stock (x)", 41}};
    // Each case selects the square again, types "x" into one edit, and expects that case's message
    // and log line with no operation created.
    for (const TCase& C : Cases) {
        MainVars.DataStart->Flags |= FlagSelected;
        R->ExpectModal("ContourDialog", [&C](TForm& F) {
            F.Find<TControl>(C.Edit)->Text = "x";
            return mrOk;
        });
        R->ExpectMessage(mrOk, Msg[C.MsgNo]);
        Run({"CONTOUR", ""});
        EXPECT_TRUE(TCmdHarness::LogHas(C.Log));
        EXPECT_EQ(OpList.CamCnt, 0);
    }
    // No tool on the layer.
    MainVars.DataStart->Flags |= FlagSelected;
    // A tool type of -1 on layer 1 leaves the layer without a tool, so the command refuses to
    // build.
    Glob.Tool[1].ToolType = -1;
    R->ExpectModal("ContourDialog", mrOk);
    R->ExpectMessage(mrOk, Msg[40]);
    Run({"CONTOUR", ""});
    EXPECT_EQ(OpList.CamCnt, 0);
    EXPECT_TRUE(R->Done());
}

// Crossing sources: the confirmation dialog asks first; "Ano" goes on to the contour
// dialog, "Ne" or Escape ends the command without an operation.
TEST_F(ContourTest, CrossingSourcesAskTheConfirmationDialogWhoseAnswerDecides) {
    struct TCase {
        const char* Button;  // nullptr: the dialog is closed by Escape
        int Ops;
    };
    Extended X = 0;
    // Each case draws a fresh pair of overlapping squares 100 further right, so the crossings of
    // earlier cases cannot influence it.
    for (const TCase& C : {TCase{"BitBtnYes", 1}, TCase{"BitBtnNo", 0}, TCase{nullptr, 0}}) {
        SCOPED_TRACE(C.Button ? C.Button : "Escape");
        const int32_t Before = OpList.CamCnt;
        AddRect({X, 0}, {X + 10, 10}, true);
        AddRect({X + 5, 5}, {X + 15, 15}, true);
        X += 100;
        Mark();
        std::string Asked;
        // The dialog's return value is always mrCancel; only the button clicked, or no click at
        // all, decides the outcome.
        R->ExpectModal("ConfirmDialog", [&Asked, &C](TForm& F) {
            Asked = F.Caption;
            if (C.Button) F.ClickButton(C.Button);
            return mrCancel;
        });
        if (C.Ops) {
            R->ExpectModal("ContourDialog", [](TForm& F) {
                F.ClickButton("BitBtnOK");
                return mrOk;
            });
            // The paths of crossing sources cross too: the builder reports them after.
            R->ExpectMessage(mrOk, Msg[46]);
        }
        H->Enter("CONTOUR");
        H->Enter("");
        const std::vector<std::string> Log = NewLog();
        // "Usr:no" is logged once both for the No button and for Escape, and not at all when the
        // answer is yes.
        EXPECT_EQ(std::count(Log.begin(), Log.end(), "Usr:no"), C.Ops ? 0 : 1);
        EXPECT_EQ(Asked, Msg[70]);
        EXPECT_EQ(OpList.CamCnt, Before + C.Ops);
        // A ComCnt of -1 shows that the command has ended in every case, including the one that
        // went on to build.
        EXPECT_EQ(MainVars.ComCnt, -1);
        EXPECT_TRUE(R->Done());
    }
}

// Two squares cut on both sides give four paths, stored as one group that is the operation's only
// child. OPDELETE removes that whole group, leaves the two squares, and the list check returns an
// empty string for a consistent list.
TEST_F(ContourTest, GroupedPathsAreOneChildThatDeletingRemovesWhole) {
    Glob.ContGroup = true;
    AddRect({0, 0}, {10, 10}, true);
    AddRect({20, 0}, {30, 10}, true);
    ContourSide("both");
    ASSERT_EQ(Childs(0).size(), 1u);
    TObjHeader* G = Childs(0)[0];
    EXPECT_EQ(G->Type, ObjGroup);
    EXPECT_EQ(AsGroup(G)->Count, 4);
    EXPECT_EQ(MainVars.DataEnd, G);
    H->Form().ListBoxOps->ChooseItem(0);
    Run({"OPDELETE"});
    EXPECT_EQ(OpList.CamCnt, 0);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 2);
    EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
}

// "P" at the selection prompt brings back the objects of the previous CONTOUR.
TEST_F(ContourTest, PreviousSelectionComesBackWithP) {
    TObjHeader* A = AddRect({0, 0}, {10, 10}, true);
    ContourSide("out");
    // AddRect with true selects the new square, so the answer "P" must add the earlier source to
    // what is already selected.
    AddRect({50, 0}, {60, 10}, true);  // selected now, not machined before
    Mark();
    Run({"CONTOUR", "P"});
    EXPECT_TRUE(A->Flags & FlagSelected);
    EXPECT_EQ(H->Prompt(), PrSelObject);
    // The command is still at its first step, waiting at the selection prompt, so Esc is needed to
    // end it.
    EXPECT_EQ(MainVars.ComCnt, 0);
    const std::vector<std::string> Log = NewLog();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "Usr:Select previous"), Log.end());
    H->Esc();
    EXPECT_TRUE(R->Done());
}

// Clamp outlines (layer 66) and dimensions (layer 67) are never machined and end up
// unselected.
TEST_F(ContourTest, ClampOutlinesAndDimensionsAreNotMachined) {
    TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
    std::vector<TObjHeader*> Skipped;
    // Both layers are made visible so their rectangles can really be selected, yet neither may
    // become a source.
    for (uint8_t La : {66, 67}) {
        Glob.TabLayer[La].Show = true;
        Skipped.push_back(AddRect({La * 10.0L, 0}, {La * 10.0L + 5, 5}, true));
        Skipped.back()->Layer = La;
    }
    ContourSide("out");
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(Parents(0), std::vector<TObjHeader*>{Sq});
    ASSERT_EQ(Childs(0).size(), 1u);
    ExpectAtDistance(Sq, Childs(0), 1);
    for (TObjHeader* p : Skipped) EXPECT_FALSE(p->Flags & FlagSelected);
}

// A written text is machined by its outlines: one path per outline polyline, each at
// the tool radius from it; the text itself is the source.
TEST_F(ContourTest, TextIsMachinedByItsOutlines) {
    // The responder is dropped before the harness. The harness is then restarted with the program
    // folder's files written out, which TEXT needs.
    R.reset();  // the responder hands the dialogs back to the harness before it goes
    H.reset();
    ASSERT_TRUE(WriteProgramFolderFiles(Dir()));
    H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    R = std::make_unique<TScriptResponder>();
    Glob.TabLayer[1].Show = true;
    Glob.LayerDraw = 1;
    SetTool(1, 2);
    Run({"TEXT", "0 0", "I"});
    TObjHeader* T = MainVars.DataStart;
    ASSERT_TRUE(T && T->Type == ObjText);
    TObjHeader *S = nullptr, *E = nullptr;
    // The outlines are exploded into a separate list from S to E, used only to count them and to
    // measure distances, and that list is freed at the end.
    const int32_t Outlines = EnText.Explode(T, false, S, E);
    ASSERT_GT(Outlines, 0);
    T->Flags |= FlagSelected;
    ContourSide("out");
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(Parents(0), std::vector<TObjHeader*>{T});
    const std::vector<TObjHeader*> Paths = Childs(0);
    EXPECT_EQ(int32_t(Paths.size()), Outlines);
    for (const TObjHeader* P : Paths)
        for (const Osy& Q : SamplePath(P)) {
            Extended Near = 1e300;
            for (const TObjHeader* O = S; O; O = O->Next) Near = std::min(Near, DistToPath(O, Q));
            ASSERT_NEAR(double(Near), 1.0, 1e-6);
        }
    FreeObjList(S, E);
    EXPECT_TRUE(R->Done());
}

// Lead arcs come only with the tangential plunge: then the path begins and ends with an
// arc of the typed radius and angle that meets the contour tangentially.
TEST_F(ContourTest, LeadArcsOnlyWithTheTangentialPlunge) {
    // These give the tangent direction at each end of an arc: the chord angle minus or plus half
    // the sweep. For example, a counterclockwise quarter arc with a chord at 45° starts at 0° and
    // ends at 90°.
    auto StartDir = [](const Osy& S, const Osy& E, Extended Alfa) { return Angle(S, E) - Alfa / 2; };
    auto EndDir = [](const Osy& S, const Osy& E, Extended Alfa) { return Angle(S, E) + Alfa / 2; };
    auto SameDir = [](Extended A, Extended B) {
        // std::remainder folds the difference into the range -π to π, so two directions that
        // differ by a whole turn count as the same.
        const Extended d = std::remainder(double(A - B), 2 * double(GeomPi));
        return std::fabs(d) < 1e-9;
    };
    Extended X = 0;
    for (bool Tang : {false, true}) {
        SCOPED_TRACE(Tang);
        TObjHeader* Sq = AddRect({X, 0}, {X + 10, 10}, true);
        X += 50;
        Contour([Tang](TForm& F) {
            F.Find<TControl>("RBtnOutside")->Click();
            F.Find<TControl>(Tang ? "RBtnToolTang" : "RbtnToolVert")->Click();
            F.Find<TControl>("ChBoxTgIn")->Checked = true;
            F.Find<TControl>("ChBoxTgOut")->Checked = true;
            F.Find<TControl>("EditTangRad")->Text = "2";
            F.Find<TControl>("EditTangAngle")->Text = "60";
        });
        const int Op = OpList.CamCnt - 1;
        EXPECT_EQ(OpList.Cam[Op].TgIn, Tang);
        EXPECT_EQ(OpList.Cam[Op].TgOut, Tang);
        ASSERT_EQ(Childs(Op).size(), 1u);
        const TObjHeader* P = Childs(Op)[0];
        const int n = PlineSegCount(P);
        // The tangential plunge adds one lead arc at each end to the eight segments of the
        // square's path.
        ASSERT_EQ(n, Tang ? 10 : 8);
        if (!Tang) continue;
        const TPlineSeg* G = PlineSegs(P);
        for (int i : {0, n - 1}) {
            // The typed 60° appears as a sweep of π/3, with radius 2, on both the first and the
            // last segment.
            EXPECT_NEAR(double(std::fabs(G[i].Alfa)), GeomPi / 3, 1e-9) << i;
            EXPECT_NEAR(double(SegRadius(PlineSegStart(P, i), G[i].E, G[i].Alfa)), 2, 1e-9) << i;
        }
        // Between the leads the contour itself, at the tool radius from the square.
        for (int i = 1; i < n - 1; ++i)
            for (const Osy& Q : {PlineSegStart(P, i), G[i].E}) EXPECT_NEAR(double(DistToPath(Sq, Q)), 1, 1e-9);
        // The end tangent of the lead-in must match the start tangent of the contour, and likewise
        // at the lead-out, which is what makes the leads tangential.
        EXPECT_TRUE(SameDir(EndDir(PlineSegStart(P, 0), G[0].E, G[0].Alfa),
                            StartDir(PlineSegStart(P, 1), G[1].E, G[1].Alfa)));
        EXPECT_TRUE(SameDir(EndDir(PlineSegStart(P, n - 2), G[n - 2].E, G[n - 2].Alfa),
                            StartDir(PlineSegStart(P, n - 1), G[n - 1].E, G[n - 1].Alfa)));
    }
}

// A source without a path is counted and reported with the crossings; the operation is
// counted all the same, with the status of a build with failures.
TEST_F(ContourTest, SourceWithoutPathLeavesStatusTwo) {
    TObjHeader* Big = AddRect({0, 0}, {10, 10}, true);
    // This 1×1 square leaves no room inside it for the default tool's radius of 1, so it yields no
    // path.
    AddRect({50, 0}, {51, 1}, true);  // too small for the tool inside
    R->ExpectModal("ContourDialog", [](TForm& F) {
        F.Find<TControl>("RBtnInside")->Click();
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    // The message lists one source without a path and zero crossings.
    R->ExpectMessage(mrOk, Msg[45] + "1\r\n" + Msg[46] + "0\r\nProhlédněte si důkladně výsledek");
    Run({"CONTOUR", ""});
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(OpList.Cam[0].Status, 2);
    // The square without a path still counts as a source of the operation.
    EXPECT_EQ(Parents(0).size(), 2u);
    ASSERT_EQ(Childs(0).size(), 1u);
    ExpectAtDistance(Big, Childs(0), 1);
    EXPECT_TRUE(R->Done());
}

}  // namespace
