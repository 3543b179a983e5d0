/*
 * Shows and edits how the drawing is viewed: 68 layer rows (tool layers T1..T64 and four special
 * layers), direction colours, sort view options and a help page. FormShowHandler loads the
 * controls from Glob on every showing, and BitBtnOKClick writes them back and picks the view from
 * the open page. Cancel only logs, so edits left unconfirmed are replaced at the next showing.
 * Deleting, inserting and exchanging layers move the layer's records, tool settings and CAM
 * operations together, after asking when objects or operations would be lost. LayerNumberOf and
 * ViewModeText turn an answer into a layer number and a view into its caption.
 */
#include "shell/ViewDg.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "cam/CamOpList.h"
#include "cam/OpLayers.h"
#include "commands/ComTool.h"
#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniWalk.h"
#include "platform/Dialogs.h"
#include "platform/FormRows.h"
#include "platform/FormRemake.h"
#include "shell/InputBox.h"
#include "shell/Main.h"
#include "shell/StartupState.h"
#include "tools/ToolDialog.h"

// The one dialog instance; the destructor clears it only when it still points to that instance.
TViewDialog* ViewDialog = nullptr;

namespace {

// InitView gives tool layer n the entry (n-1) mod 8, so T9 repeats T1's colour and T17 repeats it
// again.
const uint32_t LayerCycle[8] = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF, 0xC0C0C0};
// Name suffixes of the special rows' controls, for layers 65..68 in that order.
const char* const SpecialSuffix[4] = {"Mat", "Upin", "Koty", "Orig"};
// Entry k of these three arrays belongs to Glob.Direct[k], which FormShowHandler and BitBtnOKClick
// read and write by the same index.
const char* const DirSwatch[5] = {"ShColorLeve", "ShColorPrave", "ShColorOtevrene", "ShColorPrekrizene",
                                  "ShColorTexty"};
const char* const DirBox[5] = {"ChBoxLeft", "ChBoxRight", "ChBoxOpen", "ChBoxCross", "ChBoxText"};
const char* const DirCaption[5] = {"Levotočivé", "Pravotočivé", "Otevřené", "Překřížené", "Texty"};

// Width of the tool buttons' client area and of one character of their font, pixels.
constexpr int ToolBtnWidth = 90, ToolBtnClient = ToolBtnWidth - 8, CharWidth = 7;

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): a two-byte letter followed
// by two ASCII letters is 4 bytes but counts 3.
int Utf8Length(const std::string& S) {
    int n = 0;
    for (unsigned char c : S)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Every record reachable from Obj (the record, group members at any depth, a text's
// outline group and its members).
void CollectRecords(TObjHeader* Obj, std::unordered_set<const TObjHeader*>& Out) {
    // Inserted before recursing, so a text's outline group is collected along with its members.
    Out.insert(Obj);
    if (Obj->Type == ObjGroup)
        for (TObjHeader* m = AsGroup(Obj)->First; m; m = m->Next) CollectRecords(m, Out);
    if (Obj->Type == ObjText && AsText(Obj)->AdrGroup) CollectRecords(AsText(Obj)->AdrGroup, Out);
}

// Drops from every operation the links to records about to be freed.
void DropOpLinks(const std::unordered_set<const TObjHeader*>& Gone) {
    // With nothing gone no operation needs to be touched.
    if (Gone.empty()) return;
    // Keeps the survivors in their order, clears the freed tail and updates the count: Parents a,
    // b, c with b gone become a, c, nullptr and a count of 2.
    auto Compact = [&](std::vector<TObjHeader*>& V, int32_t& Cnt) {
        // The count is clamped to the vector's size so that a count above the storage is never
        // indexed.
        const int32_t n = std::min<int32_t>(Cnt, int32_t(V.size()));
        int32_t k = 0;
        for (int32_t i = 0; i < n; ++i)
            if (!Gone.count(V[i])) V[k++] = V[i];
        for (int32_t i = k; i < n; ++i) V[i] = nullptr;
        Cnt = k;
    };
    // Bounded by both the stored count and the array limit.
    for (int i = 0; i < OpList.CamCnt && i < MaxCamOps; ++i) {
        TCamOp& Op = OpList.Cam[i];
        Compact(Op.Parents, Op.ParCnt);
        Compact(Op.Childs, Op.ChilCnt);
    }
}

// The answer goes through LayerNumberOf, so a cancelled or empty answer gives 0.
int ReadLayer(const std::string& Caption) {
    return LayerNumberOf(InputBox(Caption, "T1...T64", ""));
}

}  // namespace

// Only an exact "T" plus a number without leading zeros matches, after upper-casing: "t12" gives
// 12, while "T07", " T3" and "T65" give 0.
int LayerNumberOf(const std::string& Answer) {
    const std::string U = LangUpperCase(Answer);
    for (int n = 1; n <= 64; ++n)
        if (U == "T" + std::to_string(n)) return n;
    return 0;
}

// vLayer and any unknown value both show the layer caption.
std::string ViewModeText(int View) {
    switch (View) {
        case vToolUp: return StrToolUp;
        case vToolDn: return StrToolDn;
        case vDir: return StrDir;
        case vSort: return StrSort;
        default: return StrLayer;
    }
}

// These wrappers narrow the layer to the byte that the record routines take; callers pass 0..68.
bool LayerIsEmptyOf(int Layer) { return LayerIsEmpty(MainVars.DataStart, uint8_t(Layer)); }

void DeleteLayerObjsOf(int Layer) {
    std::vector<TObjHeader*> Doomed;
    // The records are unlinked first so that the operation links to them can be
    // dropped before they are freed with everything they hold.
    UnlinkLayerObjs(MainVars.DataStart, MainVars.DataEnd, uint8_t(Layer), Doomed);
    std::unordered_set<const TObjHeader*> Gone;
    for (TObjHeader* p : Doomed) CollectRecords(p, Gone);
    DropOpLinks(Gone);
    // Freed only after DropOpLinks, so no operation keeps a pointer to freed memory.
    for (TObjHeader* p : Doomed) {
        TObjHeader* S = p;
        TObjHeader* E = p;
        DeleteObj(p, S, E);
    }
}

void ChangeLayerObjsOf(int From, int To) { ChangeLayerObjs(MainVars.DataStart, uint8_t(From), uint8_t(To)); }

// Pages are created in the order Hladina, Směr, Pořadí, Help, which is the ActivePageIndex order
// 0..3 used by FormShowHandler and BitBtnOKClick.
TViewDialog::TViewDialog() : TForm("ViewDialog") {
    Caption = "Zobrazení";
    BorderStyle = TBorderStyle::bsSizeable;
    Width = 470;
    Height = 600;
    PageControl1 = Make<TPageControl>("PageControl1");
    PageControl1->Align = TAlign::alClient;
    TabLayers = Make<TTabSheet>("TabSheetLayer", PageControl1);
    TabLayers->Caption = "Hladina";
    TabDir = Make<TTabSheet>("TabSheetDir", PageControl1);
    TabDir->Caption = "Směr";
    TabSort = Make<TTabSheet>("TabSheetSort", PageControl1);
    TabSort->Caption = "Pořadí";
    TabHelp = Make<TTabSheet>("TabSheetHelp", PageControl1);
    TabHelp->Caption = "Help";

    const TRows R(*this);
    // Clicking a swatch opens a colour dialog and recolours the panel only; Glob gets the colour
    // when OK is pressed.
    auto Swatch = [&](const std::string& N, TControl* Parent, int L, int T) {
        TPanel* P = R.In(Parent).At<TPanel>(N, L, T, 30, 16);
        P->OnMouseDown = [P](TMouseButton, uint8_t, int32_t, int32_t) {
            TColorDialog D;
            if (D.Execute()) P->Color = D.Color;
        };
        return P;
    };

    // Page "Hladina": the special rows, the 64 tool rows, the view radios, the buttons.
    const TRows Layers = R.In(TabLayers);
    PanelSpecial = Layers.At<TPanel>("PanelSpecial", 4, 4, 250, 84);
    const TRows Special = R.In(PanelSpecial);
    // The special rows are layers 65..68, at tops 2, 22, 42 and 62.
    for (int i = 0; i < 4; ++i) {
        const int L = 65 + i, T = 2 + 20 * i;
        const std::string S = SpecialSuffix[i];
        RBtn[L] = Special.Radio("RBtn" + S, "", 4, T, 80, 18);
        // The special and tool radios sit in different containers, so each click clears the other
        // set by hand and only one of the 68 stays checked.
        RBtn[L]->OnClick = [this] {
            for (int n = 1; n <= 64; ++n) RBtn[n]->Checked = false;
        };
        ShColor[L] = Swatch("ShColor" + S, PanelSpecial, 90, T + 1);
        ChBox[L] = Special.Check("ChBox" + S, "", 126, T, 20, 18);
    }
    // The 64 rows scroll inside the page.
    ScrollBox1 = Layers.At<TScrollBox>("ScrollBox1", 4, 92, 250, 420);
    const TRows Tools = R.In(ScrollBox1);
    for (int n = 1; n <= 64; ++n) {
        // Rows are 20 pixels apart, so T64 starts at 1262, far below the 420-pixel box.
        const int T = 2 + 20 * (n - 1);
        const std::string S = std::to_string(n);
        RBtn[n] = Tools.Radio("RBtnT" + S, "T" + S, 4, T, 50, 18);
        RBtn[n]->OnClick = [this] {
            for (int L = 65; L <= 68; ++L) RBtn[L]->Checked = false;
        };
        ShColor[n] = Swatch("ShColorT" + S, ScrollBox1, 58, T + 1);
        ChBox[n] = Tools.Check("ChBoxT" + S, "", 94, T, 20, 18);
        BtnT[n] = Tools.Button("BtnT" + S, "", 118, T, ToolBtnWidth, 18);
        // n is captured by value so each button opens its own layer's tool; the captions are
        // refreshed afterwards because the tool's name may have changed.
        BtnT[n]->OnClick = [this, n] {
            ShowToolDialogAt(n - 1);
            AktualizaceNastroju();
        };
    }
    TGroupBox* GrView = Layers.Group("GroupBoxView", "Jak zobrazit", 262, 4, 190, 94);
    const TRows How = R.In(GrView);
    RBtnZero = How.Radio("RBtnZero", "Nulová šířka", 8, 22, 170, 20);
    RBtnUp = How.Radio("RBtnUp", "Nástroj nahoře", 8, 44, 170, 20);
    RBtnDn = How.Radio("RBtnDn", "Nástroj dole", 8, 66, 170, 20);
    // Only the starting state; FormShowHandler sets the radio that matches Glob.View.
    RBtnZero->Checked = true;
    auto Button = [&](const char* N, const char* C, int T, std::function<void()> Click) {
        TButton* B = Layers.Button(N, C, 262, T, 170, 26);
        B->OnClick = std::move(Click);
        return B;
    };
    BtnNone = Button("BtnNone", "Nic nezobrazit", 104, [this] { BtnNoneClick(); });
    BtnAll = Button("BtnAll", "Vše zobrazit", 134, [this] { BtnAllClick(); });
    BtnInsert = Button("BtnInsert", "Vložit hladinu", 174, [this] { BtnInsertClick(); });
    BtnChange = Button("BtnChange", "Výměna 2 hladin", 204, [this] { BtnChangeClick(); });
    BtnDelete = Button("BtnDelete", "Vyjmout hladinu", 234, [this] { BtnDeleteClick(); });

    // Page "Směr".
    const TRows Dir = R.In(TabDir);
    for (int k = 0; k < 5; ++k) {
        ShColorDir[k] = Swatch(DirSwatch[k], TabDir, 10, 12 + 24 * k);
        ChBoxDir[k] = Dir.Check(DirBox[k], DirCaption[k], 50, 10 + 24 * k, 200, 20);
    }
    ChBoxArrow = Dir.Check("ChBoxArrow", "Šipky", 50, 10 + 24 * 5 + 8, 200, 20);

    // Page "Pořadí".
    const TRows Sort = R.In(TabSort);
    Sort.Label("LabelSortNote", "Zobrazena je jen aktivní hladina !", 10, 8, 300);
    const char* SortNames[5] = {"ShColorPoint", "ShColorPline", "ShColorText", "ShColorGroup", "ShColorSpace"};
    const char* SortCaps[5] = {"Body", "Polyline", "Texty", "Skupiny", "3D Polyline"};
    TPanel** SortSw[5] = {&ShColorPoint, &ShColorPline, &ShColorText, &ShColorGroup, &ShColorSpace};
    for (int k = 0; k < 5; ++k) {
        *SortSw[k] = Swatch(SortNames[k], TabSort, 10, 36 + 24 * k);
        Sort.Label(std::string("Lab") + SortNames[k], SortCaps[k], 50, 36 + 24 * k, 200);
    }
    ChBoxSortCross = Sort.Check("ChBoxSortCross", "Přejezdy mezi objekty", 10, 170, 260, 20);
    ChBoxSortArrow = Sort.Check("ChBoxSortArrow", "Šipky (směry)", 10, 194, 260, 20);
    ChBoxNum = Sort.Check("ChBoxNum", "Číselné popisky objektů", 10, 218, 260, 20);
    // Both pages show the same Glob.Arrow setting, so each box keeps the other in step.
    ChBoxArrow->OnClick = [this] { ChBoxSortArrow->Checked = ChBoxArrow->Checked; };
    ChBoxSortArrow->OnClick = [this] { ChBoxArrow->Checked = ChBoxSortArrow->Checked; };

    MemoHelp = Make<TMemo>("MemoHelp", TabHelp);
    MemoHelp->Align = TAlign::alClient;
    MemoHelp->ReadOnly = true;
    MemoHelp->Lines = {
        "Hladina: aktivní hladina (do ní se kreslí), barva a zobrazení každé hladiny.",
        "Orig je hladina zdrojové geometrie. Co leží v hladině nástroje T1 až T64,",
        "to nástroj této hladiny obrábí po své čáře.",
        "Jak zobrazit: nulovou šířkou, nebo šířkou nástroje nahoře či dole.",
        "Vložit hladinu, Výměna 2 hladin, Vyjmout hladinu: posun a výměna",
        "hladin nástrojů i s jejich objekty.",
        "",
        "Směr: kresba se šipkami směru obrábění a barvy směrů.",
        "",
        "Pořadí: kresba v pořadí obrábění, s přejezdy, šipkami a čísly objektů.",
        "",
        "OK zobrazí stránku, která je otevřená (Help zobrazení nemění).",
    };

    TPanel* Bottom = Make<TPanel>("PanelButtons");
    Bottom->Align = TAlign::alBottom;
    Bottom->Height = 36;
    BitBtnOK = R.In(Bottom).Ok("BitBtnOK", "OK", 250, 4, 90);
    BitBtnOK->OnClick = [this] { BitBtnOKClick(); };
    BitBtnCancel = R.In(Bottom).Cancel("BitBtnCancel", "Zrušit", 350, 4, 90);
    BitBtnCancel->OnClick = [this] { BitBtnCancelClick(); };

    OnShow = [this] { FormShowHandler(); };
    OnClose = [](TCloseAction&) { WriteLog("Sys:ViewDg close"); };
    // Keys match case-insensitively; an unknown key changes none of the seven strings.
    LangRegisterForm("ViewDg", this, [this](const std::string& K, const std::string& V) {
        std::string* T[] = {&StrDeleteLayer, &StrInvalidLayer, &StrNotEmptyLayer, &StrInsertLayer,
                            &StrNotEmptyT64, &StrFirstLayer, &StrSecondLayer};
        const char* Keys[] = {"StrDeleteLayer", "StrInvalidLayer", "StrNotEmptyLayer", "StrInsertLayer",
                              "StrNotEmptyT64", "StrFirstLayer", "StrSecondLayer"};
        for (int i = 0; i < 7; ++i)
            if (LangUpperCase(K) == LangUpperCase(Keys[i])) *T[i] = V;
    });
}

TViewDialog::~TViewDialog() {
    LangUnregisterForm(this);
    if (ViewDialog == this) ViewDialog = nullptr;
}

void CreateViewDialog() {
    ViewDialog = RemakeForm<TViewDialog>();
}

// The defaults used when there are no saved settings: every tool layer is shown, none is applied,
// and each gets its name and cyclic colour.
void TViewDialog::InitView() {
    for (int n = 1; n <= 64; ++n) {
        TLayer& L = Glob.TabLayer[n];
        L.Name = "T" + std::to_string(n);
        L.Show = true;
        L.Apply = false;
        L.Color = LayerCycle[(n - 1) % 8];
    }
    Glob.TabLayer[65].Name = StrLayer65Name;
    Glob.TabLayer[66].Name = StrLayer66Name;
    Glob.TabLayer[67].Name = StrLayer67Name;
    Glob.TabLayer[68].Name = StrLayer68Name;
    // Without a settings file the special layers too are drawn and can be picked (a
    // hidden stock outline could be neither seen nor selected), each in a colour of its own.
    const uint32_t Special[4] = {0x808080, 0x00A5FF, 0x00C000, 0xFFFFFF};
    for (int i = 0; i < 4; ++i) {
        Glob.TabLayer[LayerMat + i].Show = true;
        Glob.TabLayer[LayerMat + i].Color = Special[i];
    }
    // New drawing goes to the source geometry layer until the user picks another.
    Glob.LayerDraw = LayerOrig;
    const uint32_t DirColor[5] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00};
    for (int k = 0; k < DirKindCount; ++k) Glob.Direct[k] = {true, DirColor[k]};
    Glob.Sort.Prejezdy = false;
    Glob.Sort.Cisla = true;
    Glob.Sort.PointColor = 0x00FFFF;
    Glob.Sort.PlineColor = 0x0000FF;
    Glob.Sort.TextColor = 0xFFFF00;
    Glob.Sort.GroupColor = 0x00FF00;
    Glob.Sort.SpaceColor = 0xFF00FF;
    WriteLog("Sys:Init View");
    if (MainForm && MainForm->Panel_L_D) MainForm->Panel_L_D->Caption = StrLayer;
    if (MainForm && MainForm->PanelDraw) {
        MainForm->PanelDraw->Caption = Glob.TabLayer[Glob.LayerDraw].Name;
        MainForm->PanelDraw->Color = Glob.TabLayer[Glob.LayerDraw].Color;
    }
}

// Shortens a tool name to fit its button: 82 client pixels at 7 per character allow 11 characters,
// so a 14-character name keeps its first 11. Bytes come off the end until the count fits, and the
// loop never leaves a multi-byte character cut in half.
std::string TViewDialog::ZkratJmeno(const std::string& S) const {
    std::string R = S;
    while (!R.empty() && Utf8Length(R) * CharWidth > ToolBtnClient) {
        R.pop_back();
        while (!R.empty() && (static_cast<unsigned char>(R.back()) & 0xC0) == 0x80) R.pop_back();
        // A lead byte left without its continuation bytes goes too.
        if (!R.empty() && (static_cast<unsigned char>(R.back()) & 0xC0) == 0xC0) R.pop_back();
    }
    return R;
}

void TViewDialog::AktualizaceNastroju() {
    for (int n = 1; n <= 64; ++n) BtnT[n]->Caption = ZkratJmeno(Glob.Tool[n].JmNastroje);
    const int L = Glob.LayerDraw;
    // A drawing layer outside 1..68 leaves the radios as they are rather than unchecking all of
    // them.
    if (L >= 1 && L <= 68) {
        for (int i = 1; i <= 68; ++i) RBtn[i]->Checked = i == L;
    }
}

// Runs at every showing, so the controls always start from Glob and edits left by Cancel are lost.
void TViewDialog::FormShowHandler() {
    WriteLog("Sys:ViewDg Open");
    for (int i = 0; i < 4; ++i) RBtn[65 + i]->Caption = Glob.TabLayer[65 + i].Name;
    for (int L = 1; L <= 68; ++L) {
        ChBox[L]->Checked = Glob.TabLayer[L].Show;
        ShColor[L]->Color = Glob.TabLayer[L].Color;
    }
    AktualizaceNastroju();
    for (int k = 0; k < 5; ++k) {
        ShColorDir[k]->Color = Glob.Direct[k].Color;
        ChBoxDir[k]->Checked = Glob.Direct[k].Show;
    }
    ChBoxArrow->Checked = Glob.Arrow;
    ChBoxSortArrow->Checked = Glob.Arrow;
    ChBoxSortCross->Checked = Glob.Sort.Prejezdy;
    ChBoxNum->Checked = Glob.Sort.Cisla;
    ShColorPoint->Color = Glob.Sort.PointColor;
    ShColorPline->Color = Glob.Sort.PlineColor;
    ShColorText->Color = Glob.Sort.TextColor;
    ShColorGroup->Color = Glob.Sort.GroupColor;
    ShColorSpace->Color = Glob.Sort.SpaceColor;
    // Checks R and unchecks the other two view radios.
    auto Only = [this](TRadioButton* R) {
        for (TRadioButton* B : {RBtnZero, RBtnUp, RBtnDn}) B->Checked = B == R;
    };
    // The direction and sort views only switch the page and leave the view radios as they were.
    switch (Glob.View) {
        case vLayer: PageControl1->ActivePageIndex = 0, Only(RBtnZero); break;
        case vToolUp: PageControl1->ActivePageIndex = 0, Only(RBtnUp); break;
        case vToolDn: PageControl1->ActivePageIndex = 0, Only(RBtnDn); break;
        case vDir: PageControl1->ActivePageIndex = 1; break;
        case vSort: PageControl1->ActivePageIndex = 2; break;
    }
}

void TViewDialog::BitBtnOKClick() {
    WriteLog("Usr:ok");
    for (int L = 1; L <= 68; ++L) Glob.TabLayer[L].Show = ChBox[L]->Checked;
    for (int L = 1; L <= 68; ++L) Glob.TabLayer[L].Color = ShColor[L]->Color;
    // The first checked radio wins; with none checked, LayerDraw keeps its value.
    for (int L = 1; L <= 68; ++L)
        if (RBtn[L]->Checked) {
            Glob.LayerDraw = uint8_t(L);
            break;
        }
    for (int k = 0; k < 5; ++k) Glob.Direct[k].Color = ShColorDir[k]->Color;
    for (int k = 0; k < 5; ++k) Glob.Direct[k].Show = ChBoxDir[k]->Checked;
    Glob.Arrow = ChBoxArrow->Checked;
    Glob.Sort.Prejezdy = ChBoxSortCross->Checked;
    Glob.Arrow = ChBoxSortArrow->Checked;
    Glob.Sort.Cisla = ChBoxNum->Checked;
    Glob.Sort.PointColor = ShColorPoint->Color;
    Glob.Sort.PlineColor = ShColorPline->Color;
    Glob.Sort.TextColor = ShColorText->Color;
    Glob.Sort.GroupColor = ShColorGroup->Color;
    Glob.Sort.SpaceColor = ShColorSpace->Color;
    // Only the open page picks the view; the Help page (index 3) leaves Glob.View unchanged.
    switch (PageControl1->ActivePageIndex) {
        case 0:
            if (RBtnZero->Checked) Glob.View = vLayer;
            else if (RBtnUp->Checked) Glob.View = vToolUp;
            else if (RBtnDn->Checked) Glob.View = vToolDn;
            break;
        case 1: Glob.View = vDir; break;
        case 2: Glob.View = vSort; break;
        default: break;
    }
    // The main window's panels follow the new view and drawing layer at once.
    if (MainForm && MainForm->Panel_L_D) MainForm->Panel_L_D->Caption = ViewModeText(Glob.View);
    if (MainForm && MainForm->PanelDraw) {
        MainForm->PanelDraw->Caption = Glob.TabLayer[Glob.LayerDraw].Name;
        MainForm->PanelDraw->Color = Glob.TabLayer[Glob.LayerDraw].Color;
    }
}

// Nothing is written back; the next showing reloads the controls from Glob.
void TViewDialog::BitBtnCancelClick() { WriteLog("Usr:cancel"); }

// Changes only the check boxes; Glob changes only if OK follows.
void TViewDialog::BtnNoneClick() {
    WriteLog("Usr:show none");
    for (int L = 65; L <= 68; ++L) ChBox[L]->Checked = false;
    for (int L = 1; L <= 64; ++L) ChBox[L]->Checked = false;
}

void TViewDialog::BtnAllClick() {
    WriteLog("Usr:show all");
    for (int L = 65; L <= 68; ++L) ChBox[L]->Checked = true;
    for (int L = 1; L <= 64; ++L) ChBox[L]->Checked = true;
}

namespace {

// The warning before a layer's objects go, with the operations that go with it named:
// they are cut with the layer's tool and would be left without it. Objects: the layer
// holds objects (the dialog's own text says so). Empty when nothing goes.
std::string GoneQuestion(const std::string& NotEmpty, bool Objects, int La, const std::vector<int>& Ops) {
    // With no operations affected the warning depends on objects alone: an empty layer gives an
    // empty string and no question, one with objects gives NotEmpty.
    if (Ops.empty()) return Objects ? NotEmpty : std::string();
    const std::string OpsLine = "S hladinou T" + std::to_string(La) + " zmizí i operace obráběné jejím nástrojem, " +
                                "s jejich drahami: " + OpNamesText(Ops) + ".";
    return OpsLine + "\r\n" + (Objects ? NotEmpty : std::string("Pokračovat?"));
}

// Asks Question (none when empty); false when the user declines.
bool GoOn(const std::string& Question) {
    // Any answer other than No continues, and an empty question continues without a dialog.
    return Question.empty() || MessageDlg(Question, TMsgDlgType::mtWarning, mbYesNo) != mrNo;
}

// The operations of the layers that go leave first (their paths with them), then the
// objects and tools move as the dialog moves them, and the operations follow.
void MoveOpsWith(const TLayerMoves& To, const std::vector<int>& Gone, const std::function<void()>& MoveLayers) {
    // The operations of vanishing layers go first, while their layers still hold the records;
    // MoveOpLayers then renumbers the rest with the same map the objects followed.
    DeleteOpsOfGoneLayers(Gone);
    MoveLayers();
    MoveOpLayers(To);
}

}  // namespace

// To maps each old layer to its new number, with 0 for a layer that goes: deleting T3 gives To[3]
// = 0 and To[4..64] = 3..63. Numbers outside 1..64 return false without asking.
bool TViewDialog::DeleteLayer(int A) {
    if (A < 1 || A > 64) return false;
    TLayerMoves To = LayersStay();
    To[size_t(A)] = 0;
    for (int k = A + 1; k <= 64; ++k) To[size_t(k)] = k - 1;
    const std::vector<int> Gone = OpsOfGoneLayers(To);
    if (!GoOn(GoneQuestion(StrNotEmptyLayer, !LayerIsEmptyOf(A), A, Gone))) return false;
    MoveOpsWith(To, Gone, [A] {
        DeleteLayerObjsOf(A);
        // Ascending order: T4 moves into the emptied T3 before T5 moves into T4, so no layer's
        // records are merged with another's.
        for (int k = A; k <= 63; ++k) ChangeLayerObjsOf(k + 1, k);
        for (int k = A; k <= 63; ++k) Glob.Tool[k] = Glob.Tool[k + 1];
    });
    // Set only when the user went on; a declined question returns before anything changes.
    MainVars.FileSaved = false;
    return true;
}

// Inserting at T5 maps 5..63 to 6..64 and T64 to 0, so T64's objects and operations are the ones
// at risk.
bool TViewDialog::InsertLayer(int A) {
    if (A < 1 || A > 64) return false;
    TLayerMoves To = LayersStay();
    To[64] = 0;
    for (int k = A; k <= 63; ++k) To[size_t(k)] = k + 1;
    const std::vector<int> Gone = OpsOfGoneLayers(To);
    if (!GoOn(GoneQuestion(StrNotEmptyT64, !LayerIsEmptyOf(64), 64, Gone))) return false;
    MoveOpsWith(To, Gone, [A] {
        DeleteLayerObjsOf(64);
        // Descending order: T63 moves into the emptied T64 before T62 moves into T63, so no
        // records are moved twice.
        for (int k = 63; k >= A; --k) ChangeLayerObjsOf(k, k + 1);
        for (int k = 63; k >= A; --k) Glob.Tool[k + 1] = Glob.Tool[k];
    });
    MainVars.FileSaved = false;
    return true;
}

// A layer outside 1..64 leaves the operation map unchanged; the button handler only passes numbers
// from LayerNumberOf.
void TViewDialog::ExchangeLayers(int A, int B) {
    TLayerMoves To = LayersStay();
    if (A >= 1 && A <= 64 && B >= 1 && B <= 64) std::swap(To[size_t(A)], To[size_t(B)]);
    MoveOpsWith(To, {}, [A, B] {
        // Layer 0 holds A's records while B's records move into A, then they go on to B; with A
        // equal to B every step leaves the records where they were.
        ChangeLayerObjsOf(A, 0);
        ChangeLayerObjsOf(B, A);
        ChangeLayerObjsOf(0, B);
        std::swap(Glob.Tool[A], Glob.Tool[B]);
    });
    // Exchanging a layer with itself leaves the drawing's saved state alone.
    if (A != B) MainVars.FileSaved = false;
    if (MainForm) MainForm->ComRedraw();
}

void TViewDialog::BtnDeleteClick() {
    WriteLog("Usr:delete layer");
    // A cancelled or unrecognised answer gives 0 and ends here without a question.
    const int A = ReadLayer(StrDeleteLayer);
    if (A == 0) {
        WriteLog("Err:Invalid layer, T" + std::to_string(A));
        ShowMessage(StrInvalidLayer);
        return;
    }
    DeleteLayer(A);
}

void TViewDialog::BtnInsertClick() {
    WriteLog("Usr:insert layer");
    const int A = ReadLayer(StrInsertLayer);
    if (A == 0) {
        WriteLog("Err:Invalid layer, T" + std::to_string(A));
        ShowMessage(StrInvalidLayer);
        return;
    }
    InsertLayer(A);
}

void TViewDialog::BtnChangeClick() {
    WriteLog("Usr:Change layer");
    // Both layers are asked for before anything moves; an invalid answer to either ends the
    // exchange.
    const int A = ReadLayer(StrFirstLayer);
    if (A == 0) {
        WriteLog("Err:Invalid layer2, T" + std::to_string(A));
        ShowMessage(Msg[30]);
        return;
    }
    const int B = ReadLayer(StrSecondLayer);
    if (B == 0) {
        WriteLog("Err:Invalid layer2, T" + std::to_string(B));
        ShowMessage(StrInvalidLayer);
        return;
    }
    ExchangeLayers(A, B);
}
