// The Comagrav programs: one file per used layer named after it, the worked lines of a
// rectangle as golden text, arcs as chords within 0.01 mm, and the faults mended (a
// folder with a point, a climb out at cutting feed between passes), and the layer files
// put in place all together or not at all.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "NcJob.h"
#include "commands/TellFile.h"
#include "core/MainVars.h"
#include "core/SafeWrite.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "formats/SafeFile.h"
#include "output/Comagrav.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/NcDialects.h"

namespace {

class CncTest : public NcJobTest {
protected:
    void SetUp() override {
        NcJobTest::SetUp();
        TTool& T = Tool(1, {0.5L});
        T.Pruchod[1].Zapich = 1;
        T.HloubkaRychloposuvem = 0;
    }
    // A layer's tool as SetTool makes it, without a spindle speed: Comagrav has no word
    // for one (the export would say so), and these jobs ask for none.
    static TTool& Tool(int La, std::initializer_list<Extended> Depths, TObrob Order = CelyPruchod) {
        TTool& T = SetTool(La, Depths, Order);
        for (TPruchod& p : T.Pruchod) p.Otacky = 0;
        return T;
    }
    static TObjHeader*& DS() { return MainVars.DataStart; }
    static TObjHeader*& DE() { return MainVars.DataEnd; }
    std::string Target() const { return InDir("znak.cnc"); }
    std::string Layer(int La) const { return ReadFile(CncLayerFile(Target(), La)); }
};

TEST_F(CncTest, LayerFilesTakeTheExtensionOfTheFileNameOnly) {
    const std::pair<const char*, const char*> Cases[] = {
        {"/x/deska.cnc", "/x/deska_T3.cnc"},
        {"/data.2024/znak.cnc", "/data.2024/znak_T3.cnc"},
        {"C:\\data.2024\\znak.cnc", "C:\\data.2024\\znak_T3.cnc"},
        {"/data.2024/znak", "/data.2024/znak_T3"},
        {"/x/znak.rev.cnc", "/x/znak.rev_T3.cnc"},
    };
    for (const auto& [in, out] : Cases) EXPECT_EQ(CncLayerFile(in, 3), out);
}

TEST_F(CncTest, RectangleGivesTheWorkedLines) {
    EnPline.RectangleAdd(Osy{0, 0}, Osy{10, 5}, 1, DS(), DE());
    ASSERT_TRUE(TellWrite(SaveCnc(Target(), true)));
    EXPECT_EQ(Layer(1),
              "T1M6\r\nG0Z5.000\r\nG0X0.000Y0.000\r\nG0Z0.500\r\nG1Z-0.500F60.0\r\nG1X10.000Y0.000F600.0\r\nX10.000Y5.000\r\n"
              "X0.000Y5.000\r\nX0.000Y0.000\r\nG0Z5.000\r\nM30\r\n");
    EXPECT_FALSE(TextFileExists(Target()));
    EXPECT_FALSE(TextFileExists(InDir("TEMP.$$$")));
}

TEST_F(CncTest, ArcsAreChordsWithinTheirDeviation) {
    // Radius 10 and 90 degrees: chords no more than 0.00025 mm inside the arc, so that
    // with their ends rounded the tool stays less than 0.001 mm off the arc.
    EnPline.ArcAdd(Osy{10, 0}, Osy{0, 10}, 1.5707963267948966L, 1, DS(), DE());
    ASSERT_TRUE(TellWrite(SaveCnc(Target(), true)));
    const TMachineRun run = ReadCncRun({Layer(1)});
    ASSERT_TRUE(run.Ok) << run.Messages;
    int chords = 0;
    for (const TMachineMove& m : run.Moves) {
        if (m.Rapid || std::fabs(m.From.z - m.To.z) > 1e-9L) continue;
        ++chords;
        const Osy mid{(m.From.x + m.To.x) / 2, (m.From.y + m.To.y) / 2};
        EXPECT_NEAR(double(std::hypot(m.To.x, m.To.y)), 10, 0.00071);  // ends rounded to 0.001 mm
        EXPECT_LE(double(10 - std::hypot(mid.x, mid.y)), 0.001);
    }
    EXPECT_EQ(chords, 112);
}

TEST_F(CncTest, EveryUsedLayerGetsItsOwnProgram) {
    Tool(2, {0.5L});
    Tool(5, {0.3L});
    EnPline.LineAdd(Osy{1, 1}, Osy{10, 1}, 2, DS(), DE());
    EnPline.LineAdd(Osy{1, 1}, Osy{10, 2}, 5, DS(), DE());
    ASSERT_TRUE(TellWrite(SaveCnc(Target(), true)));
    EXPECT_EQ(Layer(1), "");
    for (int La : {2, 5}) {
        const std::string t = Layer(La);
        EXPECT_EQ(t.substr(0, t.find("\r\n")), "T" + std::to_string(La) + "M6");
        EXPECT_EQ(t.substr(t.size() - 5), "M30\r\n");
        // The second file starts anew: the tool rises first, and its rapid is written
        // although the first ended there.
        EXPECT_EQ(t.substr(t.find("\r\n") + 2, 26), "G0Z5.000\r\nG0X1.000Y1.000\r\n");
    }
}

// Between the passes of a closed path without retract the tool stays in the cut; it
// leaves the material only at rapid.
TEST_F(CncTest, ClosedPathWithoutRetractStaysDownBetweenItsPasses) {
    TTool& T = Tool(1, {0.5L, 1.0L, 1.5L}, CelyObjekt);
    T.BezVyjezdu = true;
    EnPline.RectangleAdd(Osy{0, 0}, Osy{10, 5}, 1, DS(), DE());
    ASSERT_TRUE(TellWrite(SaveCnc(Target(), true)));
    const TMachineRun run = ReadCncRun({Layer(1)});
    ASSERT_TRUE(run.Ok) << run.Messages;
    int ups = 0;
    for (const TMachineMove& m : run.Moves)
        if (m.To.z > m.From.z) {
            ++ups;
            EXPECT_TRUE(m.Rapid) << Layer(1);
        }
    EXPECT_EQ(ups, 1);
    EXPECT_TRUE(SafetyViolations(run, 5, 1.5L).empty());
}

// A layer without a pass refuses the whole export: no layer's file is written, and the
// older file of every used layer goes, before the failing one as after it: each would
// be run for this job's program.
TEST_F(CncTest, ALayerWithoutPassEndsTheExportAndSaysWhy) {
    Tool(3, {}).JmNastroje = "rytec 0.2";
    Tool(5, {0.5L});
    EnPline.LineAdd(Osy{1, 1}, Osy{10, 1}, 1, DS(), DE());
    EnPline.LineAdd(Osy{1, 1}, Osy{10, 1}, 3, DS(), DE());
    EnPline.LineAdd(Osy{1, 1}, Osy{10, 1}, 5, DS(), DE());
    for (int La : {1, 3, 5}) WriteFile("znak_T" + std::to_string(La) + ".cnc", "older\r\n");
    ResetLog();
    TScriptResponder R;
    R.ExpectMessage(mrOk, "Vrstva 3: nástroj \"rytec 0.2\" nemá žádný průchod, program nebyl zapsán");
    for (int La : {1, 3, 5}) R.ExpectMessage(mrOk, "Starší soubor " + CncLayerFile(Target(), La) + " byl odstraněn");
    EXPECT_FALSE(TellWrite(SaveCnc(Target(), true)));
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(R.Shown.size(), 4u);
    for (int La : {1, 3, 5}) EXPECT_FALSE(TextFileExists(CncLayerFile(Target(), La))) << La;
    EXPECT_TRUE(TCmdHarness::LogHas("Err:No pass in layer (La:3)"));
}

// The layer files go in place only when there is room for all of them: without it none
// is written (an older one stays), the user is told and no temporary file is left.
TEST_F(CncTest, NoRoomForAllLayersWritesNone) {
    Tool(3, {0.2L});
    EnPline.LineAdd(Osy{1, 1}, Osy{10, 1}, 1, DS(), DE());
    EnPline.LineAdd(Osy{1, 1}, Osy{10, 1}, 3, DS(), DE());
    // Room for either layer's program, not for both.
    ASSERT_TRUE(TellWrite(SaveCnc(Target(), true)));
    static int64_t Room;
    Room = int64_t(Layer(1).size() + Layer(3).size()) - 1;
    std::filesystem::remove(CncLayerFile(Target(), 3));
    WriteFile("znak_T1.cnc", "older\r\n");
    SafeFileDiskFree = [](const std::string&) { return Room; };
    TScriptResponder R;
    R.ExpectMessage(mrOk, Msg[24]);
    EXPECT_FALSE(TellWrite(SaveCnc(Target(), true)));
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(Layer(1), "older\r\n");
    EXPECT_FALSE(TextFileExists(CncLayerFile(Target(), 3)));
    for (const auto& E : std::filesystem::directory_iterator(InDir("")))
        EXPECT_FALSE(IsTempFileName(E.path().filename().string())) << E.path();
    EXPECT_TRUE(TCmdHarness::LogHas("Err:FAILED save CNC, not enough free disk space (" + CncLayerFile(Target(), 1) + ")"));
}

}  // namespace
