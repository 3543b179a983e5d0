// CLIPCOPY, CLIPCUT and CLIPPASTE through the command line on the in-process clipboard:
// the base point lands on the insertion point, pasted objects come last, and a cut
// leaves no operation pointing at what it took away.
#include "cam/CamOpList.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "platform/Desktop.h"
#include "ContourFixture.h"

namespace {

class ClipTest : public ContourTest {
protected:
    static void SelectAll() {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) p->Flags |= FlagSelected;
    }
};

TEST_F(ClipTest, CopyWithABasePointPastesShiftedAfterEveryObject) {
    AddRect({0, 0}, {10, 5}, false);
    AddLine({0, 10}, {4, 10}, false);
    SelectAll();
    Run({"CLIPCOPY", "", "10 20"});
    EXPECT_EQ(Desktop().ClipboardText().rfind("BasePoint= x=10.0 y=20.0\r\nOBJECTS\r\n", 0), 0u) << Desktop().ClipboardText();
    AddLine({-5, -5}, {-1, -1}, false);
    Run({"CLIPPASTE", "110 20"});
    const std::vector<TObjHeader*> D = Drawing();
    ASSERT_EQ(D.size(), 5u);
    EXPECT_NEAR(double(EnPline.StartPt(D[3]).x), 100, 1e-9);  // the rectangle, after the new line
    EXPECT_NEAR(double(EnPline.StartPt(D[4]).x), 100, 1e-9);
    EXPECT_NEAR(double(EnPline.StartPt(D[4]).y), 10, 1e-9);
    // One copy pastes any number of times; a wrong point pastes nothing and is asked for
    // again, nothing typed then ends.
    Run({"CLIPPASTE", "0 0"});
    EXPECT_EQ(Drawing().size(), 7u);
    Run({"CLIPPASTE", "x y"});
    EXPECT_EQ(Drawing().size(), 7u);
    EXPECT_EQ(LogLastText(), "Err:Wrong pickpoint (X Y)");
    Run({""});
    EXPECT_EQ(Drawing().size(), 7u);
    EXPECT_EQ(LogLastText(), "Sys:ComClipPaste End");
    // The copy after another program changed its line ends (CR alone, CR CR LF) pastes
    // the same: the clipboard's lines are cut by the rule of every text file.
    const std::string copied = Desktop().ClipboardText();
    for (const char* End : {"\r", "\r\r\n"}) {
        std::string t;
        for (size_t b = 0, e; (e = copied.find("\r\n", b)) != std::string::npos; b = e + 2)
            t += copied.substr(b, e - b) + End;
        Desktop().SetClipboardText(t);
        const size_t before = Drawing().size();
        Run({"CLIPPASTE", "0 0"});
        EXPECT_EQ(Drawing().size(), before + 2) << End;
    }
    // Text from another program pastes nothing, and says so.
    Desktop().SetClipboardText("hello\r\nworld\r\n");
    R->ExpectMessage(mrOk, "Schránka neobsahuje objekty programu");
    Run({"CLIPPASTE", "0 0"});
    EXPECT_TRUE(R->Done());
    EXPECT_EQ(Drawing().size(), 11u);
}

TEST_F(ClipTest, ACutTakesTheObjectsOutOfTheirOperationsAsDeleteDoes) {
    TObjHeader* Rect = AddRect({0, 0}, {10, 10}, true);
    ContourSide("out");
    ASSERT_EQ(OpList.CamCnt, 1);
    ASSERT_EQ(Parents(0).size(), 1u);
    Rect->Flags |= FlagSelected;
    Run({"CLIPCUT", "", "0 0"});
    // The operation lost its only source and went with its path: nothing links to a freed record.
    EXPECT_EQ(OpList.CamCnt, 0);
    EXPECT_TRUE(Drawing().empty());
    Run({"CLIPPASTE", "0 0"});
    ASSERT_EQ(Drawing().size(), 1u);
    EXPECT_NEAR(double(EnPline.Length(Drawing()[0])), 40, 1e-9);
}

}  // namespace
