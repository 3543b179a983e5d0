/*
 * Runs the serial-plate export. The dialog collects a part to find, a number series or a table of
 * values, a file name stem and a first file number, and Output turns them into one file per value.
 * Output first settles everything it can refuse: the target text, the values, the file numbers,
 * the text lengths, other occurrences, the destination folder and existing files. Only then does
 * it enter the write loop, so a refusal up to that point writes no file. For each value the first
 * top-level text holding the part is rebuilt with the value in place, the whole drawing is saved
 * as YDF or HPGL, and the text is then rebuilt from its kept parameters. Hpgl, set by the button
 * pressed, picks the format; Slant carries the HPGL dialog's slant from one run to the next.
 */
#include "commands/Dorsek.h"

#include <charconv>
#include <filesystem>
#include <limits>

#include "commands/ComChangeTexts.h"
#include "commands/ComCommon.h"
#include "commands/TellFile.h"
#include "core/NumberField.h"
#include "core/NumberGrammar.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ParText.h"
#include "core/SaveQuestions.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniText.h"
#include "commands/HPOutDg.h"
#include "formats/UniHPGL.h"
#include "formats/UniYDF.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"

// Null until CreateDorsekDialog makes the form.
TDorsekDialog* DorsekDialog = nullptr;

namespace {

// Strips spaces, tabs, CR and LF at both ends; an empty or all-blank string gives an empty string,
// e.g. " A1 \r" gives "A1".
std::string TrimBlanks(const std::string& S) {
    const char* const Blanks = " \t\r\n";
    const size_t a = S.find_first_not_of(Blanks);
    if (a == std::string::npos) return {};
    return S.substr(a, S.find_last_not_of(Blanks) - a + 1);
}

// V in decimal, padded with zeros after the sign to Width characters.
std::string Padded(int64_t V, size_t Width) {
    std::string Digits = std::to_string(V);
    const bool Neg = V < 0;
    if (Neg) Digits.erase(0, 1);
    // The sign counts in the width. Examples: V=7, Width=4 gives "0007"; V=-7, Width=4 gives
    // "-007"; a value already wider, such as 12345 at width 4, is never cut.
    const size_t Room = Width > size_t(Neg) ? Width - size_t(Neg) : 0;
    if (Digits.size() < Room) Digits.insert(0, Room - Digits.size(), '0');
    return (Neg ? "-" : "") + Digits;
}

// Hides the HPGL dialog's slant controls and empties the slant again when a run ends.
struct TSlantOff {
    // Set only once the HPGL dialog has been shown with its slant controls, so a YDF run, or a run
    // refused before that point, leaves that dialog untouched.
    bool On = false;
    // The destructor runs on every return from Output after the object is made, so each early exit
    // also hides the controls and empties the slant field.
    ~TSlantOff() {
        if (!On || !HPOutputDialog) return;
        HPOutputDialog->EditDorsek->Text.clear();
        HPOutputDialog->LblDorsek->Visible = false;
        HPOutputDialog->EditDorsek->Visible = false;
    }
};

// The texts of the list, groups walked, whose string holds Part.
int TextsHolding(TObjHeader* First, const std::string& Part) {
    int N = 0;
    for (TObjHeader* p = First; p; p = p->Next) {
        // Groups are entered recursively and their texts are counted; each text counts once,
        // however many times Part occurs in it.
        if (p->Type == ObjGroup) N += TextsHolding(AsGroup(p)->First, Part);
        else if (p->Type == ObjText && AsText(p)->Text.Get().find(Part) != std::string::npos) ++N;
    }
    return N;
}

// Writes the English reason to the log and shows Message to the user; each caller returns right
// after.
void Refuse(const std::string& Log, const std::string& Message) {
    WriteLog("Err:Dorsek " + Log);
    ShowMessage(Message);
}

// Makes a label owned by the form and placed in Parent at X,Y, with width W and a fixed height of
// 18.
TLabel* Label(TForm& F, TControl* Parent, const char* Name, const char* Caption, int X, int Y, int W) {
    TLabel* L = F.Make<TLabel>(Name, Parent);
    L->Caption = Caption;
    L->Left = X, L->Top = Y, L->Width = W, L->Height = 18;
    return L;
}

// Same as Label for an edit: fixed height 22, starting text as given.
TEdit* Edit(TForm& F, TControl* Parent, const char* Name, const char* Text, int X, int Y, int W) {
    TEdit* E = F.Make<TEdit>(Name, Parent);
    E->Text = Text;
    E->Left = X, E->Top = Y, E->Width = W, E->Height = 22;
    return E;
}

}  // namespace

TDorsekDialog::TDorsekDialog() : TForm("DorsekDialog") {
    Caption = "Záměna textu s exportem do YDF";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 740;
    Height = 450;
    GrBoxReplaced = Make<TGroupBox>("GrBoxReplaced");
    GrBoxReplaced->Caption = " Co nahradit ";
    GrBoxReplaced->Left = 8, GrBoxReplaced->Top = 8, GrBoxReplaced->Width = 270, GrBoxReplaced->Height = 56;
    EditReplaced = Edit(*this, GrBoxReplaced, "EditReplaced", "", 10, 24, 248);
    GrBoxBy = Make<TGroupBox>("GrBoxBy");
    GrBoxBy->Caption = " čím nahradit ";
    GrBoxBy->Left = 8, GrBoxBy->Top = 72, GrBoxBy->Width = 270, GrBoxBy->Height = 336;
    RBtnNumber = Make<TRadioButton>("RBtnNumber", GrBoxBy);
    RBtnNumber->Caption = "číselná řada";
    RBtnNumber->Left = 10, RBtnNumber->Top = 22, RBtnNumber->Width = 200, RBtnNumber->Height = 20;
    RBtnNumber->Checked = true;
    Label(*this, GrBoxBy, "LabStart", "První číslo", 28, 52, 110);
    EditStart = Edit(*this, GrBoxBy, "EditStart", "0001", 150, 50, 108);
    Label(*this, GrBoxBy, "LabInkrement", "Přírůstek", 28, 80, 110);
    EditInkrement = Edit(*this, GrBoxBy, "EditInkrement", "1", 150, 78, 108);
    Label(*this, GrBoxBy, "LabEnd", "Poslední číslo", 28, 108, 110);
    EditEnd = Edit(*this, GrBoxBy, "EditEnd", "3", 150, 106, 108);
    RBtnTable = Make<TRadioButton>("RBtnTable", GrBoxBy);
    RBtnTable->Caption = "řádek z tabulky";
    RBtnTable->Left = 10, RBtnTable->Top = 140, RBtnTable->Width = 200, RBtnTable->Height = 20;
    Table = Make<TMemo>("Table", GrBoxBy);
    Table->Left = 28, Table->Top = 166, Table->Width = 230, Table->Height = 124;
    Table->WordWrap = false;
    Table->ScrollBars = true;
    BtnFromFile = Make<TButton>("BtnFromFile", GrBoxBy);
    BtnFromFile->Caption = "Načíst soubor";
    BtnFromFile->Left = 28;
    BtnClear = Make<TButton>("BtnClear", GrBoxBy);
    BtnClear->Caption = "Vymazat";
    BtnClear->Left = 148;
    for (TButton* B : {BtnFromFile, BtnClear}) B->Top = 298, B->Width = 110, B->Height = 28;
    BtnFromFile->OnClick = [this] { BtnFromFileClick(); };
    BtnClear->OnClick = [this] { BtnClearClick(); };

    // The right column starts at X=292: the file name stem, the first file number and the notes,
    // with the three buttons below them.
    const int X = 292, W = 436;
    Label(*this, this, "LabText1", "Vyplivne YDF soubory (*.ydf), ktere budou mít jméno začínající", X, 14, W);
    EditName = Edit(*this, this, "EditName", "AA", X, 36, 120);
    Label(*this, this, "LabText2", "pak podtržítko, a pokračovat budou pořadovým číslem od", X, 68, W);
    EditFirst = Edit(*this, this, "EditFirst", "1", X, 90, 120);
    Label(*this, this, "LabText3", "Např: AA_1, AA_2, AA_3, atd....    Pozor na místo na disku !", X, 124, W);
    Label(*this, this, "LabText4", "Kolik je nahrazovaných stringů, tolik bude souborů. (max.9999)", X, 148, W);
    Label(*this, this, "LabText5", "U číselné řady bude bude číslo (v souboru) zleva doplněno nulami ", X, 180, W);
    Label(*this, this, "LabText6", "na stejnou délku jako je první číslo.", X, 200, W);
    // The numbers are read as they stand: the first one's leading zeros set the width.
    FreeTextFields({EditReplaced, EditName});
    // The three series fields carry the RBtnNumber condition; the increment also has a floor of 1,
    // matching the D < 1 refusal in Output.
    NumberField(EditStart).Digits().Named(FindComponent("LabStart")).When(RBtnNumber);
    NumberField(EditInkrement).Digits().AtLeast(1).Named(FindComponent("LabInkrement")).When(RBtnNumber);
    NumberField(EditEnd).Digits().Named(FindComponent("LabEnd")).When(RBtnNumber);
    // The file numbers run as 64-bit numbers: the series itself says where it would overflow.
    NumberField(EditFirst).Digits().AtMost(9223372036854775807.0L).Named(FindComponent("LabText2"));
    BitBtnYDF = Make<TBitBtn>("BitBtnYDF");
    BitBtnYDF->Caption = "YDF";
    BitBtnPLT = Make<TBitBtn>("BitBtnPLT");
    BitBtnPLT->Caption = "PLT";
    BitBtnCancel = Make<TBitBtn>("BitBtnCancel");
    BitBtnCancel->Caption = "Zrušit";
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;
    int Bx = X;
    // Buttons step 124 px from X, landing at 292, 416 and 540.
    for (TBitBtn* B : {BitBtnYDF, BitBtnPLT, BitBtnCancel}) {
        B->Left = Bx, B->Top = 370, B->Width = 110, B->Height = 30;
        Bx += 124;
    }
    // Both export buttons carry mrOk; their OnClick sets Hpgl and then runs Output.
    BitBtnYDF->ModalResult = mrOk;
    BitBtnPLT->ModalResult = mrOk;
    BitBtnYDF->OnClick = [this] { BitBtnYDFClick(); };
    BitBtnPLT->OnClick = [this] { BitBtnPLTClick(); };
}

void TDorsekDialog::BitBtnYDFClick() {
    // Hpgl must be set before Output, which reads it throughout the run.
    Hpgl = false;
    Output();
}

void TDorsekDialog::BitBtnPLTClick() {
    Hpgl = true;
    Output();
}

// Replaces the memo's lines with those of a chosen file; a cancelled dialog changes nothing, and
// an unreadable file is refused and leaves the table as it was.
void TDorsekDialog::BtnFromFileClick() {
    TOpenDialog D;
    D.InitialDir = ProgramDir;
    D.Filter = "Jakýkoli soubor|*.*";
    if (!D.Execute()) return;
    std::vector<std::string> Lines;
    if (!ReadTextLines(D.FileName, Lines)) {
        Refuse("table file not read (" + D.FileName + ")", MsgText(53) + ":\r\n" + D.FileName);
        return;
    }
    // The program's text files are 8-bit; the memo shows UTF-8.
    for (std::string& L : Lines) L = Cp1250ToUtf8(L);
    Table->Lines = std::move(Lines);
}

void TDorsekDialog::BtnClearClick() { Table->Lines.clear(); }

int64_t TDorsekDialog::Output() {
    // Part is compared in the 8-bit form the texts hold; an empty part finds no target and is
    // refused, since every text would contain it.
    const std::string Part = Utf8ToCp1250(EditReplaced->Text);
    TObjHeader* Target = nullptr;
    // Only the top-level list is searched, so a text inside a group is never the target, though
    // TextsHolding counts it below.
    if (!Part.empty())
        for (TObjHeader* p = MainVars.DataStart; p && !Target; p = p->Next)
            if (p->Type == ObjText && AsText(p)->Text.Get().find(Part) != std::string::npos) Target = p;
    if (!Target) {
        Refuse("nothing to replace (" + EditReplaced->Text + ")", MsgText(57));
        return 0;
    }
    // Made before the HPGL branch so that its destructor covers every later return.
    TSlantOff SlantOff;
    if (Hpgl) {
        // The HPGL dialog is made on first use only.
        if (!HPOutputDialog) CreateHPOutputDialog();
        SlantOff.On = true;
        THPOutputDialog& H = *HPOutputDialog;
        H.LblDorsek->Visible = true;
        H.EditDorsek->Visible = true;
        H.EditDorsek->Text = Slant;
        const bool Ok = H.ShowModal() == mrOk;
        // The slant belongs to these runs: an ordinary HPGL export writes without it.
        Slant = H.EditDorsek->Text;
        if (!Ok) return 0;
    }
    // F is the number of the next file; it grows by one with each file written.
    int64_t F = 0;
    if (!ReadWholeInto(EditFirst->Text, F)) {
        Refuse("wrong file number (" + EditFirst->Text + ")", MsgText(58));
        return 0;
    }
    // The values, all of them known before the first file is written.
    std::vector<std::string> Values;
    bool Many = false;
    if (RBtnNumber->Checked) {
        int64_t V = 0, D = 0, E = 0;
        if (!ReadWholeInto(EditStart->Text, V)) {
            Refuse("wrong first number (" + EditStart->Text + ")", MsgText(59));
            return 0;
        }
        if (!ReadWholeInto(EditInkrement->Text, D) || D < 1) {
            Refuse("wrong increment (" + EditInkrement->Text + ")", MsgText(60));
            return 0;
        }
        if (!ReadWholeInto(EditEnd->Text, E)) {
            Refuse("wrong last number (" + EditEnd->Text + ")", MsgText(61));
            return 0;
        }
        // The first number's digits as typed set the width ("0007"), its group blanks none.
        const size_t Width = PlainNumberText(EditStart->Text, TNumberForm{.Whole = true}).size();
        // __int128 keeps X += D from wrapping when E is near the int64 limit. Example: start
        // "0001", increment 2, end 6 gives "0001", "0003", "0005".
        for (__int128 X = V; X <= E; X += D) {
            // The cap trips only when one more value would be pushed: exactly 9999 values pass,
            // and a 10000th sets Many.
            if (int64_t(Values.size()) == DorsekMaxFiles) {
                Many = true;
                break;
            }
            Values.push_back(Padded(int64_t(X), Width));
        }
    } else {
        for (const std::string& L : Table->Lines) {
            if (int64_t(Values.size()) == DorsekMaxFiles) {
                Many = true;
                break;
            }
            // Every line is one value, blank ones included; a blank line gives an empty value,
            // which only removes the part in that file unless the result is blank.
            Values.push_back(Utf8ToCp1250(TrimBlanks(L)));
        }
    }
    if (Many) {
        Refuse("more than 9999 files", "Kolik je nahrazovaných stringů, tolik bude souborů. (max.9999)");
        return 0;
    }
    // With a series this means the last number is below the first; with a table, it means there
    // are no lines.
    if (Values.empty()) {
        if (RBtnNumber->Checked)
            Refuse("last number below the first (" + EditStart->Text + ", " + EditEnd->Text + ")",
                   "Poslední číslo je menší než první, žádný soubor nevznikne.");
        else
            Refuse("empty table", "Tabulka je prázdná, žádný soubor nevznikne.");
        return 0;
    }
    // F plus the count must fit in int64, because the loop's last ++F reaches exactly that sum.
    // Example: F three below the limit passes with 3 values and is refused with 4.
    if (F > std::numeric_limits<int64_t>::max() - int64_t(Values.size())) {
        Refuse("file number too large (" + EditFirst->Text + ")", MsgText(58));
        return 0;
    }
    // Old is the target's text before any change; every value is spliced into this same text,
    // never into an earlier file's result.
    const std::string Old = AsText(Target)->Text.Get();
    const size_t At = Old.find(Part);
    // Only the first occurrence, at At, is replaced. Example: Old "PLATE X-1", Part "X", value
    // "0002" gives "PLATE 0002-1".
    auto Replaced = [&](const std::string& X) { return Old.substr(0, At) + X + Old.substr(At + Part.size()); };
    // All values are checked before any file is written, so a bad value stops the run with nothing
    // written.
    for (size_t i = 0; i < Values.size(); ++i) {
        const std::string T = Replaced(Values[i]);
        if (TrimBlanks(T).empty()) {
            Refuse("empty text for value " + std::to_string(i + 1),
                   "Záměnou vznikne prázdný text (" + std::to_string(i + 1) + ". hodnota)");
            return 0;
        }
        // A text keeps MaxTextChars: a plate cut short is no plate asked for.
        if (T.size() > MaxTextChars) {
            Refuse("text longer than " + std::to_string(MaxTextChars) + " for value " + std::to_string(i + 1),
                   "Záměnou vznikne text delší než " + std::to_string(MaxTextChars) + " znaků (" +
                       std::to_string(i + 1) + ". hodnota)");
            return 0;
        }
    }
    // One text, at its first occurrence, changes: the part held anywhere else stays in
    // every file, and the user says whether to go on.
    const bool Again = Old.find(Part, At + Part.size()) != std::string::npos;
    // TextsHolding also counts the target, hence the minus one; texts inside groups are counted
    // even though they can never be the target.
    const int Others = TextsHolding(MainVars.DataStart, Part) - 1;
    if (Again || Others > 0) {
        const std::string P = "„" + EditReplaced->Text + "“";
        std::string Q = "Zamění se jen první výskyt " + P + " v textu „" + Cp1250ToUtf8(Old) + "“.";
        if (Again) Q += "\r\nDalší výskyty " + P + " v tomto textu zůstanou.";
        if (Others > 0) Q += "\r\nDalších textů s " + P + ", které zůstanou beze změny: " + std::to_string(Others);
        WriteLog("Sys:Dorsek, the part is held elsewhere (" + std::to_string(Others) + " more texts" +
                 (Again ? ", more occurrences in the text" : "") + ")");
        const int Answer = MessageDlg(Q + "\r\nPokračovat?", TMsgDlgType::mtConfirmation, mbYesNo);
        // Yes or OK both go on; any other answer ends the run with nothing written.
        if (Answer != mrYes && Answer != mrOk) {
            WriteLog("Usr:Not written, the part is held elsewhere");
            return 0;
        }
    }
    // Beside the job; a job never saved asks where, and so does a file name among them
    // that is a link to a file elsewhere, when the user saves under another name.
    const char* Ext = Hpgl ? ".PLT" : ".YDF";
    // A job never saved (empty JmSouboru) starts with no folder, which sends the loop below to the
    // save dialog.
    std::string Dir = Glob.JmSouboru.empty() ? std::string() : Glob.IniDirOpenSave;
    // The HPGL options are the ones just confirmed in the HPGL dialog above.
    const THpglWriteOptions HpOptions = Hpgl ? HPOutputDialog->Options() : THpglWriteOptions();
    // Example: folder D, stem "AA", number 7 and YDF give "D/AA_7.YDF".
    const auto NameOf = [&](int64_t N) { return Dir + "/" + EditName->Text + "_" + std::to_string(N) + Ext; };
    // Every file the run writes, a plot's column files included.
    std::vector<std::string> Names;
    // Starts at OtherName so the body runs at least once. It loops until
    // AskBeforeWritingThroughLinks answers Overwrite; Cancel ends the run, and OtherName clears
    // the folder so the save dialog asks again.
    for (TReplaceChoice Links = TReplaceChoice::OtherName; Links != TReplaceChoice::Overwrite;) {
        if (Dir.empty()) {
            TSaveDialog S;
            S.InitialDir = Glob.IniDirOpenSave.empty() ? ProgramDir : Glob.IniDirOpenSave;
            S.FileName = EditName->Text + "_" + std::to_string(F) + Ext;
            S.Filter = Hpgl ? "HPGL (*.plt)|*.plt" : "Yorvan Data Format (*.ydf)|*.ydf";
            if (!S.Execute()) return 0;
            // Only the folder is taken from the chosen name; the file names still come from the
            // stem and the numbers.
            Dir = std::filesystem::path(S.FileName).parent_path().string();
        }
        Names.clear();
        for (size_t i = 0; i < Values.size(); ++i) {
            const std::string Name = NameOf(F + int64_t(i));
            // A YDF run lists one file per value; an HPGL run lists the names HpglFileNames gives
            // for that name instead.
            if (!Hpgl) Names.push_back(Name);
            for (const std::string& N : Hpgl ? HpglFileNames(Name, HpOptions) : std::vector<std::string>{})
                Names.push_back(N);
        }
        Links = AskBeforeWritingThroughLinks(Names);
        if (Links == TReplaceChoice::Cancel) return 0;
        if (Links == TReplaceChoice::OtherName) Dir.clear();
    }
    // Files already there (an earlier run's) are replaced only on the user's word, asked
    // once before the first is written; a link was asked about above.
    std::vector<std::string> Existing;
    for (const std::string& N : Names) {
        std::error_code Ec;
        // symlink_status looks at a link itself, so links (asked about above) and names that
        // cannot be inspected are not counted as existing.
        const auto St = std::filesystem::symlink_status(N, Ec);
        if (!Ec && std::filesystem::exists(St) && !std::filesystem::is_symlink(St)) Existing.push_back(N);
    }
    if (!Existing.empty()) {
        WriteLog("Sys:Dorsek, " + std::to_string(Existing.size()) + " files exist (" + Existing[0] + " ...)");
        // One answer covers the whole set.
        if (AskBeforeWritingSet(Existing, {}) == TSetChoice::Cancel) return 0;
    }
    // Every name was asked about above: the plot's set asks nothing more.
    TFileSetAnswer Asked;
    // Marking every name as already asked keeps the HPGL save from asking about each file again.
    Asked.Asked = Names;
    int64_t Written = 0;
    // The characters a value's font cannot draw are missing from its plate: the run
    // names them once, after its files.
    TTextLacks Lacks;
    // Files are numbered upwards from F, in the order of the values.
    for (const std::string& X : Values) {
        const std::string Name = NameOf(F);
        // The target's parameters are read into WorkText and a copy is kept. The value's text is
        // put in, the target is rebuilt and the whole drawing is saved. Then the kept parameters
        // rebuild the target, whether the build or the save worked or not.
        EnText.ReadParamText(Target, WorkText);
        const ParText Kept = WorkText;
        WorkText.Text = Replaced(X);
        bool Ok = EnText.EditTextParam(Target);
        if (!Ok) Refuse("text not built (" + Cp1250ToUtf8(WorkText.Text) + ")", MsgText(57));
        else Ok = TellWrite(Hpgl ? TWriteResult(SaveHPGL(Name, true, HpOptions, Asked)) : SaveYdfFile(Name, true, false));
        // Restoring before the break is what leaves the drawing as it was, even after a value
        // failed.
        WorkText = Kept;
        {
            TTextLacks Restored;  // the drawing's own text is no plate written
            EnText.EditTextParam(Target);
        }
        // Written counts only files saved without error, and F advances with it.
        if (!Ok) break;  // the user was told why
        ++Written;
        ++F;
    }
    // What Lacks holds is told once, and only if at least one file was written.
    if (Written > 0 && Lacks.Any()) ShowMessage(Lacks.Told());
    // Redraws so the view shows the restored target.
    ComRedrawView();
    return Written;
}

// Replaces the global instance with a freshly made form.
void CreateDorsekDialog() { DorsekDialog = RemakeForm<TDorsekDialog>(); }
