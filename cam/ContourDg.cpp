/*
 * The contour operation dialog builds its controls in code and moves values between them and the
 * global settings. It shows the user's last choices of side, direction, allowance and depth, and
 * the plunge settings of the tool on the operation's tool layer. FormShow copies the global tool
 * and layer tables into WorkTools and WorkLayers, fills the controls and runs ChooseContourLayer.
 * A tool pick or a depth edit runs the layer choice again and refreshes the tool box. OK writes
 * the choices back to Glob and copies the working tool of ContourLa into Glob.Tool, keeping that
 * layer's live pass table.
 */
#include "cam/ContourDg.h"

#include <cmath>

#include "cam/CamOpList.h"
#include "cam/CamOpUndo.h"
#include "cam/ToolChangesApply.h"
#include "tools/CamToolPick.h"
#include "core/CommandSteps.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainWindow.h"
#include "core/DebugMode.h"
#include "core/NumberField.h"
#include "core/NumText.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"
#include "tools/ToolDg.h"

TContourDialog* ContourDialog = nullptr;

namespace {

bool ToolLayer(int La) { return La >= 1 && La <= ToolLayerCount; }

std::string ImgFile(const char* Name) { return Glob.ProgramDir + "/Img/" + Name; }
// The plunge pictures live in the tool pictures' folder.
std::string PlungeImgFile(const char* Name) { return Glob.ProgramDir + "/img/" + Name; }

}  // namespace

// Controls are laid out at fixed pixel positions inside their parents by TRows. The number rules
// and the event handlers come after the layout, because they refer to controls that must already
// exist.
TContourDialog::TContourDialog() : TForm("ContourDialog") {
    Caption = "Parametry obrábění kontury";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 660;
    Height = 500;

    const TRows R(*this);
    PageControl = R.At<TPageControl>("PageControl", 8, 8, 452, 444);
    TabObrabeni = R.In(PageControl).Captioned<TTabSheet>("TabObrabeni", "Obrábění", 0, 0, 444, 414);
    TabZapich = R.In(PageControl).Captioned<TTabSheet>("TabZapich", "Zápich", 0, 0, 444, 414);

    // Machining page.
    TTabSheet* P = TabObrabeni;
    R.In(P).Label("LabOpName", "Název", 8, 12, 60);
    EditOpConName = R.In(P).Edit("EditOpConName", "Kontura1", 80, 8, 200);
    LabOpDepth = R.In(P).Label("LabOpDepth", "Hloubka", 8, 44, 66);
    EditDepth = R.In(P).Edit("EditDepth", "1", 80, 40, 70);
    labOpFeed = R.In(P).Label("labOpFeed", "Posuv", 170, 44, 56);
    EditFeed = R.In(P).Edit("EditFeed", "1", 230, 40, 70);
    GrBoxFillet = R.In(P).Group("GrBoxFillet", " Zaoblení ", 8, 72, 428, 116);
    ChBoxFillet = R.In(GrBoxFillet).Check("ChBoxFillet", "Orig. před generováním kontury zaoblit.", 8, 22, 410, 20);
    R.In(GrBoxFillet).Label("LabFillet1", "(Vhodné pro razníky)", 26, 44, 390);
    R.In(GrBoxFillet).Label("LabFillet2", "Poloměr = horní poloměr nástroje", 26, 62, 390);
    R.In(GrBoxFillet).Label("LabFillet3", "s 3D vytažením rohu = spodní poloměr nástroje", 26, 80, 390);
    GrBoxWhere = R.In(P).Group("GrBoxWhere", " Kde obrábět ", 8, 194, 428, 108);
    RBtnInside = R.In(GrBoxWhere).Radio("RBtnInside", "Zevnitř / Vlevo", 8, 22, 180, 20);
    RBtnOutside = R.In(GrBoxWhere).Radio("RBtnOutside", "Zvenčí / Vpravo", 8, 46, 180, 20);
    RBtnBoth = R.In(GrBoxWhere).Radio("RBtnBoth", "Oboje", 8, 70, 180, 20);
    RBtnOutside->Checked = true;
    ChBoxInsideRevers = R.In(GrBoxWhere).Check("ChBoxInsideRevers", "Vnitřky z druhé strany", 196, 22, 224, 20);
    ChBoxInsideRevers->Checked = true;
    R.In(GrBoxWhere).Label("LabWhere1", "Otevřené pline a body vždy zvenčí", 196, 50, 224);
    GrBoxHow = R.In(P).Group("GrBoxHow", " Jak obrábět ", 8, 308, 200, 84);
    RBtnSousledne = R.In(GrBoxHow).Radio("RBtnSousledne", "Sousledně", 8, 22, 180, 20);
    RBtnNesousledne = R.In(GrBoxHow).Radio("RBtnNesousledne", "Nesousledně", 8, 46, 180, 20);
    RBtnSousledne->Checked = true;
    R.In(P).Label("LabAddition", "Přídavek", 222, 320, 70);
    EditPridavek = R.In(P).Edit("EditPridavek", "0", 296, 316, 70);
    R.In(P).Label("LabAdditionMm", "[mm]", 372, 320, 50);
    ChBox3DCorner = R.In(P).Check("ChBox3DCorner", "3D vytažení rohů do úhlu", 222, 350, 210, 20);
    Edit3DAngle = R.In(P).Edit("Edit3DAngle", "170", 240, 374, 60);
    R.In(P).Label("Lab3DAngleDeg", "[°]", 306, 378, 30);

    // Plunge page.
    P = TabZapich;
    GrBoxMethod = R.In(P).Group("GrBoxMethod", "Metoda", 8, 8, 290, 132);
    RbtnToolVert = R.In(GrBoxMethod).Radio("RbtnToolVert", "Vertikálně (zápich v ose Z)", 8, 22, 274, 20);
    RBtnToolTang = R.In(GrBoxMethod).Radio("RBtnToolTang", "Tangencialně (příjezd v osách XY)", 8, 46, 274, 20);
    RBtnToolRamp = R.In(GrBoxMethod).Radio("RBtnToolRamp", "Po rampě (sestup v ose Z)", 8, 70, 274, 20);
    RBtnToolSpiral = R.In(GrBoxMethod).Radio("RBtnToolSpiral", "Po šroubovici (sestup v ose Z)", 8, 94, 274, 20);
    RbtnToolVert->Checked = true;
    ImgToolPlunge = R.In(P).At<TImage>("ImgToolPlunge", 306, 14, 130, 116);
    ImgToolPlunge->Stretch = true;
    GrBoxFeed = R.In(P).Group("GrBoxFeed", "Rychlost", 8, 146, 428, 64);
    EditToolPlungeFeed = R.In(GrBoxFeed).Edit("EditToolPlungeFeed", "0", 8, 22, 70);
    RBtnToolFeedPercent = R.In(GrBoxFeed).Radio("RBtnToolFeedPercent", "[%] z posuvu", 90, 22, 150, 20);
    RBtnToolFeedTime = R.In(GrBoxFeed).Radio("RBtnToolFeedTime", "[mm/s]", 250, 22, 120, 20);
    RBtnToolFeedTime->Checked = true;
    // The four plunge-method groups share one rectangle; SetPlunge makes exactly one of them
    // visible.
    const int GY = 216, GH = 190;
    GrBoxVert = R.In(P).Group("GrBoxVert", "Vetikálně", 8, GY, 428, GH);
    GrBoxTang = R.In(P).Group("GrBoxTang", "Tangenciálně", 8, GY, 428, GH);
    ChBoxTgIn = R.In(GrBoxTang).Check("ChBoxTgIn", "Nájezd", 8, 22, 120, 20);
    ChBoxTgOut = R.In(GrBoxTang).Check("ChBoxTgOut", "Výjezd", 140, 22, 120, 20);
    R.In(GrBoxTang).Label("LabTangRad", "R - Poloměr", 8, 54, 110);
    EditTangRad = R.In(GrBoxTang).Edit("EditTangRad", "1", 124, 50, 60);
    R.In(GrBoxTang).Label("LabTangRadMm", "[mm]", 190, 54, 40);
    R.In(GrBoxTang).Label("LabTangAngle", "A - Úhel", 8, 84, 110);
    EditTangAngle = R.In(GrBoxTang).Edit("EditTangAngle", "45", 124, 80, 60);
    R.In(GrBoxTang).Label("LabTangAngleDeg", "[°]", 190, 84, 40);
    ChBoxFromCenter = R.In(GrBoxTang).Check("ChBoxFromCenter", "Začátek a konec do středu objektu", 8, 114, 410, 20);
    R.In(GrBoxTang).Label("LabFromCenter", "(Pouze pro vnitřní kontury kružnic)", 26, 138, 390);
    GrBoxRamp = R.In(P).Group("GrBoxRamp", "Po rampě", 8, GY, 428, GH);
    R.In(GrBoxRamp).Label("LabRampAngle", "A - Úhel rampy [°]", 8, 26, 170);
    EditToolRampAngle = R.In(GrBoxRamp).Edit("EditToolRampAngle", "5", 184, 22, 60);
    R.In(GrBoxRamp).Label("LabRampLength", "L - Délka rampy", 8, 56, 170);
    EditToolRampLength = R.In(GrBoxRamp).Edit("EditToolRampLength", "0", 184, 52, 60);
    R.In(GrBoxRamp).Label("LabRampNote1", "Pokud je délka 0, použije se pro", 8, 90, 410);
    R.In(GrBoxRamp).Label("LabRampNote2", "otevřené objekty délka objektu", 8, 108, 410);
    GrBoxSpiral = R.In(P).Group("GrBoxSpiral", "Po šroubovici", 8, GY, 428, GH);
    R.In(GrBoxSpiral).Label("LabSpiralAngle", "U - Úhel [°]", 8, 26, 170);
    EditToolSpiralAngle = R.In(GrBoxSpiral).Edit("EditToolSpiralAngle", "5", 184, 22, 60);
    R.In(GrBoxSpiral).Label("LabSpiralPitch", "P - Stoupání", 8, 56, 170)->Visible = false;
    EditToolSpiralPitch = R.In(GrBoxSpiral).Edit("EditToolSpiralPitch", "1", 184, 52, 60);
    EditToolSpiralPitch->Visible = false;
    R.In(GrBoxSpiral).Label("LabSpiralRad", "D - Průměr", 8, 86, 170)->Visible = false;
    EditToolSpiralRad = R.In(GrBoxSpiral).Edit("EditToolSpiralRad", "0", 184, 82, 60);
    EditToolSpiralRad->Visible = false;
    ChBoxSpiralLeft = R.In(GrBoxSpiral).Check("ChBoxSpiralLeft", "Vlevo", 8, 116, 200, 20);
    ChBoxSpiralLeft->Visible = false;
    ChBoxIgnoreDepthDiv = R.In(P).Check("ChBoxIgnoreDepthDiv", "Ignorovat dělení hloubky", 8, 380, 300, 20);
    ChBoxIgnoreDepthDiv->Visible = false;
    ChBoxIgnoreDepthDiv->NeverShown = true;
    // Only the vertical group stays visible at first, which matches RbtnToolVert being the checked
    // method.
    for (TGroupBox* G : {GrBoxTang, GrBoxRamp, GrBoxSpiral}) G->Visible = false;

    // Tool group, picture and buttons.
    GrBoxTool = R.Group("GrBoxTool", " Nástroj ", 468, 30, 184, 116);
    ShapeColor = R.In(GrBoxTool).At<TPanel>("ShapeColor", 8, 24, 18, 18);
    LabToolName = R.In(GrBoxTool).Label("LabToolName", "", 32, 24, 144);
    LabToolActive = R.In(GrBoxTool).Label("LabToolActive", "", 8, 52, 168);
    LabDistFromOrig = R.In(GrBoxTool).Label("LabDistFromOrig", "", 8, 80, 168);
    ImgContour = R.At<TImage>("ImgContour", 468, 154, 184, 200);
    ImgContour->Hint = "Klikni pro Help";
    ImgContour->Stretch = true;
    BitBtnOK = R.Captioned<TBitBtn>("BitBtnOK", "OK", 468, 420, 88, 30);
    BitBtnOK->ModalResult = mrOk;
    BitBtnOK->Default = true;
    BitBtnCancel = R.Captioned<TBitBtn>("BitBtnCancel", "Zrušit", 564, 420, 88, 30);
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;

    // Fields.
    const auto label = [this](const char* Name) { return Find<TLabel>(Name); };
    EditOpConName->FreeText = true;
    NumberField(EditDepth).AtLeast(0).AtMost(MaxDrawCoord).Named(LabOpDepth);
    NumberField(EditFeed).AtLeast(0).AtMost(MaxDrawCoord).Named(labOpFeed);
    // The allowance is the only length that may be negative; its range is symmetric about zero.
    NumberField(EditPridavek).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).Named(label("LabAddition"));
    NumberField(Edit3DAngle).AtLeast(0).AtMost(180).Named(ChBox3DCorner);
    // The plunge feed has two units, and the checked radio button decides which of the plunge
    // setting's two fields it belongs to (see ControlsToPlunge).
    NumberField(EditToolPlungeFeed).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(RBtnToolFeedTime)
        .UnitOf(RBtnToolFeedPercent).Named(GrBoxFeed);
    NumberField(EditTangRad).AtLeast(0).AtMost(MaxDrawCoord).Named(label("LabTangRad"));
    NumberField(EditTangAngle).AtLeast(0).AtMost(360).Named(label("LabTangAngle"));
    NumberField(EditToolRampAngle).AtLeast(0).AtMost(90).Named(label("LabRampAngle"));
    NumberField(EditToolRampLength).AtLeast(0).AtMost(MaxDrawCoord).Named(label("LabRampLength"));
    NumberField(EditToolSpiralAngle).AtLeast(0).AtMost(90).Named(label("LabSpiralAngle"));
    NumberField(EditToolSpiralPitch).AtLeast(0).AtMost(MaxDrawCoord).Named(label("LabSpiralPitch"));
    NumberField(EditToolSpiralRad).AtLeast(0).AtMost(MaxDrawCoord).Named(label("LabSpiralRad"));
    // The units shown beside the fields, not in their captions.
    for (auto [E, U] : {std::pair{EditPridavek, "LabAdditionMm"}, {Edit3DAngle, "Lab3DAngleDeg"},
                        {EditTangRad, "LabTangRadMm"}, {EditTangAngle, "LabTangAngleDeg"}})
        NumberRuleOf(E)->UnitOf(label(U));

    // Events.
    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
    BitBtnCancel->OnClick = [this] { BitBtnCancelClick(); };
    // A press anywhere in the tool box, including its colour swatch and labels, opens the tool
    // pick.
    PressPicksTool({GrBoxTool, ShapeColor, LabToolName, LabToolActive, LabDistFromOrig},
                   [this] { BtnToolSelectClick(); });
    EditDepth->OnChange = [this] { EditDepthKeyUp(); };
    // A feed edit also goes through EditDepthKeyUp, so it too re-runs the layer choice and
    // refreshes the distance shown.
    EditFeed->OnChange = [this] { EditDepthKeyUp(); };
    // All three side radios share one handler, which only swaps the picture; the side flags are
    // read on OK.
    for (TRadioButton* R : {RBtnInside, RBtnOutside, RBtnBoth}) R->OnClick = [this] { RBtnInsideClick(); };
    ChBoxInsideRevers->OnClick = [this] { ChBoxInsideReversClick(); };
    RbtnToolVert->OnClick = [this] { SetPlunge(0); };
    RBtnToolTang->OnClick = [this] { SetPlunge(1); };
    RBtnToolRamp->OnClick = [this] { SetPlunge(2); };
    RBtnToolSpiral->OnClick = [this] { SetPlunge(3); };

    // Only these three keys are taken from the language file. StrName keeps its built-in text.
    LangRegisterForm("ContourDg", this, [this](const std::string& Key, const std::string& Value) {
        if (Key == "StrBadTool") StrBadTool = Value;
        if (Key == "StrDistance") StrDistance = Value;
        if (Key == "StrNoTool") StrNoTool = Value;
    });
}

// The global pointer is cleared only while it still refers to this instance, so destroying some
// other instance leaves the current one reachable.
TContourDialog::~TContourDialog() {
    LangUnregisterForm(this);
    if (ContourDialog != this) return;
    ContourDialog = nullptr;
}

// The two global flags map onto three radios: inside only, outside only, or both. When both flags
// are false, none of the radios is checked.
void TContourDialog::ChoicesToControls() {
    const TGlob& G = Glob;
    RBtnInside->Checked = G.ContInside && !G.ContOutside;
    RBtnOutside->Checked = G.ContOutside && !G.ContInside;
    RBtnBoth->Checked = G.ContInside && G.ContOutside;
    RBtnSousledne->Checked = G.ContSousl;
    RBtnNesousledne->Checked = !G.ContSousl;
    EditPridavek->Text = G.ContAdd;
    EditDepth->Text = G.ContDepth;
}

// Inverse of ChoicesToControls: RBtnBoth sets both flags, and when no radio is checked both flags
// end up false.
void TContourDialog::ControlsToChoices() const {
    TGlob& G = Glob;
    G.ContInside = RBtnInside->Checked || RBtnBoth->Checked;
    G.ContOutside = RBtnOutside->Checked || RBtnBoth->Checked;
    G.ContSousl = RBtnSousledne->Checked;
    G.ContAdd = EditPridavek->Text;
    G.ContDepth = EditDepth->Text;
}

// The distance is rounded to thousandths before it is shown. For example, 1.23456 is shown as
// "1.235mm". A non-tool layer, or a failure of ToolDistLa, shows StrBadTool instead.
void TContourDialog::ShowDistance(int La, Extended D) {
    Extended Dist = 0;
    if (ToolLayer(La) && ToolDistLa(La, Dist, D, false))
        LabDistFromOrig->Caption = StrDistance + ": " + GeneralNumText(std::round(Dist * 1000) / 1000) + "mm";
    else
        LabDistFromOrig->Caption = StrBadTool;
}

void TContourDialog::ContourShowLaTool(int La) {
    if (!ToolLayer(La)) {
        LabDistFromOrig->Caption = StrBadTool;
        return;
    }
    // In one-layer-per-operation mode the working copies are shown, because the library tool
    // picked in the dialog sits only in WorkTools until OK.
    const TTool& T = Glob.AutoLayNum ? WorkTools[La] : Glob.Tool[La];
    const TLayer& L = Glob.AutoLayNum ? WorkLayers[La] : Glob.TabLayer[La];
    LabToolActive->Caption = T.JmNastroje;
    ShapeColor->Color = L.Color;
    LabToolName->Caption = L.Name;
    MainWindow().ShowPanelLayer(L.Name, L.Color);
    // Only when tools are applied at opening and no operation is being edited does the layer tool
    // overwrite the controls. Its plunge setting and milling method are loaded, and the distance
    // then uses the typed Depth rather than the depth at showing.
    if (!(Glob.AutoApplyToolOpen && !Glob.OpEdit)) {
        ShowDistance(La, ShowDepth);
        return;
    }
    PlungeToControls(T.Material.Zapich[poContour]);
    // Method 1 selects climb milling and 2 conventional; any other value leaves the direction
    // radios as they are.
    if (T.Material.Tech.Method == 1) RBtnSousledne->Click();
    if (T.Material.Tech.Method == 2) RBtnNesousledne->Click();
    ShowDistance(La, Depth);
}

// Gives La the layer the operation will go on; when none is free, La is left outside the
// tool-layer range and the tool label says why.
void TContourDialog::ChooseContourLayer(int& La) {
    if (!Glob.AutoLayNum && !Glob.OpEdit) {
        // A drawing layer without a tool (65..68) gives the first tool layer, as the
        // builder's own choice does.
        La = ToolLayer(Glob.LayerDraw) ? Glob.LayerDraw : 1;
        return;
    }
    // An out-of-range layer starts the proposal from layer 1.
    if (!ToolLayer(La)) La = 1;
    ProposeContourLayer(La);
    if (!ToolLayer(La)) {
        // No layer is proposed: the user picks a tool layer or the build says why not.
        LabToolActive->Caption = NoToolLayerLeftText();
        return;
    }
    // The typed depth goes into the layer the operation will be cut on: written before
    // the choice, it would deepen the previous operation's layer when the choice moves on.
    // A depth the passes cannot reach is told by the build, which refuses it.
    if (Glob.AutoApplyToolOpen && ToolLayer(La)) (void)DepthToTool(Depth, La, false);
}

std::string NoToolLayerLeftText() {
    return "Volná vrstva nástroje už není: operace zabírají všech " + std::to_string(ToolLayerCount) +
           " vrstev nástrojů.";
}

// Worked cases when editing: if ShowLa carries two operations and its tool number differs from
// ContourTID, the operation moves to LastLa+1. If ShowLa carries one operation, the operation
// stays on ShowLa. If ShowLa carries two operations with the same tool, it stays only while the
// depth is unchanged. LastLa+1 can pass ToolLayerCount, and ChooseContourLayer reports that case.
void TContourDialog::ProposeContourLayer(int& La) {
    if (Glob.OpEdit) {
        const int Users = ToolLayer(ShowLa) ? LayerCamOpCount(uint8_t(ShowLa)) : 0;
        const int ShowTID = ToolLayer(ShowLa) ? Glob.Tool[ShowLa].TID : -1;
        if (Users > 1 && ShowTID != ContourTID)
            La = OpList.LastLa + 1;
        else if (Depth == ShowDepth || Users < 2)
            La = ShowLa;
        else
            La = OpList.LastLa + 1;
        return;
    }
    // For a new operation, a different last tool or a changed depth on a used last layer moves to
    // the next layer; otherwise the operation shares LastLa.
    if (OpList.LastTID >= 0 && OpList.LastTID != ContourTID)
        La = OpList.LastLa + 1;
    else if (Depth != ShowDepth && ToolLayer(OpList.LastLa) && LayerHasCamOp(uint8_t(OpList.LastLa)))
        La = OpList.LastLa + 1;
    else
        La = OpList.LastLa;
}

void TContourDialog::ContourShowDepth(int La) {
    Extended D = 0;
    // A non-tool layer, or a layer for which MaxDepth fails, shows "0".
    EditDepth->Text = ToolLayer(La) && MaxDepth(La, D, false) ? GeneralNumText(D) : "0";
}

void TContourDialog::PlungeToControls(const TToolPlunge& P) {
    TRadioButton* M[4] = {RbtnToolVert, RBtnToolTang, RBtnToolRamp, RBtnToolSpiral};
    // A stored method above 3 falls back to vertical. Click is used rather than Checked, so the
    // radio's handler also shows the matching group and picture.
    M[P.Method < 4 ? P.Method : 0]->Click();
    // Only the feed of the stored unit is shown; the feed of the other unit stays untouched in the
    // tool.
    EditToolPlungeFeed->Text = GeneralNumText(P.FeedPercent ? P.FeedPct : P.FeedTime);
    (P.FeedPercent ? RBtnToolFeedPercent : RBtnToolFeedTime)->Click();
    ChBoxTgIn->Checked = P.TangEntry;
    ChBoxTgOut->Checked = P.TangExit;
    ChBoxFromCenter->Checked = P.TangCenter;
    EditTangRad->Text = GeneralNumText(P.TangRad);
    EditTangAngle->Text = GeneralNumText(P.TangAngle);
    EditToolRampAngle->Text = GeneralNumText(P.RampAngle);
    EditToolRampLength->Text = GeneralNumText(P.RampLength);
    EditToolSpiralAngle->Text = GeneralNumText(P.SpiralAngle);
    EditToolSpiralPitch->Text = GeneralNumText(P.SpiralPitch);
    EditToolSpiralRad->Text = GeneralNumText(P.SpiralRad);
    ChBoxSpiralLeft->Checked = P.SpiralLeft;
    ChBoxIgnoreDepthDiv->Checked = P.IgnoreDepthDiv;
}

void TContourDialog::ControlsToPlunge(TToolPlunge& P) const {
    // With no method radio checked, the method is vertical (0).
    P.Method = RBtnToolTang->Checked ? 1 : RBtnToolRamp->Checked ? 2 : RBtnToolSpiral->Checked ? 3 : 0;
    Extended V = 0;
    P.FeedPercent = RBtnToolFeedPercent->Checked;
    // Unreadable feed text keeps the stored value, and a readable one goes only into the field of
    // the selected unit.
    if (StrToExtCalc(EditToolPlungeFeed->Text, V, false)) (P.FeedPercent ? P.FeedPct : P.FeedTime) = V;
    P.TangEntry = ChBoxTgIn->Checked;
    P.TangExit = ChBoxTgOut->Checked;
    P.TangCenter = ChBoxFromCenter->Checked;
    // A value that cannot be read keeps the tool's own.
    auto Read = [](const TEdit* E, Extended& Field) {
        Extended X = 0;
        if (StrToExtCalc(E->Text, X, false)) Field = X;
    };
    Read(EditTangRad, P.TangRad);
    Read(EditTangAngle, P.TangAngle);
    Read(EditToolRampAngle, P.RampAngle);
    Read(EditToolRampLength, P.RampLength);
    Read(EditToolSpiralAngle, P.SpiralAngle);
    Read(EditToolSpiralPitch, P.SpiralPitch);
    Read(EditToolSpiralRad, P.SpiralRad);
    P.SpiralLeft = ChBoxSpiralLeft->Checked;
    P.IgnoreDepthDiv = ChBoxIgnoreDepthDiv->Checked;
}

void TContourDialog::FormShow() {
    WriteLog("Sys:ContourDg Open");
    PageControl->ActivePageIndex = 0;
    SaveCamModeFlags();
    // Depth and feed can be edited only when tools are applied at opening.
    for (TControl* C : {static_cast<TControl*>(LabOpDepth), static_cast<TControl*>(EditDepth),
                        static_cast<TControl*>(labOpFeed), static_cast<TControl*>(EditFeed)})
        C->Enabled = Glob.AutoApplyToolOpen;
    // Tool picks and plunge edits go into these copies; OK copies back only the tool of ContourLa.
    WorkTools = Glob.Tool;
    WorkLayers = Glob.TabLayer;
    if (Glob.OpEdit) {
        if (OpList.Index >= 0 && OpList.Index < MaxCamOps) EditOpConName->Text = OpList.Cam[OpList.Index].Name;
        ShowLa = ContourLa;
        Extended D = 0;
        // When editing, ShowDepth is taken from whatever EditDepth holds at this moment, and
        // unreadable text gives 0.
        ShowDepth = StrToExtCalc(EditDepth->Text, D, false) ? D : 0;
    } else {
        // A new operation starts from the user's last choices (an edited one shows its own).
        ChoicesToControls();
        ContourTID = OpList.LastTID;
        if (ToolLayer(ContourLa)) {
            ShapeColor->Color = WorkLayers[ContourLa].Color;
            LabToolName->Caption = WorkLayers[ContourLa].Name;
        }
        int Contours = 0;
        // The default name counts the existing contour operations. For example, with two contours
        // already in the list the new one is named StrName followed by "3".
        for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i)
            if (OpList.Cam[i].OpType == OpTypeContour) ++Contours;
        EditOpConName->Text = StrName + std::to_string(Contours + 1);
        Extended D = 0;
        if (!ToolLayer(ContourLa) || !MaxDepth(ContourLa, D, false)) D = 0;
        ShowLa = ContourLa;
        ShowDepth = D;
        EditDepth->Text = GeneralNumText(D);
        ChBox3DCorner->Checked = false;
    }
    // Depth starts equal to ShowDepth, so ProposeContourLayer sees no change of depth until the
    // user types one.
    Depth = ShowDepth;
    LabToolActive->Caption = ToolLayer(ContourLa) ? WorkTools[ContourLa].JmNastroje : StrNoTool;
    // The distance is shown for the layer the dialog opened on, before ChooseContourLayer may move
    // ContourLa.
    ShowDistance(ContourLa, ShowDepth);
    ChooseContourLayer(ContourLa);
    // The plunge controls are filled from the tool of the layer that was finally chosen.
    if (ToolLayer(ContourLa)) PlungeToControls(WorkTools[ContourLa].Material.Zapich[poContour]);
    ChBox3DCorner->Enabled = ChBoxInsideRevers->Checked;
    // Sets the contour picture to match the current radios.
    RBtnInsideClick();
}

void TContourDialog::FormClose() {
    // An index outside the list logs an empty operation name.
    const std::string OpName = OpList.Index >= 0 && OpList.Index < MaxCamOps ? OpList.Cam[OpList.Index].Name : "";
    WriteLog("Sys:ContourDg Close (OpJm:" + OpName + ", OpNum:" + std::to_string(OpList.Index) +
             ", La:" + std::to_string(ContourLa) + ", TID:" + std::to_string(ContourTID) + ")");
}

void TContourDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    // The choices are saved before the tool-layer test, so they are kept even when no tool gets
    // written.
    ControlsToChoices();
    if (DebugModeOn()) DumpCamOps();
    if (!ToolLayer(ContourLa)) return;  // no tool to write into: the builder refuses the layer
    TTool& W = WorkTools[ContourLa];
    ControlsToPlunge(W.Material.Zapich[poContour]);
    // The depth services write the live pass table while the dialog is open: keep it.
    W.Pruchod = Glob.Tool[ContourLa].Pruchod;
    Glob.Tool[ContourLa] = W;
}

void TContourDialog::BitBtnCancelClick() { WriteLog("Usr:cancel"); }

void TContourDialog::BtnToolSelectClick() {
    WriteLog("Usr:Tool select");
    if (DebugModeOn()) DumpCamOps();
    // Unreadable depth text hands -1 to the pick.
    if (!StrToExtCalc(EditDepth->Text, Depth, false)) Depth = -1;
    if (Glob.AutoLayNum) ChooseContourLayer(ContourLa);
    TCamToolPick Pick;
    Pick.La = ContourLa;
    Pick.LibTool = ContourLibTool;
    Pick.Depth = Depth;
    Pick.Library = Glob.AutoLayNum;
    // The current plunge controls are written into the tool being picked, so they are not lost by
    // the pick.
    Pick.Prepare = [this](TTool& T) { ControlsToPlunge(T.Material.Zapich[poContour]); };
    if (PickCamTool(Pick)) {
        const int La = Pick.La, Lib = Pick.LibTool;
        if (Glob.AutoLayNum) {
            ContourLibTool = Lib;
            // ContourTID is set before the layer is chosen again, because ProposeContourLayer
            // compares tool numbers.
            if (Lib >= 0 && Lib < int(Glob.ToolLib.size())) ContourTID = Glob.ToolLib[Lib].Tool.TID;
            ChooseContourLayer(ContourLa);
            if (ToolLayer(ContourLa) && Lib >= 0 && Lib < int(Glob.ToolLib.size())) {
                // The library tool replaces the working tool, but the layer's pass table is kept.
                const auto Passes = WorkTools[ContourLa].Pruchod;
                WorkTools[ContourLa] = Glob.ToolLib[Lib].Tool;
                WorkTools[ContourLa].Pruchod = Passes;
            }
        } else if (ToolLayer(La)) {
            ContourLa = La;
            // Outside library mode the picked layer also becomes the drawing layer, and its plunge
            // is taken from the global tool.
            Glob.LayerDraw = uint8_t(La);
            WorkTools[La] = Glob.Tool[La];
            PlungeToControls(WorkTools[La].Material.Zapich[poContour]);
        }
        ContourShowLaTool(ContourLa);
    }
    // This runs even when the pick is cancelled, so EditDepth is refilled with the deepest pass of
    // the layer's tool.
    ContourShowDepth(ContourLa);
    ComLayPanelUpdate();
    RestoreCamModeFlags();
}

void TContourDialog::EditDepthKeyUp() {
    Extended D = 0;
    // Unreadable text keeps the previous Depth, but the layer choice still runs.
    if (StrToExtCalc(EditDepth->Text, D, false)) Depth = D;
    ChooseContourLayer(ContourLa);
    if (!ToolLayer(ContourLa)) return;
    ContourShowLaTool(ContourLa);
    ShowDistance(ContourLa, Depth);
}

// The picture is chosen like this: inside or outside with reversed inner contours gives picture 3;
// inside alone gives 2; outside alone gives 1; both gives 4, whatever the reversal setting.
void TContourDialog::RBtnInsideClick() {
    const char* F = "ImgContour4.png";
    if ((RBtnInside->Checked || RBtnOutside->Checked) && ChBoxInsideRevers->Checked)
        F = "ImgContour3.png";
    else if (RBtnInside->Checked)
        F = "ImgContour2.png";
    else if (RBtnOutside->Checked)
        F = "ImgContour1.png";
    ImgContour->PictureFile = ImgFile(F);
}

void TContourDialog::ChBoxInsideReversClick() {
    // 3D corner extension is offered only with reversed inner contours, so turning the reversal
    // off also clears it.
    if (!ChBoxInsideRevers->Checked) ChBox3DCorner->Checked = false;
    ChBox3DCorner->Enabled = ChBoxInsideRevers->Checked;
    RBtnInsideClick();
}

void TContourDialog::SetPlunge(int Method) {
    TGroupBox* G[4] = {GrBoxVert, GrBoxTang, GrBoxRamp, GrBoxSpiral};
    const char* Pic[4] = {"ImgPlungeVert.bmp", "ImgPlungeTang.bmp", "ImgPlungeRamp.bmp", "ImgPlungeHelixCont.bmp"};
    // A method outside 0..3 is treated as vertical.
    if (Method < 0 || Method > 3) Method = 0;
    for (int i = 0; i < 4; ++i) G[i]->Visible = i == Method;
    ImgToolPlunge->PictureFile = PlungeImgFile(Pic[Method]);
}

void CreateContourDialog() {
    // The global pointer is set to the new instance in its design-time state; earlier dialog state
    // is not carried over.
    ContourDialog = RemakeForm<TContourDialog>();
}
