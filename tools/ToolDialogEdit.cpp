// The tool dialog moving one layer tool between the working copy and its controls.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FieldRules.h"
#include "platform/Forms.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolFieldText.h"
#include "tools/ToolPageShow.h"
#include "tools/UniRezPod.h"

using ToolField::Parse;
using ToolField::Short3;
using ToolField::Whole;

namespace {

// Layers are numbered 1..ToolLayerCount, the same numbering as CurLayer() (tab index + 1). Every
// move between the working copy and the controls checks this first and does nothing, or returns
// false, outside it.
bool LayerOk(int N) { return N >= 1 && N <= ToolLayerCount; }


// Both the grid cells and the edits are written with this regional formatting. GridRow compares a
// cell's text with this function's output to tell whether the user left a stored value as it was.
std::string Num(Extended V) { return CfgRegionalReal(V); }

// An empty text counts as blank, and so does one that holds only spaces or tabs.
bool Blank(const TEdit* E) { return E->Text.find_first_not_of(" \t") == std::string::npos; }

// E gives no value to take: its rule reads its text as none ("---" of a tool type), or
// it is no input now (hidden or disabled by the tool type). Its stored value stays.
bool GivesNone(const TControl* E) {
    // A control without a number rule falls back to the second test alone: whether it is in force.
    const TNumberRule* R = NumberRuleOf(E);
    return (R && R->IsBlank(E->Text)) || !FieldInForce(*E);
}

// E's value into V; false when E is an input whose text does not read (V kept).
[[nodiscard]] bool Take(const TControl* E, Extended& V) { return Parse(E, V) || GivesNone(E); }
// Round is handed on to Whole. The tool fields pass true, while the technology and output counts
// pass false.
[[nodiscard]] bool TakeWhole(const TControl* E, int32_t& V, bool Round) { return Whole(E, V, Round) || GivesNone(E); }

}  // namespace

// LayPar false shows only the geometry inputs and the TID. True also fills the layer settings and
// the four parameter pages, and ends with the tool type's show/hide pass so that it applies to the
// texts just written.
void TToolDialog::ToolToEdit(int Num, bool LayPar) {
    if (!LayerOk(Num)) return;
    const TTool& T = ToolTmp[Num];
    GeoToInputs(*this, T);
    LabToolTID->Caption = std::to_string(T.TID);
    if (!LayPar) return;
    EditLayVretTime->Text = ::Num(T.VretTime);
    EditLayLaserTime->Text = ::Num(T.LaserTime);
    EditLayLaserTimeOff->Text = ::Num(T.LaserTime2);
    EditLayChlazTime->Text = ::Num(T.ChlazTime);
    EditLayOfukTime->Text = ::Num(T.OfukTime);
    EditLayOfukCount->Text = std::to_string(T.OfukCount);
    // A Chlaz above Proud clicks no button, so the previously shown layer's choice stays selected.
    if (T.Chlaz <= Proud) RBtnLayChlaz[T.Chlaz]->Click();
    ChBoxLayChlazPrejezd->Checked = T.ChlazPrejezd;
    ChBoxLayLaser->Checked = T.UseLaser;
    ChBoxLayOfuk->Checked = T.UseOfuk;
    if (T.VyjezdZapichem <= CyklG63) RBtnLayVyjezd[T.VyjezdZapichem]->Click();
    ChBoxLayBezVyjezdu->Checked = T.BezVyjezdu;
    MemoLayPozn->Lines.clear();
    // The note is split at '\n' and a trailing '\r' is dropped from each line, so "a\r\nb" becomes
    // "a","b". A trailing empty line is not added. A note whose only line is empty still gives one
    // empty memo line.
    for (size_t b = 0;;) {
        const size_t e = T.Poznamka.find('\n', b);
        std::string line = T.Poznamka.substr(b, e == std::string::npos ? std::string::npos : e - b);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (e == std::string::npos) {
            if (!line.empty() || (MemoLayPozn->Lines.empty() && !T.Poznamka.empty())) MemoLayPozn->Lines.push_back(line);
            break;
        }
        MemoLayPozn->Lines.push_back(line);
        b = e + 1;
    }
    // When Obrob is neither value, neither radio is clicked and the previous choice stays.
    if (T.Obrob == CelyObjekt) RBtnLayObject->Click();
    else if (T.Obrob == CelyPruchod) RBtnLayPassage->Click();
    EditLayHloubkaRychloposuvem->Text = ::Num(T.HloubkaRychloposuvem);
    EditLayAngleA->Text = ::Num(T.AngleA);
    ShapeLayColor->Color = Glob.TabLayer[size_t(Num)].Color;
    // The view returns to the first page and plunge object 0, so that the PlungeToEdit call below
    // and the later store by CurPlunge address the same Zapich entry.
    PageControl1->ActivePageIndex = 0;
    CurPlunge = 0;
    TabControlToolPlunge->ActivePageIndex = 0;
    PruchodToEdit(Num);
    TechToEdit(Num);
    PlungeToEdit(Num, 0, *this, ToolTmp);
    OutsToEdit(Num);
    SetToolTypeControls(T.ToolType);
}

// Each read runs even after an earlier one failed, because the Take call stands before '&& All'.
// Every readable field is therefore stored, and the result only says whether all of them were.
bool TToolDialog::EditToTool(int Num, bool LayPar) {
    if (!LayerOk(Num)) return false;
    TTool& T = ToolTmp[Num];
    bool All = true;
    const auto real = [&All](const TControl* E, Extended& F) { All = Take(E, F) && All; };
    const auto whole = [&All](const TControl* E, int32_t& F) { All = TakeWhole(E, F, true) && All; };
    T.JmNastroje = EditToolJmNastroje->Text;
    T.MatNastroje = EditToolMatNastroje->Text;
    // With no item selected (ItemIndex -1), the stored tool type stays.
    if (CboxToolTType->ItemIndex >= 0) T.ToolType = CboxToolTType->ItemIndex;
    // A tool type's "---" gives no value: the field keeps its own.
    whole(EditToolTnum, T.Tnum);
    whole(EditToolDnum, T.Dnum);
    real(EditToolDSpodni, T.SpodniPrumer);
    real(EditToolR, T.Radius);
    real(EditToolU, T.UhelSpicky);
    // Unlike the other fields, an empty cone height is stored as 0 instead of keeping the old
    // value.
    if (Blank(EditToolV)) T.VyskaKuzele = 0;  // the cone height is optional: none given is none
    else real(EditToolV, T.VyskaKuzele);
    real(EditToolDHorni, T.HorniPrumer);
    real(EditToolBrit, T.DelkaBritu);
    whole(EditToolPocetBritu, T.PocetBritu);
    if (LayPar) {
        real(EditLayVretTime, T.VretTime);
        real(EditLayLaserTime, T.LaserTime);
        real(EditLayChlazTime, T.ChlazTime);
        real(EditLayOfukTime, T.OfukTime);
        whole(EditLayOfukCount, T.OfukCount);
        // When no radio is checked, the stored Chlaz stays; the same holds for VyjezdZapichem
        // below.
        for (int i = 0; i < 4; ++i)
            if (RBtnLayChlaz[i]->Checked) T.Chlaz = TChlaz(i);
        T.ChlazPrejezd = ChBoxLayChlazPrejezd->Checked;
        T.UseLaser = ChBoxLayLaser->Checked;
        T.UseOfuk = ChBoxLayOfuk->Checked;
        for (int i = 0; i < 4; ++i)
            if (RBtnLayVyjezd[i]->Checked) T.VyjezdZapichem = TVyjezd(i);
        T.BezVyjezdu = ChBoxLayBezVyjezdu->Checked;
        std::string memo;
        // The lines are joined with "\r\n", which is the separator ToolToEdit splits on again.
        for (size_t i = 0; i < MemoLayPozn->Lines.size(); ++i) memo += (i ? "\r\n" : "") + MemoLayPozn->Lines[i];
        T.Poznamka = memo;
        if (RBtnLayObject->Checked) T.Obrob = CelyObjekt;
        if (RBtnLayPassage->Checked) T.Obrob = CelyPruchod;
        // The depth is stored without its sign, so a typed -5 is kept as 5.
        if (Parse(EditLayHloubkaRychloposuvem, T.HloubkaRychloposuvem))
            T.HloubkaRychloposuvem = std::fabs(T.HloubkaRychloposuvem);
        else All = GivesNone(EditLayHloubkaRychloposuvem) && All;
        real(EditLayAngleA, T.AngleA);
        All = EditToPruchod(Num) && All;
    }
    All = EditToToolTech(Num) && All;
    // Only the plunge object now shown (CurPlunge) is stored; the other five entries stay as they
    // are in the working copy.
    All = EditToToolPlunge(Num, CurPlunge, *this, ToolTmp) && All;
    return EditToToolOuts(Num) && All;
}

// The result is false when TakeFields fails, and then EditToTool does not run. Otherwise
// EditToTool stores the layer and reports whether every field was taken.
bool TToolDialog::TakeTool(int La, bool LayPar) {
    if (!TakeFields()) return false;
    if (EditToTool(La, LayPar)) return true;
    // Every field in force has its rule, read just now: one that still does not read is
    // the dialog's own fault, told all the same rather than taken as the old value.
    WriteLog("Err:Tool dialog fields not taken (La:" + std::to_string(La) + ")");
    MessageDlg(FieldsNotTakenText, TMsgDlgType::mtError, mbOK);
    return false;
}

void TToolDialog::TechToEdit(int Tindex) {
    if (LayerOk(Tindex)) TechToInputs(*this, ToolTmp[Tindex].Material.Tech);
}

bool TToolDialog::EditToToolTech(int Tindex) {
    if (!LayerOk(Tindex)) return false;
    // Each TakeWhole below passes Round false, so a fractional count is not rounded here.
    TToolTech& T = ToolTmp[Tindex].Material.Tech;
    // A field the tool type disables is no input: its record value stays.
    bool All = true;
    auto whole = [&All](const TEdit* E, int32_t& F) {
        if (E->Enabled) All = TakeWhole(E, F, false) && All;
    };
    auto real = [&All](const TEdit* E, Extended& F) {
        if (E->Enabled) All = Take(E, F) && All;
    };
    whole(EditToolMaxSpindlePower, T.MaxPwr);
    whole(EditToolMaxSpindleSpeed, T.MaxN);
    whole(EditToolN, T.N);
    real(EditToolVc, T.Vc);
    real(EditToolFz, T.Fz);
    real(EditToolFn, T.Fn);
    real(EditToolVf, T.Vf);
    // When none of the three radios is checked, the stored Method stays.
    if (RbtnToolBothMill->Checked) T.Method = 0;
    else if (RBtnToolClimbMill->Checked) T.Method = 1;
    else if (RBtnToolConvMill->Checked) T.Method = 2;
    real(EditToolAp, T.Ap);
    real(EditToolAe, T.Ae);
    return All;
}

// Controls are looked up by name in Frm, so the same code can fill another form; a name Frm lacks
// is skipped. PIndex selects one of the six plunge objects of Zapich.
void TToolDialog::PlungeToEdit(int Tindex, int PIndex, TForm& Frm, const TToolArr& ToolArr) {
    if (!LayerOk(Tindex) || PIndex < 0 || PIndex > 5) return;
    const TToolPlunge& P = ToolArr[Tindex].Material.Zapich[size_t(PIndex)];
    auto* vert = Frm.Find<TRadioButton>("RbtnToolVert");
    auto* tang = Frm.Find<TRadioButton>("RBtnToolTang");
    auto* ramp = Frm.Find<TRadioButton>("RBtnToolRamp");
    auto* heli = Frm.Find<TRadioButton>("RBtnToolSpiral");
    if (!vert || !tang || !ramp || !heli) return;
    // There is one row per plunge object and one column per method, in the order vertical,
    // tangential, ramp, spiral. For example, object 0 enables only vertical and spiral.
    static const bool Ena[6][4] = {{true, false, false, true}, {true, false, true, true}, {true, true, true, true},
                                   {true, false, true, true},  {true, true, true, true},  {true, false, true, false}};
    TRadioButton* btn[4] = {vert, tang, ramp, heli};
    const char* const boxes[4] = {"GrBoxToolPlungeVert", "GrBoxToolPlungeTang", "GrBoxToolPlungeRamp",
                                  "GrBoxToolPlungeSpiral"};
    for (int m = 0; m < 4; ++m) btn[m]->Enabled = Ena[PIndex][m];
    // A Method above 3 leaves the method buttons and group boxes as they were.
    if (P.Method <= 3) {
        const bool changed = !btn[P.Method]->Checked;
        for (int m = 0; m < 4; ++m) btn[m]->Checked = m == P.Method;
        for (int m = 0; m < 4; ++m)
            if (auto* b = Frm.Find<TControl>(boxes[m])) b->Visible = m == P.Method;
        // SetPlunge runs only on this dialog and only when the method differs from the one already
        // checked.
        if (changed && &Frm == this) SetPlunge(P.Method);
    }
    auto set = [&](const char* Name, const std::string& Text) {
        if (auto* c = Frm.Find<TControl>(Name)) c->Text = Text;
    };
    auto check = [&](const char* Name, bool On) {
        if (auto* c = Frm.Find<TControl>(Name)) c->Checked = On;
    };
    if (&Frm == this) FeedPercentShown = P.FeedPercent;
    check("RBtnToolFeedPercent", P.FeedPercent);
    check("RBtnToolFeedTime", !P.FeedPercent);
    set("EditToolPlungeFeed", Num(P.FeedPercent ? P.FeedPct : P.FeedTime));
    set("EditToolRampAngle", Num(P.RampAngle));
    set("EditToolRampLength", Num(P.RampLength));
    if (auto* u = Frm.Find<TControl>("SbtnToolSpiralRadUnits")) u->Caption = P.SpiralRadPercent ? "[%]" : "[mm]";
    set("EditToolSpiralRad", Num(P.SpiralRad));
    set("EditToolSpiralPitch", Num(P.SpiralPitch));
    set("EditToolSpiralAngle", Num(P.SpiralAngle));
    // The checkbox means upward, so it shows the inverse of SpiralDownStep.
    check("ChBoxToolSpiralupward", !P.SpiralDownStep);
    check("ChBoxToolSpiralLeft", P.SpiralLeft);
    check("ChBoxTgIn", P.TangEntry);
    check("ChBoxTgOut", P.TangExit);
    check("ChBoxFromCenter", P.TangCenter);
    set("EditTangRad", Num(P.TangRad));
    set("EditTangAngle", Num(P.TangAngle));
    check("ChBoxIgnoreDepthDiv", P.IgnoreDepthDiv);
    // The hole diameter is worked out again from the spiral radius just shown and this dialog's
    // lower diameter.
    SpiralRadToHoleRad();
}

bool TToolDialog::EditToToolPlunge(int TIndex, int PIndex, TForm& Frm, TToolArr& ToolArr) {
    if (!LayerOk(TIndex) || PIndex < 0 || PIndex > 5) return false;
    TToolPlunge& P = ToolArr[TIndex].Material.Zapich[size_t(PIndex)];
    auto checked = [&](const char* Name) {
        const TControl* c = Frm.Find<TControl>(Name);
        return c && c->Checked;
    };
    const char* const methods[4] = {"RbtnToolVert", "RBtnToolTang", "RBtnToolRamp", "RBtnToolSpiral"};
    // The first checked method button wins; when none is checked, the stored Method stays.
    for (int m = 0; m < 4; ++m)
        if (checked(methods[m])) {
            P.Method = uint8_t(m);
            break;
        }
    bool All = true;
    if (const TControl* feed = Frm.Find<TControl>("EditToolPlungeFeed")) {
        // The typed feed goes to FeedPct or to FeedTime by the unit radio now checked; the other
        // value is not touched.
        P.FeedPercent = checked("RBtnToolFeedPercent");
        All = Take(feed, P.FeedPercent ? P.FeedPct : P.FeedTime);
    }
    auto real = [&](const char* Name, Extended& F) {
        if (const TControl* e = Frm.Find<TControl>(Name)) All = Take(e, F) && All;
    };
    real("EditToolRampAngle", P.RampAngle);
    real("EditToolRampLength", P.RampLength);
    real("EditToolSpiralPitch", P.SpiralPitch);
    real("EditToolSpiralAngle", P.SpiralAngle);
    real("EditToolSpiralRad", P.SpiralRad);
    // This is the inverse of the upward checkbox, as in PlungeToEdit.
    P.SpiralDownStep = !checked("ChBoxToolSpiralupward");
    P.SpiralLeft = checked("ChBoxToolSpiralLeft");
    real("EditTangRad", P.TangRad);
    real("EditTangAngle", P.TangAngle);
    P.TangEntry = checked("ChBoxTgIn");
    P.TangExit = checked("ChBoxTgOut");
    P.TangCenter = checked("ChBoxFromCenter");
    P.IgnoreDepthDiv = checked("ChBoxIgnoreDepthDiv");
    return All;
}

void TToolDialog::OutsToEdit(int Tindex) {
    if (LayerOk(Tindex)) OutsToInputs(*this, ToolTmp[Tindex].Material.Vystup);
}

bool TToolDialog::EditToToolOuts(int Tindex) {
    if (!LayerOk(Tindex)) return false;
    TToolOutputs& O = ToolTmp[Tindex].Material.Vystup;
    // Whole seconds: the outputs are switched by the machine's dwell in seconds (the
    // fields' rules take no fraction).
    bool All = true;
    auto secs = [&All](const TEdit* E, Extended& F) {
        Extended v = 0;
        // The fraction is cut off, not rounded: 2.7 is stored as 2.
        if (Parse(E, v)) F = std::trunc(v);
        else All = GivesNone(E) && All;
    };
    O.LaserUse = ChBoxToolLaser->Checked;
    secs(EditToolLaserTime, O.LaserTime);
    // Only indexes 0..3 map to a coolant type; no selection keeps the stored type.
    if (CBoxToolCoolantType->ItemIndex >= 0 && CBoxToolCoolantType->ItemIndex <= 3)
        O.CoolantType = TChlaz(CBoxToolCoolantType->ItemIndex);
    secs(EditToolChlazTime, O.CoolantTime);
    O.CoolantRapid = ChBoxToolCoolCross->Checked;
    O.OfukUse = ChBoxToolOfukUse->Checked;
    // The blow count is taken without rounding, like the technology counts.
    All = TakeWhole(EditToolOfukCount, O.OfukCount, false) && All;
    secs(EditToolOfukTime, O.OfukTime);
    return All;
}

namespace {
// Feeds are kept per second and shown per minute when the speed unit is MmPerMin, so a stored 2
// appears as 120.
Extended FeedShown(Extended V) { return Glob.SpolParObr.VelUnit == MmPerMin ? V * 60 : V; }

// Column 0 keeps the row labels "1.", "2." and so on. Every other cell is emptied, and the cell
// colours are dropped.
void ClearGrid(TStringGrid& G) {
    G.CellColors.clear();
    for (int c = 0; c < G.ColCount(); ++c)
        for (int r = 0; r < G.RowCount(); ++r) G.Cells[size_t(c)][size_t(r)] = c == 0 ? std::to_string(r + 1) + "." : "";
}

// A complete grid row in storage units; false when it does not read. A cell left as
// Old's value is shown keeps that exact value.
[[nodiscard]] bool GridRow(const TStringGrid& G, int R, TPruchod& P, const TPruchod* Old = nullptr) {
    // Column 1 is the depth, 2 the plunge feed ("?" stands for -1), 3 the feed and 4 the speed. A
    // depth, feed or speed below -CoordTol rejects the row; the plunge feed is not checked for
    // sign.
    auto cell = [&](int C) { return G.Cells[size_t(C)][size_t(R)]; };
    auto num = [&](int C, Extended& V) {
        Extended x = 0;
        if (!StrToExtCalc(cell(C), x, false) || !std::isfinite(x)) return false;
        V = x;
        return true;
    };
    Extended d = 0, z = 0, f = 0, s = 0;
    if (!num(1, d)) return false;
    if (cell(2) == "?") z = -1;
    else if (!num(2, z)) return false;
    if (!num(3, f) || !num(4, s)) return false;
    if (d < -CoordTol || f < -CoordTol || s < -CoordTol) return false;
    const bool perMin = Glob.SpolParObr.VelUnit == MmPerMin;
    P.Hloubka = d;
    // Per-minute input is divided by 60 into storage units, while the -1 of "?" stays -1.
    P.Zapich = perMin && z > 0 ? z / 60 : z;
    P.Posuv = perMin ? f / 60 : f;
    P.Otacky = s;
    // Showing a value through the regional format may round it. When a cell's text still equals
    // what Old would show, Old's exact value is kept instead of the value parsed from the text, so
    // a row that was only shown loses no precision.
    if (Old && Old->Hloubka > -CoordTol) {
        if (cell(1) == ::Num(Old->Hloubka)) P.Hloubka = Old->Hloubka;
        if (Old->Zapich != -1 && cell(2) == ::Num(FeedShown(Old->Zapich))) P.Zapich = Old->Zapich;
        if (cell(3) == ::Num(FeedShown(Old->Posuv))) P.Posuv = Old->Posuv;
        if (cell(4) == ::Num(Old->Otacky)) P.Otacky = Old->Otacky;
    }
    return true;
}
}  // namespace

void TToolDialog::PruchodToEdit(int Num) {
    if (!LayerOk(Num)) return;
    TStringGrid& G = *StrGridLayParam;
    ClearGrid(G);
    const TTool& T = ToolTmp[Num];
    for (int i = 1; i <= MaxPruchod; ++i) {
        const TPruchod& P = T.Pruchod[i];
        // Passes at or below -CoordTol, and NaN depths, are unused and leave their row empty.
        if (!(P.Hloubka > -CoordTol)) continue;
        const size_t r = size_t(i - 1);
        G.Cells[1][r] = ::Num(P.Hloubka);
        G.Cells[2][r] = P.Zapich == -1 ? "?" : ::Num(FeedShown(P.Zapich));
        G.Cells[3][r] = ::Num(FeedShown(P.Posuv));
        G.Cells[4][r] = ::Num(P.Otacky);
    }
}

bool TToolDialog::EditToPruchod(int Num) {
    if (!LayerOk(Num)) return false;
    TTool& T = ToolTmp[Num];
    // Old is copied before the reset below, because GridRow compares against it to keep the exact
    // stored values.
    const auto Old = T.Pruchod;
    // Every pass is first marked unused, so any row that is not read stays empty in the working
    // copy.
    for (int i = 1; i <= MaxPruchod; ++i) T.Pruchod[i] = TPruchod{-1, -1, NoFeedValue, NoSpeedValue};
    const TStringGrid& G = *StrGridLayParam;
    // Grid row r holds pass r + 1.
    const int Rows = std::min(MaxPruchod, G.RowCount());
    for (int r = 0; r < Rows; ++r) {
        TPruchod P;
        if (GridRow(G, r, P, &Old[size_t(r + 1)])) {
            T.Pruchod[r + 1] = P;
            continue;
        }
        // The table ends at its first empty row; a row typed there or after it is lost.
        for (int e = r; e < Rows; ++e)
            for (int c = 1; c < G.ColCount(); ++c)
                if (G.Cells[size_t(c)][size_t(e)].find_first_not_of(" \t") != std::string::npos) return false;
        // An unreadable row with nothing typed at or after it ends the table normally. Passes read
        // before it stay stored even when false is returned.
        return true;
    }
    return true;
}

void TToolDialog::BtnLayConstIncrementClick() {
    WriteLog("Usr:Incremental pass table");
    // The table is the increment's own input (its first depth may be empty, the rows
    // between the first and the last hold anything); every other field is stored first.
    if (!TakeFields(nullptr, StrGridLayParam)) return;
    // TakeFields ran with the grid excluded, so the table's own content is what is read below.
    const int L = CurLayer();
    // Every field but the table was read just now; the table may hold anything between
    // its first and last rows, and is written anew from them below.
    (void)EditToTool(L, true);
    TPruchod last;
    int k = -1;
    // The search runs from row MaxPruchod - 2 upward. The last readable row found supplies the
    // final depth and the feed, plunge and speed values that every pass gets.
    for (int r = MaxPruchod - 2; r >= 0; --r)
        if (GridRow(*StrGridLayParam, r, last)) {
            k = r;
            break;
        }
    // At least two rows are needed, so when the last readable row is the first one, nothing
    // changes.
    if (k <= 0) return;
    Extended d0 = 0;
    if (!StrToExtCalc(StrGridLayParam->Cells[1][0], d0, false) || !std::isfinite(d0)) d0 = 0;
    TTool& T = ToolTmp[L];
    for (int i = 0; i <= k; ++i) {
        TPruchod& P = T.Pruchod[i + 1];
        // Given a first depth d0 = 2, a last depth of 10 and k = 4, the passes are 2, 4, 6, 8, 10.
        // With no usable d0 and the same last row, 10*(i+1)/5 also gives 2, 4, 6, 8, 10.
        P.Hloubka = d0 >= CoordTol ? d0 + (last.Hloubka - d0) * i / k : last.Hloubka * (i + 1) / (k + 1);
        P.Zapich = last.Zapich;
        P.Posuv = last.Posuv;
        P.Otacky = last.Otacky;
    }
    // Showing the layer again rewrites the grid from the passes and returns to the first page and
    // plunge object 0.
    ToolToEdit(L, true);
}

void TToolDialog::BtnLayClearTabClick() {
    WriteLog("Usr:Delete pass table");
    // Only the grid is cleared; the working copy changes once the table is stored.
    ClearGrid(*StrGridLayParam);
}

void TToolDialog::SetToolTypeControls(int Index) {
    // A type index outside Glob.MillToolType leaves the controls as they are.
    if (Index < 0 || size_t(Index) >= Glob.MillToolType.size()) return;
    ShowTypeFields(*this, Glob.MillToolType[size_t(Index)], Index, *ImgToolGeo);
}

void TToolDialog::ShowPlungeControls(int Obj, int Method) { ShowPlungeMethod(*this, *ImgPlunge, Obj, Method); }

Extended TToolDialog::LowerDiameter() const {
    Extended ds = 0;
    // An unreadable field gives 0 here, not the stored diameter.
    return Parse(EditToolDSpodni, ds) ? ds : 0;
}

void TToolDialog::SpiralRadToHoleRad() { HelixToHoleDiameter(*this, LowerDiameter()); }

void TToolDialog::HoleRadToSpiralRad() { HoleToHelixDiameter(*this, LowerDiameter()); }

void TToolDialog::UnitClick(TSpeedButton* Btn, TEdit* Edit, bool& Percent, Extended Ds) {
    // The lower diameter label and the Short3 format are handed to the switch along with Ds.
    SwitchLengthUnit(*Btn, *Edit, Percent, Ds, *LabToolDSpodni, Short3);
}

void TToolDialog::PageControl1DrawTab() {
    TTabSheet* Pages[4] = {TabInfo, TabRezPod, TabZapich, TabVystupy};
    // TabInfo, TabRezPod, TabZapich and TabVystupy follow the order of the flags in RezPodPageErr.
    for (size_t i = 0; i < 4; ++i) Pages[i]->TabColor = RezPodPageErr[i] ? clRed : clDefault;
}

void TToolDialog::FeedUnitSwitch(bool ToPercent) {
    TRadioButton* to = ToPercent ? RBtnToolFeedPercent : RBtnToolFeedTime;
    TRadioButton* from = ToPercent ? RBtnToolFeedTime : RBtnToolFeedPercent;
    Extended v = 0;
    // FeedPercentShown, which PlungeToEdit sets, holds the unit the field now shows.
    if (ToPercent == FeedPercentShown) return;  // already the chosen unit: nothing moves
    if (!Parse(EditToolPlungeFeed, v)) {
        // The field does not read: the unit stays as it was.
        from->Checked = true;
        to->Checked = false;
        return;
    }
    TToolPlunge& P = ToolTmp[CurLayer()].Material.Zapich[size_t(CurPlunge)];
    (ToPercent ? P.FeedTime : P.FeedPct) = v;
    FeedPercentShown = ToPercent;
    EditToolPlungeFeed->Text = Num(ToPercent ? P.FeedPct : P.FeedTime);
}
