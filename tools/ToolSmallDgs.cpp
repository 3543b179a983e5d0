/*
 * Builds the three small modal forms and the globals that hold them: a yes/no question, the layer
 * number a tool's settings are copied from, and the job's common machining parameters. Each form
 * registers itself for language switching in its constructor and unregisters in its destructor.
 * ConfirmYes sets the confirmation form's caption before each showing, and OnShow copies it into
 * the label. The parameter form loads Glob.SpolParObr in FormShow, converts the rapid feed between
 * mm/s and mm/min as the unit radio buttons change, and writes the fields back only when every
 * number reads.
 */
#include "tools/ToolSmallDgs.h"

#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FieldRules.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"
#include "tools/ToolDialog.h"

// Each stays null until its Create function runs; ConfirmYes uses ConfirmDialog directly, so
// CreateConfirmDialog must have run before the first question.
TConfirmDialog* ConfirmDialog = nullptr;
TCopyFromToolDialog* CopyFromToolDialog = nullptr;
TGenParamDialog* GenParamDialog = nullptr;

namespace {


// Makes a 100 by 30 button through TRows::Closer with Result as its result, and logs Log on each
// click. The lambda keeps the pointer, not a copy, so Log must outlive the button; every caller
// passes a string literal.
TBitBtn* Button(TForm& F, const std::string& Name, const std::string& Caption, int Result, int L, int T,
                const char* Log) {
    TBitBtn* b = TRows(F).Closer(Name, Caption, Result, L, T, 100, 30);
    b->OnClick = [Log] { WriteLog(Log); };
    return b;
}

}  // namespace

TConfirmDialog::TConfirmDialog() : TForm("ConfirmDialog") {
    const TRows Rows(*this);
    Caption = "Pozor";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 260;
    Height = 100;
    // The question is the window's caption; it is repeated above the buttons, where it
    // is read even when the window manager draws no title.
    LabQuestion = Rows.Label("LabQuestion", "", 20, 14, 220, 20);
    // Default and Cancel let Enter answer yes and Escape answer no.
    BitBtnYes = Button(*this, "BitBtnYes", "Ano", mrOk, 20, 52, "Usr:Yes");
    BitBtnYes->Default = true;
    BitBtnNo = Button(*this, "BitBtnNo", "Ne", mrCancel, 140, 52, "Usr:No");
    BitBtnNo->Cancel = true;
    // Runs at every showing, so the label always repeats the question that ConfirmYes put into the
    // caption just before.
    OnShow = [this] {
        LabQuestion->Caption = Caption;
        WriteLog("Sys:ConfirmDg Open (" + Caption + ")");
    };
    OnClose = [](TCloseAction&) { WriteLog("Sys:ConfirmDg Close"); };
    LangRegisterForm("ConfirmDg", this);
}
TConfirmDialog::~TConfirmDialog() { LangUnregisterForm(this); }

// Any way of closing other than the yes button gives false: No, Escape or closing the window.
bool ConfirmYes(const std::string& Question) {
    ConfirmDialog->Caption = Question;
    return ConfirmDialog->ShowModal() == mrOk;
}

TCopyFromToolDialog::TCopyFromToolDialog() : TForm("CopyFromToolDialog") {
    const TRows Rows(*this);
    Caption = "Kopírovat nastavení hladiny";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 260;
    Height = 100;
    LabCopy = Rows.Label("LabCopy", "Kopírovat z", 20, 16, 110, 20);
    LabT = Rows.Label("LabT", "T", 136, 16, 14, 20);
    LabT->Font.Bold = true;
    EditCopyFromTool = Rows.At<TEdit>("EditCopyFromTool", 154, 14, 86, 24);
    EditCopyFromTool->Text = "1";
    // The rule takes a whole layer number from 1 to ToolLayerCount and names LabCopy in its
    // messages; the initial "1" is already a valid value.
    NumberField(EditCopyFromTool).Whole().AtLeast(1).AtMost(ToolLayerCount).Named(LabCopy);
    BitBtnOK = Button(*this, "BitBtnOK", "OK", mrOk, 20, 56, "Usr:ok");
    BitBtnOK->Default = true;
    BitBtnCancel = Button(*this, "BitBtnCancel", "Zrušit", mrCancel, 140, 56, "Usr:cancel");
    BitBtnCancel->Cancel = true;
    OnShow = [this] {
        WriteLog("Sys:CopyFromToolDg Open");
        EditCopyFromTool->Tag = 1;  // the input has the focus
    };
    // Logs the typed layer whichever button closed the form, a cancelled one included.
    OnClose = [this](TCloseAction&) { WriteLog("Sys:CopyFromToolDg Close (T" + EditCopyFromTool->Text + ")"); };
    LangRegisterForm("CopyFromToolDg", this);
}
TCopyFromToolDialog::~TCopyFromToolDialog() { LangUnregisterForm(this); }

TGenParamDialog::TGenParamDialog() : TForm("GenParamDialog") {
    const TRows Rows(*this);
    Caption = "Společné parametry obrábění";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 560;
    Height = 394;
    GBoxUnitVel = Rows.Group("GBoxUnitVel", " Jednotky obráběcí rychlosti ", 12, 8, 536, 70);
    RBtnMmPerSec = Rows.Under(GBoxUnitVel).Radio("RBtnMmPerSec", "mm/s", 8, 4, 120, 24);
    RBtnMmPerMin = Rows.Under(GBoxUnitVel).Radio("RBtnMmPerMin", "mm/min", 160, 4, 120, 24);
    RBtnMmPerSec->OnClick = [this] { UnitClick(false); };
    RBtnMmPerMin->OnClick = [this] { UnitClick(true); };
    // Rows start below the unit group (top 8, height 70) and each takes 32 pixels; row captures y
    // by reference, so rows stack in call order. Six rows, the material combo and the note row
    // bring y to 344, and the buttons at y + 8 end at 382, inside the 394-pixel height.
    int y = 88;
    auto row = [&](const char* LName, const char* Cap, const char* EName, TLabel*& L, TEdit*& E, int W) {
        L = Rows.Label(LName, Cap, 12, y + 2, 330, 20);
        E = Rows.At<TEdit>(EName, 348, y, W, 24);
        y += 32;
    };
    row("LabCrossingRate", "Rychloposuv [mm/s]", "EditRychloposuv", LabCrossingRate, EditRychloposuv, 100);
    row("LabMatCrossHeight", "Výška přejezdu nad materálem [mm]", "EditVyskaMat", LabMatCrossHeight, EditVyskaMat, 100);
    row("LabClampCrossHeight", "Výška přejezdu nad upínkami [mm]", "EditVyskaUpin", LabClampCrossHeight,
        EditVyskaUpin, 100);
    row("LabPlungeHeight", "Výška zápichu k řezu [mm]", "EditHeightToPlunge", LabPlungeHeight, EditHeightToPlunge,
        100);
    row("LabStartXYNote", "Počátek X,Y na polotovaru (v přípravku a pod.)", "EditPocatekXY", LabStartXYNote,
        EditPocatekXY, 200);
    row("LabSizeNote", "Rozměr polotovaru [mm]", "EditRozmerPolotovaru", LabSizeNote, EditRozmerPolotovaru, 200);
    LabMaterialNote = Rows.Label("LabMaterialNote", "Materiál polotovaru", 12, y + 2, 330, 20);
    CboxMat = Rows.At<TComboBox>("CboxMat", 348, y, 200, 24);
    y += 32;
    row("LabNote", "Poznámka", "EditPoznamka", LabNote, EditPoznamka, 200);
    // The heights keep the tool above the material's top and the clamps.
    NumberField(EditRychloposuv).Above(0).AtMost(MaxDrawCoord).Named(LabCrossingRate);
    // The three heights share one rule: above 0 and no more than MaxDrawCoord.
    for (const auto& [E, L] : {std::pair{EditVyskaMat, LabMatCrossHeight}, std::pair{EditVyskaUpin, LabClampCrossHeight},
                               std::pair{EditHeightToPlunge, LabPlungeHeight}})
        NumberField(E).Above(0).AtMost(MaxDrawCoord).Named(L);
    FreeTextFields({EditPocatekXY, EditRozmerPolotovaru, EditPoznamka});
    // OK is not a closing button: ModalResult is set only when BitBtnOKClick stored the values, so
    // a field that does not read leaves the dialog open.
    BitBtnOK = Rows.Captioned<TBitBtn>("BitBtnOK", "OK", 332, y + 8, 100, 30);
    BitBtnOK->Default = true;
    BitBtnOK->OnClick = [this] {
        if (BitBtnOKClick()) ModalResult = mrOk;
    };
    BitBtnCancel = Button(*this, "BitBtnCancel", "Zrušit", mrCancel, 448, y + 8, "Usr:cancel");
    BitBtnCancel->Cancel = true;
    OnShow = [this] { FormShow(); };
    OnClose = [](TCloseAction&) { WriteLog("Sys:GenParamDg Close"); };
    LangRegisterForm("GenParamDg", this);
}
TGenParamDialog::~TGenParamDialog() { LangUnregisterForm(this); }

namespace {
// Rejects text StrToExtCalc cannot read and a NaN or infinite result; V is left untouched on
// failure.
[[nodiscard]] bool Parse(const TEdit* E, Extended& V) {
    Extended x = 0;
    if (!StrToExtCalc(E->Text, x, false) || !std::isfinite(x)) return false;
    V = x;
    return true;
}
}  // namespace

// Loads the fields from Glob.SpolParObr. The rapid feed is stored in mm/s and shown times 60 when
// the unit is mm/min: 50 mm/s shows as 3000.
void TGenParamDialog::FormShow() {
    WriteLog("Sys:GenParamDg Open");
    TSpolParObr& S = Glob.SpolParObr;
    const bool perMin = S.VelUnit == MmPerMin;
    RBtnMmPerSec->Checked = !perMin;
    RBtnMmPerMin->Checked = perMin;
    LabCrossingRate->Caption = perMin ? StrRapidmmpm : StrRapidmmps;
    EditRychloposuv->Text = CfgRegionalReal(perMin ? S.Rychloposuv * 60 : S.Rychloposuv);
    EditVyskaMat->Text = CfgRegionalReal(S.PrejezdNadMat);
    EditVyskaUpin->Text = CfgRegionalReal(S.PrejezdNadUpin);
    EditHeightToPlunge->Text = CfgRegionalReal(S.DepthToPlunge);
    EditPocatekXY->Text = S.PocatekXY;
    EditRozmerPolotovaru->Text = S.RozmerPolot;
    CboxMat->Items.clear();
    for (const TMaterial& M : Glob.Material) CboxMat->Items.push_back(M.Jmeno);
    // A stored index inside the material list refreshes S.MatPolot with that material's name as
    // soon as the form is shown, even if it is then cancelled. An index of -1, or one past the end
    // after the list shrank, shows no selection and an empty text.
    const bool inList = S.MatIndex >= 0 && size_t(S.MatIndex) < Glob.Material.size();
    if (inList) S.MatPolot = Glob.Material[size_t(S.MatIndex)].Jmeno;
    CboxMat->ItemIndex = inList ? S.MatIndex : -1;
    CboxMat->Text = inList ? S.MatPolot : "";
    EditPoznamka->Text = S.Poznamka;
}

// The caption records which unit the field's text is in. Switching to mm/s turns 3000 into 50 and
// changes the caption; clicking the unit already shown does nothing.
void TGenParamDialog::UnitClick(bool PerMin) {
    Extended v = 0;
    // The caption follows the value: a text that does not read changes neither.
    if (LabCrossingRate->Caption == (PerMin ? StrRapidmmpm : StrRapidmmps) || !Parse(EditRychloposuv, v)) return;
    EditRychloposuv->Text = CfgRegionalReal(PerMin ? v * 60 : v / 60);
    LabCrossingRate->Caption = PerMin ? StrRapidmmpm : StrRapidmmps;
}

bool TGenParamDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    // OK read the fields by their rules first: each reads here, or nothing is stored.
    Extended rapid = 0, aboveMat = 0, toPlunge = 0, aboveClamp = 0;
    if (!Parse(EditRychloposuv, rapid) || !Parse(EditVyskaMat, aboveMat) || !Parse(EditHeightToPlunge, toPlunge) ||
        !Parse(EditVyskaUpin, aboveClamp)) {
        WriteLog("Err:Common machining parameters not taken");
        MessageDlg(FieldsNotTakenText, TMsgDlgType::mtError, mbOK);
        return false;
    }
    TSpolParObr& S = Glob.SpolParObr;
    // The unit is stored first: the rapid conversion below and the tool dialog's captions both
    // read it. If neither radio button is checked, the stored unit stays.
    if (RBtnMmPerSec->Checked) S.VelUnit = MmPerSec;
    if (RBtnMmPerMin->Checked) S.VelUnit = MmPerMin;
    // The tool dialog's feed captions follow the unit at once.
    if (ToolDialog) ToolDialog->UnitCaptions();
    // Back to mm/s for storage: 3000 typed in mm/min is stored as 50.
    S.Rychloposuv = S.VelUnit == MmPerMin ? rapid / 60 : rapid;
    S.PrejezdNadMat = aboveMat;
    S.DepthToPlunge = toPlunge;
    S.PrejezdNadUpin = aboveClamp;
    S.PocatekXY = EditPocatekXY->Text;
    S.RozmerPolot = EditRozmerPolotovaru->Text;
    // Only a listed material: a typed name that is none of them keeps the stored one.
    if (CboxMat->ItemIndex >= 0 && size_t(CboxMat->ItemIndex) < Glob.Material.size()) {
        S.MatIndex = CboxMat->ItemIndex;
        S.MatPolot = Glob.Material[size_t(S.MatIndex)].Jmeno;
    }
    S.Poznamka = EditPoznamka->Text;
    return true;
}

// Each Create function replaces its global with the form RemakeForm returns.
void CreateConfirmDialog() {
    ConfirmDialog = RemakeForm<TConfirmDialog>();
}

void CreateCopyFromToolDialog() {
    CopyFromToolDialog = RemakeForm<TCopyFromToolDialog>();
}

void CreateGenParamDialog() {
    GenParamDialog = RemakeForm<TGenParamDialog>();
}
