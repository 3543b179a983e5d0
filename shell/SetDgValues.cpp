// The settings dialog's controls filled from the settings and the command table, and
// taken back over.
#include <algorithm>
#include <cmath>
#include <map>

#include "commands/UniCom.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/SetCfg.h"
#include "shell/Main.h"
#include "shell/SetDg.h"
#include "shell/SetDgFields.h"

namespace {

// The texts GlobalToEdit wrote: an edit still showing its text leaves its field as it is.
std::map<const TSetDialog*, std::map<std::string, std::string>>& ShownTexts() {
    static std::map<const TSetDialog*, std::map<std::string, std::string>> M;
    return M;
}

// Real and Degrees values go through the regional real formatting. Every other form is shown cut
// to a whole number by the int64_t cast, so 2.7 shows as "2".
std::string NumText(const TSetNum& N) {
    const Extended V = N.Get();
    switch (N.Form) {
        case TNumForm::Real:
        case TNumForm::Degrees:
            return CfgRegionalReal(V);
        default:
            return std::to_string(int64_t(V));
    }
}

// The typed value in the field's own unit (whole numbers rounded halves to even).
Extended Taken(const TSetNum& N, Extended V) {
    // Cut drops the fraction toward zero (-2.7 gives -2), while Whole and Decimals round to
    // nearest (2.5 gives 2, 3.5 gives 4); any other form keeps the typed value.
    switch (N.Form) {
        case TNumForm::Whole:
        case TNumForm::Decimals:
            return std::nearbyint(V);
        case TNumForm::Cut:
            return std::trunc(V);
        default:
            return V;
    }
}

// The first button gets FirstOn and every other radio button under the same parent gets its
// opposite. A missing first button leaves the whole group as it was.
void SetRadioPair(TForm& F, const char* First, bool FirstOn) {
    auto* A = F.Find<TRadioButton>(First);
    if (!A) return;
    // The second button of a pair shares the group box.
    for (TControl* C : A->Parent->Children)
        if (auto* R = dynamic_cast<TRadioButton*>(C)) R->Checked = (R == A) == FirstOn;
}

}  // namespace

// The dialog's record is emptied first, so only texts written in this pass count as untouched in
// EditToGlobal.
void TSetDialog::GlobalToEdit() {
    auto& Shown = ShownTexts()[this];
    Shown.clear();
    for (const TSetNum& N : SetNumFields()) {
        const std::string T = NumText(N);
        Find<TEdit>(N.Edit)->Text = T;
        Shown[N.Edit] = T;
    }
    for (const TSetBool& B : SetBoolFields()) {
        // Controls whose names begin with "RBtn" are radio pairs; rfind at position 0 is a prefix
        // test.
        if (std::string(B.Control).rfind("RBtn", 0) == 0) SetRadioPair(*this, B.Control, *B.Field);
        else Find<TCheckBox>(B.Control)->Checked = *B.Field;
    }
    for (const TSetColour& C : SetColourFields()) Find<TPanel>(C.Shape)->Color = *C.Colour;
    for (const TSetOpacity& O : SetOpacityFields())
        Find<TTrackBar>(O.TrackBar)->Position = int32_t(std::lround(*O.Opacity * 10));
    Find<TComboBox>("CboxTypRastru")->ItemIndex = Glob.GridType;
    // A cursor type above 2 leaves nothing selected (-1). EditToGlobal skips negative indexes, so
    // the stored value then survives.
    Find<TComboBox>("CboxCursorType")->ItemIndex = Glob.CursorType <= 2 ? Glob.CursorType : -1;
    LblBitMapFile->Caption = Glob.BitmapFile;
    Find<TEdit>("EditBakfilesDir")->Text = Glob.BakFilesDir;
    Find<TEdit>("EditGCodeEd")->Text = Glob.GCodeEd;
    const uint8_t Panels[4] = {Glob.ViewPanelOps, Glob.ViewPanelLays, Glob.ViewPanelIcons, Glob.ViewPanelMenu};
    const char* const PanelNames[4] = {"RGroupPanelOps", "RGroupPanelLays", "RGroupPanelIcons", "RGroupPanelMenu"};
    for (int i = 0; i < 4; ++i) Find<TRadioGroup>(PanelNames[i])->ItemIndex = Panels[i] <= 2 ? Panels[i] : -1;
    const char* const Loc[3] = {"RbtnTLocAsk", "RbtnTLocLib", "RbtnTLocFile"};
    for (int i = 0; i < 3; ++i) Find<TRadioButton>(Loc[i])->Checked = Glob.ToolLoc == i;
    // The style is chosen by exact text; with no match the combo keeps its earlier index.
    for (size_t i = 0; i < CboxGuiStyle->Items.size(); ++i)
        if (CboxGuiStyle->Items[i] == Glob.GuiStyle) CboxGuiStyle->ItemIndex = int32_t(i);
    if (MainForm) MainForm->CamOpsToPanel();
}

void TSetDialog::EditToGlobal() {
    const auto& Shown = ShownTexts()[this];
    for (const TSetNum& N : SetNumFields()) {
        const TEdit* E = Find<TEdit>(N.Edit);
        auto It = Shown.find(N.Edit);
        // Skipping a shown text keeps a value that NumText displayed rounded (2.7 shown as "2")
        // from being replaced by its shown form.
        if (It != Shown.end() && It->second == E->Text) continue;  // untouched: the field stays
        // A field with no rule, or whose text the rule rejects, keeps its value. A read value
        // passes Taken and then the clamp: 12.5 in a Whole field with Max 10 becomes 12, then 10.
        Extended V = 0;
        // The field's rule took it (in range, whole where it is whole) or kept the dialog open.
        if (const TNumberRule* R = NumberRuleOf(E); R && R->Read(E->Text, V)) N.Set(std::clamp(Taken(N, V), N.Min, N.Max));
    }
    for (const TSetBool& B : SetBoolFields())
        *B.Field = Find<TControl>(B.Control)->Checked;
    for (const TSetColour& C : SetColourFields()) *C.Colour = Find<TPanel>(C.Shape)->Color;
    // The track bar is read back in tenths: position 4 gives 0.4.
    for (const TSetOpacity& O : SetOpacityFields())
        *O.Opacity = float(Find<TTrackBar>(O.TrackBar)->Position) / 10;
    if (int i = Find<TComboBox>("CboxTypRastru")->ItemIndex; i >= 0) Glob.GridType = i;
    if (int i = Find<TComboBox>("CboxCursorType")->ItemIndex; i >= 0) Glob.CursorType = uint8_t(i);
    Glob.BitmapFile = LblBitMapFile->Caption;
    Glob.BakFilesDir = Find<TEdit>("EditBakfilesDir")->Text;
    Glob.GCodeEd = Find<TEdit>("EditGCodeEd")->Text;
    uint8_t* Panels[4] = {&Glob.ViewPanelOps, &Glob.ViewPanelLays, &Glob.ViewPanelIcons, &Glob.ViewPanelMenu};
    const char* const PanelNames[4] = {"RGroupPanelOps", "RGroupPanelLays", "RGroupPanelIcons", "RGroupPanelMenu"};
    for (int i = 0; i < 4; ++i)
        if (int k = Find<TRadioGroup>(PanelNames[i])->ItemIndex; k >= 0) *Panels[i] = uint8_t(k);
    const char* const Loc[3] = {"RbtnTLocAsk", "RbtnTLocLib", "RbtnTLocFile"};
    // With no button checked ToolLoc stays; if several were checked, the last one wins.
    for (int i = 0; i < 3; ++i)
        if (Find<TRadioButton>(Loc[i])->Checked) Glob.ToolLoc = i;
    Glob.ContGroup = RBtnContGroup->Checked;
    PairsToKeepChoices();
    // The index is checked against the item count before its text is taken.
    if (CboxGuiStyle->ItemIndex >= 0 && size_t(CboxGuiStyle->ItemIndex) < CboxGuiStyle->Items.size())
        Glob.GuiStyle = CboxGuiStyle->Items[size_t(CboxGuiStyle->ItemIndex)];
    CheckGlobalCfg();
    // What is in force now is what the edits show.
    GlobalToEdit();
    MainWindow().SettingsApplied();
}

// Row 0 is left for headings; rows 1 to BuiltInComCount mirror the Prikaz entries of the same
// index.
void TSetDialog::TabCmdToEdit() {
    TStringGrid& G = *StrGridCommands;
    for (int r = 1; r <= BuiltInComCount; ++r) {
        const TPrikaz& P = Prikaz[size_t(r)];
        G.Cells[0][size_t(r)] = P.Orig;
        G.Cells[1][size_t(r)] = P.MenuName;
        G.Cells[2][size_t(r)] = P.User;
        G.Cells[3][size_t(r)] = P.Short;
        G.Cells[4][size_t(r)] = P.RBtnRep ? "A" : "N";
    }
    // TakenShort has one extra slot, so index r matches row r and entry 0 stays empty. It holds
    // the shortcuts as shown when the grid was filled.
    TakenShort.assign(size_t(BuiltInComCount) + 1, std::string());
    for (int r = 1; r <= BuiltInComCount; ++r) TakenShort[size_t(r)] = G.Cells[3][size_t(r)];
}

// Column 0 is shown but never taken back. Any text other than "A" in column 4 clears RBtnRep.
void TSetDialog::EditToTabCmd() {
    const TStringGrid& G = *StrGridCommands;
    for (int r = 1; r <= BuiltInComCount; ++r) {
        TPrikaz& P = Prikaz[size_t(r)];
        P.MenuName = G.Cells[1][size_t(r)];
        P.User = UpCaseStr(G.Cells[2][size_t(r)]);  // aliases compare with the upper-cased input
        P.Short = G.Cells[3][size_t(r)];
        P.RBtnRep = G.Cells[4][size_t(r)] == "A";
    }
}
