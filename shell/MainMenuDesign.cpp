// The main menu's design table and the icon toolbar's tables.
#include <array>

#include "commands/UniCom.h"
#include "shell/MainMenus.h"

// Builds the menu table once and returns the same static vector on every call. Each group row
// gives a top item name, its caption and its items. Each item row is read as name, caption,
// keyword, alias and shortcut, and a row named "-" is a separator. The first eight groups must
// stay in the toolbar's order, because LoadIconBitmaps uses Tops[g] for g 0 to 7 as the group
// buttons' hints. Help and Speciál come after them and get no toolbar group.
const std::vector<TMenuGroupDef>& MenuDesign() {
    // A function-local static is initialised only on the first call, so pointers from MenuDefOf
    // and references kept by callers stay valid for the rest of the run. An empty keyword means
    // the item does not go through the command line. CreateMenuControls gives each such item,
    // separators aside, a handler of its own.
    static const std::vector<TMenuGroupDef> D = {
        {"mFileMnu", "Soubor", {
            {"NewMnu", "Nový", "NEW", "", "Ctrl+N"},
            {"OpenMnu", "Otevřít", "OPEN", "", "Ctrl+O"},
            {"ImportMnu", "Import", "IMPORT", "", "Ctrl+I"},
            {"SaveMnu", "Uložit", "SAVE", "", "Ctrl+S"},
            {"SaveAsMnu", "Uložit jako", "SAVEAS", "", ""},
            {"ExportMnu", "Export", "EXPORT", "", "Ctrl+E"},
            {"ExportSelMnu", "Export vybraných", "EXPORTSEL", "", ""},
            {"-", "-", "", "", ""},
            {"SetMnu", "Nastavení", "SET", "", ""},
            {"PrintMnu", "Tisk", "PRINT", "", "Ctrl+P"},
            {"-", "-", "", "", ""},
            {"ExitMnu", "Konec", "", "", "Alt+X"},
        }},
        {"mViewMnu", "Zobrazení", {
            {"RedrawMnu", "Překreslit", "", "R", "Ctrl+R"},
            {"ZoomWindowMnu", "Okno", "", "Z", "Ctrl+W"},
            {"ZoomInMnu", "Zvětšit", "", "", "F2"},
            {"ZoomPreviewMnu", "Předchozí", "", "", "F3"},
            {"ZoomObjectMnu", "Objekty", "", "", "F4"},
            {"ZoomLimitsMnu", "Limity", "", "", "F5"},
            {"-", "-", "", "", ""},
            {"LayerMnu", "Hladina/Směr", "", "LA", "Ctrl+L"},
            {"GridOnMnu", "Mřížka", "", "", "F7"},
            {"OrthoOnMnu", "Ortogonálně", "", "", "F8"},
            {"SnapOnMnu", "Krok", "", "", "F9"},
            {"SnapUpMnu", "Krok +", "", "", "PgUp"},
            {"SnapDnMnu", "Krok -", "", "", "PgDn"},
            {"ASnapOnMnu", "U-Krok", "", "", "Shift+F9"},
            {"ASnapUpMnu", "U-Krok +", "", "", ""},
            {"ASnapDnMnu", "U-Krok -", "", "", ""},
            {"OnsapOnMNU", "Osnap", "", "", "F11"},
        }},
        {"mInfoMnu", "Info", {
            {"InfoMnu", "Informace o objektu", "INFO", "I", ""},
            {"DistMnu", "Vzdálenost", "DIST", "DI", ""},
            {"HistoryMnu", "Historie příkazů", "HISTORY", "", ""},
        }},
        {"mDrawMnu", "Kreslení", {
            {"PointMnu", "Bod", "POINT", "PO", ""},
            {"PointToCircleMnu", "Body na kružnici", "POINTTOCIR", "", ""},
            {"LineMnu", "Úsečka", "LINE", "L", ""},
            {"ArcMnu", "Oblouk", "ARC", "A", ""},
            {"CircleMnu", "Kružnice", "CIRCLE", "C", ""},
            {"RectangleMnu", "Obdélník", "RECTANGLE", "REC", ""},
            {"PolylineMnu", "Polyline", "POLYLINE", "PL", ""},
            {"-", "-", "", "", ""},
            {"DimStyleMnu", "Styl kót", "DIMSTYLE", "", ""},
            {"DimHorMnu", "Kóta vodorovná", "DIMHOR", "DH", ""},
            {"DimVertMnu", "Kóta svislá", "DIMVERT", "DV", ""},
            {"DimRotMnu", "Kóta šikmá", "DIMROT", "DR", ""},
            {"DimAngleMnu", "Kóta úhlová", "DIMANGLE", "DA", ""},
            {"DimLeaderMnu", "Odkaz", "DIMLEADER", "DL", ""},
            {"-", "-", "", "", ""},
            {"HatchMnu", "Šrafování", "HATCH", "H", ""},
            {"InteliHatchMnu", "Šrafování oblasti", "INTELIHATCH", "IH", ""},
        }},
        {"mEditMnu", "Editace", {
            {"UndoMnu", "Zpět", "UNDO", "U", "Ctrl+Z"},
            {"-", "-", "", "", ""},
            {"ClipCutMnu", "Vyjmout do schránky", "CLIPCUT", "", "Ctrl+X"},
            {"ClipCopyMnu", "Kopírovat do schránky", "CLIPCOPY", "", "Ctrl+C"},
            {"ClipPasteMnu", "Vložit ze schránky", "CLIPPASTE", "", "Ctrl+V"},
            {"-", "-", "", "", ""},
            {"DeleteMnu", "Smazat", "DELETE", "E", "Del"},
            {"MoveMnu", "Posunout", "MOVE", "M", ""},
            {"MoveToCenMnu", "Posunout na střed", "MOVETOCEN", "", ""},
            {"AlignMnu", "Zarovnat", "ALIGN", "AL", ""},
            {"CopyMnu", "Kopírovat", "COPY", "CO", ""},
            {"CopyToActiveMnu", "Kopírovat do aktivní hladiny", "COPYTOACTIVE", "", ""},
            {"ArrayRectMnu", "Pravoúhlé pole", "RECTARR", "", ""},
            {"ArrayPolarMnu", "Kruhové pole", "POLARARR", "", ""},
            {"RotateMnu", "Otočit", "ROTATE", "RO", ""},
            {"MirrorMnu", "Zrcadlit", "MIRROR", "MI", ""},
            {"ScaleMnu", "Měřítko", "SCALE", "SC", ""},
            {"SizeMnu", "Velikost", "SIZE", "", ""},
            {"ChangeLayerMnu", "Změnit hladinu", "CHANGELAYER", "CH", ""},
            {"GroupMnu", "Seskupit", "GROUP", "G", ""},
            {"UnGroupMnu", "Rozdělit skupinu", "UNGROUP", "UG", ""},
        }},
        {"mPlineMnu", "Polyline", {
            {"ChangeStartMnu", "Změnit začátek", "CHANGESTART", "", ""},
            {"ChangeDirMnu", "Změnit směr", "CHANGEDIR", "", ""},
            {"FiltrMnu", "Filtr", "FILTR", "", ""},
            {"DivideMnu", "Rozdělit", "DIVIDE", "", ""},
            {"TrimMnu", "Oříznout", "TRIM", "TR", ""},
            {"BreakMnu", "Přerušit", "BREAK", "BR", ""},
            {"ExtendMnu", "Prodloužit", "EXTEND", "EX", ""},
            {"FilletOneMnu", "Zaoblit roh", "FILLETONE", "F", ""},
            {"FilletAllMnu", "Zaoblit vše", "FILLETALL", "", ""},
            {"FilletOffsMnu", "Zaoblit offsetem", "FILLETOFFS", "", ""},
            {"ChamferOneMnu", "Zkosit roh", "CHAMFERONE", "", ""},
            {"ChamferAllMnu", "Zkosit vše", "CHAMFERALL", "", ""},
            {"OffsetMnu", "Offset", "OFFSET", "O", ""},
            {"WeldMnu", "Svařit", "WELD", "W", ""},
            {"MarkMnu", "Značky", "MARK", "", ""},
            {"JoinMnu", "Spojit", "JOIN", "J", ""},
            {"ExplodeMnu", "Rozložit", "EXPLODE", "X", ""},
        }},
        {"mTextMnu", "Text", {
            {"StyleMnu", "Styl textu", "STYLE", "", ""},
            {"NewTextMnu", "Nový text", "TEXT", "T", ""},
            {"EditTextMnu", "Upravit text", "EDITTEXT", "ET", ""},
            {"ExplodeTextMnu", "Text na polyline", "TEXTTOPLINE", "", ""},
            {"ChangeTextsMnu", "Nahradit texty", "CHANGETEXTS", "", ""},
            {"AddCharMnu", "Přidat znak do fontu", "ADDCHAR", "", ""},
            {"ReloadFontsMnu", "Znovu načíst fonty", "", "", ""},
        }},
        {"mCAMMnu", "CAM", {
            {"ToolMnu", "Nástroje", "TOOL", "", ""},
            {"Knihovnanstroj1", "Knihovna nástrojů", "", "", ""},
            {"LengthMnu", "Statistika", "STATISTIC", "", ""},
            {"OpEditMNU", "Upravit operaci", "OPEDIT", "", ""},
            {"-", "-", "", "", ""},
            {"SurfaceMNU", "Přerovnání ploch", "SURFACE", "", ""},
            {"ContourMnu", "Kontura", "CONTOUR", "K", ""},
            {"MeandrMnu", "Kapsa", "MEANDR", "", ""},
            {"InteliMeandrMnu", "Kapsa v oblasti", "INTELIMEANDR", "", ""},
            {"BridgeMnu", "Můstky", "BRIDGE", "", ""},
            {"-", "-", "", "", ""},
            {"OneToStartMnu", "Jeden na začátek", "ONETOSTART", "", ""},
            {"ToStartMnu", "Na začátek", "TOSTART", "", ""},
            {"OneToEndMnu", "Jeden na konec", "ONETOEND", "", ""},
            {"ToEndMnu", "Na konec", "TOEND", "", ""},
            {"ToPosMnu", "Na pozici", "TOPOS", "", ""},
            {"OrigToFrontMnu", "Orig dopředu", "ORIGTOFRONT", "", ""},
            {"SortMnu", "Seřadit", "SORT", "", ""},
        }},
        {"mHelpMnu", "Help", {
            {"mHelpItemMnu", "Nápověda", "", "", "F1"},
        }},
        {"mSpecMnu", "Speciál", {
            {"SpecDaskovinMnu", "Ciferník z měřícího protokolu", "", "", ""},
            {"SpecDorsekMnu", "Záměna textu s exportem", "", "", ""},
            {"SpecPelmoraMnu", "Krátké uzavřené pline", "", "", ""},
            {"SpecVuzMnu", "Body ve středech kružnic", "", "", ""},
        }},
    };
    return D;
}

// Searches every group in design order and returns the first item whose Name matches, so a lookup
// of "-" finds the first File separator. The pointer points into the static table. nullptr means
// no row has that name, and callers must check for it.
const TMenuDef* MenuDefOf(const std::string& Name) {
    for (const TMenuGroupDef& G : MenuDesign())
        for (const TMenuDef& I : G.Items)
            if (Name == I.Name) return &I;
    return nullptr;
}

namespace {
// Picture words in one flat list. Entries 0 to 7 are the eight group buttons (file to cams), and
// then each toolbar group's items follow in IconTable order. The runs are 10, 15, 3, 15, 19, 17, 7
// and 16 long, which with the eight group words fills all 110 slots. Adding an item to a group
// means inserting its word here and shifting every later FirstPicture value.
const char* const IconWords[110] = {
    "file", "view", "info", "draw", "edit", "poly", "text", "cams",
    "filenew", "fileopen", "fileimport", "filesave", "filesaveas", "fileexport", "fileexportsel",
    "filesettings", "fileprint", "fileexit",
    "viewredraw", "viewwindow", "viewzoomin", "viewzoomout", "viewobjects", "viewlimits", "viewlayerdir",
    "viewgrid", "viewortho", "viewsnapon", "viewsnapplus", "viewsnapminus", "viewanglesnapon",
    "viewanglesnapplus", "viewanglesnapminus",
    "infoinfo", "infodistance", "infohistory",
    "drawpoint", "drawpointcircle", "drawline", "drawarc", "drawcircle", "drawrectangle", "drawpolyline",
    "drawnewdimstyle", "drawhorizontaldim", "drawverticaldim", "drawangleddim", "drawangledim",
    "drawinfodim", "drawhatch", "drawihatch",
    "editundo", "editclipcut", "editclipcopy", "editclippaste", "editdelete", "editmove", "editmovecenter",
    "editalign", "editcopy", "editcopylay", "editarrayrect", "editarraypolar", "editrotate", "editmirror",
    "editscale", "editsize", "editchangelayer", "editgroup", "editungroup",
    "polychangestart", "polychangedir", "polyfilter", "polydivide", "polytrim", "polybreak", "polyextend",
    "polyfilletone", "polyfilletall", "polyfilletoff", "polychamferone", "polychamferall", "polyoffset",
    "polyweld", "polymark", "polyjoin", "polyexplode",
    "textstyle", "textnew", "textedit", "texttopoly", "textchange", "textaddtofonts", "textreread",
    "camparam", "camtoollib", "camstats", "cameditop", "camsurface", "camcontour", "campocket",
    "camipocket", "cambridge", "camonetostart", "camtostart", "camonetoend", "camtoend", "camtopos",
    "camorigtofront", "camsort",
};

// Menu item names shown on the toolbar, one list per group, in the same order as the group
// buttons. Separators, OnsapOnMNU and the Help and Speciál items are left out. The longest list,
// Edit with 19 names, equals the number of item buttons CreateToolbarControls makes, so no list
// may grow past 19.
const std::array<std::vector<const char*>, 8> IconTable = {{
    {"NewMnu", "OpenMnu", "ImportMnu", "SaveMnu", "SaveAsMnu", "ExportMnu", "ExportSelMnu", "SetMnu",
     "PrintMnu", "ExitMnu"},
    {"RedrawMnu", "ZoomWindowMnu", "ZoomInMnu", "ZoomPreviewMnu", "ZoomObjectMnu", "ZoomLimitsMnu",
     "LayerMnu", "GridOnMnu", "OrthoOnMnu", "SnapOnMnu", "SnapUpMnu", "SnapDnMnu", "ASnapOnMnu",
     "ASnapUpMnu", "ASnapDnMnu"},
    {"InfoMnu", "DistMnu", "HistoryMnu"},
    {"PointMnu", "PointToCircleMnu", "LineMnu", "ArcMnu", "CircleMnu", "RectangleMnu", "PolylineMnu",
     "DimStyleMnu", "DimHorMnu", "DimVertMnu", "DimRotMnu", "DimAngleMnu", "DimLeaderMnu", "HatchMnu",
     "InteliHatchMnu"},
    {"UndoMnu", "ClipCutMnu", "ClipCopyMnu", "ClipPasteMnu", "DeleteMnu", "MoveMnu", "MoveToCenMnu",
     "AlignMnu", "CopyMnu", "CopyToActiveMnu", "ArrayRectMnu", "ArrayPolarMnu", "RotateMnu", "MirrorMnu",
     "ScaleMnu", "SizeMnu", "ChangeLayerMnu", "GroupMnu", "UnGroupMnu"},
    {"ChangeStartMnu", "ChangeDirMnu", "FiltrMnu", "DivideMnu", "TrimMnu", "BreakMnu", "ExtendMnu",
     "FilletOneMnu", "FilletAllMnu", "FilletOffsMnu", "ChamferOneMnu", "ChamferAllMnu", "OffsetMnu",
     "WeldMnu", "MarkMnu", "JoinMnu", "ExplodeMnu"},
    {"StyleMnu", "NewTextMnu", "EditTextMnu", "ExplodeTextMnu", "ChangeTextsMnu", "AddCharMnu",
     "ReloadFontsMnu"},
    {"ToolMnu", "Knihovnanstroj1", "LengthMnu", "OpEditMNU", "SurfaceMNU", "ContourMnu", "MeandrMnu",
     "InteliMeandrMnu", "BridgeMnu", "OneToStartMnu", "ToStartMnu", "OneToEndMnu", "ToEndMnu", "ToPosMnu",
     "OrigToFrontMnu", "SortMnu"},
}};
// Index in IconWords of each group's first item picture. Each value is the previous one plus the
// previous list's length, for example 8 + 10 = 18 for View, and CAM's 94 + 16 = 110 reaches the
// end of the array. Item i of group g uses picture FirstPicture[g] + i, so Draw's third item,
// LineMnu, gets 36 + 2 = 38, the word drawline.
const int FirstPicture[8] = {8, 18, 33, 36, 51, 70, 87, 94};
}  // namespace

// Turns a picture index into its bitmap file name, so k = 38 gives IcoBtnMNUdrawline.bmp. The
// result is a bare name, and LoadIconBitmaps puts the Img folder in front of it.
std::string IconFileName(int k) {
    // Any index outside the 110 words gives an empty name instead of reading past the array.
    if (k < 0 || k >= 110) return "";
    return std::string("IcoBtnMNU") + IconWords[k] + ".bmp";
}

// An out-of-range group gets an empty static list, so callers can take its size and loop without
// checking the group themselves. IcoSelectClick relies on that size to reject a button number.
const std::vector<const char*>& IconGroupItems(int G) {
    static const std::vector<const char*> None;
    return G >= 0 && G < 8 ? IconTable[size_t(G)] : None;
}

// Group numbers outside 0 to 7 give 0.
int IconGroupFirstPicture(int G) { return G >= 0 && G < 8 ? FirstPicture[G] : 0; }

// Builds the default command settings lines. Every built-in command gets the caption, alias and
// shortcut of its matching menu row or extra row, and then ComSetLines renders the table.
// InitComTable runs before the filling and again once the lines are copied.
std::vector<std::string> DefaultComSetLines() {
    // The rows that have no item of their own.
    struct TExtra { const char* Keyword; const char* Caption; const char* Alias; const char* Short; };
    // The view items and Konec have an empty keyword in the menu table, so matching by keyword
    // could never reach their commands. These rows repeat their captions, aliases and shortcuts
    // under the command keyword. They also cover commands that have no menu row at all.
    static const TExtra Extra[] = {
        {"REDRAW", "Překreslit", "R", "Ctrl+R"}, {"ZOOMW", "Okno", "Z", "Ctrl+W"},
        {"ZOOMIN", "Zvětšit", "", "F2"},       {"ZOOMPR", "Předchozí", "", "F3"},
        {"ZOOMOBJ", "Objekty", "", "F4"},      {"ZOOMLIM", "Limity", "", "F5"},
        {"LAYER", "Hladina/Směr", "LA", "Ctrl+L"}, {"GRID", "Mřížka", "", "F7"},
        {"ORTHO", "Ortogonálně", "", "F8"},    {"SNAP", "Krok", "", "F9"},
        {"SNAPUP", "Krok +", "", "PgUp"},      {"SNAPDN", "Krok -", "", "PgDn"},
        {"EXIT", "Konec", "", "Alt+X"},        {"RELOADFONTS", "Znovu načíst fonty", "", ""},
        {"SPEC", "Speciál", "", ""},           {"ENGRBLOCK", "Gravírovací blok", "", ""},
        {"OPDELETE", "Smazat operaci", "", ""},
    };
    InitComTable();
    // Commands are numbered from 1 through BuiltInComCount inclusive.
    for (int i = 1; i <= BuiltInComCount; ++i) {
        TPrikaz& P = Prikaz[i];
        // Every matching row writes, so when several rows share a keyword the last one wins. An
        // extra row, checked afterwards, would override a menu row with the same keyword.
        for (const TMenuGroupDef& G : MenuDesign())
            for (const TMenuDef& I : G.Items)
                if (P.Orig == I.Keyword) {
                    P.MenuName = I.Caption;
                    SetComAlias(P, I.Alias);
                    P.Short = I.Short;
                }
        for (const TExtra& E : Extra)
            if (P.Orig == E.Keyword) {
                P.MenuName = E.Caption;
                SetComAlias(P, E.Alias);
                P.Short = E.Short;
            }
    }
    // Out takes its own string copies of the lines before InitComTable runs again.
    auto A = ComSetLines();
    std::vector<std::string> Out(A.begin(), A.end());
    InitComTable();
    return Out;
}

// Six object-snap buttons. Each row holds the button's component name, its bitmap file and the
// word reported with the file. LoadIconBitmaps uses the first two fields and ToolbarPictureFiles
// the last two.
const std::vector<TOsnapPicture>& OsnapPictures() {
    static const std::vector<TOsnapPicture> P = {
        {"SpdBtnEnd", "IcoOsnapEnd.bmp", "osnapend"}, {"SpdBtnMid", "IcoOsnapMid.bmp", "osnapmid"},
        {"SpdBtnCen", "IcoOsnapCen.bmp", "osnapcen"}, {"SpdBtnInt", "IcoOsnapInt.bmp", "osnapint"},
        {"SpdBtnPer", "IcoOsnapPer.bmp", "osnapper"}, {"SpdBtnTan", "IcoOsnapTan.bmp", "osnaptan"},
    };
    return P;
}

// Lists toolbar pictures as file name and word pairs. The indexed pictures below IconPictureCount
// - 1 come first in index order, then the six object-snap pictures in table order.
std::vector<std::pair<std::string, std::string>> ToolbarPictureFiles() {
    std::vector<std::pair<std::string, std::string>> Files;
    for (int k = 0; k < IconPictureCount - 1; ++k) Files.emplace_back(IconFileName(k), IconWords[k]);
    for (const TOsnapPicture& O : OsnapPictures()) Files.emplace_back(O.File, O.Word);
    return Files;
}
