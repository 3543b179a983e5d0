/*
 * Lays out the tool dialog's four pages at fixed pixel positions and gives each number edit its
 * rule. Each Build function makes its labels, edits, buttons and groups under a parent through
 * TRows and stores the ones later code needs in the shared TToolPageControls. Number rules are
 * attached only after the layout, because a rule belongs to an edit that must already exist and is
 * named by a label that must exist too. The tech and plunge pages take callbacks: one runs on each
 * change of a speed or feed edit, the other on each choice of a plunge method. The outputs page
 * hands its two time labels back through reference parameters.
 */
#include "tools/ToolPageBuild.h"

#include "core/Global.h"
#include "core/NumberField.h"
#include "core/UniLang.h"
#include "platform/FormRows.h"

namespace {
// A tool's sizes, times and speeds: what the job file reads back (tools/ToolNumbers.cpp).
TNumberRule& Size(TControl* E, const TControl* L) {
    return NumberField(E).AtLeast(0).AtMost(MaxDrawCoord).Named(L);
}
// Whole and not negative, with no upper bound, unlike Size.
TNumberRule& Count(TControl* E, const TControl* L) { return NumberField(E).Whole().AtLeast(0).Named(L); }
}  // namespace

// One sheet per page, in the order info and geometry, cutting data, plunge, outputs. Names gives
// the components' names and the captions are fixed, so index i of Names and of the result is the
// same page.
std::array<TTabSheet*, 4> MakeToolSheets(TForm& F, TPageControl* PC, const std::array<const char*, 4>& Names) {
    const char* const captions[4] = {"Info/Geo", "RezPod", "Zápich", "Výstupy"};
    std::array<TTabSheet*, 4> Sheets{};
    for (size_t i = 0; i < 4; ++i) {
        Sheets[i] = F.Make<TTabSheet>(Names[i], PC);
        Sheets[i]->Caption = captions[i];
    }
    return Sheets;
}

TImage* BuildGeoPage(TForm& F, TControl* P, TToolPageControls& C, const TGeoPageLook& L) {
    const TRows Rows(F, P);
    // Each label sits 2 pixels below its edit's top (14 against 12) so its text lines up with the
    // edit's; the head rows step by 30.
    Rows.Label("LabToolJmNastroje", "Jméno", 8, 14, L.CaptionW, 20);
    C.EditToolJmNastroje = Rows.At<TEdit>("EditToolJmNastroje", L.EditX, 12, L.EditW, 24);
    Rows.Label("LabToolMatNastroje", "Materiál", 8, 44, L.CaptionW, 20);
    C.EditToolMatNastroje = Rows.At<TEdit>("EditToolMatNastroje", L.EditX, 42, L.EditW, 24);
    Rows.Label("LabToolTType", "Typ", 8, 74, L.CaptionW, 20);
    C.CboxToolTType = Rows.At<TComboBox>("CboxToolTType", L.EditX, 72, L.TypeW, 24);
    Rows.Label("LabToolTnum", "T", L.TLabX, 74, 18, 20);
    C.EditToolTnum = Rows.At<TEdit>("EditToolTnum", L.TLabX + 20, 72, 48, 24);
    Rows.Label("LabToolDnum", "D", L.DLabX, 74, 18, 20);
    C.EditToolDnum = Rows.At<TEdit>("EditToolDnum", L.DLabX + 20, 72, 48, 24);
    // The picture is not stored in C: it is handed back to the caller.
    TImage* Img = Rows.At<TImage>(L.ImgName, 8, 110, L.ImgW, 224);
    Img->Stretch = true;
    struct TRow {
        const char *LName, *Caption, *EName;
        TLabel** L;
        TEdit** E;
    };
    const TRow rows[] = {
        {"LabToolDSpodni", "Ds = Spodní průměr", "EditToolDSpodni", &C.LabToolDSpodni, &C.EditToolDSpodni},
        {"LabToolR", "R  =  Rádius", "EditToolR", &C.LabToolR, &C.EditToolR},
        {"LabToolU", "U  =  Úhel", "EditToolU", &C.LabToolU, &C.EditToolU},
        {"LabToolV", "V =   Výška (nepovinná)", "EditToolV", &C.LabToolV, &C.EditToolV},
        {"LabToolDHorni", "Dh = Horní průměr", "EditToolDHorni", &C.LabToolDHorni, &C.EditToolDHorni},
        {"LabToolBrit", "B  =  Délka břitu", "EditToolBrit", &C.LabToolBrit, &C.EditToolBrit},
        {"LabToolPocetBritu", "Počet břitů", "EditToolPocetBritu", &C.LabToolPocetBritu, &C.EditToolPocetBritu},
    };
    // The geometry rows start level with the picture, 32 pixels apart: seven rows end at y = 112 +
    // 7 * 32 = 336, so the two buttons below sit at 340.
    int y = 112;
    for (const TRow& r : rows) {
        *r.L = Rows.Label(r.LName, r.Caption, L.RowX, y + 2, 180, 20);
        *r.E = Rows.At<TEdit>(r.EName, L.RowX + 184, y, 80, 24);
        y += 32;
    }
    // A tool type presets "---" where it gives a field no value.
    FreeTextFields({C.EditToolJmNastroje, C.EditToolMatNastroje});
    // Both are whole and not negative, and are named by texts from Msg rather than by their
    // one-letter labels.
    NumberField(C.EditToolTnum).Whole().AtLeast(0).Named(Msg[98]);
    NumberField(C.EditToolDnum).Whole().AtLeast(0).Named(Msg[99]);
    // The five sizes get the shared range with no name first; each is named by its label below. U
    // is left out of the loop because it has its own range.
    for (TEdit* E : {C.EditToolDSpodni, C.EditToolR, C.EditToolV, C.EditToolDHorni, C.EditToolBrit})
        Size(E, nullptr).Blank("---");
    NumberRuleOf(C.EditToolDSpodni)->Named(C.LabToolDSpodni);
    NumberRuleOf(C.EditToolR)->Named(C.LabToolR);
    NumberRuleOf(C.EditToolV)->Named(C.LabToolV).Blank("");  // the cone height is optional
    NumberRuleOf(C.EditToolDHorni)->Named(C.LabToolDHorni);
    NumberRuleOf(C.EditToolBrit)->Named(C.LabToolBrit);
    // U is held to 0 through 180, not to the drawing's range.
    NumberField(C.EditToolU).AtLeast(0).AtMost(180).Blank("---").Named(C.LabToolU);
    Count(C.EditToolPocetBritu, C.LabToolPocetBritu).Blank("---");
    C.BtnToolCalculateAngle = Rows.Button("BtnToolCalculateAngle", "Doplnit z V", L.RowX, y + 4, 126);
    C.BtnToolTest = Rows.Button("BtnToolTest", "Test", L.RowX + 138, y + 4, 126);
    return Img;
}

void BuildTechPage(TForm& F, TControl* P, TToolPageControls& C, std::function<void(int)> OnKey) {
    const TRows Rows(F, P);
    struct TRow {
        const char *LName, *Caption, *EName;
        TLabel** L;
        TEdit** E;
        int Kind;
    };
    // Kind is the number OnKey receives for the row; -1, the spindle power, gets no change
    // handler, so editing it calls nothing.
    const TRow rows[] = {
        {"LabToolMaxSpindlePower", "Max zatížení vřetene [W]", "EditToolMaxSpindlePower", &C.LabToolMaxSpindlePower,
         &C.EditToolMaxSpindlePower, -1},
        {"LabToolMaxSpindleSpeed", "Max otáčky nástroje [ot/min]", "EditToolMaxSpindleSpeed",
         &C.LabToolMaxSpindleSpeed, &C.EditToolMaxSpindleSpeed, 0},
        {"LabToolN", "n - otáčky nástroje [ot/min]", "EditToolN", &C.LabToolN, &C.EditToolN, 1},
        {"LabToolVc", "Vc - Řezná rychlost [m/min]", "EditToolVc", &C.LabToolVc, &C.EditToolVc, 2},
        {"LabToolFz", "Fz - Posuv na zub [mm]", "EditToolFz", &C.LabToolFz, &C.EditToolFz, 3},
        {"LabToolFn", "Fn - Posuv na otáčku [mm]", "EditToolFn", &C.LabToolFn, &C.EditToolFn, 4},
        {"LabToolVf", "Vf - Posuv [mm/s]", "EditToolVf", &C.LabToolVf, &C.EditToolVf, 5},
        {"LabToolAp", "Ap - Max. hloubka", "EditToolAp", &C.LabToolAp, &C.EditToolAp, 6},
        {"LabToolAe", "Ae - Boční zatížení", "EditToolAe", &C.LabToolAe, &C.EditToolAe, 7},
    };
    int y = 14;
    for (const TRow& r : rows) {
        *r.L = Rows.Label(r.LName, r.Caption, 8, y + 2, 240, 20);
        *r.E = Rows.At<TEdit>(r.EName, 256, y, 110, 24);
        if (r.Kind >= 0) {
            // The handler copies kind and OnKey: r and the rows array are gone once BuildTechPage
            // returns, and the handler runs later.
            const int kind = r.Kind;
            // On every change the user makes, typed or pasted; a key that only moves
            // through the fields changes nothing.
            (*r.E)->OnChange = [OnKey, kind] { OnKey(kind); };
        }
        y += 34;
    }
    // The unit buttons sit on the 8th and 9th rows, Ap and Ae: y = 14 + 7 * 34 = 252 and 14 + 8 *
    // 34 = 286, right of the edits, which end at 366.
    C.SbtnToolApUnits = Rows.Captioned<TSpeedButton>("SbtnToolApUnits", "[%]", 372, 14 + 7 * 34, 56, 24);
    C.SBtnToolAeUnits = Rows.Captioned<TSpeedButton>("SBtnToolAeUnits", "[%]", 372, 14 + 8 * 34, 56, 24);
    // Whole numbers are stored whole: a fraction would be cut off in silence.
    for (const TRow& r : rows) {
        // Every row takes the Size range and shows "---" when blank; Kind -1, 0 and 1 (power,
        // maximum speed, n) are whole too, as TechToInputs writes those three as whole numbers.
        TNumberRule& N = Size(*r.E, *r.L).Blank("---");
        if (r.Kind <= 1) N.Whole();
    }
    // The depth of cut divides a depth into passes: none of 0 or less.
    NumberRuleOf(C.EditToolAp)->Above(0).UnitOf(C.SbtnToolApUnits);
    // Ae keeps the lower bound of 0 from Size; both Ap and Ae are tied to their unit button.
    NumberRuleOf(C.EditToolAe)->UnitOf(C.SBtnToolAeUnits);
    // The group sits at 330, just below the nine rows, which end at 14 + 9 * 34 = 320.
    TGroupBox* G = Rows.Group("GrBoxToolMillDir", " Směr frézování ", 8, 330, 420, 64);
    C.RbtnToolBothMill = Rows.Under(G).Radio("RbtnToolBothMill", "Oboje", 8, 6, 110, 24);
    C.RBtnToolClimbMill = Rows.Under(G).Radio("RBtnToolClimbMill", "Sousled.", 140, 6, 110, 24);
    C.RBtnToolConvMill = Rows.Under(G).Radio("RBtnToolConvMill", "Nesousled.", 272, 6, 120, 24);
}

void BuildPlungeMethods(TForm& F, TControl* P, TToolPageControls& C, const TPlungeMethodsLook& L,
                        std::function<void(int)> OnMethod) {
    const TRows Rows(F, P);
    // The strip only carries the object tabs: its six sheets are named TabPrefix plus 0 to 5 and
    // get no controls here.
    C.TabControlToolPlunge = Rows.At<TPageControl>("TabControlToolPlunge", 8, 8, L.StripW, 30);
    const char* const objs[] = {"Body", "Otevřené", "Kontury", "Kapsa Hrub", "Kapsa Fin", "Povrch"};
    for (int k = 0; k < 6; ++k)
        F.Make<TTabSheet>(L.TabPrefix + std::to_string(k), C.TabControlToolPlunge)->Caption = objs[k];
    // The four method buttons are 26 pixels apart; their order, 0 vertical, 1 tangential, 2 ramp,
    // 3 helix, is the number OnMethod receives and the order of ShowPlungeMethod's pictures.
    TGroupBox* M = Rows.Group("GrBoxToolPlungeMethod", L.Title, 8, 46, 300, L.GroupH);
    C.RbtnToolVert = Rows.Under(M).Radio("RbtnToolVert", "Vertikálně (zápich v ose Z)", 8, 4, 280, 24);
    C.RBtnToolTang = Rows.Under(M).Radio("RBtnToolTang", "Tangencialně (příjezd v osách XY)", 8, 30, 280, 24);
    C.RBtnToolRamp = Rows.Under(M).Radio("RBtnToolRamp", "Po rampě (sestup v ose Z)", 8, 56, 280, 24);
    C.RBtnToolSpiral = Rows.Under(M).Radio("RBtnToolSpiral", "Po šroubovici (sestup v ose Z)", 8, 82, 280, 24);
    TRadioButton* methods[] = {C.RbtnToolVert, C.RBtnToolTang, C.RBtnToolRamp, C.RBtnToolSpiral};
    // m is copied into each handler, as methods is local to this function.
    for (int m = 0; m < 4; ++m) methods[m]->OnClick = [OnMethod, m] { OnMethod(m); };
}

void BuildOutsPage(TForm& F, TControl* P, TToolPageControls& C, const TOutsPageLook& L, TLabel*& LaserTimeLab,
                   TLabel*& CoolTimeLab) {
    const TRows Rows(F, P);
    // Each group holds a check or choice at the top and a time row 34 pixels lower; the group
    // widths, tops and heights come from L.
    TGroupBox* Las = Rows.Group("GrBoxToolLaser", L.LaserTitle, 8, 8, L.GroupW, L.LaserH);
    C.ChBoxToolLaser = Rows.Under(Las).Check("ChBoxToolLaser", "Použít", 8, 4, 200, 24);
    LaserTimeLab = Rows.Under(Las).Label(L.LaserTimeName, "Prodleva zapnutí [s]", 8, 38, 240, 20);
    C.EditToolLaserTime = Rows.Under(Las).At<TEdit>("EditToolLaserTime", 260, 36, 100, 24);
    TGroupBox* Cool = Rows.Group("GrBoxToolCoolant", " Chlazení ", 8, L.CoolTop, L.GroupW, L.CoolH);
    C.CBoxToolCoolantType = Rows.Under(Cool).At<TComboBox>("CBoxToolCoolantType", 8, 4, 240, 24);
    CoolTimeLab = Rows.Under(Cool).Label(L.CoolTimeName, "Prodleva pro spuštění [s]", 8, 38, 240, 20);
    C.EditToolChlazTime = Rows.Under(Cool).At<TEdit>("EditToolChlazTime", 260, 36, 100, 24);
    C.ChBoxToolCoolCross = Rows.Under(Cool).Check("ChBoxToolCoolCross", "Chladit i při přejezdech", 8, 70, 300, 24);
    TGroupBox* Blow = Rows.Group("GrBoxToolOfuk", L.BlowTitle, 8, L.BlowTop, L.GroupW, L.BlowH);
    C.ChBoxToolOfukUse = Rows.Under(Blow).Check("ChBoxToolOfukUse", "Použít", 8, 4, 200, 24);
    C.LabToolOfukCount = Rows.Under(Blow).Label("LabToolOfukCount", "Počet", 8, 38, 240, 20);
    C.EditToolOfukCount = Rows.Under(Blow).At<TEdit>("EditToolOfukCount", 260, 36, 100, 24);
    C.LabToolOfukTime = Rows.Under(Blow).Label("LabToolOfukTime", "Délka ofuku [s]", 8, 72, 240, 20);
    C.EditToolOfukTime = Rows.Under(Blow).At<TEdit>("EditToolOfukTime", 260, 70, 100, 24);
    // The outputs wait whole seconds (the machine's dwell).
    Size(C.EditToolLaserTime, LaserTimeLab).Whole();
    Size(C.EditToolChlazTime, CoolTimeLab).Whole();
    // The blow-off count is whole with no upper bound; its rule's Group is set to the blow-off
    // box.
    Count(C.EditToolOfukCount, C.LabToolOfukCount).Group = Blow;
    Size(C.EditToolOfukTime, C.LabToolOfukTime).Whole();
    // The laser and the air blow are kept with the tool, but no export writes them.
    TLabel* Note = Rows.Label("LabToolOutsNote",
               "Laser (vodní paprsek, plazma) a ofuk se ukládají s nástrojem, žádný export je však do programu "
               "nezapisuje; export to u každé vrstvy, která je má zapnuté, oznámí.",
               8, L.BlowTop + L.BlowH + 8, L.GroupW, 60);
    // The note wraps within the groups' width, 8 pixels below the blow-off group.
    Note->WordWrap = true;
}
