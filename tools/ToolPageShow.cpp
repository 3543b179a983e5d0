/*
 * Moves a tool's stored values into the dialog's edits and keeps the plunge page's helix fields in
 * step. The ToInputs functions write reals in the user's number form and counts as whole text;
 * ShowTypeFields then enables, fills or blanks fields by what a tool type gives, and
 * ShowPlungeMethod swaps pictures and shows only the helix fields an object uses. The helix
 * diameter D1 and the hole diameter D2 are tied through the lower diameter Ds, in millimetres or
 * per cent by a button's caption; each writes the other only from a value both fields accept, and
 * D2's rule gets a check built on the same conversion.
 */
#include "tools/ToolPageShow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "tools/ToolFieldText.h"

using ToolField::Parse;
using ToolField::Short3;

void GeoToInputs(TToolPageControls& C, const TTool& T) {
    C.EditToolJmNastroje->Text = T.JmNastroje;
    C.EditToolMatNastroje->Text = T.MatNastroje;
    // A type outside the combo's items shows no choice: with 5 items, a type of 7 or -3 gives -1
    // rather than an index the list lacks.
    C.CboxToolTType->ItemIndex =
        T.ToolType >= 0 && size_t(T.ToolType) < C.CboxToolTType->Items.size() ? T.ToolType : -1;
    C.EditToolTnum->Text = std::to_string(T.Tnum);
    C.EditToolDnum->Text = std::to_string(T.Dnum);
    const std::pair<TEdit*, Extended> reals[] = {{C.EditToolDSpodni, T.SpodniPrumer}, {C.EditToolR, T.Radius},
                                                 {C.EditToolU, T.UhelSpicky},         {C.EditToolV, T.VyskaKuzele},
                                                 {C.EditToolDHorni, T.HorniPrumer},   {C.EditToolBrit, T.DelkaBritu}};
    for (const auto& [E, V] : reals) E->Text = CfgRegionalReal(V);
    C.EditToolPocetBritu->Text = std::to_string(T.PocetBritu);
}

void TechToInputs(TToolPageControls& C, const TToolTech& T) {
    // The unit buttons show the stored flags: "[%]" where a length is a share, "[mm]" where it is
    // not.
    C.SbtnToolApUnits->Caption = T.ApPercent ? "[%]" : "[mm]";
    C.SBtnToolAeUnits->Caption = T.AePercent ? "[%]" : "[mm]";
    C.EditToolMaxSpindlePower->Text = std::to_string(T.MaxPwr);
    C.EditToolMaxSpindleSpeed->Text = std::to_string(T.MaxN);
    C.EditToolN->Text = std::to_string(T.N);
    const std::pair<TEdit*, Extended> reals[] = {{C.EditToolVc, T.Vc}, {C.EditToolFz, T.Fz}, {C.EditToolFn, T.Fn},
                                                 {C.EditToolVf, T.Vf}, {C.EditToolAp, T.Ap}, {C.EditToolAe, T.Ae}};
    for (const auto& [E, V] : reals) E->Text = CfgRegionalReal(V);
    TRadioButton* dir[3] = {C.RbtnToolBothMill, C.RBtnToolClimbMill, C.RBtnToolConvMill};
    // Method 0, 1 or 2 picks both, climb or conventional, in the order BuildTechPage made the
    // buttons; a larger Method leaves the group as it was.
    if (T.Method <= 2) dir[T.Method]->Click();
}

void OutsToInputs(TToolPageControls& C, const TToolOutputs& O) {
    C.ChBoxToolLaser->Checked = O.LaserUse;
    C.EditToolLaserTime->Text = CfgRegionalReal(O.LaserTime);
    // A coolant type past Proud leaves the combo's choice as it was.
    if (O.CoolantType <= Proud) C.CBoxToolCoolantType->ItemIndex = O.CoolantType;
    C.EditToolChlazTime->Text = CfgRegionalReal(O.CoolantTime);
    C.ChBoxToolCoolCross->Checked = O.CoolantRapid;
    C.ChBoxToolOfukUse->Checked = O.OfukUse;
    C.EditToolOfukCount->Text = std::to_string(O.OfukCount);
    C.EditToolOfukTime->Text = CfgRegionalReal(O.OfukTime);
}

void ShowTypeFields(TToolPageControls& C, const TToolType& Ty, int Index, TImage& Img) {
    // One picture per type, by its index; index 6 also relabels B as a maximum depth.
    Img.PictureFile = ProgramDir + "/img/ImgTool" + std::to_string(Index) + ".bmp";
    C.LabToolBrit->Caption = Index == 6 ? "B =  Max. hloubka" : "B  =  Délka břitu";
    // On enables the edit and its label together. A Val of 0 or more presets the text, whole ones
    // cut toward zero and capped at 2e9 (12.7 gives 12, 3e9 gives 2000000000); -2 or less writes
    // "---"; a Val between, such as -1, leaves what the edit holds.
    auto field = [](TEdit* E, TLabel* L, bool On, Extended Val, bool Int) {
        E->Enabled = L->Enabled = On;
        if (Val >= 0) E->Text = Int ? std::to_string(int64_t(std::trunc(std::min<Extended>(Val, 2e9L)))) : ExtToStr(Val);
        else if (Val <= -2) E->Text = "---";
    };
    field(C.EditToolDSpodni, C.LabToolDSpodni, Ty.GeoEnaDSpodni, Ty.GeoValDSpodni, false);
    field(C.EditToolR, C.LabToolR, Ty.GeoEnaR, Ty.GeoValR, false);
    field(C.EditToolU, C.LabToolU, Ty.GeoEnaU, Ty.GeoValU, false);
    field(C.EditToolV, C.LabToolV, Ty.GeoEnaV, Ty.GeoValV, false);
    field(C.EditToolDHorni, C.LabToolDHorni, Ty.GeoEnaDHorni, Ty.GeoValDHorni, false);
    field(C.EditToolBrit, C.LabToolBrit, Ty.GeoEnaBrit, Ty.GeoValBrit, false);
    field(C.EditToolPocetBritu, C.LabToolPocetBritu, Ty.GeoEnaPocetBritu, Ty.GeoValPocetBritu, false);
    field(C.EditToolMaxSpindlePower, C.LabToolMaxSpindlePower, Ty.TechEnaMaxSpPw, Ty.TechValMaxSpPw, true);
    field(C.EditToolMaxSpindleSpeed, C.LabToolMaxSpindleSpeed, Ty.TechEnaMaxSpRev, Ty.TechValMaxSpRev, true);
    field(C.EditToolN, C.LabToolN, Ty.TechEnaN, Ty.TechValN, true);
    field(C.EditToolVc, C.LabToolVc, Ty.TechEnaVc, Ty.TechValVc, false);
    field(C.EditToolFz, C.LabToolFz, Ty.TechEnaFz, Ty.TechValFz, false);
    field(C.EditToolFn, C.LabToolFn, Ty.TechEnaFn, Ty.TechValFn, false);
    field(C.EditToolVf, C.LabToolVf, Ty.TechEnaVf, Ty.TechValVf, false);
    field(C.EditToolAp, C.LabToolAp, Ty.TechEnaAp, Ty.TechValAp, false);
    field(C.EditToolAe, C.LabToolAe, Ty.TechEnaAe, Ty.TechValAe, false);
}

void ShowPlungeMethod(TToolPageControls& C, TImage& Img, int Obj, int Method) {
    const std::string img = ProgramDir + "/img/";
    // D1 shows the helix diameter with its unit button, D2Pitch the hole diameter, the pitch and
    // both direction boxes, Angle the helix angle.
    auto helix = [&](bool D1, bool D2Pitch, bool Angle) {
        for (TControl* c : {static_cast<TControl*>(C.LabToolSpiralRad), static_cast<TControl*>(C.EditToolSpiralRad),
                            static_cast<TControl*>(C.SbtnToolSpiralRadUnits)})
            c->Visible = D1;
        for (TControl* c :
             {static_cast<TControl*>(C.LabToolHoleRad), static_cast<TControl*>(C.EditToolHoleRad),
              static_cast<TControl*>(C.LabToolSpiralPitch), static_cast<TControl*>(C.EditToolSpiralPitch),
              static_cast<TControl*>(C.ChBoxToolSpiralupward), static_cast<TControl*>(C.ChBoxToolSpiralLeft)})
            c->Visible = D2Pitch;
        C.LabToolSpiralAngle->Visible = C.EditToolSpiralAngle->Visible = Angle;
    };
    switch (Method) {
        case 0: Img.PictureFile = img + "ImgPlungeVert.bmp"; break;
        case 1: Img.PictureFile = img + "ImgPlungeTang.bmp"; break;
        case 2: Img.PictureFile = img + "ImgPlungeRamp.bmp"; break;
        // Only the helix touches visibility: object 0 shows D1, D2 and the pitch, 2 and 4 the
        // angle alone, 3 D1 and the angle. Any other object keeps both the picture and the fields
        // as they were.
        case 3:
            if (Obj == 0) {
                Img.PictureFile =
                    img + (C.ChBoxToolSpiralupward->Checked ? "ImgPlungeHelixUpPoint.bmp" : "ImgPlungeHelixDnPoint.bmp");
                helix(true, true, false);
            } else if (Obj == 2 || Obj == 4) {
                Img.PictureFile = img + "ImgPlungeHelixCont.bmp";
                helix(false, false, true);
            } else if (Obj == 3) {
                Img.PictureFile = img + "ImgPlungeHelixPock.bmp";
                helix(true, false, true);
            }
            break;
        default: break;
    }
}

namespace {

// Any caption other than "[mm]" counts as per cent.
bool InMm(const TToolPageControls& C) { return C.SbtnToolSpiralRadUnits->Caption == "[mm]"; }
// In mm the helix's diameter adds to the tool's; in per cent D2 is that share of Ds.
Extended HoleOf(Extended D1, Extended Ds, bool Mm) { return Mm ? D1 + Ds : Ds / 100 * D1; }
// With Ds 10: a D1 of 4 mm gives D2 14, and 14 - 10 gives 4 back; a D1 of 150 % gives D2 15, and
// 15 / (10 / 100) gives 150 again.
Extended HelixOf(Extended D2, Extended Ds, bool Mm) { return Mm ? D2 - Ds : D2 / (Ds / 100); }

// E's number as OK takes it, range and all; false for no number.
[[nodiscard]] bool Takes(const TControl* E, Extended& V) {
    // With no rule the edit is read by Parse alone; with one, a blank text such as "---" is no
    // number even where the rule lets it stand.
    const TNumberRule* R = NumberRuleOf(E);
    if (!R) return Parse(E, V);
    return !R->IsBlank(E->Text) && R->Read(E->Text, V);
}

// V is a value OK takes in E.
bool Fits(const TControl* E, Extended V) {
    const TNumberRule* R = NumberRuleOf(E);
    Extended x = 0;
    // V is tried as the text Short3 makes of it, the text the edit would be given; NaN and
    // infinity never fit.
    return std::isfinite(V) && (!R || R->Read(Short3(V), x));
}

}  // namespace

// Neither diameter writes the other from a value its field would refuse: a D2 of 1e30
// put a D1 no field holds, and OK then named D1, which nobody typed.
void HelixToHoleDiameter(TToolPageControls& C, Extended Ds) {
    Extended d1 = 0;
    // D1 must read and be above 0, and the D2 it gives must fit; otherwise D1's label turns red
    // and D2 keeps its text.
    if (!Takes(C.EditToolSpiralRad, d1) || !(d1 > 0) || !Fits(C.EditToolHoleRad, HoleOf(d1, Ds, InMm(C)))) {
        C.LabToolSpiralRad->Font.Color = clRed;
        return;
    }
    C.LabToolSpiralRad->Font.Color = clDefault;
    C.EditToolHoleRad->Text = Short3(HoleOf(d1, Ds, InMm(C)));
}

void HoleToHelixDiameter(TToolPageControls& C, Extended Ds) {
    Extended d2 = 0;
    // D2 must exceed Ds, mirroring the D1 above 0 asked in the other direction: in mm, D1 = D2 -
    // Ds.
    const bool mm = InMm(C);
    // In per cent the diameter is a share of Ds: without Ds there is nothing to share.
    if (!Takes(C.EditToolHoleRad, d2) || !(d2 > Ds) || (!mm && !(Ds > 0)) ||
        !Fits(C.EditToolSpiralRad, HelixOf(d2, Ds, mm))) {
        C.LabToolHoleRad->Font.Color = clRed;
        return;
    }
    C.LabToolHoleRad->Font.Color = clDefault;
    C.EditToolSpiralRad->Text = Short3(HelixOf(d2, Ds, mm));
}

void HoleDiameterIsChecked(TToolPageControls& C, std::function<Extended()> Ds) {
    // The check keeps C by reference, so the controls must outlive the rule; Ds is asked again at
    // each check, so it follows the lower diameter as it is then.
    NumberRuleOf(C.EditToolHoleRad)->Checked([&C, Ds = std::move(Ds)](Extended V, std::string& Why) {
        const Extended ds = Ds();
        const bool mm = InMm(C);
        Extended d1 = 0;
        // A D1 or Ds that does not read names itself; a D2 that is what D1 gives is no typing.
        if (!Takes(C.EditToolSpiralRad, d1) || !(ds > 0) || std::fabs(V - HoleOf(d1, ds, mm)) < 0.0005L) return true;
        // With Ds 10 a D2 of 8 is refused with Ds shown; a D2 of 14 goes on to the D1 of 4 it
        // gives in mm.
        if (!(V > ds)) {
            Why = "musí být větší než spodní průměr nástroje (" + Short3(ds) + " mm)";
            return false;
        }
        // In per cent, a D2 of 30 with Ds 10 gives a D1 of 300, which the D1 field must take.
        if (!Fits(C.EditToolSpiralRad, HelixOf(V, ds, mm))) {
            Why = "dává průměr šroubovice D1 " + Short3(HelixOf(V, ds, mm)) + ", jaký pole D1 nepřijme";
            return false;
        }
        return true;
    });
}

void SwitchLengthUnit(TSpeedButton& Btn, TEdit& Edit, bool& Percent, Extended Ds, const TLabel& DsLab,
                      std::string (*Format)(Extended)) {
    Extended v = 0;
    // A text that does not read leaves the field, the caption and the flag with no message.
    if (!Parse(&Edit, v)) return;
    // A share of a lower diameter of 0 (a V or ball tool) is 0 mm: it turns into
    // millimetres for the user to type the length the share cannot give. No length is a
    // share of no diameter, and nothing is a share of one that does not read: the
    // diameter is refused and the field, the caption and the flag stay.
    if (!(Ds > 0) && !(Percent && Ds == 0)) {
        MessageDlg(Msg[97] + DsLab.Caption, TMsgDlgType::mtError, mbOK);
        return;
    }
    // With Ds 10, 50 % becomes 5 mm and 5 mm becomes 50 %; Format decides how the result is
    // written.
    if (Percent) {
        Edit.Text = Format(Ds / 100 * v);
        Btn.Caption = "[mm]";
        Percent = false;
    } else {
        Edit.Text = Format(v / (Ds / 100));
        Btn.Caption = "[%]";
        Percent = true;
    }
}
