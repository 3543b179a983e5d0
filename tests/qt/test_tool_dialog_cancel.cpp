// Cancel in the tool dialog, through its own widgets: a machining set opened with
// "Otevřít *.SET" and then cancelled (Ano to the question) leaves the job's rapid feed
// and clearance heights as they were, and Cancel without a change asks nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "core/Glob.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDialog.h"

namespace {
using namespace QtProbe;

class ToolDialogCancelTest : public RealProgramTest {};

TEST_F(ToolDialogCancelTest, CancelAfterOpeningASetKeepsTheJobsHeights) {
    TSpolParObr& S = Glob.SpolParObr;
    const TSpolParObr job = S;
    // A set of other heights: 77 / 7 / 25 where the job has its own.
    S.Rychloposuv = 77, S.PrejezdNadMat = 7, S.PrejezdNadUpin = 25;
    std::filesystem::create_directories(InDir("TOOL"));
    const std::string set = InDir("TOOL/vyssi.set");
    ASSERT_TRUE(WriteTextLinesSafe(set, MillsetLines(true, false)));
    S = job;
    ASSERT_FALSE(S.PrejezdNadMat == 7);
    const struct {
        const char* Name;
        bool OpenSet;
    } Cases[] = {{"a set opened", true}, {"nothing changed", false}};
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        bool Opened = !c.OpenSet, Closed = false;
        std::vector<std::string> Asked;
        WhenModal("ToolDialog", [&](TQtFormView* D) {
            if (c.OpenSet) {
                When([set] { return AcceptFileDialog(set); }, [] {});
                UserClick(D, ToolDialog->BtnOpenSet);
                Pump(200);
                Opened = ToolDialog->Caption.find("vyssi.set") != std::string::npos;
            }
            TMessageAnswers Yes;
            Closed = UserClick(D, ToolDialog->BitBtnCancel);
            Pump(300);
            Asked = Yes.Texts();
        });
        ASSERT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
        Pump(300);
        ASSERT_TRUE(PumpUntil([] { return ActiveModalForm() != ToolDialog; }, 10000));
        ASSERT_TRUE(Opened);
        EXPECT_TRUE(Closed);
        if (c.OpenSet) {
            ASSERT_EQ(Asked.size(), 1u);
            EXPECT_NE(Asked[0].find(Msg[95]), std::string::npos) << Asked[0];
        } else {
            EXPECT_TRUE(Asked.empty()) << Asked.front();
        }
        EXPECT_EQ(double(S.Rychloposuv), double(job.Rychloposuv));
        EXPECT_EQ(double(S.PrejezdNadMat), double(job.PrejezdNadMat));
        EXPECT_EQ(double(S.PrejezdNadUpin), double(job.PrejezdNadUpin));
        EXPECT_TRUE(S == job);
    }
}

}  // namespace
