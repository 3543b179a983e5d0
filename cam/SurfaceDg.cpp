/*
 * Builds and runs the modal dialog for a surfacing operation. Its machining tab holds the
 * operation's name, depth and feed, where to cut (inside, on the edge or outside) with a distance
 * from the edge and an overlap, the cutting sense, the X or Y direction, a tool box and a picture;
 * a second tab holds the plunge settings. The globals SurfaceDialog and SurfaceLa are shared with
 * the code that builds the operation, and SurfaceLa is the tool layer shown and used. FormShow
 * fills the fields, then runs Switch and SurfaceDgShowLayer. OK stores the plunge tab into that
 * tool's surfacing plunge slot.
 */
#include "cam/SurfaceDg.h"

#include <cmath>

#include "cam/CamOpList.h"
#include "tools/CamToolPick.h"
#include "cam/CamDgShared.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/NumText.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRows.h"
#include "tools/ToolDg.h"

// The single live dialog. The destructor clears it only while it still points at the instance
// being destroyed.
TSurfaceDialog* SurfaceDialog = nullptr;
// Read by FormShow and OK and written by a tool pick. The code checks that it lies in
// 1..ToolLayerCount before it indexes Glob.Tool.
uint8_t SurfaceLa = 1;


TSurfaceDialog::TSurfaceDialog() : TForm("SurfaceDialog") {
    Caption = "Přerovnání ploch";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 704;
    Height = 488;
    const TRows P(*this);
    PageControl = P.At<TPageControl>("PageControl", 8, 8, 476, 444);
    TTabSheet* Pn = P.In(PageControl).Captioned<TTabSheet>("TabObrab", "Obrábění", 0, 0, 468, 414);
    TTabSheet* TabZapich = P.In(PageControl).Captioned<TTabSheet>("TabZapich", "Zápich", 0, 0, 468, 414);
    Plunge.Build(P, TabZapich, "", true);
    P.In(Pn).Label("LabOpName", "Název", 8, 12, 60);
    EditOpSurfName = P.In(Pn).At<TEdit>("EditOpSurfName", 80, 8, 200, 24);
    EditOpSurfName->Text = "Název operace";
    LabOpDepth = P.In(Pn).Label("LabOpDepth", "Hloubka", 8, 44, 66);
    EditDepth = P.In(Pn).At<TEdit>("EditDepth", 80, 40, 70, 24);
    EditDepth->Text = "1";
    LabOpFeed = P.In(Pn).Label("LabOpFeed", "Posuv", 170, 44, 56);
    EditFeed = P.In(Pn).At<TEdit>("EditFeed", 230, 40, 70, 24);
    EditFeed->Text = "1";
    GrBoxWhere = P.In(Pn).Group("GrBoxWhere", " Kde obrábět ", 8, 72, 324, 132);
    RBtnInside = P.In(GrBoxWhere).Radio("RBtnInside", "Uvnitř", 8, 22, 140, 20);
    RbtnEdge = P.In(GrBoxWhere).Radio("RbtnEdge", "Na hraně", 8, 46, 140, 20);
    RbtnOutside = P.In(GrBoxWhere).Radio("RbtnOutside", "Zvenčí", 8, 70, 140, 20);
    // The edge choice is the default, so the final Switch call in the constructor starts with the
    // distance-from-edge field disabled.
    RbtnEdge->Checked = true;
    LabDistover = P.In(GrBoxWhere).Label("LabDistover", "Od hrany", 156, 24, 70);
    EditDistOver = P.In(GrBoxWhere).At<TEdit>("EditDistOver", 228, 20, 50, 24);
    EditDistOver->Text = "0";
    LabDistoverUnits = P.In(GrBoxWhere).Label("LabDistoverUnits", "[mm]", 282, 24, 36);
    P.In(GrBoxWhere).Label("LabOverlap", "Přesah", 156, 100, 70);
    EditPresahSraf = P.In(GrBoxWhere).At<TEdit>("EditPresahSraf", 228, 96, 50, 24);
    EditPresahSraf->Text = "0";
    P.In(GrBoxWhere).Label("LabOverlapUnits", "[mm]", 282, 100, 36);
    GrBoxHow = P.In(Pn).Group("GrBoxHow", " Jak obrábět ", 8, 212, 158, 76);
    RBtnSousledne = P.In(GrBoxHow).Radio("RBtnSousledne", "Sousledně", 8, 22, 140, 20);
    RBtnNesousledne = P.In(GrBoxHow).Radio("RBtnNesousledne", "Nesousledně", 8, 46, 140, 20);
    RBtnSousledne->Checked = true;
    GrBoxDir = P.In(Pn).Group("GrBoxDir", "Směr obrábění", 174, 212, 158, 76);
    RbtnAlongX = P.In(GrBoxDir).Radio("RbtnAlongX", "Podél X", 8, 22, 140, 20);
    RbtnAlongY = P.In(GrBoxDir).Radio("RbtnAlongY", "Podél Y", 8, 46, 140, 20);
    RbtnAlongX->Checked = true;
    GrBoxTool = P.Group("GrBoxTool", " Nástroj ", 492, 8, 204, 96);
    ShapeColor = P.In(GrBoxTool).At<TPanel>("ShapeColor", 8, 24, 18, 18);
    LabToolName = P.In(GrBoxTool).Label("LabToolName", "Aktuální nástroj:", 32, 24, 156);
    LabLaName = P.In(GrBoxTool).Label("LabLaName", "", 8, 48, 180);
    LabDistFromOrig = P.In(GrBoxTool).Label("LabDistFromOrig", "Odstup:", 8, 70, 180);
    ImgSurface = P.At<TImage>("ImgSurface", 492, 112, 204, 200);
    ImgSurface->Stretch = true;
    BitBtnOK = P.Captioned<TBitBtn>("BitBtnOK", "OK", 492, 422, 98, 30);
    BitBtnOK->ModalResult = mrOk;
    BitBtnOK->Default = true;
    BitBtnCancel = P.Captioned<TBitBtn>("BitBtnCancel", "Zrušit", 598, 422, 98, 30);
    BitBtnCancel->ModalResult = mrCancel;
    BitBtnCancel->Cancel = true;

    EditOpSurfName->FreeText = true;
    NumberField(EditDepth).AtLeast(0).AtMost(MaxDrawCoord).Named(LabOpDepth);
    NumberField(EditFeed).AtLeast(0).AtMost(MaxDrawCoord).Named(LabOpFeed);
    // Unlike depth and feed, which must be at least 0, the distance from the edge may be negative,
    // down to -MaxDrawCoord.
    NumberField(EditDistOver).AtLeast(-MaxDrawCoord).AtMost(MaxDrawCoord).UnitOf(LabDistoverUnits).Named(LabDistover);
    // A negative overlap spaces the passes wider than the tool: strips would stay standing.
    NumberField(EditPresahSraf).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(Find<TLabel>("LabOverlapUnits"))
        .Named(Find<TLabel>("LabOverlap"));

    OnShow = [this] { FormShow(); };
    OnClose = [this](TCloseAction&) { FormClose(); };
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
    PressPicksTool({GrBoxTool, ShapeColor, LabToolName, LabLaName, LabDistFromOrig}, [this] { GrBoxToolMouseDown(); });
    BitBtnCancel->OnClick = [] { WriteLog("Usr:cancel"); };
    // Every "where" radio reruns Switch, so the distance field's state and the picture follow the
    // choice.
    for (TRadioButton* R : {RBtnInside, RbtnEdge, RbtnOutside}) R->OnClick = [this] { Switch(); };
    LangRegisterForm("SurfaceDg", this);
    Switch();
}

TSurfaceDialog::~TSurfaceDialog() {
    LangUnregisterForm(this);
    if (SurfaceDialog == this) SurfaceDialog = nullptr;
}

// DistText keeps the distance typed while the field was enabled. Choosing the edge saves it, and
// leaving the edge restores it. Both tests read Enabled before the loop below changes it. For
// example, the user types 2 under "outside" and clicks the edge: DistText becomes 2 and the field
// is disabled. Clicking "inside" then puts 2 back and enables the field.
void TSurfaceDialog::Switch() {
    const bool Edge = RbtnEdge->Checked;
    if (Edge) {
        if (EditDistOver->Enabled) DistText = EditDistOver->Text;
    } else if (!EditDistOver->Enabled) {
        EditDistOver->Text = DistText;
    }
    for (TControl* C : {static_cast<TControl*>(EditDistOver), static_cast<TControl*>(LabDistover),
                        static_cast<TControl*>(LabDistoverUnits)})
        C->Enabled = !Edge;
    SurfaceShowPicture();
}

void TSurfaceDialog::SurfaceShowPicture() {
    // The picture follows the radio: 0 for inside, 1 for edge, and 2 for outside.
    const char* Name = RBtnInside->Checked ? "ImgSurface0.png" : RbtnEdge->Checked ? "ImgSurface1.png" : "ImgSurface2.png";
    ImgSurface->PictureFile = Glob.ProgramDir + "/Img/" + Name;
}

void TSurfaceDialog::SurfaceDgShowLayer(int La) {
    // A layer outside the tool range only sets the no-tool captions; colour, layer name and fields
    // keep their old values.
    if (La < 1 || La > ToolLayerCount) {
        LabToolName->Caption = StrNoTool;
        LabDistFromOrig->Caption = StrBadTool;
        return;
    }
    const TTool& T = Glob.Tool[La];
    LabToolName->Caption = T.JmNastroje;
    ShapeColor->Color = Glob.TabLayer[La].Color;
    LabLaName->Caption = Glob.TabLayer[La].Name;
    ShowDrawLayer(La);
    // Only for a new operation with auto-apply on: the tool's plunge, cutting data and edge mode
    // are loaded. The radio's Click fires Switch through its OnClick. If the depth text then fails
    // to parse, the distance caption stays empty and ToolDistText is skipped.
    if (Glob.AutoApplyToolOpen && !Glob.OpEdit) {
        // A new operation takes the tool's plunge and cutting data.
        Plunge.Load(T.Material.Zapich[poSurface]);
        ApplyToolTech(T, RBtnSousledne, RBtnNesousledne, EditPresahSraf);
        const uint8_t Edge = T.Material.Tech.Edge;
        (Edge == 0 ? RBtnInside : Edge == 2 ? RbtnOutside : RbtnEdge)->Click();
        Extended D = 0;
        if (!StrToExtCalc(EditDepth->Text, D, false)) {
            LabDistFromOrig->Caption = "";
            return;
        }
    }
    LabDistFromOrig->Caption = ToolDistText(La, StrDistance, StrBadTool);
}

void TSurfaceDialog::FormShow() {
    WriteLog("Sys:SurfaceDg Open");
    SaveCamModeFlags();
    PageControl->ActivePageIndex = 0;
    EnableDepthAndFeed({LabOpDepth, EditDepth, LabOpFeed, EditFeed});
    ShowLa = SurfaceLa;
    if (Glob.OpEdit) {
        if (OpList.Index >= 0 && OpList.Index < OpList.CamCnt) EditOpSurfName->Text = OpList.Cam[OpList.Index].Name;
    } else {
        TID = OpList.LastTID;
        EditOpSurfName->Text = StrSurface + std::to_string(1 + CamOpCountOfType(OpTypeSurface));
        // DistText is reset as well, so a later restore in Switch cannot bring back the previous
        // operation's distance.
        EditDistOver->Text = DistText = "0";
        EditPresahSraf->Text = "0";
    }
    // In both new and edit mode, the depth comes from the layer, not from the edited operation.
    EditDepth->Text = GeneralNumText(LayerDepth(SurfaceLa));
    Switch();
    // This runs after Switch, so the auto-applied tool data may change the radio and overlap that
    // were just set. The plunge is then loaded again whether or not auto-apply is on.
    SurfaceDgShowLayer(SurfaceLa);
    if (SurfaceLa >= 1 && SurfaceLa <= ToolLayerCount) Plunge.Load(Glob.Tool[SurfaceLa].Material.Zapich[poSurface]);
    SurfaceShowPicture();
}

void TSurfaceDialog::GrBoxToolMouseDown() {
    WriteLog("Usr:Select tool");
    // A zero result from the pick leaves the layer, the captions and the plunge tab unchanged.
    if (const int La = PickToolFromBox(EditDepth, SurfaceLa, ShowLa, TID)) {
        SurfaceLa = uint8_t(La);
        SurfaceDgShowLayer(La);
        Plunge.Load(Glob.Tool[La].Material.Zapich[poSurface]);
    }
}

void TSurfaceDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    // Closing comes from the button's ModalResult. This handler only writes the plunge tab back
    // into the tool's surfacing slot.
    if (SurfaceLa >= 1 && SurfaceLa <= ToolLayerCount) Plunge.Store(Glob.Tool[SurfaceLa].Material.Zapich[poSurface]);
}

void TSurfaceDialog::FormClose() {
    WriteLog("Sys:SurfaceDg Close (OpJm:" + EditOpSurfName->Text + ", OpNum:" + std::to_string(OpList.Index) +
             ", SurfaceLa:" + std::to_string(SurfaceLa) + ", TID:" + std::to_string(TID));
    RestoreCamModeFlags();
}

void CreateSurfaceDialog() {
    // Deleting first lets the old instance's destructor null the global before the new dialog is
    // assigned.
    delete SurfaceDialog;
    SurfaceDialog = new TSurfaceDialog;
}
