#include "tools/ToolShapeCheck.h"

#include <cmath>
#include <string>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/NumText.h"
#include "core/SetCfg.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"

namespace {

// The value of an enabled field as typed; 0 for a disabled one (the type gives it none).
// False when it does not read: that field names itself.
[[nodiscard]] bool Value(const TEdit* E, Extended& V) {
    V = 0;
    if (!E->Enabled) return true;
    const TNumberRule* R = NumberRuleOf(E);
    if (R && R->IsBlank(E->Text)) return true;
    return R ? R->Number(E->Text, V) : StrToExtCalc(E->Text, V, false);
}

bool AsShown(const TToolPageControls& C, const TTool* T) {
    if (!T) return false;
    return C.CboxToolTType->ItemIndex == T->ToolType && C.EditToolDSpodni->Text == CfgRegionalReal(T->SpodniPrumer) &&
           C.EditToolR->Text == CfgRegionalReal(T->Radius) && C.EditToolU->Text == CfgRegionalReal(T->UhelSpicky) &&
           C.EditToolDHorni->Text == CfgRegionalReal(T->HorniPrumer);
}

}  // namespace

void ShapeIsChecked(TToolPageControls& C, std::function<const TTool*()> Shown) {
    NumberRuleOf(C.EditToolDSpodni)->Checked([&C, Shown = std::move(Shown)](Extended Ds, std::string& Why) {
        const int Type = C.CboxToolTType->ItemIndex;
        // The cylindrical mill has one diameter: its upper one does not count.
        if (Type == 1 || !C.EditToolDHorni->Enabled || !C.EditToolU->Enabled) return true;
        Extended R = 0, U = 0, Dh = 0;
        if (!Value(C.EditToolR, R) || !Value(C.EditToolU, U) || !Value(C.EditToolDHorni, Dh)) return true;
        // A vertical flank may stand on a narrower neck: the bottom cuts.
        if (!(U > 0) || !(U <= 180)) return true;
        const Extended Bottom = Ds + 2 * R * std::cos(U * GeomPi / 360);
        if (!(Dh < Bottom - CoordTol) || AsShown(C, Shown())) return true;
        const Extended Least = std::ceil(Bottom * 1000 - 1e-6L) / 1000;
        Why = "je větší, než dovoluje horní průměr: nástroj se šikmým bokem (pole „" + C.LabToolU->Caption +
              "“ je " + GeneralNumText(U) + "°) se nahoru rozšiřuje, pole „" + C.LabToolDHorni->Caption +
              "“ je ale jen " + MmText(Dh) + ". Zadejte horní průměr alespoň " + MmText(Least) + ", nebo úhel 0 (svislý bok).";
        return false;
    });
}
