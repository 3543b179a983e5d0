// The rule of a number field and the one check a button that takes a form's values runs
// first: what a typed text is taken as, what is refused and how the refusal is told.
#include <gtest/gtest.h>

#include <cmath>

#include "core/NumberField.h"
#include "core/UniLog.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/Fixture.h"

namespace {

class FieldRulesTest : public KestrilonTest {};

// What each text reads as under a rule: the value and the text the form then reads, or
// the reason it is refused.
TEST_F(FieldRulesTest, TypedTextsAreTakenAsMeantOrRefusedWithTheReason) {
    TForm F("F");
    TLabel* Secs = F.Make<TLabel>("LabSecs");
    Secs->Caption = "Délka ofuku [s]";
    TLabel* Depth = F.Make<TLabel>("LabDepth");
    Depth->Caption = "Hloubka [mm]";
    TNumberRule Mm, Count, Seconds, Pass, Code, Diameter;
    Mm.AtLeast(0).AtMost(1000).Named(Depth);
    Count.Whole().AtLeast(1).AtMost(20);
    Seconds.AtLeast(0).Named(Secs);
    Pass.AtLeast(0).Blank("?");
    Code.Digits();
    Diameter.Above(0);
    struct TCase {
        const TNumberRule* Rule;
        const char* Typed;
        bool Taken;
        long double Value;  // taken: the value
        const char* Plain;  // taken: the text the form reads; refused: the reason
    } Cases[] = {
        {&Mm, "3mm", true, 3, "3"},
        {&Mm, "3 mm", true, 3, "3"},
        {&Mm, "2,5 mm", true, 2.5L, "2,5"},
        {&Mm, "3MM", true, 3, "3"},
        {&Mm, "1+2", true, 3, "1+2"},  // the sums the program reads everywhere
        {&Mm, "1 000", true, 1000, "1000"},
        {&Seconds, "1 000,5 s", true, 1000.5L, "1000,5"},
        // A blank elsewhere than between groups of three digits is no number: "0 5" may be
        // a slip of the thumb for 0.5, "10 20" two numbers.
        {&Mm, "0 5", false, 0, "není číslo: mezera smí stát jen mezi trojicemi číslic"},
        {&Mm, "10 20", false, 0, "není číslo: mezera smí stát jen mezi trojicemi číslic"},
        {&Count, "1 000", false, 0, "musí být nejvýše 20"},
        {&Count, "2*2", false, 0, "není celé číslo"},  // a whole number is digits, as everywhere
        {&Mm, "1,5", true, 1.5L, "1,5"},
        {&Mm, "0.25", true, 0.25L, "0.25"},  // a text left as it reads is not touched
        {&Mm, "abc", false, 0, "není číslo"},
        {&Mm, "5 abc", false, 0, "není číslo: za číslem smí být jen jednotka pole (mm)"},  // the rest after a blank is not dropped
        {&Mm, "3cm", false, 0, "není číslo: za číslem smí být jen jednotka pole (mm)"},
        {&Mm, "Ø2.5", false, 0, "není číslo"},
        {&Mm, "2.5.", false, 0, "není číslo"},
        {&Mm, "3/", false, 0, "není číslo"},
        {&Mm, "", false, 0, "není číslo"},
        {&Mm, "mm", false, 0, "není číslo"},
        {&Mm, "-1", false, 0, "musí být nejméně 0"},
        {&Mm, "1e309", false, 0, "musí být nejvýše 1000"},
        {&Seconds, "1e309", false, 0, "je příliš velké číslo"},
        {&Seconds, "2s", true, 2, "2"},  // the unit of the caption that names it
        {&Seconds, "2mm", false, 0, "není číslo: za číslem smí být jen jednotka pole (s)"},
        {&Count, "4", true, 4, "4"},
        {&Count, "1,5", false, 0, "není celé číslo"},
        {&Count, "0", false, 0, "musí být nejméně 1"},
        {&Count, "21", false, 0, "musí být nejvýše 20"},
        {&Pass, "?", true, 0, "?"},
        {&Pass, "", false, 0, "není číslo"},
        {&Code, "0007", true, 7, "0007"},  // leading zeros stay: they set a width
        {&Code, "1+1", false, 0, "není celé číslo"},
        {&Diameter, "0", false, 0, "musí být větší než 0"},
        // A field that shows no unit takes none: "3mm" is named, not guessed.
        {&Diameter, "3mm", false, 0, "není číslo: pole neuvádí jednotku, zadejte jen číslo"},
        {&Diameter, "3", true, 3, "3"},
        {&Diameter, "2147483648", true, 2147483648.0L, "2147483648"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Typed);
        Extended V = 0;
        std::string Plain, Why;
        const bool Taken = C.Rule->Read(C.Typed, V, &Plain, &Why);
        ASSERT_EQ(Taken, C.Taken) << Why;
        if (Taken) {
            EXPECT_EQ(V, C.Value);
            EXPECT_EQ(Plain, C.Plain);
        } else {
            EXPECT_EQ(Why, C.Plain);
        }
    }
    // A unit shown by a choice counts only while it is chosen.
    TRadioButton* PerSec = F.Make<TRadioButton>("RBtnSec");
    TRadioButton* Percent = F.Make<TRadioButton>("RBtnPct");
    PerSec->Caption = "[mm/s]";
    Percent->Caption = "[%] z posuvu";
    TNumberRule Feed;
    Feed.AtLeast(0).UnitOf(PerSec).UnitOf(Percent);
    Extended V = 0;
    PerSec->Checked = true;
    EXPECT_TRUE(Feed.Read("5mm/s", V));
    EXPECT_FALSE(Feed.Read("5%", V));
    PerSec->Checked = false, Percent->Checked = true;
    EXPECT_TRUE(Feed.Read("50 %", V));
    EXPECT_EQ(V, 50);
    EXPECT_FALSE(Feed.Read("5mm/s", V));
}

class TDiameterDialog : public TForm {
public:
    TDiameterDialog() : TForm("DiameterDg") {
        Group = Make<TGroupBox>("GrBoxGeo");
        Group->Caption = " Geometrie ";
        Lab = Make<TLabel>("LabDs", Group);
        Lab->Caption = "Ds = Spodní průměr";
        Ds = Make<TEdit>("EditDs", Group);
        Ds->Text = "1";
        Depth = Make<TEdit>("EditDepth");
        Depth->Text = "0.5";
        Use = Make<TCheckBox>("ChBoxUse");
        Name = Make<TEdit>("EditName");
        TLabel* Mm = Make<TLabel>("LabDsMm", Group);
        Mm->Caption = "mm";  // the unit beside the field
        NumberField(Ds).Above(0).UnitOf(Mm).Named(Lab, Group);
        NumberField(Depth).AtLeast(0).Named("Hloubka").When(Use);
        Name->FreeText = true;
        Ok = Make<TButton>("BtnOK");
        Ok->ModalResult = mrOk;
        Ok->OnClick = [this] { Taken = Ds->Text; };
        Cancel = Make<TButton>("BtnCancel");
        Cancel->ModalResult = mrCancel;
        Cancel->Cancel = true;
        Cancel->OnClick = [this] { ++Cancels; };
    }
    TGroupBox* Group;
    TLabel* Lab;
    TEdit *Ds, *Depth, *Name;
    TCheckBox* Use;
    TButton *Ok, *Cancel;
    std::string Taken;
    int Cancels = 0;
};

// OK over a field that does not read stays, names the field once with what was typed
// and why, and logs it; read as meant, the text the OK handler gets is the plain one.
// A field out of force (hidden, disabled, its choice not made) is not read.
TEST_F(FieldRulesTest, OkNamesEveryFieldNotTakenAndKeepsTheFormOpen) {
    TDiameterDialog D;
    TScriptResponder R;
    R.ExpectModal("DiameterDg", [&](TForm&) {
        D.Ds->TypeText("3mm x");
        D.Depth->TypeText("-2");  // not in force: its check box is off
        D.Name->TypeText("abc");
        R.ExpectMessage(mrOk, "Tyto hodnoty nebyly převzaty:\nDs = Spodní průměr (Geometrie): \"3mm x\" není číslo");
        D.Ok->Click();
        EXPECT_EQ(D.ModalResult, mrNone);
        EXPECT_TRUE(D.Taken.empty());
        D.Use->Click();
        R.ExpectMessage(mrOk, "\nHloubka: \"-2\" musí být nejméně 0");
        D.Ok->Click();
        EXPECT_EQ(D.ModalResult, mrNone);
        D.Ds->TypeText("3 mm");
        D.Depth->TypeText("2");
        D.Ok->Click();
        return mrCancel;
    });
    EXPECT_EQ(D.ShowModal(), mrOk);
    EXPECT_TRUE(R.Done());
    EXPECT_EQ(D.Taken, "3");
    EXPECT_EQ(D.Ds->Text, "3");
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Value not taken (Ds = Spodní průměr (Geometrie): 3mm x)"));
    // A hidden or disabled field is no input.
    D.Ds->Text = "abc";
    D.Group->Visible = false;
    EXPECT_TRUE(D.TakeFields());
    D.Group->Visible = true;
    D.Ds->Enabled = false;
    EXPECT_TRUE(D.TakeFields());
    D.Ds->Enabled = true;
    EXPECT_FALSE(D.FieldsRead());
    EXPECT_EQ(D.Ds->Text, "abc");  // asked quietly: nothing changed
    // The close box leaves as the cancel button does.
    EXPECT_TRUE(D.PressCancel());
    EXPECT_EQ(D.Cancels, 1);
    D.Cancel->Visible = false;
    EXPECT_FALSE(D.PressCancel());
}

// A table of rows: an empty row ends nothing in silence, a row holds every number or
// none, each cell refused is named by its column and row and marked red.
TEST_F(FieldRulesTest, TableRowsAreTakenWholeAndInOrder) {
    TForm F("PassDg");
    TLabel* Head = F.Make<TLabel>("LabDepth");
    Head->Caption = "Hloubka";
    TStringGrid* G = F.Make<TStringGrid>("Grid");
    G->SetSize(3, 5);
    G->FixedRows = 0;
    G->RowsInOrder = true;
    G->RowCaption = "Průchod";
    for (int r = 0; r < 5; ++r) G->Cells[0][size_t(r)] = std::to_string(r + 1) + ".";
    TLabel* Unit = F.Make<TLabel>("LabDepthUnit");
    Unit->Caption = "[mm]";
    NumberColumn(G, 1).AtLeast(0).UnitOf(Unit).Named(Head);
    NumberColumn(G, 2).AtLeast(0).Blank("?").Named("Zápich");
    const auto Rows = [G](std::vector<std::pair<std::string, std::string>> R) {
        for (int r = 0; r < 5; ++r) {
            G->Cells[1][size_t(r)] = r < int(R.size()) ? R[size_t(r)].first : "";
            G->Cells[2][size_t(r)] = r < int(R.size()) ? R[size_t(r)].second : "";
        }
    };
    struct TCase {
        const char* Name;
        std::vector<std::pair<std::string, std::string>> Rows;
        const char* Told;  // "" when taken
    } Cases[] = {
        {"complete rows", {{"0.5mm", "?"}, {"1", "3"}}, ""},
        {"an empty row before a filled one", {{"0.5", "?"}, {"", ""}, {"1.5", "?"}},
         "\nPrůchod 2. je prázdný, ale Průchod 3. je vyplněný"},
        {"a row half filled", {{"0.5", ""}}, "\nZápich (1.): \"\" není číslo"},
        {"a negative depth", {{"0.5", "?"}, {"-1.0", "?"}}, "\nHloubka (2.): \"-1.0\" musí být nejméně 0"},
    };
    TScriptResponder R;
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        Rows(C.Rows);
        if (*C.Told) R.ExpectMessage(mrOk, C.Told);
        EXPECT_EQ(F.TakeFields(), !*C.Told);
        EXPECT_TRUE(R.Done());
    }
    // The last refusal's cell is red and the current one.
    EXPECT_EQ(G->CellColors[1][1], clRed);
    EXPECT_EQ(G->Row, 1);
    Rows({{"0.5 mm", "?"}});
    EXPECT_TRUE(F.TakeFields());
    EXPECT_EQ(G->Cells[1][0], "0.5");
    EXPECT_TRUE(G->CellColors.empty());
}

}  // namespace
