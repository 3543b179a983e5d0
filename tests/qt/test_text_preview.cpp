// The text style dialog's preview shows the sample in the chosen font, stroke fonts too,
// as the user opens it from the command line.
#include <gtest/gtest.h>

#include "commands/TextDg.h"
#include "RealProgram.h"

namespace {
using namespace QtProbe;

class TextPreviewTest : public RealProgramTest {};

TEST_F(TextPreviewTest, StrokeFontSampleIsDrawn) {
    int Ink = -1;
    WhenModal("TextDialog", [&](TQtFormView* D) {
        Pump(100);
        Ink = WidgetInkPixels(D, TextDialog->ImgPrev);
        ClickWidget(D, TextDialog->BitBtnCancel);
    });
    TypeKeys(View, "dimstyle\r");
    ASSERT_TRUE(PumpUntil([&] { return Ink >= 0; }));
    // "Text" in a stroke font at half the box's height draws hundreds of pixels.
    EXPECT_GT(Ink, 150);
}

}  // namespace
