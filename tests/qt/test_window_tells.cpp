// The real window says what it does: a plot cut short is told in one message, after
// which the keys are the window's again; an Escape that the opening of a job can only
// take at its end shows at once that it is stopping, and the job read never shows on the
// screen before it is taken back; EXPORT offers the type of the last export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RealProgram.h"
#include "commands/HPInDg.h"
#include "commands/TellFile.h"
#include "core/Entity.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "core/WorkProgress.h"
#include "formats/UniYDF.h"
#include "platform/Clock.h"
#include "platform/Controls.h"
#include "shell/MainView.h"
#include "support/CmdHarness.h"
#include "support/WindowOver.h"

namespace {
using namespace QtProbe;

class WindowTellsTest : public RealProgramTest {
protected:
    void TearDown() override {
        WorkShowAfterMs = 1000;
        MouseInPanel = false;
        ReleaseClock();
        RealProgramTest::TearDown();
    }
    // The file dialog on top answered with File of the file type Type, tried again from
    // the event loop until it shows; Look sees the dialog first.
    void AnswerFile(const std::string& Type, const std::string& File, std::function<void()> Look = nullptr,
                    int Tries = 1200) {
        After(50, [this, Type, File, Look, Tries, A = Alive] {
            if (!*A) return;
            if (FileDialogType().empty() && Tries > 0) return AnswerFile(Type, File, Look, Tries - 1);
            if (Look) Look();
            AnswerFileDialog(Type, File);
        });
    }
};

TEST_F(WindowTellsTest, APlotCutInItsLastInstructionIsToldInOneMessage) {
    const std::string Plot = WriteFile("cut.plt", "IN;SP1;PU0,0;PD400,0,400,400,0,4");
    AnswerFile("HPGL", Plot);
    WhenModal("HPInputDialog", [](TQtFormView* D) { ClickWidget(D, HPInputDialog->BitBtnOK); });
    TMessageAnswers Messages;
    TypeKeys(View, "import\r");
    ASSERT_TRUE(PumpUntil([&] { return !Messages.Texts().empty() && MainVars.ComCnt == -1; }));
    Pump(300);
    // One message: what came in (the plot's size, its two whole segments) and what was
    // left out (the last point, which the file's end cut).
    ASSERT_EQ(Messages.Texts().size(), 1u);
    const std::string& Told = Messages.Texts()[0];
    EXPECT_NE(Told.find("Načteno jen částečně ze souboru"), std::string::npos) << Told;
    EXPECT_NE(Told.find("z příkazu načteno bodů: 2"), std::string::npos) << Told;
    EXPECT_NE(Told.find("soubor může být useknutý"), std::string::npos) << Told;
    EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
    // The next key is the window's: Ctrl+Z takes the import back.
    ActivateWindow(View);
    PressKey("Ctrl+Z");
    EXPECT_TRUE(PumpUntil([] { return MainVars.DataStart == nullptr; }, 5000));
    EXPECT_EQ(Messages.Texts().size(), 1u);
}

// Escape during an opening, wherever it falls: while the file is checked (before the
// job changes), or once the job read is being shown (the part that cannot stop half-way).
// The next showing of the bar takes it and says at once that the opening stops; the
// drawing on the screen stays the open one all along, and one message says what became
// of the opening.
TEST_F(WindowTellsTest, AnEscapeDuringAnOpeningIsShownAtOnceAndTheJobNeverShows) {
    for (int i = 0; i < 20000; ++i)
        EnPline.LineAdd({Extended(i % 200), Extended(i / 200)}, {i % 200 + 0.5L, Extended(i / 200)}, 1,
                        MainVars.DataStart, MainVars.DataEnd);
    const std::string Job = InDir("big.ydf");
    ASSERT_TRUE(TellWrite(SaveYdfFile(Job, true, true)));
    const struct {
        const char* Where;
        int QueuedFrom;  // the first showing at this per cent or more queues the Escape
        const char* Told;
        const char* NotTold;
        bool GoesOn;  // the part cannot stop half-way: the bar shows on to its end
        int TakenBelow;  // the per cent of the bar the Escape is taken below
    } Rows[] = {
        // The file's bytes fill the bar to 9 %, the check of the job to 23 %, its records
        // to 65 %.
        {"while the file is checked", 10, "bylo přerušeno klávesou Esc, otevřený výkres", "až po jeho načtení", false,
         23},
        {"while the job read is shown", 65, "až po jeho načtení", nullptr, true, 101},
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Where);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        EnPline.LineAdd({-10, -10}, {-20, -10}, 1, MainVars.DataStart, MainVars.DataEnd);
        MainVars.FileSaved = true;
        MouseInPanel = true;  // no cross-hair: the pictures differ by the drawing alone
        F->ComZoomObject();
        F->ComRedraw();
        Pump(100);
        const int OldInk = WidgetInkPixels(View, F->PaintBoxDraw);
        ASSERT_GT(OldInk, 0);
        FixClock(TDateTimeParts{});
        // Every showing of the bar, with what its label and the drawing area show then.
        struct TShowing {
            int Percent;
            bool Asked;
            std::string Label;
            int Ink;
        };
        struct TWatch : TWindowOver {
            TQtFormView* View = nullptr;
            TMainForm* F = nullptr;
            int QueuedFrom = 0;
            size_t QueuedAt = SIZE_MAX;
            std::vector<TShowing> Seen;
            bool ShowWork(int Percent, const std::string& Text) override {
                const bool Asked = TWindowOver::ShowWork(Percent, Text);
                if (Percent < 0) return Asked;
                AdvanceClock(100);
                ProcessEvents();
                Seen.push_back({Percent, Asked, WidgetText(View, F->FindComponent("LabProgress")),
                                WidgetInkPixels(View, F->PaintBoxDraw)});
                if (Percent >= QueuedFrom && QueuedAt == SIZE_MAX) {
                    QueuedAt = Seen.size() - 1;
                    QueueWindowKey(View, "Escape");
                }
                return Asked;
            }
        } Watch;
        Watch.View = View;
        Watch.F = F;
        Watch.QueuedFrom = Row.QueuedFrom;
        AnswerFile("Yorvan", Job);
        TMessageAnswers Messages;
        TypeKeys(View, "open\r");
        ASSERT_TRUE(PumpUntil([&] { return !Messages.Texts().empty(); }));
        Pump(100);
        ASSERT_EQ(Messages.Texts().size(), 1u);
        EXPECT_NE(Messages.Texts()[0].find(Row.Told), std::string::npos) << Messages.Texts()[0];
        if (Row.NotTold) EXPECT_EQ(Messages.Texts()[0].find(Row.NotTold), std::string::npos) << Messages.Texts()[0];
        EXPECT_EQ(CountObjs(MainVars.DataStart), 1);
        // The showing after the Escape was queued takes it. The check stops there; the
        // showing of the job goes on, at once saying at the same place of the bar that the
        // opening stops, and so say all showings that follow.
        size_t Asked = Watch.Seen.size();
        for (size_t k = 0; k < Watch.Seen.size(); ++k)
            if (Watch.Seen[k].Asked) {
                Asked = k;
                break;
            }
        EXPECT_EQ(Asked, Watch.QueuedAt + 1);
        ASSERT_LT(Asked, Watch.Seen.size());
        EXPECT_LT(Watch.Seen[Asked].Percent, Row.TakenBelow);
        EXPECT_EQ(Asked + 1 < Watch.Seen.size(), Row.GoesOn);
        if (Row.GoesOn) EXPECT_EQ(Watch.Seen[Asked + 1].Percent, Watch.Seen[Asked].Percent);
        for (size_t k = Asked + 1; k < Watch.Seen.size(); ++k)
            EXPECT_NE(Watch.Seen[k].Label.find("přerušuje se"), std::string::npos) << k << ": " << Watch.Seen[k].Label;
        // The job read never showed: the drawing area held the open drawing at every showing.
        for (size_t k = 0; k < Watch.Seen.size(); ++k) EXPECT_EQ(Watch.Seen[k].Ink, OldInk) << k;
        Pump(100);
        EXPECT_EQ(WidgetInkPixels(View, F->PaintBoxDraw), OldInk);
    }
}

// EXPORT's type list starts at the type of the last export; its drill type is written
// with its accents.
TEST_F(WindowTellsTest, ExportOffersTheTypeOfTheLastExport) {
    EnPline.CircleAdd({5, 5}, 1, 1, MainVars.DataStart, MainVars.DataEnd);
    TMessageAnswers Messages;
    std::vector<std::string> Types;
    std::string Offered;
    AnswerFile("G-code", InDir("part.nc"), [&] {
        Types = FileDialogTypes();
        Offered = FileDialogType();
    });
    TypeKeys(View, "export\r");
    ASSERT_TRUE(PumpUntil([&] { return TextFileExists(InDir("part.nc")); }, 10000));
    EXPECT_EQ(Offered.rfind("YDF", 0), 0u) << Offered;
    ASSERT_GE(Types.size(), 6u);
    EXPECT_EQ(Types[5].rfind("Vrtací data", 0), 0u) << Types[5];
    Pump(200);
    AnswerFile("Vrtací data", InDir("part.drl"), [&] { Offered = FileDialogType(); });
    TypeKeys(View, "export\r");
    ASSERT_TRUE(PumpUntil([&] { return TextFileExists(InDir("part.drl")); }, 10000));
    EXPECT_EQ(Offered.rfind("G-code", 0), 0u) << Offered;
    Pump(200);
    AnswerFile("YDF", InDir("part.ydf"), [&] { Offered = FileDialogType(); });
    TypeKeys(View, "export\r");
    ASSERT_TRUE(PumpUntil([&] { return TextFileExists(InDir("part.ydf")); }, 10000));
    EXPECT_EQ(Offered.rfind("Vrtací data", 0), 0u) << Offered;
}

// The import dialogs of DXF and PostScript place what is read where the user typed it
// into their position fields, and show that position again at the next import.
TEST_F(WindowTellsTest, TheImportDialogsPlaceWhatIsReadWhereTheUserTypedIt) {
    const std::string Dxf = WriteFile("line.dxf",
                                      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n11\n6\n21\n2\n0\nENDSEC\n0\nEOF\n");
    const std::string Eps = WriteFile("line.eps",
                                      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                                      "newpath 10 10 moveto 60 10 lineto 60 40 lineto stroke\nshowpage\n%%EOF\n");
    const struct {
        const char* Kind;
        const char* Type;
        std::string File;
        const char* Dialog;
        const char* X;
        const char* Y;
        Osy Min;  // where the lower left corner of what was read lands
    } Rows[] = {
        // The file's own zero point goes to the position: the line starts 1, 2 from it.
        {"DXF", "AutoCAD", Dxf, "DxfInputDialog", "10", "20", {11, 22}},
        {"PostScript", "PostScript", Eps, "EpsInputDialog", "-5.5", "7", {-5.5L, 7}},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Kind);
        for (int Round = 0; Round < 2; ++Round) {
            FreeObjList(MainVars.DataStart, MainVars.DataEnd);
            std::string ShownX, ShownY;
            AnswerFile(R.Type, R.File);
            WhenModal(R.Dialog, [&](TQtFormView* D) {
                TForm* Dg = ActiveModalForm();
                const TControl* EX = Dg->FindComponent("EditXdest");
                const TControl* EY = Dg->FindComponent("EditYdest");
                ShownX = WidgetText(D, EX);
                ShownY = WidgetText(D, EY);
                // The first round types the position; the second takes the one shown.
                if (Round == 0) {
                    TypeOver(D, EX, R.X);
                    TypeOver(D, EY, R.Y);
                }
                ClickWidget(D, Dg->FindComponent("BitBtnOK"));
            });
            TMessageAnswers Messages;
            TypeKeys(View, "import\r");
            ASSERT_TRUE(PumpUntil([] { return MainVars.DataStart != nullptr; }, 20000)) << Round;
            Pump(100);
            if (Round == 1) {
                EXPECT_EQ(ShownX, R.X);
                EXPECT_EQ(ShownY, R.Y);
            }
            Osy Min{1e9, 1e9}, Max{-1e9, -1e9};
            for (TObjHeader* O = MainVars.DataStart; O; O = O->Next) {
                Osy a, b;
                EnvelopeObj(O, a, b);
                Min = {std::min(Min.x, a.x), std::min(Min.y, a.y)};
                Max = {std::max(Max.x, b.x), std::max(Max.y, b.y)};
            }
            EXPECT_NEAR(double(Min.x), double(R.Min.x), 0.01) << Round;
            EXPECT_NEAR(double(Min.y), double(R.Min.y), 0.01) << Round;
            EXPECT_GT(double(Max.x - Min.x), 4) << Round;
        }
    }
}

// A position typed into an import dialog that is no number keeps the dialog open: a
// message names the field, and the import goes where the user then types.
TEST_F(WindowTellsTest, AnImportDialogStaysOpenOverAPositionThatIsNoNumber) {
    const std::string Dxf = WriteFile("line.dxf",
                                      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n2\n11\n6\n21\n2\n0\nENDSEC\n0\nEOF\n");
    const std::string Eps = WriteFile("line.eps",
                                      "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                                      "newpath 10 10 moveto 60 10 lineto 60 40 lineto stroke\nshowpage\n%%EOF\n");
    const std::string Plt = WriteFile("line.plt", "IN;SP1;PU0,0;PD800,0,800,400;PU;");
    const struct {
        const char* Kind;
        const char* Type;
        std::string File;
        const char* Dialog;
        const char* Said;  // how the message names the field
        Osy Min;           // where the lower left corner of what was read lands at X 30
    } Rows[] = {
        {"DXF", "AutoCAD", Dxf, "DxfInputDialog", "osa X (Poloha): \"3O\" není číslo", {31, 2}},
        {"PostScript", "PostScript", Eps, "EpsInputDialog", "osa X (Poloha levého, spodního rohu): \"3O\" není číslo",
         {30, 0}},
        {"HPGL", "HPGL", Plt, "HPInputDialog", "osa X (Poloha [mm]): \"3O\" není číslo", {30, 0}},
    };
    for (const auto& R : Rows) {
        SCOPED_TRACE(R.Kind);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        bool StillOpen = false;
        size_t Told = 0;
        TMessageAnswers Messages;
        AnswerFile(R.Type, R.File);
        WhenModal(R.Dialog, [&](TQtFormView* D) {
            TForm* Dg = ActiveModalForm();
            const TControl* EX = Dg->FindComponent("EditXdest");
            TypeOver(D, EX, "3O");
            TypeOver(D, Dg->FindComponent("EditYdest"), "0");
            ClickWidget(D, Dg->FindComponent("BitBtnOK"));
            // The message was answered; the dialog is the one on top again.
            Pump(100);
            StillOpen = ActiveModalForm() == Dg && Dg->Visible;
            Told = Messages.Texts().size();
            TypeOver(D, EX, "30");
            ClickWidget(D, Dg->FindComponent("BitBtnOK"));
        });
        TypeKeys(View, "import\r");
        ASSERT_TRUE(PumpUntil([] { return MainVars.DataStart != nullptr; }, 20000));
        Pump(100);
        EXPECT_TRUE(StillOpen);
        ASSERT_EQ(Told, 1u);
        EXPECT_NE(Messages.Texts()[0].find(R.Said), std::string::npos) << Messages.Texts()[0];
        Osy Min{1e9, 1e9};
        for (TObjHeader* O = MainVars.DataStart; O; O = O->Next) {
            Osy a, b;
            EnvelopeObj(O, a, b);
            Min = {std::min(Min.x, a.x), std::min(Min.y, a.y)};
        }
        EXPECT_NEAR(double(Min.x), double(R.Min.x), 0.01);
        EXPECT_NEAR(double(Min.y), double(R.Min.y), 0.01);
    }
}

}  // namespace
