// The new-job wizard through NEW: the stock outline it draws for each shape and origin,
// refused sizes, and opening a recent job.
#include <optional>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumberGrammar.h"
#include "core/UniPline.h"
#include "platform/ScriptResponder.h"
#include "shell/FileHist.h"
#include "shell/Main.h"
#include "shell/NewFileDg.h"
#include "support/CmdTest.h"

namespace {

class NewFileDgTest : public CmdTest {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        Glob.ShowNewFileDg = true;
    }
    // NEW, the wizard worked by Script.
    void New(TScriptResponder::TModalScript Script, TScriptResponder* Outer = nullptr) {
        std::optional<TScriptResponder> Own;  // installs itself only when made
        if (!Outer) Own.emplace();
        TScriptResponder& R = Outer ? *Outer : *Own;
        R.ExpectModal("NewFileDialog", std::move(Script));
        H->Enter("NEW");
        EXPECT_TRUE(R.Done());
    }
    // Through the pages to the stock, shape and origin chosen, sizes typed.
    static void Describe(TForm& F, int Shape, int Origin, const char* X, const char* Y, const char* Z) {
        auto& W = static_cast<TNewFileDialog&>(F);
        W.BitBtnOk->Click();  // to the material page
        W.BitBtnOk->Click();  // to the stock page
        W.RGrStockShape->ChooseItem(Shape);
        W.Origin[Origin - 1]->Click();
        W.EditStockX->TypeText(X);
        W.EditStockY->TypeText(Y);
        W.EditStockZ->TypeText(Z);
    }
    static std::vector<TObjHeader*> Drawing() {
        std::vector<TObjHeader*> D;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) D.push_back(p);
        return D;
    }
};

TEST_F(NewFileDgTest, StockOutlineByShapeAndOrigin) {
    const struct {
        int Shape, Origin;
        const char *X, *Y, *Z;
        Osy Min, Max;
        const char* Size;
        Osy3D Stock;
    } Cases[] = {
        {1, 5, "100", "50", "10", {-50, -25}, {50, 25}, "100x50x10", {100, 50, 10}},
        {1, 9, "20", "10", "3", {-20, -10}, {0, 0}, "20x10x3", {20, 10, 3}},
        {2, 1, "80", "20", "", {0, 0}, {80, 80}, "80x20", {80, 20, 0}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Size);
        New([&C](TForm& F) {
            Describe(F, C.Shape, C.Origin, C.X, C.Y, C.Z);
            static_cast<TNewFileDialog&>(F).BitBtnOk->Click();
            return F.ModalResult;
        });
        const auto D = Drawing();
        ASSERT_EQ(D.size(), 1u);
        EXPECT_EQ(D[0]->Layer, LayerMat);
        Osy Mn, Mx;
        EnPline.Envelope(D[0], Mn, Mx);
        EXPECT_NEAR(double(Mn.x), double(C.Min.x), 1e-9);
        EXPECT_NEAR(double(Mn.y), double(C.Min.y), 1e-9);
        EXPECT_NEAR(double(Mx.x), double(C.Max.x), 1e-9);
        EXPECT_NEAR(double(Mx.y), double(C.Max.y), 1e-9);
        EXPECT_EQ(Glob.SpolParObr.RozmerPolot, C.Size);
        EXPECT_EQ(Glob.StockSize.x, C.Stock.x);
        EXPECT_EQ(Glob.StockSize.y, C.Stock.y);
        EXPECT_EQ(Glob.StockSize.z, C.Stock.z);
        EXPECT_EQ(Glob.StockOrigin, C.Origin);
        // The outline is unsaved work: the next NEW asks first (and is answered No).
        EXPECT_FALSE(MainVars.FileSaved);
        TScriptResponder Ask;
        Ask.ExpectMessage(mrNo, "Uložit soubor");
        Ask.ExpectModal("NewFileDialog", mrCancel);
        H->Enter("NEW");
        EXPECT_TRUE(Ask.Done());
    }
}

TEST_F(NewFileDgTest, WrongSizeIsReportedAndACorrectionDrawsOneOutline) {
    TScriptResponder R;
    New(
        [&R](TForm& F) {
            Describe(F, 1, 1, "0", "50", "10");
            R.ExpectMessage(mrOk, "X (Rozměry): \"0\" musí být větší než 0");
            auto& W = static_cast<TNewFileDialog&>(F);
            W.BitBtnOk->Click();
            EXPECT_EQ(F.ModalResult, mrNone);
            EXPECT_TRUE(MainVars.DataStart == nullptr);
            W.EditStockX->TypeText("abc");
            R.ExpectMessage(mrOk, "X (Rozměry): \"abc\" není číslo");
            W.BitBtnOk->Click();
            W.EditStockX->TypeText("30");
            W.BitBtnOk->Click();
            return F.ModalResult;
        },
        &R);
    EXPECT_EQ(Drawing().size(), 1u);
    EXPECT_TRUE(H->LogHas("Err:Value not taken (X (Rozměry): 0)"));
}

// Every shape the wizard offers, with a different value typed into each size box: the job
// stores the values of the boxes the shape shows (a plate X x Y x Z, a cylinder D x V),
// nothing of a box it hides, and keeps no size of an earlier stock (typed first, so that a
// shape that showed boxes without reading them would keep it). A shape without boxes
// stores no size; none is offered that shows boxes it does not read.
TEST_F(NewFileDgTest, EveryShapeStoresTheSizesItShows) {
    New([](TForm& F) {
        Describe(F, 1, 1, "80", "40", "10");
        static_cast<TNewFileDialog&>(F).BitBtnOk->Click();
        return F.ModalResult;
    });
    ASSERT_EQ(Glob.SpolParObr.RozmerPolot, "80x40x10");
    ASSERT_TRUE(NewFileDialog);
    const int Shapes = int(NewFileDialog->RGrStockShape->Items.size());
    for (int Shape = 0; Shape < Shapes; ++Shape) {
        SCOPED_TRACE(NewFileDialog->RGrStockShape->Items[size_t(Shape)]);
        MainVars.FileSaved = true;
        Glob.SpolParObr.RozmerPolot = "before";
        std::vector<Extended> Shown;  // the value of each box the shape shows
        New([&](TForm& F) {
            auto& W = static_cast<TNewFileDialog&>(F);
            Describe(F, Shape, 1, "123", "45,5", "7");
            for (const TEdit* E : {W.EditStockX, W.EditStockY, W.EditStockZ})
                if (W.GrBoxStockSizeBox->Visible && E->Visible) Shown.push_back(ReadNumberText(E->Text).Value);
            W.BitBtnOk->Click();
            return F.ModalResult;
        });
        EXPECT_EQ(Glob.StockShape, Shape);
        if (Shown.empty()) {
            EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "before");
            EXPECT_TRUE(Drawing().empty());
            continue;
        }
        // The size text the setup sheets print, number by number.
        std::vector<Extended> Printed;
        std::string Text = Glob.SpolParObr.RozmerPolot;
        for (size_t At = 0; At <= Text.size();) {
            const size_t X = std::min(Text.find('x', At), Text.size());
            Printed.push_back(ReadNumberText(Text.substr(At, X - At)).Value);
            At = X + 1;
        }
        EXPECT_EQ(Printed, Shown) << Text;
        const Extended* Stored[3] = {&Glob.StockSize.x, &Glob.StockSize.y, &Glob.StockSize.z};
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(*Stored[i], i < Shown.size() ? Shown[i] : 0) << i;
        EXPECT_EQ(Drawing().size(), 1u);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    }
    EXPECT_EQ(Shapes, 3);  // none, plate, cylinder
}

// A stock size at or below 0 (a plate's thickness, a cylinder's height) is refused naming
// its box: nothing is drawn or stored and the wizard stays open.
TEST_F(NewFileDgTest, SizeAtOrBelowZeroIsNamed) {
    const struct {
        int Shape;
        const char *X, *Y, *Z, *Told;
    } Cases[] = {
        {1, "100", "50", "-1", "Z (Rozměry): \"-1\" musí být větší než 0"},
        {1, "100", "50", "0", "Z (Rozměry): \"0\" musí být větší než 0"},
        {1, "100", "-0,5", "10", "Y (Rozměry): \"-0,5\" musí být větší než 0"},
        {2, "80", "0", "", "V (Rozměry): \"0\" musí být větší než 0"},
        {2, "80", "-20", "", "V (Rozměry): \"-20\" musí být větší než 0"},
        {2, "-80", "20", "", "D (Rozměry): \"-80\" musí být větší než 0"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Told);
        Glob.SpolParObr.RozmerPolot = "before";
        TScriptResponder R;
        New(
            [&](TForm& F) {
                Describe(F, C.Shape, 1, C.X, C.Y, C.Z);
                R.ExpectMessage(mrOk, C.Told);
                static_cast<TNewFileDialog&>(F).BitBtnOk->Click();
                EXPECT_EQ(F.ModalResult, mrNone);
                return mrCancel;
            },
            &R);
        EXPECT_TRUE(Drawing().empty());
        EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "before");
    }
}

TEST_F(NewFileDgTest, NoStockDrawsNothing) {
    Glob.SpolParObr.RozmerPolot = "keep";
    New([](TForm& F) {
        Describe(F, 0, 1, "100", "50", "10");
        static_cast<TNewFileDialog&>(F).BitBtnOk->Click();
        return F.ModalResult;
    });
    EXPECT_TRUE(Drawing().empty());
    EXPECT_EQ(Glob.SpolParObr.RozmerPolot, "keep");
    EXPECT_TRUE(MainVars.FileSaved);
}

TEST_F(NewFileDgTest, RecentJobOpensOnDoubleClickAndNotWithoutARow) {
    // A job saved by the program lands in the recent-files list.
    EnPline.LineAdd({0, 0}, {7, 0}, 1, MainVars.DataStart, MainVars.DataEnd);
    const std::string Job = InDir("plate.ydf");
    {
        TScriptResponder R;
        R.ExpectSave(Job);
        H->Enter("SAVEAS");
        ASSERT_TRUE(R.Done());
    }
    ASSERT_FALSE(FileHist.empty());
    // "Open a recent job" without a row: refused, the wizard stays open.
    TScriptResponder R;
    New(
        [&R](TForm& F) {
            auto& W = static_cast<TNewFileDialog&>(F);
            W.RGrJobType->ChooseItem(1);  // "Otevřít nedávno uložený"
            R.ExpectMessage(mrOk, "Vyberte soubor");
            W.BitBtnOk->Click();
            EXPECT_EQ(F.ModalResult, mrNone);
            // A single click only selects; a double click opens.
            W.LBoxFileHist->ChooseItem(0);
            EXPECT_EQ(F.ModalResult, mrNone);
            W.LBoxFileHist->OnDblClick();
            return F.ModalResult;
        },
        &R);
    const auto D = Drawing();
    ASSERT_EQ(D.size(), 1u);
    EXPECT_EQ(Glob.JmSouboru, "plate");
    EXPECT_TRUE(H->LogHas("Usr:Select and Open file:" + Job));
}

}  // namespace

namespace {

// With the debug switch the material page shows each material's number and each tool's
// library number; without it, the names alone. The forward button carries its glyph.
TEST_F(NewFileDgTest, DebugSwitchShowsMaterialAndToolNumbers) {
    Glob.Material.assign(1, TMaterial{});
    Glob.Material[0].Jmeno = "Mosaz";
    Glob.Material[0].MID = 0;
    Glob.ToolLib.assign(1, TToolLib{});
    Glob.ToolLib[0].Tool.JmNastroje = "Rytec V60";
    Glob.ToolLib[0].Tool.TID = 7;
    Glob.ToolLib[0].Material.assign(1, TMaterial{});
    Glob.ToolLib[0].Material[0].MID = 0;
    for (bool Dbg : {false, true}) {
        MainForm->DebugMode = Dbg;
        std::vector<std::string> Mats, Tools;
        std::string Glyph;
        New([&](TForm& F) {
            auto& W = static_cast<TNewFileDialog&>(F);
            W.BitBtnOk->Click();  // to the material page
            Mats = W.LBoxMat->Items;
            Tools = W.MemoTools->Lines;
            Glyph = W.BitBtnOk->GlyphFile;
            return mrCancel;
        });
        ASSERT_EQ(Mats.size(), 1u);
        ASSERT_EQ(Tools.size(), 1u);
        EXPECT_EQ(Mats[0], Dbg ? "Mosaz MID:0" : "Mosaz");
        EXPECT_EQ(Tools[0], Dbg ? "Rytec V60 TID:7" : "Rytec V60");
        EXPECT_NE(Glyph.find("BtnRight.bmp"), std::string::npos);
    }
    MainForm->DebugMode = false;
}

}  // namespace
