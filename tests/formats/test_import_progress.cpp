// Long reading shows how far it is. A DXF import stops on Escape with the drawing as it
// was, and the same file read without Escape comes in whole; a job's opening puts its
// records into the drawing as it reads, so it shows its progress and reads on.
#include <gtest/gtest.h>

#include <string>

#include "commands/TellFile.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniLog.h"
#include "core/WorkProgress.h"
#include "formats/UniDXF.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"
#include "support/WindowOver.h"

namespace {

int Shown = 0;
bool Escape = false;

bool Record(int Percent, const std::string&) {
    if (Percent >= 0) ++Shown;
    return Escape;
}

class ImportProgressTest : public KestrilonTest {
protected:
    void TearDown() override {
        WorkShowAfterMs = 1000;
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        KestrilonTest::TearDown();
    }
};

TEST_F(ImportProgressTest, EscapeStopsTheImportWithTheDrawingAsItWas) {
    // Lines apart from each other: each stays one object.
    std::string Dxf = "0\nSECTION\n2\nENTITIES\n";
    constexpr int Lines = 5000;
    for (int i = 0; i < Lines; ++i)
        Dxf += "0\nLINE\n8\n0\n10\n" + std::to_string(i) + "\n20\n0\n11\n" + std::to_string(i) + ".5\n21\n0\n";
    Dxf += "0\nENDSEC\n0\nEOF\n";
    EnPline.LineAdd({-10, -10}, {-20, -10}, 1, MainVars.DataStart, MainVars.DataEnd);
    TObjHeader* const KeptS = MainVars.DataStart;
    TObjHeader* const KeptE = MainVars.DataEnd;
    WorkShowAfterMs = 0;
    TWorkShownBy Watch(&Record);
    const struct {
        bool Escape;
        bool Read;
        int Objects;
    } Cases[] = {{true, false, 1}, {false, true, 1 + Lines}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Escape);
        Escape = C.Escape;
        Shown = 0;
        const TReadResult r = Drawn(LoadDxfBytes("many.dxf", Dxf));
        EXPECT_EQ(r.First != nullptr, C.Read);
        EXPECT_EQ(r.Stopped, C.Escape);
        const std::vector<std::string> said = C.Escape ? std::vector<std::string>{"přerušen klávesou Esc, nic nebylo načteno"}
                                              : std::vector<std::string>{};
        EXPECT_TRUE(Tells(r, said));
        EXPECT_GT(Shown, 0);
        EXPECT_EQ(CountObjs(MainVars.DataStart), C.Objects);
        EXPECT_EQ(MainVars.DataStart, KeptS);
        if (!C.Escape) continue;
        EXPECT_TRUE(TCmdHarness::LogHas("Usr:Load DXF stopped, nothing imported"));
        EXPECT_EQ(MainVars.DataEnd, KeptE);
    }
}

TEST_F(ImportProgressTest, OpeningALargeJobShowsItsProgressAndReadsOn) {
    for (int i = 0; i < 3000; ++i)
        EnPline.LineAdd({Extended(i), 0}, {i + 0.5L, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    const std::string File = InDir("large.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(File, true, true)));
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    WorkShowAfterMs = 0;
    TWorkShownBy Watch(&Record);
    Escape = true;  // asked to stop, the opening reads on: half a job is no job
    Shown = 0;
    TReadResult Read;
    EXPECT_TRUE(LoadYdfFile(File, TYdfLoadOptions{}, Read));
    Read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    EXPECT_GT(Shown, 0);
    EXPECT_EQ(CountObjs(MainVars.DataStart), 3000);
}

}  // namespace
