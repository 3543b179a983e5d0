/*
 * Builds and drives a three-page wizard for starting a job. Page one picks 2.5D work or a recently
 * saved file, page two lists the materials and the library tools tied to the chosen one, and page
 * three takes the stock shape, its sizes and the origin position. FormShow resets every choice
 * with Ready cleared and sets Ready only at its end, so the handlers it calls while resetting
 * write no user log lines. BitBtnOkClick moves to the next page, opens the chosen recent file
 * through OpenRecent and LoadExisting, or on the last page calls Finish, which writes the choices
 * into Glob and adds the stock outline to the drawing list.
 */
#include "shell/NewFileDg.h"

#include <cmath>
#include <utility>

#include "cam/CamOpList.h"
#include "commands/TellFile.h"
#include "core/Glob.h"
#include "core/NumberField.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniWalk.h"
#include "formats/ReadResult.h"
#include "formats/UniYDF.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "shell/FileHist.h"
#include "shell/Main.h"
#include "shell/StartupState.h"

// The single wizard, null until CreateNewFileDialog runs; while it is null AskNewJobType returns
// -1.
TNewFileDialog* NewFileDialog = nullptr;

namespace {

// Passed to FileHistToEdit each time the history list is refilled.
const char* const MissingMark = "( CHYBA ) ";
const char* const NoTools = "( Žádné nástroje )";
// Entry i names the button for origin i+1, in rows of three starting at the bottom left, matching
// OriginShift.
const char* const OriginName[9] = {"RbtnLeftDown", "RbtnMidDown", "RbtnRightDown", "RbtnLeftMid", "RbtnCenter",
                                   "RbtnRightMid", "RbtnLeftTop", "RbtnMidTop",    "RbtnRightTop"};
// What each origin button does, shown as its tooltip: the buttons themselves carry no text.
const char* const OriginHint[9] = {"Počátek v levém dolním rohu polotovaru", "Počátek uprostřed dolní hrany polotovaru",
                                   "Počátek v pravém dolním rohu polotovaru", "Počátek uprostřed levé hrany polotovaru",
                                   "Počátek ve středu polotovaru",           "Počátek uprostřed pravé hrany polotovaru",
                                   "Počátek v levém horním rohu polotovaru", "Počátek uprostřed horní hrany polotovaru",
                                   "Počátek v pravém horním rohu polotovaru"};
// The log word for each origin, indexed by OriginValue - 1.
const char* const OriginWord[9] = {"left-down", "mid-down", "right-down", "left-mid", "center",
                                   "right-mid", "left-top", "mid-top",    "right-top"};
// Indexed by job kind, so JobOpenRecent (4) picks the last entry.
const char* const JobText[5] = {"2,5D frézování / gravírování", "2,5D + 4 osá indexace",
                                "2,5D + 4 osé kontinuální", "2,5D frézování / soustružení", "Otevřít nedávno uložený"};
// Covers only kinds 0..3, so RGrJobTypeClick looks a kind up here only when it is below 4.
const char* const JobLog[4] = {"2.5D", "2.5D + 4 axis index", "2.5D + 4 axis continuous", "2.5D milling/turning"};

void Place(TControl* C, int L, int T, int W, int H) {
    C->Left = L;
    C->Top = T;
    C->Width = W;
    C->Height = H;
}

std::string Img(const std::string& Name) { return ProgramDir + "/Img/" + Name; }

// Where the stock lies on the drawing origin: the lower-left offset in units of the
// stock's width and height (origin 1 = lower left .. 9 = upper right).
Osy OriginShift(int Origin, Extended W, Extended H) {
    // Origin 5 (centre) gives Col 1 and Row 1, so the shift is {-W/2, -H/2}. Origin 9 gives {-W,
    // -H}, which puts the stock's upper right corner on 0,0.
    const int Col = (Origin - 1) % 3, Row = (Origin - 1) / 3;
    return {-W * Col / 2, -H * Row / 2};
}

}  // namespace

TNewFileDialog::TNewFileDialog() : TForm("NewFileDialog") {
    Caption = "Nový soubor";
    BorderStyle = TBorderStyle::bsDialog;
    KeyPreview = true;
    Width = 620;
    Height = 470;
    PageControl = Make<TPageControl>("PageControl");
    Place(PageControl, 8, 8, 600, 400);
    TabNewFileOpt = Make<TTabSheet>("TabNewFileOpt", PageControl);
    TabNewFileOpt->Caption = "Nový soubor";
    TabSheetNewFileMat = Make<TTabSheet>("TabSheetNewFileMat", PageControl);
    TabSheetNewFileMat->Caption = "Materiál";
    TabSheet2 = Make<TTabSheet>("TabSheet2", PageControl);
    TabSheet2->Caption = "Polotovar";
    // Tab clicks also go through SetPage, so the Back and Ok buttons and the material list match
    // the page shown.
    PageControl->OnChange = [this] { SetPage(PageControl->ActivePageIndex); };

    // Page 1: the kind of job or a recent job.
    RGrJobType = Make<TRadioGroup>("RGrJobType", TabNewFileOpt);
    RGrJobType->Caption = "Možnosti";
    // Only 2.5D work and opening a recent job are offered; the other kinds stay off the list.
    RGrJobType->Items = {JobText[0], JobText[JobOpenRecent]};
    Place(RGrJobType, 8, 8, 300, 84);
    RGrJobType->OnClick = [this] { RGrJobTypeClick(); };
    ImgJobType = Make<TImage>("ImgJobType", TabNewFileOpt);
    Place(ImgJobType, 320, 8, 260, 160);
    ImgJobType->Stretch = true;
    TLabel* HistLbl = Make<TLabel>("LblFileHist", TabNewFileOpt);
    HistLbl->Caption = "Naposledy uložené soubory:";
    Place(HistLbl, 8, 176, 300, 20);  // below the kind's picture
    LBoxFileHist = Make<TListBox>("LBoxFileHist", TabNewFileOpt);
    Place(LBoxFileHist, 8, 198, 572, 140);
    LBoxFileHist->OnClick = [this] { LBoxFileHistClick(); };
    LBoxFileHist->OnDblClick = [this] { LBoxFileHistDblClick(); };
    ChBoxFullpath = Make<TCheckBox>("ChBoxFullpath", TabNewFileOpt);
    ChBoxFullpath->Caption = "Zobrazit celou cestu";
    Place(ChBoxFullpath, 8, 344, 250, 22);
    ChBoxFullpath->OnClick = [this] { ChBoxFullpathClick(); };

    // Page 2: the material and the library tools made for it.
    TLabel* MatLbl = Make<TLabel>("LblMat", TabSheetNewFileMat);
    MatLbl->Caption = "Knihovna materiálů";
    Place(MatLbl, 8, 8, 280, 20);
    LBoxMat = Make<TListBox>("LBoxMat", TabSheetNewFileMat);
    Place(LBoxMat, 8, 30, 280, 330);
    LBoxMat->OnClick = [this] { LBoxMatClick(); };
    TLabel* ToolLbl = Make<TLabel>("LblTools", TabSheetNewFileMat);
    ToolLbl->Caption = "Nástroje pro vybranný materiál";
    Place(ToolLbl, 300, 8, 280, 20);
    MemoTools = Make<TMemo>("MemoTools", TabSheetNewFileMat);
    MemoTools->ReadOnly = true;
    Place(MemoTools, 300, 30, 280, 330);

    // Page 3: the stock.
    RGrStockShape = Make<TRadioGroup>("RGrStockShape", TabSheet2);
    RGrStockShape->Caption = "Tvar";
    // An own stock from a file has nothing that reads one: it is not offered, so that no
    // shape shows size boxes whose values it would not store.
    RGrStockShape->Items = {"Žádný", "Čtvercový (deska)", "Kruhový (válec)"};
    Place(RGrStockShape, 8, 8, 200, 140);
    RGrStockShape->OnClick = [this] { RGrStockShapeClick(); };
    ImgStockShape = Make<TImage>("ImgStockShape", TabSheet2);
    ImgStockShape->Stretch = true;
    Place(ImgStockShape, 8, 156, 200, 200);
    GrBoxStockSizeNone = Make<TGroupBox>("GrBoxStockSizeNone", TabSheet2);
    GrBoxStockSizeNone->Caption = "Rozměry";
    Place(GrBoxStockSizeNone, 220, 8, 360, 140);
    GrBoxStockSizeBox = Make<TGroupBox>("GrBoxStockSizeBox", TabSheet2);
    GrBoxStockSizeBox->Caption = "Rozměry";
    Place(GrBoxStockSizeBox, 220, 8, 360, 140);
    // Builds one size row in the box group: a label, an edit holding the default text, and a
    // "[mm]" label, placed 34 px below the previous row. The unit label is named "LblUnit" plus
    // the edit's name, which is how the lines below find it again.
    auto SizeRow = [this](const char* Edit, const char* Label, const char* Def, int Row, TLabel*& Lbl) {
        Lbl = Make<TLabel>(std::string("Lbl") + Edit, GrBoxStockSizeBox);
        Place(Lbl, 12, 26 + 34 * Row, 30, 20);
        Lbl->Caption = Label;
        TEdit* E = Make<TEdit>(Edit, GrBoxStockSizeBox);
        E->Text = Def;
        Place(E, 46, 24 + 34 * Row, 120, 24);
        TLabel* U = Make<TLabel>(std::string("LblUnit") + Edit, GrBoxStockSizeBox);
        U->Caption = "[mm]";
        Place(U, 172, 26 + 34 * Row, 50, 20);
        return E;
    };
    EditStockX = SizeRow("EditStockX", "X", "100", 0, LblStockX);
    EditStockY = SizeRow("EditStockY", "Y", "50", 1, LblStockY);
    EditStockZ = SizeRow("EditStockZ", "Z", "10", 2, LblStockZ);
    // Kept so RGrStockShapeClick can hide the Z unit label together with the Z box.
    LblStockZUnit = Find<TLabel>("LblUnitEditStockZ");
    // Every size of a stock is a length above 0: a plate's sides and thickness, a
    // cylinder's diameter and height (the setup sheets print them for the operator).
    for (auto [E, L] : {std::pair{EditStockX, LblStockX}, {EditStockY, LblStockY}, {EditStockZ, LblStockZ}})
        NumberField(E).Above(0).AtMost(MaxDrawCoord).Named(L, GrBoxStockSizeBox);
    for (TEdit* E : {EditStockX, EditStockY, EditStockZ}) NumberRuleOf(E)->UnitOf(Find<TLabel>("LblUnit" + E->Name));
    GrBoxOrigin = Make<TGroupBox>("GrBoxOrigin", TabSheet2);
    GrBoxOrigin->Caption = "Počátek";
    Place(GrBoxOrigin, 220, 156, 360, 200);
    ImgStockOrig = Make<TImage>("ImgStockOrig", GrBoxOrigin);
    ImgStockOrig->Stretch = true;
    Place(ImgStockOrig, 12, 24, 150, 150);
    // Columns lie 50 px apart and rows 60 px apart. Buttons 0..2 sit lowest at top 150, and
    // buttons 6..8 sit highest at top 30 (150 - 2*60).
    for (int i = 0; i < 9; ++i) {
        Origin[i] = Make<TRadioButton>(OriginName[i], GrBoxOrigin);
        // Laid out as they lie on the stock: bottom row first.
        Place(Origin[i], 190 + (i % 3) * 50, 150 - (i / 3) * 60, 24, 22);
        Origin[i]->OnClick = [this, i] { SetOrigin(i + 1); };
        Origin[i]->Hint = OriginHint[i];
    }

    BitBtnBack = Make<TBitBtn>("BitBtnBack");
    BitBtnBack->Caption = "    Zpět";
    Place(BitBtnBack, 392, 420, 100, 30);
    BitBtnBack->OnClick = [this] { BitBtnBackClick(); };
    BitBtnOk = Make<TBitBtn>("BitBtnOk");
    Place(BitBtnOk, 500, 420, 100, 30);
    BitBtnOk->OnClick = [this] { BitBtnOkClick(); };
    // The Ok button starts out as "Next" with the right-arrow glyph; only the last step shows
    // "Ok".
    OkForm(false);
    OnShow = [this] { FormShow(); };
    OnClose = [](TCloseAction&) { WriteLog("Sys:NewFileDg Close"); };
    // Escape cancels the wizard from any page, since KeyPreview gives the form the key first.
    OnKeyDown = [this](uint16_t& Key, uint8_t) {
        if (Key == VK_ESCAPE) {
            ModalResult = mrCancel;
            Close();
        }
    };
    LangRegisterForm("NewFileDg", this);
}

TNewFileDialog::~TNewFileDialog() { LangUnregisterForm(this); }

// Maps the radio row to a job kind: no row (-1) gives 0, row 1 gives JobOpenRecent, and any other
// row gives 0. So only 0 or 4 ever comes back.
int TNewFileDialog::JobChoice() const {
    const int i = RGrJobType->ItemIndex;
    return i < 0 ? 0 : i == 1 ? JobOpenRecent : 0;
}

// Any choice other than JobOpenRecent selects row 0.
void TNewFileDialog::SetJobChoice(int Choice) { RGrJobType->ItemIndex = Choice == JobOpenRecent ? 1 : 0; }

// Last is true when pressing the button ends the wizard rather than moving to the next page.
void TNewFileDialog::OkForm(bool Last) {
    BitBtnOk->Caption = Last ? "  Ok" : "Další ";
    BitBtnOk->GlyphFile = Img(Last ? "BtnOk.bmp" : "BtnRight.bmp");
}

void TNewFileDialog::FormShow() {
    WriteLog("Sys:NewFileDg Open");
    // Ready stays false until the end, so the resets below write no "Usr:" log lines.
    Ready = false;
    SetJobChoice(0);
    ImgJobType->PictureFile = Img("JobType0.bmp");
    // Only 2.5D work and opening a recent job are offered.
    FileHistToEdit(*LBoxFileHist, ChBoxFullpath->Checked, MissingMark);
    // No file is preselected, so nothing opens until the user picks an entry.
    LBoxFileHist->ItemIndex = -1;
    RGrStockShape->ItemIndex = 0;
    RGrStockShapeClick();
    // The lower left corner is chosen until the user picks another: the plate then lies
    // on positive coordinates, as most machines count.
    OriginValue = 1;
    // Only the first button is checked, to match OriginValue 1.
    for (TRadioButton* R : Origin) R->Checked = R == Origin[0];
    // Shows both pages again in case the previous run chose a recent file, which hides them in
    // RGrJobTypeClick.
    TabSheetNewFileMat->Visible = TabSheet2->Visible = true;
    SetPage(0);
    Ready = true;
}

// The material list is rebuilt from Glob.Material on every visit to page 1. Because of this, its
// row numbers are the indexes that Finish uses into the same list.
void TNewFileDialog::SetPage(int Page) {
    PageControl->ActivePageIndex = Page;
    BitBtnBack->Enabled = Page > 0;
    if (Page == 0) {
        // Opening a recent file ends on this page, so the button reads Ok only then.
        OkForm(JobChoice() == JobOpenRecent);
    } else if (Page == 1) {
        OkForm(false);
        LBoxMat->Items.clear();
        // With the debug switch each entry shows its material number.
        const bool Dbg = MainForm && MainForm->DebugMode;
        for (const TMaterial& M : Glob.Material)
            LBoxMat->Items.push_back(Dbg ? M.Jmeno + " MID:" + std::to_string(M.MID) : M.Jmeno);
        // An empty library leaves no row selected, and LBoxMatClick then shows NoTools.
        LBoxMat->ItemIndex = LBoxMat->Items.empty() ? -1 : 0;
        LBoxMatClick();
    } else {
        OkForm(true);
    }
}

void TNewFileDialog::RGrJobTypeClick() {
    const int i = JobChoice();
    // JobChoice returns only 0 or 4, so Open means the user chose a recent file.
    const bool Open = i == 4;
    OkForm(Open);
    // Hiding the material and stock pages makes page 0 the last page for opening a file.
    TabSheetNewFileMat->Visible = TabSheet2->Visible = !Open;
    if (!Ready) return;
    if (i >= 0 && i < 4) {
        // For example, kind 0 shows JobType0.bmp.
        ImgJobType->PictureFile = Img("JobType" + std::to_string(i) + ".bmp");
        WriteLog(std::string("Usr:select job: ") + JobLog[i]);
    } else if (Open) {
        WriteLog("Usr:select job:open existing");
    }
}

namespace {
// The stored entry of list row Row (the list shows the newest first).
std::string HistPath(int Row) {
    const int n = int(FileHist.size());
    return Row >= 0 && Row < n ? FileHist[size_t(n - 1 - Row)] : std::string();
}
}  // namespace

void TNewFileDialog::LBoxFileHistClick() {
    const std::string P = HistPath(LBoxFileHist->ItemIndex);
    if (P.empty()) return;
    WriteLog("Usr:Select file:" + P);
    // Picking a file switches the job to opening it; RGrJobTypeClick then updates the button and
    // the pages to match.
    SetJobChoice(JobOpenRecent);
    RGrJobTypeClick();
}

void TNewFileDialog::LBoxFileHistDblClick() {
    const std::string P = HistPath(LBoxFileHist->ItemIndex);
    if (P.empty()) return;
    WriteLog("Usr:Select and Open file:" + P);
    SetJobChoice(JobOpenRecent);
    RGrJobTypeClick();
    // A double click opens the file at once and ends the wizard only if loading succeeded.
    if (OpenRecent()) ModalResult = mrOk;
}

void TNewFileDialog::ChBoxFullpathClick() { FileHistToEdit(*LBoxFileHist, ChBoxFullpath->Checked, MissingMark); }

// Refills the read-only memo with the names of the library tools whose material entry's MID equals
// the selected row. In debug mode each name also shows its tool number.
void TNewFileDialog::LBoxMatClick() {
    MemoTools->Lines.clear();
    const int Row = LBoxMat->ItemIndex;
    if (Row < 0) {
        MemoTools->Lines.push_back(NoTools);
        return;
    }
    for (const TToolLib& L : Glob.ToolLib)
        for (const TMaterial& M : L.Material)
            if (M.MID == Row) {
                // The memo is still empty only for the first match, so the selection is logged
                // once per click.
                if (MemoTools->Lines.empty())
                    WriteLog("Usr:select material:" + M.Jmeno + "(MID:" + std::to_string(Row) + ")");
                MemoTools->Lines.push_back(MainForm && MainForm->DebugMode
                                               ? L.Tool.JmNastroje + " TID:" + std::to_string(L.Tool.TID)
                                               : L.Tool.JmNastroje);
            }
    if (MemoTools->Lines.empty()) MemoTools->Lines.push_back(NoTools);
}

void TNewFileDialog::RGrStockShapeClick() {
    // Shape 0 shows the empty size group, shape 1 shows X, Y and Z, and shape 2 relabels X and Y
    // as D and V and hides Z. The origin buttons are shown only when there is a stock.
    const int S = RGrStockShape->ItemIndex;
    GrBoxStockSizeNone->Visible = S == 0;
    GrBoxStockSizeBox->Visible = S >= 1;
    EditStockZ->Visible = LblStockZ->Visible = LblStockZUnit->Visible = S == 1;
    for (TRadioButton* R : Origin) R->Visible = S >= 1;
    ImgStockOrig->PictureFile = Img(S >= 1 ? "ImgStockOriginGrid.bmp" : "ImgNoStock.bmp");
    if (S == 0) {
        ImgStockShape->PictureFile = Img("ImgNoStock.bmp");
        if (Ready) WriteLog("Usr:Selet stock:none");
    } else if (S == 1) {
        ImgStockShape->PictureFile = Img("ImgStockBox.bmp");
        LblStockX->Caption = "X";
        LblStockY->Caption = "Y";
        LblStockZ->Caption = "Z";
        if (Ready) WriteLog("Usr:Selet stock:box");
    } else if (S == 2) {
        ImgStockShape->PictureFile = Img("ImgStockCylinder.bmp");
        LblStockX->Caption = "D";
        LblStockY->Caption = "V";
        LblStockZ->Caption = "";
        if (Ready) WriteLog("Usr:Selet stock:cylinder");
    }
}

void TNewFileDialog::SetOrigin(int Value) {
    OriginValue = Value;
    // Value comes from the origin buttons (1..9), so Value - 1 indexes OriginWord.
    if (Ready) WriteLog(std::string("Usr:Select origin to:") + OriginWord[Value - 1]);
}

bool TNewFileDialog::OpenRecent() {
    // Without a valid row the wizard warns the user and stays open; otherwise the result is that
    // of LoadExisting, or false with no main form.
    if (LBoxFileHist->ItemIndex < 0 || HistPath(LBoxFileHist->ItemIndex).empty()) {
        // Nothing chosen: the wizard stays open and says why.
        MessageDlg("Vyberte soubor ze seznamu naposledy uložených souborů.", TMsgDlgType::mtWarning, mbOK);
        return false;
    }
    return MainForm && LoadExisting(*MainForm, HistPath(LBoxFileHist->ItemIndex));
}

void TNewFileDialog::BitBtnOkClick() {
    const int Page = PageControl->ActivePageIndex;
    // Only the last page (2) finishes the wizard; on the other pages the button means "next".
    WriteLog(Page == 2 ? "Usr:ok" : "Usr:Next");
    // The stock's sizes are read where the wizard takes them, on its last page.
    if (Page == 2 && !TakeFields(TabSheet2)) return;
    if (Page < 2) {
        if (JobChoice() == JobOpenRecent) {
            // A recent file is opened from page 0 or 1 and never reaches Finish.
            if (OpenRecent()) ModalResult = mrOk;
            return;
        }
        SetPage(Page + 1);
        return;
    }
    if (Finish()) ModalResult = mrOk;
}

void TNewFileDialog::BitBtnBackClick() {
    WriteLog("Usr:Prev");
    if (PageControl->ActivePageIndex > 0) SetPage(PageControl->ActivePageIndex - 1);
}

bool TNewFileDialog::Finish() {
    const int Shape = RGrStockShape->ItemIndex;
    Glob.StockShape = uint8_t(Shape < 0 ? 0 : Shape);
    // A recent-file choice is stored as job kind 0.
    Glob.JobType = uint8_t(JobChoice() == JobOpenRecent ? 0 : JobChoice());
    Glob.StockOrigin = uint8_t(OriginValue);
    // Without a chosen material the material stays as it was.
    if (LBoxMat->ItemIndex >= 0 && size_t(LBoxMat->ItemIndex) < Glob.Material.size())
        Glob.MID = Glob.Material[size_t(LBoxMat->ItemIndex)].MID;
    // The message names the box as it is labelled (a cylinder's "D" and "V").
    auto Bad = [](const char* Axis, const std::string& Text, const TLabel* Shown) {
        WriteLog(std::string("Err:Wrong number: stock size ") + Axis + " (" + Text + ")");
        MessageDlg(Msg[87] + " " + Shown->Caption, TMsgDlgType::mtError, mbOK);
        return false;
    };
    // Every size shown is a length above 0.
    auto Read = [](const TEdit* E, Extended& V) {
        return StrToExtCalc(E->Text, V, false) && std::isfinite(double(V)) && V > 0;
    };
    // Taken by reference so RectangleAdd and CircleAdd can move the ends of the drawing list.
    TObjHeader*& S = MainVars.DataStart;
    TObjHeader*& E = MainVars.DataEnd;
    const auto R = CfgRegionalReal;
    if (Shape == 1) {
        Extended X = 0, Y = 0, Z = 0;
        if (!Read(EditStockX, X)) return Bad("X", EditStockX->Text, LblStockX);
        if (!Read(EditStockY, Y)) return Bad("Y", EditStockY->Text, LblStockY);
        if (!Read(EditStockZ, Z)) return Bad("Z", EditStockZ->Text, LblStockZ);
        Size = {X, Y, Z};
        // A 100 x 50 plate with origin 5 gives A = (-50, -25), so the rectangle runs from (-50,
        // -25) to (50, 25).
        const Osy A = OriginShift(OriginValue, X, Y);
        WriteLog("Sys:Stock size X:" + R(X) + " Y:" + R(Y) + " Z:" + R(Z) + ")");
        EnPline.RectangleAdd(A, {A.x + X, A.y + Y}, LayerMat, S, E);
    } else if (Shape == 2) {
        Extended D = 0, V = 0;
        if (!Read(EditStockX, D)) return Bad("X", EditStockX->Text, LblStockX);
        if (!Read(EditStockY, V)) return Bad("Y", EditStockY->Text, LblStockY);
        // The height is the cylinder's second dimension; no third is kept from a plate.
        Size = {D, V, 0};
        // The shift uses D for both axes because a circle's bounding square is D wide. With D = 40
        // and origin 5, A = (-20, -20) and the centre is (0, 0); with origin 1 the square's lower
        // left corner lies on 0,0.
        const Osy A = OriginShift(OriginValue, D, D);
        WriteLog("Sys:Stock size Dia:" + R(D) + " Height:" + R(V));
        EnPline.CircleAdd({A.x + D / 2, A.y + D / 2}, D / 2, LayerMat, S, E);
    }
    Glob.StockSize = Size;
    // The outline is a change of the job: closing or NEW must offer to save it.
    if (Shape == 1 || Shape == 2) MainVars.FileSaved = false;
    if (Shape >= 1)
        Glob.SpolParObr.RozmerPolot = R(Size.x) + "x" + R(Size.y) + (Shape == 2 ? "" : "x" + R(Size.z));
    // The view shows the whole plate the user just made.
    if (MainForm && Shape >= 1) MainForm->ComZoomObject();
    return true;
}

bool LoadExisting(TMainForm& F, std::string Path) {
    // Only the last path component is searched for a dot, so "/jobs.v/part" still becomes
    // "/jobs.v/part.ydf".
    const size_t Slash = Path.find_last_of('/');
    const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
    if (Name.find('.') == std::string::npos) Path += ".ydf";
    // A missing file leaves the current drawing and operations untouched.
    if (!FileExists(Path)) {
        WriteLog("Err:File not found (" + Path + ")");
        MessageDlg("Soubor " + Path + " nelze otevřít.", TMsgDlgType::mtError, mbOK);
        return false;
    }
    // The whole drawing goes with the whole operation list: no operation links what is left.
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
    // The view and the operations panel are reset to the empty job before the file is read.
    F.RecalcOkno();
    F.ComZoomLimits();
    InitCamOps();
    F.CamOpsToPanel();
    // Holds the file's directory, or an empty string when the path has no slash.
    Glob.IniDirOpenSave = Slash == std::string::npos ? std::string() : Path.substr(0, Slash);
    TReadResult Read;
    LoadYdfFile(Path, TYdfLoadOptions::Whole(Glob.ReadYdfCfg), Read);
    // The objects read are moved into the main drawing list.
    Read.GiveTo(MainVars.DataStart, MainVars.DataEnd);
    TellRead(Read);
    FindDirAll(MainVars.DataStart);
    F.ComZoomObject();
    const std::string File = Path.substr(Slash == std::string::npos ? 0 : Slash + 1);
    // The job name is the file name up to its last dot, so "part.ydf" becomes "part"; it is also
    // shown in the window caption.
    Glob.JmSouboru = File.substr(0, File.rfind('.'));
    F.Caption = "Kestrilon - " + Glob.JmSouboru;
    // A file just loaded counts as saved; whether the read found damage is kept in ReadDamaged.
    MainVars.FileSaved = true;
    MainVars.ReadDamaged = Read.Damaged;
    return true;
}

void CreateNewFileDialog() {
    // Left to the end of the process: no form may outlive the responder's teardown.
    delete NewFileDialog;
    // Any earlier wizard is destroyed before the new one is made, so only one exists at a time.
    NewFileDialog = new TNewFileDialog();
}

int AskNewJobType(bool Show) {
    // With Show false or no wizard, -1 is returned and nothing is shown.
    if (!Show || !NewFileDialog) return -1;
    NewFileDialog->ShowModal();
    // The choice is returned however the wizard closed, Escape included, so it is 0 or
    // JobOpenRecent.
    return NewFileDialog->JobChoice();
}
