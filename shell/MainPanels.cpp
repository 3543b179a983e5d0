// The panels around the drawing area (operations, layers, icons, menu bar), opened and
// collapsed by the settings and the pointer, and the status panels of the command panel.
#include <algorithm>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/UniDraw.h"
#include "core/UniLang.h"
#include "shell/Main.h"
#include "shell/OpsPanel.h"
#include "shell/MainView.h"
#include "shell/SetDg.h"

namespace {
constexpr uint32_t Silver = 0xC0C0C0, White = 0xFFFFFF;
// Wide enough for the longest filter caption at the default font.
constexpr int OpsPanelWidth = 152;
constexpr int OsnapPanelWidth = 6 * 26 + 2;

// Moves C into NewParent's child list and out of its old parent's list, so a control is never
// listed under two parents. A null C or an unchanged parent does nothing. NewParent must not be
// null.
void Reparent(TControl* C, TControl* NewParent) {
    if (!C || C->Parent == NewParent) return;
    if (C->Parent) std::erase(C->Parent->Children, C);
    C->Parent = NewParent;
    NewParent->Children.push_back(C);
}

void Place(TControl* C, int L, int T, int W, int H) { C->Left = L, C->Top = T, C->Width = W, C->Height = H; }
}  // namespace

// Builds the main form's controls in a fixed order: the drawing area first, then the menu, the
// toolbar, the panels and the layer panel. CreatePanelControls ends by reordering Children into
// layout order, so it must run after the controls it reorders exist.
void TMainForm::CreateMainWindowControls() {
    Caption = "Kestrilon";
    Width = 1000;
    Height = 700;
    KeyPreview = true;
    // The drawing area is made first so the panels lie over it.
    PaintBoxDraw = FindOrMake<TPaintBox>("PaintBoxDraw");
    PaintBoxDraw->Stacked = true;
    // Erasing and then inserting at the front puts PaintBoxDraw first whether FindOrMake found it
    // or made it, and keeps it from being listed twice.
    std::erase(Children, static_cast<TControl*>(PaintBoxDraw));
    Children.insert(Children.begin(), PaintBoxDraw);
    CreateMenuControls();
    CreateToolbarControls();
    CreatePanelControls();
    // The mouse-enter hooks below are set only after all four creators have run, so every panel
    // they name is made by then; any that is still null is skipped.
    CreateLayerPanelControls();
    // The pointer over a panel: no cross-hair.
    for (TControl* P : {static_cast<TControl*>(ComPanel), static_cast<TControl*>(LayPanel),
                        static_cast<TControl*>(ScrollBoxLay), static_cast<TControl*>(OpsPanel),
                        static_cast<TControl*>(IconsPanel)})
        if (P) P->OnMouseEnter = [this] { Shape1MouseEnter(); };
}

// Marks the pointer as over a panel, so DrawCrossHair returns without drawing until FormMouseEnter
// clears the flag. It also re-enables the operations list that PanelOpsOff disabled, and redraws
// so the cross-hair leaves the drawing.
void TMainForm::Shape1MouseEnter() {
    MouseInPanel = true;
    if (ListBoxOps) ListBoxOps->Enabled = true;
    ComRedraw();
}

// The first click of the double click has already toggled the mode through OnMouseDown. This opens
// the settings on that page, applies them with ComSet, and then toggles once more, so the double
// click leaves the mode as it was.
void TMainForm::PanelSnapDblClick(bool Angle) {
    if (!SetDialog) CreateSetDialog();
    SetDialog->OpenOnPage(1);  // "Zobrazení"
    ComSet(*this);
    if (Angle)
        ComASnap();
    else
        SnapOnMnuClick();
}

void TMainForm::CreatePanelControls() {
    TPaintBox* PB = PaintBoxDraw;
    // The paint box covers the whole form; the aligned panels lie over it because it is stacked
    // and listed first.
    Place(PB, 0, 0, Width, Height);
    PB->OnPaint = [this] {
        if (!NotCmd) RedrawMnuClick();
    };
    PB->OnMouseDown = [this](TMouseButton B, uint8_t S, int32_t X, int32_t Y) { FormMouseDown(B, S, X, Y); };
    PB->OnMouseUp = [this](TMouseButton B, uint8_t S, int32_t X, int32_t Y) { FormMouseUp(B, S, X, Y); };
    PB->OnMouseMove = [this](uint8_t S, int32_t X, int32_t Y) { FormMouseMove(S, X, Y); };
    PB->OnMouseWheel = [this](uint8_t S, int32_t D, TPoint P, bool& H) { FormMouseWheel(S, D, P, H); };
    PB->OnMouseEnter = [this] { FormMouseEnter(); };
    OnKeyDown = [this](uint16_t& K, uint8_t S) { FormKeyDown(K, S); };
    // PointerMoved fires this on every pointer move over the drawing. Each Off call below acts
    // only when its panel is open and its setting is 2, so panels set to stay open are left alone.
    OnPointerInArea = [this] {
        PanelOpsOff();
        PanelLayOff();
        PanelIconsOff();
    };

    // Command panel at the bottom: echo line, command line, parameter hint, status.
    ComPanel = FindOrMake<TPanel>("ComPanel");
    ComPanel->Align = TAlign::alBottom;
    ComPanel->Height = 58;
    ComPanel->Color = 0xF0F0F0;
    Reparent(ComLine1, ComPanel);
    Reparent(ComLine2, ComPanel);
    // The two command lines are stacked at 4 and 24, each 18 high. The echo line is above and the
    // bold command line below.
    Place(ComLine1, 6, 4, 560, 18);
    Place(ComLine2, 6, 24, 560, 18);
    ComLine2->Font.Bold = true;
    PanelCoords = FindOrMake<TPanel>("PanelCoords", ComPanel);
    // Starts at 570, just right of the command lines, which end at 6 + 560 = 566.
    Place(PanelCoords, 570, 2, 200, 52);
    Reparent(LabelParam, PanelCoords);
    Place(LabelParam, 4, 4, 192, 18);
    LabelCoord = FindOrMake<TLabel>("LabelCoord", PanelCoords);
    // FindOrMake may return a label that already exists elsewhere; Reparent makes sure it sits in
    // PanelCoords.
    Reparent(LabelCoord, PanelCoords);
    Place(LabelCoord, 4, 28, 192, 18);
    PanelInfo = FindOrMake<TPanel>("PanelInfo", ComPanel);
    // Six columns, each 46 wide. Column i starts at 2 + 46·i and is 44 wide, so the last ends at 2
    // + 230 + 44 = 276 = 6·46.
    Place(PanelInfo, 776, 2, 6 * 46, 52);
    PanelInfo->OnMouseMove = [this](uint8_t S, int32_t X, int32_t Y) { PanelInfoMouseMove(S, X, Y); };
    const char* LabNames[6] = {"LabSelect", "LabDraw", "LabLayDir", "LabOrtho", "LabSnap", "LabASnap"};
    const char* LabCaps[6] = {"Výběr", "Aktivní", "Hla/Sm", "Orto", "Krok", "U Krok"};
    const char* PanNames[6] = {"PanelSelect", "PanelDraw", "Panel_L_D", "PanelOrtho", "PanelSnap", "PanelASnap"};
    // The four arrays are read by the same index, so their orders must match. Pans holds the
    // addresses of the member fields, so the loop can store each panel it makes into its field.
    TPanel** Pans[6] = {&PanelSelect, &PanelDraw, &Panel_L_D, &PanelOrtho, &PanelSnap, &PanelASnap};
    for (int i = 0; i < 6; ++i) {
        TLabel* L = FindOrMake<TLabel>(LabNames[i], PanelInfo);
        L->Caption = LabCaps[i];
        // The label goes on the top row (y 2) and its status panel under it (y 22). For example,
        // column 3 is at x = 2 + 46·3 = 140.
        Place(L, 2 + 46 * i, 2, 44, 18);
        // A click on the status line acts as a click in the drawing area.
        L->OnMouseDown = [this](TMouseButton B, uint8_t S, int32_t X, int32_t Y) { FormMouseDown(B, S, X, Y); };
        L->OnMouseUp = [this](TMouseButton B, uint8_t S, int32_t X, int32_t Y) { FormMouseUp(B, S, X, Y); };
        TPanel* P = FindOrMake<TPanel>(PanNames[i], PanelInfo);
        Reparent(P, PanelInfo);
        Place(P, 2 + 46 * i, 22, 44, 26);
        // A colour already set on the panel is kept; only a panel still at the default colour
        // becomes White. AktualizaceListy recolours the snap and ortho panels later.
        if (P->Color == clDefault) P->Color = White;
        *Pans[i] = P;
    }
    // Object snaps between the command lines and the coordinates: the six kinds on
    // their panel above the main switch, each an independent toggle.
    TPanel* Osnaps = FindOrMake<TPanel>("PanelOsnapBtns", ComPanel);
    Reparent(Osnaps, ComPanel);
    Place(Osnaps, 0, 2, OsnapPanelWidth, 28);
    // Each kind's name, hint and member-function pointer in one table, so a single loop builds and
    // wires all six buttons.
    struct TKind {
        const char* Name;
        const char* Hint;
        void (TMainForm::*Click)();
    };
    const TKind Kinds[6] = {{"SpdBtnEnd", "Koncový bod", &TMainForm::SpdBtnEndClick},
                            {"SpdBtnMid", "Polovina", &TMainForm::SpdBtnMidClick},
                            {"SpdBtnCen", "Střed", &TMainForm::SpdBtnCenClick},
                            {"SpdBtnInt", "Průsečík", &TMainForm::SpdBtnIntClick},
                            {"SpdBtnPer", "Kolmice", &TMainForm::SpdBtnPerClick},
                            {"SpdBtnTan", "Tečna", &TMainForm::SpdBtnTanClick}};
    for (int i = 0; i < 6; ++i) {
        TSpeedButton* B = FindOrMake<TSpeedButton>(Kinds[i].Name, Osnaps);
        Reparent(B, Osnaps);
        B->Hint = Kinds[i].Hint;
        // Each button gets its own group index (20 to 25), and the main switch uses 30, so no two
        // of them share a group.
        B->GroupIndex = 20 + i;
        B->AllowAllUp = true;
        Place(B, 2 + 26 * i, 2, 24, 24);
        // The member pointer is captured by value, because Kinds is a local array that is gone by
        // the time a click comes.
        B->OnClick = [this, F = Kinds[i].Click] { (this->*F)(); };
    }
    TSpeedButton* Switch = FindOrMake<TSpeedButton>("SbtnOsnapSwitch", ComPanel);
    Reparent(Switch, ComPanel);
    Switch->Caption = "Osnap";
    Switch->Hint = "Osnap zap./vyp.";
    Switch->GroupIndex = 30;
    Switch->AllowAllUp = true;
    // Sits under the snap row, which spans y 2 to 30, at the same width, so the switch lines up
    // with the six buttons.
    Place(Switch, 0, 32, OsnapPanelWidth, 22);
    Switch->OnClick = [this] { SbtnOsnapSwitchClick(); };
    ComPanel->OnMouseDown = [this](TMouseButton, uint8_t, int32_t, int32_t) { ComPanelClick(); };

    PanelSelect->Caption = "0";
    PanelDraw->OnMouseDown = [this](TMouseButton, uint8_t, int32_t, int32_t) { PanelDrawClick(); };
    Panel_L_D->OnMouseDown = [this](TMouseButton, uint8_t, int32_t, int32_t) { Panel_L_DClick(); };
    PanelOrtho->OnMouseDown = [this](TMouseButton, uint8_t, int32_t, int32_t) { OrthoOnMnuClick(); };
    PanelSnap->OnMouseDown = [this](TMouseButton, uint8_t, int32_t, int32_t) { SnapOnMnuClick(); };
    PanelASnap->OnMouseDown = [this](TMouseButton, uint8_t, int32_t, int32_t) { ComASnap(); };
    // The double click's first click toggled already: the dialog, then back again.
    PanelSnap->OnDblClick = [this] { PanelSnapDblClick(false); };
    PanelASnap->OnDblClick = [this] { PanelSnapDblClick(true); };


    // Debug panel (visible only when started with "debug").
    PanelDebug = FindOrMake<TPanel>("PanelDebug");
    PanelDebug->Align = TAlign::alRight;
    PanelDebug->Width = 200;
    PanelDebug->Visible = false;
    PanelDebug->OnMouseDown = [this](TMouseButton, uint8_t, int32_t, int32_t) { PanelDebugClick(); };
    LabMosPosPX = FindOrMake<TLabel>("LabMosPosPX", PanelDebug);
    Reparent(LabMosPosPX, PanelDebug);
    Place(LabMosPosPX, 4, 4, 190, 18);
    LabMosPosPX->Visible = false;
    const char* DbgBtn[4] = {"SbtnDumpUndo", "SbtnDumpCamOp", "SbtnCountLastSel", "SpeedButton4"};
    const char* DbgCap[4] = {"Undo", "CamOp", "CntLast", "Enab"};
    // Two buttons a row: four in one row clip "CamOp" and "CntLast".
    for (int i = 0; i < 4; ++i) {
        TSpeedButton* B = FindOrMake<TSpeedButton>(DbgBtn[i], PanelDebug);
        B->Caption = DbgCap[i];
        // i % 2 picks the column and i / 2 picks the row. For example, i = 3 gives x = 4 + 96 =
        // 100 and y = 26 + 24 = 50.
        Place(B, 4 + 96 * (i % 2), 26 + 24 * (i / 2), 94, 22);
    }
    Find<TSpeedButton>("SbtnDumpUndo")->OnClick = [this] { SbtnDumpUndoClick(); };
    Find<TSpeedButton>("SbtnDumpCamOp")->OnClick = [this] { SbtnDumpCamOpClick(); };
    Find<TSpeedButton>("SbtnCountLastSel")->OnClick = [this] { SbtnCountLastSelClick(); };
    Find<TSpeedButton>("SpeedButton4")->OnClick = [this] { SpeedButton4Click(); };
    // Twelve labels, LabDebug1 to LabDebug12, from y 76 in steps of 18. The last (i = 11) sits at
    // 274 and ends at 290, above the memo at 296. PanelDebugClick fills labels 1 to 10.
    for (int i = 0; i < 12; ++i) {
        TLabel* L = FindOrMake<TLabel>("LabDebug" + std::to_string(i + 1), PanelDebug);
        Place(L, 4, 76 + 18 * i, 190, 16);
    }
    MemoDebugOps = FindOrMake<TMemo>("MemoDebugOps", PanelDebug);
    Place(MemoDebugOps, 4, 296, 190, 200);

    // Operations panel on the left.
    OpsPanel = FindOrMake<TPanel>("OpsPanel");
    OpsPanel->Align = TAlign::alLeft;
    OpsPanel->Width = OpsPanelWidth;
    OpsPanel->Color = 0xE8E8E8;
    // Moving over the collapsed strip reopens the panel. In debug mode the pointer's position
    // relative to the panel is shown.
    OpsPanel->OnMouseMove = [this](uint8_t, int32_t X, int32_t Y) {
        if (!OpsPanelOpen) PanelOpsOn();
        if (DebugMode && LabMosPosPX) LabMosPosPX->Caption = "X" + std::to_string(X) + " Y" + std::to_string(Y);
    };
    const char* Filt[4] = {"Kontury", "Vyplne", "Povrchy", "Vrtani"};
    const char* FiltCap[4] = {"Kontury", "Výplně", "Přerovnání ploch", "Vrtání"};
    // Four filter rows, 20 pixels apart. Each row has an image, a small panel and a caption, all
    // named from the same filter word.
    for (int i = 0; i < 4; ++i) {
        const std::string S = Filt[i];
        TImage* Im = FindOrMake<TImage>("ImChOp" + S, OpsPanel);
        Place(Im, 4, 4 + 20 * i, 16, 16);
        TPanel* Sh = FindOrMake<TPanel>("ShOp" + S, OpsPanel);
        Place(Sh, 22, 6 + 20 * i, 10, 12);
        TLabel* L = FindOrMake<TLabel>("LabOp" + S, OpsPanel);
        L->Caption = FiltCap[i];
        // Width 152 − 40 = 112 from x 36, ending at 148, which leaves the same 4-pixel margin as
        // on the left.
        Place(L, 36, 4 + 20 * i, OpsPanelWidth - 40, 16);
    }
    TSpeedButton* Edit = FindOrMake<TSpeedButton>("SbtnEditOp", OpsPanel);
    Edit->Caption = "Edit";
    // Each button is 152 / 2 − 6 = 70 wide. Edit spans 4 to 74 and Smazat spans 78 to 148.
    Place(Edit, 4, 88, OpsPanelWidth / 2 - 6, 22);
    Edit->OnClick = [this] { RunMenuKeyword("OPEDIT"); };
    TSpeedButton* Del = FindOrMake<TSpeedButton>("SbtnDelOp", OpsPanel);
    Del->Caption = "Smazat";
    Place(Del, OpsPanelWidth / 2 + 2, 88, OpsPanelWidth / 2 - 6, 22);
    Del->OnClick = [this] { RunMenuKeyword("OPDELETE"); };
    ListBoxOps = FindOrMake<TListBox>("ListBoxOps", OpsPanel);
    // Starts at y 114, under the buttons, which end at 88 + 22 = 110.
    Place(ListBoxOps, 2, 114, OpsPanelWidth - 4, 400);
    // Runs after ListBoxOps exists, since the operations panel code fills that list.
    InitOpsPanel(*this);

    // Layer panel on the right (rows made by the layer-panel code).
    LayPanel = FindOrMake<TPanel>("LayPanel");
    LayPanel->Align = TAlign::alRight;
    LayPanel->Width = 104;
    LayPanel->Color = 0xE8E8E8;
    LayPanel->OnMouseMove = [this](uint8_t S, int32_t X, int32_t Y) { LayPanelMouseMove(S, X, Y); };

    // The panels show from the first showing on, as the settings say.
    for (TPanel* P : {IconsPanel, ComPanel, OpsPanel, LayPanel}) P->Visible = false;

    // The aligned panels in layout order: top, bottom, right, left; the area under them.
    std::vector<TControl*> Order = {PaintBoxDraw, IconsPanel, ComPanel, PanelDebug, LayPanel, OpsPanel};
    // Children not in the layout list keep their current order and follow the aligned controls.
    std::vector<TControl*> Rest;
    for (TControl* c : Children)
        if (std::find(Order.begin(), Order.end(), c) == Order.end()) Rest.push_back(c);
    Children = Order;
    Children.insert(Children.end(), Rest.begin(), Rest.end());
}

// Setting 0 hides a panel, 1 opens it, and 2 opens it and lets the pointer collapse it. Any other
// value leaves the panel untouched. PanelsLaidOut records the four settings in the order ops,
// layers, icons, menu.
void TMainForm::PanelsFromSettings() {
    PanelsLaidOut[0] = Glob.ViewPanelOps;
    PanelsLaidOut[1] = Glob.ViewPanelLays;
    PanelsLaidOut[2] = Glob.ViewPanelIcons;
    PanelsLaidOut[3] = Glob.ViewPanelMenu;
    ComPanel->Visible = true;
    struct TSide { uint8_t Setting; void (TMainForm::*On)(); void (TMainForm::*Off)(); TPanel* P; };
    const TSide Sides[3] = {{Glob.ViewPanelOps, &TMainForm::PanelOpsOn, &TMainForm::PanelOpsOff, OpsPanel},
                            {Glob.ViewPanelLays, &TMainForm::PanelLayOn, &TMainForm::PanelLayOff, LayPanel},
                            {Glob.ViewPanelIcons, &TMainForm::PanelIconsOn, &TMainForm::PanelIconsOff, IconsPanel}};
    for (const TSide& S : Sides) {
        // With setting 0 the Off call returns at its guard, since Off acts only for setting 2; the
        // panel is hidden by Visible alone.
        if (S.Setting == 0) {
            (this->*S.Off)();
            S.P->Visible = false;
        } else if (S.Setting == 1 || S.Setting == 2) {
            (this->*S.On)();
            S.P->Visible = true;
        }
    }
    if (Glob.ViewPanelMenu == 0)
        PanelMenuOff();
    else if (Glob.ViewPanelMenu == 1 || Glob.ViewPanelMenu == 2)
        PanelMenuOn();
}

// Does nothing while the panel is open. Otherwise it restores the full width, shows every child,
// fills the list with CamOpsToPanel, and recalculates the drawing window because the free width
// changed.
void TMainForm::PanelOpsOn() {
    if (OpsPanelOpen) return;
    ListBoxOps->Enabled = true;
    ListBoxOps->Visible = true;
    OpsPanel->Visible = true;
    for (TControl* C : OpsPanel->Children) C->Visible = true;
    OpsPanel->Width = OpsPanelWidth;
    OpsPanelOpen = true;
    CamOpsToPanel();
    RecalcOkno();
    ComRedraw();
}

void TMainForm::PanelOpsOff() {
    if (!OpsPanelOpen || Glob.ViewPanelOps != 2) return;
    // Collapses to a 10-pixel strip instead of hiding, so the pointer can still reach it and its
    // mouse-move handler can reopen it.
    OpsPanel->Width = 10;
    for (TControl* C : OpsPanel->Children) C->Visible = false;
    // Clearing the selection and disabling the list leave no operation picked while the panel is
    // closed.
    ListBoxOps->ItemIndex = -1;
    ListBoxOps->Enabled = false;
    OpsPanelOpen = false;
    RecalcOkno();
    ComRedraw();
}

void TMainForm::PanelLayOn() {
    if (LayPanelOpen) return;
    if (ScrollBoxLay) ScrollBoxLay->Visible = true;
    // Back to the width given at creation.
    LayPanel->Width = 104;
    LayPanelOpen = true;
    RecalcOkno();
    ComRedraw();
}

void TMainForm::PanelLayOff() {
    if (!LayPanelOpen || Glob.ViewPanelLays != 2) return;
    LayPanel->Width = 10;
    if (ScrollBoxLay) ScrollBoxLay->Visible = false;
    LayPanelOpen = false;
    RecalcOkno();
    ComRedraw();
}

void TMainForm::PanelIconsOn() {
    if (IconsPanelOpen) return;
    IconsPanel->Height = 45;
    for (TSpeedButton* B : GroupButtons) B->Visible = true;
    ShMainMenuBtns->Visible = true;
    // Item buttons are not shown directly here; the current group is selected again instead.
    SelectIconsMNU(IconGroup, false);
    IconsPanelOpen = true;
    RecalcOkno();
    ComRedraw();
}

void TMainForm::PanelIconsOff() {
    if (!IconsPanelOpen || Glob.ViewPanelIcons != 2) return;
    IconsPanel->Height = 10;
    for (TSpeedButton* B : GroupButtons) B->Visible = false;
    // Every item button goes, not only the first sixteen.
    for (TSpeedButton* B : ItemButtons) B->Visible = false;
    ShMainMenuBtns->Visible = false;
    IconsPanelOpen = false;
    RecalcOkno();
    ComRedraw();
}

void TMainForm::PanelMenuOn() {
    if (MenuBarShown) return;
    // Attaches the menu to the form. PanelMenuOff only hides it and never detaches it.
    Menu = MainMenu1;
    if (Menu) Menu->Visible = true;
    MenuBarShown = true;
    RecalcOkno();
    ComRedraw();
}

void TMainForm::PanelMenuOff() {
    if (!MenuBarShown) return;
    // The bar is hidden rather than detached, so its items keep working as handlers.
    if (MainMenu1) MainMenu1->Visible = false;
    MenuBarShown = false;
    RecalcOkno();
    ComRedraw();
}

void TMainForm::MenuOn() {}
void TMainForm::MenuOff() {}


void TMainForm::AktualizaceListy() {
    // The index is clamped to 0 through LayerCount, so for example −1 reads entry 0.
    const TLayer& L = Glob.TabLayer[std::clamp<int>(Glob.LayerDraw, 0, LayerCount)];
    if (PanelDraw) {
        PanelDraw->Caption = L.Name;
        PanelDraw->Color = L.Color;
    }
    // A menu item that is not found counts as unchecked.
    auto Checked = [this](const char* N) {
        const TMenuItem* M = MenuItem(N);
        return M && M->Checked;
    };
    const TMouseMove Move = MainVars.Mouse.Move;
    if (PanelSnap) {
        PanelSnap->Caption = Checked("SnapOnMnu") ? SnapStepText() : StrOff;
        // Silver marks the pointer modes in which RedrawCursor skips the snap raster (mmSel,
        // mmWin). The ortho panel below uses the four modes in which ortho is skipped.
        PanelSnap->Color = (Move == mmSel || Move == mmWin) ? Silver : White;
    }
    if (PanelASnap) PanelASnap->Caption = Checked("ASnapOnMnu") ? ASnapStepText() : StrOff;
    if (PanelOrtho) {
        PanelOrtho->Caption = Checked("OrthoOnMnu") ? StrOn : StrOff;
        PanelOrtho->Color = (Move == mmSel || Move == mmCross || Move == mmWin || Move == mmRect) ? Silver : White;
    }
}

void TMainForm::PanelInfoMouseMove(uint8_t, int32_t X, int32_t) {
    // Converts the panel-relative X to form coordinates. For example, with PanelInfo at 776,
    // ComPanel at 0 and X = 10, the form X is 786. Y becomes the last row above the command panel.
    const int32_t Left = PanelInfo ? PanelInfo->Left + (ComPanel ? ComPanel->Left : 0) : 0;
    FormMouseMove(127, X + Left, Height - (ComPanel ? ComPanel->Height : 0) - 1);
}

void TMainForm::PanelDebugClick() {
    auto Set = [this](int i, const std::string& S) {
        if (TLabel* L = Find<TLabel>("LabDebug" + std::to_string(i))) L->Caption = S;
    };
    auto I = [](Extended V) { return std::to_string(static_cast<long long>(V)); };
    auto R = [](Extended V) { return std::to_string(static_cast<double>(V)); };
    Set(1, "OpsW:" + std::to_string(OpsPanel->Width));
    Set(2, "LayW:" + std::to_string(LayPanel->Width));
    Set(3, "IcoH:" + std::to_string(IconsPanel->Height));
    Set(4, "ComH:" + std::to_string(ComPanel->Height));
    Set(5, "okno start X:" + I(Glob.OknoStart.x) + " Y:" + I(Glob.OknoStart.y));
    Set(6, "okno X:" + I(Glob.Okno.x) + " Y:" + I(Glob.Okno.y));
    Set(7, "PxPerMm:" + R(Glob.BoduNaMm));
    Set(8, "ZoomR:" + R(Glob.ZoomInRatio));
    Set(9, "ZoomMax X:" + R(Glob.ZoomMax.x) + " Y:" + R(Glob.ZoomMax.y));
    Set(10, "ZoomMin X:" + R(Glob.ZoomMin.x) + " Y:" + R(Glob.ZoomMin.y));
    // The labels were set before this resize and recalculation, so they show the values as they
    // were when the click came.
    FormResize();
    RecalcOkno();
    ComRedraw();
    FormResize();
}
