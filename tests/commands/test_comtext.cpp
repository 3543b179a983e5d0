// STYLE, TEXT, EDITTEXT and TEXTTOPLINE through the command line, and the text
// parameters dialog answered through the script responder.
#include <cmath>

#include "commands/TextDg.h"
#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniText.h"
#include "platform/ScriptResponder.h"
#include "support/CmdTest.h"

namespace {

using Lines = std::vector<std::string>;
// Pi as an Extended literal, so degree-to-radian conversions such as C.RotateDeg * Pi / 180 and
// cases such as Pi / 12 compare within 1e-15 against the Extended fields they are stored in.
constexpr Extended Pi = 3.1415926535897932385L;

// Adds helpers that walk the top-level record list from MainVars.DataStart along Next, read a text
// record back into a ParText and type TEXT commands. Each test builds its own harness through
// StartProgram, and looping tests reset H at the end of every case so that the next StartProgram
// begins from a fresh program.
class ComTextTest : public CmdTest {
protected:
    // The program's own start-up: stroke font, text style, dialogs.
    void StartProgram() {
        // TStartUp::Program takes the program's own start-up path, so TextStyle, TextDialog and
        // the stroke font already exist before any text command runs.
        H = std::make_unique<TCmdHarness>(Dir(), TCmdHarness::TStartUp::Program);
        // Marking right after start-up keeps the start-up's log lines out of later NewLog checks,
        // as the exact list compared after Mark in the EDITTEXT test shows.
        Mark();
    }
    // Only the top-level chain is followed, so records inside a group are not listed. An empty
    // drawing gives an empty vector.
    static std::vector<TObjHeader*> Objects() {
        std::vector<TObjHeader*> Out;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) Out.push_back(p);
        return Out;
    }
    // Fills a fresh ParText from record p through EnText.ReadParamText. Tests use it to compare
    // the Origin, Text and Vyska of stored texts.
    static ParText TextOf(TObjHeader* p) {
        ParText T;
        EnText.ReadParamText(p, T);
        return T;
    }
    // A stroke text written with TEXT at (X, Y).
    void WriteText(const std::string& S, Extended X, Extended Y) {
        // One Run answers the point prompt with "X Y" and then the string prompt with S.
        Run({"TEXT", GeneralPoint(X, Y), S});
    }
    // std::to_string of a double gives six decimals, so (30, 40) becomes "30.000000 40.000000",
    // which the point prompt reads as two numbers.
    static std::string GeneralPoint(Extended X, Extended Y) {
        return std::to_string(double(X)) + " " + std::to_string(double(Y));
    }
    // Kind 0 selects every top-level record, and any other Kind selects only records of that Type.
    // The flag is only ever set here, never cleared.
    static void SelectAllTopLevel(int Kind = 0) {
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
            if (!Kind || p->Type == Kind) p->Flags |= FlagSelected;
    }
    // The first TrueType family of the dialog's list.
    static std::string TrueTypeRowName() {
        // Returns the first name in list order that IsStrokeFontName rejects. An empty result
        // means there is no such row, which the dialog test guards with ASSERT_FALSE.
        for (const std::string& N : TextDialog->FontList())
            if (!IsStrokeFontName(N)) return N;
        return {};
    }
};

// Each case starts a new program, so TextStyle holds its start-up origin. The expected X and Y are
// where the offered point puts the text, or the typed point when one reads.
TEST_F(ComTextTest, TextPlacesLinesOneSpacingBelowInTheTextsDirection) {
    const struct {
        Extended RotateDeg;
        bool Mirror;
        const char* PointInput;
        Extended X, Y;
    } Cases[] = {
        {0, false, "", 0, 0},        // first text after start-up: (0, 10) moves to (0, 0)
        {90, false, "", 10, 10},     // rotated: the next line lies to the right
        {90, true, "", -10, 10},     // mirrored: to the left
        {0, false, "5 7", 5, 7},     // a typed point wins
        {0, false, "@2 3", 2, 3},    // relative input starts from the origin
        {0, false, "X", 0, 0},       // no point: asked again, nothing typed then takes the offered one
    };
    for (const auto& C : Cases) {
        StartProgram();
        // Rotate is kept in radians: 90 degrees becomes Pi / 2.
        TextStyle.Rotate = C.RotateDeg * Pi / 180;
        TextStyle.MirrorY = C.Mirror;
        Run({"TEXT", C.PointInput});
        // ComCnt 0 means the command is still at its first prompt because the input did not read
        // as a point. The prompt is checked, and an empty answer then takes the offered point.
        if (MainVars.ComCnt == 0) {
            EXPECT_EQ(H->Prompt(), "Vkládací bod (bod: dvě čísla „x y“)>");
            Run({""});
        }
        EXPECT_EQ(H->Prompt(), "Text>") << C.PointInput;
        H->Enter("Hello Wörld");
        auto Objs = Objects();
        ASSERT_EQ(Objs.size(), 1u) << C.PointInput;
        const ParText T = TextOf(Objs[0]);
        EXPECT_NEAR(double(T.Origin.x), double(C.X), 1e-9) << C.PointInput;
        EXPECT_NEAR(double(T.Origin.y), double(C.Y), 1e-9) << C.PointInput;
        EXPECT_EQ(T.Text, Utf8ToCp1250("Hello Wörld"));  // typed case and letters kept
        // The style's origin follows the new text, and this is what the next TEXT offers one
        // spacing further on.
        EXPECT_EQ(TextStyle.Origin.x, T.Origin.x);
        EXPECT_EQ(TextStyle.Origin.y, T.Origin.y);
        EXPECT_EQ(NewLog().back(), "Sys:ComNewText End");
        // Ends this program so that the next case's StartProgram starts clean.
        H.reset();
    }
}

// The three TEXT commands take the offered point each time. "A" lands at y 0, the empty string
// writes no record but moves the style to -10, and "C" lands at -20. So two records remain, not
// three.
TEST_F(ComTextTest, ConsecutiveTextsStackAndAnEmptyStringMovesOnlyTheStyle) {
    StartProgram();
    Run({"TEXT", "", "A", "TEXT", "", "", "TEXT", "", "C"});
    auto Objs = Objects();
    ASSERT_EQ(Objs.size(), 2u);
    EXPECT_NEAR(double(TextOf(Objs[0]).Origin.y), 0, 1e-9);
    EXPECT_NEAR(double(TextOf(Objs[1]).Origin.y), -20, 1e-9);  // the empty line took -10
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:PickPoint La:68 X:0 Y:0") == false);  // no point typed
}

TEST_F(ComTextTest, StyleTakesTheDialogOnlyOnOk) {
    for (const bool Ok : {true, false}) {
        StartProgram();
        // Snapshot used to check that Cancel leaves the width factor unchanged.
        const ParText Before = TextStyle;
        {
            // The script answers while it lives; it ends before the harness does.
            TScriptResponder R;
            // The responder takes over the modal TextDialog when STYLE opens it. The lambda types
            // 2 into EditWidthFactor and presses OK or Cancel, returning the matching modal
            // result.
            R.ExpectModal("TextDialog", [Ok](TForm& F) {
                F.Find<TEdit>("EditWidthFactor")->TypeText("2");
                F.ClickButton(Ok ? "BitBtnOK" : "BitBtnCancel");
                return Ok ? mrOk : mrCancel;
            });
            H->Enter("STYLE");
            // Done confirms that the expected modal was shown and answered, not just queued.
            EXPECT_TRUE(R.Done());
        }
        EXPECT_EQ(MainVars.ComCnt, -1);
        // On Cancel the width factor keeps its earlier value, even though "2" was typed into the
        // edit.
        EXPECT_EQ(double(TextStyle.WidthFactor), Ok ? 2.0 : double(Before.WidthFactor));
        EXPECT_EQ(NewLog().back(), "Sys:ComStyle End");
        EXPECT_TRUE(TCmdHarness::LogHas(Ok ? "Usr:ok" : "Usr:cancel"));
        H.reset();
    }
}

// A face whose name is longer than a text keeps is named at OK and the dialog stays open:
// the text would be built in whatever face the shortened name finds.
TEST_F(ComTextTest, AFaceNameTooLongForTheTextIsNamedAtOk) {
    StartProgram();
    const ParText Before = TextStyle;
    // One character more than FontNameMax allows.
    const std::string Long(FontNameMax + 1, 'W');
    TScriptResponder R;
    R.ExpectModal("TextDialog", [&](TForm& F) {
        auto& D = static_cast<TTextDialog&>(F);
        // The name is pushed onto the combo box's items, the grid is resized to the longer list,
        // and its last row is selected, so OK sees the long name as the chosen face.
        D.ComboBoxFont->Items.push_back(Long);
        D.DrawGridFont->SetSize(1, int32_t(D.FontList().size()));
        D.DrawGridFont->Row = int32_t(D.FontList().size()) - 1;
        // The message is queued before the click that raises it and is answered with mrOk.
        R.ExpectMessage(mrOk, "Písmo \"" + Long + "\" nelze použít: jeho název je delší než 37 znaků.");
        F.ClickButton("BitBtnOK");
        // ModalResult stays mrNone, so the dialog has not closed, and the lambda ends it with
        // mrCancel.
        EXPECT_EQ(F.ModalResult, mrNone);
        return mrCancel;
    });
    H->Enter("STYLE");
    EXPECT_TRUE(R.Done());
    // The refused name never reaches the style.
    EXPECT_EQ(TextStyle.JmFontu, Before.JmFontu);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Font name longer than 37 characters (" + Long + ")"));
}

TEST_F(ComTextTest, DialogJustificationFontKindAndSlant) {
    StartProgram();
    // The first TrueType row, used both as a record font and as the bold case.
    const std::string Tt = TrueTypeRowName();
    ASSERT_FALSE(Tt.empty());
    const std::string Stroke = Cp1250ToUtf8(IntFontName);
    const struct {
        const char* Name;
        std::string Font;     // font of the record
        uint8_t Justify;      // record's Justify
        Extended Zkos;        // record's slant
        const char* Slant;    // typed into EditZkoseni before OK (nullptr: untouched)
        bool Bold;
        const char* Checked;  // radio button checked after showing
        uint8_t JustifyOut;
        Extended ZkosOut;
        const char* ShownSlant;
    } Cases[] = {
        {"top centre", Stroke, 7, Pi / 12, nullptr, false, "TopCenter", 7, Pi / 12, "15"},
        {"low bits 15 keep", Stroke, 15, 0, nullptr, false, "TopCenter", 7, 0, "0"},
        {"low bits 13 keep", Stroke, 128 + 64 + 13, 0, nullptr, false, "TopCenter", 7, 0, "0"},
        {"stroke drops 128", Stroke, 128 + 2, 0, nullptr, true, "BottomRight", 2, 0, "0"},
        {"truetype bold", Tt, 4, 20, nullptr, true, "MiddleCenter", 4 + 128 + 64, 20, "20"},
        {"bad slant named", Stroke, 0, Pi / 12, "12x", false, "BottomLeft", 0, Pi / 12, "15"},
    };
    for (const auto& C : Cases) {
        // Each round starts from TextStyle, so only the font, Justify and Zkos differ between
        // cases. The Justify values are compared exactly as listed: for example, 4 goes in for the
        // TrueType bold case and 4 + 128 + 64 = 196 is expected back, while 128 + 2 = 130 on the
        // stroke font comes back as 2.
        WorkText = TextStyle;
        WorkText.JmFontu = Utf8ToCp1250(C.Font);
        WorkText.Justify = C.Justify;
        WorkText.Zkos = C.Zkos;
        TScriptResponder R;
        std::string Shown, Checked;
        R.ExpectModal("TextDialog", [&](TForm& F) {
            // Read before anything is typed. Pi / 12 shows as "15", the slant in degrees.
            Shown = F.Find<TEdit>("EditZkoseni")->Text;
            // The last checked button found is recorded. Checked stays empty if none is checked.
            for (const char* N : {"BottomLeft", "BottomCenter", "BottomRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "TopLeft", "TopCenter", "TopRight"})
                if (F.Find<TRadioButton>(N)->Checked) Checked = N;
            TCheckBox* B = F.Find<TCheckBox>("ChBoxBold");
            // Clicks only when the state differs, so the box ends at C.Bold whatever the dialog
            // showed.
            if (B->Checked != C.Bold) B->Click();
            if (C.Slant) {
                // A slant that does not read is named and the dialog stays open; the
                // user types one that does.
                F.Find<TEdit>("EditZkoseni")->TypeText(C.Slant);
                R.ExpectMessage(mrOk, std::string("Zkosení: \"") + C.Slant + "\" není číslo");
                F.ClickButton("BitBtnOK");
                EXPECT_EQ(F.ModalResult, mrNone) << C.Name;
                // Retypes the shown value so that the second OK reads, and the record's slant
                // comes back unchanged as ZkosOut.
                F.Find<TEdit>("EditZkoseni")->TypeText(C.ShownSlant);
            }
            F.ClickButton("BitBtnOK");
            return mrOk;
        });
        // The dialog is shown directly rather than through a command, so WorkText is both its
        // input and its output.
        EXPECT_EQ(TextDialog->ShowModal(), mrOk) << C.Name;
        EXPECT_EQ(Shown, C.ShownSlant) << C.Name;
        EXPECT_EQ(Checked, C.Checked) << C.Name;
        EXPECT_EQ(int(WorkText.Justify), int(C.JustifyOut)) << C.Name;
        EXPECT_NEAR(double(WorkText.Zkos), double(C.ZkosOut), 1e-15) << C.Name;
        EXPECT_EQ(Cp1250ToUtf8(WorkText.JmFontu), C.Font) << C.Name;
    }
    // The slant that did not read was named in the dialog: nothing is left to mark.
    EXPECT_EQ(H->Prompt().find(" = INVALID"), std::string::npos);
}

TEST_F(ComTextTest, DialogRotationInDegreesAndEmptyPreview) {
    StartProgram();
    WorkText = TextStyle;
    WorkText.Rotate = Pi / 2;
    // With no string, the preview has nothing of its own to draw.
    WorkText.Text.clear();
    TScriptResponder R;
    R.ExpectModal("TextDialog", [](TForm& F) {
        // Pi / 2 is shown in degrees.
        EXPECT_EQ(F.Find<TEdit>("EditRotace")->Text, "90");
        EXPECT_EQ(F.Find<TEdit>("EditOriginY")->Text, "10");
        F.Find<TEdit>("EditRotace")->TypeText("45");
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    TextDialog->ShowModal();
    EXPECT_NEAR(double(WorkText.Rotate), double(Pi / 4), 1e-15);
    EXPECT_TRUE(WorkText.Text.empty());
    // A TrueType row previews the word "Text" when the string is empty.
    TRecordingCanvas C(175, 55);
    TextDialog->ImgPrev->Canvas = &C;
    // SelectFontRow takes a row index, found here by searching the font list for the TrueType
    // name.
    TextDialog->SelectFontRow(int(std::find(TextDialog->FontList().begin(), TextDialog->FontList().end(),
                                            TrueTypeRowName()) -
                                  TextDialog->FontList().begin()));
    auto Texts = C.OfKind(TCanvasOpKind::Text);
    ASSERT_FALSE(Texts.empty());
    EXPECT_EQ(Texts.back().Text, "Text");
    TextDialog->ImgPrev->Canvas = nullptr;
}

TEST(StripDiacriticsTest, CzechLettersBecomeTheirBaseLetters) {
    const struct {
        const char* In;
        const char* Out;
    } Cases[] = {
        {"áčďéěíňóřšťúůýž", "acdeeinorstuuyz"},
        {"ÁČĎÉĚÍŇÓŘŠŤÚÝŽ", "ACDEEINORSTUYZ"},
        {"Ů", "Ů"},  // not among the pairs
        {"abc 123", "abc 123"},
    };
    // StripDiacritics works on Cp1250 bytes, so each case is converted in and then back out.
    for (const auto& C : Cases) EXPECT_EQ(Cp1250ToUtf8(StripDiacritics(Utf8ToCp1250(C.In))), C.Out) << C.In;
}

TEST_F(ComTextTest, EditTextOneTextEmptiedIsDeleted) {
    StartProgram();
    WriteText("ABC", 0, 0);
    TScriptResponder R;
    R.ExpectModal("TextDialog", [](TForm& F) {
        // With a single text the origin edits are enabled, unlike when several texts are edited.
        EXPECT_TRUE(F.Find<TEdit>("EditOriginX")->Enabled);
        F.Find<TEdit>("EditString")->TypeText("");
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    // Marks after WriteText, so the last log line checked belongs to EDITTEXT.
    Mark();
    H->Enter("EDITTEXT");
    // The selection is set through the flags while the command waits. The empty Enter then ends
    // the selection and opens the dialog.
    SelectAllTopLevel();
    H->Enter("");
    EXPECT_TRUE(R.Done());
    EXPECT_TRUE(Objects().empty());
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Empty string, deleting text"));
    EXPECT_EQ(NewLog().back(), "Sys:ComEditText End");
}

// Three texts differ in string and position. The dialog shows a placeholder string and disables
// the origin edits. After OK with 7 typed, each record keeps its own Text and Origin.y, while
// Vyska becomes 7 on all of them.
TEST_F(ComTextTest, EditTextSeveralTextsKeepStringAndPositionButTakeTheHeight) {
    StartProgram();
    WriteText("ONE", 0, 0);
    WriteText("TWO", 0, 20);
    WriteText("THREE", 30, 40);
    TScriptResponder R;
    R.ExpectModal("TextDialog", [](TForm& F) {
        EXPECT_FALSE(F.Find<TEdit>("EditOriginX")->Enabled);
        EXPECT_EQ(F.Find<TEdit>("EditString")->Text, "? ruzny ?");
        F.Find<TEdit>("EditVyska")->TypeText("7");
        F.ClickButton("BitBtnOK");
        return mrOk;
    });
    H->Enter("EDITTEXT");
    SelectAllTopLevel();
    H->Enter("");
    auto Objs = Objects();
    ASSERT_EQ(Objs.size(), 3u);
    const char* Strings[] = {"ONE", "TWO", "THREE"};
    const Extended Ys[] = {0, 20, 40};
    for (size_t i = 0; i < 3; ++i) {
        const ParText T = TextOf(Objs[i]);
        EXPECT_EQ(T.Text, Strings[i]);
        EXPECT_EQ(double(T.Vyska), 7.0);
        EXPECT_NEAR(double(T.Origin.y), double(Ys[i]), 1e-9);
    }
}

TEST_F(ComTextTest, EditTextDeselectsOtherKindsAndCancelChangesNothing) {
    StartProgram();
    // The point and the polyline go in before the text, so Objs[2] is the text.
    EnPoint.Add({1, 1}, 3, MainVars.DataStart, MainVars.DataEnd);
    EnPline.LineAdd({0, 0}, {5, 0}, 3, MainVars.DataStart, MainVars.DataEnd);
    WriteText("ABC", 0, 0);
    TScriptResponder R;
    R.ExpectModal("TextDialog", [](TForm& F) {
        F.Find<TEdit>("EditVyska")->TypeText("9");
        F.ClickButton("BitBtnCancel");
        return mrCancel;
    });
    H->Enter("EDITTEXT");
    SelectAllTopLevel();
    H->Enter("");
    auto Objs = Objects();
    ASSERT_EQ(Objs.size(), 3u);
    for (TObjHeader* p : Objs) EXPECT_FALSE(p->Flags & FlagSelected);
    // 5.0 is the Vyska that WriteText took from the start-up style. The typed 9 was cancelled.
    EXPECT_EQ(double(TextOf(Objs[2]).Vyska), 5.0);

    // Nothing but a point: no text to edit.
    Mark();
    H->Enter("EDITTEXT");
    // Only the point is selected, so there is no text to edit.
    Objs[0]->Flags |= FlagSelected;
    H->Enter("");
    EXPECT_EQ(NewLog(), (Lines{"Usr:EDITTEXT", "Sys:ComEditText Start", "Err:no text to edit",
                               "Sys:ComEditText End"}));
}

TEST_F(ComTextTest, TextToPlineExplodesTopLevelTextsOnly) {
    StartProgram();
    WriteText("L", 0, 0);
    WriteText("I", 20, 0);
    // The second text goes into a group.
    TObjHeader* Second = MainVars.DataEnd;
    // The text is unlinked and its links are cleared before it becomes the sole member of a group,
    // which is then appended. The top level then holds the first text followed by the group.
    UnlinkObj(Second, MainVars.DataStart, MainVars.DataEnd);
    TObjHeader *GS = Second, *GE = Second;
    Second->Next = Second->Prev = nullptr;
    TObjHeader* G = MakeGroup(false, GS, GE);
    AppendObj(G, MainVars.DataStart, MainVars.DataEnd);
    H->Enter("TEXTTOPLINE");
    SelectAllTopLevel();
    H->Enter("");
    auto Objs = Objects();
    ASSERT_GE(Objs.size(), 2u);
    // The group leads the list: the first text was replaced, and its polylines come after the
    // group.
    EXPECT_EQ(Objs[0]->Type, ObjGroup);
    EXPECT_EQ(AsGroup(Objs[0])->First->Type, ObjText);
    for (size_t i = 1; i < Objs.size(); ++i) EXPECT_EQ(Objs[i]->Type, ObjPline);
    EXPECT_EQ(NewLog().back(), "Sys:ComTextToPline End");
}

TEST_F(ComTextTest, PreviousSelectionAnswer) {
    StartProgram();
    WriteText("ABC", 0, 0);
    H->Enter("TEXTTOPLINE");
    SelectAllTopLevel();
    // Escape ends the command while the selection is remembered.
    H->Esc();  // the selection is remembered
    Mark();
    // "P" answers the selection prompt with the previous selection. The prompt stays, and the text
    // is selected again.
    Run({"TEXTTOPLINE", "P"});
    EXPECT_EQ(H->Prompt(), "Vyber texty>");
    EXPECT_TRUE(MainVars.DataStart->Flags & FlagSelected);
    H->Enter("");
    for (TObjHeader* p : Objects()) EXPECT_EQ(p->Type, ObjPline);
    EXPECT_TRUE(TCmdHarness::LogHas("Usr:Select previous"));
}

}  // namespace
