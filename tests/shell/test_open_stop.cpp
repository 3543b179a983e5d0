// Escape while OPEN reads a large job, at the first showing or half way: the open job
// stays as it was (drawing, operations, settings and tools, its name, its unsaved mark
// and its undo steps), and OPEN leaves no undo step of its own; without Escape the
// file is opened as before. An IMPORT stopped so leaves no undo step either.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cam/CamOpList.h"
#include "cam/FillDg.h"
#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "commands/HPInDg.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "support/CmdTest.h"
#include "support/WorkStop.h"

namespace {

class OpenStopTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        Start();
        Glob.TabLayer[1].Show = true;
        Glob.ReadYdfCfg = true;
    }
    static bool Has(const std::vector<std::string>& Log, const std::string& Line) {
        return std::find(Log.begin(), Log.end(), Line) != Log.end();
    }
};

TEST_F(OpenStopTest, EscapeKeepsTheOpenJob) {
    // The large job: another zoom step and fill allowance, 3000 lines.
    const Extended KeptZoom = Glob.ZoomInRatio;
    const int32_t KeptUndo = Glob.MaxUndo;
    const std::string KeptAllowance = Glob.MeaAllErr;
    Glob.ZoomInRatio = KeptZoom + 3;
    Glob.MeaAllErr = "0,5";
    for (int i = 0; i < 3000; ++i) AddLine({Extended(i), 0}, {i + 0.5L, 0}, false);
    ASSERT_TRUE(TellWrite(SaveYdfFile(InDir("big.ydf"), true, true)));
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    Glob.ZoomInRatio = KeptZoom;
    Glob.MeaAllErr = KeptAllowance;
    // The open job: named, with an operation, changed since it was saved, one undo step.
    TScriptResponder R;
    AddRect({0, 0}, {10, 10}, false);
    OpList.CamCnt = 1;
    OpList.Cam[0].OpType = OpTypeContour;
    OpList.Cam[0].Name = "obrys";
    CamOpAddParent(MainVars.DataEnd, 0);
    R.ExpectSave(InDir("plate"));
    Run({"SAVEAS"});
    Run({"LINE", "0 20", "5 20", ""});
    ASSERT_FALSE(MainVars.FileSaved);
    const struct {
        int StopAt;  // 0: no Escape
    } Cases[] = {{1}, {2}, {0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.StopAt);
        const std::string Before = JobPrint(), Caption = H->Form().Caption;
        const int Undo = MainVars.UndoCount;
        ASSERT_GT(Undo, 0);
        R.ExpectMessage(mrNo, "Uložit soubor");  // unsaved: not now
        R.ExpectOpen(InDir("big.ydf"));
        if (C.StopAt) R.ExpectMessage(mrOk, "Otevírání souboru");
        Mark();
        {
            TWorkStop Stop(C.StopAt);
            Run({"OPEN"});
            EXPECT_GE(TWorkStop::Shown(), C.StopAt ? C.StopAt : 2);
        }
        EXPECT_TRUE(R.Done());
        EXPECT_EQ(CheckObjList(MainVars.DataStart, MainVars.DataEnd), "");
        EXPECT_EQ(Has(NewLog(), "Usr:ComOpen stopped, job as it was"), C.StopAt != 0);
        if (C.StopAt == 0) {
            EXPECT_EQ(CountObjs(MainVars.DataStart), 3000);
            EXPECT_EQ(Glob.ZoomInRatio, KeptZoom + 3);
            EXPECT_NE(Glob.MeaAllErr, KeptAllowance);
            EXPECT_EQ(H->Form().Caption, "Kestrilon - BIG");
            // The undo depth is the user's: the ring keeps its steps and OPEN's.
            EXPECT_EQ(Glob.MaxUndo, KeptUndo);
            EXPECT_EQ(MainVars.UndoCount, std::min(Undo + 1, KeptUndo));
            continue;
        }
        EXPECT_EQ(PrintDifference(JobPrint(), Before), "");
        EXPECT_EQ(Glob.JmSouboru, "plate");
        EXPECT_EQ(H->Form().Caption, Caption);
        EXPECT_FALSE(MainVars.FileSaved);
        EXPECT_EQ(MainVars.UndoCount, Undo);
        EXPECT_EQ(OpList.Cam[0].ParCnt, 1);
    }
}

TEST_F(OpenStopTest, AStoppedImportLeavesNoUndoStep) {
    std::string Plt = "IN;SP1;";
    for (int i = 0; i < 3000; ++i) Plt += "PU" + std::to_string(i * 10) + ",0;PD" + std::to_string(i * 10) + ",50;";
    AddLine({0, 0}, {5, 5}, false);
    const std::string Before = JobPrint();
    const int Undo = MainVars.UndoCount;
    TScriptResponder R;
    R.ExpectOpen(WriteFile("many.plt", Plt));
    R.ExpectModal("HPInputDialog", [](TForm& F) {
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    R.ExpectMessage(mrOk, "Import souboru HPGL byl přerušen");
    Mark();
    {
        TWorkStop Stop(2);
        Run({"IMPORT"});
    }
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(PrintDifference(JobPrint(), Before), "");
    EXPECT_EQ(MainVars.UndoCount, Undo);
    const auto Log = NewLog();
    EXPECT_TRUE(Has(Log, "Usr:Load HPGL stopped, nothing imported"));
    EXPECT_FALSE(Has(Log, "Err:nothing imported"));
}

}  // namespace
