// What a user asks of an operation, an export or an engraving is made as asked, or the
// program says what it left out: one row per case, each making its job as a user does
// (commands typed, dialogs answered) and judging what came of it. A program is judged
// by programs nobody here wrote: the standard interpreter runs it and GEOS holds the
// tool's discs against the drawn part.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cam/CamOpList.h"
#include "commands/TellFile.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "output/NcOut.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"
#include "support/GcodeCfgText.h"
#include "support/NcMachine.h"
#include "support/NcPartCheck.h"
#include "tools/ToolDialog.h"
#include "tools/UniTType.h"

namespace {

// What the contour dialog is given besides its defaults, and the message the build is
// expected to show.
struct TContourAsk {
    bool Fillet = false;
    const char* Told = nullptr;
};

class MadeAsAskedTest : public CmdTest {
public:
    using CmdTest::Drawing;
    using CmdTest::Run;
    // Drawn parts lie on the layer without a tool; tool layer 1 cuts them.
    static constexpr int PartLayer = LayerOrig;

    void SetUp() override {
        CmdTest::SetUp();
        // The program's own G-code record, written out: the export names nothing missing.
        WriteFile("Gcode.cfg", GcodeCfgText());
        Start();
        for (int La : {1, PartLayer}) Glob.TabLayer[La].Show = true;
        Glob.LayerDraw = 1;
        if (Glob.MillToolType.empty()) InitToolType();
        if (!ToolDialog) CreateToolDialog();
        Glob.SpolParObr.PrejezdNadMat = 5;
        Glob.SpolParObr.PrejezdNadUpin = 10;
        Glob.SpolParObr.DepthToPlunge = 0.5L;
        Mill(1, 1);
        R = std::make_unique<TScriptResponder>();
    }
    void TearDown() override {
        R.reset();
        CmdTest::TearDown();
    }

    // A cylindrical mill of diameter D on layer La: one pass 1 mm deep, plunging
    // vertically; the program calls it T<La>.
    static void Mill(int La, Extended D) {
        TTool& T = Glob.Tool[La];
        T.ToolType = 1;
        T.SpodniPrumer = T.HorniPrumer = D;
        T.Radius = T.UhelSpicky = 0;
        T.DelkaBritu = 10;
        T.Tnum = La;
        T.Obrob = CelyPruchod;
        T.Pruchod.fill(TPruchod{-1, -1, 10, 12000});
        T.Pruchod[1].Hloubka = 1;
        for (TToolPlunge& p : T.Material.Zapich) {
            p.Method = 0;
            p.FeedTime = 2;
            p.FeedPercent = false;
        }
    }
    static TObjHeader* Rect(Osy A, Osy B) {
        TObjHeader* P = AddRect(A, B, false);
        P->Layer = PartLayer;
        return P;
    }
    // Contour records (of no objects) behind the operations made, up to Count.
    static void FillOps(int Count) {
        for (int i = OpList.CamCnt; i < Count; ++i) {
            OpList.Cam[i].OpType = OpTypeContour;
            OpList.Cam[i].MasterOp = -1;
            OpList.Cam[i].Name = "Kontura" + std::to_string(i + 1);
        }
        OpList.CamCnt = Count;
    }
    // An L: a 20 x 10 foot and an arm W wide and 20 long.
    static TObjHeader* Ell(Extended W) {
        StartObj({0, 0});
        for (const Osy& P : std::vector<Osy>{{20, 0}, {20, 10}, {W, 10}, {W, 30}, {0, 30}, {0, 0}})
            AddSeg(P, 0, CoordTol);
        TObjHeader* L = MakeObj(PartLayer, MainVars.DataStart, MainVars.DataEnd);
        EnPline.OpenPline(L);
        return L;
    }
    // Count rectangles of 8 x 6 in a row, grouped.
    void GroupedRects(int Count) {
        for (int k = 0; k < Count; ++k) Rect({15.0L * k, 0}, {15.0L * k + 8, 6});
        SelectAllDrawn();
        Run({"GROUP", ""});
    }
    static void SelectAllDrawn() {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
    }

    // CONTOUR of what a window round the drawing catches (a group with its members, as
    // a pick selects them), from outside, climb milling, no allowance.
    void ContourOutside(TContourAsk Ask = {}, Osy From = {-20, -20}, Osy To = {400, 400}) {
        R->ExpectModal("ContourDialog", [Ask](TForm& F) {
            F.Find<TControl>("RBtnOutside")->Click();
            F.Find<TControl>("RBtnSousledne")->Click();
            F.Find<TControl>("EditPridavek")->Text = "0";
            F.Find<TCheckBox>("ChBoxFillet")->Checked = Ask.Fillet;
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        if (Ask.Told) R->ExpectMessage(mrOk, Ask.Told);
        Run({"CONTOUR"});
        SelectByWindow(From, To);
        EXPECT_TRUE(R->Done());
    }
    void SelectByWindow(Osy From = {-20, -20}, Osy To = {400, 400}) {
        H->Drag(From.x, From.y, To.x, To.y);
        Run({""});
    }
    // MEANDR of what a window round the drawing catches, with one tool or with a rest
    // tool on layer 2.
    void Meander(bool TwoTools = false) {
        R->ExpectModal("FillDialog", [TwoTools](TForm& F) {
            F.Find<TControl>("RBtnMeandr")->Click();
            F.Find<TControl>(TwoTools ? "RBtnDoubleTool" : "RBtnSingleTool")->Click();
            F.Find<TControl>("EditSmPresahSraf")->Text = "0.2";
            F.Find<TControl>("EditSmPridSraf")->Text = "0";
            F.Find<TControl>("EditSmUhelSraf")->Text = "90";
            F.Find<TControl>("EditPresahSrafMm")->Text = "0.3";
            F.Find<TControl>("EditUhelSraf")->Text = "0";
            F.Find<TControl>("EditPridSrafMm")->Text = "0";
            F.Find<TControl>("EditAllError")->Text = "0";
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        Run({"MEANDR"});
        SelectByWindow();
        EXPECT_TRUE(R->Done());
    }
    // The diameter of layer 1's mill typed into the tool dialog, OK: with automatic
    // regeneration on, its operations are rebuilt for it.
    void ChangeTool(const char* Diameter) {
        Glob.AutoRegen = true;
        R->ExpectModal("ToolDialog", [=](TForm& F) {
            auto& D = static_cast<TToolDialog&>(F);
            D.TabControl->ChoosePage(0);
            D.EditToolDSpodni->TypeText(Diameter);
            D.BitBtnOK->Click();
            return mrOk;
        });
        Run({"TOOL"});
        EXPECT_TRUE(R->Done());
    }
    // SAVE AS, NEW, OPEN: the job as the file holds it.
    void SaveAndOpen() {
        const int Ops = OpList.CamCnt;
        R->ExpectSave(InDir("job"));
        Run({"SAVEAS"});
        Run({"NEW"});
        ASSERT_EQ(OpList.CamCnt, 0);
        R->ExpectOpen(InDir("job.ydf"));
        Run({"OPEN"});
        ASSERT_EQ(OpList.CamCnt, Ops);
        EXPECT_TRUE(R->Done());
    }
    // IMPORT of a DXF text written into the job's folder.
    void ImportDxf(const std::string& Text) {
        const std::string File = InDir("parts.dxf");
        std::ofstream(File, std::ios::binary) << Text;
        R->ExpectOpen(File);
        R->ExpectModal("DxfInputDialog", [](TForm& F) {
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        Run({"IMPORT"});
        EXPECT_TRUE(R->Done());
    }

    // How a program is judged against the part: its outlines cut from outside (every
    // wall reached), only that no tool enters a part, or its outlines pocketed (every
    // reachable place inside cut).
    enum class TJudge { Walls, NoGouge, Pocket };
    // The job exported to G-code and run through the interpreter, judged against every
    // closed outline drawn on the part layer (members of groups too) with a tool of the
    // given diameter, at the deepest pass.
    void ExpectEveryPartCutAsDrawn(double Diameter, TJudge How = TJudge::Walls) {
        const std::string Nc = InDir("job.nc");
        ASSERT_TRUE(TellWrite(SaveNc(Nc, true)));
        const TMachineRun Run = RunOnMachine(Nc, Dir());
        ASSERT_TRUE(Run.Ok) << Run.Messages;
        TPartJob Job;
        Job.WasteInside = How == TJudge::Pocket;
        Job.Tools = {{1, TToolShape::Cylinder(Diameter)}};
        Job.Deepest = 1;
        Job.Walls = How == TJudge::Walls;
        Job.Cover = How == TJudge::Pocket;
        std::function<void(TObjHeader*)> Walk = [&](TObjHeader* First) {
            for (TObjHeader* p = First; p; p = p->Next)
                if (p->Type == ObjGroup)
                    Walk(AsGroup(p)->First);
                else if (p->Type == ObjPline && p->Layer == PartLayer)
                    Job.Outlines.push_back(p);
        };
        Walk(MainVars.DataStart);
        ASSERT_FALSE(Job.Outlines.empty());
        const TPartReport Rep = CheckAgainstPart(Run, Job);
        std::string Faults;
        for (const std::string& f : Rep.Faults) Faults += f + "\n";
        EXPECT_TRUE(Rep.Faults.empty()) << Faults << "gouge " << Rep.Gouge << " at " << Rep.GougeAt;
    }
    // The operation's paths: one per source outline (every member of a source group).
    static void ExpectPathPerOutline(int Op, int Outlines) {
        EXPECT_EQ(OpList.Cam[Op].ChilCnt, Outlines);
    }

    std::unique_ptr<TScriptResponder> R;
};

struct TCase {
    const char* Name;
    std::function<void(MadeAsAskedTest&)> Check;
};

// A block of two outlines (a 10 x 6 rectangle and a circle of radius 2 beside it),
// inserted three times (each insert comes in as a group), and a circle of its own.
std::string BlockRefsDxf() {
    std::string S;
    auto G = [&S](int Code, const std::string& V) { S += std::to_string(Code) + "\r\n" + V + "\r\n"; };
    G(0, "SECTION"), G(2, "BLOCKS");
    G(0, "BLOCK"), G(8, "PART"), G(2, "PLATE"), G(70, "0"), G(10, "0"), G(20, "0");
    G(0, "LWPOLYLINE"), G(8, "PART"), G(90, "4"), G(70, "1");
    for (const char* XY : {"0 0", "10 0", "10 6", "0 6"}) {
        const std::string P(XY);
        G(10, P.substr(0, P.find(' '))), G(20, P.substr(P.find(' ') + 1));
    }
    G(0, "CIRCLE"), G(8, "PART"), G(10, "15"), G(20, "3"), G(40, "2");
    G(0, "ENDBLK"), G(0, "ENDSEC");
    G(0, "SECTION"), G(2, "ENTITIES");
    for (const char* Y : {"0", "12", "24"}) G(0, "INSERT"), G(8, "PART"), G(2, "PLATE"), G(10, "5"), G(20, Y);
    G(0, "CIRCLE"), G(8, "PART"), G(10, "40"), G(20, "3"), G(40, "2");
    G(0, "ENDSEC"), G(0, "EOF");
    return S;
}

const std::vector<TCase>& Cases() {
    using T = MadeAsAskedTest;
    static const std::vector<TCase> Rows = {
        // 1. Operations keep what they made.
        {"ContourOfAGroupFollowsTheTool",
         [](T& t) {
             // Three rectangles grouped and one beside the group.
             t.GroupedRects(3);
             T::Rect({0, 20}, {8, 26});
             t.ContourOutside();
             t.ChangeTool("1.6");
             T::ExpectPathPerOutline(0, 4);
             t.ExpectEveryPartCutAsDrawn(1.6);
         }},
        {"ContourOfBlockReferencesFollowsTheTool",
         [](T& t) {
             t.ImportDxf(BlockRefsDxf());
             ASSERT_EQ(T::Drawing().size(), 4u);
             t.ContourOutside();
             t.ChangeTool("1.6");
             T::ExpectPathPerOutline(0, 7);
             t.ExpectEveryPartCutAsDrawn(1.6);
         }},
        {"ContourOfAGroupSavedOpenedFollowsTheTool",
         [](T& t) {
             t.GroupedRects(2);
             t.ContourOutside();
             t.SaveAndOpen();
             t.ChangeTool("1.6");
             T::ExpectPathPerOutline(0, 2);
             t.ExpectEveryPartCutAsDrawn(1.6);
         }},
        {"MeanderOfAGroupFollowsTheTool",
         [](T& t) {
             t.GroupedRects(2);
             t.Meander();
             ASSERT_EQ(OpList.CamCnt, 3);
             const int Before = OpList.Cam[0].ChilCnt;
             ASSERT_GT(Before, 0);
             t.ChangeTool("1.6");
             EXPECT_EQ(OpList.Cam[0].ChilCnt, Before);
             t.ExpectEveryPartCutAsDrawn(1.6, T::TJudge::Pocket);
         }},
        {"ContourOfMoreThanAThousandObjectsFollowsTheTool",
         [](T& t) {
             // 1010 squares of 2 mm, 4 mm apart: a 1 mm mill, then a 1.6 mm one.
             for (int k = 0; k < 1010; ++k) {
                 const Osy A{4.0L * (k % 40), 4.0L * (k / 40)};
                 T::Rect(A, {A.x + 2, A.y + 2});
             }
             t.ContourOutside();
             EXPECT_EQ(OpList.Cam[0].ParCnt, 1010);
             t.ChangeTool("1.6");
             T::ExpectPathPerOutline(0, 1010);
             // A path left for the old tool cuts 0.3 mm into its part; the walls of a
             // thousand parts would keep GEOS busy for minutes and are not in question.
             t.ExpectEveryPartCutAsDrawn(1.6, T::TJudge::NoGouge);
         }},
        {"A101stContourSaysTheListIsFull",
         [](T& t) {
             T::FillOps(MaxCamOps);
             T::Rect({0, 0}, {8, 6});
             T::SelectAllDrawn();
             t.R->ExpectMessage(mrOk, "nejvýše 100 operací. Volných míst: 0, CONTOUR potřebuje: 1");
             t.Run({"CONTOUR"});
             EXPECT_TRUE(t.R->Done());
             EXPECT_EQ(OpList.CamCnt, MaxCamOps);
             EXPECT_EQ(MainVars.ComCnt, -1);
         }},
        {"MeanderWithTwoFreeRecordsSaysSo",
         [](T& t) {
             T::FillOps(MaxCamOps - 2);
             T::Rect({0, 0}, {8, 6});
             T::SelectAllDrawn();
             t.R->ExpectMessage(mrOk, "Volných míst: 2, MEANDR potřebuje: 3");
             t.Run({"MEANDR"});
             EXPECT_TRUE(t.R->Done());
             EXPECT_EQ(OpList.CamCnt, MaxCamOps - 2);
         }},
        {"EditedPocketWithoutRoomForItsSubOperationsSaysSo",
         [](T& t) {
             // A pocket with a rest tool (no sub-operations), a contour behind it, the
             // list filled up; the pocket edited to one tool would need two records.
             T::Mill(2, 0.5);
             Glob.TabLayer[2].Show = true;
             TObjHeader* B = T::Rect({0, 0}, {20, 14});
             t.Meander(true);
             ASSERT_EQ(OpList.CamCnt, 1);
             T::Rect({30, 0}, {38, 6});
             t.ContourOutside({}, {25, -5}, {45, 10});
             ASSERT_EQ(OpList.CamCnt, 2);
             const TCamOp Contour = OpList.Cam[1];
             T::FillOps(MaxCamOps);
             t.R->ExpectModal("FillDialog", [](TForm& F) {
                 F.Find<TControl>("RBtnSingleTool")->Click();
                 F.ClickButton("BitBtnOK");
                 return mrOk;
             });
             t.R->ExpectMessage(mrOk, "Volných míst: 0, MEANDR potřebuje: 2.\r\nOperace zůstala beze změny.");
             B->Flags |= FlagSelected;
             t.Run({"OPEDIT", ""});
             EXPECT_TRUE(t.R->Done());
             EXPECT_EQ(OpList.CamCnt, MaxCamOps);
             EXPECT_EQ(OpList.Cam[0].Strategy, 2);
             EXPECT_TRUE(OpList.Cam[1] == Contour);
         }},
        {"ContourWithFilletKeepsANarrowArmAndSaysWhy",
         [](T& t) {
             // An L whose arm (1.5 mm) is narrower than twice the rounding radius (the
             // 2 mm mill's radius): rounded, the arm would go and the path cross it.
             T::Mill(1, 2);
             T::Ell(1.5L);
             t.ContourOutside({true, "Zaoblení poloměrem 1 je větší, než obrys dovolí: část obrysu užší než 2 by zmizela"});
             ASSERT_EQ(OpList.CamCnt, 1);
             t.ExpectEveryPartCutAsDrawn(2, T::TJudge::NoGouge);
         }},
        {"FilletOffsAboveANarrowArmLeavesTheOutlineAndSaysWhy",
         [](T& t) {
             // An arm 3 mm wide: a radius of 2 would take it.
             TObjHeader* L = T::Ell(3);
             L->Flags |= FlagSelected;
             t.R->ExpectMessage(mrOk, "Poloměr 2 je větší, než obrys dovolí: část obrysu užší než 4 by zmizela");
             t.Run({"FILLETOFFS", "2", ""});
             EXPECT_TRUE(t.R->Done());
             ASSERT_EQ(T::Drawing().size(), 1u);
             EXPECT_EQ(MainVars.DataStart, L);
             EXPECT_EQ(PlineSegCount(L), 6);
         }},
    };
    return Rows;
}

void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Name; }

class MadeAsAsked : public MadeAsAskedTest, public ::testing::WithParamInterface<TCase> {};

TEST_P(MadeAsAsked, OrSaysWhatItLeftOut) { GetParam().Check(*this); }

INSTANTIATE_TEST_SUITE_P(Cases, MadeAsAsked, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TCase>& I) { return std::string(I.param.Name); });

}  // namespace
