// OPEDIT, OPDELETE, the operation picker and the operations panel.
#include <cmath>

#include "ContourFixture.h"
#include "cam/CamOpList.h"
#include "cam/ContourDg.h"
#include "cam/SelOpsDg.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniLang.h"
#include "core/UniWalk.h"
#include "shell/LayPanel.h"
#include "shell/Main.h"
#include "shell/MainView.h"
#include "shell/OpsPanel.h"

namespace {

// Adds a helper to the contour fixture that writes operation records straight into the list, with
// no command building them.
class OpEditTest : public ContourTest {
protected:
    // Operations of the given types after the existing ones, named "Op<n>".
    static void AddOps(const std::vector<int>& Types, const std::vector<int>& Masters) {
        // Types and Masters are read in pairs by index, so Masters needs at least as many entries
        // as Types. Each name uses the record's own index, so records added after one contour are
        // named "Op1", "Op2" and so on. Status 0 is the value a successful build leaves.
        for (size_t k = 0; k < Types.size(); ++k) {
            // The slot at CamCnt is filled in place before the count grows. Fields not set here
            // keep whatever that slot already held.
            TCamOp& Op = OpList.Cam[OpList.CamCnt];
            Op.OpType = Types[k];
            Op.MasterOp = Masters[k];
            Op.Name = "Op" + std::to_string(OpList.CamCnt);
            Op.Status = 0;
            ++OpList.CamCnt;
        }
    }
};

TEST_F(OpEditTest, EditShowsTheStoredValuesAndRebuildsIntoTheSameRecord) {
    TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
    ContourSide("in", "0.5");
    TObjHeader* OldPath = Childs(0)[0];
    // Status is set to 1 so the test can tell whether the edit touched the record: Cancel must
    // leave it at 1, and an OK rebuild sets it back to 0.
    OpList.Cam[0].Status = 1;
    // Cancel: the paths stay and so does the status.
    R->ExpectModal("ContourDialog", [](TForm& F) {
        EXPECT_EQ(F.Find<TControl>("EditPridavek")->Text, "0.5");
        EXPECT_TRUE(F.Find<TControl>("RBtnInside")->Checked);
        EXPECT_EQ(F.Find<TControl>("EditOpConName")->Text, "Kontura1");
        return mrCancel;
    });
    Sq->Flags |= FlagSelected;
    Run({"OPEDIT", ""});
    EXPECT_EQ(Childs(0), std::vector<TObjHeader*>{OldPath});
    EXPECT_EQ(OpList.Cam[0].Status, 1);
    // An Index of -1 and OpEdit false show that the cancelled edit left no operation chosen and no
    // edit state behind.
    EXPECT_EQ(OpList.Index, -1);
    EXPECT_FALSE(Glob.OpEdit);

    // OK with the other side: the same record, new paths, the sources kept.
    R->ExpectModal("ContourDialog", [](TForm& F) {
        F.Find<TControl>("RBtnOutside")->Click();
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    // OPEDIT starts from the selected source, so the square is selected again before the second
    // run.
    Sq->Flags |= FlagSelected;
    Run({"OPEDIT", ""});
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(OpList.Cam[0].Status, 0);
    EXPECT_TRUE(OpList.Cam[0].Outside);
    EXPECT_EQ(Parents(0), std::vector<TObjHeader*>{Sq});
    ASSERT_EQ(Childs(0).size(), 1u);
    // Worked number: the stored allowance 0.5 plus the tool radius 1 puts the outside path 1.5
    // from the square, and Clipper's offset by 1.5 gives the expected area.
    EXPECT_NEAR(double(std::fabs(PathArea(Childs(0)[0]))), double(ClipperOffsetArea(Sq, 1.5)), 1e-3);
    // Two objects means the square and the one new path; the old path was replaced, not kept
    // alongside.
    EXPECT_EQ(CountObjs(MainVars.DataStart), 2);
    EXPECT_EQ(MainVars.LastCom, "OPEDIT");
    EXPECT_TRUE(R->Done());
}

// OPEDIT of the contour of a group machines the group's members again, as its making
// did: the edited operation keeps a path for each of them.
TEST_F(OpEditTest, EditOfAGroupsContourRebuildsEveryMembersPath) {
    AddRect({0, 0}, {10, 10}, true);
    AddRect({20, 0}, {30, 10}, true);
    Run({"GROUP", ""});
    TObjHeader* G = MainVars.DataStart;
    ASSERT_EQ(G->Type, ObjGroup);
    SelectAll(MainVars.DataStart);  // the group and its members, as a pick selects them
    ContourSide("out");
    ASSERT_EQ(Childs(0).size(), 2u);
    R->ExpectModal("ContourDialog", [](TForm& F) {
        F.Find<TControl>("RBtnInside")->Click();
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    G->Flags |= FlagSelected;
    Run({"OPEDIT", ""});
    EXPECT_TRUE(R->Done());
    EXPECT_TRUE(OpList.Cam[0].Inside);
    EXPECT_EQ(Parents(0), std::vector<TObjHeader*>{G});
    ASSERT_EQ(Childs(0).size(), 2u);
    // Each 10 x 10 member machined inside with radius 1 leaves an 8 x 8 path, so its area is 64.
    for (TObjHeader* P : Childs(0)) EXPECT_NEAR(double(std::fabs(PathArea(P))), 64, 1e-6);
}

TEST_F(OpEditTest, PickerListsTheOperationsOfTheObjectAndEditsTheChosenOne) {
    TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
    ContourSide("out");
    Sq->Flags |= FlagSelected;
    // A second contour on the same square gives the picker two rows to choose from.
    ContourSide("in");
    ASSERT_EQ(OpList.CamCnt, 2);
    R->ExpectModal("SelOpsDialog", [](TForm& F) {
        auto* D = static_cast<TSelOpsDialog*>(&F);
        EXPECT_EQ(D->ListBoxOps->Items, (std::vector<std::string>{"Kontura1", "Kontura2"}));
        // OK stays disabled until a row is chosen; choosing row 1 picks "Kontura2", which the
        // contour dialog then shows.
        EXPECT_FALSE(D->SbtnOk->Enabled);
        D->ListBoxOps->ChooseItem(1);
        EXPECT_TRUE(D->SbtnOk->Enabled);
        // Hovering a row through HotIndex and a mouse move stores that row in LastHintIndex and
        // shows the status text for Status 0 as the hint.
        D->ListBoxOps->HotIndex = 0;
        D->ListBoxOps->OnMouseMove(0, 0, 0);
        EXPECT_EQ(OpList.LastHintIndex, 0);
        EXPECT_EQ(D->ListBoxOps->Hint, StrOpStatus[0]);
        F.ClickButton("SbtnOk");
        return mrOk;
    });
    R->ExpectModal("ContourDialog", [](TForm& F) {
        EXPECT_EQ(F.Find<TControl>("EditOpConName")->Text, "Kontura2");
        return mrCancel;
    });
    Sq->Flags |= FlagSelected;
    Run({"OPEDIT", ""});
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:Yes"));
    EXPECT_TRUE(R->Done());
}

TEST_F(OpEditTest, NothingChosenSaysSo) {
    for (const char* Cmd : {"OPEDIT", "OPDELETE"}) {
        // Each command is expected to show the same message once, and each writes its own failure
        // line to the log.
        R->ExpectMessage(mrOk, Msg[85]);
        Run({Cmd, ""});
    }
    EXPECT_TRUE(TCmdHarness::LogHas("Err:CamOpEdit FAILED, no op selected"));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:CamOpDelete FAILED, no op selected"));
    EXPECT_TRUE(R->Done());
}

TEST_F(OpEditTest, DeletingAPocketTakesItsSubOperationsAndPaths) {
    TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
    ContourSide("out");  // operation 0, moved to the end below
    // Masters {-1, 1, 1} make record 1 a master pocket, with records 2 and 3 as its roughing and
    // finishing sub-operations.
    AddOps({OpTypePocket, OpTypePocketRough, OpTypePocketFin}, {-1, 1, 1});
    // A path of the roughing sub-operation.
    TObjHeader* Rough = AddLine({1, 1}, {2, 2}, false);
    // The line becomes a child of record 2, the roughing sub-operation, so deleting the pocket
    // must remove it too.
    CamOpAddChild(Rough, 2);
    Glob.OpShowContours = Glob.OpShowPockets = Glob.OpShowSurfaces = true;
    H->Form().CamOpsToPanel();
    // Only master records get panel rows; sub-operations 2 and 3 are not listed.
    ASSERT_EQ(H->Form().ListBoxOps->Items, (std::vector<std::string>{"Kontura1", "Op1"}));
    H->Form().ListBoxOps->ChooseItem(1);
    EXPECT_EQ(OpList.Index, 1);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:Select Op (OpNum:1 OpName:Op1, ItemIndex:1, SubOpsCnt:2)"));
    Run({"OPDELETE"});
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(OpList.Cam[0].Name, "Kontura1");
    EXPECT_EQ(Parents(0), std::vector<TObjHeader*>{Sq});
    // The count stays at 2 because the roughing line went with the pocket.
    EXPECT_EQ(CountObjs(MainVars.DataStart), 2);  // the square and the contour's path
    EXPECT_EQ(H->Form().ListBoxOps->Items, std::vector<std::string>{"Kontura1"});
}

// One layer per operation: deleting the operation of layer 1 takes the next
// operation's paths and tool down to layer 1, and its regeneration stays there.
TEST_F(OpEditTest, DeletingAnOperationTakesTheNextOperationsPathsDownALayer) {
    // AutoLayNum gives each operation its own layer, and AutoRegen rebuilds the paths when the
    // MOVE below changes the source.
    Glob.AutoLayNum = Glob.AutoApplyToolOpen = Glob.AutoRegen = true;
    Glob.TabLayer[65].Show = true;
    SetTool(2, 4);
    Glob.Tool[2].Material.Tech.Ap = 1;  // a step that takes the second operation's depth
    const int TID2 = Glob.Tool[2].TID = 77;
    std::vector<TObjHeader*> Src;
    for (int k = 0; k < 2; ++k) {
        Src.push_back(AddRect({k * 50.0L, 0}, {k * 50.0L + 10, 10}, true));
        Src.back()->Layer = 65;  // the sources on a drawing layer
        // The second operation gets another depth and with it the next layer.
        Contour([k](TForm& F) {
            F.Find<TControl>("RBtnOutside")->Click();
            if (k == 1) F.Find<TEdit>("EditDepth")->TypeText("0.5");
        });
    }
    ASSERT_EQ(OpList.CamCnt, 2);
    // The different depth put the second operation on layer 2.
    ASSERT_EQ(OpList.Cam[1].La1, 2);
    EXPECT_EQ(Childs(1)[0]->Layer, 2);
    H->Form().ListBoxOps->ChooseItem(0);
    Run({"OPDELETE"});
    ASSERT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(OpList.Cam[0].La1, 1);
    // Layer 2's tool record, tagged with TID 77, moves down to layer 1 together with the
    // operation.
    EXPECT_EQ(Glob.Tool[1].TID, TID2);
    EXPECT_EQ(OpList.LastLa, 1);
    ASSERT_EQ(Childs(0).size(), 1u);
    EXPECT_EQ(Childs(0)[0]->Layer, 1);
    // Only machining layers shift; the source stays on drawing layer 65.
    EXPECT_EQ(Src[1]->Layer, 65);
    Src[1]->Flags |= FlagSelected;
    Run({"MOVE", "", "0 0", "0 20"});
    ASSERT_EQ(Childs(0).size(), 1u);
    EXPECT_EQ(Childs(0)[0]->Layer, 1);
    // The 4 mm tool has radius 2, so the regenerated outside path must stay 2 from the moved
    // source at every sample.
    for (const Osy& Q : SamplePath(Childs(0)[0])) ASSERT_NEAR(double(DistToPath(Src[1], Q)), 2.0, 1e-6);
}

TEST_F(OpEditTest, EmptyListStillShowsTheFilterTicks) {
    TMainForm& F = H->Form();
    Glob.OpShowContours = Glob.OpShowPockets = Glob.OpShowSurfaces = true;
    F.PanelOpsOn();
    F.CamOpsToPanel();
    EXPECT_TRUE(F.ListBoxOps->Items.empty());
    for (const char* N : {"ImChOpKontury", "ImChOpVyplne", "ImChOpPovrchy"}) {
        EXPECT_TRUE(F.FindComponent(N)->Visible) << N;
        // With the list empty, the contour, pocket and surface ticks still show the mark of
        // LayMarkFile(1); the drilling tick stays hidden.
        EXPECT_EQ(dynamic_cast<TImage&>(*F.FindComponent(N)).PictureFile, LayMarkFile(1)) << N;
    }
    EXPECT_FALSE(F.FindComponent("ImChOpVrtani")->Visible);
}

TEST_F(OpEditTest, PanelFiltersColoursAndHighlight) {
    TObjHeader* Sq = AddRect({0, 0}, {10, 10}, true);
    ContourSide("out");
    AddOps({OpTypePocket, OpTypePocketRough, OpTypePocketFin, OpTypeSurface}, {-1, 1, 1, -1});
    // Giving Op4 a different status than Op1 makes their two rows take different colours.
    OpList.Cam[4].Status = 3;
    TMainForm& F = H->Form();
    Glob.OpShowContours = Glob.OpShowPockets = Glob.OpShowSurfaces = true;
    F.PanelOpsOn();
    // Clicking the tick turns the contour filter off and hides its image, so only the pocket and
    // surface masters remain as rows.
    F.FindComponent("ImChOpKontury")->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);  // contours off
    EXPECT_FALSE(Glob.OpShowContours);
    EXPECT_FALSE(F.FindComponent("ImChOpKontury")->Visible);
    EXPECT_TRUE(F.FindComponent("ImChOpVyplne")->Visible);
    EXPECT_EQ(dynamic_cast<TImage&>(*F.FindComponent("ImChOpVyplne")).PictureFile, LayMarkFile(1));
    ASSERT_EQ(F.ListBoxOps->Items, (std::vector<std::string>{"Op1", "Op4"}));
    EXPECT_EQ(F.ListBoxOps->ItemColors, (std::vector<uint32_t>{0x008000, 0x0000FF}));
    F.ListBoxOps->ChooseItem(1);
    // Row 1 maps to record 4: filtered records and sub-operations take no rows, so row numbers and
    // record numbers differ.
    EXPECT_EQ(OpList.Index, 4);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:Select Op (OpNum:4 OpName:Op4, ItemIndex:1, SubOpsCnt:0)"));
    // Pointing at a contour row highlights its source; empty space clears it.
    F.FindComponent("ImChOpKontury")->OnMouseDown(TMouseButton::mbLeft, 0, 0, 0);
    F.ListBoxOps->HotIndex = 0;
    F.ListBoxOps->OnMouseMove(0, 5, 5);
    EXPECT_EQ(Glob.DrawHighLight, OpTypeContour);
    EXPECT_EQ(HighlightPolysCnt, 1);
    EXPECT_GT(HighlightPolys[0].Cnt, 3);
    F.ListBoxOps->HotIndex = -1;
    // With no hot row and the pointer below the rows, the highlight is cleared and the hint index
    // goes back to -1.
    F.ListBoxOps->OnMouseMove(0, 5, 500);
    EXPECT_EQ(Glob.DrawHighLight, 0);
    EXPECT_EQ(OpList.LastHintIndex, -1);
    (void)Sq;
}

}  // namespace
