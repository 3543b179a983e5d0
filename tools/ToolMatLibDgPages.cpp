// The library dialog's parameter pages: a tool's identity and geometry, and a
// material's cutting data, plunges and outputs, between the working copies and the inputs.
#include <cmath>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "platform/Dialogs.h"
#include "tools/ToolFieldText.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolMatLibDg.h"
#include "tools/ToolPageShow.h"
#include "tools/UniRezPod.h"

using ToolField::Parse;
using ToolField::Short3;
using ToolField::Whole;

namespace {

// Formats a real value for an input with the regional settings used by CfgRegionalReal.
std::string Num(Extended V) { return CfgRegionalReal(V); }

// Msg[97] is followed by what was refused, here a label caption.
void Refuse(const std::string& What) { MessageDlg(Msg[97] + What, TMsgDlgType::mtError, mbOK); }

// A real input: false (after the message) when it does not read.
[[nodiscard]] bool Real(const TEdit* E, const TLabel* L, Extended& V) {
    if (Parse(E, V)) return true;
    Refuse(L->Caption);
    return false;
}

// A whole-number input, truncated.
[[nodiscard]] bool Trunc(const TEdit* E, const TLabel* L, Extended& V) {
    // Truncates toward zero: 12.9 becomes 12 and -3.7 becomes -3.
    if (!Real(E, L, V)) return false;
    V = std::trunc(V);
    return true;
}

// No truncation: the text must already read as a whole number.
[[nodiscard]] bool Int(const TEdit* E, const TLabel* L, int32_t& V) {
    if (Whole(E, V, false)) return true;
    Refuse(L->Caption);
    return false;
}

// Returns null for an out-of-range index, including -1 from an empty type combo.
const TToolType* TypeAt(int Index) {
    return Index >= 0 && size_t(Index) < Glob.MillToolType.size() ? &Glob.MillToolType[size_t(Index)] : nullptr;
}

// Allowed plunge methods by plunge object for a tool type.
bool TypeAllows(const TToolType& T, int Obj, int Method) {
    // Rows follow the method buttons (0 vertical, 1 tangential, 2 ramp, 3 helix), and columns
    // follow the plunge objects 0–5. For example, Obj 2 with Method 1 reads PlunEnaContTang.
    const bool Ena[4][6] = {
        {T.PlunEnaPointVert, T.PlunEnaOpenVert, T.PlunEnaContVert, T.PlunEnaPockRoughVert, T.PlunEnaPockFinVert,
         T.PlunEnaSurfVert},
        {T.PlunEnaPointTang, T.PlunEnaOpenTang, T.PlunEnaContTang, T.PlunEnaPockRoughTang, T.PlunEnaPockFinTang,
         T.PlunEnaSurfTang},
        {T.PlunEnaPointRamp, T.PlunEnaOpenRamp, T.PlunEnaContRamp, T.PlunEnaPockRoughRamp, T.PlunEnaPockFinRamp,
         T.PlunEnaSurfRamp},
        {T.PlunEnaPointHeli, T.PlunEnaOpenHeli, T.PlunEnaContHeli, T.PlunEnaPockRoughHeli, T.PlunEnaPockFinHeli,
         T.PlunEnaSurfHeli}};
    return Ena[Method][Obj];
}

}  // namespace

// Lib 0 selects material Mid on tool Tid, and Lib 1 selects list material Mid with Tid ignored.
// Any other Lib or an out-of-range index gives null, which callers treat as nothing to write.
TMaterial* TToolMatLibDialog::PageMaterial(int32_t Tid, int32_t Mid, int Lib) {
    if (Mid < 0) return nullptr;
    if (Lib == 0) {
        if (Tid < 0 || size_t(Tid) >= ToolLibTmp.size()) return nullptr;
        auto& M = ToolLibTmp[size_t(Tid)].Material;
        return size_t(Mid) < M.size() ? &M[size_t(Mid)] : nullptr;
    }
    if (Lib == 1) return size_t(Mid) < MaterialTmp.size() ? &MaterialTmp[size_t(Mid)] : nullptr;
    return nullptr;
}

// Info/Geo.

void TToolMatLibDialog::ToolGeoToEdit(int32_t Tid) {
    ShowPage(0);
    GeoToInputs(Tid);
}

void TToolMatLibDialog::GeoToInputs(int32_t Tid) {
    if (Tid < 0 || size_t(Tid) >= ToolLibTmp.size()) return;
    ::GeoToInputs(*this, ToolLibTmp[size_t(Tid)].Tool);
}

// A Tid equal to the size appends a new record, while a larger or negative Tid returns true
// without reading. Every input is read before anything is written, so a refusal leaves the record
// untouched.
bool TToolMatLibDialog::EditToToolGeo(int32_t Tid) {
    if (Tid < 0 || size_t(Tid) > ToolLibTmp.size()) return true;
    // With no type (index -1), TypeAt gives null, every geometry field is off, and the record's
    // geometry becomes 0.
    const int type = CboxToolTType->ItemIndex;
    int32_t tnum = 0, dnum = 0;
    // Tnum and Dnum are always read, whatever the type.
    if (!Whole(EditToolTnum, tnum, false)) return Refuse(Msg[98]), false;
    if (!Whole(EditToolDnum, dnum, false)) return Refuse(Msg[99]), false;
    const TToolType* Ty = TypeAt(type);
    struct TIn {
        const TEdit* E;
        const TLabel* L;
        bool On;
        Extended V = 0;
    };
    // Each entry holds an input, its label for the refusal message, and whether the tool type
    // enables it.
    TIn in[7] = {{EditToolDSpodni, LabToolDSpodni, Ty && Ty->GeoEnaDSpodni}, {EditToolR, LabToolR, Ty && Ty->GeoEnaR},
                 {EditToolU, LabToolU, Ty && Ty->GeoEnaU},                   {EditToolV, LabToolV, Ty && Ty->GeoEnaV},
                 {EditToolDHorni, LabToolDHorni, Ty && Ty->GeoEnaDHorni},    {EditToolBrit, LabToolBrit, Ty && Ty->GeoEnaBrit},
                 {EditToolPocetBritu, LabToolPocetBritu, Ty && Ty->GeoEnaPocetBritu}};
    // A text left as the record's value shows keeps that exact value: the field shows 15
    // digits, and an export would write the tool a little changed.
    if (size_t(Tid) < ToolLibTmp.size()) {
        const TTool& Was = ToolLibTmp[size_t(Tid)].Tool;
        const Extended was[7] = {Was.SpodniPrumer, Was.Radius,     Was.UhelSpicky,          Was.VyskaKuzele,
                                 Was.HorniPrumer,  Was.DelkaBritu, Extended(Was.PocetBritu)};
        for (int i = 0; i < 7; ++i)
            if (in[i].On) in[i].V = was[i];
    }
    for (int i = 0; i < 7; ++i) {
        if (!in[i].On) continue;
        // The cone height is optional: none given is none.
        if (i == 3 && in[i].E->Text.find_first_not_of(" \t") == std::string::npos) {
            in[i].V = 0;
            continue;
        }
        if (Parse(in[i].E, in[i].V)) continue;
        Refuse(in[i].L->Caption);
        // Any other field stops the save; the cone height is reported, set to 0, and the save goes
        // on.
        if (i != 3) return false;
        in[i].V = 0;
    }
    // The record is appended only after every input has read.
    if (size_t(Tid) == ToolLibTmp.size()) ToolLibTmp.emplace_back();
    TTool& T = ToolLibTmp[size_t(Tid)].Tool;
    T.JmNastroje = EditToolJmNastroje->Text;
    T.MatNastroje = EditToolMatNastroje->Text;
    // An empty type combo keeps the record's previous type.
    if (type >= 0) T.ToolType = type;
    T.Tnum = tnum;
    T.Dnum = dnum;
    T.SpodniPrumer = in[0].V;
    T.Radius = in[1].V;
    T.UhelSpicky = in[2].V;
    T.VyskaKuzele = in[3].V;
    T.HorniPrumer = in[4].V;
    T.DelkaBritu = in[5].V;
    const Extended edges = std::trunc(in[6].V);
    // For example, 3.9 edges become 3; a value outside the int32 range is stored as 0.
    T.PocetBritu = edges > -2147483648.0L && edges < 2147483647.0L ? int32_t(edges) : 0;
    return true;
}

// Clears the geometry page for a new tool; SelTID -1 means that no existing record is the target.
void TToolMatLibDialog::NewGeo() {
    ShowPage(0);
    SelTID = -1;
    for (TEdit* E : {EditToolJmNastroje, EditToolMatNastroje, EditToolTnum, EditToolDnum, EditToolDSpodni, EditToolR,
                     EditToolU, EditToolV, EditToolDHorni, EditToolBrit, EditToolPocetBritu})
        E->Text.clear();
    CboxToolTType->ItemIndex = CboxToolTType->Items.empty() ? -1 : 0;
    SetToolType(0);
}

void TToolMatLibDialog::SetToolType(int Num) {
    if (const TToolType* Ty = TypeAt(Num)) ShowTypeFields(*this, *Ty, Num, *ImgToolNastroj);
}

void TToolMatLibDialog::CboxTTypeChange() {
    const int type = CboxToolTType->ItemIndex;
    SetToolType(type);
    RezPodRecalc(rpNone, 1);
    // The type is written to the record at once, and the tree is refilled to match.
    if (SelTID >= 0 && size_t(SelTID) < ToolLibTmp.size() && type >= 0) ToolLibTmp[size_t(SelTID)].Tool.ToolType = type;
    FillLibList(Order(), false, -1);
}

// Cutting data.

void TToolMatLibDialog::TechToEdit(int32_t Tid, int32_t Mid, int Lib) {
    ShowPage(1);
    const TMaterial* M = PageMaterial(Tid, Mid, Lib);
    if (!M) return;
    TechToInputs(*this, M->Tech);
    // Remembered so that EditToTech can tell an untouched Ap from a typed one.
    ShownAp = EditToolAp->Text;
}

// With a record, only the fields its tool type enables are read, and the rest are written as 0.
// Without a record, every field is read.
bool TToolMatLibDialog::EditToTech(int32_t Tid, int32_t Mid, int Lib) {
    const bool record = Tid >= 0 && size_t(Tid) < ToolLibTmp.size();
    const TToolType* Ty = record ? TypeAt(ToolLibTmp[size_t(Tid)].Tool.ToolType) : nullptr;
    // For example, a record whose type is unknown reads nothing and writes all zeros, while a
    // non-record Tid reads every field.
    auto on = [&](bool Flag) { return !record || (Ty && Flag); };
    Extended pwr = 0, maxn = 0, n = 0, vc = 0, fz = 0, fn = 0, vf = 0, ae = 0, ap = 0;
    // Power, maximum speed and N are whole numbers and are truncated.
    if (on(Ty && Ty->TechEnaMaxSpPw) && !Trunc(EditToolMaxSpindlePower, LabToolMaxSpindlePower, pwr)) return false;
    if (on(Ty && Ty->TechEnaMaxSpRev) && !Trunc(EditToolMaxSpindleSpeed, LabToolMaxSpindleSpeed, maxn)) return false;
    if (on(Ty && Ty->TechEnaN) && !Trunc(EditToolN, LabToolN, n)) return false;
    // The cutting speed keeps its fraction: the page's own recalculation gives one.
    if (on(Ty && Ty->TechEnaVc) && !Real(EditToolVc, LabToolVc, vc)) return false;
    if (on(Ty && Ty->TechEnaFz) && !Real(EditToolFz, LabToolFz, fz)) return false;
    if (on(Ty && Ty->TechEnaFn) && !Real(EditToolFn, LabToolFn, fn)) return false;
    if (on(Ty && Ty->TechEnaVf) && !Real(EditToolVf, LabToolVf, vf)) return false;
    if (on(Ty && Ty->TechEnaAe) && !Real(EditToolAe, LabToolAe, ae)) return false;
    if (on(Ty && Ty->TechEnaAp)) {
        if (!Real(EditToolAp, LabToolAp, ap)) return false;
        // The depth of cut divides a depth into passes: a typed 0 or less is refused; a
        // value left as the page showed it is not.
        if (!(ap > 0) && EditToolAp->Text != ShownAp) return Refuse(LabToolAp->Caption), false;
    }
    TMaterial* M = PageMaterial(Tid, Mid, Lib);
    // With no material the page is only checked; nothing is kept.
    if (!M) return true;
    // Values outside the int32 range become 0.
    auto i32 = [](Extended V) { return V > -2147483648.0L && V < 2147483647.0L ? int32_t(V) : 0; };
    TToolTech& T = M->Tech;
    T.N = i32(n);
    T.MaxN = i32(maxn);
    T.MaxPwr = i32(pwr);
    T.Vc = vc;
    T.Fz = fz;
    T.Fn = fn;
    T.Vf = vf;
    T.Ap = ap;
    T.Ae = ae;
    // Climb milling is 1, conventional milling is 2, and any other choice is 0.
    T.Method = RBtnToolClimbMill->Checked ? 1 : RBtnToolConvMill->Checked ? 2 : 0;
    T.ApPercent = SbtnToolApUnits->Caption == "[%]";
    T.AePercent = SBtnToolAeUnits->Caption == "[%]";
    return true;
}

void TToolMatLibDialog::NewTech() {
    ShowPage(1);
    for (TEdit* E : {EditToolMaxSpindlePower, EditToolMaxSpindleSpeed, EditToolN, EditToolVc, EditToolFz, EditToolFn,
                     EditToolVf, EditToolAp, EditToolAe})
        E->Text.clear();
    // Cleared to match the cleared Ap field.
    ShownAp.clear();
    RbtnToolBothMill->Click();
}

// Needs a selected record, material and plunge object. The unit flag is changed directly on the
// material that the current order addresses, and the value is converted against the tool's lower
// diameter.
void TToolMatLibDialog::UnitToggle(bool Ap) {
    if (SelTID < 0 || SelMID < 0 || SelPID < 0 || size_t(SelTID) >= ToolLibTmp.size()) return;
    TMaterial* M = PageMaterial(SelTID, SelMID, Order());
    if (!M) return;
    bool& percent = Ap ? M->Tech.ApPercent : M->Tech.AePercent;
    TEdit* E = Ap ? EditToolAp : EditToolAe;
    TSpeedButton* B = Ap ? SbtnToolApUnits : SBtnToolAeUnits;
    SwitchLengthUnit(*B, *E, percent, ToolLibTmp[size_t(SelTID)].Tool.SpodniPrumer, *LabToolDSpodni, Short3);
}

// Plunges.

void TToolMatLibDialog::SetPlungeControls(int32_t Tindex, int Pindex) {
    TRadioButton* btn[4] = {RbtnToolVert, RBtnToolTang, RBtnToolRamp, RBtnToolSpiral};
    for (TRadioButton* b : btn) b->Checked = false;
    // An object outside 0–5 leaves every button unchecked and their enabled state unchanged.
    if (Pindex < 0 || Pindex > 5) return;
    // Used when the tool type is unknown: one row per plunge object, with columns vertical,
    // tangential, ramp and helix. For example, object 0 allows vertical and helix.
    static const bool Fixed[6][4] = {{true, false, false, true}, {true, true, true, false}, {true, true, true, true},
                                     {true, false, true, true},  {true, true, true, true},  {true, false, true, false}};
    const TToolType* Ty = Tindex >= 0 && size_t(Tindex) < ToolLibTmp.size()
                              ? TypeAt(ToolLibTmp[size_t(Tindex)].Tool.ToolType)
                              : nullptr;
    for (int m = 0; m < 4; ++m) btn[m]->Enabled = Ty ? TypeAllows(*Ty, Pindex, m) : Fixed[Pindex][m];
}

void TToolMatLibDialog::PlunToEdit(int32_t Tindex, int32_t Mindex, int Pindex, int Lib) {
    SetPlungeControls(Tindex, Pindex);
    ShowPage(2);
    // With no material, PlunTmp keeps whatever it held before.
    if (const TMaterial* M = PageMaterial(Tindex, Mindex, Lib)) PlunTmp = M->Zapich;
    PlunTmpToEdit(Tindex, Pindex);
    ShownPID = Pindex;
}

// SetPlungeControls unchecks every button, so a stored method that is disabled or above 3 leaves
// none checked; EditToPlunTmp relies on that.
void TToolMatLibDialog::PlunTmpToEdit(int32_t Tindex, int Pindex) {
    SetPlungeControls(Tindex, Pindex);
    if (Pindex < 0 || Pindex > 5) return;
    const TToolPlunge& P = PlunTmp[size_t(Pindex)];
    TRadioButton* btn[4] = {RbtnToolVert, RBtnToolTang, RBtnToolRamp, RBtnToolSpiral};
    if (P.Method <= 3 && btn[P.Method]->Enabled) btn[P.Method]->Click();
    ChBoxToolTgIn->Checked = P.TangEntry;
    ChBoxToolTgOut->Checked = P.TangExit;
    ChBoxToolFromCenter->Checked = P.TangCenter;
    EditToolTangRad->Text = Num(P.TangRad);
    EditToolTangAngle->Text = Num(P.TangAngle);
    EditToolRampAngle->Text = Num(P.RampAngle);
    EditToolRampLength->Text = Num(P.RampLength);
    EditToolSpiralPitch->Text = Num(P.SpiralPitch);
    EditToolSpiralRad->Text = Num(P.SpiralRad);
    EditToolSpiralAngle->Text = Num(P.SpiralAngle);
    // The checkbox shows the inverse of SpiralDownStep.
    ChBoxToolSpiralupward->Checked = !P.SpiralDownStep;
    SbtnToolSpiralRadUnits->Caption = P.SpiralRadPercent ? "[%]" : "[mm]";
    // A single field shows either the percentage or the mm/s value, according to FeedPercent.
    EditToolPlungeFeed->Text = Num(P.FeedPercent ? P.FeedPct : P.FeedTime);
    RBtnToolFeedPercent->Checked = P.FeedPercent;
    RBtnToolFeedTime->Checked = !P.FeedPercent;
    ShownPID = Pindex;
    SetPlungeType(Pindex, P.Method);
}

// Starts from the stored object and reads every method's fields, not just the visible one's. The
// first field that does not read returns false with nothing kept.
bool TToolMatLibDialog::EditToPlunTmp(int Pid) {
    TToolPlunge P = Pid >= 0 && Pid <= 5 ? PlunTmp[size_t(Pid)] : TToolPlunge{};
    // No button checked: the tool type forbids the stored method (or every method); the
    // stored one stays rather than turning into a vertical plunge nobody chose.
    if (RbtnToolVert->Checked) P.Method = 0;
    else if (RBtnToolTang->Checked) P.Method = 1;
    else if (RBtnToolRamp->Checked) P.Method = 2;
    else if (RBtnToolSpiral->Checked) P.Method = 3;
    if (!Real(EditToolTangRad, LabToolTangRad, P.TangRad) || !Real(EditToolTangAngle, LabToolTangAngle, P.TangAngle))
        return false;
    P.TangEntry = ChBoxToolTgIn->Checked;
    P.TangExit = ChBoxToolTgOut->Checked;
    P.TangCenter = ChBoxToolFromCenter->Checked;
    if (!Real(EditToolRampAngle, LabToolRampAngle, P.RampAngle) ||
        !Real(EditToolRampLength, LabToolRampLength, P.RampLength) ||
        !Real(EditToolSpiralPitch, LabToolSpiralPitch, P.SpiralPitch) ||
        !Real(EditToolSpiralAngle, LabToolSpiralAngle, P.SpiralAngle) ||
        !Real(EditToolSpiralRad, LabToolSpiralRad, P.SpiralRad))
        return false;
    P.SpiralDownStep = !ChBoxToolSpiralupward->Checked;
    P.SpiralRadPercent = SbtnToolSpiralRadUnits->Caption == "[%]";
    P.FeedPercent = RBtnToolFeedPercent->Checked;
    // The value goes into FeedPct or FeedTime, according to the radio just read.
    if (!Real(EditToolPlungeFeed, LabToolPlungeFeed, P.FeedPercent ? P.FeedPct : P.FeedTime)) return false;
    // No plunge object shown yet in this showing: the page is checked, nothing is kept.
    if (Pid < 0 || Pid > 5) return true;
    PlunTmp[size_t(Pid)] = P;
    return true;
}

void TToolMatLibDialog::PlunTmpToMat(int32_t Tid, int32_t Mid, int Lib) {
    // All six plunge objects are copied together.
    if (TMaterial* M = PageMaterial(Tid, Mid, Lib)) M->Zapich = PlunTmp;
}

void TToolMatLibDialog::TabControlPlungeChange() {
    // Only inputs that hold a selected node's plunge object are checked and kept; with no
    // node selected or no object shown yet they hold no record's values (empty, or left
    // from an earlier showing), and refusing them would only puzzle the user.
    if (SelPar >= 0 && ShownPID >= 0) {
        // The object shown is stored as it is left: a field that does not read keeps it.
        if (TabControlToolPlunge->ActivePageIndex != ShownPID && !TakeShownPage()) {
            TabControlToolPlunge->ActivePageIndex = ShownPID;
            return;
        }
        // One that does not read was named: the user stays on it with what was typed.
        if (!EditToPlunTmp(ShownPID)) {
            TabControlToolPlunge->ActivePageIndex = ShownPID;
            return;
        }
    }
    // Both the selection and the shown object follow the new tab before it is filled.
    SelPID = ShownPID = TabControlToolPlunge->ActivePageIndex;
    PlunTmpToEdit(SelTID, SelPID);
}

// Exactly one group is visible for a method from 0 to 3; any other method hides all four.
void TToolMatLibDialog::SetPlunge(int Method) {
    GrBoxToolPlungeVert->Visible = Method == 0;
    GrBoxToolPlungeTang->Visible = Method == 1;
    GrBoxToolPlungeRamp->Visible = Method == 2;
    GrBoxToolPlungeSpiral->Visible = Method == 3;
    SetPlungeType(TabControlToolPlunge->ActivePageIndex, Method);
}

void TToolMatLibDialog::SetPlungeType(int Pid, int Method) { ShowPlungeMethod(*this, *ImgToolPlunge, Pid, Method); }

// Unreadable text returns the last diameter that read, so the helix-hole conversions keep working
// while the user types.
Extended TToolMatLibDialog::LowerDiameter() {
    Extended ds = 0;
    if (Parse(EditToolDSpodni, ds)) LastDs = ds;
    return LastDs;
}

void TToolMatLibDialog::SpiralRadToHoleRad() { HelixToHoleDiameter(*this, LowerDiameter()); }

void TToolMatLibDialog::HoleRadToSpiralRad() { HoleToHelixDiameter(*this, LowerDiameter()); }

// The unit flag lives in PlunTmp and reaches the material only through PlunTmpToMat.
void TToolMatLibDialog::SbtnSpiralRadUnitsClick() {
    if (SelTID < 0 || size_t(SelTID) >= ToolLibTmp.size() || SelPID < 0 || SelPID > 5) return;
    SwitchLengthUnit(*SbtnToolSpiralRadUnits, *EditToolSpiralRad, PlunTmp[size_t(SelPID)].SpiralRadPercent,
                     ToolLibTmp[size_t(SelTID)].Tool.SpodniPrumer, *LabToolDSpodni, Num);
}

// Outputs.

void TToolMatLibDialog::OutsToEdit(int32_t Tid, int32_t Mid, int Lib) {
    ShowPage(3);
    const TMaterial* M = PageMaterial(Tid, Mid, Lib);
    if (!M) return;
    OutsToInputs(*this, M->Vystup);
}

// Builds fresh outputs and reads them in order; a refusal leaves the material's outputs unchanged.
bool TToolMatLibDialog::EditToOuts(int32_t Tid, int32_t Mid, int Lib) {
    TToolOutputs O;
    O.LaserUse = ChBoxToolLaser->Checked;
    if (!Trunc(EditToolLaserTime, LabToolLaserTime, O.LaserTime)) return false;
    const int c = CBoxToolCoolantType->ItemIndex;
    // Indexes 1–3 map to a coolant type; 0 or -1 (nothing chosen) becomes Zadne.
    O.CoolantType = c >= 1 && c <= 3 ? TChlaz(c) : Zadne;
    if (!Trunc(EditToolChlazTime, LabToolChlazTime, O.CoolantTime)) return false;
    O.CoolantRapid = ChBoxToolCoolCross->Checked;
    O.OfukUse = ChBoxToolOfukUse->Checked;
    // The count must read as a whole number, while the times are truncated.
    if (!Int(EditToolOfukCount, LabToolOfukCount, O.OfukCount)) return false;
    if (!Trunc(EditToolOfukTime, LabToolOfukTime, O.OfukTime)) return false;
    // With no material the page is only checked.
    if (TMaterial* M = PageMaterial(Tid, Mid, Lib)) M->Vystup = O;
    return true;
}
