/*
 * Describes the settings dialog's controls as tables: the page captions and sheet names by page,
 * and, for each number, check, colour and opacity control, the Glob member it shows. Each table is
 * a function-local static built on first call. Its entries hold getter and setter lambdas or
 * pointers into Glob, so the dialog moves values without naming each setting. Table order is the
 * order in which BuildPages lays the controls out on a page, and number entries also carry each
 * edit's range and form, which the dialog turns into input rules. DecimalPattern and
 * PatternDecimals convert between a decimal count and the pattern string that two settings store.
 */
#include "shell/SetDgFields.h"

#include <numbers>

#include "core/Glob.h"

// Indexed by page value, like Pages, LBoxTabs and LastPage, so caption i, name i and page value i
// must agree; index 6 is "Edit/CAM".
const char* const SetPageCaption[SetPageCount] = {"Plocha",    "Zobrazení", "Pomůcky", "Zoom",   "BitMapa",
                                                  "Kóty/Šrafy", "Edit/CAM",  "Přesnost", "Systém", "Panely",
                                                  "Knihovna",  "Příkazy"};
// Sheet object names, in the same order as the captions.
const char* const SetPageName[SetPageCount] = {"TabDesktop", "TabView",      "TabSet",    "TabZoom",
                                               "TabBitMap",  "TabDim",       "TabCAM",    "TabPrecision",
                                               "TabSystem",  "TabPanels",    "TabLibrary", "TabCommands"};

namespace {
constexpr Extended Big = 1e6L;           // coordinates and steps beyond this break the view
// Radians per degree, for the one field stored in radians but shown in degrees.
constexpr Extended Deg = std::numbers::pi_v<Extended> / 180;

// The getter and setter capture Field by reference, so Field must be a member of a lasting object
// such as Glob. The value passes through Extended in both directions.
template <class T>
TSetNum Num(const char* Edit, const char* Label, TSetPage Page, TNumForm Form, Extended Min, Extended Max, T& Field) {
    return {Edit, Label, Page, Form, Min, Max, [&Field] { return Extended(Field); },
            [&Field](Extended V) { Field = static_cast<T>(V); }};
}
}  // namespace

const std::vector<TSetNum>& SetNumFields() {
    using F = TNumForm;
    // The lambdas capture this reference, so the static table refers to Glob for the life of the
    // program.
    TGlob& G = Glob;
    // Built on the first call. The first four spDesktop entries must be the limits in the order
    // MinX, MinY, MaxX, MaxY, as BuildPages labels them. Each spView entry must also be named as a
    // width edit in SetOpacityFields, where its edit is created.
    static const std::vector<TSetNum> Fields = {
        Num("EditMinLimX", "Levý dolní roh X", spDesktop, F::Real, -Big, Big, G.MinLim.x),
        Num("EditMinLimY", "Levý dolní roh Y", spDesktop, F::Real, -Big, Big, G.MinLim.y),
        Num("EditMaxLimX", "Pravý horní roh X", spDesktop, F::Real, -Big, Big, G.MaxLim.x),
        Num("EditMaxLimY", "Pravý horní roh Y", spDesktop, F::Real, -Big, Big, G.MaxLim.y),
        Num("EditSelObjWidth", "Šířka: vybrané objekty", spView, F::Whole, 1, 20, G.SelObjWidth),
        Num("EditPrevObjWidth", "Šířka: náhled objektů", spView, F::Whole, 1, 20, G.PrevObjWidth),
        Num("EditRapidsWidth", "Šířka: rychloposuvy", spView, F::Whole, 1, 20, G.RapidsWidth),
        Num("EditObjWidth", "Šířka: objekty", spView, F::Whole, 1, 20, G.ObjWidth),
        Num("EditCrossHairWidth", "Šířka: nitkový kříž", spView, F::Whole, 1, 20, G.CrossHairWidth),
        Num("EditRasterWidth", "Šířka: rastr", spView, F::Whole, 1, 20, G.RasterWidth),
        Num("EditOsnapWidth", "Šířka: O Snap", spView, F::Whole, 1, 20, G.OsnapWidth),
        Num("EditPrevSelContWidth", "Šířka: náhled výběru", spView, F::Whole, 1, 20, G.PrevSelContWidth),
        Num("EditStartGridX", "Rastr: počátek X", spAids, F::Real, -Big, Big, G.GridStart.x),
        Num("EditStartGridY", "Rastr: počátek Y", spAids, F::Real, -Big, Big, G.GridStart.y),
        Num("EditDistGridX", "Rastr: rozteč X", spAids, F::Real, 0.001L, Big, G.GridDist.x),
        Num("EditDistGridY", "Rastr: rozteč Y", spAids, F::Real, 0.001L, Big, G.GridDist.y),
        Num("EditStartSnapX", "Krok kurzoru: počátek X", spAids, F::Real, -Big, Big, G.SnapStart.x),
        Num("EditStartSnapY", "Krok kurzoru: počátek Y", spAids, F::Real, -Big, Big, G.SnapStart.y),
        Num("EditDistSnapX", "Krok kurzoru: krok X", spAids, F::Real, CoordTol, 100, G.SnapDist.x),
        Num("EditDistSnapY", "Krok kurzoru: krok Y", spAids, F::Real, CoordTol, 100, G.SnapDist.y),
        Num("EditSnapRatio", "Krok kurzoru: poměr", spAids, F::Real, 1, 100, G.SnapRatio),
        Num("EditDistASnap", "Úhlový krok [°]", spAids, F::Real, CoordTol, 180, G.ASnapDist),
        Num("EditSelSize", "Velikost výběrového čtverce [px]", spAids, F::Whole, 5, 31, G.SelectSize),
        Num("EditOsnapSize", "Velikost O Snap čtverce [px]", spAids, F::Whole, 5, 31, G.OsnapSize),
        Num("EditOSnapSymbSize", "Velikost O Snap značky [px]", spAids, F::Whole, 0, 255, G.OsnapSymbSize),
        Num("EditZoomRatio", "Poměr zvětšení", spZoom, F::Real, 1, 100, G.ZoomInRatio),
        Num("EditWheelRatio", "Poměr kolečka myši", spZoom, F::Real, 1, 10, G.WheelRatio),
        Num("EditPanRatio", "Poměr posunu", spZoom, F::Real, 0.01L, 1, G.PanRatio),
        Num("EditSizeBitMap", "Delší strana v milimetrech", spBitmap, F::Real, 0.001L, Big, G.BitmapSize),
        {"EditDimDecNum", "Desetinných míst (1..4)", spDim, F::Decimals, 1, 4,
         [&G] { return Extended(PatternDecimals(G.DimDecForm)); },
         [&G](Extended V) { G.DimDecForm = DecimalPattern(int(V)); }},
        Num("EditDimArrLen", "Délka šipky", spDim, F::Real, 0.1L, 10, G.DimArrowLen),
        {"EditDecNum", "Počet desetinných míst ukazatele polohy (1..6)", spPrecision, F::Decimals, 1, 6,
         [&G] { return Extended(PatternDecimals(G.DecNum)); }, [&G](Extended V) { G.DecNum = DecimalPattern(int(V)); }},
        Num("EditJoinTol", "Tolerance spojování", spPrecision, F::Real, 0.0001L, 1, G.JoinTol),
        Num("EditOSExplode", "Tolerance rozkladu", spPrecision, F::Real, 0.0001L, 1, G.OSExplode),
        Num("EditFiltr", "Filtr vstupu", spPrecision, F::Real, 0.0001L, 1, G.InputFiltr),
        {"EditMinOffsArc", "Úhel od kterého vznikají obloučky při offsetech (0..30[stupňů])", spPrecision,
         F::Degrees, 0, 30, [&G] { return G.MinOffsArc / Deg; }, [&G](Extended V) { G.MinOffsArc = V * Deg; }},
        // Minutes a 32-bit timer of milliseconds holds.
        Num("EditAutoSave", "Automatické ukládání [min]", spSystem, F::Whole, 1, 35791, G.AutoSave),
        Num("EditMaxUndo", "Počet kroků zpět", spSystem, F::Whole, 2, 100, G.MaxUndo),
        Num("EditMaxFileHist", "Počet naposledy uložených souborů", spSystem, F::Whole, 2, 100, G.MaxFileHist),
        Num("EditMaxShowLogCount", "Počet zobrazených řádků logu", spSystem, F::Cut, 1, 999999, G.MaxShowLogCount),
    };
    // Decimals entries store a pattern and show its count (3 ↔ "0.000"), and the Degrees entry
    // stores radians and shows degrees (30 ↔ about 0.5236). The AutoSave bound holds because 35791
    // × 60000 = 2147460000 ms is below 2³¹ − 1, while 35792 minutes would exceed it.
    return Fields;
}

// Each entry ties a control name to a bool in Glob; the last item marks a box that is created but
// never shown.
const std::vector<TSetBool>& SetBoolFields() {
    TGlob& G = Glob;
    // Entries whose control starts with "RBtn" are the first buttons of radio pairs that
    // BuildPages makes itself; the rest become check boxes on their page in this order.
    // ChBoxAutoLayNum is the only hidden one.
    static const std::vector<TSetBool> Fields = {
        {"CheckBoxWheel", "Zoom kolečkem myši", spZoom, &G.WheelCheck, false},
        {"ChBoxZoomCenter", "Zoom ke středu", spZoom, &G.ZoomCenter, false},
        {"ChBoxUseBitMap", "Použít", spBitmap, &G.BitmapUse, false},
        {"RBtnDimLayKoty", "Kóty do hladiny Koty", spDim, &G.DimLayerKot, false},
        {"RBtnDimGroup", "Kóta jako skupina", spDim, &G.DimGroup, false},
        {"RBtnHatchLayKoty", "Šrafy do hladiny Koty", spDim, &G.HatchLayerKot, false},
        {"RBtnHatchGroup", "Šrafa jako skupina", spDim, &G.HatchGroup, false},
        {"ChBoxManipShowObj", "Zobrazovat objekty při manipulaci", spCam, &G.ManipShowObj, false},
        {"ChBoxAutoLayNum", "Automatické číslování hladin", spCam, &G.AutoLayNum, true},
        {"ChBoxAutoRegen", "Automatická regenerace operací", spCam, &G.AutoRegen, false},
        {"ChBoxAutolayRecalc", "Přepočet hladin", spCam, &G.AutoLayRecalc, false},
        {"ChBoxAutoApplyToolOpen", "Použít nástroje při otevření", spCam, &G.AutoApplyToolOpen, false},
        {"ChBoxCopyCamOps", "Kopírovat operace", spCam, &G.CopyCamOps, false},
        {"CheckBoxEnvText", "Obálka textů", spSystem, &G.TextEnv, false},
        {"ChBoxShowNewFileDg", "Průvodce novým souborem", spSystem, &G.ShowNewFileDg, false},
        {"ChBoxSaveBakFiles", "Ukládat BAK soubory", spSystem, &G.SaveBakFiles, false},
        {"ChBoxReadYdfCfg", "Načítat nastavení programu z YDF souborů", spSystem, &G.ReadYdfCfg, false},
        {"ChBoxCheckUpdates", "Kontrolovat aktualizace", spSystem, &G.CheckUpdates, false},
        {"ChBoxDefMatToNewTool", "Výchozí materiál novým nástrojům", spLibrary, &G.DefMatToNewTool, false},
    };
    return Fields;
}

const std::vector<TSetColour>& SetColourFields() {
    TGlob& G = Glob;
    // Each colour is shown by a panel with the given name, in this order down the left column of
    // the view page.
    static const std::vector<TSetColour> Fields = {
        {"ShBackColor", "Plocha v limitech", &G.BackColor},
        {"ShOutLimColor", "Plocha mimo limity", &G.OutLimColor},
        {"ShRasterColor", "Rastr", &G.GridColor},
        {"ShCrossHairColor", "Nitkový kříž", &G.CrossHairColor},
        {"ShPrevObjColor", "Náhled objektů", &G.PrevObjColor},
        {"ShSelObjColor", "Vybrané objekty", &G.SelObjColor},
        {"ShOsnapColor", "O Snap", &G.OSnapColor},
        {"ShPrevSelContColor", "Náhled výběru (obrys)", &G.PrevSelContColor},
        {"ShPrevSelSurfColor", "Náhled výběru (plocha)", &G.PrevSelSurfColor},
    };
    return Fields;
}

const std::vector<TSetOpacity>& SetOpacityFields() {
    TGlob& G = Glob;
    // Track bars for the right column, in this order. The last item names the width edit placed
    // beside each bar, and nullptr gives that row no edit.
    static const std::vector<TSetOpacity> Fields = {
        {"TrBarSelObjOpac", "Vybrané objekty", &G.SelObjOpac, "EditSelObjWidth"},
        {"TrBarPrevObjOpac", "Náhled objektů", &G.PrevObjOpac, "EditPrevObjWidth"},
        {"TrBarRapidsOpac", "Rychloposuvy", &G.RapidsOpac, "EditRapidsWidth"},
        {"TrBarObjOpac", "Objekty", &G.ObjOpac, "EditObjWidth"},
        {"TrBarOSnapOpac", "O Snap", &G.OSnapOpac, "EditOsnapWidth"},
        {"TrBarCrossHairOpac", "Nitkový kříž", &G.CrossHairOpac, "EditCrossHairWidth"},
        {"TrBarRasterOpac", "Rastr", &G.RasterOpac, "EditRasterWidth"},
        {"TrBarPrevSelContOpac", "Náhled výběru (obrys)", &G.PrevSelContOpac, "EditPrevSelContWidth"},
        {"TrBarPrevSelSurfOpac", "Náhled výběru (plocha)", &G.PrevSelSurfOpac, nullptr},
    };
    return Fields;
}

// A zero, a dot and Decimals zeros, so 3 gives "0.000". A count below 1, such as 0 or a negative,
// gives "0.0", so there is always at least one decimal.
std::string DecimalPattern(int Decimals) { return "0." + std::string(size_t(Decimals < 1 ? 1 : Decimals), '0'); }

int PatternDecimals(const std::string& Pattern) {
    // Counts the characters after the last dot: "0.000" gives 3 and "#,##0.00" gives 2, while a
    // pattern without a dot gives 0.
    const size_t Dot = Pattern.rfind('.');
    return Dot == std::string::npos ? 0 : int(Pattern.size() - Dot - 1);
}
