// The PCB format holds unsigned numbers only: the writer shifts a drawing that reaches
// below zero by whole steps and says so, the reader refuses a signed number by its line,
// and an import that reads nothing says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "commands/FormicaInDg.h"
#include "commands/FormicaOutDg.h"
#include "formats/UniFormica.h"
#include "platform/Controls.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/DrawingTest.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"

namespace {

class FormicaSignsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        CreateFormicaInDg();
        CreateFormicaOutDg();
    }
};

TEST_F(FormicaSignsTest, ADrawingBelowZeroIsShiftedByWholeStepsAndReadsBackItsShape) {
    Glob.TabLayer[3].Name = "T3";
    // A rectangle reaching 0.18 mm left of zero and 1 mm below it.
    EnPline.RectangleAdd(Osy{-0.18L, -1}, Osy{10, 5}, 3, S, E);
    FormicaOutDg->DoShow();
    FormicaOutDg->StrGridLayer->Cells[1][4] = "T3";
    TScriptResponder R;
    R.ExpectMessage(mrOk, "posunut o 0,1778 mm, 0,9906 mm");
    ASSERT_TRUE(TellWrite(SaveFormica(InDir("neg.pcb"), FormicaOutDg->Options())));
    EXPECT_TRUE(R.Done());
    const std::string text = ReadFile(InDir("neg.pcb"));
    EXPECT_EQ(text.find('-'), std::string::npos) << text;
    FreeObjList(S, E);
    FormicaInDg->ChBoxSingle->Checked = true;
    const TReadResult r = Drawn(LoadFormica(InDir("neg.pcb"), FormicaInDg->Options()));
    ASSERT_TRUE(Tells(r, {}));
    const Osy &mn = r.Min, &mx = r.Max;
    ASSERT_NE(S, nullptr);
    Osy lo{1e9, 1e9}, hi{-1e9, -1e9};
    for (TObjHeader* p = S; p; p = p->Next) {
        Osy a, b;
        EnPline.Envelope(p, a, b);
        lo = Osy{std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = Osy{std::max(hi.x, b.x), std::max(hi.y, b.y)};
    }
    // The same width and height, each side within half a step: nothing was cut off.
    EXPECT_NEAR(double(hi.x - lo.x), 10.18, 0.0254);
    EXPECT_NEAR(double(hi.y - lo.y), 6, 0.0254);
    EXPECT_NEAR(double(lo.x), 0, 0.0128);
    EXPECT_NEAR(double(lo.y), 0, 0.0128);
    // A drawing at or above zero is written where it is, without a word.
    FreeObjList(S, E);
    EnPline.RectangleAdd(Osy{0, 0}, Osy{10, 5}, 3, S, E);
    ASSERT_TRUE(TellWrite(SaveFormica(InDir("pos.pcb"), FormicaOutDg->Options())));
    EXPECT_NE(ReadFile(InDir("pos.pcb")).find("(0 0 394 0 "), std::string::npos);
}

TEST_F(FormicaSignsTest, SignedNumbersAreRefusedByLineAndEmptyReadsAreTold) {
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"Layout (\n  Lines (\n    (0 0 100 0 0 1)\n    (0 -7 100 0 0 1)\n  )\n)\n", "na řádku 4 záporné číslo"},
        {"Layout (\n  Arcs (\n    (0 10 10 -5 0 1)\n  )\n)\n", "na řádku 3 záporné číslo"},
        {"Layout (\n  Pads (\n    (-1 5 0)\n  )\n)\n", "na řádku 3 záporné číslo"},
        {"Layout (\n)\n", "nebylo nic načteno"},
    };
    EnPline.LineAdd(Osy{0, 0}, Osy{1, 1}, 5, S, E);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        const TReadResult r = Drawn(LoadFormica(WriteFile("s.pcb", c.Text), FormicaInDg->Options()));
        EXPECT_TRUE(Tells(r, {c.Message}));
        EXPECT_EQ(r.First, nullptr);
        EXPECT_EQ(S, E);  // the drawing as it was
    }
    EXPECT_TRUE(TCmdHarness::LogHas("Err:FAILED Load formica file, line 4: negative number"));
}

}  // namespace
