// The tool dialog's life: showing, layer tabs, OK, Cancel, apply, and the buttons that
// work on the whole working copy (machining sets, report, copy from another layer).
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ReadNotes.h"
#include "core/SaveQuestions.h"
#include "core/SetCfg.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "tools/MillsetFile.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolSmallDgs.h"
#include "tools/ToolTextKept.h"
#include "tools/UniRezPod.h"

namespace {

// The texts a file will not keep as typed, named before it is written.
void TellTextsNotKept(const std::vector<std::string>& Lines) {
    if (const std::string m = TextsNotKeptMessage(Lines); !m.empty()) MessageDlg(m, TMsgDlgType::mtWarning, mbOK);
}

const char* const CoolantNames[4] = {"Žádné", "Vzduch", "Mlha", "Proud kapaliny"};

// Every "[mm/s]" of a caption as "[mm/min]" or back, by the speed unit.
void FeedCaption(TControl* C) {
    const bool perMin = Glob.SpolParObr.VelUnit == MmPerMin;
    const std::string from = perMin ? "[mm/s]" : "[mm/min]", to = perMin ? "[mm/min]" : "[mm/s]";
    for (size_t p; (p = C->Caption.find(from)) != std::string::npos;) C->Caption.replace(p, from.size(), to);
}

// While it lives, no message box is shown: each is counted instead. Everything else
// goes to the responder it stands in for.
class TQuietMessages final : public TResponder {
public:
    TQuietMessages() : Inner(Responder()), Prev(SetResponder(this)) {}
    ~TQuietMessages() override { SetResponder(Prev); }
    TQuietMessages(const TQuietMessages&) = delete;
    TQuietMessages& operator=(const TQuietMessages&) = delete;
    int Count = 0;

    int ShowModal(TForm& Form) override { return Inner.ShowModal(Form); }
    int MessageDlg(const std::string&, const std::string&, TMsgDlgType, uint16_t) override {
        ++Count;
        return mrOk;
    }
    bool OpenDialog(TOpenDialog& D) override { return Inner.OpenDialog(D); }
    bool SaveDialog(TSaveDialog& D) override { return Inner.SaveDialog(D); }
    bool ColorDialog(TColorDialog& D) override { return Inner.ColorDialog(D); }
    void ShowForm(TForm& Form) override { Inner.ShowForm(Form); }
    void HideForm(TForm& Form) override { Inner.HideForm(Form); }
    void FormGone(TForm& Form) override { Inner.FormGone(Form); }
    void FocusForm(TForm& Form) override { Inner.FocusForm(Form); }
    void Invalidate(TControl& C) override { Inner.Invalidate(C); }
    void ProcessMessages() override { Inner.ProcessMessages(); }
    void SetCursorPos(int32_t X, int32_t Y) override { Inner.SetCursorPos(X, Y); }
    bool WorkEvents() override { return Inner.WorkEvents(); }

private:
    TResponder& Inner;
    TResponder* Prev;
};

}  // namespace

TTool TToolDialog::StoredQuietly(int La, bool& Unreadable) {
    const TTool keep = ToolTmp[La];
    TQuietMessages quiet;
    const bool took = EditToTool(La, true);
    const TTool stored = ToolTmp[La];
    ToolTmp[La] = keep;
    // A field typed so that it does not read is an edit all the same.
    Unreadable = !took || quiet.Count > 0 || !FieldsRead();
    return stored;
}

void TToolDialog::NoteUnchanged(int La) {
    bool unreadable = false;
    if (La >= 1 && La <= ToolLayerCount && ToolTmp[La] == WorkShown[La]) Unchanged[La] = StoredQuietly(La, unreadable);
}

bool TToolDialog::AnythingChanged() {
    if (!(Glob.SpolParObr == CommonShown)) return true;
    const int cur = CurLayer();
    bool unreadable = false;
    if (cur >= 1 && cur <= ToolLayerCount && !(StoredQuietly(cur, unreadable) == Unchanged[cur])) return true;
    if (unreadable) return true;
    for (int L = 1; L <= ToolLayerCount; ++L)
        if (L != cur && !(ToolTmp[L] == Unchanged[L])) return true;
    return false;
}

void TToolDialog::FormClose() {
    // Cancel leaves the job as the dialog found it: a set opened meanwhile brought its
    // rapid feed and clearance heights into the live parameters.
    if (ModalResult != mrOk) Glob.SpolParObr = CommonShown;
}

void TToolDialog::UnitCaptions() {
    FeedCaption(LabToolVf);
    const char* u = Glob.SpolParObr.VelUnit == MmPerMin ? "[mm/min]" : "[mm/s]";
    LabLayPlungeUnit->Caption = u;
    LabLayFeedUnit->Caption = u;
}

void TToolDialog::FormShow() {
    WriteLog("Sys:ToolDg Open");
    Changes = TToolChanges{};
    CboxToolTType->Items.clear();
    CBoxToolCoolantType->Items.clear();
    if (!Glob.OpNew && !Glob.OpEdit) ToolTmp = Glob.Tool;
    Shown = Glob.Tool;
    CommonShown = Glob.SpolParObr;
    WorkShown = Unchanged = ToolTmp;
    UnitCaptions();
    for (const TToolType& T : Glob.MillToolType) CboxToolTType->Items.push_back(T.Name);
    for (const char* c : CoolantNames) CBoxToolCoolantType->Items.push_back(c);
    CurTab = TabControl->ActivePageIndex;
    ToolToEdit(CurTab + 1, true);
    // Captions checked, nothing computed into the inputs: looking at a tool does not change
    // what it stores (a cutting speed of 1.5 came back as 1.499 from the whole spindle speed).
    RezPodRecalc(rpNone, 0);
    SbtnToolApUnits->Hint = SBtnToolAeUnits->Hint = "mm nebo % z průměru nástroje";
    NoteUnchanged(CurTab + 1);
}

void TToolDialog::TabControlChange() {
    const int old = CurTab, now = TabControl->ActivePageIndex;
    if (now == old) return;
    // A layer with a field that does not read is not stored (a pass table with a typo
    // would lose the passes after it): the user stays on it.
    Extended depth = 0;
    if (Glob.OpNew) ::MaxDepth(old + 1, depth, true);
    if (!TakeTool(old + 1, true) || !CheckEdgeLength(old + 1)) {
        TabControl->ActivePageIndex = old;
        return;
    }
    // What the new layer's passes lack for the depth is told by the operation's build.
    if (Glob.OpNew && Glob.AutoApplyToolOpen) (void)DepthToTool(depth, now + 1, true);
    CurTab = now;
    ToolToEdit(now + 1, true);
    NoteUnchanged(now + 1);
}

bool TToolDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    const int La = CurLayer();
    // The check takes what OK takes: the pass table and the edge as typed. It only
    // warns here; the tool is the user's to keep.
    if (!TakeTool(La, true)) return false;
    CheckEdgeLength(La);
    // A layer the user left as it was shown keeps the live tool: an operation may have
    // written its passes meanwhile, and the copy shown then is older.
    Changes.Confirmed = true;
    Changes.Changed.clear();
    for (int L = 1; L <= ToolLayerCount; ++L)
        if (!(ToolTmp[L] == Shown[L])) Changes.Changed.push_back({uint8_t(L), ToolTmp[L]});
    // The job keeps a layer tool's texts on its comma-separated line, in the code page.
    TellTextsNotKept(ToolTextsNotKept(ToolTmp, &Shown, true));
    return true;
}

void TToolDialog::BitBtnCancelClick() {
    WriteLog("Usr:Cancel");
    // Nothing to lose: nothing to ask.
    if (!AnythingChanged()) {
        ModalResult = mrCancel;
        return;
    }
    if (MessageDlg(Msg[95] + "\r\n" + Msg[96], TMsgDlgType::mtWarning, mbYes | mbNo) == mrYes) {
        WriteLog("Usr:Yes");
        ModalResult = mrCancel;
    }
}

void TToolDialog::BtnApplyClick() {
    WriteLog("Usr:Use tool par. to layer:" + std::to_string(CurLayer()));
    ApplyToolToLay(CurLayer(), PageControl1->ActivePageIndex, CurPlunge);
}

void TToolDialog::ApplyToolToLay(int La, int Par, int Plun) {
    if (La < 1 || La > ToolLayerCount) return;
    // Nothing is applied with a value the user did not type: the fields are read first.
    if (!TakeTool(La, true)) return;
    if (Plun != CurPlunge && !EditToToolPlunge(La, Plun, *this, ToolTmp)) return;
    const TToolOutputs& O = ToolTmp[La].Material.Vystup;
    ChBoxLayLaser->Checked = O.LaserUse;
    EditLayLaserTime->Text = ExtToStr(O.LaserTime);
    if (O.CoolantType <= Proud) RBtnLayChlaz[O.CoolantType]->Click();
    ChBoxLayChlazPrejezd->Checked = O.CoolantRapid;
    EditLayChlazTime->Text = ExtToStr(O.CoolantTime);
    ChBoxLayOfuk->Checked = O.OfukUse;
    EditLayOfukCount->Text = std::to_string(O.OfukCount);
    EditLayOfukTime->Text = ExtToStr(O.OfukTime);
    Extended d = 0;
    ::MaxDepth(La, d, true);
    // A step that does not split the deepest pass leaves the passes as typed: the user
    // is told which field keeps them from being split.
    if (const TPassFault F = StepFault(d, ToolTmp[La]); F != TPassFault::None)
        MessageDlg(PassFaultText(F, d, La, true) + "\r\nPrůchody zůstávají, jak jsou zadány.", TMsgDlgType::mtWarning,
                   mbOK);
    (void)DepthToTool(d, La, true);
    PruchodToEdit(La);
    if (!Glob.OpNew && !Glob.OpEdit && Glob.AutoRegen) Changes.Applied.push_back(uint8_t(La));
}

void TToolDialog::BtnGeneralParamClick() {
    WriteLog("Usr:General param");
    if (!TakeTool(CurLayer(), true)) return;
    GenParamDialog->ShowModal();
    ToolToEdit(CurLayer(), true);
}

void TToolDialog::TabControlToolPlungeChange() {
    const int j = TabControlToolPlunge->ActivePageIndex;
    const int L = CurLayer();
    // The plunge object shown is stored as it is left: a field of it that does not read
    // keeps the user on it.
    if (j != CurPlunge && !TakeFields()) {
        TabControlToolPlunge->ActivePageIndex = CurPlunge;
        return;
    }
    // The object shown again keeps what is typed into it until it reads.
    if (!EditToToolPlunge(L, CurPlunge, *this, ToolTmp) && j == CurPlunge) return;
    PlungeToEdit(L, j, *this, ToolTmp);
    CurPlunge = j;
    const TTool& T = ToolTmp[L];
    ShowPlungeControls(j, T.Material.Zapich[size_t(j)].Method);
    if (T.ToolType >= 0 && size_t(T.ToolType) < Glob.MillToolType.size()) {
        const TToolType& Ty = Glob.MillToolType[size_t(T.ToolType)];
        const bool ena[6][4] = {
            {Ty.PlunEnaPointVert, Ty.PlunEnaPointTang, Ty.PlunEnaPointRamp, Ty.PlunEnaPointHeli},
            {Ty.PlunEnaOpenVert, Ty.PlunEnaOpenTang, Ty.PlunEnaOpenRamp, Ty.PlunEnaOpenHeli},
            {Ty.PlunEnaContVert, Ty.PlunEnaContTang, Ty.PlunEnaContRamp, Ty.PlunEnaContHeli},
            {Ty.PlunEnaPockRoughVert, Ty.PlunEnaPockRoughTang, Ty.PlunEnaPockRoughRamp, Ty.PlunEnaPockRoughHeli},
            {Ty.PlunEnaPockFinVert, Ty.PlunEnaPockFinTang, Ty.PlunEnaPockFinRamp, Ty.PlunEnaPockFinHeli},
            {Ty.PlunEnaSurfVert, Ty.PlunEnaSurfTang, Ty.PlunEnaSurfRamp, Ty.PlunEnaSurfHeli}};
        TRadioButton* btn[4] = {RbtnToolVert, RBtnToolTang, RBtnToolRamp, RBtnToolSpiral};
        for (int m = 0; m < 4; ++m) btn[m]->Enabled = ena[j][m];
    }
}

void TToolDialog::SetPlunge(int Method) {
    TGroupBox* boxes[4] = {GrBoxToolPlungeVert, GrBoxToolPlungeTang, GrBoxToolPlungeRamp, GrBoxToolPlungeSpiral};
    for (int m = 0; m < 4; ++m) boxes[m]->Visible = m == Method;
    ShowPlungeControls(TabControlToolPlunge->ActivePageIndex, Method);
    SpiralRadToHoleRad();
}

void TToolDialog::BtnToolCalculateAngleClick() {
    const int L = CurLayer();
    if (!TakeTool(L, false)) return;
    const TTool& T = ToolTmp[L];
    const Extended Dh = T.HorniPrumer, Ds = T.SpodniPrumer, V = T.VyskaKuzele, R = T.Radius;
    if (!(Dh / 2 - Ds / 2 - R >= -CoordTol)) return;
    const Extended a = (Dh - Ds) / 2, c = V - R, g = std::sqrt(a * a + c * c);
    Extended h = std::atan2(c, a);
    if (h < 0) h += 2 * M_PIl;
    if (!(g > R)) return;  // no tangent from the cone to the corner radius
    const Extended l = std::sqrt(g * g - R * R);
    const Extended U = std::round((M_PIl / 2 - h - std::atan(R / l)) * 20 * 180 / M_PIl) / 10;
    EditToolU->Text = CfgRegionalReal(U);
}

void TToolDialog::BtnToolTestClick() {
    const int L = CurLayer();
    if (!TakeTool(L, true)) return;
    Extended d = 0;
    if (ToolDistLa(L, d, -1, true))
        MessageDlg(Msg[32] + "\n\r" + Msg[33] + CfgRegionalReal(std::round(d * 100000) / 100000),
                   TMsgDlgType::mtInformation, mbOK);
    else
        MessageDlg(Msg[34], TMsgDlgType::mtError, mbOK);
}

std::string WithExtension(const std::string& Path, const std::string& Ext) {
    const size_t slash = Path.find_last_of('/');
    const size_t dot = Path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Path + Ext;
    return Path.substr(0, dot) + Ext;
}

bool ChooseToolFile(TSaveDialog& D, const char* Ext, std::string& File) {
    const auto named = [Ext](const std::string& Name) { return Ext ? WithExtension(Name, Ext) : Name; };
    return ChooseFileToWrite(D, File, named, [] { return ConfirmYes(Msg[5]); });
}

namespace {
std::string ToolFolder() {
    const std::string d = ProgramDir + "/TOOL";
    std::error_code ec;
    std::filesystem::create_directories(d, ec);
    return d;
}
}  // namespace

void TToolDialog::BtnSaveSetClick() {
    WriteLog("Usr:Save SET file");
    TSaveDialog dlg;
    dlg.Filter = "Parametry obrábění (*.set)|*.set";
    dlg.InitialDir = ToolFolder();
    std::string file;
    if (!ChooseToolFile(dlg, ".set", file)) return;
    if (!TakeTool(CurLayer(), true)) return;
    TellTextsNotKept(ToolTextsNotKept(ToolTmp, nullptr, true));
    // The set is written anew through the safe temporary file, so no earlier file is appended to.
    if (!WriteTextLinesSafe(file, MillsetLines(true, true))) {
        WriteLog("Err:FAILED Save Millset (" + file + ")");
        ShowFileNotWritten(file);
        return;
    }
    Caption = "Parametry obrábění " + file;
}

void TToolDialog::BtnOpenSetClick() {
    WriteLog("Usr:Load SET file");
    TOpenDialog dlg;
    dlg.Filter = "Parametry obrábění (*.set)|*.set";
    dlg.InitialDir = ToolFolder();
    if (!dlg.Execute()) return;
    // What the set holds otherwise than its writer writes it (a type this installation
    // lacks) is told once the set is read; what is not there is not asked for.
    TReadNotes notes;
    notes.Whole = false;
    TReadRefusal why;
    if (!LoadMillset(dlg.FileName, true, &notes, &why)) {
        MessageDlg(why.TextOr(Msg[29]), TMsgDlgType::mtError, mbOK);
        return;
    }
    if (!notes.Empty()) {
        WriteLog(notes.LogLine("Millset"));
        MessageDlg(notes.Message(dlg.FileName), TMsgDlgType::mtWarning, mbOK);
    }
    ToolToEdit(CurLayer(), true);
    Caption = "Parametry obrábění " + dlg.FileName;
}

std::vector<std::string> ToolReportLines() {
    const TSpolParObr& S = Glob.SpolParObr;
    std::vector<std::string> W = {"Jméno souboru: " + Glob.JmSouboru, "  PocatekXY:   " + S.PocatekXY,
                                  "  RozmerPolot: " + S.RozmerPolot,   "  MatPolot:    " + S.MatPolot,
                                  "  Poznamka:    " + S.Poznamka,      ""};
    char b[128];
    for (int n = 1; n <= ToolLayerCount; ++n) {
        const TTool& T = ToolTmp[n];
        if (!(T.Pruchod[1].Hloubka > -CoordTol)) continue;
        W.push_back("T" + std::to_string(n) + ": " + T.JmNastroje + " " + T.Poznamka);
        W.push_back("Pruchod  Hloubka   Zapich    Posuv   Otacky");
        for (int i = 1; i <= MaxPruchod; ++i) {
            const TPruchod& P = T.Pruchod[i];
            if (!(P.Hloubka > -CoordTol)) continue;
            std::snprintf(b, sizeof b, "   %2d    %7.3Lf  %7.3Lf  %7.3Lf   %6.0Lf", i, P.Hloubka, P.Zapich, P.Posuv,
                          P.Otacky);
            W.push_back(b);
        }
        W.push_back("");
    }
    return W;
}

void TToolDialog::BtnReportClick() {
    WriteLog("Usr:Gen. tool report");
    TSaveDialog dlg;
    dlg.Filter = "Technologická návodka (*.txt)|*.txt";
    std::string file;
    if (!ChooseToolFile(dlg, nullptr, file)) return;
    if (!TakeTool(CurLayer(), true)) return;
    std::vector<std::string> lines;
    for (const std::string& l : ToolReportLines()) lines.push_back(Utf8ToCp1250(l));
    if (!WriteTextLinesSafe(file, lines)) {
        WriteLog("Err:FAILED Save tool report (" + file + ")");
        ShowFileNotWritten(file);
    }
}

void TToolDialog::BtnCopyToolClick() {
    WriteLog("Usr:copy tool par");
    if (CopyFromToolDialog->ShowModal() != mrOk) return;
    Extended v = 0;
    if (!StrToExtCalc(CopyFromToolDialog->EditCopyFromTool->Text, v, true) || !std::isfinite(v)) return;
    const Extended n = std::trunc(v);
    if (n >= 1 && n <= ToolLayerCount) ToolToEdit(int(n), true);
}

namespace {

std::array<uint32_t, ToolLayerCount + 1> PutCounts{};

}  // namespace

void PutChangedTools(const TToolChanges& C) {
    if (!C.Confirmed) return;
    for (const TToolChanges::TChanged& c : C.Changed)
        if (c.Layer >= 1 && c.Layer <= ToolLayerCount) {
            Glob.Tool[c.Layer] = c.Tool;
            ++PutCounts[c.Layer];
        }
}

uint32_t ToolsPutCount(int La) { return La >= 1 && La <= ToolLayerCount ? PutCounts[size_t(La)] : 0; }
