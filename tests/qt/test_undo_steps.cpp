// Undo steps in the real window: a command left before it changed anything leaves no
// step, so the Undo item still names the last change and UNDO takes that change back.
#include <gtest/gtest.h>

#include <string>

#include "RealProgram.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"

namespace {
using namespace QtProbe;

class UndoStepsTest : public RealProgramTest {};

TEST_F(UndoStepsTest, ACommandLeftBeforeItChangedAnythingLeavesNoStep) {
    TypeKeys(View, "rectangle\r0 0\r10 10\r");
    ASSERT_EQ(CountObjs(MainVars.DataStart), 1);
    TypeKeys(View, "circle\r5 5\r3\r");
    ASSERT_EQ(CountObjs(MainVars.DataStart), 2);
    const std::string Shown = MenuItemShown(View, "UndoMnu");
    const int Steps = MainVars.UndoCount;
    // Escape at the first prompt, after the first corner, at the selection, after the
    // distance of an offset.
    for (const char* Keys : {"rectangle\r", "rectangle\r1 1\r", "move\r", "offset\r2\r", "line\r0 0\r"}) {
        SCOPED_TRACE(Keys);
        TypeKeys(View, Keys);
        TypeKeys(View, "\x1b");
        EXPECT_EQ(MainVars.ComCnt, -1);
        EXPECT_EQ(MainVars.UndoCount, Steps);
        EXPECT_EQ(MenuItemShown(View, "UndoMnu"), Shown);
    }
    TypeKeys(View, "undo\r");
    EXPECT_EQ(CountObjs(MainVars.DataStart), 1);  // the circle went, the rectangle stays
}

}  // namespace
