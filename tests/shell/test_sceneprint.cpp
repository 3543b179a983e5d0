// The print of what the drawing area shows: a change that paints differently changes it,
// the layer panel's marks of the layers in use do not (a command that empties a layer
// would else paint the whole drawing a second time when the panel follows).
#include <gtest/gtest.h>

#include <functional>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "shell/ScenePrint.h"
#include "support/Fixture.h"

namespace {

class ScenePrintTest : public KestrilonTest {};

TEST_F(ScenePrintTest, OnlyWhatIsPaintedChangesThePrint) {
    EnPline.LineAdd({0, 0}, {10, 5}, 3, MainVars.DataStart, MainVars.DataEnd);
    const struct {
        const char* Name;
        std::function<void()> Change;
        bool Painted;
    } Cases[] = {
        {"layer in use", [] { Glob.TabLayer[3].Use ^= 1; }, false},
        {"layer colour", [] { Glob.TabLayer[3].Color ^= 0xFF; }, true},
        {"layer shown", [] { Glob.TabLayer[3].Show = !Glob.TabLayer[3].Show; }, true},
        {"record moved", [] { AsPline(MainVars.DataStart)->S.x += 1; }, true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const uint64_t Before = ScenePrint();
        C.Change();
        EXPECT_EQ(ScenePrint() != Before, C.Painted);
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

}  // namespace
