// Undo snapshots: the ring of MaxUndo slots, UNDO, the Undo menu item, the operation-list
// copies with their re-pointed links, and the debug dumps.
#include <filesystem>

#include "cam/CamOpList.h"
#include "cam/CamOpUndo.h"
#include "cam/ContourDg.h"
#include "cam/FillDg.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/SetCfg.h"
#include "core/UniPline.h"
#include "shell/DefaultCfg.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "shell/SetDg.h"
#include "commands/TellFile.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"
#include "support/WorkStop.h"

namespace {

using Lines = std::vector<std::string>;

class UndoTest : public CmdTest {
protected:
    // The x of every point of a list, in list order.
    static std::vector<int> PointXs(const TObjHeader* First) {
        std::vector<int> Out;
        for (const TObjHeader* p = First; p; p = p->Next) Out.push_back(int(AsPline(p)->S.x));
        return Out;
    }
    // POINT at (i, 0) for i = From..To.
    void Points(int From, int To) {
        for (int i = From; i <= To; ++i) Run({"POINT", std::to_string(i) + " 0"});
    }
};

TEST_F(UndoTest, RingOfFourAfterSixCommandsUndoesFourStepsThenRefuses) {
    Start();
    ASSERT_EQ(Glob.MaxUndo, 4);
    Points(1, 6);
    EXPECT_EQ(MainVars.UndoIndex, 2);
    EXPECT_EQ(MainVars.UndoCount, 4);
    // Slots 1, 0, 3, 2 hold the states before the sixth, fifth, fourth and third command.
    const struct {
        int Slot;
        std::vector<int> Xs;
    } Steps[] = {{1, {1, 2, 3, 4, 5}}, {0, {1, 2, 3, 4}}, {3, {1, 2, 3}}, {2, {1, 2}}};
    for (const auto& S : Steps) {
        H->Enter("UNDO");
        EXPECT_EQ(MainVars.UndoIndex, S.Slot);
        EXPECT_EQ(PointXs(MainVars.DataStart), S.Xs);
        EXPECT_EQ(PointXs(MainVars.UndoTab[S.Slot].StartUndo), S.Xs);  // the slot keeps its copy
        EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
    }
    EXPECT_EQ(MainVars.UndoCount, 0);
    EXPECT_FALSE(H->Form().UndoMnu->Enabled);
    Mark();
    H->Enter("UNDO");
    EXPECT_EQ(NewLog(), (Lines{"Usr:UNDO", "Sys:ComUndo Start", "Err:nothing to undo", "Sys:ComUndo End"}));
    EXPECT_EQ(PointXs(MainVars.DataStart), (std::vector<int>{1, 2}));
    // The next snapshot takes the slot UNDO restored last.
    Points(7, 7);
    EXPECT_EQ(MainVars.UndoIndex, 3);
    EXPECT_EQ(MainVars.UndoCount, 1);
}

TEST_F(UndoTest, RingOfTwoKeepsTheLastTwoStates) {
    Start();
    Glob.MaxUndo = 2;
    Points(1, 3);
    EXPECT_EQ(MainVars.UndoIndex, 1);
    EXPECT_EQ(MainVars.UndoCount, 2);
    EXPECT_EQ(PointXs(MainVars.UndoTab[0].StartUndo), (std::vector<int>{1, 2}));
    EXPECT_EQ(PointXs(MainVars.UndoTab[1].StartUndo), (std::vector<int>{1}));
}

TEST_F(UndoTest, MenuItemNamesTheCommandByItsAlias) {
    Start();
    EXPECT_FALSE(H->Form().UndoMnu->Enabled);
    Run({"POINT", "1 1", "RECTANGLE", "0 0", "2 2"});
    EXPECT_TRUE(H->Form().UndoMnu->Enabled);
    EXPECT_EQ(H->Form().UndoMnu->Caption, "Zpět ");  // RECTANGLE has no alias
    Run({"DIST", "0 0", "1 1"});                    // no snapshot: caption stays
    EXPECT_EQ(MainVars.UndoCount, 2);
    EXPECT_EQ(H->Form().UndoMnu->Caption, "Zpět ");
    H->Enter("UNDO");
    EXPECT_EQ(H->Form().UndoMnu->Caption, "Zpět B");  // POINT's step is now on top
    EXPECT_TRUE(H->Form().UndoMnu->Enabled);
    EXPECT_EQ(MainVars.UndoTab[0].Jmeno, "POINT");
    EXPECT_FALSE(MainVars.FileSaved);
}

// A command that changed nothing leaves no undo step, wherever it was left: UNDO then
// takes back the last change the user made, and the menu item names it.
TEST_F(UndoTest, ACommandThatChangedNothingLeavesNoUndoStep) {
    const struct {
        Lines Typed;  // Escape follows
    } Cases[] = {{{"LINE"}},           {{"RECTANGLE"}},      {{"RECTANGLE", "5 5"}}, {{"CIRCLE", "5 5"}},
                 {{"OFFSET", "1"}},     {{"DELETE", ""}}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Typed.front() + " " + std::to_string(C.Typed.size()));
        Start();
        Points(1, 2);
        Run(C.Typed);
        H->Esc();
        EXPECT_EQ(MainVars.ComCnt, -1);
        EXPECT_EQ(MainVars.UndoCount, 2);
        EXPECT_EQ(H->Form().UndoMnu->Caption, "Zpět B");
        H->Enter("UNDO");
        EXPECT_EQ(PointXs(MainVars.DataStart), (std::vector<int>{1}));
        H.reset();
    }
}

// A command that makes one change after another gives each its own step: two offsets of
// one OFFSET are taken back one by one, and the drawing before them stays a step of its own.
TEST_F(UndoTest, EveryOffsetOfOneCommandIsOneUndoStep) {
    Start();
    // The originals stay beside their offsets.
    Glob.OffsetLeave = true;
    Run({"RECTANGLE", "0 0", "10 10"});
    auto SelectAll = [] {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
    };
    Run({"OFFSET", "1"});
    SelectAll();
    Run({"", "20 20"});
    SelectAll();
    Run({"", "20 20"});
    H->Esc();
    ASSERT_EQ(CountObjs(MainVars.DataStart), 4);
    EXPECT_EQ(MainVars.UndoCount, 3);
    for (const int Left : {2, 1, 0}) {
        H->Enter("UNDO");
        EXPECT_EQ(CountObjs(MainVars.DataStart), Left);
    }
}

// A command that starts with the selection takes its snapshot before its first step
// that may change the drawing: stopped at the selection it leaves none (UNDO then takes
// back the command before it, and a large drawing is not copied for nothing); run to
// its end it is undone as any other.
TEST_F(UndoTest, SelectionCommandsTakeTheirSnapshotAfterTheSelection) {
    const struct {
        const char* Name;
        Lines Steps;  // after the command word and the selection of both points
        std::vector<int> After;
    } cases[] = {{"MOVE", {"0 0", "10 0"}, {11, 12}}, {"DELETE", {}, {}}, {"COPY", {"0 0", "10 0", ""}, {1, 2, 11, 12}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Start();
        Points(1, 2);
        H->Enter(c.Name);
        H->Esc();
        EXPECT_EQ(MainVars.UndoCount, 2);
        EXPECT_EQ(H->Form().UndoMnu->Caption, "Zpět B");
        H->Enter(c.Name);
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;  // both picked
        H->Enter();
        Run(c.Steps);
        EXPECT_EQ(MainVars.ComCnt, -1);
        EXPECT_EQ(PointXs(MainVars.DataStart), c.After);
        EXPECT_EQ(MainVars.UndoCount, 3);
        H->Enter("UNDO");
        EXPECT_EQ(PointXs(MainVars.DataStart), (std::vector<int>{1, 2}));
        H->Enter("UNDO");
        EXPECT_EQ(PointXs(MainVars.DataStart), (std::vector<int>{1}));
        H.reset();
    }
}

TEST_F(UndoTest, ReadingAnotherMaxUndoFreesTheRing) {
    Start();
    Points(1, 2);
    auto WriteCfg = [this](int MaxUndo) {
        WriteFile("Default.cfg", "Ver=2.5 beta 6\r\nSETUP\r\n  MaxUndo=" + std::to_string(MaxUndo) + "\r\nENDSETUP\r\n");
        ASSERT_TRUE(FileToGlobalCfg(DefaultCfgPath()));
    };
    WriteCfg(4);  // the same size keeps every step
    EXPECT_EQ(MainVars.UndoCount, 2);
    WriteCfg(6);
    EXPECT_EQ(Glob.MaxUndo, 6);
    EXPECT_EQ(MainVars.UndoCount, 0);
    EXPECT_EQ(MainVars.UndoIndex, 0);
    EXPECT_FALSE(H->Form().UndoMnu->Enabled);
    for (const UndoRec& R : MainVars.UndoTab) {
        EXPECT_EQ(R.StartUndo, nullptr);
        EXPECT_TRUE(R.Jmeno.empty());
    }
    EXPECT_EQ(PointXs(MainVars.DataStart), (std::vector<int>{1, 2}));
}

TEST_F(UndoTest, OperationLinksFollowTheCopiesIntoTheSlotAndBack) {
    Start();
    EnPline.LineAdd({0, 0}, {10, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    EnPline.LineAdd({0, 5}, {10, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
    TObjHeader* Src = MainVars.DataStart;
    TObjHeader* Path = MainVars.DataEnd;
    OpList.CamCnt = 1;
    TCamOp& Op = OpList.Cam[0];
    Op.Name = "Kontura";
    Op.OpType = OpTypeContour;
    Op.Parents[0] = Src;
    Op.ParCnt = 1;
    Op.Childs[0] = Path;
    Op.ChilCnt = 1;

    Mark();
    H->Enter("POINT");
    const UndoRec& R = MainVars.UndoTab[0];
    ASSERT_NE(R.StartUndo, nullptr);
    EXPECT_EQ(R.Ops.CamCnt, 1);
    EXPECT_EQ(R.Ops.Cam[0].Name, "Kontura");
    EXPECT_EQ(R.Ops.Cam[0].Parents[0], R.StartUndo);
    EXPECT_EQ(R.Ops.Cam[0].Childs[0], R.EndUndo);
    EXPECT_EQ(OpList.Cam[0].Parents[0], Src);  // the live list is untouched
    auto A = [](const void* P) { return std::to_string(reinterpret_cast<uintptr_t>(P)); };
    EXPECT_EQ(NewLog(), (Lines{"Usr:POINT", "Undo:Obj=" + A(Src) + " -> obj:" + A(R.StartUndo),
                               "Undo:Par Obj=" + A(Src) + " in CamOp:0 -> obj:" + A(R.StartUndo) + " UndoId:0",
                               "Undo:Obj=" + A(Path) + " -> obj:" + A(R.EndUndo),
                               "Undo:Chil Obj=" + A(Path) + " in CamOp:0 -> obj:" + A(R.EndUndo) + " UndoId:0",
                               "Undo:Objs=2 copied", "Sys:ComPoint Start"}));
    H->Enter("5 5");
    OpList.CamCnt = 0;  // the command's changes to the operation list are undone too
    H->Enter("UNDO");
    EXPECT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(OpList.Cam[0].Parents[0], MainVars.DataStart);
    EXPECT_EQ(OpList.Cam[0].Childs[0], MainVars.DataEnd);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 2);
    EXPECT_EQ(OpList.Cam[0].Parents.size(), size_t(CamOpLinkCount));
}

TEST_F(UndoTest, SnapshotLeavesTheSelectionOfTheDrawingAlone) {
    Start();
    Run({"CIRCLE", "0 0", "1", "POINT", "2 2"});
    TObjHeader* S = MainVars.DataStart;
    TObjHeader* E = S;
    UnlinkObj(S, MainVars.DataStart, MainVars.DataEnd);
    TObjHeader* G = MakeGroup(false, S, E);
    AppendObj(G, MainVars.DataStart, MainVars.DataEnd);
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
    H->Enter("POINT");  // the snapshot copies a selected group and a selected point
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) EXPECT_TRUE(p->Flags & FlagSelected) << int(p->Type);
}

TEST_F(UndoTest, SnapshotWithoutOperationsLogsNoLinks) {
    Start();
    Points(1, 2);
    for (const std::string& L : NewLog()) EXPECT_NE(L.rfind("Undo:", 0), 0u) << L;
}

TEST_F(UndoTest, OperationDumpsListOperationsAndUsedSlots) {
    Start();
    ASSERT_TRUE(DumpCamOps());
    EXPECT_EQ(ReadFile(InDir("Logs/CamOpDump.txt")), "OpCount=0\r\n\r\n");

    OpList.CamCnt = 1;
    TCamOp& Op = OpList.Cam[0];
    Op.Name = "A";
    Op.MasterOp = -1;
    Op.OpType = 1;
    Op.La1 = 3;
    Op.Depth = 1.5L;
    Op.Parents[0] = reinterpret_cast<TObjHeader*>(uintptr_t(1234));
    Op.Parents[1] = reinterpret_cast<TObjHeader*>(uintptr_t(5678));
    Op.ParCnt = 2;
    ASSERT_TRUE(DumpCamOps());
    EXPECT_EQ(ReadFile(InDir("Logs/CamOpDump.txt")),
              "OpCount=1\r\n\r\nOpName=A\r\nOpNum=0\r\nOpMaster=-1\r\nOpStatus=0\r\nOpDepth=1.5\r\nOpType=1\r\n"
              "OpLa1=3\r\nOpLa2=0\r\nOpPars=1234,5678,\r\nOpChils=\r\n--\r\n");

    // A slot copy of that list: its links are not drawing objects and stay as they are.
    H->Form().TakeUndoSnapshot("SPEC");
    ASSERT_TRUE(DumpUndoCamOps());
    const std::string Head = "OpUndoIndex=0\r\nUndoStart=0\r\nUndoEnd=0\r\n";
    EXPECT_EQ(ReadFile(InDir("Logs/UndoOpDump.txt")),
              Head + "OpName=A\r\nOpStatus=0\r\nOpDepth=1.5\r\nOpType=1\r\nOpLa1=3\r\nOpLa2=0\r\n"
                      "OpPars=1234,5678,\r\nOpChils=\r\n--\r\n");
}

// OPEN a.ydf, OPEN b.ydf, UNDO, SAVE, typed as a user types them: UNDO puts back job a
// with its settings (snap steps, decimals, the operation dialogs' defaults), so SAVE
// writes a.ydf as it was, and nothing of b's settings goes into it.
TEST_F(UndoTest, UndoOfOpenPutsBackTheSettingsOfTheJob) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();
    H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    ASSERT_NE(ContourDialog, nullptr);
    ASSERT_NE(FillDialog, nullptr);
    struct TJobSettings {
        Extended Snap;
        std::string Decimals, ContDepth, HatchAngle;
    };
    const auto Set = [](const TJobSettings& S) {
        Glob.SnapDist = Osy{S.Snap, S.Snap};
        Glob.DecNum = S.Decimals;
        Glob.ContDepth = S.ContDepth;
        Glob.MeaHatAngle = S.HatchAngle;
    };
    const auto Expect = [](const TJobSettings& S, const char* Where) {
        EXPECT_EQ(double(Glob.SnapDist.x), double(S.Snap)) << Where;
        EXPECT_EQ(Glob.DecNum, S.Decimals) << Where;
        EXPECT_EQ(Glob.ContDepth, S.ContDepth) << Where;
        EXPECT_EQ(Glob.MeaHatAngle, S.HatchAngle) << Where;
    };
    const TJobSettings A{2.5L, "0.00", "1.5", "30"}, B{7, "0.0000", "4", "60"};
    // Job a: a line, saved as a.ydf with its settings.
    Run({"LINE", "0 0", "10 0", ""});
    Set(A);
    H->ChooseFile("a.ydf");
    H->Enter("SAVEAS");
    // Job b: a rectangle, its own settings, saved as b.ydf.
    H->Enter("NEW");
    Run({"RECTANGLE", "0 0", "20 10"});
    Set(B);
    H->ChooseFile("b.ydf");
    H->Enter("SAVEAS");
    ASSERT_EQ(Glob.JmSouboru, "b");
    H->ChooseFile("a.ydf");
    H->Enter("OPEN");
    ASSERT_EQ(Glob.JmSouboru, "a");
    Expect(A, "a opened");
    H->ChooseFile("b.ydf");
    H->Enter("OPEN");
    ASSERT_EQ(Glob.JmSouboru, "b");
    Expect(B, "b opened");
    Mark();
    H->Enter("UNDO");
    ASSERT_EQ(Glob.JmSouboru, "a");
    Expect(A, "UNDO of OPEN");
    // Put back without the notes of a file read.
    EXPECT_EQ(NewLog(), (Lines{"Usr:UNDO", "Sys:ComUndo Start", "Sys:ComUndo End"}));
    // SAVE writes job a into a.ydf, its backup a.bak is the file before: both the same.
    H->Enter("SAVE");
    ASSERT_TRUE(std::filesystem::exists(InDir("a.bak")));
    // (All but the time of saving: the line that differs first is shown.)
    const auto FileLines = [](const std::string& Text) {
        std::vector<std::string> Out;
        size_t At = 0;
        for (size_t End; (End = Text.find("\r\n", At)) != std::string::npos; At = End + 2) {
            const std::string L = Text.substr(At, End - At);
            if (L.rfind("Date=", 0) != 0 && L.rfind("Time=", 0) != 0) Out.push_back(L);
        }
        return Out;
    };
    const std::vector<std::string> Saved = FileLines(ReadFile(InDir("a.ydf"))), Before = FileLines(ReadFile(InDir("a.bak")));
    ASSERT_GT(Saved.size(), 100u);
    EXPECT_EQ(Saved.size(), Before.size());
    for (size_t i = 0; i < Saved.size() && i < Before.size(); ++i)
        if (Saved[i] != Before[i]) {
            ADD_FAILURE() << "a.ydf: " << Saved[i] << "\na.bak: " << Before[i];
            break;
        }
    // Read again, a.ydf gives a's settings.
    Set(B);
    H->ChooseFile("a.ydf");
    H->Enter("OPEN");
    Expect(A, "a.ydf opened again");
}

// NEW, then UNDO: the job comes back with its name, so SAVE writes it to its own file
// without asking for a name (it asked, as for a new job). A NEW that changed nothing,
// the new job already empty and saved, or one the user stepped back from at the
// question, leaves no step.
TEST_F(UndoTest, UndoOfNewPutsBackTheJobsName) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();
    H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    H->Enter("NEW");
    EXPECT_EQ(MainVars.UndoCount, 0) << "NEW of the empty saved job";
    Run({"LINE", "0 0", "10 0", ""});
    H->ChooseFile("a.ydf");
    H->Enter("SAVEAS");
    ASSERT_EQ(Glob.JmSouboru, "a");
    const std::string Caption = H->Form().Caption;
    Run({"LINE", "0 5", "10 5", ""});
    const int Steps = MainVars.UndoCount;
    // The job is not saved: the question is answered Cancel.
    H->Answer(mrCancel);
    H->Enter("NEW");
    EXPECT_EQ(MainVars.UndoCount, Steps) << "NEW stepped back from";
    H->Answer(mrNo);
    H->Enter("NEW");
    ASSERT_TRUE(Glob.JmSouboru.empty());
    ASSERT_EQ(MainVars.UndoCount, Steps + 1);
    H->Enter("UNDO");
    EXPECT_EQ(Glob.JmSouboru, "a");
    EXPECT_EQ(H->Form().Caption, Caption);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 2);
    EXPECT_FALSE(MainVars.FileSaved);
    const size_t Dialogs = H->Responder().Shown.size();
    H->Enter("SAVE");
    EXPECT_EQ(H->Responder().Shown.size(), Dialogs) << H->Responder().Shown.back();
    EXPECT_TRUE(MainVars.FileSaved);
    EXPECT_NE(ReadFile(InDir("a.ydf")).find("Start x=0.0 y=5.0"), std::string::npos);
}

TEST_F(UndoTest, SlotNumbersOutsideTheTableChangeNothing) {
    Start();
    OpList.CamCnt = 1;
    CamOpsToUndo(101);
    InitUndoCamOps(-1);
    UndoToCamOps(200);
    EXPECT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(UndoCamOpParentIndex(nullptr, 0, 101), 0);
}

// IMPORT of a job file that brings its tools, settings and operations is one step: UNDO
// puts back the job around the drawing as it was, not only the drawing.
TEST_F(UndoTest, ImportOfAJobWithItsSectionsIsOneUndoStep) {
    WriteProgramFolderFiles(Dir());
    SwitchWizardOff();
    H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
    // The file: a line, an operation, a tool and a snap step of its own.
    Run({"LINE", "0 0", "10 0", ""});
    OpList.CamCnt = 1;
    OpList.Cam[0].Name = "obrys";
    OpList.Cam[0].OpType = OpTypeContour;
    OpList.Cam[0].MasterOp = -1;
    CamOpAddParent(MainVars.DataStart, 0);
    Glob.Tool[1].JmNastroje = "V-cutter 30";
    Glob.SnapDist = Osy{7, 7};
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("part.ydf"), true, true)));
    // The open job: another line, no operation, its own tool and snap step.
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    ClearOpList(OpList);
    Glob.Tool[1].JmNastroje = "flat 2";
    Glob.SnapDist = Osy{2.5L, 2.5L};
    Run({"LINE", "0 5", "10 5", ""});
    const std::string Before = JobPrint();
    const int Undo = MainVars.UndoCount;
    TScriptResponder R;
    R.ExpectOpen(InDir("part.ydf"));
    R.ExpectModal("DxfInputDialog", [](TForm& F) {
        for (const char* box : {"ChBoxTools", "ChBoxCfg", "ChBoxOps", "ChBoxTech", "ChBoxPluns", "ChBoxOuts"})
            F.Find<TCheckBox>(box)->Checked = true;
        return mrOk;
    });
    H->Enter("IMPORT");
    EXPECT_TRUE(R.Done());
    ASSERT_EQ(CountObjs(MainVars.DataStart), 2);
    EXPECT_EQ(OpList.CamCnt, 1);
    EXPECT_EQ(Glob.Tool[1].JmNastroje, "V-cutter 30");
    EXPECT_EQ(double(Glob.SnapDist.x), 7);
    EXPECT_EQ(MainVars.UndoCount, Undo + 1);
    H->Enter("UNDO");
    EXPECT_EQ(PrintDifference(JobPrint(), Before), "");
    EXPECT_EQ(Glob.Tool[1].JmNastroje, "flat 2");
    EXPECT_EQ(double(Glob.SnapDist.x), 2.5);
    EXPECT_EQ(OpList.CamCnt, 0);
}

}  // namespace
