/*
 * Builds and runs the settings dialog. The constructor lays out a page list on the left, a tabless
 * page control with one sheet per page, fills the sheets from the field tables of SetDgFields, and
 * attaches a range rule to every number edit. FormShow copies Glob and the command table into the
 * controls each time the dialog opens. OK copies them back and refreshes the main form, while
 * Cancel only closes. The keep-or-delete radio pairs differ: each click writes Glob at once. Save
 * and Load go through Default.cfg, the GUI style is kept in its own Style file, and ComSet creates
 * the single SetDialog on demand and shows it modally.
 */
#include "shell/SetDg.h"

#include "commands/UniCom.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/NumberField.h"
#include "core/NumText.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "shell/DefaultCfg.h"
#include "shell/Main.h"
#include "shell/SaveConflict.h"
#include "shell/SetDgFields.h"

// Null until CreateSetDialog runs; ComSet creates it when still null, and the same instance is
// then reused for every later showing.
TSetDialog* SetDialog = nullptr;

namespace {

// Dialog geometry in pixels: the page area starts 16 px right of the 150 px list, at x 166, so the
// form is 166 + 620 + 12 = 798 wide.
constexpr int ListWidth = 150, PageLeft = ListWidth + 16, PageWidth = 620, PageHeight = 430;
// Row layout of a page: labels from x 10, edits at x 460, and each row 27 px below the last, so
// row 3 starts at 10 + 3 × 27 = 91.
constexpr int LabelWidth = 440, EditLeft = 460, EditWidth = 120, RowStep = 27;

void Place(TControl* C, int L, int T, int W, int H) {
    C->Left = L;
    C->Top = T;
    C->Width = W;
    C->Height = H;
}

// Creates the button through F under the name Name, so Find can reach it later; the height 22
// matches the other one-line controls.
TRadioButton* Radio(TForm& F, const char* Name, const char* Caption, TControl* Parent, int L, int T, int W) {
    TRadioButton* R = F.Make<TRadioButton>(Name, Parent);
    R->Caption = Caption;
    Place(R, L, T, W, 22);
    return R;
}

}  // namespace

// Builds the whole control tree once; the values are not filled here but in FormShow, each time
// the dialog opens.
TSetDialog::TSetDialog() : TForm("SetDialog") {
    Caption = "Nastavení";
    BorderStyle = TBorderStyle::bsDialog;
    // 798 wide and 430 + 64 = 494 high, which leaves room for the button row under the pages.
    Width = PageLeft + PageWidth + 12;
    Height = PageHeight + 64;
    LBoxTabs = Make<TListBox>("LBoxTabs");
    Place(LBoxTabs, 8, 8, ListWidth, PageHeight);
    LBoxTabs->OnClick = [this] { LBoxTabsClick(); };
    PageControlSetup = Make<TPageControl>("PageControlSetup");
    Place(PageControlSetup, PageLeft, 8, PageWidth, PageHeight);
    // Pages are switched only from LBoxTabs, so the control's own tabs stay hidden.
    PageControlSetup->TabsVisible = false;
    // One sheet per page, pushed in page order, so Pages[i] is the sheet of list item i that
    // LBoxTabsClick selects.
    for (int i = 0; i < SetPageCount; ++i) {
        TTabSheet* P = Make<TTabSheet>(SetPageName[i], PageControlSetup);
        P->Caption = SetPageCaption[i];
        Pages.push_back(P);
    }
    // Must run before the rules below: they find each edit by name, and the edits are created in
    // BuildPages.
    BuildPages();
    // Each number field by its row: a value outside the field's range, or a fraction
    // where the field holds a whole number, is refused naming the field.
    for (const TSetNum& N : SetNumFields()) {
        // For example, EditMaxUndo accepts 2 to 100 and, being whole, refuses 2.5.
        TNumberRule& R = NumberField(Find<TEdit>(N.Edit)).AtLeast(N.Min).AtMost(N.Max).Named(N.Label);
        // Only Real and Degrees take fractions; Whole, Decimals and Cut fields all get Whole().
        if (N.Form != TNumForm::Real && N.Form != TNumForm::Degrees) R.Whole();
    }
    // The limits keep their least span: a right or top corner nearer than that to the
    // left or bottom one is refused, not moved.
    for (const auto& [Min, Max] : {std::pair{"EditMinLimX", "EditMaxLimX"}, {"EditMinLimY", "EditMaxLimY"}}) {
        // Low is captured as a pointer, so each check reads the low edit's text as it stands when
        // the high edit is checked, not as it stood at construction.
        const TEdit* Low = Find<TEdit>(Min);
        NumberRuleOf(Find<TEdit>(Max))->Checked([Low](Extended V, std::string& Why) {
            Extended L = 0;
            // When the low edit's text does not read under its rule, no span is checked.
            // Otherwise, with a low X of 10, a high X passes only at 10 + LimMinSpan or more.
            if (!NumberRuleOf(Low)->Read(Low->Text, L) || V >= L + LimMinSpan) return true;
            // The message gives the least value that would be accepted.
            Why = "musí být nejméně " + GeneralNumText(L + LimMinSpan);
            return false;
        });
    }
    // The button row sits 20 px below the 430 px page height, at y 450.
    const int BtnTop = PageHeight + 20;
    BitBtnOK = Make<TBitBtn>("BitBtnOK");
    BitBtnOK->Caption = "OK";
    // OK and Cancel are placed from the right edge: with width 798, OK starts at 586 and Cancel at
    // 690, each 96 wide with 8 px between them.
    Place(BitBtnOK, Width - 212, BtnTop, 96, 30);
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
    BitBtnOK->TakesFields = true;
    BitBtnCancel = Make<TBitBtn>("BitBtnCancel");
    BitBtnCancel->Caption = "Zrušit";
    Place(BitBtnCancel, Width - 108, BtnTop, 96, 30);
    BitBtnCancel->Cancel = true;
    BitBtnCancel->OnClick = [this] { BitBtnCancelClick(); };
    BtnLoad = Make<TButton>("BtnLoad");
    BtnLoad->Caption = "Načíst Default.cfg";
    Place(BtnLoad, 8, BtnTop, 160, 30);
    BtnLoad->OnClick = [this] { BtnLoadClick(); };
    BtnSave = Make<TButton>("BtnSave");
    BtnSave->Caption = "Uložit Default.cfg";
    Place(BtnSave, 176, BtnTop, 160, 30);
    BtnSave->OnClick = [this] { BtnSaveClick(); };
    BtnSave->TakesFields = true;  // it writes the values shown
    // Every showing reloads the controls from Glob, so values left in the controls by a cancelled
    // showing are replaced.
    OnShow = [this] { FormShow(); };
    // Closing only logs; taking the values is left to the buttons.
    OnClose = [](TCloseAction&) { WriteLog("Sys:ConfigDg close"); };
    // Registered under "SetDg" and unregistered in the destructor, so the language registry holds
    // no pointer to a deleted form.
    LangRegisterForm("SetDg", this);
}

TSetDialog::~TSetDialog() { LangUnregisterForm(this); }

namespace {

// The keep-or-delete pairs of ROTATE, MIRROR and OFFSET and the choices they stand for.
struct TKeepPair {
    // Member pointers let one table drive both directions for all three pairs without naming each
    // button.
    TRadioButton* TSetDialog::*Leave;
    TRadioButton* TSetDialog::*Del;
    // True means the source object is kept, matching a checked Leave button.
    bool TGlob::*Choice;
};
// The button members it points to are set in BuildPages, so the table can be used only after that
// point.
constexpr TKeepPair KeepPairs[] = {{&TSetDialog::RBtnRotLeave, &TSetDialog::RBtnRotDel, &TGlob::RotateLeave},
                                   {&TSetDialog::RBtnMirLeave, &TSetDialog::RBtnMirDel, &TGlob::MirrorLeave},
                                   {&TSetDialog::RbtnOffLeave, &TSetDialog::RbtnOffDel, &TGlob::OffsetLeave}};

}  // namespace

// Checks exactly one button of each pair from Glob. This runs on each showing and after Load, so
// the pairs show Glob rather than an earlier click.
void TSetDialog::KeepChoicesToPairs() {
    for (const TKeepPair& P : KeepPairs) {
        (this->*P.Leave)->Checked = Glob.*P.Choice;
        (this->*P.Del)->Checked = !(Glob.*P.Choice);
    }
}

void TSetDialog::PairsToKeepChoices() {
    // Only the Leave button is read: a checked Del leaves Leave unchecked and so writes false. All
    // three choices are rewritten at each click, not only the clicked pair's choice.
    for (const TKeepPair& P : KeepPairs) Glob.*P.Choice = (this->*P.Leave)->Checked;
}

void TSetDialog::BuildPages() {
    // Number edits and check boxes in rows, each page in the order of the tables.
    std::array<int, SetPageCount> Row{};
    // Returns the top of the next row on page P and advances that page's counter; the third call
    // for a page returns 10 + 2 × 27 = 64.
    auto NextTop = [&Row](TSetPage P) { return 10 + RowStep * Row[size_t(P)]++; };
    // The drawing limits stand in their own group on the first page.
    TGroupBox* Limits = Make<TGroupBox>("GroupLimity", Pages[spDesktop]);
    Limits->Caption = "Limity";
    // Height 4 × 27 + 34 = 142 holds the four limit rows, which start 26 px into the group to
    // clear its caption.
    Place(Limits, 10, 10, EditLeft + EditWidth, 4 * RowStep + 34);
    // The first four desktop number fields are taken as the limits, in table order MinX, MinY,
    // MaxX, MaxY, and get these label names in that order.
    static const char* const LimitLabels[4] = {"LabMinX", "LabMinY", "LabMaxX", "LabMaxY"};
    int LimitRow = 0;
    for (const TSetNum& N : SetNumFields()) {
        if (N.Page == spView) continue;  // placed beside their track bars below
        if (N.Page == spDesktop && LimitRow < 4) {
            const int T = 26 + RowStep * LimitRow;
            TLabel* L = Make<TLabel>(LimitLabels[LimitRow++], Limits);
            L->Caption = N.Label;
            Place(L, 10, T + 3, LabelWidth - 20, 20);
            // Limit edits stand 10 px left of page edits, because the group itself is 10 px in
            // from the page edge.
            Place(Make<TEdit>(N.Edit, Limits), EditLeft - 10, T, EditWidth, 24);
            continue;
        }
        // Pages is indexed by page value, so N.Page must be below SetPageCount.
        TTabSheet* P = Pages[size_t(N.Page)];
        const int T = NextTop(N.Page);
        TLabel* L = Make<TLabel>(std::string("Lbl") + N.Edit, P);
        L->Caption = N.Label;
        Place(L, 10, T + 3, LabelWidth, 20);
        Place(Make<TEdit>(N.Edit, P), EditLeft, T, EditWidth, 24);
    }
    // Six rows put the next desktop row at 10 + 6 × 27 = 172, below the group's bottom edge at 10
    // + 142 = 152.
    Row[spDesktop] += 6;  // what follows on the page stands below the group
    // Radio pairs: the first button stands for the field (see SetBoolFields).
    auto Pair = [&](TSetPage Pg, const char* Group, const char* Title, const char* First, const char* FirstCap,
                    const char* Second, const char* SecondCap) {
        TGroupBox* G = Make<TGroupBox>(Group, Pages[size_t(Pg)]);
        G->Caption = Title;
        const int T = NextTop(Pg);
        ++Row[size_t(Pg)];  // a group is two rows high
        Place(G, 10, T, 470, 2 * RowStep - 2);
        TRadioButton* A = Radio(*this, First, FirstCap, G, 10, 22, 220);
        TRadioButton* B = Radio(*this, Second, SecondCap, G, 240, 22, 220);
        // The second button starts checked, so a pair shows its second choice until the values are
        // loaded.
        B->Checked = true;
        return std::pair{A, B};
    };
    // These four pairs are not kept in members; their first buttons are the SetBoolFields entries
    // whose names start with "RBtn".
    Pair(spDim, "GrBoxDimLay", "Kóty", "RBtnDimLayKoty", "Do hladiny Koty", "RBtnDimLayActiv", "Do aktivní hladiny");
    Pair(spDim, "GrBoxDimGroup", "Kóta", "RBtnDimGroup", "Jako skupina", "RBtnDimObject", "Jako objekty");
    Pair(spDim, "GrBoxHatchLay", "Šrafy", "RBtnHatchLayKoty", "Do hladiny Koty", "RBtnHatchLayActiv",
         "Do aktivní hladiny");
    Pair(spDim, "GrBoxHatchGroup", "Šrafa", "RBtnHatchGroup", "Jako skupina", "RBtnHatchObject", "Jako objekty");
    std::tie(RBtnContGroup, RBtnContObject) = Pair(spCam, "GrBoxCont", "Výsledek kontury", "RBtnContGroup",
                                                   "Skupina", "RBtnContObject", "Objekty");
    std::tie(RBtnRotLeave, RBtnRotDel) = Pair(spCam, "GrBoxRotate", "Rotace", "RBtnRotLeave",
                                              "Původní objekt zachovat", "RBtnRotDel", "Původní objekt smazat");
    std::tie(RBtnMirLeave, RBtnMirDel) = Pair(spCam, "GrBoxMirror", "Zrcadlení", "RBtnMirLeave",
                                              "Původní objekt zachovat", "RBtnMirDel", "Původní objekt smazat");
    std::tie(RbtnOffLeave, RbtnOffDel) = Pair(spCam, "GrBoxOffset", "Výsledek offsetu", "RbtnOffLeave",
                                              "Původní objekt zachovat", "RbtnOffDel", "Původní objekt smazat");
    // Design-time choices: rotate and offset replace their sources, mirror keeps them.
    RBtnMirLeave->Click();
    // A click is in force at once: the commands take the choice even when the dialog is
    // then cancelled.
    for (const TKeepPair& P : KeepPairs)
        for (TRadioButton* B : {this->*P.Leave, this->*P.Del}) B->OnClick = [this] { PairsToKeepChoices(); };
    // Pair returns only the buttons, so the group boxes it made are found by name.
    GrBoxRotate = Find<TGroupBox>("GrBoxRotate");
    GrBoxMirror = Find<TGroupBox>("GrBoxMirror");
    GrBoxOffset = Find<TGroupBox>("GrBoxOffset");
    // Check boxes of the CAM page go in two columns below its groups.
    int CamCol = 0;
    // Taken after the four CAM pairs of two rows each, so with eight rows used the check boxes
    // start at 10 + 8 × 27 = 226.
    const int CamTop = 10 + RowStep * Row[spCam];
    for (const TSetBool& B : SetBoolFields()) {
        // Radio entries are skipped: Pair already created those buttons, and their table entries
        // only tie them to Glob flags.
        if (std::string(B.Control).rfind("RBtn", 0) == 0) continue;
        TTabSheet* P = Pages[size_t(B.Page)];
        TCheckBox* C = Make<TCheckBox>(B.Control, P);
        C->Caption = B.Caption;
        C->Visible = !B.Hidden;
        C->NeverShown = B.Hidden;
        if (B.Page == spCam) {
            // A hidden box takes no column slot, so the visible boxes stay packed; it sits unseen
            // at the first slot.
            if (B.Hidden) {
                Place(C, 10, CamTop, 200, 22);
                continue;
            }
            // The column is CamCol mod 2 and the row is CamCol / 2, so the fourth visible box
            // (CamCol 3) goes to x 280, y CamTop + 27.
            Place(C, 10 + (CamCol % 2) * 270, CamTop + (CamCol / 2) * RowStep, 265, 22);
            ++CamCol;
        } else {
            // Other pages give each box a full-width row, after that page's number rows.
            Place(C, 10, NextTop(B.Page), 470, 22);
        }
    }
    CheckBoxWheel = Find<TCheckBox>("CheckBoxWheel");
    ChBoxZoomCenter = Find<TCheckBox>("ChBoxZoomCenter");
    // Never shown: the program run after a G-code export is set through the settings file.
    TEdit* G = Make<TEdit>("EditGCodeEd", Pages[spCam]);
    G->FreeText = true;
    G->Visible = false;
    G->NeverShown = true;
    // Placed three rows under CamTop, below the rows 0 to 2 that the five visible CAM boxes of the
    // table fill.
    Place(G, 10, CamTop + 3 * RowStep, 200, 24);
    TBitBtn* GB = Make<TBitBtn>("BitBtnGCodeEdSel", Pages[spCam]);
    GB->Visible = false;
    GB->NeverShown = true;
    Place(GB, 220, CamTop + 3 * RowStep, 30, 24);

    // "Zobrazení": the colours on the left; opacities and pen widths on the right.
    TTabSheet* View = Pages[spView];
    int T = 10;
    for (const TSetColour& C : SetColourFields()) {
        // The panel's Color is the value this row shows; clicking the panel is the only way to
        // change it.
        TLabel* L = Make<TLabel>(std::string("Lbl") + C.Shape, View);
        L->Caption = C.Label;
        Place(L, 10, T + 2, 170, 20);
        TPanel* S = Make<TPanel>(C.Shape, View);
        Place(S, 185, T, 36, 20);
        S->OnMouseDown = [S](TMouseButton, uint8_t, int32_t, int32_t) {
            TColorDialog D;
            D.Color = S->Color;
            // A cancelled colour dialog leaves the panel as it was; only the panel changes here,
            // not Glob.
            if (D.Execute()) S->Color = D.Color;
        };
        T += RowStep;
    }
    TLabel* StyleLbl = Make<TLabel>("LblGuiStyle", View);
    StyleLbl->Caption = "Styl vzhledu programu";
    Place(StyleLbl, 10, T + 6, 170, 20);
    CboxGuiStyle = Make<TComboBox>("CboxGuiStyle", View);
    // The style box takes the row after the last colour; its items are filled on each showing.
    Place(CboxGuiStyle, 185, T + 4, 150, 24);
    // Opacity rows start again at the top, in the right column beside the colours.
    T = 10;
    for (const TSetOpacity& O : SetOpacityFields()) {
        TLabel* L = Make<TLabel>(std::string("Lbl") + O.TrackBar, View);
        L->Caption = O.Label;
        Place(L, 240, T + 2, 160, 20);
        TTrackBar* B = Make<TTrackBar>(O.TrackBar, View);
        B->Min = 0;
        // Opacity is set in eleven steps, 0 to 10.
        B->Max = 10;
        Place(B, 400, T, 100, 22);
        // The width edits of the view page are created only here, which is why the number loop
        // skipped spView. The last opacity row has no width edit.
        if (O.WidthEdit) Place(Make<TEdit>(O.WidthEdit, View), 505, T, 44, 24);
        T += RowStep;
    }

    // "Pomůcky": the two choice boxes after the edits.
    TTabSheet* Aids = Pages[spAids];
    // NextTop places these after the page's number edits.
    for (auto [Name, Cap] : {std::pair{"CboxTypRastru", "Typ rastru"}, std::pair{"CboxCursorType", "Kurzor"}}) {
        const int Top = NextTop(spAids);
        TLabel* L = Make<TLabel>(std::string("Lbl") + Name, Aids);
        L->Caption = Cap;
        Place(L, 10, Top + 3, LabelWidth, 20);
        Place(Make<TComboBox>(Name, Aids), EditLeft, Top, EditWidth + 20, 24);
    }
    // The grid types are fixed once here, while the cursor types are set again in FormShow.
    Find<TComboBox>("CboxTypRastru")->Items = {"Body", "Linky", "Křížky"};

    // "BitMapa": the file and its button.
    TTabSheet* Bmp = Pages[spBitmap];
    LblBitMapFile = Make<TLabel>("LblBitMapFile", Bmp);
    // The caption holds the chosen file name; BtnLoadBitMapClick sets it.
    Place(LblBitMapFile, 10, NextTop(spBitmap) + 3, 440, 20);
    TButton* LoadBmp = Make<TButton>("BtnLoadBitMap", Bmp);
    LoadBmp->Caption = "Načíst";
    Place(LoadBmp, 10, NextTop(spBitmap), 100, 28);
    LoadBmp->OnClick = [this] { BtnLoadBitMapClick(); };

    // "Systém": the backup folder.
    TTabSheet* Sys = Pages[spSystem];
    // Comes after the system page's number edits and check boxes, which took their rows first.
    const int BakTop = NextTop(spSystem);
    TLabel* BakLbl = Make<TLabel>("LblBakfilesDir", Sys);
    BakLbl->Caption = "Adresář BAK souborů";
    Place(BakLbl, 10, BakTop + 3, 150, 20);
    TEdit* BakDir = Make<TEdit>("EditBakfilesDir", Sys);
    BakDir->FreeText = true;
    Place(BakDir, 165, BakTop, 320, 24);
    TBitBtn* Pick = Make<TBitBtn>("BitBtnPickBakFilesDir", Sys);
    Pick->Caption = "...";
    Place(Pick, 490, BakTop, 36, 24);
    Pick->OnClick = [this] { BitBtnPickBakFilesDirClick(); };

    // "Panely": four radio groups.
    const char* const Panels[4][2] = {{"RGroupPanelOps", "Panel operací"},
                                      {"RGroupPanelLays", "Panel hladin"},
                                      {"RGroupPanelIcons", "Lišta ikon"},
                                      {"RGroupPanelMenu", "Menu"}};
    for (int i = 0; i < 4; ++i) {
        TRadioGroup* R = Make<TRadioGroup>(Panels[i][0], Pages[spPanels]);
        R->Caption = Panels[i][1];
        R->Items = {"Nezobrazovat", "Vždy viditelný", "Skrývat"};
        // Two per row: group i sits at column i mod 2 and row i / 2, so "Menu" (i = 3) is at x
        // 270, y 140.
        Place(R, 10 + (i % 2) * 260, 10 + (i / 2) * 130, 250, 120);
    }

    // "Knihovna": where tools come from.
    TTabSheet* Lib = Pages[spLibrary];
    // The three choices take rows 1 to 3 of the page.
    Radio(*this, "RbtnTLocAsk", "Vždy se zeptat", Lib, 10, 10 + RowStep * 1, 300);
    Radio(*this, "RbtnTLocLib", "Vždy z knihovny", Lib, 10, 10 + RowStep * 2, 300);
    Radio(*this, "RbtnTLocFile", "Vždy ze souboru", Lib, 10, 10 + RowStep * 3, 300);
    // The check-box loop placed this box at the page's first row; it is moved to 10 + 5 × 27 =
    // 145, below the radio buttons.
    Find<TCheckBox>("ChBoxDefMatToNewTool")->Top = 10 + RowStep * 5;

    // "Příkazy": the command grid.
    StrGridCommands = Make<TStringGrid>("StrGridCommands", Pages[spCommands]);
    // One title row plus one row per built-in command, and five columns as titled in FormShow.
    StrGridCommands->SetSize(5, BuiltInComCount + 1);
    // The fixed column holds the command and the fixed row holds the titles, so neither is edited.
    StrGridCommands->FixedCols = 1;
    StrGridCommands->FixedRows = 1;
    StrGridCommands->Editing = true;  // names, aliases, shortcuts and repeats are typed in place
    StrGridCommands->FreeText = true;
    // Each typed cell goes to StrGridCommandsSetEditText, which refuses a shortcut already held
    // elsewhere.
    StrGridCommands->OnSetEditText = [this](int32_t C, int32_t R, const std::string& V) {
        StrGridCommandsSetEditText(C, R, V);
    };
    Place(StrGridCommands, 4, 4, PageWidth - 16, PageHeight - 40);
}

void TSetDialog::FormShow() {
    WriteLog("Sys:ConfigDg Open");
    // Set on each showing, unlike the grid types, which BuildPages sets once.
    Find<TComboBox>("CboxCursorType")->Items = {"Šipka", "Kříž", "Šipka+kříž"};
    TStringGrid& G = *StrGridCommands;
    // The grid is resized and emptied, column by column, before TabCmdToEdit fills it, so no cell
    // keeps text from an earlier showing.
    G.SetSize(5, BuiltInComCount + 1);
    for (auto& Col : G.Cells) Col.assign(size_t(BuiltInComCount + 1), std::string());
    const char* const Titles[5] = {"Příkaz", "Název v menu", "Zkrácený", "Zkratka", "Opakovat"};
    for (int c = 0; c < 5; ++c) G.Cells[size_t(c)][0] = Titles[c];
    G.ColWidths = {104, 136, 70, 60, 70};
    // The pairs are set after the other controls, so they show Glob and not a click from an
    // earlier showing.
    GlobalToEdit();
    KeepChoicesToPairs();
    TabCmdToEdit();
    CboxGuiStyle->Items = StyleNames;
    // Sorted here, so the index search below runs on the sorted list.
    std::sort(CboxGuiStyle->Items.begin(), CboxGuiStyle->Items.end());
    // The box shows the style chosen last (the running one until a change waits for
    // the next start), so that OK without touching it changes nothing.
    CboxGuiStyle->ItemIndex = -1;
    // Glob.GuiStyle is tried first, and RunningStyle only when the first is not listed, because
    // the inner loop stops once an index is set. With neither listed, the index stays −1 and Text
    // is left unchanged.
    for (const std::string& Want : {Glob.GuiStyle, RunningStyle})
        for (size_t i = 0; i < CboxGuiStyle->Items.size() && CboxGuiStyle->ItemIndex < 0; ++i)
            if (CboxGuiStyle->Items[i] == Want) CboxGuiStyle->ItemIndex = int32_t(i);
    if (CboxGuiStyle->ItemIndex >= 0) CboxGuiStyle->Text = CboxGuiStyle->Items[size_t(CboxGuiStyle->ItemIndex)];
    // The list is rebuilt on each showing and selects LastPage: the page last chosen, or the one
    // set by OpenOnPage.
    LBoxTabs->Items.assign(SetPageCaption, SetPageCaption + SetPageCount);
    LBoxTabs->ItemIndex = LastPage;
    PageControlSetup->ActivePageIndex = LastPage;
}

void TSetDialog::LBoxTabsClick() {
    const int i = LBoxTabs->ItemIndex;
    // An index of −1 or one beyond the pages changes nothing.
    if (i < 0 || i >= SetPageCount) return;
    PageControlSetup->ActivePageIndex = i;
    // Remembered so the next showing opens on this page.
    LastPage = i;
    WriteLog("Usr:Select menu item:" + LBoxTabs->Items[size_t(i)]);
}

void TSetDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    // Taken before EditToGlobal, so a style chosen in the box can be detected below.
    const std::string OldStyle = Glob.GuiStyle;
    // The fields were read by their rules before this runs (TForm::TakeFields).
    EditToGlobal();
    EditToTabCmd();
    // Runs after EditToTabCmd, so it sees the command table as just edited.
    SaveComSet();
    // Without a main form the settings still change, but nothing is redrawn.
    if (MainForm) {
        MainForm->PanelsFromSettings();
        MainForm->RecalcOkno();
        MainForm->ComRedraw();
        MainForm->FormResize();
    }
    // A new style is only written to the Style file and announced; the dialog does not apply it.
    if (Glob.GuiStyle != OldStyle) {
        WriteLog("Sys:Changed style (From:" + OldStyle + " to:" + Glob.GuiStyle + ")");
        SaveStyle();
        MessageDlg(Msg[118], TMsgDlgType::mtInformation, mbOK);
    }
    // Setting ModalResult ends the ShowModal call in ComSet.
    ModalResult = mrOk;
}

void TSetDialog::BitBtnCancelClick() {
    WriteLog("Usr:cancel");
    ModalResult = mrCancel;
}

void TSetDialog::BtnSaveClick() {
    WriteLog("Usr:Save CFG");
    WriteLog("Sys:Save CFG Start");
    // Glob takes the shown values before the file is chosen, so they stay in Glob even when the
    // save is then cancelled.
    EditToGlobal();
    // Another program may have saved its settings there since this one read or wrote them.
    std::string file = DefaultCfgPath();
    // Overwrite keeps the path, OtherName asks for another path, and Cancel empties it. An empty
    // name ends the save below, also when the other-name choice returns none.
    switch (AskBeforeReplacing(file)) {
        case TReplaceChoice::Overwrite: break;
        case TReplaceChoice::OtherName: file = OtherFileName("Nastavení (*.cfg)|*.cfg", ".cfg"); break;
        case TReplaceChoice::Cancel: file.clear(); break;
    }
    if (file.empty()) {
        WriteLog("Sys:Save CFG End");
        return;
    }
    // The Style file is written even when the cfg write failed.
    if (!WriteDefaultCfgTo(file)) MessageDlg("Soubor " + file + " nelze zapsat.", TMsgDlgType::mtError, mbOK);
    SaveStyle();
    WriteLog("Sys:Save CFG End");
}

void TSetDialog::BtnLoadClick() {
    WriteLog("Usr:Load CFG");
    WriteLog("Sys:Load CFG Start");
    // Glob is replaced from Default.cfg before it is shown, so the loaded values are already in
    // effect when the dialog closes.
    ReadDefaultCfg();
    GlobalToEdit();
    KeepChoicesToPairs();
    // Closed as if cancelled: the command table, panels and style steps of OK do not run.
    ModalResult = mrCancel;
    WriteLog("Sys:Load CFG End");
}

void TSetDialog::BtnLoadBitMapClick() {
    TOpenDialog D;
    D.Title = "Obrázek pro podsvícení";
    D.Filter = "Obrázky (*.bmp;*.png;*.jpg)|*.bmp;*.png;*.jpg|Všechny soubory (*.*)|*.*";
    // Only the caption changes: the file is checked to exist but is not opened.
    if (!D.Execute()) return;
    if (!FileExists(D.FileName)) {
        WriteLog("Err:bitmap file not found:" + D.FileName);
        return;
    }
    WriteLog("Sys:Load bitmap file:" + D.FileName);
    LblBitMapFile->Caption = D.FileName;
}

void TSetDialog::BitBtnPickBakFilesDirClick() {
    TOpenDialog D;
    D.Title = "Vyberte adresář pro BAK soubory";
    D.Folder = true;
    // Starts in the program folder while no backup folder is set.
    D.InitialDir = Glob.BakFilesDir.empty() ? ProgramDir : Glob.BakFilesDir;
    // Only an existing folder is taken. It goes straight into Glob as well as into the edit, so it
    // stands even if the dialog is then cancelled.
    if (D.Execute() && DirectoryExists(D.FileName)) {
        Glob.BakFilesDir = D.FileName;
        Find<TEdit>("EditBakfilesDir")->Text = D.FileName;
    }
    // Logs the folder in effect, which is the old one when nothing was chosen.
    WriteLog("Usr:Select bak files dir (" + Glob.BakFilesDir + ")");
}

bool StyleFileToGlob() {
    std::vector<std::string> Lines;
    // Lines after the first are ignored, and an empty first line counts as no name even when more
    // lines follow.
    if (!ReadTextLines(ProgramDir + "/Style", Lines) || Lines.empty() || Lines[0].empty()) return false;
    Glob.GuiStyle = Lines[0];
    return true;
}

bool TSetDialog::SaveStyle() {
    // Writes a one-line file holding the name, the form StyleFileToGlob reads back.
    if (WriteTextLinesSafe(ProgramDir + "/Style", {Glob.GuiStyle})) return true;
    WriteLog("Err:FAILED Save style file");
    return false;
}

void CreateSetDialog() {
    // Left to the end of the process: no form may outlive the responder's teardown.
    delete SetDialog;
    // The new instance starts from its design-time state and gets its values at its next FormShow.
    SetDialog = new TSetDialog();
}

void ComSet(TMainForm& F) {
    WriteLog("Sys:ComSet Start");
    MainVars.ComCnt = -1;
    // Read before the dialog runs, to compare once it closes.
    const int32_t OldUndo = Glob.MaxUndo;
    if (!SetDialog) CreateSetDialog();
    // Returns once a button sets ModalResult or the dialog is closed.
    SetDialog->ShowModal();
    // Only a changed depth empties the undo ring: a change from 20 to 10 frees the slots, while 20
    // to 20 keeps the history.
    if (Glob.MaxUndo != OldUndo) F.FreeUndoSlots();
    // The autosave timer took the interval with the dialog's values (SettingsApplied).
    F.ComRedraw();
    WriteLog("Sys:ComSet End");
}
