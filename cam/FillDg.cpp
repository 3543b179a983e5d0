/*
 * The fill-operation dialog: a machining tab plus two plunge tabs for roughing and finishing, and
 * two tool boxes that sit beside the tabs. The constructor builds the controls, gives each number
 * field its range and unit, and wires the events. FormShow fills the controls either from an
 * edited operation's name or from the last choices kept in Glob, then runs Switch and
 * FillShowLaTool and loads each plunge tab from its tool's material. Picking a tool goes through
 * PickToolFromBox and PickOperationTool, which may overwrite a layer's entry in Glob.Tool.
 * ShownLa1/ShownLa2 and TID1/TID2 carry the chosen layers and tools between these calls. OK copies
 * the controls back into Glob and into the tools' plunge records.
 */
#include "cam/FillDg.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "cam/CamOpList.h"
#include "cam/ContourDg.h"
#include "cam/OpFixed.h"
#include "cam/ToolChangesApply.h"
#include "tools/CamToolPick.h"
#include "cam/CamDgShared.h"
#include "core/CommandSteps.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainWindow.h"
#include "core/NumberField.h"
#include "core/NumText.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"
#include "tools/ToolDg.h"
#include "tools/ToolDialog.h"
#include "tools/ToolFieldText.h"

// Set by CreateFillDialog; the destructor clears it only while it still points to the form being
// destroyed.
TFillDialog* FillDialog = nullptr;

namespace {

// A fill parameter row: caption, field, unit.
TEdit* Row(const TRows& P, const char* Name, const char* LabName, TControl* Parent, int Tp, const char* Cap,
           const char* Txt, const char* Unit) {
    // The caption sits four pixels lower than its field so the two texts line up; the field starts
    // at 92 and the unit at 158.
    P.In(Parent).Label(LabName, Cap, 8, Tp + 4, 80);
    TEdit* E = P.In(Parent).Edit(Name, Txt, 92, Tp, 60);
    // The unit label is named after the field plus "Unit"; the constructor finds it again by that
    // name to give the field's rule its unit, so the two names must stay in step.
    P.In(Parent).Label(std::string(Name) + "Unit", Unit, 158, Tp + 4, 36);
    return E;
}
// Tool layers are 1 to ToolLayerCount; 0 and anything above are rejected before Glob.Tool or
// Glob.TabLayer is indexed here.
bool ToolLayer(int La) { return La >= 1 && La <= ToolLayerCount; }

}  // namespace

TFillDialog::TFillDialog() : TForm("FillDialog") {
    Caption = "Výplně objektů";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 696;
    Height = 568;
    const TRows P(*this);
    // The two tool boxes and the picture are placed on the form, not on a tab, so they stay
    // visible on every page.
    PageControl = P.At<TPageControl>("PageControl", 8, 8, 476, 516);
    TTabSheet* Pn = P.In(PageControl).Captioned<TTabSheet>("TabObrab", "Obrábění", 0, 0, 468, 486);
    TTabSheet* TabRough = P.In(PageControl).Captioned<TTabSheet>("TabZapichRough", "Zápich hrubování", 0, 0, 468, 486);
    TTabSheet* TabFin = P.In(PageControl).Captioned<TTabSheet>("TabZapichFin", "Zápich finish", 0, 0, 468, 486);
    PlungeRough.Build(P, TabRough, "Rough", true);
    PlungeFin.Build(P, TabFin, "Fin", false);
    P.In(Pn).Label("LabOpName", "Název", 8, 12, 60);
    EditOpPockName = P.In(Pn).Edit("EditOpPockName", "Výplň objektu1", 80, 8, 200);
    LabOpDepth = P.In(Pn).Label("LabOpDepth", "Hloubka", 8, 44, 66);
    EditDepth = P.In(Pn).Edit("EditDepth", "1", 80, 40, 70);
    LabOpFeed = P.In(Pn).Label("LabOpFeed", "Posuv", 170, 44, 56);
    EditFeed = P.In(Pn).Edit("EditFeed", "1", 230, 40, 70);

    GrBoxFillType = P.In(Pn).Group("GrBoxTyp", " Typ výplní ", 8, 72, 140, 100);
    RBtnMeandr = P.In(GrBoxFillType).Radio("RBtnMeandr", "Meandry", 8, 22, 124, 20);
    RBtnOffset = P.In(GrBoxFillType).Radio("RBtnOffset", "Offsety", 8, 46, 124, 20);
    RbtnSpiral = P.In(GrBoxFillType).Radio("RbtnSpiral", "Spirálně", 8, 70, 124, 20);
    // Hidden, so only meanders or offsets can be chosen, though Switch and FillShowPicture still
    // handle it.
    RbtnSpiral->Visible = false;
    RBtnMeandr->Checked = true;

    GrBoxStrategy = P.In(Pn).Group("GrBoxStrategy", " Strategie ", 156, 72, 302, 152);
    RBtnSingleTool = P.In(GrBoxStrategy).Radio("RBtnSingleTool", "Jedním nástrojem", 8, 22, 280, 20);
    RBtnDoubleTool = P.In(GrBoxStrategy).Radio("RBtnDoubleTool", "Dvěmi nástroji = Zbytkové obrábění", 8, 46, 280, 20);
    RBtnSingleToolErr =
        P.In(GrBoxStrategy).Radio("RBtnSingleToolErr", "Jedním  + rozšířit úzká místa o:", 8, 70, 220, 20);
    EditThinError = P.In(GrBoxStrategy).Edit("EditThinError", "0,03", 230, 68, 34);
    P.In(GrBoxStrategy).Label("LabThinMm", "[mm]", 266, 72, 32);
    // Indented to line up with the radio texts above; the whole-object widening is not tied to a
    // strategy and stays enabled.
    P.In(GrBoxStrategy).Label("LabWide", "Rozšířit celý objekt o:", 26, 98, 200);
    EditAllError = P.In(GrBoxStrategy).Edit("EditAllError", "0,03", 230, 94, 34);
    P.In(GrBoxStrategy).Label("LabAllMm", "[mm]", 266, 98, 32);
    ChBoxCrossing = P.In(GrBoxStrategy).Check("ChBoxCrossing", "Přejezd po dně výplně", 8, 124, 280, 20);
    ChBoxCrossing->Checked = true;
    RBtnSingleTool->Checked = true;

    GrBoxMainFill = P.In(Pn).Group("GrBoxMainFill", " Výplň hlavním nástrojem ", 8, 232, 218, 112);
    EditPresahSrafMm = Row(P, "EditPresahSrafMm", "LabOverlapMain", GrBoxMainFill, 20, "Přesah", "0.1", "[mm]");
    EditPridSrafMm = Row(P, "EditPridSrafMm", "LabAdditionMain", GrBoxMainFill, 50, "Přídavek", "0.05", "[mm]");
    EditUhelSraf = Row(P, "EditUhelSraf", "LabAngleMain", GrBoxMainFill, 80, "Úhel", "90", "[°]");
    GrBoxSmallFill = P.In(Pn).Group("GrBoxSmallFill", " Výplň menším nástrojem ", 234, 232, 218, 112);
    EditSmPresahSraf = Row(P, "EditSmPresahSraf", "LabOverlapSmall", GrBoxSmallFill, 20, "Přesah", "0", "[mm]");
    EditSmPridSraf = Row(P, "EditSmPridSraf", "LabAdditionSmall", GrBoxSmallFill, 50, "Přídavek", "0", "[mm]");
    EditSmUhelSraf = Row(P, "EditSmUhelSraf", "LabAngleSmall", GrBoxSmallFill, 80, "Úhel", "135", "[°]");

    GrBoxFinish = P.In(Pn).Group("GrBoxFinish", " Finish ", 8, 352, 444, 108);
    RBtnSousl = P.In(GrBoxFinish).Radio("RBtnSousl", "Sousledně", 8, 22, 180, 20);
    RBtnNesousl = P.In(GrBoxFinish).Radio("RBtnNesousl", "Nesousledně", 8, 46, 180, 20);
    RBtnSousl->Checked = true;
    ChBox3DCorner = P.In(GrBoxFinish).Check("ChBox3DCorner", "3D vytažení rohů do úhlu", 8, 76, 220, 20);
    Edit3DAngle = P.In(GrBoxFinish).Edit("Edit3DAngle", "170", 232, 74, 60);
    P.In(GrBoxFinish).Label("Lab3DAngleDeg", "[°]", 298, 78, 30);

    GrBoxMainTool = P.Group("GrBoxMainTool", " Hlavní nástroj ", 492, 8, 196, 96);
    ShapeColor = P.In(GrBoxMainTool).At<TPanel>("ShapeColor", 8, 24, 18, 18);
    LabToolName = P.In(GrBoxMainTool).Label("LabToolName", "", 32, 24, 156);
    LabLaName = P.In(GrBoxMainTool).Label("LabLaName", "", 8, 48, 180);
    LabDist = P.In(GrBoxMainTool).Label("LabDist", "", 8, 70, 180);
    GrBoxSmallTool = P.Group("GrBoxSmallTool", " Menší nástroj ", 492, 112, 196, 96);
    ShapeSmallColor = P.In(GrBoxSmallTool).At<TPanel>("ShapeSmallColor", 8, 24, 18, 18);
    LabSmallToolName = P.In(GrBoxSmallTool).Label("LabSmallToolName", "", 32, 24, 156);
    LabSmallLaName = P.In(GrBoxSmallTool).Label("LabSmallLaName", "", 8, 48, 180);
    LabSmallDist = P.In(GrBoxSmallTool).Label("LabSmallDist", "", 8, 70, 180);
    ImgPocket = P.At<TImage>("ImgPocket", 492, 216, 196, 240);
    ImgPocket->Stretch = true;
    BitBtnOK = P.Captioned<TBitBtn>("BitBtnOK", "OK", 492, 494, 94, 30);
    BitBtnOK->ModalResult = mrOk;
    BitBtnOK->Default = true;
    BitBtnCancel = P.Captioned<TBitBtn>("BitBtnCancel", "Zrušit", 594, 494, 94, 30);
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;

    const auto label = [this](const char* Name) { return Find<TLabel>(Name); };
    EditOpPockName->FreeText = true;
    // Depth and feed accept 0 up to MaxDrawCoord.
    NumberField(EditDepth).AtLeast(0).AtMost(MaxDrawCoord).Named(LabOpDepth);
    NumberField(EditFeed).AtLeast(0).AtMost(MaxDrawCoord).Named(LabOpFeed);
    NumberField(EditThinError).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(label("LabThinMm")).Named(RBtnSingleToolErr);
    // A negative widening is allowed, so the object can also be narrowed.
    NumberField(EditAllError).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).UnitOf(label("LabAllMm")).Named(label("LabWide"));
    // Overlaps must be 0 or more; each rule is named by its row's label inside its group box.
    for (const auto& [E, Lab, G] :
         {std::tuple{EditPresahSrafMm, "LabOverlapMain", GrBoxMainFill}, {EditSmPresahSraf, "LabOverlapSmall", GrBoxSmallFill}})
        NumberField(E).AtLeast(0).AtMost(MaxDrawCoord).Named(label(Lab), G);
    // Additions may be negative.
    for (const auto& [E, Lab, G] :
         {std::tuple{EditPridSrafMm, "LabAdditionMain", GrBoxMainFill}, {EditSmPridSraf, "LabAdditionSmall", GrBoxSmallFill}})
        NumberField(E).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(label(Lab), G);
    // Hatch angles accept a full turn either way, -360 to 360.
    for (const auto& [E, Lab, G] :
         {std::tuple{EditUhelSraf, "LabAngleMain", GrBoxMainFill}, {EditSmUhelSraf, "LabAngleSmall", GrBoxSmallFill}})
        NumberField(E).AtLeast(-360).AtMost(360).Named(label(Lab), G);
    // The 3D corner angle is limited to 0 to 180 degrees.
    NumberField(Edit3DAngle).AtLeast(0).AtMost(180).UnitOf(label("Lab3DAngleDeg")).Named(ChBox3DCorner);
    // The unit each row shows beside its field.
    for (TEdit* E : {EditPresahSrafMm, EditPridSrafMm, EditUhelSraf, EditSmPresahSraf, EditSmPridSraf, EditSmUhelSraf})
        NumberRuleOf(E)->UnitOf(label((E->Name + "Unit").c_str()));
    // The fields a strategy uses count while it is chosen, as they are enabled.
    NumberRuleOf(EditThinError)->When(RBtnSingleToolErr);
    // The rest tool's fields count only while the two-tool strategy is chosen, the same radio that
    // makes Switch enable them.
    for (TEdit* E : {EditSmPresahSraf, EditSmPridSraf, EditSmUhelSraf}) NumberRuleOf(E)->When(RBtnDoubleTool);

    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
    // The button's ModalResult closes the window; the click itself only logs.
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    // Every fill-type and strategy radio runs Switch, which also refreshes the picture.
    for (TRadioButton* R : {RBtnMeandr, RBtnOffset, RbtnSpiral, RBtnSingleTool, RBtnDoubleTool, RBtnSingleToolErr})
        R->OnClick = [this] { Switch(); };
    // Crossing changes only which offset picture is shown.
    ChBoxCrossing->OnClick = [this] { FillShowPicture(); };
    // A depth or feed edit reruns FillShowLaTool for the layers shown; for a new operation this
    // applies the tool's cutting data again and refreshes the distance text.
    EditDepth->OnChange = [this] { FillShowLaTool(ShownLa1, ShownLa2); };
    EditFeed->OnChange = [this] { FillShowLaTool(ShownLa1, ShownLa2); };
    // Pressing the group or any control in it opens the tool pick.
    PressPicksTool({GrBoxMainTool, ShapeColor, LabToolName, LabLaName, LabDist}, [this] { GrBoxMainToolMouseDown(); });
    PressPicksTool({GrBoxSmallTool, ShapeSmallColor, LabSmallToolName, LabSmallLaName, LabSmallDist},
                   [this] { GrBoxSmallToolMouseDown(); });
    // Translated texts arrive by key; the key "StrNoUsed" fills StrNotUsed.
    LangRegisterForm("FillDg", this, [this](const std::string& Key, const std::string& Value) {
        if (Key == "StrBadTool") StrBadTool = Value;
        if (Key == "StrDistance") StrDistance = Value;
        if (Key == "StrNoTool") StrNoTool = Value;
        if (Key == "StrNoUsed") StrNotUsed = Value;
    });
    // Brings the enabled and visible states in line with the default radios.
    Switch();
}

TFillDialog::~TFillDialog() {
    LangUnregisterForm(this);
    if (FillDialog != this) return;
    FillDialog = nullptr;
}

namespace {

// The number fields the record keeps, with their texts there.
using TFillText = std::pair<TEdit* TFillDialog::*, std::string TGlob::*>;
// ChoicesToControls and ControlsToChoices walk this same table, so a pair added here is both
// loaded and saved; the texts are copied as they are, without being parsed.
constexpr TFillText FillTexts[] = {
    {&TFillDialog::EditAllError, &TGlob::MeaAllErr},       {&TFillDialog::EditThinError, &TGlob::MeaThinErr},
    {&TFillDialog::EditUhelSraf, &TGlob::MeaHatAngle},     {&TFillDialog::EditPresahSrafMm, &TGlob::MeaHatOver},
    {&TFillDialog::EditPridSrafMm, &TGlob::MeaHatAdd},     {&TFillDialog::EditSmUhelSraf, &TGlob::SmallHatAngle},
    {&TFillDialog::EditSmPresahSraf, &TGlob::SmallHatOver}, {&TFillDialog::EditSmPridSraf, &TGlob::SmallHatAdd}};

}  // namespace

// Both finish radios are set explicitly, so the direction shown always matches Glob.MeaFinSousl.
void TFillDialog::ChoicesToControls() {
    for (const auto& [Edit, Text] : FillTexts) (this->*Edit)->Text = Glob.*Text;
    RBtnSousl->Checked = Glob.MeaFinSousl;
    RBtnNesousl->Checked = !Glob.MeaFinSousl;
}

// Const only for the form; it writes the user's choices into the global Glob.
void TFillDialog::ControlsToChoices() const {
    for (const auto& [Edit, Text] : FillTexts) Glob.*Text = (this->*Edit)->Text;
    Glob.MeaFinSousl = RBtnSousl->Checked;
}

// Enables the fields the chosen fill and strategy use. For example, meander with two tools enables
// both angles and the rest tool's addition and overlap, but not the main addition; offset with one
// tool disables both angles and all rest-tool fields.
void TFillDialog::Switch() {
    const bool Mea = RBtnMeandr->Checked, Two = RBtnDoubleTool->Checked;
    EditThinError->Enabled = RBtnSingleToolErr->Checked;
    EditUhelSraf->Enabled = Mea;
    EditPridSrafMm->Enabled = !Two;
    EditSmUhelSraf->Enabled = Mea && Two;
    EditSmPridSraf->Enabled = Two;
    EditSmPresahSraf->Enabled = Two;
    for (TControl* C : {static_cast<TControl*>(ShapeSmallColor), static_cast<TControl*>(LabSmallLaName),
                        static_cast<TControl*>(LabSmallDist)})
        C->Visible = Two;
    LabSmallToolName->Enabled = Two;
    // With two tools FillShowLaTool writes the rest tool's name; otherwise the "not used" text
    // stands in the swatch's free space, and FillShowLaTool skips the rest box, so that text
    // stays.
    if (Two) {
        LabSmallToolName->Left = LabToolName->Left;  // beside its colour swatch, as the main tool's
    } else {
        LabSmallToolName->Caption = StrNotUsed;
        LabSmallToolName->Left = 40;
    }
    FillShowPicture();
}

// Meander shows picture 1, spiral picture 4, offset with crossing picture 3, and offset without
// crossing picture 2.
void TFillDialog::FillShowPicture() {
    const char* Name = RBtnMeandr->Checked           ? "ImgPocket1.png"
                       : RbtnSpiral->Checked         ? "ImgPocket4.png"
                       : ChBoxCrossing->Checked      ? "ImgPocket3.png"
                                                     : "ImgPocket2.png";
    ImgPocket->PictureFile = Glob.ProgramDir + "/Img/" + Name;
}

// Records the layers shown; later handlers and FormClose read them back.
void TFillDialog::FillShowLaTool(int La1, int La2) {
    ShownLa1 = La1;
    ShownLa2 = La2;
    struct TBox {
        int La;
        TPanel* Shape;
        TLabel *Tool, *Name, *Dist;
        TRadioButton *Climb, *Conv;
        TEdit* Overlap;
        bool Rest;
    } Boxes[] = {{La1, ShapeColor, LabToolName, LabLaName, LabDist, RBtnSousl, RBtnNesousl, EditPresahSrafMm, false},
                 {La2, ShapeSmallColor, LabSmallToolName, LabSmallLaName, LabSmallDist, RBtnSousl, RBtnNesousl,
                  EditSmPresahSraf, true}};
    // Both boxes share the finish radios, so with two tools the rest box, handled second, sets the
    // climb or conventional choice last and its tool's method wins.
    for (const TBox& B : Boxes) {
        // The rest box is left as Switch made it while only one tool is used.
        if (B.Rest && !RBtnDoubleTool->Checked) continue;
        // An invalid layer shows the no-tool and bad-tool texts and changes nothing else in the
        // box.
        if (!ToolLayer(B.La)) {
            B.Tool->Caption = StrNoTool;
            B.Dist->Caption = StrBadTool;
            continue;
        }
        const TTool& T = Glob.Tool[B.La];
        B.Tool->Caption = T.JmNastroje;
        B.Shape->Color = Glob.TabLayer[B.La].Color;
        B.Name->Caption = Glob.TabLayer[B.La].Name;
        ShowDrawLayer(B.La);
        // A new operation takes the tool's cutting data; the rest tool's always do.
        if (!Glob.OpEdit && (B.Rest || Glob.AutoApplyToolOpen)) {
            ApplyToolTech(T, B.Climb, B.Conv, B.Overlap);
            Extended D = 0;
            // An unreadable depth leaves the main box's old distance text in place.
            if (!B.Rest && !StrToExtCalc(EditDepth->Text, D, false)) continue;
        }
        // Reached for an edited operation, for a main tool without auto-apply, and after applying
        // the data when the depth reads.
        B.Dist->Caption = ToolDistText(B.La, StrDistance, StrBadTool);
    }
}

// Pairs with RestoreCamModeFlags in FormClose and after a tool pick.
void TFillDialog::FormShow() {
    WriteLog("Sys:PocketDg Open");
    SaveCamModeFlags();
    PageControl->ActivePageIndex = 0;
    EnableDepthAndFeed({LabOpDepth, EditDepth, LabOpFeed, EditFeed});
    // Keeps the layer the dialog opened with; for an edited operation, PickOperationTool uses it
    // to decide whether that layer may take a new tool.
    ShowLa1 = ShownLa1;
    if (Glob.OpEdit) {
        // An index outside the list leaves the name field as it was.
        if (OpList.Index >= 0 && OpList.Index < OpList.CamCnt) EditOpPockName->Text = OpList.Cam[OpList.Index].Name;
    } else {
        // A new operation starts from the user's last choices (an edited one shows its own).
        ChoicesToControls();
        // Both tools start from the last tool used in the list.
        TID1 = TID2 = OpList.LastTID;
        ChBox3DCorner->Checked = false;
        // Numbered after the existing fill operations: with two already present, the name ends in
        // 3.
        EditOpPockName->Text = StrFillName + std::to_string(1 + CamOpCountOfType(OpTypePocket));
    }
    // 0 when the layer is not a tool layer or its maximum depth cannot be found.
    EditDepth->Text = GeneralNumText(LayerDepth(ShownLa1));
    // Switch runs first so the rest box shows its "not used" text before FillShowLaTool, which
    // skips that box when only one tool is used.
    Switch();
    FillShowLaTool(ShownLa1, ShownLa2);
    // Roughing plunges are the main tool's; with two tools the rest tool finishes.
    if (ToolLayer(ShownLa1)) PlungeRough.Load(Glob.Tool[ShownLa1].Material.Zapich[poPocketRough]);
    // With one tool this is the main layer again.
    if (ToolLayer(FinishLa())) PlungeFin.Load(Glob.Tool[FinishLa()].Material.Zapich[poPocketFin]);
}

// The finishing layer is the rest tool's with two tools, otherwise the main tool's.
int TFillDialog::FinishLa() const { return RBtnDoubleTool->Checked ? ShownLa2 : ShownLa1; }

// Runs before ModalResult closes the form. Each plunge tab is stored into its tool's material only
// when its layer is valid.
void TFillDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    ControlsToChoices();
    if (ToolLayer(ShownLa1)) PlungeRough.Store(Glob.Tool[ShownLa1].Material.Zapich[poPocketRough]);
    if (ToolLayer(FinishLa())) PlungeFin.Store(Glob.Tool[FinishLa()].Material.Zapich[poPocketFin]);
}

// Copies the whole tool array first, so a cancelled pick or a lack of free layers puts every tool
// back. Returns the layer that holds the tool, or 0 when nothing was picked.
int PickOperationTool(int ShownLa, int ShowLa, int& TID, Extended& Depth) {
    const TToolArr Saved = Glob.Tool;
    TCamToolPick Pick;
    Pick.Depth = Depth;
    Pick.Library = Glob.AutoLayNum;
    // A new operation without the library starts the pick at the drawing layer; otherwise it
    // starts at the layer shown.
    Pick.La = !Glob.AutoLayNum && !Glob.OpEdit ? Glob.LayerDraw : ShownLa;
    if (!ToolLayer(Pick.La)) Pick.La = 1;
    if (!PickCamTool(Pick)) {
        Glob.Tool = Saved;
        return 0;
    }
    int La = ShownLa;
    if (!Glob.AutoLayNum) {
        if (!ToolLayer(Pick.La)) return 0;
        La = Pick.La;
        Glob.LayerDraw = uint8_t(La);
    } else {
        TTool Lib;
        ToolLibToTool(Pick.LibTool, Lib);
        // A layer serving one operation (or already holding this tool) takes the new
        // tool; otherwise the next free layer does.
        if (Glob.OpEdit)
            La = ToolLayer(ShowLa) && (LayerCamOpCount(uint8_t(ShowLa)) < 2 || Glob.Tool[ShowLa].TID == Lib.TID)
                     ? ShowLa
                     : OpList.LastLa + 1;
        else
            La = OpList.LastTID >= 0 && OpList.LastTID != Lib.TID ? OpList.LastLa + 1 : OpList.LastLa;
        // In the edited branch too, a layer past ToolLayerCount means no tool layer is free.
        if (La > ToolLayerCount) {
            // Every tool layer serves an operation already: taking the last one would
            // change the tool of the operation cut on it.
            Glob.Tool = Saved;
            ShowMessage(NoToolLayerLeftText());
            return 0;
        }
        // Raises a result of 0 to the first tool layer.
        La = std::max(La, 1);
        TID = Lib.TID;
        const auto Passes = Glob.Tool[La].Pruchod;
        Glob.Tool[La] = Lib;
        // With ToolLoc 1 the layer keeps its own passes over the library tool's.
        if (Glob.ToolLoc == 1) Glob.Tool[La].Pruchod = Passes;
        TellFixedOpsOff({La});
    }
    Extended D = 0;
    // Depth stays as passed in when the layer's maximum depth cannot be found.
    if (MaxDepth(La, D, false)) Depth = D;
    return La;
}

// A depth of -1 marks unreadable text and is not written back unless the pick finds the layer's
// depth.
int PickToolFromBox(TEdit* EditDepth, int ShownLa, int ShowLa, int& TID) {
    const uint8_t Layer = Glob.LayerDraw;
    Extended Depth = -1;
    if (!StrToExtCalc(EditDepth->Text, Depth, false)) Depth = -1;
    const int La = PickOperationTool(ShownLa, ShowLa, TID, Depth);
    // The pick may move the drawing layer; a new operation puts it back.
    if (!Glob.OpEdit) Glob.LayerDraw = Layer;
    if (Depth != -1) EditDepth->Text = GeneralNumText(Depth);
    ComLayPanelUpdate();
    RestoreCamModeFlags();
    return La;
}

// Also used with other dialogs' controls, hence the free list.
void EnableDepthAndFeed(std::initializer_list<TControl*> Controls) {
    // Without AutoApplyToolOpen the depth is the layer tool's and is changed there.
    for (TControl* C : Controls) C->Enabled = Glob.AutoApplyToolOpen;
}

// FillShowLaTool must run first: it updates ShownLa1, so with one tool FinishLa already returns
// the new layer when the finishing tab reloads.
void TFillDialog::GrBoxMainToolMouseDown() {
    WriteLog("Usr:Select main tool");
    if (const int La = PickToolFromBox(EditDepth, ShownLa1, ShowLa1, TID1)) {
        FillShowLaTool(La, ShownLa2);
        PlungeRough.Load(Glob.Tool[La].Material.Zapich[poPocketRough]);
        if (ToolLayer(FinishLa())) PlungeFin.Load(Glob.Tool[FinishLa()].Material.Zapich[poPocketFin]);
    }
}

// Only the layer chosen in the tool dialog is taken; TID2 keeps its value.
void TFillDialog::GrBoxSmallToolMouseDown() {
    if (!RBtnDoubleTool->Checked) return;
    WriteLog("Usr:Select rest tool");
    TCamToolPick Pick;
    Pick.La = ToolLayer(ShownLa2) ? ShownLa2 : 1;
    // The tool dialog's result does not matter: the tab left selected names the layer.
    if (!ToolDialog) return;
    PickCamTool(Pick);
    if (!ToolLayer(Pick.La)) return;
    Glob.SmallTool = uint8_t(Pick.La);
    FillShowLaTool(ShownLa1, Pick.La);
}

// Sfx keeps control names distinct between the roughing and finishing tabs; the radio's index is
// the method stored in the plunge record (0 vertical, 1 tangential, 2 ramp, 3 helix).
void TPocketPlunge::Build(const TRows& P, TControl* Tab, const std::string& Sfx, bool IsRough) {
    Rough = IsRough;
    auto N = [&Sfx](const char* Base) { return std::string(Base) + Sfx; };
    TGroupBox* Gm = P.In(Tab).Group(N("GrBoxMethod"), "Metoda", 8, 8, 300, 122);
    const char* Caps[4] = {"Vertikálně (zápich v ose Z)", "Tangencialně (příjezd v osách XY)",
                           "Po rampě (sestup v ose Z)", "Po šroubovici (sestup v ose Z)"};
    const char* Names[4] = {"RbtnToolVert", "RBtnToolTang", "RBtnToolRamp", "RBtnToolSpiral"};
    for (int i = 0; i < 4; ++i) Method[i] = P.In(Gm).Radio(N(Names[i]), Caps[i], 8, 22 + 24 * i, 284, 20);
    // The tangential method cannot be chosen here, but a loaded record may still select it.
    Method[1]->Visible = false;
    Method[0]->Checked = true;
    TGroupBox* Gf = P.In(Tab).Group(N("GrBoxFeed"), "Rychlost", 8, 136, 448, 52);
    Feed = P.In(Gf).Edit(N("EditToolPlungeFeed"), "0", 8, 20, 70);
    FeedPct = P.In(Gf).Radio(N("RBtnToolFeedPercent"), "[%] z posuvu", 90, 22, 150, 20);
    FeedTime = P.In(Gf).Radio(N("RBtnToolFeedTime"), "[mm/s]", 250, 22, 120, 20);
    FeedTime->Checked = true;
    TGroupBox* Gr = P.In(Tab).Group(N("GrBoxRamp"), "Po rampě", 8, 194, 448, 116);
    P.In(Gr).Label(N("LabRampAngle"), "A - Úhel rampy [°]", 8, 26, 170);
    RampAngle = P.In(Gr).Edit(N("EditToolRampAngle"), "5", 184, 22, 60);
    P.In(Gr).Label(N("LabRampLength"), "L - Délka rampy", 8, 56, 170);
    RampLength = P.In(Gr).Edit(N("EditToolRampLength"), "0", 184, 52, 60);
    P.In(Gr).Label(N("LabRampNote"), "Pokud je délka 0, použije se délka objektu", 8, 86, 430);
    TGroupBox* Gs = P.In(Tab).Group(N("GrBoxSpiral"), "Po šroubovici", 8, 316, 448, 88);
    P.In(Gs).Label(N("LabSpiralAngle"), "U - Úhel [°]", 8, 26, 170);
    SpiralAngle = P.In(Gs).Edit(N("EditToolSpiralAngle"), "5", 184, 22, 60);
    SpiralRadLabel = P.In(Gs).Label(N("LabSpiralRad"), "D1 - Pr. šroubovice", 8, 56, 170);
    SpiralRad = P.In(Gs).Edit(N("EditToolSpiralRad"), "0", 184, 52, 60);
    RampGroup = Gr;
    SpiralGroup = Gs;
    TForm& F = *Tab->Owner;
    const TControl* Page = Tab;
    // The feed's unit is whichever of the two feed radios is checked.
    NumberField(Feed).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(FeedTime).UnitOf(FeedPct).Named(Gf, Page);
    NumberField(RampAngle).AtLeast(0).AtMost(90).Named(F.FindComponent(N("LabRampAngle")), Page);
    NumberField(RampLength).AtLeast(0).AtMost(MaxDrawCoord).Named(F.FindComponent(N("LabRampLength")), Page);
    NumberField(SpiralAngle).AtLeast(0).AtMost(90).Named(F.FindComponent(N("LabSpiralAngle")), Page);
    NumberField(SpiralRad).AtLeast(0).AtMost(MaxDrawCoord).Named(SpiralRadLabel, Page);
    Picture = P.In(Tab).At<TImage>(N("ImgToolPlunge"), 316, 14, 140, 116);
    Picture->Stretch = true;
    // i is captured by value, so each radio selects its own method.
    for (int i = 0; i < 4; ++i) Method[i]->OnClick = [this, i] { SetPlunge(i); };
    SetPlunge(0);
}

void TPocketPlunge::SetPlunge(int M) {
    // The helix of a pocket's roughing has its own diameter; the finishing one follows
    // the contour.
    const char* Pic[4] = {"ImgPlungeVert.bmp", "ImgPlungeTang.bmp", "ImgPlungeRamp.bmp",
                          Rough ? "ImgPlungeHelixPock.bmp" : "ImgPlungeHelixCont.bmp"};
    // Only the ramp or helix group matching the method is shown.
    RampGroup->Visible = M == 2;
    SpiralGroup->Visible = M == 3;
    // The helix diameter field is shown only on the roughing tab.
    SpiralRad->Visible = SpiralRadLabel->Visible = Rough;
    Picture->PictureFile = Glob.ProgramDir + "/img/" + Pic[M];
}

void TPocketPlunge::Load(const TToolPlunge& T) {
    // Click fires OnClick, so SetPlunge updates the groups and picture; a method of 4 or more
    // falls back to vertical.
    Method[T.Method < 4 ? T.Method : 0]->Click();
    (T.FeedPercent ? FeedPct : FeedTime)->Click();
    // The single feed field shows whichever value the record's feed mode uses.
    Feed->Text = GeneralNumText(T.FeedPercent ? T.FeedPct : T.FeedTime);
    RampAngle->Text = GeneralNumText(T.RampAngle);
    RampLength->Text = GeneralNumText(T.RampLength);
    SpiralAngle->Text = GeneralNumText(T.SpiralAngle);
    SpiralRad->Text = GeneralNumText(T.SpiralRad);
}

// When no method radio is checked, the record keeps its method.
void TPocketPlunge::Store(TToolPlunge& T) const {
    for (uint8_t i = 0; i < 4; ++i)
        if (Method[i]->Checked) T.Method = i;
    T.FeedPercent = FeedPct->Checked;
    // A value that cannot be read keeps the tool's own.
    auto Read = [](const TEdit* E, Extended& Field) {
        Extended X = 0;
        if (StrToExtCalc(E->Text, X, false)) Field = X;
    };
    // The feed goes to the percent or the mm/s value, following FeedPercent as just set.
    Read(Feed, T.FeedPercent ? T.FeedPct : T.FeedTime);
    Read(RampAngle, T.RampAngle);
    Read(RampLength, T.RampLength);
    Read(SpiralAngle, T.SpiralAngle);
    Read(SpiralRad, T.SpiralRad);
}

// Logs the final name, operation index, layers and tools, then undoes SaveCamModeFlags.
void TFillDialog::FormClose() {
    WriteLog("Sys:PocketDg Close (OpJm:" + EditOpPockName->Text + ", OpNum:" + std::to_string(OpList.Index) +
             ", La1:" + std::to_string(ShownLa1) + ", TID1:" + std::to_string(TID1) + ", La2:" +
             std::to_string(ShownLa2) + ", TID2:" + std::to_string(TID2));
    RestoreCamModeFlags();
}

void CreateFillDialog() {
    FillDialog = RemakeForm<TFillDialog>();
}

// 0 for an invalid layer or an unknown maximum depth.
Extended LayerDepth(int La) {
    Extended D = 0;
    return ToolLayer(La) && MaxDepth(La, D, false) ? D : 0;
}

void ShowDrawLayer(int La) {
    if (ToolLayer(La)) MainWindow().ShowPanelLayer(Glob.TabLayer[La].Name, Glob.TabLayer[La].Color);
}

// Method 1 picks climb and 2 conventional; any other value leaves the radios unchanged. A percent
// step-over is taken from the bottom diameter: a 6 mm tool at 40 % gives 2.4 mm.
void ApplyToolTech(const TTool& T, TRadioButton* Climb, TRadioButton* Conv, TEdit* Overlap) {
    const TToolTech& K = T.Material.Tech;
    if (K.Method == 1) Climb->Click();
    if (K.Method == 2) Conv->Click();
    Overlap->Text = K.AePercent ? ToolField::Short3(T.SpodniPrumer / 100 * K.Ae) : GeneralNumText(K.Ae);
}

// Counts at most MaxCamOps entries even if CamCnt is larger.
int CamOpCountOfType(uint8_t OpType) {
    int N = 0;
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i)
        if (OpList.Cam[i].OpType == OpType) ++N;
    return N;
}

// The distance is rounded to three decimals: 1.23456 shows as "1.235mm" after the Distance text.
std::string ToolDistText(int La, const std::string& Distance, const std::string& BadTool) {
    Extended D = 0;
    if (!ToolLayer(La) || !ToolDistLa(La, D, -1, false)) return BadTool;
    return Distance + ": " + GeneralNumText(std::round(D * 1000) / 1000) + "mm";
}
