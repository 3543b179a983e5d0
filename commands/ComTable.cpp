/*
 * Holds the command table Prikaz and reads and writes its settings file, ComSet.cfg. InitComTable
 * fills every entry from the built-in keyword list, plus USER slots, with default undo and
 * right-button flags. LoadComSet resets the table, skips to the STARTCOM line and hands each later
 * line to ParseComSetLine. That function sets an entry's menu caption, alias, shortcut and
 * right-button flag. Incomplete, unrecognised and missing lines are gathered as notes and shown
 * once. Afterwards the built-in commands' menu items receive captions and shortcuts, and
 * DropSharedShortCuts leaves each key with one item. SaveComSet writes back the lines ComSetLines
 * builds, the inverse of the parser.
 */
#include "commands/UniCom.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Glob.h"
#include "core/Global.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/TextFile.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"

// Index 0 is unused. Entries 1 to BuiltInComCount are the built-in commands, and the rest are user
// slots.
std::array<TPrikaz, ComCount + 1> Prikaz;

namespace {

// The built-in keywords in table order: keyword, undo default, menu item.
const TBuiltInCom BuiltIn[BuiltInComCount + 1] = {
    {"", false, ""},
    {"NEW", true, "NewMnu"}, // 1
    {"OPEN", true, "OpenMnu"}, // 2
    {"IMPORT", true, "ImportMnu"}, // 3
    {"SAVE", false, "SaveMnu"}, // 4
    {"SAVEAS", false, "SaveAsMnu"}, // 5
    {"EXPORT", false, "ExportMnu"}, // 6
    {"EXPORTSEL", false, "ExportSelMnu"}, // 7
    {"SET", false, "SetMnu"}, // 8
    {"PRINT", false, "PrintMnu"}, // 9
    {"EXIT", false, "ExitMnu"}, // 10
    {"UNDO", false, "UndoMnu"}, // 11
    {"REDRAW", false, "RedrawMnu"}, // 12
    {"ZOOMW", false, "ZoomWindowMnu"}, // 13
    {"ZOOMIN", false, "ZoomInMnu"}, // 14
    {"ZOOMPR", false, "ZoomPreviewMnu"}, // 15
    {"ZOOMOBJ", false, "ZoomObjectMnu"}, // 16
    {"ZOOMLIM", false, "ZoomLimitsMnu"}, // 17
    {"LAYER", false, "LayerMnu"}, // 18
    {"GRID", false, "GridOnMnu"}, // 19
    {"ORTHO", false, "OrthoOnMnu"}, // 20
    {"SNAP", false, "SnapOnMnu"}, // 21
    {"SNAPUP", false, "SnapUpMnu"}, // 22
    {"SNAPDN", false, "SnapDnMnu"}, // 23
    {"POINT", true, "PointMnu"}, // 24
    {"LINE", true, "LineMnu"}, // 25
    {"ARC", true, "ArcMnu"}, // 26
    {"CIRCLE", true, "CircleMnu"}, // 27
    {"RECTANGLE", true, "RectangleMnu"}, // 28
    {"POLYLINE", true, "PolylineMnu"}, // 29
    {"DIMSTYLE", false, "DimStyleMnu"}, // 30
    {"DIMHOR", true, "DimHorMnu"}, // 31
    {"DIMVERT", true, "DimVertMnu"}, // 32
    {"DIMROT", true, "DimRotMnu"}, // 33
    {"DIMANGLE", true, "DimAngleMnu"}, // 34
    {"DIMLEADER", true, "DimLeaderMnu"}, // 35
    {"HATCH", true, "HatchMnu"}, // 36
    {"INTELIHATCH", true, "InteliHatchMnu"}, // 37
    {"CLIPCUT", true, "ClipCutMnu"}, // 38
    {"CLIPCOPY", false, "ClipCopyMnu"}, // 39
    {"CLIPPASTE", true, "ClipPasteMnu"}, // 40
    {"DELETE", true, "DeleteMnu"}, // 41
    {"MOVE", true, "MoveMnu"}, // 42
    {"MOVETOCEN", true, "MoveToCenMnu"}, // 43
    {"ALIGN", true, "AlignMnu"}, // 44
    {"COPY", true, "CopyMnu"}, // 45
    {"COPYTOACTIVE", true, "CopyToActiveMnu"}, // 46
    {"RECTARR", true, "ArrayRectMnu"}, // 47
    {"POLARARR", true, "ArrayPolarMnu"}, // 48
    {"ROTATE", true, "RotateMnu"}, // 49
    {"SCALE", true, "ScaleMnu"}, // 50
    {"SIZE", true, "SizeMnu"}, // 51
    {"MIRROR", true, "MirrorMnu"}, // 52
    {"CHANGELAYER", true, "ChangeLayerMnu"}, // 53
    {"GROUP", true, "GroupMnu"}, // 54
    {"UNGROUP", true, "UnGroupMnu"}, // 55
    {"CHANGESTART", true, "ChangeStartMnu"}, // 56
    {"CHANGEDIR", true, "ChangeDirMnu"}, // 57
    {"FILTR", true, "FiltrMnu"}, // 58
    {"DIVIDE", true, "DivideMnu"}, // 59
    {"TRIM", true, "TrimMnu"}, // 60
    {"BREAK", true, "BreakMnu"}, // 61
    {"EXTEND", true, "ExtendMnu"}, // 62
    {"FILLETONE", true, "FilletOneMnu"}, // 63
    {"FILLETALL", true, "FilletAllMnu"}, // 64
    {"FILLETOFFS", true, "FilletOffsMnu"}, // 65
    {"CHAMFERONE", true, "ChamferOneMnu"}, // 66
    {"CHAMFERALL", true, "ChamferAllMnu"}, // 67
    {"OFFSET", true, "OffsetMnu"}, // 68
    {"WELD", true, "WeldMnu"}, // 69
    {"MARK", true, "MarkMnu"}, // 70
    {"JOIN", true, "JoinMnu"}, // 71
    {"EXPLODE", true, "ExplodeMnu"}, // 72
    {"STYLE", false, "StyleMnu"}, // 73
    {"TEXT", true, "NewTextMnu"}, // 74
    {"EDITTEXT", true, "EditTextMnu"}, // 75
    {"TEXTTOPLINE", true, "ExplodeTextMnu"}, // 76
    {"CHANGETEXTS", true, "ChangeTextsMnu"}, // 77
    {"ONETOEND", true, "OneToEndMnu"}, // 78
    {"ONETOSTART", true, "OneToStartMnu"}, // 79
    {"TOEND", true, "ToEndMnu"}, // 80
    {"TOSTART", true, "ToStartMnu"}, // 81
    {"TOPOS", true, "ToPosMnu"}, // 82
    {"ORIGTOFRONT", true, "OrigToFrontMnu"}, // 83
    {"STATISTIC", false, "LengthMnu"}, // 84
    {"HISTORY", false, "HistoryMnu"}, // 85
    {"TOOL", false, "ToolMnu"}, // 86
    {"CONTOUR", true, "ContourMnu"}, // 87
    {"MEANDR", true, "MeandrMnu"}, // 88
    {"INTELIMEANDR", true, "InteliMeandrMnu"}, // 89
    {"BRIDGE", true, "BridgeMnu"}, // 90
    {"DIST", false, "DistMnu"}, // 91
    {"POINTTOCIR", true, "PointToCircleMnu"}, // 92
    {"ADDCHAR", false, "AddCharMnu"}, // 93
    {"SORT", true, "SortMnu"}, // 94
    {"INFO", false, "InfoMnu"}, // 95
    {"SPEC", true, ""}, // 96
    {"ENGRBLOCK", false, ""}, // 97
    {"RELOADFONTS", false, "ReloadFontsMnu"}, // 98
    {"OPEDIT", true, "OpEditMNU"}, // 99
    {"OPDELETE", true, ""}, // 100
    {"SURFACE", true, "SurfaceMNU"}, // 101
};

// Every byte up to the blank, including tabs and CR, is cut from both ends; an all-blank text
// gives an empty string.
std::string TrimBlanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (unsigned char)s[b] <= ' ') ++b;
    while (e > b && (unsigned char)s[e - 1] <= ' ') --e;
    return s.substr(b, e - b);
}

// The text before the first blank (the whole text when it holds none).
std::string CutAtBlank(const std::string& s) { return s.substr(0, s.find(' ')); }

// Leading blanks and case are ignored, and so is anything after the first blank: "  startcom x"
// matches.
bool IsStartComLine(const std::string& line) {
    return CutAtBlank(UpCaseStr(TrimBlanks(line))) == "STARTCOM";
}

// Takes the text before the next "=" off Rest (all of Rest when none follows).
std::string_view NextField(std::string_view& rest, bool& more) {
    // "LINE=Line=L" returns "LINE", leaving "Line=L" with more true. "L" then returns "L", leaving
    // an empty rest with more false. "X=" returns "X" with more true and an empty rest.
    size_t p = rest.find('=');
    std::string_view f = rest.substr(0, p);
    more = p != std::string_view::npos;
    rest = more ? rest.substr(p + 1) : std::string_view();
    return f;
}

// The keyword of every entry, upper case: the built-in ones, then USER0..USER99. Made
// once; the table is filled from it at every start and every load of "ComSet.cfg".
const std::array<std::string, ComCount + 1>& OrigNames() {
    // The first user slot, BuiltInComCount + 1, is named USER0. The static lambda runs once, on
    // the first call.
    static const std::array<std::string, ComCount + 1> names = [] {
        std::array<std::string, ComCount + 1> n;
        for (int i = 1; i <= BuiltInComCount; ++i) n[i] = UpCaseStr(BuiltIn[i].Keyword);
        for (int i = BuiltInComCount + 1; i <= ComCount; ++i) n[i] = "USER" + std::to_string(i - BuiltInComCount - 1);
        return n;
    }();
    return names;
}

// The entry of a keyword (0 when none): every line of "ComSet.cfg" looks its key up.
int OrigIndex(const std::string& Key) {
    // Built once from OrigNames; emplace keeps the first index should two names coincide.
    static const std::unordered_map<std::string, int> index = [] {
        std::unordered_map<std::string, int> m;
        for (int i = 1; i <= ComCount; ++i) m.emplace(OrigNames()[i], i);
        return m;
    }();
    const auto it = index.find(Key);
    return it == index.end() ? 0 : it->second;
}

} // namespace

// Valid for i from 0 to BuiltInComCount, the bounds of BuiltIn.
const TBuiltInCom& BuiltInCom(int i) { return BuiltIn[i]; }

// Resets every entry, so aliases, shortcuts and captions from an earlier load do not survive. User
// slots get undo on and right-button repeat off.
void InitComTable() {
    for (int i = 1; i <= ComCount; ++i) {
        TPrikaz& p = Prikaz[i];
        p.Orig = OrigNames()[i];
        p.User.clear();
        p.Short.clear();
        p.MenuName.clear();
        const bool builtIn = i <= BuiltInComCount;
        p.Undo = builtIn ? BuiltIn[i].Undo : true;
        p.RBtnRep = builtIn;
    }
}

// Stored upper case, the same as aliases read by ParseComSetLine.
void SetComAlias(TPrikaz& P, const std::string& Alias) { P.User = UpCaseStr(Alias); }

// The line is cut at its first blank, so no field can hold a blank; the menu caption writes blanks
// as '_'. The fields are key=menu=alias=flag=shortcut. For "LINE=Draw_line=L=TRUE=Ctrl+L", the
// caption becomes "Draw line", the alias "L" and the shortcut "Ctrl+L", and Whole becomes true.
// "LINE=Line" sets only the caption, clears the alias and shortcut, and leaves Whole false. The
// return is the entry number, or 0 when the line is not applied.
int ParseComSetLine(const TProgramText& Text, std::string_view Line, bool* Whole) {
    if (Whole) *Whole = false;
    std::string_view rest = Line.substr(0, Line.find(' '));
    if (rest.find('=') == std::string::npos) return 0;
    bool more = false;
    const std::string key = UpCaseStr(std::string(NextField(rest, more)));
    const int i = OrigIndex(key);
    // An unknown key, or a key with nothing after "=" such as "LINE=", is rejected. The entry must
    // also still carry that keyword.
    if (rest.empty() || i == 0 || Prikaz[i].Orig != key) return 0;
    // The texts in the file's code page (fields are views into its line).
    const auto text = [&Text](std::string_view F) { return Text.Text(F); };
    std::string menu, user, flag, shortcut;
    menu = text(NextField(rest, more));
    // Whole needs at least the alias field and a flag of TRUE or FALSE.
    const bool aliased = more;
    if (more) user = UpCaseStr(text(NextField(rest, more)));
    // The flag is compared as plain ASCII, so it skips the code-page conversion.
    if (more) flag = UpCaseStr(std::string(NextField(rest, more)));
    if (more) shortcut = text(rest);
    if (Whole) *Whole = aliased && (flag == "TRUE" || flag == "FALSE");
    for (char& c : menu)
        if (c == '_') c = ' ';
    TPrikaz& p = Prikaz[i];
    p.User = user;
    p.Short = shortcut;
    p.MenuName = menu;
    // Only FALSE changes the flag; TRUE and any other text keep the default from InitComTable.
    if (flag == "FALSE") p.RBtnRep = false;
    return i;
}

namespace {

// A key that two menu items share runs neither of them, so each key keeps one item:
// an item whose key the file gave yields to one that holds it by design, and of two
// items keyed by the file the earlier row keeps it.
void DropSharedShortCuts(TForm& MenuForm, const std::vector<TMenuItem*>& FromFile) {
    // Every menu item on the form that has a shortcut, whether set by design or by the file.
    std::vector<TMenuItem*> Items;
    for (TControl* c : MenuForm.Components())
        if (auto* m = dynamic_cast<TMenuItem*>(c); m && !m->ShortCut.empty()) Items.push_back(m);
    auto Keyed = [&FromFile](const TMenuItem* m) {
        return std::find(FromFile.begin(), FromFile.end(), m) != FromFile.end();
    };
    // Design holders first, then the file's in row order.
    std::vector<TMenuItem*> Order;
    for (TMenuItem* m : Items)
        if (!Keyed(m)) Order.push_back(m);
    for (TMenuItem* m : FromFile)
        if (!m->ShortCut.empty()) Order.push_back(m);
    // Keyed by the upper-cased shortcut, so "ctrl+s" and "Ctrl+S" clash. The first item in Order
    // keeps the key, and each later one is logged and loses its shortcut. If a design item holds
    // Ctrl+S and the file gives Ctrl+S to another item, the file's item loses it.
    std::map<std::string, TMenuItem*> Holder;
    for (TMenuItem* m : Order) {
        const std::string Key = UpCaseStr(m->ShortCut);
        const auto [It, New] = Holder.emplace(Key, m);
        if (New) continue;
        WriteLog("Err:Shortcut " + m->ShortCut + " of " + m->Name + " already held by " + It->second->Name);
        m->ShortCut.clear();
    }
}

}  // namespace

// The table is reset first, so a command without a line keeps its built-in form. False is returned
// only when the file cannot be read or has no STARTCOM line; notes about single lines still give
// true.
bool LoadComSet(TForm* MenuForm) {
    WriteLog("Sys:Load Comset.cfg");
    InitComTable();
    const std::string path = ProgramDir + "/ComSet.cfg";
    TProgramText text(path);
    if (!text.Read()) {
        // A file that is there but refused (too large, a folder) is told as such.
        if (text.Refusal.FoundNothing()) {
            WriteLog("Err:FAILED Load ComSet.cfg, file not found");
            ShowMessage("Error:Comset.cfg not found");
        } else {
            WriteLog("Err:FAILED Load ComSet.cfg, " + text.Refusal.Log().substr(4));
            ShowMessage(text.Refusal.Text() + "\r\nPříkazy mají vestavěné názvy a zkratky.");
        }
        return false;
    }
    const std::span<const std::string_view> lines = text.Lines();
    size_t i = 0;
    while (i < lines.size() && !IsStartComLine(std::string(lines[i]))) ++i;
    if (i == lines.size()) {
        // Empty, binary or cut before its first line: not the table, and not silently.
        WriteLog("Err:FAILED Load ComSet.cfg, no STARTCOM line (" + path + ")");
        ShowMessage("Soubor " + path + " nemá řádek STARTCOM (je prázdný nebo poškozený): příkazy mají vestavěné "
                    "názvy a zkratky.");
        return false;
    }
    // What the file holds otherwise than the table writes it, told by line.
    TReadNotes& notes = text.Notes;
    // Indexed by command number; user entries are not tracked, so only built-in commands can be
    // reported missing.
    std::vector<bool> seen(BuiltInComCount + 1);
    for (++i; i < lines.size(); ++i) {
        bool whole = false;
        // Notes use 1-based line numbers, hence i + 1.
        const int k = ParseComSetLine(text, lines[i], &whole);
        if (k >= 1 && k <= BuiltInComCount) seen[size_t(k)] = true;
        // A recognised line that is not whole is still applied. Blank lines pass without a note.
        if (k && !whole)
            notes.Add(i + 1, notes.Quoted(lines[i]) + " není celý: chybějící údaje příkazu " + Prikaz[k].Orig +
                                 " mají vestavěnou podobu");
        else if (!k && !TrimBlanks(std::string(lines[i])).empty())
            notes.Add(i + 1, notes.Quoted(lines[i]) + " nerozpoznán: řádek vynechán");
    }
    std::string missing;
    size_t count = 0;
    // Up to ten keywords are named. With 13 missing, ten are listed and the remaining 3 are given
    // as a count. The note is attached to the last line.
    for (int k = 1; k <= BuiltInComCount; ++k)
        if (!seen[size_t(k)] && ++count <= 10) missing += (missing.empty() ? "" : ", ") + Prikaz[k].Orig;
    if (count > 10) missing += " a " + std::to_string(count - 10) + " dalších";
    if (count) notes.Add(lines.size(), "chybí řádky příkazů " + missing + ": mají vestavěné názvy a zkratky");
    notes.Locate(lines);
    if (!notes.Empty()) {
        WriteLog(notes.LogLine("ComSet.cfg"));
        ShowMessage(notes.Message(path));
    }
    // Without a form, only the table is loaded.
    if (MenuForm) {
        std::vector<TMenuItem*> FromFile;
        for (int k = 1; k <= BuiltInComCount; ++k) {
            if (!*BuiltIn[k].MenuItem) continue;
            auto* item = MenuForm->Find<TMenuItem>(BuiltIn[k].MenuItem);
            if (!item) continue;
            // Surface's item takes the caption only.
            if (!Prikaz[k].Short.empty() && Prikaz[k].Orig != "SURFACE") {
                // TextToShortCut returns empty for text it cannot read. Such an item stays in
                // FromFile but is skipped by DropSharedShortCuts, since that function only looks
                // at non-empty shortcuts.
                item->ShortCut = TextToShortCut(Prikaz[k].Short);
                FromFile.push_back(item);
            }
            item->Caption = Prikaz[k].MenuName;
        }
        DropSharedShortCuts(*MenuForm, FromFile);
    }
    return true;
}

// Row 0 is the STARTCOM line, followed by one row per built-in command; user slots are not
// written. The flag is always written and the shortcut only when set. For example, LINE with
// caption "Draw line", no alias and repeat on gives "LINE=Draw_line==TRUE", which ParseComSetLine
// reads back as whole.
std::array<std::string, BuiltInComCount + 1> ComSetLines() {
    std::array<std::string, BuiltInComCount + 1> out;
    out[0] = "STARTCOM";
    for (int i = 1; i <= BuiltInComCount; ++i) {
        const TPrikaz& p = Prikaz[i];
        std::string menu = p.MenuName;
        for (char& c : menu)
            if (c == ' ') c = '_';
        std::string line = p.Orig + "=" + menu + "=" + p.User + "=" + (p.RBtnRep ? "TRUE" : "FALSE");
        if (!p.Short.empty()) line += "=" + p.Short;
        out[i] = line;
    }
    return out;
}

// Writes only over an existing file, never creating one. The lines are converted from UTF-8 to
// CP1250 before writing.
bool SaveComSet() {
    WriteLog("Sys:Save Comset.cfg");
    const std::string path = ProgramDir + "/ComSet.cfg";
    if (!TextFileExists(path)) {
        WriteLog("Err:FAILED Save ComSet.cfg, file not found");
        ShowMessage("Error:Comset.cfg not found");
        return false;
    }
    std::vector<std::string> lines;
    for (const std::string& l : ComSetLines()) lines.push_back(Utf8ToCp1250(l));
    if (!WriteTextLinesSafe(path, lines)) {
        WriteLog("Err:FAILED Save ComSet.cfg, file not written");
        ShowFileNotWritten(path);
        return false;
    }
    return true;
}

// Returns the shortcut in canonical spelling, or an empty string when the text is not recognised.
// "ctrl+shift+f5" gives "Ctrl+Shift+F5", and "pgup" gives "PgUp" as spelled in names.
std::string TextToShortCut(const std::string& S) {
    static const char* const names[] = {"BkSp", "Tab", "Enter", "Esc", "Space", "PgUp", "PgDn",
                                        "End", "Home", "Left", "Up", "Right", "Down", "Ins",
                                        "Del"};
    std::string out;
    // Modifiers first, each followed by "+"; walked by position, so a long text stays linear.
    size_t from = 0;
    for (;;) {
        size_t p = S.find('+', from);
        // The loop stops at an empty segment or at a "+" that ends the text. In "Ctrl++", the
        // second "+" starts the key, "+" is no known key, and the result is empty.
        if (p == std::string::npos || p == from || p + 1 == S.size()) break;
        std::string mod = UpCaseStr(S.substr(from, p - from));
        // Modifiers are kept in the order written and are not sorted.
        if (mod == "CTRL") out += "Ctrl+";
        else if (mod == "SHIFT") out += "Shift+";
        else if (mod == "ALT") out += "Alt+";
        else return "";
        from = p + 1;
    }
    std::string key = UpCaseStr(S.substr(from));
    if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9')))
        return out + key;
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        int n = 0;
        for (size_t i = 1; i < key.size(); ++i) {
            if (key[i] < '0' || key[i] > '9') return "";
            n = n * 10 + (key[i] - '0');
        }
        // Only F1 to F12 pass. F0 and F13 fail the range check, and F01 fails the check on its
        // second character.
        if (n >= 1 && n <= 12 && key[1] != '0') return out + key;
        return "";
    }
    for (const char* n : names)
        if (UpCaseStr(n) == key) return out + n;
    return "";
}
