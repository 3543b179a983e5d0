// An engraver's bridged contour in the real window, driven through Qt's own widgets: a
// circle contoured from outside with a 3 mm mill, a bridge clicked on its path, then the
// mill changed to 6 mm in the tool dialog. The OK names the contour as one whose paths
// were made for the old tool; EXPORT asks before it writes them, and No writes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "cam/ContourDg.h"
#include "core/Glob.h"
#include "core/TextFile.h"
#include "core/UniDraw.h"
#include "tools/ToolDialog.h"

namespace {
using namespace QtProbe;

class BridgedToolChangeTest : public RealProgramTest {
protected:
    // The mill of the first tool layer typed as a cylinder of diameter D, OK: what the
    // user was told.
    std::vector<std::string> Mill(const std::string& D) {
        // Every message from the OK on: the one OK's regeneration shows comes once the
        // dialog has closed, in the command's own loop.
        TMessageAnswers Answers;
        bool Closed = false;
        WhenModal("ToolDialog", [&](TQtFormView* W) {
            TToolDialog& Dg = *ToolDialog;
            if (!TypeOver(W, Dg.EditToolDSpodni, D) || !TypeOver(W, Dg.EditToolDHorni, D)) return;
            UserClick(W, Dg.BitBtnOK);
            Pump(300);
            Closed = Dg.ModalResult == mrOk;
        });
        EXPECT_TRUE(ClickMenuItem(View, "CAM", "Nástroje"));
        Pump(200);
        EXPECT_TRUE(PumpUntil([] { return ActiveModalForm() != ToolDialog; }, 10000));
        Pump(300);
        EXPECT_TRUE(Closed);
        return Answers.Texts();
    }
    bool Click(Osy At) {
        const TPoint P = WorldToPixel(At);
        return MouseClick(View, F->PaintBoxDraw, P.X, P.Y);
    }
    static bool Has(const std::vector<std::string>& Texts, const std::string& Part) {
        for (const std::string& t : Texts)
            if (t.find(Part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(BridgedToolChangeTest, TheContourIsNamedAtOkAndExportAsksBeforeItWritesIt) {
    ASSERT_TRUE(Mill("3").empty());
    TypeKeys(View, "circle\r20 15\r5\r");
    ASSERT_NE(MainVars.DataEnd, nullptr);
    // CONTOUR of the circle from outside.
    bool Clicked = false;
    TypeKeys(View, "contour\r");
    ASSERT_TRUE(Click({25, 15}));
    WhenModal("ContourDialog", [&](TQtFormView* D) {
        Clicked = UserClick(D, ContourDialog->RBtnOutside) && UserClick(D, ContourDialog->BitBtnOK);
    });
    TypeKeys(View, "\r");
    Pump(300);
    ASSERT_TRUE(Clicked);
    ASSERT_EQ(OpList.CamCnt, 1);
    // BRIDGE 2 mm clicked on the path above the circle; the question answered Ano.
    {
        TMessageAnswers Yes;
        TypeKeys(View, "bridge\r2\r");
        ASSERT_TRUE(Click({20, 21.5}));
        Pump(300);
        TypeKeys(View, "\x1b");
        ASSERT_TRUE(Has(Yes.Texts(), "nebude možné editovat ani regenerovat"));
    }
    ASSERT_EQ(OpList.CamCnt, 1);
    ASSERT_TRUE(OpList.Cam[0].Fixed);
    // The 6 mm mill: its OK names the contour.
    const std::vector<std::string> Told = Mill("6");
    EXPECT_TRUE(Has(Told, "\"Kontura1\"")) << (Told.empty() ? "" : Told.front());
    EXPECT_TRUE(Has(Told, "nelze regenerovat"));
    // EXPORT asks; No writes nothing.
    const std::string Nc = InDir("bridged.nc");
    bool Answered = false;
    std::function<void(int)> Answer = [&](int Tries) {
        After(50, [&, Tries, A = Alive] {
            if (!*A) return;
            Answered = AnswerFileDialog("G-code", Nc);
            if (!Answered && Tries > 0) Answer(Tries - 1);
        });
    };
    Answer(200);
    std::vector<std::string> Asked;
    {
        TMessageAnswers No(true);
        TypeKeys(View, "export\r");
        ASSERT_TRUE(PumpUntil([&] { return !No.Texts().empty(); }, 20000));
        Pump(300);
        Asked = No.Texts();
    }
    EXPECT_TRUE(Answered);
    EXPECT_TRUE(Has(Asked, "\"Kontura1\"")) << (Asked.empty() ? "" : Asked.front());
    EXPECT_FALSE(TextFileExists(Nc));
}

}  // namespace
