// The clipboard text of objects: written from the selection, read back moved by the
// paste point minus the base point; a cut drops the operation links of what it deletes.
#include <gtest/gtest.h>

#include "cam/CamOpList.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPoint.h"
#include "formats/UniClip.h"
#include "support/Fixture.h"

namespace {

// Fixture job: an unselected point at (1,1) on LayerOrig, then a polyline from (0,0) to (10,0) on
// layer 2, which is the only selected object.
class ClipTest : public KestrilonTest {
protected:
    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;
    void SetUp() override {
        KestrilonTest::SetUp();
        Glob.TabLayer[2].Name = "Two";
        EnPoint.Add(Osy{1, 1}, LayerOrig, S, E);
        StartObj(Osy{0, 0});
        AddSeg(Osy{10, 0}, 0, CoordTol);
        MakeObj(2, S, E);
        // MakeObj appended the polyline, so E is the polyline and S the point.
        E->Flags |= FlagSelected;
    }
    std::vector<std::string> Copy(bool Cut) {
        // The base point line comes first; ClipWriteObjects appends the object section after it,
        // so index 1 is "OBJECTS".
        std::vector<std::string> memo{"BasePoint= x=" + ExtToStr(10) + " y=" + ExtToStr(20)};
        ClipWriteObjects(memo, Cut, true);
        return memo;
    }
};

TEST_F(ClipTest, CopyAndPasteShiftByThePastePoint) {
    const std::vector<std::string> memo = Copy(false);
    EXPECT_EQ(memo[1], "OBJECTS");
    EXPECT_EQ(memo[2], "  PLINE");
    EXPECT_EQ(memo.back(), "ENDOBJECTS");
    TObjHeader *f = nullptr, *l = nullptr;
    // Paste point (110,20) minus base (10,20) shifts by (100,0), so the start 0 becomes 100 and
    // the end 10 becomes 110.
    ClipReadObjects(memo, Osy{110, 20}, f, l);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, l);
    EXPECT_EQ(f->Layer, 2);
    EXPECT_EQ(AsPline(f)->S.x, 100);
    EXPECT_EQ(PlineSegs(f)[0].E.x, 110);
    FreeObjList(f, l);
    // Text from elsewhere and an empty selection paste nothing.
    ClipReadObjects({"OBJECTS", "POINT", "Start x=1 y=1", "ENDPOINT"}, Osy{0, 0}, f, l);
    EXPECT_EQ(f, nullptr);
    E->Flags = 0;
    ClipReadObjects(Copy(false), Osy{0, 0}, f, l);
    EXPECT_EQ(f, nullptr);
}

TEST_F(ClipTest, CutDeletesTheSelectionAndItsLinks) {
    OpList.CamCnt = 1;
    // The cut polyline is the first link and the point the second; after the cut only the point's
    // link stays, moved to index 0.
    OpList.Cam[0].Parents[0] = E;
    OpList.Cam[0].Parents[1] = S;
    OpList.Cam[0].ParCnt = 2;
    const std::vector<std::string> memo = Copy(true);
    EXPECT_EQ(CountObjs(S), 1);
    EXPECT_EQ(OpList.Cam[0].ParCnt, 1);
    EXPECT_EQ(OpList.Cam[0].Parents[0], S);
    TObjHeader *f = nullptr, *l = nullptr;
    // The paste point equals the base point, so nothing shifts and the end stays at x=10.
    ClipReadObjects(memo, Osy{10, 20}, f, l);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(PlineSegs(f)[0].E.x, 10);
    FreeObjList(f, l);
}

}  // namespace
