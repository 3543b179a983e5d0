// A long export shows how far it is in the main window's bar and says when it ended;
// the program it writes is the one written without the bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/UniPline.h"
#include "core/WorkProgress.h"
#include "support/WindowOver.h"

namespace {

std::vector<int> Shown;

// The program without its time line: two exports a second apart differ there only.
std::string WithoutTime(std::string Program) {
    const size_t At = Program.find(";Cas ");
    if (At != std::string::npos) Program.erase(At, Program.find('\n', At) - At);
    return Program;
}

bool Record(int Percent, const std::string& Text) {
    if (Text == "EXPORT" || Percent < 0) Shown.push_back(Percent);
    return false;
}

class NcProgressTest : public NcJobTest {
protected:
    void TearDown() override {
        WorkShowAfterMs = 1000;
        NcJobTest::TearDown();
    }
};

TEST_F(NcProgressTest, ALongExportShowsItsProgressAndWritesTheSameProgram) {
    SetTool(1, {0.5L, 1.0L});
    for (int i = 0; i < 3000; ++i)
        EnPline.LineAdd({Extended(i % 60), Extended(i / 60)}, {i % 60 + 0.5L, Extended(i / 60)}, 1,
                        MainVars.DataStart, MainVars.DataEnd);
    const std::string Quiet = Export();
    ASSERT_NE(Quiet, "");
    WorkShowAfterMs = 0;
    TWorkShownBy Watch(&Record);
    Shown.clear();
    // Compared as a whole: a failure names no diff of two long programs.
    EXPECT_TRUE(WithoutTime(Export()) == WithoutTime(Quiet));
    ASSERT_GE(Shown.size(), 2u);
    EXPECT_EQ(Shown.back(), -1);
    // Two passes over 3,000 objects: the first showing is within the first pass's share.
    EXPECT_GT(Shown.front(), 0);
    EXPECT_LE(Shown.front(), 50);
}

}  // namespace
