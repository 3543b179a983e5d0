// The tool dialog's controls and their places.
#include "tools/ToolDialog.h"

#include <cmath>

#include "core/Global.h"
#include "core/NumberField.h"
#include "core/SetCfg.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/FormRemake.h"
#include "tools/ToolDg.h"
#include "tools/ToolSmallDgs.h"
#include "platform/FormRows.h"
#include "tools/ToolPageBuild.h"
#include "tools/ToolPageShow.h"
#include "tools/ToolShapeCheck.h"
#include "tools/UniRezPod.h"

// CreateToolDialog sets this pointer and the destructor clears it, so it is null before the first
// CreateToolDialog and after that dialog is destroyed.
TToolDialog* ToolDialog = nullptr;

// Build runs before either registration, so the redraw callback and the language registration are
// set up only once every control exists.
TToolDialog::TToolDialog() : TForm("ToolDialog") {
    Caption = "Parametry obrábění";
    BorderStyle = TBorderStyle::bsDialog;
    Width = 1260;
    Height = 800;
    Build();
    // The form is registered under 0. That is the same first argument every RezPodRecalc and
    // RezPodRecalcAll call in this form passes.
    RezPodRegisterForm(0, this, [this] { PageControl1DrawTab(); });
    LangRegisterForm("ToolDg", this);
}

// The registration under 0 is replaced with null. The global is cleared only if it still points at
// this form, so destroying an older dialog after a newer one was made leaves the newer one
// reachable.
TToolDialog::~TToolDialog() {
    LangUnregisterForm(this);
    RezPodRegisterForm(0, nullptr);
    if (ToolDialog == this) ToolDialog = nullptr;
}

// The order matters. BuildInfo's geometry page makes BtnToolTest and BtnToolCalculateAngle, and
// BuildFoot sets their TakesFields flag, so BuildFoot must run after BuildInfo. Each Build* step
// fills a sheet made earlier in this method.
void TToolDialog::Build() {
    const TRows Rows(*this);
    // The strip at the top has one tab per layer, captioned T1 to T64.
    TabControl = Rows.At<TPageControl>("TabControl", 8, 8, 1244, 30);
    for (int n = 1; n <= ToolLayerCount; ++n)
        Make<TTabSheet>("TabT" + std::to_string(n), TabControl)->Caption = "T" + std::to_string(n);
    TabControl->OnChange = [this] { TabControlChange(); };
    PageControl1 = Rows.At<TPageControl>("PageControl1", 8, 46, 500, 700);
    // The next line takes the sheets by position, so the order of the names here decides which
    // member gets which sheet.
    const auto Sheets = MakeToolSheets(*this, PageControl1, {"TabInfo", "TabRezPod", "TabZapich", "TabVystupy"});
    TabInfo = Sheets[0], TabRezPod = Sheets[1], TabZapich = Sheets[2], TabVystupy = Sheets[3];
    BuildInfo();
    BuildRezPod();
    BuildZapich();
    BuildVystupy();
    BuildTech();
    BuildFoot();
}

void TToolDialog::BuildInfo() {
    const TRows Rows(*this);
    // BuildGeoPage makes the info page's geometry controls. The combo, edits and buttons wired
    // below are used right after it returns, so they must exist by then.
    ImgToolGeo = BuildGeoPage(*this, TabInfo, *this, {100, 110, 370, 200, 326, 412, "ImgToolGeo", 196, 216});
    // A type change first adjusts the controls to the type and only then recalculates all cutting
    // data, so the recalculation sees the controls as the new type leaves them.
    CboxToolTType->OnChange = [this] {
        SetToolTypeControls(CboxToolTType->ItemIndex);
        RezPodRecalcAll(0);
    };
    // Every change to one of these geometry values, typed or pasted, recalculates all cutting
    // data.
    for (TEdit* E : {EditToolDSpodni, EditToolR, EditToolU, EditToolV, EditToolDHorni, EditToolBrit,
                     EditToolPocetBritu})
        E->OnChange = [] { RezPodRecalcAll(0); };
    BtnToolCalculateAngle->OnClick = [this] { BtnToolCalculateAngleClick(); };
    BtnToolTest->OnClick = [this] { BtnToolTestClick(); };
    // The getter reads ToolTmp at CurLayer() on each call, so the check follows the tab shown at
    // that moment, not the layer current when the form was built.
    ShapeIsChecked(*this, [this]() -> const TTool* { return &ToolTmp[CurLayer()]; });
    LabToolTID = Rows.In(TabInfo).Label("LabToolTID", "-1", 8, 344, 80, 20);
    // This hidden label holds the TID text. It starts as -1, the TID StartupTool gives.
    LabToolTID->Visible = false;
}

void TToolDialog::BuildRezPod() {
    // A change of one kind on the cutting-data page recalculates only that kind, under the same 0.
    BuildTechPage(*this, TabRezPod, *this, [](int Kind) { RezPodRecalc(Kind, 0); });
    // NaN for a lower diameter that does not read: no share is taken of it.
    auto lowerDia = [this] {
        Extended ds = 0;
        if (!StrToExtCalc(EditToolDSpodni->Text, ds, false) || !std::isfinite(ds)) ds = NAN;
        return ds;
    };
    // The Ap and Ae buttons take the diameter as typed on the geometry page at click time. The
    // helix button below takes the one stored in ToolTmp instead. Each reads the current layer's
    // percent flag when clicked.
    SbtnToolApUnits->OnClick = [this, lowerDia] {
        UnitClick(SbtnToolApUnits, EditToolAp, ToolTmp[CurLayer()].Material.Tech.ApPercent, lowerDia());
    };
    SBtnToolAeUnits->OnClick = [this, lowerDia] {
        UnitClick(SBtnToolAeUnits, EditToolAe, ToolTmp[CurLayer()].Material.Tech.AePercent, lowerDia());
    };
    // The predicate is true only when the text equals the current layer's stored Ap exactly as
    // CfgRegionalReal writes it. It compares strings, so an equal value typed another way does not
    // match.
    NumberRuleOf(EditToolAp)->KeptWhen(
        [this](const std::string& T) { return T == CfgRegionalReal(ToolTmp[CurLayer()].Material.Tech.Ap); });
}

void TToolDialog::BuildZapich() {
    const TRows Rows(*this);
    TControl* P = TabZapich;
    // BuildPlungeMethods makes TabControlToolPlunge, which the next line wires, and passes the
    // chosen method to SetPlunge.
    BuildPlungeMethods(*this, P, *this, {"TabPlunge", 476, " Způsob zápichu ", 162}, [this](int M) { SetPlunge(M); });
    TabControlToolPlunge->OnChange = [this] { TabControlToolPlungeChange(); };
    ImgPlunge = Rows.In(P).At<TImage>("ImgPlunge", 318, 52, 166, 156);
    ImgPlunge->Stretch = true;
    TGroupBox* F = Rows.In(P).Group("GrBoxToolPlungeFeed", " Rychlost ", 8, 216, 476, 76);
    EditToolPlungeFeed = Rows.Under(F).At<TEdit>("EditToolPlungeFeed", 8, 6, 100, 24);
    EditToolPlungeFeed->OnChange = [] { RezPodRecalc(6, 0); };
    RBtnToolFeedTime = Rows.Under(F).Radio("RBtnToolFeedTime", "[mm/s]", 130, 6, 100, 24);
    RBtnToolFeedPercent = Rows.Under(F).Radio("RBtnToolFeedPercent", "[%] z posuvu", 250, 6, 150, 24);
    // Both unit radios call FeedUnitSwitch with whether the feed is a percentage: false for mm/s,
    // true for the percent button.
    RBtnToolFeedTime->OnClick = [this] { FeedUnitSwitch(false); };
    RBtnToolFeedPercent->OnClick = [this] { FeedUnitSwitch(true); };
    // All four method groups share this position and size, so they lie on top of each other. The
    // check box below them goes 8 pixels under their common bottom, at y 598.
    const int gy = 300, gh = 290;
    GrBoxToolPlungeVert = Rows.In(P).Group("GrBoxToolPlungeVert", " Vertikálně ", 8, gy, 476, gh);
    Rows.Under(GrBoxToolPlungeVert)
        .Label("LabToolVertNote", "Nástroj se zanoří svisle zápichovou rychlostí.", 8, 8, 440, 20);
    GrBoxToolPlungeTang = Rows.In(P).Group("GrBoxToolPlungeTang", " Tangencialně ", 8, gy, 476, gh);
    LabToolArcRadius = Rows.Under(GrBoxToolPlungeTang).Label("LabToolArcRadius", "R - Poloměr", 8, 10, 200, 20);
    EditTangRad = Rows.Under(GrBoxToolPlungeTang).At<TEdit>("EditTangRad", 220, 8, 100, 24);
    LabToolArcAngle = Rows.Under(GrBoxToolPlungeTang).Label("LabToolArcAngle", "A - Úhel", 8, 42, 200, 20);
    EditTangAngle = Rows.Under(GrBoxToolPlungeTang).At<TEdit>("EditTangAngle", 220, 40, 100, 24);
    ChBoxTgIn = Rows.Under(GrBoxToolPlungeTang).Check("ChBoxTgIn", "Tangenciální nájezd", 8, 76, 300, 24);
    ChBoxTgOut = Rows.Under(GrBoxToolPlungeTang).Check("ChBoxTgOut", "Tangenciální výjezd", 8, 104, 300, 24);
    ChBoxFromCenter =
        Rows.Under(GrBoxToolPlungeTang).Check("ChBoxFromCenter", "Začátek a konec ve středu objektu", 8, 132, 360, 24);
    GrBoxToolPlungeRamp = Rows.In(P).Group("GrBoxToolPlungeRamp", " Po rampě ", 8, gy, 476, gh);
    LabToolRampAngle = Rows.Under(GrBoxToolPlungeRamp).Label("LabToolRampAngle", "A - Úhel rampy [°]", 8, 10, 200, 20);
    EditToolRampAngle = Rows.Under(GrBoxToolPlungeRamp).At<TEdit>("EditToolRampAngle", 220, 8, 100, 24);
    LabToolRampLength = Rows.Under(GrBoxToolPlungeRamp).Label("LabToolRampLength", "L - Délka rampy", 8, 42, 200, 20);
    EditToolRampLength = Rows.Under(GrBoxToolPlungeRamp).At<TEdit>("EditToolRampLength", 220, 40, 100, 24);
    GrBoxToolPlungeSpiral = Rows.In(P).Group("GrBoxToolPlungeSpiral", " Po šroubovici ", 8, gy, 476, gh);
    TGroupBox* S = GrBoxToolPlungeSpiral;
    LabToolSpiralRad = Rows.Under(S).Label("LabToolSpiralRad", "D1 - Pr. šroubovice", 8, 10, 200, 20);
    EditToolSpiralRad = Rows.Under(S).At<TEdit>("EditToolSpiralRad", 220, 8, 100, 24);
    // Each diameter follows the other on every change the user makes, typed or pasted.
    EditToolSpiralRad->OnChange = [this] { SpiralRadToHoleRad(); };
    SbtnToolSpiralRadUnits = Rows.Under(S).Captioned<TSpeedButton>("SbtnToolSpiralRadUnits", "[%]", 326, 8, 56, 24);
    // This reads the layer and the plunge object current at click time. CurPlunge indexes Zapich,
    // so it must be a valid plunge-object index when clicked.
    SbtnToolSpiralRadUnits->OnClick = [this] {
        TTool& T = ToolTmp[CurLayer()];
        UnitClick(SbtnToolSpiralRadUnits, EditToolSpiralRad, T.Material.Zapich[size_t(CurPlunge)].SpiralRadPercent,
                  T.SpodniPrumer);
    };
    LabToolHoleRad = Rows.Under(S).Label("LabToolHoleRad", "D2 - Průměr obrobení  [mm]", 8, 42, 200, 20);
    EditToolHoleRad = Rows.Under(S).At<TEdit>("EditToolHoleRad", 220, 40, 100, 24);
    // D2 feeds back into D1 in the same way, so the user can type either diameter.
    EditToolHoleRad->OnChange = [this] { HoleRadToSpiralRad(); };
    LabToolSpiralPitch = Rows.Under(S).Label("LabToolSpiralPitch", "A - Stoupání [mm]", 8, 74, 200, 20);
    EditToolSpiralPitch = Rows.Under(S).At<TEdit>("EditToolSpiralPitch", 220, 72, 100, 24);
    LabToolSpiralAngle = Rows.Under(S).Label("LabToolSpiralAngle", "U - Úhel [°]", 8, 106, 200, 20);
    EditToolSpiralAngle = Rows.Under(S).At<TEdit>("EditToolSpiralAngle", 220, 104, 100, 24);
    ChBoxToolSpiralupward = Rows.Under(S).Check("ChBoxToolSpiralupward", "Ze zdola nahoru", 8, 140, 300, 24);
    ChBoxToolSpiralLeft = Rows.Under(S).Check("ChBoxToolSpiralLeft", "Levotočivě", 8, 168, 300, 24);
    ChBoxIgnoreDepthDiv =
        Rows.In(P).Check("ChBoxIgnoreDepthDiv", "Ignorovat dělení hloubky na průchody", 8, gy + gh + 8, 440, 24);
    // Feeds, radii and lengths are held between 0 and MaxDrawCoord. The arc angle is held between
    // 0 and 360, and the ramp and helix angles between 0 and 90. Named ties each field to its
    // label.
    NumberField(EditToolPlungeFeed).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(RBtnToolFeedTime)
        .UnitOf(RBtnToolFeedPercent).Named(F);
    NumberField(EditTangRad).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolArcRadius);
    NumberField(EditTangAngle).AtLeast(0).AtMost(360).Named(LabToolArcAngle);
    NumberField(EditToolRampAngle).AtLeast(0).AtMost(90).Named(LabToolRampAngle);
    NumberField(EditToolRampLength).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolRampLength);
    NumberField(EditToolSpiralRad).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(SbtnToolSpiralRadUnits)
        .Named(LabToolSpiralRad);
    NumberField(EditToolHoleRad).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolHoleRad);
    // The hole diameter is checked against LowerDiameter(), which is read when the check runs, not
    // at build time.
    HoleDiameterIsChecked(*this, [this] { return LowerDiameter(); });
    NumberField(EditToolSpiralPitch).AtLeast(0).AtMost(MaxDrawCoord).Named(LabToolSpiralPitch);
    NumberField(EditToolSpiralAngle).AtLeast(0).AtMost(90).Named(LabToolSpiralAngle);
}

void TToolDialog::BuildVystupy() {
    BuildOutsPage(*this, TabVystupy, *this,
                  {476, " Laser, vodní paprsek, plasma ", 118, 134, 146, " Ofuk nástroje po vyjetí z řezu ", 288, 146,
                   "LabToolLaserWaitStart", "LabToolCoolantTime"},
                  LabToolLaserWaitStart, LabToolCoolantTime);
}

// The pass grid sits in the left column of this group, 400 wide. The layer settings sit in the
// right column, and both share one group box.
void TToolDialog::BuildTech() {
    const TRows Rows(*this);
    GrBoxTech = Rows.In(this).Group("GrBoxTech", " Technologie ", 516, 46, 736, 700);
    TGroupBox* G = GrBoxTech;
    const char* const heads[] = {"Průchod", "Hloubka", "Zápich", "Posuv", "Otáčky"};
    const int colX[] = {4, 74, 146, 218, 290};
    TLabel* head[5];
    for (int c = 0; c < 5; ++c)
        head[c] = Rows.Under(G).Label(std::string("LabLayHead") + heads[c], heads[c], colX[c], 2, 70);
    TLabel* depthUnit = Rows.Under(G).Label("LabLayDepthUnit", "[mm]", colX[1], 20, 70, 20);
    LabLayPlungeUnit = Rows.Under(G).Label("LabLayPlungeUnit", "[mm/s]", colX[2], 20, 70, 20);
    LabLayFeedUnit = Rows.Under(G).Label("LabLayFeedUnit", "[mm/s]", colX[3], 20, 70, 20);
    TLabel* speedUnit = Rows.Under(G).Label("LabLaySpeedUnit", "[1/min]", colX[4], 20, 70, 20);
    StrGridLayParam = Rows.Under(G).At<TStringGrid>("StrGridLayParam", 4, 42, 400, 250);
    // Five columns by MaxPruchod rows, so each grid row matches one row of the pass table. Column
    // 0 holds the pass numbers.
    StrGridLayParam->SetSize(5, MaxPruchod);
    // The row numbers are no value: not typed over, and Tab passes them by.
    StrGridLayParam->FixedCols = 1;
    StrGridLayParam->FixedRows = 0;
    StrGridLayParam->Editing = true;  // the user types the passes into it
    // The widths match the spacing of the head labels: colX steps by 70, 72, 72 and 72, so each
    // label starts over its column.
    StrGridLayParam->ColWidths = {70, 72, 72, 72, 72};
    // Every pass typed is cut: a row is complete or empty, and none is typed after an empty one.
    StrGridLayParam->RowsInOrder = true;
    StrGridLayParam->RowCaption = heads[0];
    const TLabel* units[5] = {nullptr, depthUnit, LabLayPlungeUnit, LabLayFeedUnit, speedUnit};
    // Columns 1 to 4 hold depth, plunge feed, feed and speed. Each must be at least 0 and at most
    // MaxDrawCoord, and each gets its unit label and its head label. units[0] stays null because
    // column 0 gets no rule.
    for (int c = 1; c <= 4; ++c) {
        TNumberRule& N = NumberColumn(StrGridLayParam, c).AtLeast(0).AtMost(MaxDrawCoord).UnitOf(units[c]);
        N.Named(head[c]);
        if (c == 2) N.Blank("?");  // no plunge feed given
    }
    BtnLayConstIncrement = Rows.Under(G).Button("BtnLayConstIncrement", "Konst. přírůstek hloubky", 4, 300, 196);
    BtnLayConstIncrement->OnClick = [this] { BtnLayConstIncrementClick(); };
    BtnLayClearTab = Rows.Under(G).Button("BtnLayClearTab", "Smazat tabulku", 208, 300, 196);
    BtnLayClearTab->OnClick = [this] { BtnLayClearTabClick(); };
    Rows.Under(G).Label("LabLayNote1", "Vyplňte poslední průchod, nechte", 4, 334, 384);
    Rows.Under(G).Label("LabLayNote2", "doplnit a případně upravte.", 4, 352, 384);
    TGroupBox* O = Rows.Under(G).Group("GrBoxLayObrob", " Pořadí obrábění ", 4, 378, 400, 98);
    RBtnLayObject =
        Rows.Under(O).Radio("RBtnLayObject", "Každý objekt všemi průchody, a pak další objekt", 8, 2, 370, 24);
    RBtnLayPassage =
        Rows.Under(O).Radio("RBtnLayPassage", "Všechny objekty jedním průchodem, a pak další průchod", 8, 28, 370, 24);
    // "Nevyjiždět mezi průchody" is enabled only with the object-by-object order, as its hint
    // says. Only these clicks change its enabled state; nothing here sets it at build time.
    RBtnLayObject->OnClick = [this] { ChBoxLayBezVyjezdu->Enabled = true; };
    RBtnLayPassage->OnClick = [this] { ChBoxLayBezVyjezdu->Enabled = false; };
    Rows.Under(G).Label("LabLayHloubkaRychloposuvem", "Hloubka rychloposuvem", 4, 486, 270, 20);
    EditLayHloubkaRychloposuvem = Rows.Under(G).At<TEdit>("EditLayHloubkaRychloposuvem", 304, 484, 100, 24);
    Rows.Under(G).Label("LabLayAngleA", "Úhel natočení osy A (stupňů)", 4, 516, 270, 20);
    EditLayAngleA = Rows.Under(G).At<TEdit>("EditLayAngleA", 304, 514, 100, 24);
    Rows.Under(G).Label("LabLayPozn", "Poznámky", 4, 546, 200, 20);
    ShapeLayColor = Rows.Under(G).At<TPanel>("ShapeLayColor", 380, 544, 24, 20);
    MemoLayPozn = Rows.Under(G).At<TMemo>("MemoLayPozn", 4, 568, 400, 84);
    // The layer settings, right column.
    const int X = 416, W = 290;
    Rows.Under(G).Label("LabLayVretTime", "Prodleva na roztočení vřetena [s]", X, 4, 224, 20);
    EditLayVretTime = Rows.Under(G).At<TEdit>("EditLayVretTime", X + 230, 2, 60, 24);
    TGroupBox* L = Rows.Under(G).Group("GrBoxLayLaser", " Laser, vodní paprsek, plasma ", X, 34, W, 128);
    ChBoxLayLaser = Rows.Under(L).Check("ChBoxLayLaser", "Použít", 8, 2, 200, 24);
    Rows.Under(L).Label("LabLayLaserTime", "Prodleva zapnutí [s]", 8, 34, 186, 20);
    EditLayLaserTime = Rows.Under(L).At<TEdit>("EditLayLaserTime", 200, 32, 60, 24);
    Rows.Under(L).Label("LabLayLaserTimeOff", "Prodleva vypnutí [s]", 8, 64, 186, 20);
    EditLayLaserTimeOff = Rows.Under(L).At<TEdit>("EditLayLaserTimeOff", 200, 62, 60, 24);
    EditLayLaserTimeOff->Enabled = false;
    TGroupBox* C = Rows.Under(G).Group("GrBoxLayChlaz", " Chlazení ", X, 168, W, 150);
    const char* const cool[] = {"Žádné", "Vzduch", "Mlha (M7)", "Proud kapaliny (M8)"};
    // Two radios per row. i = 0 and 2 sit at x 8 with width 100, i = 1 and 3 at x 112 with width
    // 148; the rows are at y 2 and 2 + 26 = 28.
    for (int i = 0; i < 4; ++i)
        RBtnLayChlaz[i] = Rows.Under(C).Radio("RBtnLayChlaz" + std::to_string(i), cool[i], i % 2 ? 112 : 8,
                                              2 + 26 * (i / 2), i % 2 ? 148 : 100, 24);
    ChBoxLayChlazPrejezd = Rows.Under(C).Check("ChBoxLayChlazPrejezd", "Chladit i při přejezdech", 8, 56, 250, 24);
    Rows.Under(C).Label("LabLayChlazTime", "Prodleva pro spuštění [s]", 8, 86, 186, 20);
    EditLayChlazTime = Rows.Under(C).At<TEdit>("EditLayChlazTime", 200, 84, 60, 24);
    TGroupBox* F = Rows.Under(G).Group("GrBoxLayOfuk", " Ofuk nástroje po vyjetí z řezu ", X, 324, W, 128);
    ChBoxLayOfuk = Rows.Under(F).Check("ChBoxLayOfuk", "Použít", 8, 2, 200, 24);
    Rows.Under(F).Label("LabLayOfukTime", "Délka ofuku [s]", 8, 34, 186, 20);
    EditLayOfukTime = Rows.Under(F).At<TEdit>("EditLayOfukTime", 200, 32, 60, 24);
    Rows.Under(F).Label("LabLayOfukCount", "Počet ", 8, 64, 186, 20);
    EditLayOfukCount = Rows.Under(F).At<TEdit>("EditLayOfukCount", 200, 62, 60, 24);
    TGroupBox* V = Rows.Under(G).Group("GrBoxLayVyjezd", " Výjezd z řezu ", X, 458, W, 176);
    const char* const exits[] = {"Rychloposuvem", "Zapich.rychlostí", "Zapich.rychlostí s reverzací vřetene",
                                 "Závitový cykl G63  (jen Sinumeric)"};
    // The exit radios are stacked 26 apart, at y 2, 28, 54 and 80. The check box sits at 108,
    // below the last one.
    for (int i = 0; i < 4; ++i)
        RBtnLayVyjezd[i] = Rows.Under(V).Radio("RBtnLayVyjezd" + std::to_string(i), exits[i], 8, 2 + 26 * i, 260, 24);
    // Outside the exit group: the radio buttons of one parent act as one group.
    ChBoxLayBezVyjezdu = Rows.Under(V).Check("ChBoxLayBezVyjezdu", "Nevyjiždět mezi průchody", 8, 108, 260, 24);
    ChBoxLayBezVyjezdu->Hint = "Pouze pro uzavřené objekty a objekt všemi průchody";
    // These labels were made without keeping a pointer, so they are looked up by name.
    const auto label = [this](const char* Name) { return Find<TLabel>(Name); };
    for (const auto& [E, Lab] : {std::pair<TEdit*, const char*>{EditLayVretTime, "LabLayVretTime"},
                                 {EditLayLaserTime, "LabLayLaserTime"},
                                 {EditLayLaserTimeOff, "LabLayLaserTimeOff"},
                                 {EditLayChlazTime, "LabLayChlazTime"},
                                 {EditLayOfukTime, "LabLayOfukTime"}})
        NumberField(E).AtLeast(0).AtMost(MaxDrawCoord).Named(label(Lab));
    // The blow count must be a whole number of at least 0, with no upper limit. The group F is
    // passed to Named along with the label.
    NumberField(EditLayOfukCount).Whole().AtLeast(0).Named(label("LabLayOfukCount"), F);
    // The depth the tool goes down in rapid: a depth, below the clearance.
    NumberField(EditLayHloubkaRychloposuvem).AtLeast(0).AtMost(MaxDrawCoord)
        .Named(label("LabLayHloubkaRychloposuvem"));
    // Only angle A may be negative, down to -360.
    NumberField(EditLayAngleA).AtLeast(-360).AtMost(360).Named(label("LabLayAngleA"));
}

// The footer row sits at y 758 and is 30 high, so it ends at 788 inside the 800-pixel form.
void TToolDialog::BuildFoot() {
    const TRows Rows(*this);
    const int y = 758, h = 30;
    BtnOpenTool = Rows.In(this).Button("BtnOpenTool", "Otevřít", 8, y, 90, h);
    // Open and Save act on mouse down and pass the Shift state on, so the handler sees any
    // modifier held during the click. The other buttons use OnClick.
    BtnOpenTool->OnMouseDown = [this](TMouseButton, uint8_t Shift, int32_t, int32_t) { BtnOpenToolMouseDown(Shift); };
    BtnSaveTool = Rows.In(this).Button("BtnSaveTool", "Uložit", 104, y, 90, h);
    BtnSaveTool->OnMouseDown = [this](TMouseButton, uint8_t Shift, int32_t, int32_t) { BtnSaveToolMouseDown(Shift); };
    BtnOpenSet = Rows.In(this).Button("BtnOpenSet", "Otevřít *.SET", 216, y, 110, h);
    BtnOpenSet->OnClick = [this] { BtnOpenSetClick(); };
    BtnSaveSet = Rows.In(this).Button("BtnSaveSet", "Uložit *.SET", 332, y, 110, h);
    BtnSaveSet->OnClick = [this] { BtnSaveSetClick(); };
    BtnReport = Rows.In(this).Button("BtnReport", "Návodka", 448, y, 90, h);
    BtnReport->OnClick = [this] { BtnReportClick(); };
    BtnCopyTool = Rows.In(this).Button("BtnCopyTool", "Kopírovat T", 544, y, 100, h);
    BtnCopyTool->OnClick = [this] { BtnCopyToolClick(); };
    BtnGeneralParam = Rows.In(this).Button("BtnGeneralParam", "Společné par. obrábění", 650, y, 180, h);
    BtnGeneralParam->OnClick = [this] { BtnGeneralParamClick(); };
    BtnApply = Rows.In(this).Button("BtnApply", "Použít", 836, y, 90, h);
    BtnApply->OnClick = [this] { BtnApplyClick(); };
    // The buttons that store the controls into the tool read them first, as OK does.
    for (TButton* B : {BtnSaveSet, BtnReport, BtnGeneralParam, BtnApply, BtnToolTest, BtnToolCalculateAngle})
        B->TakesFields = true;
    BitBtnOK = Rows.In(this).Captioned<TBitBtn>("BitBtnOK", "OK", 1040, y, 100, h);
    BitBtnOK->Default = true;
    // ModalResult is set only when BitBtnOKClick returns true, so a refused check leaves the
    // dialog open with its edits intact.
    BitBtnOK->OnClick = [this] {
        if (BitBtnOKClick()) ModalResult = mrOk;
    };
    BitBtnCancel = Rows.In(this).Captioned<TBitBtn>("BitBtnCancel", "Cancel", 1150, y, 100, h);
    BitBtnCancel->Cancel = true;
    BitBtnCancel->OnClick = [this] { BitBtnCancelClick(); };
    OnShow = [this] { FormShow(); };
    // FormClose runs first. The log line then records the name, T and D texts and the layer shown
    // at closing.
    OnClose = [this](TCloseAction&) {
        FormClose();
        WriteLog("Sys:ToolDg Close ( ToolName:" + EditToolJmNastroje->Text + ", La:" + std::to_string(CurLayer()) +
                 ", Tnum:" + EditToolTnum->Text + ", Dnum:" + EditToolDnum->Text + ")");
    };
}

// The result of RemakeForm goes into the global, and only this same form's destructor clears it
// again.
void CreateToolDialog() {
    ToolDialog = RemakeForm<TToolDialog>();
}
