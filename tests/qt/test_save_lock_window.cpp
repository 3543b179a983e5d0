// SAVE from the File menu of the real window while a second program holds the job's
// lock: the window says so within a moment instead of freezing, Cancel keeps the drawing
// unsaved in the window, and the menus open again at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "RealProgram.h"
#include "support/ChildHolds.h"

namespace {
using namespace QtProbe;

using SaveLockWindowTest = RealProgramTest;

TEST_F(SaveLockWindowTest, AHeldLockIsToldAndCancelKeepsTheWork) {
    TypeKeys(View, "rectangle\r10 10\r60 40\r");
    ASSERT_NE(MainVars.DataStart, nullptr);
    Glob.JmSouboru = "job";
    Glob.IniDirOpenSave = Dir();
    const std::string job = InDir("job.ydf");
    TLockHolder other(job);
    ASSERT_TRUE(other.Held());
    std::vector<std::string> asked;
    {
        TMessageAnswers escape(true);
        ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Uložit"));
        Pump(100);
        asked = escape.Texts();
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("právě ukládá jiný program"), std::string::npos) << asked[0];
    EXPECT_FALSE(MainVars.FileSaved);
    EXPECT_NE(MainVars.DataStart, nullptr);
    EXPECT_FALSE(std::filesystem::exists(job));
    // The other program is done: the menu opens and the work kept is saved.
    other.Release();
    ASSERT_TRUE(ClickMenuItem(View, "Soubor", "Uložit"));
    Pump(100);
    EXPECT_TRUE(MainVars.FileSaved);
    EXPECT_NE(ReadFile(job).find("ENDOBJECTS"), std::string::npos);
}

}  // namespace
