// How the tool leaves the cut on every output, as its tool's retract mode asks: at the
// plunge feed where the control can write a feed move up (else at rapid, and the user
// is told); a tap (spindle reversal or the tapping cycle) only where the control writes
// it, since a tap pulled out at rapid with the spindle forward strips its thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "output/Comagrav.h"
#include "output/GcodeProfiles.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/NcControls.h"

namespace {

namespace fs = std::filesystem;

class NcRetractTest : public NcJobTest {};

TWriteResult SaveFor(TNcControl C, const std::string& File) {
    switch (C) {
        case TNcControl::LinuxCnc:
        case TNcControl::Grbl: return SaveNc(File, true);
        case TNcControl::Isel: return SaveNcp(File, true);
        case TNcControl::Sinumerik: return SaveMpf(File, true, TMpfOptions{"G54", 10, ""});
        case TNcControl::Datron: return SaveMcr(File, true);
        case TNcControl::Comagrav: return SaveCnc(File, true);
        case TNcControl::GravoGraph: return SaveExp(File, true);
    }
    return {};
}

// The moves of a run that rise out of the material (from below its top) straight up
// to the clearance height.
std::vector<TMachineMove> Retracts(const TMachineRun& Run, double Clearance) {
    std::vector<TMachineMove> up;
    for (const TMachineMove& m : Run.Moves)
        if (std::isfinite(double(m.From.z)) && m.From.z < -1e-6L && std::fabs(double(m.To.z) - Clearance) < 1e-3 &&
            std::hypot(double(m.To.x - m.From.x), double(m.To.y - m.From.y)) < 1e-3)
            up.push_back(m);
    return up;
}

// Every output by every mode but the rapid one, each program read back as its control
// runs it: every rise out of the material of a point, a line, a rectangle and a 3D
// polyline is a feed move at the plunge feed, or (GravoGraph, which has no word for it)
// a rapid the user is told of; a tap job is refused by every output but Sinumerik, which
// taps, naming the layer and the mode, and leaves no program behind.
TEST_F(NcRetractTest, EveryOutputLeavesTheCutAsTheToolAsksOrSaysWhy) {
    fs::remove(InDir("Gcode.cfg"));
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    fs::copy_file(InDir("Gcode.cfg"), InDir("GcodeLinuxCnc.cfg"));
    constexpr double Clearance = 5, PlungeFeed = 2;
    // What each control makes of the modes: Feed, it rises as a feed move at the plunge
    // feed; Taps, it writes the spindle reversal and the tapping cycle.
    const struct {
        TNcControl Control;
        bool Feed, Taps;
    } Columns[] = {
        {TNcControl::LinuxCnc, true, false}, {TNcControl::Grbl, true, false},   {TNcControl::Isel, true, false},
        {TNcControl::Sinumerik, true, true}, {TNcControl::Datron, true, false}, {TNcControl::Comagrav, true, false},
        {TNcControl::GravoGraph, false, false},
    };
    const struct {
        TVyjezd Mode;
        const char* Name;
    } Modes[] = {
        {Zapich, "Zapich.rychlostí"},
        {Revers, "Zapich.rychlostí s reverzací vřetene"},
        {CyklG63, "Závitový cykl G63"},
    };
    for (const auto& M : Modes)
        for (const auto& Col : Columns) [&] {
            const TNcControlInfo& C = *std::find_if(NcControls().begin(), NcControls().end(),
                                                    [&](const TNcControlInfo& I) { return I.Control == Col.Control; });
            SCOPED_TRACE(std::string(C.Name) + ", " + M.Name);
            fs::copy_file(InDir(C.Control == TNcControl::Grbl ? GrblCfgName : "GcodeLinuxCnc.cfg"), InDir("Gcode.cfg"),
                          fs::copy_options::overwrite_existing);
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            TTool& T = SetTool(1, {0.5L});
            T.Tnum = T.Dnum = 1;
            T.JmNastroje = "M3 závitník";
            T.VyjezdZapichem = M.Mode;
            // A tap job is holes; a job that leaves at the plunge feed has every kind of path.
            const bool tap = M.Mode != Zapich;
            EnPoint.Add(Osy{5, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
            EnPoint.Add(Osy{15, 5}, 1, MainVars.DataStart, MainVars.DataEnd);
            if (!tap) {
                EnPline.LineAdd(Osy{0, 10}, Osy{20, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
                EnPline.RectangleAdd(Osy{30, 0}, Osy{40, 10}, 1, MainVars.DataStart, MainVars.DataEnd);
                StartObj3D(Osy3D{0, 20, -1});
                AddSeg3D(Osy3D{10, 20, -1}, 0, CoordTol);
                MakeObj3D(1, MainVars.DataStart, MainVars.DataEnd);
            }
            const int objects = tap ? 2 : 5;
            const std::string file = InDir(std::string("job") + C.Extension);
            const std::string head = "Vrstva 1: výjezd z řezu \"" + std::string(M.Name) + "\" (nástroj \"M3 závitník\") ";
            ResetLog();
            const TWriteResult R = SaveFor(C.Control, file);
            if (tap && !Col.Taps) {
                EXPECT_FALSE(R.Written);
                ASSERT_FALSE(R.Problems.empty());
                EXPECT_EQ(R.Problems[0].Text, head + "zapisuje jen výstup Sinumeric 802, vyjetí rychloposuvem by "
                                                     "strhlo závit, program nebyl zapsán");
                EXPECT_TRUE(TCmdHarness::LogHas("Err:Export refused, retract mode not written (La:1, mode " +
                                                std::to_string(int(M.Mode)) + ")"));
                EXPECT_FALSE(fs::exists(file));
                EXPECT_FALSE(fs::exists(InDir(std::string("job_T1") + C.Extension)));
                return;
            }
            ASSERT_TRUE(R.Written);
            const TMachineRun Run = ReadBackProgram(C.Control, file, Dir());
            ASSERT_TRUE(Run.Ok) << Run.Messages;
            const std::vector<TMachineMove> up = Retracts(Run, Clearance);
            EXPECT_EQ(int(up.size()), objects);
            for (const TMachineMove& m : up) {
                EXPECT_EQ(m.Rapid, !Col.Feed) << "from " << double(m.From.z) << " at " << double(m.To.x) << ", "
                                              << double(m.To.y);
                if (Col.Feed) EXPECT_NEAR(m.Feed * C.FeedToMmPerSec, PlungeFeed, 1e-6);
            }
            const std::string note = head + "tento výstup nezapisuje, nástroj vyjíždí rychloposuvem";
            EXPECT_EQ(std::count(R.ErrorList.begin(), R.ErrorList.end(), note), Col.Feed ? 0 : 1);
            EXPECT_EQ(TCmdHarness::LogHas("Err:Export, retract at rapid in place of plunge feed (La:1)"), !Col.Feed);
        }();
}

// EXPORT typed on the command line: a tap job to Isel shows the refusal and writes
// nothing; a job that leaves at the plunge feed to GravoGraph is written,
// and its list names the layer that rises at rapid.
class NcRetractCommandTest : public NcCmdTest {};

TEST_F(NcRetractCommandTest, ExportTellsWhatTheControlCannotWrite) {
    AddLine(Osy{2, 3}, Osy{12, 3}, false);
    TTool& T = Glob.Tool[1];
    const std::string head = "Vrstva 1: výjezd z řezu \"";
    const std::string tool = "\" (nástroj \"" + T.JmNastroje + "\") ";
    T.VyjezdZapichem = Revers;
    {
        TScriptResponder R;
        R.ExpectSave(InDir("tap.ncp"));
        R.ExpectMessage(mrOk, head + "Zapich.rychlostí s reverzací vřetene" + tool +
                                  "zapisuje jen výstup Sinumeric 802, vyjetí rychloposuvem by strhlo závit, program "
                                  "nebyl zapsán");
        H->Enter("EXPORT");
        EXPECT_TRUE(R.Done());
        EXPECT_FALSE(TextFileExists(InDir("tap.ncp")));
    }
    T.VyjezdZapichem = Zapich;
    TScriptResponder R;
    R.ExpectSave(InDir("feed.hp"));
    R.ExpectModal("ErrorDialog", mrOk);
    H->Enter("EXPORT");
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(TextFileExists(InDir("feed.hp")));
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Export told: " + head + "Zapich.rychlostí" + tool +
                                    "tento výstup nezapisuje, nástroj vyjíždí rychloposuvem"));
}

}  // namespace
