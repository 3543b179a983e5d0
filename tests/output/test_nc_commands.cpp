// EXPORT and IMPORT of G-code typed on the command line: the program is written, the
// user's G-code editor gets it (EXPORT only, with its whole path), and IMPORT brings
// the cut path back onto the tool's layer where it was programmed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/ToolRadii.h"
#include "platform/Desktop.h"
#include "platform/ScriptResponder.h"
#include "shell/Main.h"
#include "shell/ProgramFolder.h"
#include "support/CmdTest.h"
#include "support/NcMachine.h"
#include "tools/ToolDg.h"
#include "tools/ToolLibFile.h"
#include "tools/UniTType.h"

namespace {

class NcCommandsTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        // The program folder as the program lays it out, with its "Gcode.cfg".
        WriteProgramFolderFiles(Dir());
        SwitchWizardOff();  // the test is not about the new-job wizard
        StartWithDefaultTools();
        for (TToolPlunge& p : Glob.Tool[1].Material.Zapich) {
            p.FeedTime = 2;
            p.FeedPercent = false;
        }
        Previous = SetDesktop(&Notes);
    }
    void TearDown() override {
        SetDesktop(Previous);
        CmdTest::TearDown();
    }
    // Programs started for the user are noted, not started.
    struct TNoteDesktop : THeadlessDesktop {
        std::vector<std::string>* Started;
        explicit TNoteDesktop(std::vector<std::string>* S) : Started(S) {}
        bool StartProgram(const std::string& Program, const std::string& Param) override {
            Started->push_back(Program + " " + Param);
            return true;
        }
    };
    std::vector<std::string> Started;
    TNoteDesktop Notes{&Started};
    TDesktop* Previous = nullptr;
};

TEST_F(NcCommandsTest, ExportOpensTheEditorAndImportReadsTheProgramBack) {
    AddLine(Osy{2, 3}, Osy{12, 3}, false);
    Glob.GCodeEd = "gcode-editor";
    TScriptResponder R;
    R.ExpectSave(InDir("prog.nc"));
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    ASSERT_TRUE(TextFileExists(InDir("prog.nc")));
    EXPECT_EQ(Started, (std::vector<std::string>{"gcode-editor " + InDir("prog.nc")}));

    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    R.ExpectOpen(InDir("prog.nc"));
    // The header's unit word is followed and its feed-mode word changes nothing in the
    // projection: neither is listed; the tool change's machine-coordinate move is.
    R.ExpectModal("ErrorDialog", mrOk);
    H->Enter("IMPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_FALSE(TCmdHarness::LogHas("Err:unsuported Gcode (G21)"));
    EXPECT_FALSE(TCmdHarness::LogHas("Err:unsuported Gcode (G94)"));
    EXPECT_TRUE(TCmdHarness::LogHas("Err:unsuported Gcode (G53 G0 Z0)"));
    ASSERT_NE(MainVars.DataStart, nullptr);
    const TObjHeader* p = MainVars.DataStart;
    ASSERT_EQ(p->Type, ObjPline);
    EXPECT_EQ(p->Layer, 1);
    EXPECT_EQ(AsPline(p)->S.x, 2);
    EXPECT_EQ(AsPline(p)->S.y, 3);
    ASSERT_EQ(PlineSegCount(p), 1);
    EXPECT_EQ(PlineSegs(p)[0].E.x, 12);
}

TEST_F(NcCommandsTest, ExportSelWritesWithoutTheEditor) {
    AddLine(Osy{2, 3}, Osy{12, 3}, false);
    AddLine(Osy{2, 8}, Osy{12, 8}, false);
    Glob.GCodeEd = "gcode-editor";
    TScriptResponder R;
    H->Enter("EXPORTSEL");
    H->Drag(1, 2, 13, 4);
    R.ExpectSave(InDir("sel.nc"));
    H->Enter("");
    EXPECT_TRUE(R.Done());
    const std::string text = ReadFile(InDir("sel.nc"));
    EXPECT_NE(text.find("X12.000 Y3.000"), std::string::npos);
    EXPECT_EQ(text.find("Y8.000"), std::string::npos);
    EXPECT_TRUE(Started.empty());
}

}  // namespace

// Tried as a new user would: four LINEs drawn round a vice jaw and moved to the clamp
// layer, a part outline under the jaw and parts on either side, EXPORT for LinuxCNC. The
// program, run by the standard interpreter, keeps the tool off the jaw: the part under it
// is left out and named, the rapid past it goes over the clamp clearance.
TEST_F(NcCommandsTest, FourLinesRoundAJawKeepTheToolOffIt) {
    for (int L = 1; L <= 64; ++L) Glob.TabLayer[L].Name = "T" + std::to_string(L);
    Glob.TabLayer[LayerUpin].Name = "Upin";
    H->Form().LayerRowMouseDown(TMouseButton::mbLeft, 1);
    std::istringstream script(
        "LINE\n10 -5\n14 -5\n14 5\n10 5\n10 -5\n#esc\n"
        "CHANGELAYER\n#drag 9 -6 15 6\n\nUpin\n"
        "RECTANGLE\n11 -2\n13 2\n"
        "RECTANGLE\n0 -3\n6 3\n"
        "RECTANGLE\n20 -3\n30 3\n"
        "#file jaw.nc\nEXPORT\n");
    std::ostringstream out;
    H->RunScript(script, out);
    int onClamp = 0;
    for (const std::string& l : H->DumpLines()) onClamp += l.find("layer=66") != std::string::npos;
    EXPECT_EQ(onClamp, 4);
    EXPECT_NE(out.str().find("Polyline pod upínkou !"), std::string::npos) << out.str();
    const TMachineRun run = RunOnMachine(InDir("jaw.nc"), Dir());
    ASSERT_TRUE(run.Ok) << run.Messages;
    Extended r = 0;
    ASSERT_TRUE(ToolRadiusOfLayer(1, r, -1, false));
    int cuts = 0;
    for (const TMachineMove& m : run.Moves) {
        if (!std::isfinite(double(m.From.z))) continue;
        for (const Osy3D& p : MovePoints(m, 0.05L)) {
            const double dx = std::max({10 - double(p.x), 0.0, double(p.x) - 14});
            const double dy = std::max({-5 - double(p.y), 0.0, double(p.y) - 5});
            if (std::hypot(dx, dy) >= double(r) - 1e-3) continue;
            EXPECT_FALSE(!m.Rapid && p.z < 0) << "cut into the jaw at " << double(p.x) << " " << double(p.y);
            EXPECT_FALSE(m.Rapid && p.z < 10 - 1e-6) << "rapid across the jaw at Z" << double(p.z);
        }
        cuts += !m.Rapid && m.To.z < 0 && (m.To.x < 7 || m.To.x > 19);
    }
    EXPECT_GT(cuts, 4);
}
