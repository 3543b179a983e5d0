#include "core/SetCfg.h"

#include <algorithm>
#include <array>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <type_traits>

#include "core/FileStamp.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/NumberGrammar.h"
#include "core/IntFont.h"
#include "core/MainWindow.h"
#include "core/ObjRecords.h"
#include "core/WindowOpsList.h"
#include "core/ParText.h"
#include "core/ProgramText.h"
#include "core/ReadNotes.h"
#include "core/SetCfgKeys.h"
#include "core/TextFile.h"
#include "core/UniLog.h"


bool CfgIntReading(std::string_view S, int32_t& Value) {
    // Every colour and count of a block is read here. Decimal digits only: the writer
    // writes no other form, and a value an editor made "x5535" is told, not taken as a
    // hexadecimal number.
    return ReadWholeInto(S, Value);
}

namespace {

// Each line is made in place, its value added by its key: the block is written
// whenever a job is saved. A job's block leaves out what only the machine's file holds.
void WriteBlock(bool Pack, TCfgOut& out, bool Job = false, const TCfgTarget& From = LiveCfg()) {
    // Each key's line starts with the same text: made once.
    static const std::vector<TCfgWord> starts = [] {
        std::vector<TCfgWord> v;
        for (const TCfgKey& k : CfgKeys()) v.emplace_back("  " + k.Key + "=");
        return v;
    }();
    out.Add("SETUP", 5);
    out.EndLine();
    if (Pack) {
        out.Add("  PACKED", 8);
        out.EndLine();
    }
    const std::vector<TCfgKey>& keys = CfgKeys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const TCfgKey& k = keys[i];
        if (Job && k.Owner == TCfgOwner::MachineOnly) continue;
        if (k.WriteLines) {
            k.WriteLines(Pack, From, out);
        } else {
            starts[i].AddTo(out);
            k.Write(From, out);
            out.EndLine();
        }
    }
    out.Add("ENDSETUP", 8);
    out.EndLine();
}

}  // namespace

std::vector<std::string> GlobalCfgLines(bool Pack) {
    TCfgOut out(false);
    WriteBlock(Pack, out);
    return out.Lines();
}

std::string GlobalCfgText(bool Pack) {
    TCfgOut out(true);
    WriteBlock(Pack, out);
    return out.Text();
}

std::string JobCfgText(bool Pack) {
    TCfgOut out(true);
    WriteBlock(Pack, out, true);
    return out.Text();
}

namespace {

// One line split into key and value by the program's text reader, both views into the
// line: without "=" the trimmed line (case kept, no value); with "=" the text before it
// without leading blanks (case as written) and everything after it.
using TCfgLine = TKeyValue;
TCfgLine SplitCfgLine(std::string_view line) { return SplitKeyValue(line, CfgKeyForm); }

// Upper case by table: no test per character on a line's key.
void UpperInto(std::string_view s, std::string& out) {
    static constexpr auto Upper = [] {
        std::array<char, 256> t{};
        for (int c = 0; c < 256; ++c) t[size_t(c)] = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        return t;
    }();
    out.assign(s);
    for (char& c : out) c = Upper[(unsigned char)c];
}

// The key a line compares with the block's own words: a key after "=" upper-cased
// (into Buf), a line without "=" as it stands.
std::string_view WordOf(const TCfgLine& l, std::string& Buf) {
    if (!l.HasValue) return l.Key;
    UpperInto(l.Key, Buf);
    return Buf;
}

// Whether the block reads Key: a job's block does not reach the machine's settings.
bool Taken(const TCfgKey& K, const TCfgReadState& St) { return !St.Job || K.Owner == TCfgOwner::Job; }

// Applies one keyed line (Line: the whole line, for what is told of it). A job's block
// does not reach the machine's settings: a job from someone else must not choose the
// program started after an export, the folder a backup is written into or the server the
// program asks for updates.
void ReadKey(const TCfgKey& K, std::string_view Value, TCfgReadState& St, std::string_view Line) {
    if (!Taken(K, St)) {
        if (!St.Quiet) WriteLog("Sys:Load CFG, machine setting in job ignored (" + K.Key + ")");
        return;
    }
    if (!K.Read(Value, St)) {
        if (St.Notes) St.Refused.push_back({&K, Line, Value});
    } else if (St.Notes && K.WriteFn) {
        St.Taken.push_back({&K, Line, Value});
    }
}

// The value of a setting as the block writes it.
std::string WrittenValue(const TCfgKey& K, const TCfgTarget& From) {
    TCfgOut out(false);
    K.WriteFn(K, From, out);
    return out.Text();
}

// A value a block's line gave that did not read is told with why, and with the value the
// setting has once the reading is done.
void TellRefused(const TCfgReadState& St) {
    if (!St.Notes) return;
    for (const TCfgReadState::TTaken& t : St.Refused) {
        std::string why;
        if (t.Key->Number != TCfgKey::NoNumber) {
            const TNumberRead r = t.Key->Number == TCfgKey::Whole ? ReadWholeText(t.Value) : ReadNumberText(t.Value);
            why = " (" + (r.Ok() ? std::string("leží mimo rozsah") : NumberFaultText(r.Fault)) + ")";
        }
        St.Notes->AddAt(t.Line, St.Notes->Quoted(t.Line) + " nelze přečíst" + why + ": vzato " +
                                    (t.Key->WriteFn ? WrittenValue(*t.Key, St.To) : std::string("jako dosud")));
    }
}

// A layer line whose value did not read is told with what its layer then shows.
void TellRefusedLayers(const TCfgReadState& St) {
    if (!St.Notes) return;
    for (const std::string_view line : St.RefusedLayers) {
        const TCfgLine l = SplitCfgLine(line);
        int n = 0;
        for (size_t i = 5; i < l.Key.size() && i < 8 && l.Key[i] >= '0' && l.Key[i] <= '9'; ++i) n = n * 10 + (l.Key[i] - '0');
        std::string taken = "hladina zůstala, jak byla";
        if (n >= 1 && n <= LayerCount) {
            const TLayer& la = St.To.G->TabLayer[n];
            taken = "vzato zobrazení " + std::string(la.Show ? "TRUE" : "FALSE") + ", barva " +
                    std::to_string(int32_t(la.Color)) + ", použití " + (la.Apply ? "TRUE" : "FALSE");
        }
        St.Notes->AddAt(line, St.Notes->Quoted(line) + " nelze přečíst: " + taken);
    }
}

// A number a block's line gave that the range check at the reading's end changed is
// told with the value taken: the user who wrote it learns that the setting is other
// than written. Compared as numbers, so that the form written back (the decimal
// separator, the digits) is no change.
void TellChangedNumbers(const TCfgReadState& St) {
    if (!St.Notes) return;
    for (const TCfgReadState::TTaken& t : St.Taken) {
        const TNumberRead asked = ReadNumberText(t.Value);
        if (!asked.Ok()) continue;
        const std::string text = WrittenValue(*t.Key, St.To);
        const TNumberRead taken = ReadNumberText(text);
        if (!taken.Ok()) continue;
        const Extended scale = std::max({Extended(1), std::fabs(asked.Value), std::fabs(taken.Value)});
        if (std::fabs(asked.Value - taken.Value) <= 1e-6L * scale) continue;
        St.Notes->AddAt(t.Line, St.Notes->Quoted(t.Line) + " je mimo rozsah: vzato " + text);
    }
}

// What the block lacks of what its writer writes, told at its end line (End): the keys
// the reading takes, and every layer's line.
void TellMissing(const std::vector<bool>& Seen, const TCfgReadState& St, std::string_view End) {
    const std::vector<TCfgKey>& keys = CfgKeys();
    std::string missing;
    size_t count = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const TCfgKey& k = keys[i];
        if (Seen[i] || !k.ReadFn || !Taken(k, St) || (St.Job && k.Owner == TCfgOwner::MachineOnly)) continue;
        if (++count <= 12) missing += (missing.empty() ? "" : ", ") + k.Key + "=";
    }
    if (count > 12) missing += " a " + std::to_string(count - 12) + " dalších";
    if (count) St.Notes->AddAt(End, "bloku SETUP chybí řádky " + missing + ": tato nastavení zůstala, jak byla");
    std::string layers;
    for (int n = 1; n <= LayerCount; ++n)
        if (!(St.LayersSeen[n / 64] & (uint64_t(1) << (n % 64)))) layers += (layers.empty() ? "" : ", ") + std::to_string(n);
    if (!layers.empty()) St.Notes->AddAt(End, "bloku SETUP chybí řádky hladin " + layers + ": jejich zobrazení a barva zůstaly, jak byly");
}

// Reads the block from the lines Next gives (false after the last): a line whose key
// is spelled as the writer spells it goes straight to its entry; any other is
// upper-cased first.
template <class TNext>
void ApplyLines(TNext Next, TCfgReadState& st) {
    std::string_view line;
    std::string buf;
    while (true) {
        if (!Next(line)) return;
        const TCfgLine l = SplitCfgLine(line);
        if (l.Key.size() == 5 && WordOf(l, buf) == "SETUP") break;
    }
    bool ended = false;
    // The keys the lines gave, by their place in the table, when what is missing is told.
    std::vector<bool> seen(st.Notes ? CfgKeys().size() : 0);
    auto saw = [&](const TCfgKey* k) {
        if (st.Notes) seen[size_t(k - CfgKeys().data())] = true;
    };
    auto badLayer = [&] {
        if (st.Notes) st.RefusedLayers.push_back(line);
    };
    while (Next(line)) {
        const TCfgLine l = SplitCfgLine(line);
        if (l.HasValue) {
            // A layer line ("LAYER" and a digit) is no other key's, and most lines of an
            // unpacked block are layer lines: they are told first, without a look-up.
            bool layer = false;
            if (!ReadLayerLineAnyCase(l.Key, l.Value, st, layer) && layer) badLayer();
            if (layer) continue;
            if (const TCfgKey* k = FindCfgKeyAsWritten(l.Key)) {
                ReadKey(*k, l.Value, st, line);
                saw(k);
                continue;
            }
        }
        const std::string_view key = WordOf(l, buf);
        if (key == "PACKED") st.Packed = true;
        if (key == "ENDSETUP") {
            ended = true;
            break;
        }
        if (const TCfgKey* k = FindCfgKey(key)) {
            ReadKey(*k, l.Value, st, line);
            saw(k);
        } else if (!ReadLayerLine(key, l.Value, st)) {
            badLayer();
        } else if (st.Notes && key != "PACKED" && !key.empty() && key.compare(0, 5, "LAYER") != 0) {
            st.Notes->AddAt(line, st.Notes->Quoted(line) + " nerozpoznán: řádek vynechán");
        }
    }
    if (!st.Notes || !st.Notes->Whole) return;
    if (!ended) st.Notes->AddAt(line, "blok SETUP nemá koncový řádek ENDSETUP");
    TellMissing(seen, st, line);
}

// Over lines held already (strings, or views of a file's text).
template <class TLines>
void ApplyLineList(const TLines& Lines, TCfgReadState& st) {
    size_t i = 0;
    ApplyLines(
        [&](std::string_view& line) {
            if (i == Lines.size()) return false;
            line = Lines[i++];
            return true;
        },
        st);
}

// The lines of a file's text as SplitTextLines splits them, as views.
void ApplyText(std::string_view Text, TCfgReadState& st) { ApplyLineList(SplitTextLineViews(Text), st); }

// Every reading starts from conventional milling of contours (a block switches climb
// milling on only).
void StartReading(const TCfgTarget& To) { To.G->ContSousl = false; }

// The end of a reading into its target: the contour sides taken together, the ranges.
void EndReading(const TCfgReadState& st) {
    st.To.G->ContInside = st.Inside;
    st.To.G->ContOutside = st.Outside;
    CheckGlobalCfg(*st.To.G);
}

// The end of a reading into the live settings: what shows them follows.
void FinishReading(const TCfgReadState& st, int32_t oldMaxUndo) {
    EndReading(st);
    if (Glob.MaxUndo != oldMaxUndo) MainWindow().UndoSizeChanged();
    // The operations panel lists by the kinds the settings show.
    RefreshOpsPanel();
    MainWindow().SettingsApplied();
}

} // namespace

void LinesToGlobalCfg(const std::vector<std::string>& Lines) {
    TCfgReadState st;
    StartReading(st.To);
    const int32_t oldMaxUndo = Glob.MaxUndo;
    ApplyLineList(Lines, st);
    FinishReading(st, oldMaxUndo);
}

void TextToGlobalCfg(std::string_view Text) {
    TCfgReadState st;
    StartReading(st.To);
    const int32_t oldMaxUndo = Glob.MaxUndo;
    ApplyText(Text, st);
    FinishReading(st, oldMaxUndo);
}

namespace {

// The settings block of a file (its lines, or its text) into To, then the style defaults
// a file may lack. Into the live settings (Live), what shows them follows.
template <class TBlock>
void ApplyFileBlock(const TBlock& Block, bool Job, bool Quiet = false, TReadNotes* Notes = nullptr,
                    const TCfgTarget& To = LiveCfg(), bool Live = true) {
    TCfgReadState st;
    st.To = To;
    st.Job = Job;
    st.Quiet = Quiet;
    st.Notes = Notes;
    StartReading(To);
    const int32_t oldMaxUndo = Glob.MaxUndo;
    if constexpr (std::is_same_v<TBlock, std::string>) ApplyText(Block, st);
    else ApplyLineList(Block, st);
    if (Live) FinishReading(st, oldMaxUndo);
    else EndReading(st);
    TellRefused(st);
    TellRefusedLayers(st);
    TellChangedNumbers(st);
    // A style without height, width or font (as folders laid out before the styles had
    // their defaults hold) would make invisible texts: the built-in values stand in. A
    // size the block writes as 0.0 is none: read again it would be taken as none. A
    // height below zero is no height: told with the one taken.
    for (ParText* S : {To.Text, To.Dim}) {
        if (S->JmFontu.empty()) S->JmFontu = IntFontName;
        if (S->Vyska < 0 && !WritesAsZero(S->Vyska) && Notes)
            for (const TCfgReadState::TTaken& t : st.Taken)
                if (t.Key->Key == (S == To.Text ? "Heigth" : "DimHeigth"))
                    Notes->AddAt(t.Line, Notes->Quoted(t.Line) + " je mimo rozsah: vzata výška 5");
        if (!(S->Vyska > 0) || WritesAsZero(S->Vyska)) S->Vyska = 5;
        if (WritesAsZero(S->WidthFactor)) S->WidthFactor = 1;
    }
}

}  // namespace

bool FileToGlobalCfg(const std::string& JmFile, TReadNotes* Notes, TReadRefusal* Why) {
    StartReading(LiveCfg());
    // Read as one text and split into views by the program's text reader, its texts in
    // the file's code page: the block is read without a string per line.
    TProgramText text(JmFile);
    const bool read = text.Read();
    if (Why) *Why = text.Refusal;
    if (!read) {
        if (text.Refusal.FoundNothing()) {
            // Another program's settings written there later are not replaced without a word.
            NoteFileAbsent(JmFile);
            WriteLog("Err:FAILED Load CFG, file not found (" + JmFile + ")");
        } else {
            // There, but refused (too large, a folder or a FIFO in its place): said so.
            WriteLog("Err:FAILED Load CFG, " + text.Refusal.Log().substr(4));
        }
        return false;
    }
    WriteLog("Sys:Load CFG (" + JmFile + ")");
    // A later save of the settings file asks before it replaces another program's.
    NoteFileBytes(JmFile, text.Bytes());
    if (Notes) text.TellCodePage(*Notes);
    else Notes = &text.Notes;
    const std::span<const std::string_view> lines = text.Lines();
    // The lines the writer always writes are missed only in a file that starts as it
    // writes one (its version line first).
    bool block = false, header = false, first = true;
    for (const std::string_view l : lines) {
        const TCfgLine c = SplitCfgLine(l);
        if (first && !c.Key.empty()) header = c.HasValue && SameUpper(c.Key, "VER"), first = false;
        block = block || (!c.HasValue && SameUpper(c.Key, "SETUP"));
    }
    Notes->Whole = Notes->Whole && header;
    ApplyFileBlock(lines, false, false, Notes);
    // A file without its settings block (empty, binary, cut before it) holds no setting.
    if (!block) Notes->Add(0, "soubor nemá blok SETUP: nastavení zůstala, jak byla");
    Notes->Locate(lines);
    return true;
}

TCfgRecord::TCfgRecord() : G(Glob), Text(TextStyle), Dim(DimTextStyle) {}
TCfgRecord::~TCfgRecord() = default;

TCfgTarget TCfgRecord::Target() { return {&G, &Text, &Dim}; }

void JobLinesToCfg(const std::string& JmFile, const TLineViews& Lines, TCfgRecord& Into, TReadNotes* Notes) {
    WriteLog("Sys:Load CFG (" + JmFile + ")");
    ApplyFileBlock(Lines, true, false, Notes, Into.Target(), false);
}

void SwapCfg(TCfgRecord& R) {
    const TCfgTarget live = LiveCfg(), other = R.Target();
    for (const TCfgKey& k : CfgKeys())
        if (k.SwapFn) k.SwapFn(k, live, other);
    // What the layer lines set of each layer.
    for (int n = 1; n <= LayerCount; ++n) {
        TLayer &a = Glob.TabLayer[n], &b = R.G.TabLayer[n];
        std::swap(a.Show, b.Show);
        std::swap(a.Color, b.Color);
        std::swap(a.Apply, b.Apply);
    }
    // A job's settings put in (or taken back) are in force at once, as a file's are.
    MainWindow().SettingsApplied();
}

void JobTextToGlobalCfg(const std::string& Text) { ApplyFileBlock(Text, true, true); }


namespace {

// A value that is no number (nan) becomes the lower bound.
void Clamp(Extended& v, Extended lo, Extended hi) {
    if (!(v >= lo)) v = lo;
    if (v > hi) v = hi;
}

void OddByte(uint8_t& v) {
    if (v < 5) v = 5;
    if (v > 31) v = 31;
    if (v % 2 == 0) ++v;
}

template <class T>
void EnumRange(T& v, int hi, T fallback) {
    if (int(v) > hi) v = fallback;
}

} // namespace

// The longest autosave interval whose milliseconds a 32-bit timer interval holds.
static constexpr int32_t AutoSaveMaxMinutes = 35791;

void CheckGlobalCfg(TGlob& G) {
    Extended& a = G.ASnapDist;
    if (a < CoordTol) a = 0.001L;
    if (a > 180) a = 180;
    for (Extended* s : {&G.SnapDist.x, &G.SnapDist.y})
        if (*s < CoordTol) *s = 0.001L;
    if (G.SnapDist.x > 100) G.SnapDist.x = 100;
    if (G.SnapDist.y > 100) G.SnapDist.y = 100;
    // A grid step of zero would never advance: it is treated like a negative one.
    for (Extended* g : {&G.GridDist.x, &G.GridDist.y})
        if (!(*g >= CoordTol)) *g = GridDistNegative;
    // The limits, grid and snap stay within a kilometre of the origin: the view computes
    // in pixels from them, and the limits' minimum span must not be lost in rounding.
    for (Extended* p : {&G.MinLim.x, &G.MinLim.y, &G.MaxLim.x, &G.MaxLim.y, &G.GridStart.x,
                        &G.GridStart.y, &G.SnapStart.x, &G.SnapStart.y})
        Clamp(*p, -CfgMaxCoord, CfgMaxCoord);
    for (Extended* g : {&G.GridDist.x, &G.GridDist.y}) Clamp(*g, 0, CfgMaxCoord);
    for (int axis = 0; axis < 2; ++axis) {
        Extended& mn = axis == 0 ? G.MinLim.x : G.MinLim.y;
        Extended& mx = axis == 0 ? G.MaxLim.x : G.MaxLim.y;
        if (mn > mx) std::swap(mn, mx);
        if (mn > CfgMaxCoord - LimMinSpan) mn = CfgMaxCoord - LimMinSpan;
        if (mx < mn + LimMinSpan) mx = mn + LimMinSpan;
    }
    Clamp(G.SnapRatio, 1, 100);
    Clamp(G.ZoomInRatio, 1, 100);
    OddByte(G.SelectSize);
    OddByte(G.OsnapSize);
    Clamp(G.PanRatio, 0.01L, 1);
    Clamp(G.WheelRatio, 1, 10);
    Clamp(G.JoinTol, 0.0001L, 1);
    Clamp(G.OSExplode, 0.0001L, 1);
    Clamp(G.InputFiltr, 0.0001L, 1);
    Clamp(G.MinOffsArc, 0, std::numbers::pi_v<Extended> / 6);
    if (G.AutoSave < 1) G.AutoSave = 1;
    if (G.AutoSave > AutoSaveMaxMinutes) G.AutoSave = AutoSaveMaxMinutes;
    for (int32_t* v : {&G.MaxUndo, &G.MaxFileHist}) {
        if (*v < 2) *v = 2;
        if (*v > 100) *v = 100;
    }
    Clamp(G.DimArrowLen, 0.1L, 10);
    // Fields that index tables or choose among a few kinds: an unknown value
    // becomes the built-in default.
    if (G.LayerDraw < 1 || G.LayerDraw > LayerCount) G.LayerDraw = LayerOrig;
    if (G.SmallTool < 1 || G.SmallTool > 64) G.SmallTool = 1;
    EnumRange(G.CursorType, 2, uint8_t(0));
    if (G.GridType < 0 || G.GridType > 2) G.GridType = 0;
    EnumRange(G.ViewPanelOps, 2, uint8_t(0));
    EnumRange(G.ViewPanelLays, 2, uint8_t(1));
    EnumRange(G.ViewPanelIcons, 2, uint8_t(1));
    EnumRange(G.ViewPanelMenu, 2, uint8_t(1));
}

void ResetSetCfg() { SetCfgDecimalSeparator(0); }
