// IMPORT in the real window: the bar over the drawing moves with the reading of a large
// file, and Escape pressed in the window while it shows stops the import of every kind
// with the drawing as it was; the log and a message say so, and the key cancels nothing
// else. The key is pressed at a given showing of the work, as the reading steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LongFiles.h"
#include "RealProgram.h"
#include "commands/DxfInDg.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/WorkProgress.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "support/CmdHarness.h"
#include "support/WindowOver.h"

namespace {
using namespace QtProbe;

TQtFormView* EscapeView = nullptr;
// Escape at the EscapeAt-th showing, or (EscapeAt -1) at the first at or above EscapeFrom %.
int EscapeAt = 0, EscapeFrom = 0, Showings = 0;
bool Pressed = false;
std::vector<int> Bars;

// The window's own display, every step shown (the held clock moves on by the display's
// interval at each showing), with Escape pressed in the window at the one chosen.
struct TPressEscapeAtShowing : TWindowOver {
    bool ShowWork(int Percent, const std::string& Text) override {
        if (Percent >= 0 && Text == "IMPORT") {
            ++Showings;
            Bars.push_back(Percent);
            const bool Now = EscapeAt > 0 ? Showings == EscapeAt : EscapeAt < 0 && !Pressed && Percent >= EscapeFrom;
            if (Now && EscapeView) {
                Pressed = true;
                After(0, [] { WindowKey(EscapeView, "Escape"); });
            }
        }
        const bool Asked = TWindowOver::ShowWork(Percent, Text);
        AdvanceClock(100);
        return Asked;
    }
};

class ImportEscapeTest : public RealProgramTest {
protected:
    void SetUp() override {
        RealProgramTest::SetUp();
        Watch = std::make_unique<TPressEscapeAtShowing>();
        WorkShowAfterMs = 0;
        FixClock(TDateTimeParts{});
        EscapeView = View;
    }
    void TearDown() override {
        Watch.reset();
        WorkShowAfterMs = 1000;
        ReleaseClock();
        EscapeView = nullptr;
        RealProgramTest::TearDown();
    }
    // IMPORT of File, picked as the file type Type; the DXF dialog, when it shows, is
    // closed with OK.
    void Import(const std::string& Type, const std::string& File) {
        const auto Tries = std::make_shared<int>(200);
        // The answer tries again through a weak handle of its own: a lambda that copied
        // the function it is being assigned to would copy it before it exists.
        const auto Answer = std::make_shared<std::function<void()>>();
        *Answer = [=, this, A = Alive, Again = std::weak_ptr<std::function<void()>>(Answer)] {
            if (!*A) return;
            if (AnswerFileDialog(Type, File) || --*Tries <= 0) return;
            if (const auto F = Again.lock()) After(50, *F);
        };
        After(50, *Answer);
        WhenModal("DxfInputDialog", [](TQtFormView* D) { ClickWidget(D, DxfInputDialog->BitBtnOK); });
        TypeKeys(View, "import\r");
        Pump(100);
    }
    // Over the real window while the test runs.
    std::unique_ptr<TPressEscapeAtShowing> Watch;
};

TEST_F(ImportEscapeTest, EscapeInTheBarStopsTheImportOfEveryKind) {
    const struct {
        const char* Kind;
        const char* Type;  // the file type picked in the dialog
        std::string File;
        const char* Format;  // as the log and the message name it
        int Objects;         // read without Escape
        std::vector<int> EscapeAt;
    } Cases[] = {
        // DXF also once the file is read and its objects are being made (the second half
        // of the bar).
        {"DXF", "AutoCAD", WriteFile("many.dxf", ManyLines()), "DXF", 20000, {0, 3, -1}},
        {"drill", "Vrtací data", WriteFile("many.drl", ManyHoles()), "DRL", 20000, {0, 3}},
        {"G-code", "Gcode", WriteFile("many.nc", ManyMoves()), "G-code", 20000, {0, 3}},
    };
    for (const auto& C : Cases) {
        for (const int At : C.EscapeAt) {
            SCOPED_TRACE(std::string(C.Kind) + (At > 0 ? ", Escape at the third showing"
                                                : At  ? ", Escape while the objects are made"
                                                      : ", no Escape"));
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            EnPline.LineAdd({-10, -10}, {-20, -10}, 1, MainVars.DataStart, MainVars.DataEnd);
            TObjHeader* const Kept = MainVars.DataStart;
            MainVars.FileSaved = true;
            const int Undos = MainVars.UndoCount;
            EscapeAt = At;
            EscapeFrom = 55;
            Showings = 0;
            Pressed = false;
            Bars.clear();
            const std::string Stopped = std::string("Usr:Load ") + C.Format + " stopped, nothing imported";
            const bool StoppedBefore = TCmdHarness::LogHas(Stopped);
            TMessageAnswers Messages;
            Import(C.Type, C.File);
            std::string Seen;
            for (int v : Bars) Seen += std::to_string(v) + " ";
            SCOPED_TRACE("bar: " + Seen);
            // The bar moves with the reading: it shows from the start and does not stand at 0 %.
            ASSERT_GE(Bars.size(), At > 0 ? size_t(At) : 5u);
            EXPECT_TRUE(std::is_sorted(Bars.begin(), Bars.end()));
            EXPECT_GT(Bars.back(), 0);
            EXPECT_EQ(MainVars.ComCnt, -1);
            EXPECT_FALSE(MainForm->FindComponent("PanelDownload")->Visible);
            if (!At) {
                EXPECT_EQ(CountObjs(MainVars.DataStart), 1 + C.Objects);
                EXPECT_FALSE(MainVars.FileSaved);
                continue;
            }
            EXPECT_TRUE(Pressed);
            ASSERT_FALSE(Messages.Texts().empty());
            EXPECT_NE(Messages.Texts().back().find(std::string("Import souboru ") + C.Format +
                                                   " byl přerušen klávesou Esc, nic nebylo načteno"),
                      std::string::npos)
                << Messages.Texts().back();
            EXPECT_EQ(MainVars.DataStart, Kept);
            EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
            EXPECT_TRUE(MainVars.FileSaved);
            EXPECT_EQ(MainVars.UndoCount, Undos);
            // The first stop of the kind (the cases of a kind go without Escape first).
            if (At > 0) EXPECT_FALSE(StoppedBefore);
            EXPECT_TRUE(TCmdHarness::LogHas(Stopped));
            // The Escape went to the work alone: the command line cancelled nothing.
            EXPECT_FALSE(TCmdHarness::LogHas("CANCEL"));
        }
    }
}

}  // namespace
