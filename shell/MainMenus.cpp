// The main menu model and the icon toolbar: keyword items type their keyword into the
// command line, the view items act at once, and the toolbar shows one group's items.
#include "shell/MainMenus.h"

#include <algorithm>

#include "commands/ComCommon.h"
#include "commands/Daskovin.h"
#include "commands/Dorsek.h"
#include "commands/Pelmora.h"
#include "commands/VUZ.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Files.h"
#include "shell/Main.h"
#include "shell/MainView.h"
#include "shell/StartupState.h"
#include "tools/ToolMatLibDg.h"

namespace {

// Moves C under NewParent (at the end of its children).
void Reparent(TControl* C, TControl* NewParent) {
    // If C is already under NewParent nothing moves, so the control keeps its place among its
    // siblings.
    if (C->Parent == NewParent) return;
    // A control without a parent has no list to leave. Otherwise every copy of its pointer is
    // erased from the old parent's children before it is appended to the new one.
    if (C->Parent) std::erase(C->Parent->Children, C);
    C->Parent = NewParent;
    NewParent->Children.push_back(C);
}

// Puts the children named in Order first, in that order; the others follow as they were.
void OrderChildren(TControl* Parent, const std::vector<TControl*>& Order) {
    // Example: children A, B, C with Order C, A become C, A, B. Controls in Parent but not in
    // Order keep their relative order after the ordered ones.
    std::vector<TControl*> Rest;
    for (TControl* c : Parent->Children)
        if (std::find(Order.begin(), Order.end(), c) == Order.end()) Rest.push_back(c);
    Parent->Children = Order;
    Parent->Children.insert(Parent->Children.end(), Rest.begin(), Rest.end());
}

}  // namespace

// Builds the main menu from MenuDesign, reusing any control that already has the design's name,
// then hooks up click handlers and the form's own events. A reused item keeps a caption it already
// has, but its shortcut always comes from the design. Keyword items run their keyword through the
// command line, and items with no keyword get a direct handler further down.
void TMainForm::CreateMenuControls() {
    if (!Menu) Menu = FindOrMake<TMainMenu>("MainMenu1");
    MainMenu1 = Menu;
    std::vector<TControl*> Tops;
    // One counter serves the whole menu, so separators are named MnuSep1 to MnuSep8 across File,
    // Draw, Edit and CAM, and no name repeats.
    int Sep = 0;
    for (const TMenuGroupDef& G : MenuDesign()) {
        TMenuItem* Top = FindOrMake<TMenuItem>(G.Name, Menu);
        Reparent(Top, Menu);
        Top->Caption = G.Caption;
        Tops.push_back(Top);
        std::vector<TControl*> Items;
        for (const TMenuDef& D : G.Items) {
            TMenuItem* I = std::string(D.Name) == "-" ? Make<TMenuItem>("MnuSep" + std::to_string(++Sep), Top)
                                                      : FindOrMake<TMenuItem>(D.Name, Top);
            Reparent(I, Top);
            if (I->Caption.empty()) I->Caption = D.Caption;
            I->ShortCut = D.Short;
            Items.push_back(I);
            const std::string Kw = D.Keyword;
            // The lambda holds its own copy of Kw rather than pointing into the design table.
            // Every other non-separator item has an empty keyword and gets its handler from Module
            // or On below.
            if (!Kw.empty()) I->OnClick = [this, Kw] { RunMenuKeyword(Kw); };
        }
        // Design order comes first, and any other control already under this top item stays after
        // the designed ones.
        OrderChildren(Top, Items);
    }
    OrderChildren(Menu, Tops);
    // The customer modules have no keyword: their items open the dialogs directly. They
    // add to the drawing, so the drawing is kept for UNDO first, as a command keeps it.
    auto Module = [this](const char* N, const char* Log, void (*Create)(), TForm* (*Form)()) {
        // If no item has that name, no handler is set.
        if (TMenuItem* I = MenuItem(N))
            I->OnClick = [this, I, Log, Create, Form] {
                WriteLog(std::string("Usr:") + Log);
                if (!Form()) Create();
                TakeUndoSnapshot(I->Caption);
                Form()->ShowModal();
            };
    };
    Module("SpecDaskovinMnu", "Daskovin", &CreateDaskovinDialog, []() -> TForm* { return DaskovinDialog; });
    Module("SpecDorsekMnu", "Dorsek", &CreateDorsekDialog, []() -> TForm* { return DorsekDialog; });
    Module("SpecPelmoraMnu", "Pelmora", &CreatePelmoraDialog, []() -> TForm* { return PelmoraDialog; });
    Module("SpecVuzMnu", "VUZ", &CreateVuzDialog, []() -> TForm* { return VuzDialog; });

    // Sets F as the item's click handler, replacing any earlier one, and skips a missing item.
    auto On = [this](const char* N, std::function<void()> F) {
        if (TMenuItem* I = MenuItem(N)) I->OnClick = std::move(F);
    };
    On("ExitMnu", [this] { ExitMnuClick(); });
    On("RedrawMnu", [this] { RedrawMnuClick(); });
    On("ZoomWindowMnu", [this] { ZoomWindowMnuClick(); });
    On("ZoomInMnu", [this] { ZoomInMnuClick(); });
    On("ZoomPreviewMnu", [this] { ZoomPreviewMnuClick(); });
    On("ZoomObjectMnu", [this] { ZoomObjectMnuClick(); });
    On("ZoomLimitsMnu", [this] { ZoomLimitsMnuClick(); });
    On("LayerMnu", [this] {
        WriteLog("Usr:Layer/Dir");
        ComLayer();
    });
    On("GridOnMnu", [this] { GridOnMnuClick(); });
    On("OrthoOnMnu", [this] { OrthoOnMnuClick(); });
    On("SnapOnMnu", [this] { SnapOnMnuClick(); });
    On("SnapUpMnu", [this] { SnapUpMnuClick(); });
    On("SnapDnMnu", [this] { SnapDnMnuClick(); });
    On("ASnapOnMnu", [this] { ASnapOnMnuClick(); });
    On("ASnapUpMnu", [this] { ASnapUpMnuClick(); });
    On("ASnapDnMnu", [this] { ASnapDnMnuClick(); });
    On("OnsapOnMNU", [this] { OnsapOnMNUClick(); });
    On("Knihovnanstroj1", [this] { Knihovnanstroj1Click(); });
    On("ReloadFontsMnu", [this] { ReloadFontsMnuClick(); });
    On("mHelpItemMnu", [this] { mHelpMnuClick(); });
    OnClose = [this](TCloseAction& A) { FormClose(A); };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnMove = [this] { PlaceOverDrawing(); };
    Timer1.OnTimer = [this] { Timer1Timer(); };
    Timer2.OneShot = true;
    Timer2.OnTimer = [this] { Timer2Timer(); };
}

// Types the keyword into the command line with the "?>" prefix and presses key 13, Enter, so a
// menu keyword takes the same path as a typed command. For example, LINE becomes "?>LINE".
void TMainForm::RunMenuKeyword(const std::string& Keyword) {
    ComLine2->Caption = "?>" + Keyword;
    PressKey(13);
}

void TMainForm::ExitMnuClick() { Close(); }

void TMainForm::Knihovnanstroj1Click() {
    ShowToolMatLibDialog();
}

// Lays out the icon toolbar: eight group buttons 38 pixels apart, a 3-pixel divider, then 19 item
// buttons at the same 38-pixel pitch. With 36-pixel buttons the gap is 2 pixels. The last group
// button ends at 270 + 36 = 306 and the divider sits at 310. Item button b starts at 318 + 38 × (b
// - 1), so button 19 ends at 1038.
void TMainForm::CreateToolbarControls() {
    IconsPanel = FindOrMake<TPanel>("IconsPanel");
    IconsPanel->Align = TAlign::alTop;
    IconsPanel->Height = 45;
    IconsPanel->Color = 0xF0F0F0;
    IconsPanel->OnMouseMove = [this](uint8_t S, int32_t X, int32_t Y) { IconsPanelMouseMove(S, X, Y); };
    static const char* const GroupNames[8] = {"SbtnMNUSelectFile", "SbtnMNUSelectView", "SbtnMNUSelectInfo",
                                              "SbtnMNUSelectDraw", "SbtnMNUSelectEdit", "SbtnMNUSelectPoly",
                                              "SbtnMNUSelectText", "SbtnMNUSelectCams"};
    for (int g = 0; g < 8; ++g) {
        TSpeedButton* B = FindOrMake<TSpeedButton>(GroupNames[g], IconsPanel);
        B->GroupIndex = 100;  // the eight group buttons act as radio buttons
        B->Flat = true;
        B->Left = 4 + 38 * g, B->Top = 4, B->Width = 36, B->Height = 36;
        // Each group button passes its own index g to the shared handler.
        B->OnClick = [this, g] { SbtnMNUSelectFileClick(g); };
        GroupButtons[size_t(g)] = B;
    }
    ShMainMenuBtns = FindOrMake<TPanel>("ShMainMenuBtns", IconsPanel);
    ShMainMenuBtns->Left = 4 + 38 * 8 + 2, ShMainMenuBtns->Top = 4, ShMainMenuBtns->Width = 3;
    ShMainMenuBtns->Height = 36;
    ShMainMenuBtns->Color = 0x808080;
    // Nineteen buttons, one per item of the longest group, Edit.
    for (int b = 1; b <= 19; ++b) {
        TSpeedButton* B = FindOrMake<TSpeedButton>("SbtnMNUSelectItem" + std::to_string(b), IconsPanel);
        B->Flat = true;
        B->Left = 4 + 38 * 8 + 10 + 38 * (b - 1), B->Top = 4, B->Width = 36, B->Height = 36;
        B->OnClick = [this, b] { IcoSelectClick(b); };
        ItemButtons[size_t(b - 1)] = B;
    }
}

// Resets the toolbar to group 0 and gathers picture paths. It uses GroupButtons without a check,
// so CreateToolbarControls must have run, and the hints come from the menu items
// CreateMenuControls made. Entry IconPictureCount - 1 is never filled and stays empty.
void TMainForm::LoadIconBitmaps() {
    IconGroup = 0;
    IconPictures.assign(IconPictureCount, "");
    for (int k = 0; k < IconPictureCount - 1; ++k) {
        const std::string F = Glob.ProgramDir + "/Img/" + IconFileName(k);
        // A missing picture leaves its button without one.
        if (FileExists(F)) IconPictures[size_t(k)] = F;
    }
    const auto& Tops = MenuDesign();
    for (int g = 0; g < 8; ++g) {
        // Pictures 0 to 7 are the group words, so group button g takes picture g, and Tops[g] ties
        // the button's hint to the g-th menu group.
        ButtonPicture[GroupButtons[size_t(g)]] = IconPictures[size_t(g)];
        const TMenuItem* Top = MenuItem(Tops[size_t(g)].Name);
        GroupButtons[size_t(g)]->Hint = Top ? Top->Caption : "";
    }
    for (const TOsnapPicture& P : OsnapPictures()) {
        const std::string F = Glob.ProgramDir + "/Img/" + P.File;
        // Object-snap buttons are found by name. A missing button or file leaves that button's
        // picture as it was.
        if (TControl* B = FindComponent(P.Button); B && FileExists(F)) ButtonPicture[B] = F;
    }
}

// Shows group MNU's items on the first buttons and hides the rest, copying hints and enabled state
// from the menu items. A missing menu item leaves its button enabled with an empty hint. With
// ImgLoad false, pictures stay as they were and only these states and the toggles are refreshed.
void TMainForm::SelectIconsMNU(int MNU, bool ImgLoad) {
    if (MNU < 0 || MNU > 7) return;
    IconGroup = MNU;
    for (TSpeedButton* B : ItemButtons) B->Visible = false;
    const auto& Items = IconGroupItems(MNU);
    for (size_t i = 0; i < Items.size() && i < ItemButtons.size(); ++i) {
        TSpeedButton* B = ItemButtons[i];
        const TMenuItem* M = MenuItem(Items[i]);
        B->Visible = true;
        B->Hint = M ? M->Caption : "";
        B->Enabled = M ? M->Enabled : true;
        if (ImgLoad) {
            // Example: in View (MNU 1), button index 7 takes picture 18 + 7 = 25, viewgrid, for
            // GridOnMnu. An index past the picture list gives no picture.
            const size_t Pic = size_t(IconGroupFirstPicture(MNU)) + i;
            ButtonPicture[B] = Pic < IconPictures.size() ? IconPictures[Pic] : "";
        }
    }
    // The View group's grid, ortho, snap and angle-snap buttons show their switch.
    static const int Toggle[4] = {8, 9, 10, 13};
    static const char* const ToggleItem[4] = {"GridOnMnu", "OrthoOnMnu", "SnapOnMnu", "ASnapOnMnu"};
    // Toggle holds 1-based button numbers, the positions of those four items in the View list. In
    // View each gets its own group index from 200 to 203 with AllowAllUp, so it latches on its
    // own, can be released, and its Down state follows the menu item's Checked. In any other group
    // the same buttons are made plain and released, so they do not stay pressed on unrelated
    // items.
    for (int t = 0; t < 4; ++t) {
        TSpeedButton* B = ItemButtons[size_t(Toggle[t] - 1)];
        if (MNU == 1) {
            B->GroupIndex = 200 + t;
            B->AllowAllUp = true;
            const TMenuItem* M = MenuItem(ToggleItem[t]);
            B->Down = M && M->Checked;
        } else {
            B->GroupIndex = 0;
            B->AllowAllUp = false;
            B->Down = false;
        }
    }
}

// Serves all eight group buttons: it presses the chosen one, releases the rest explicitly, then
// shows that group with pictures loaded. Out-of-range groups are ignored.
void TMainForm::SbtnMNUSelectFileClick(int Group) {
    if (Group < 0 || Group > 7) return;
    GroupButtons[size_t(Group)]->Down = true;
    for (int g = 0; g < 8; ++g)
        if (g != Group) GroupButtons[size_t(g)]->Down = false;
    SelectIconsMNU(Group, true);
}

// Cancels the running command and refreshes the layer panel and the parameter label before an icon
// acts.
void TMainForm::CancelForIcon() {
    CancelCommand();
    LayPanelUpdate();
    LabelParam->Caption.clear();
}

// Button is 1-based and checked against the current group's list size. The View switches (buttons
// 8, 9, 10 and 13) and every Info button run without CancelForIcon, so a command in progress keeps
// going, while any other button cancels it first. The click then goes through the menu item, so
// the toolbar runs the same handler as the menu.
void TMainForm::IcoSelectClick(int Button) {
    const auto& Items = IconGroupItems(IconGroup);
    if (Button < 1 || Button > int(Items.size())) return;
    const bool Toggle = IconGroup == 1 && (Button == 8 || Button == 9 || Button == 10 || Button == 13);
    if (!Toggle && IconGroup != 2) CancelForIcon();
    if (TMenuItem* M = MenuItem(Items[size_t(Button - 1)])) M->Click();
}

// Mouse movement over the panel opens it when it is closed. In debug mode the pixel position is
// also stored and shown on LabMosPosPX when that label exists.
void TMainForm::IconsPanelMouseMove(uint8_t Shift, int32_t X, int32_t Y) {
    if (!IconsPanelOpen) PanelIconsOn();
    if (DebugMode) {
        MainVars.NewPosPix = {X, Y};
        if (LabMosPosPX) LabMosPosPX->Caption = "X" + std::to_string(X) + " Y" + std::to_string(Y);
    }
}

// Shows the current draw layer's name and color on PanelDraw, if it exists, before starting the
// layer command. Glob.LayerDraw must index a valid TabLayer entry.
void TMainForm::PanelDrawClick() {
    if (PanelDraw) {
        PanelDraw->Caption = Glob.TabLayer[Glob.LayerDraw].Name;
        PanelDraw->Color = Glob.TabLayer[Glob.LayerDraw].Color;
    }
    ComLayer();
}

// Switches the view between layer and direction mode and relabels the panel, then redraws the
// drawing in the new mode. Any View value other than vLayer leads to vLayer.
void TMainForm::Panel_L_DClick() {
    if (Glob.View == vLayer) {
        Glob.View = vDir;
        Panel_L_D->Caption = StrDir;
    } else {
        Glob.View = vLayer;
        Panel_L_D->Caption = StrLayer;
    }
    ComRedraw();
}
