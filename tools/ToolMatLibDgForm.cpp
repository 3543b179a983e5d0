// The library dialog's controls and their places.

#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberField.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "platform/FormRows.h"
#include "tools/ToolLibFile.h"
#include "tools/ToolMatLibDg.h"
#include "tools/ToolPageBuild.h"
#include "tools/ToolPageShow.h"
#include "tools/ToolShapeCheck.h"
#include "tools/UniRezPod.h"

// Cleared by the destructor when it points at the dialog being destroyed, so ShowToolMatLibDialog
// then does nothing.
TToolMatLibDialog* ToolMatLibDialog = nullptr;

namespace {

// Pixel layout: the parameter pages, the tree and the type filter sit side by side, each separated
// by Gap.
constexpr int PageW = 480, PageH = 560, TreeW = 330, FilterW = 230, Gap = 8;

}  // namespace

TToolMatLibDialog::TToolMatLibDialog() : TForm("ToolMatLibDialog") {
    Caption = "Knihovna materiálu a nástrojů";
    BorderStyle = TBorderStyle::bsDialog;
    // Example: 8 + 480 + 8 + 330 + 8 + 230 + 8 = 1072 wide; the height is 560 + 62 = 622.
    Width = Gap + PageW + Gap + TreeW + Gap + FilterW + Gap;
    Height = PageH + 62;
    Build();
    // The destructor undoes these registrations; it passes nullptr for the same key 1.
    RezPodRegisterForm(1, this);
    LangRegisterForm("ToolMatLibDg", this);
}

TToolMatLibDialog::~TToolMatLibDialog() {
    LangUnregisterForm(this);
    RezPodRegisterForm(1, nullptr);
    if (ToolMatLibDialog == this) ToolMatLibDialog = nullptr;
}

// The page control comes first because the sheet builders place their controls into its sheets.
// With tabs hidden, the shown sheet is chosen only by code.
void TToolMatLibDialog::Build() {
    const TRows Rows(*this);
    PageParams = Rows.At<TPageControl>("PageParams", Gap, Gap, PageW, PageH);
    PageParams->TabsVisible = false;
    // Sheet order 0 info/geometry, 1 cutting data, 2 plunges, 3 outputs, which is the order in
    // which ShowPage(0..3) selects them.
    const auto Sheets = MakeToolSheets(*this, PageParams, {"TabInfoGeo", "TabRezPod", "TabSheet1", "TabSheet2"});
    TabInfoGeo = Sheets[0], TabRezPod = Sheets[1], TabSheet1 = Sheets[2], TabSheet2 = Sheets[3];
    BuildInfo();
    BuildRezPod();
    BuildZapich();
    BuildVystupy();
    BuildTreeAndFilter();
    BuildFoot();
}

void TToolMatLibDialog::BuildInfo() {
    ImgToolNastroj = BuildGeoPage(*this, TabInfoGeo, *this, {90, 100, 364, 190, 308, 396, "ImgToolNastroj", 180, 200});
    // A type change re-filters the geometry fields, recalculates and refills the tree
    // (CboxTTypeChange).
    CboxToolTType->OnChange = [this] { CboxTTypeChange(); };
}

void TToolMatLibDialog::BuildRezPod() {
    const TRows Rows(*this);
    // A value typed on an emptied page runs no calculation: nothing is known yet.
    BuildTechPage(*this, TabRezPod, *this, [this](int Kind) {
        if (!NewNodeSelected) RezPodRecalc(Kind, 1);
    });
    // The same handler serves both depth units: true for Ap and false for Ae.
    SbtnToolApUnits->OnClick = [this] { UnitToggle(true); };
    SBtnToolAeUnits->OnClick = [this] { UnitToggle(false); };
    // Ties the Ap field's rule to ShownAp, the text TechToEdit last put there; EditToTech makes
    // the same exception.
    NumberRuleOf(EditToolAp)->KeptWhen([this](const std::string& T) { return T == ShownAp; });
    ImgToolRezPod = Rows.In(TabRezPod).At<TImage>("ImgToolRezPod", 8, 404, 420, 140);
}

void TToolMatLibDialog::BuildZapich() {
    const TRows Rows(*this);
    TControl* P = TabSheet1;
    // Choosing a method calls SetPlunge, which shows that method's group.
    BuildPlungeMethods(*this, P, *this, {"TabToolPlunge", 464, " Metoda ", 132}, [this](int M) { SetPlunge(M); });
    TabControlToolPlunge->OnChange = [this] { TabControlPlungeChange(); };
    ImgToolPlunge = Rows.In(P).At<TImage>("ImgToolPlunge", 318, 52, 154, 126);
    ImgToolPlunge->Stretch = true;
    TGroupBox* F = Rows.In(P).Group("GrBoxToolPlungeFeed", " Rychlost ", 8, 186, 464, 64);
    LabToolPlungeFeed = Rows.Under(F).Label("LabToolPlungeFeed", "Rychlost", 8, 6, 76, 20);
    EditToolPlungeFeed = Rows.Under(F).At<TEdit>("EditToolPlungeFeed", 88, 4, 90, 24);
    RBtnToolFeedPercent = Rows.Under(F).Radio("RBtnToolFeedPercent", "[%] z posuvu", 196, 4, 140, 24);
    RBtnToolFeedTime = Rows.Under(F).Radio("RBtnToolFeedTime", "[mm/s]", 344, 4, 100, 24);
    // All four method groups share this rectangle.
    const int gy = 258, gh = 230;
    GrBoxToolPlungeVert = Rows.In(P).Group("GrBoxToolPlungeVert", " Vetikálně ", 8, gy, 464, gh);
    Rows.Under(GrBoxToolPlungeVert)
        .Label("LabToolVertNote", "Nástroj se zanoří svisle zápichovou rychlostí.", 8, 6, 440, 20);
    GrBoxToolPlungeTang = Rows.In(P).Group("GrBoxToolPlungeTang", " Tangenciálně ", 8, gy, 464, gh);
    TGroupBox* T = GrBoxToolPlungeTang;
    ChBoxToolTgIn = Rows.Under(T).Check("ChBoxToolTgIn", "Nájezd", 8, 4, 150, 24);
    ChBoxToolTgOut = Rows.Under(T).Check("ChBoxToolTgOut", "Výjezd", 168, 4, 150, 24);
    ChBoxToolFromCenter =
        Rows.Under(T).Check("ChBoxToolFromCenter", "Začátek a konec do středu objektu", 8, 32, 400, 24);
    LabToolTangRad = Rows.Under(T).Label("LabToolTangRad", "R - Poloměr", 8, 68, 200, 20);
    EditToolTangRad = Rows.Under(T).At<TEdit>("EditToolTangRad", 220, 66, 100, 24);
    LabToolTangAngle = Rows.Under(T).Label("LabToolTangAngle", "A - Úhel", 8, 100, 200, 20);
    EditToolTangAngle = Rows.Under(T).At<TEdit>("EditToolTangAngle", 220, 98, 100, 24);
    GrBoxToolPlungeRamp = Rows.In(P).Group("GrBoxToolPlungeRamp", " Po rampě ", 8, gy, 464, gh);
    TGroupBox* R = GrBoxToolPlungeRamp;
    LabToolRampAngle = Rows.Under(R).Label("LabToolRampAngle", "A - Úhel rampy [°]", 8, 6, 200, 20);
    EditToolRampAngle = Rows.Under(R).At<TEdit>("EditToolRampAngle", 220, 4, 100, 24);
    LabToolRampLength = Rows.Under(R).Label("LabToolRampLength", "L - Délka rampy", 8, 38, 200, 20);
    EditToolRampLength = Rows.Under(R).At<TEdit>("EditToolRampLength", 220, 36, 100, 24);
    Rows.Under(R).Label("LabToolRampNote1", "Pokud je délka 0, použije se pro", 8, 72, 440, 20);
    Rows.Under(R).Label("LabToolRampNote2", "otevřené objekty délka objektu", 8, 92, 440, 20);
    GrBoxToolPlungeSpiral = Rows.In(P).Group("GrBoxToolPlungeSpiral", " Po šroubovici ", 8, gy, 464, gh);
    TGroupBox* S = GrBoxToolPlungeSpiral;
    LabToolSpiralPitch = Rows.Under(S).Label("LabToolSpiralPitch", "A - Stoupání [mm]", 8, 6, 200, 20);
    EditToolSpiralPitch = Rows.Under(S).At<TEdit>("EditToolSpiralPitch", 220, 4, 100, 24);
    LabToolSpiralAngle = Rows.Under(S).Label("LabToolSpiralAngle", "U - Úhel [°]", 8, 38, 200, 20);
    EditToolSpiralAngle = Rows.Under(S).At<TEdit>("EditToolSpiralAngle", 220, 36, 100, 24);
    LabToolSpiralRad = Rows.Under(S).Label("LabToolSpiralRad", "D1 - Pr. šroubovice", 8, 70, 200, 20);
    EditToolSpiralRad = Rows.Under(S).At<TEdit>("EditToolSpiralRad", 220, 68, 100, 24);
    // Each diameter follows the other on every change the user makes, typed or pasted.
    EditToolSpiralRad->OnChange = [this] { SpiralRadToHoleRad(); };
    SbtnToolSpiralRadUnits = Rows.Under(S).Captioned<TSpeedButton>("SbtnToolSpiralRadUnits", "[mm]", 326, 68, 56, 24);
    SbtnToolSpiralRadUnits->OnClick = [this] { SbtnSpiralRadUnitsClick(); };
    LabToolHoleRad = Rows.Under(S).Label("LabToolHoleRad", "D2 - Průměr obrobení  [mm]", 8, 102, 210, 20);
    EditToolHoleRad = Rows.Under(S).At<TEdit>("EditToolHoleRad", 220, 100, 100, 24);
    EditToolHoleRad->OnChange = [this] { HoleRadToSpiralRad(); };
    ChBoxToolSpiralupward = Rows.Under(S).Check("ChBoxToolSpiralupward", "Ze zdola nahoru", 8, 136, 200, 24);
    // Redraws the plunge picture for method 3, the helix, on the active object.
    ChBoxToolSpiralupward->OnClick = [this] { SetPlungeType(TabControlToolPlunge->ActivePageIndex, 3); };
    ChBoxToolSpiralLeft = Rows.Under(S).Check("ChBoxToolSpiralLeft", "Levotočivě", 220, 136, 200, 24);
    // The feed takes its unit from the two radio buttons; every length is limited to 0 through
    // MaxDrawCoord.
    NumberField(EditToolPlungeFeed).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(RBtnToolFeedTime)
        .UnitOf(RBtnToolFeedPercent).Named(LabToolPlungeFeed);
    NumberField(EditToolTangRad).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolTangRad);
    // The tangent angle may reach 360, while the ramp and helix angles are limited to 0–90.
    NumberField(EditToolTangAngle).AtLeast(0).AtMost(360).Named(LabToolTangAngle);
    NumberField(EditToolRampAngle).AtLeast(0).AtMost(90).Named(LabToolRampAngle);
    NumberField(EditToolRampLength).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolRampLength);
    NumberField(EditToolSpiralPitch).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolSpiralPitch);
    NumberField(EditToolSpiralAngle).AtLeast(0).AtMost(90).Named(LabToolSpiralAngle);
    NumberField(EditToolSpiralRad).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(SbtnToolSpiralRadUnits)
        .Named(LabToolSpiralRad);
    NumberField(EditToolHoleRad).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolHoleRad);
    // The hole check uses LowerDiameter, the last lower diameter that read.
    HoleDiameterIsChecked(*this, [this] { return LowerDiameter(); });
    // The shape check sees the selected record's tool, or null when no record is selected.
    ShapeIsChecked(*this, [this]() -> const TTool* {
        return SelTID >= 0 && size_t(SelTID) < ToolLibTmp.size() ? &ToolLibTmp[size_t(SelTID)].Tool : nullptr;
    });
    // One method's group shows at a time, in the same place.
    for (TGroupBox* G : {GrBoxToolPlungeVert, GrBoxToolPlungeTang, GrBoxToolPlungeRamp, GrBoxToolPlungeSpiral}) {
        // Stacked groups share one place; only the vertical group starts visible.
        G->Stacked = true;
        G->Visible = G == GrBoxToolPlungeVert;
    }
}

void TToolMatLibDialog::BuildVystupy() {
    BuildOutsPage(*this, TabSheet2, *this,
                  {464, " Laser ", 100, 116, 130, " Ofuk nástroje ", 254, 130, "LabToolLaserTime", "LabToolChlazTime"},
                  LabToolLaserTime, LabToolChlazTime);
}

void TToolMatLibDialog::BuildTreeAndFilter() {
    const TRows Rows(*this);
    const int x = Gap + PageW + Gap;
    // The tree column begins right of the parameter pages.
    PanelTree = Rows.At<TPanel>("PanelTree", x, Gap, TreeW, PageH);
    RgRSortBy = Rows.In(PanelTree).Captioned<TRadioGroup>("RgRSortBy", "Zobrazit podle", 0, 0, TreeW, 84);
    RgRSortBy->Items = {"Nástroj - materiál", "Materiál - nástroj"};
    RgRSortBy->ItemIndex = 0;
    // Switches between tool-material and material-tool listing.
    RgRSortBy->OnClick = [this] { RgRSortByClick(); };
    GrBoxTree = Rows.In(PanelTree).Group("GrBoxTree", "Materiály", 0, 92, TreeW, PageH - 92);
    TrVLibList = Rows.Under(GrBoxTree).At<TTreeView>("TrVLibList", 6, 0, TreeW - 12, PageH - 92 - 28);
    TrVLibList->ReadOnly = true;
    TrVLibList->Font.Bold = true;
    TrVLibList->Indent = 20;
    TrVLibList->HideSelection = false;
    TrVLibList->OnChange = [this] { TrVLibListChange(); };

    const int fx = x + TreeW + Gap;
    PanelFilter = Rows.At<TPanel>("PanelFilter", fx, Gap, FilterW, PageH);
    RGrJobType = Rows.In(PanelFilter).Captioned<TRadioGroup>("RGrJobType", "Nástroje pro", 0, 0, FilterW, 84);
    RGrJobType->Items = {"Frézování", "Soustružení"};
    RGrJobType->ItemIndex = 0;
    // Fixed to milling (index 0) and disabled; its click goes to the same handler as the sort
    // choice.
    RGrJobType->Enabled = false;
    RGrJobType->OnClick = [this] { RgRSortByClick(); };
    GrBoxTypes = Rows.In(PanelFilter).Group("GrBoxTypes", "Typy nástrojů", 0, 92, FilterW, PageH - 92);
    SbtnShowAll = Rows.Under(GrBoxTypes).Button("SbtnShowAll", "Všechny / žádný", 8, 2, FilterW - 16);
    SbtnShowAll->OnClick = [this] { SbtnShowAllClick(); };
    // Thirteen type boxes, all checked at start, each 28 pixels apart; for example, box 12 sits at
    // y = 38 + 336 = 374. Each click passes its own k.
    for (int k = 0; k < 13; ++k) {
        ChBoxTType[size_t(k)] =
            Rows.Under(GrBoxTypes).Check("ChBoxTType" + std::to_string(k), "", 8, 38 + 28 * k, FilterW - 16, 24);
        ChBoxTType[size_t(k)]->Checked = true;
        ChBoxTType[size_t(k)]->OnClick = [this, k] { ChBoxTTypeClick(k); };
    }
    // The last box filters no type the program knows; it stays out of sight.
    ChBoxTType[12]->Visible = false;
}

void TToolMatLibDialog::BuildFoot() {
    const TRows Rows(*this);
    // The foot row lies below the pages: y = 8 + 560 + 12 = 580.
    const int y = Gap + PageH + 12, h = 30;
    SbtnSaveNew = Rows.In(this).Button("SbtnSaveNew", "Uložit jako nový", Gap, y, 170, h);
    SbtnSaveNew->OnClick = [this] { SbtnSaveNewClick(); };
    SbtnDelete = Rows.In(this).Button("SbtnDelete", "Smazat", Gap + 178, y, 150, h);
    SbtnDelete->OnClick = [this] { SbtnDeleteClick(); };
    SbtnExport = Rows.In(this).Button("SbtnExport", "Export", Gap + 336, y, 100, h);
    SbtnExport->OnClick = [this] { SbtnExportClick(); };
    SbtnImport = Rows.In(this).Button("SbtnImport", "Import", Gap + 444, y, 100, h);
    SbtnImport->OnClick = [this] { SbtnImportClick(); };
    // OK and Cancel align to the right edge: with a width of 1072, OK is at x 856 and Cancel at x
    // 964.
    SbtnOk = Rows.In(this).Captioned<TBitBtn>("SbtnOk", "Ok", Width - Gap - 2 * 100 - 8, y, 100, h);
    SbtnOk->Default = true;
    // OK stores the page of the node shown, and reads its fields then (StoreShownPage).
    SbtnOk->TakesFields = false;
    SbtnOk->OnClick = [this] { SbtnOkClick(); };
    SbtnCancel = Rows.In(this).Captioned<TBitBtn>("SbtnCancel", "Cancel", Width - Gap - 100, y, 100, h);
    SbtnCancel->Cancel = true;
    SbtnCancel->OnClick = [this] { SbtnCancelClick(); };
    Texts[0] = "Geometrie";
    Texts[1] = "[ Nový nástroj ]";
    Texts[2] = "[ Přidat materiál ]";
    Texts[3] = "[  Nový materiál  ]";
    Texts[4] = "Řezné pod.";
    Texts[5] = "Zápich";
    Texts[6] = "Výstupy";
    Texts[7] = "Výchozí hodnoty";
    OnShow = [this] { FormShow(); };
    OnClose = [](TCloseAction&) { WriteLog("Sys:ToolMatLibDg Close"); };
    // The tech picture is loaded from the program's img folder.
    ImgToolRezPod->PictureFile = ProgramDir + "/img/ImgToolTech.bmp";
}

void ShowToolMatLibDialog() {
    // Does nothing before the form is created or after it is destroyed.
    if (ToolMatLibDialog) ToolMatLibDialog->ShowModal();
}

void CreateToolMatLibDialogForm() {
    ToolMatLibDialog = RemakeForm<TToolMatLibDialog>();
}
