// The PCB reader. Tracks are gathered per layer and line type and joined before they
// are outlined, so a track made of many pieces becomes one outline.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cam/ContourBuild.h"
#include "core/Builder.h"
#include "core/Glob.h"
#include "core/IntFont.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniText.h"
#include "formats/ImportKind.h"
#include "formats/ImportRead.h"
#include "formats/ReadResult.h"
#include "formats/TextBytes.h"
#include "formats/UniFormica.h"

namespace {

// Sizes of the format's tables: layers 0..23, pad types 0..127 and line types 0..15; every index
// read from a file is checked against them before use.
constexpr int PcbLayers = 24, PadTypes = 128, LineTypes = 16;

struct TPadLayer {
    uint8_t Shape = 0;  // 1 round or oblong, 2 rectangular, 0 none
    int32_t W = 0, H = 0;
};
struct TPadDef {
    std::array<TPadLayer, PcbLayers> L;
    int32_t Drill = 0;
};

// The tables of the file's dimension block; a file without one uses those of the
// import before.
std::array<TPadDef, PadTypes> PadDefs;
// Widths per line type, then per file layer, in units of FormicaStep; a line type or layer the
// file never defines stays 0.
std::array<std::array<int32_t, PcbLayers>, LineTypes> LineWidths;

// What a line with a signed number is refused as.
const char* const NegativeNumber = "negative number";

// A line that breaks the format: the import ends, the line is named.
struct EFormicaLine {
    // English, for the log only; the user's message gives just the line number.
    std::string What;
};

// Bytes up to the space, control characters included, are cut from both ends.
std::string Trim(const std::string& S) {
    size_t a = 0, b = S.size();
    while (a < b && static_cast<unsigned char>(S[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(S[b - 1]) <= ' ') --b;
    return S.substr(a, b - a);
}

// A plain substring test: a keyword counts wherever it stands in the line.
bool Has(const std::string& Line, const char* Word) { return Line.find(Word) != std::string::npos; }

// Tokens of a bracketed item, taken from the front of the line.
class TItem {
public:
    // Holds a reference to the line, so the string must outlive the item.
    explicit TItem(const std::string& L) : Line(L) {}
    void Skip() {
        while (Pos < Line.size() && static_cast<unsigned char>(Line[Pos]) <= ' ') ++Pos;
    }
    bool At(char C) {
        Skip();
        return Pos < Line.size() && Line[Pos] == C;
    }
    void Expect(char C) {
        if (!At(C)) throw EFormicaLine{std::string("\"") + C + "\" expected"};
        ++Pos;
    }
    // True when a digit follows the spaces; a negative number here throws rather than returning
    // false.
    bool AtNumber() {
        Skip();
        Unsigned();
        return Pos < Line.size() && Line[Pos] >= '0' && Line[Pos] <= '9';
    }
    // The format holds unsigned numbers: a sign would be dropped, and the item put
    // elsewhere than the file meant.
    void Unsigned() const {
        // A minus followed by a digit or a point is refused; a lone minus, or one before a letter,
        // passes and later reads as a token without digits.
        if (Pos + 1 < Line.size() && Line[Pos] == '-' && ((Line[Pos + 1] >= '0' && Line[Pos + 1] <= '9') || Line[Pos + 1] == '.'))
            throw EFormicaLine{NegativeNumber};
    }
    // The run of digits at the front; a token without digits reads as 0.
    int64_t Number() {
        Skip();
        Unsigned();
        // A bracket or the line's end where a number should stand breaks the line; any other token
        // at least ends the call.
        if (Pos >= Line.size() || Line[Pos] == ')' || Line[Pos] == '(') throw EFormicaLine{"number expected"};
        int64_t v = 0;
        int digits = 0;
        while (Pos < Line.size() && Line[Pos] >= '0' && Line[Pos] <= '9') {
            // Nine digits at most, so v stays below 10^9 and cannot overflow; "1234567890" is
            // refused.
            if (++digits > 9) throw EFormicaLine{"number too large"};
            v = v * 10 + (Line[Pos++] - '0');
        }
        if (digits == 0)  // not a number: the token counts as 0
            while (Pos < Line.size() && static_cast<unsigned char>(Line[Pos]) > ' ' && Line[Pos] != ')' &&
                   Line[Pos] != '(')
                ++Pos;
        return v;
    }
    // Values are never negative here, so only the upper bound needs a test, e.g. layer 24 fails
    // against 23.
    int64_t Limited(int64_t Max, const char* What) {
        const int64_t v = Number();
        if (v > Max) throw EFormicaLine{std::string(What) + " above " + std::to_string(Max)};
        return v;
    }
    // An optional value: read when one follows, else Value stays.
    template <typename T>
    void Optional(T& Value, int64_t Max, const char* What) {
        // A value may be left out only at the end of the item, since only a closing bracket marks
        // it absent.
        if (!At(')')) Value = T(Limited(Max, What));
    }
    // A text between double quotes; false when none starts here.
    bool Quoted(std::string& Out) {
        // Out excludes the quotes; the first quote after the opening ends the text, so a text
        // cannot hold one.
        if (!At('"')) return false;
        const size_t end = Line.find('"', Pos + 1);
        if (end == std::string::npos) throw EFormicaLine{"unterminated text"};
        Out = Line.substr(Pos + 1, end - Pos - 1);
        Pos = end + 1;
        return true;
    }
    void End() { Expect(')'); }

private:
    const std::string& Line;
    size_t Pos = 0;
};

// The layers of a definition group: one number or a bracketed list of up to 24.
std::vector<size_t> LayerList(TItem& It) {
    std::vector<size_t> layers;
    // A single number without brackets is one layer; the bracketed form may repeat layers and may
    // be empty.
    if (!It.At('(')) return {size_t(It.Limited(PcbLayers - 1, "layer"))};
    It.Expect('(');
    while (!It.At(')')) {
        if (layers.size() == PcbLayers) throw EFormicaLine{"more than 24 layers"};
        layers.push_back(size_t(It.Limited(PcbLayers - 1, "layer")));
    }
    It.Expect(')');
    return layers;
}

// Reads the lines in one pass into three object lists (pads and finished tracks in Done, raw
// tracks, texts); Join then turns the tracks into outlines, so Read must come before Join.
class TFormicaReader {
public:
    TFormicaReader(std::vector<std::string> L, const TFormicaInOptions& O) : Opt(O), Lines(std::move(L)) {}
    // Frees whatever the lists still hold, which after a refused file is everything read so far.
    ~TFormicaReader() {
        FreeObjList(Done.S, Done.E);
        FreeObjList(Tracks.S, Tracks.E);
        FreeObjList(Texts.S, Texts.E);
    }
    void Read();
    void Join();
    size_t LineNo() const { return Next; }
    const TFormicaInOptions& Opt;
    bool Ticked(int Layer) const { return Layer >= 0 && Layer < PcbLayers && Opt.Layers[size_t(Layer)]; }
    int Kept = 0;  // track pieces left as centre lines: no outline could be made
    // Start beyond any reachable coordinate so the first point replaces both; only Track widens
    // them, for every layer, ticked or not.
    Osy Min{1000000, 1000000}, Max{-1000000, -1000000};
    struct TList {
        TObjHeader *S = nullptr, *E = nullptr;
    } Done, Tracks, Texts;

private:
    bool More() const { return Next < Lines.size(); }
    // The next line trimmed; upper-cased unless Keep.
    std::string Take(bool Keep = false) {
        // Next moves on before the line is returned, so LineNo() is the 1-based number of the line
        // last taken.
        std::string s = Trim(Lines[Next++]);
        if (!Keep)
            for (char& c : s)
                if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        return s;
    }
    void SkipBlock() {
        // Lines are taken up to and including the first that is ")" alone.
        while (More() && Take() != ")") {}
    }
    void Dimensions();
    void PadDefsSection();
    void LineTypesSection();
    void Layout(bool Component);
    void Components();
    // A placement section: every line beginning with "(" is an item, the first other
    // line ends it. Blank lines are passed over.
    template <typename F>
    void Placements(bool KeepCase, F Item) {
        // The line that ends the items is taken too and not handed back, so the caller never sees
        // it, even when it is a section's closing bracket.
        while (More()) {
            const std::string s = Take(KeepCase);
            if (s.empty()) continue;
            if (s[0] != '(') return;
            TItem it(s);
            it.Expect('(');
            Item(it);
        }
    }
    void Pad(TItem& It, bool Pin, int64_t& Type);
    void Track(const Osy& S, const Osy& E, Extended Alfa, int Type, int Layer);

    std::vector<std::string> Lines;
    size_t Next = 0;
};

// Section keywords are matched anywhere in the upper-cased line, DIMENSIONS first; any other line
// is passed over.
void TFormicaReader::Read() {
    while (More()) {
        const std::string s = Take();
        if (Has(s, "DIMENSIONS"))
            Dimensions();
        else if (Has(s, "LAYOUT"))
            Layout(false);
        else if (Has(s, "COMPONENTS"))
            Components();
    }
}

// GAPS blocks are read past and not used.
void TFormicaReader::Dimensions() {
    while (More()) {
        const std::string s = Take();
        if (s == ")") return;
        if (Has(s, "PADS"))
            PadDefsSection();
        else if (Has(s, "LINES"))
            LineTypesSection();
        else if (Has(s, "GAPS"))
            SkipBlock();
    }
}

// Each definition line: "(" type, groups "(" layers shape width [height] ")", drill, one more ")".
void TFormicaReader::PadDefsSection() {
    // Only the shapes are cleared: a pad type this section does not define draws nothing, while
    // its drill from an earlier import stays.
    for (TPadDef& d : PadDefs)
        for (TPadLayer& l : d.L) l.Shape = 0;
    while (More()) {
        const std::string s = Take();
        if (s == ")") return;
        // Lines not bracketed at both ends are passed over.
        if (s.size() < 2 || s.front() != '(' || s.back() != ')') continue;
        TItem it(s);
        it.Expect('(');
        TPadDef& d = PadDefs[size_t(it.Limited(PadTypes - 1, "pad type"))];
        // A type defined twice keeps only its second definition.
        for (TPadLayer& l : d.L) l = TPadLayer{};
        // At least one layer group is needed.
        if (!it.At('(')) throw EFormicaLine{"\"(\" expected"};
        while (it.At('(')) {
            it.Expect('(');
            const std::vector<size_t> layers = LayerList(it);
            TPadLayer l;
            l.Shape = uint8_t(it.Limited(255, "shape"));
            l.W = int32_t(it.Limited(255, "pad size"));
            l.H = l.W;
            // The height defaults to the width, giving a round or square pad.
            it.Optional(l.H, 255, "pad size");
            it.Expect(')');
            for (size_t k : layers) d.L[k] = l;
        }
        // The drill follows the groups; the token after it is read and not used.
        d.Drill = int32_t(it.Number());
        it.Number();
        it.End();
    }
}

// Each line: "(" line type, groups "(" layers width ")", one more token ")".
void TFormicaReader::LineTypesSection() {
    // Every width is reset, so only this section's line types count.
    for (auto& t : LineWidths) t.fill(0);
    while (More()) {
        const std::string s = Take();
        if (s == ")") return;
        if (s.size() < 2 || s.front() != '(' || s.back() != ')') continue;
        TItem it(s);
        it.Expect('(');
        auto& widths = LineWidths[size_t(it.Limited(LineTypes - 1, "line type"))];
        if (!it.At('(')) throw EFormicaLine{"\"(\" expected"};
        while (it.At('(')) {
            it.Expect('(');
            const std::vector<size_t> layers = LayerList(it);
            const int32_t w = int32_t(it.Limited(255, "line width"));
            it.Expect(')');
            for (size_t k : layers) widths[k] = w;
        }
        // The token after the groups is read and not used.
        it.Number();
        it.End();
    }
}

void TFormicaReader::Track(const Osy& S, const Osy& E, Extended Alfa, int Type, int Layer) {
    // The box takes both ends of every track before the layer test, so unticked layers widen it
    // too.
    for (const Osy& p : {S, E}) {
        Min = Osy{std::min(Min.x, p.x), std::min(Min.y, p.y)};
        Max = Osy{std::max(Max.x, p.x), std::max(Max.y, p.y)};
    }
    if (!Ticked(Layer)) return;
    TObjHeader* before = Tracks.E;
    // File layer 0 is stored as layer 24; Join maps 24 back to 0 when it looks up the width.
    const uint8_t target = uint8_t(Layer == 0 ? 24 : Layer);
    if (std::fabs(Alfa) <= CoordTol)
        EnPline.LineAdd(S, E, target, Tracks.S, Tracks.E);
    else
        EnPline.ArcAdd(S, E, Alfa, target, Tracks.S, Tracks.E);
    // The line type rides in SavedFlags until Join groups by it; when no object was added, nothing
    // is tagged.
    if (Tracks.E != before) Tracks.E->SavedFlags = uint8_t(Type);
}

void TFormicaReader::Pad(TItem& It, bool Pin, int64_t& Type) {
    // A pin carries one leading number that is read and dropped.
    if (Pin) It.Number();
    const Extended x = Extended(It.Number()) * FormicaStep;
    const Extended y = Extended(It.Number()) * FormicaStep;
    It.Optional(Type, 255, "pad type");
    It.End();
    // Type bit 64 turns the pad a quarter turn and bit 128 stands for bit 64 of the table index:
    // type 200 (128+64+8) is turned and uses definition 72 (64+8).
    const bool turned = (Type & 64) != 0;
    const TPadDef& d = PadDefs[size_t((Type & 63) | ((Type & 128) >> 1))];
    const Osy c{x, y};
    bool anyShape = false, anyTicked = false;
    for (int i = 0; i < PcbLayers; ++i) {
        const TPadLayer& l = d.L[size_t(i)];
        // A shape other than 1 or 2, or a zero size, draws nothing on that layer.
        const bool shaped = (l.Shape == 1 || l.Shape == 2) && l.W > 0 && l.H > 0;
        anyShape |= shaped;
        if (!Ticked(i)) continue;
        anyTicked = true;
        if (!shaped) continue;
        const uint8_t target = uint8_t(i == 0 ? 24 : i);
        const Extended w = l.W * FormicaStep, h = l.H * FormicaStep;
        TObjHeader* made = nullptr;
        if (l.Shape == 2) {
            TObjHeader* before = Done.E;
            EnPline.RectangleAdd(Osy{x - w / 2, y - h / 2}, Osy{x + w / 2, y + h / 2}, target, Done.S, Done.E);
            // Only a rectangle that was actually appended is remembered for the turn.
            if (Done.E != before) made = Done.E;
        } else if (l.W == l.H) {
            EnPline.CircleAdd(c, w / 2, target, Done.S, Done.E);
        } else {
            // An oblong: two straight sides and two half circles, long along the larger size.
            const bool alongX = l.W > l.H;
            // r is half the smaller size and a half the straight side: W 2 mm and H 1 mm give r
            // 0.5, with straight sides from x-0.5 to x+0.5.
            const Extended r = (alongX ? h : w) / 2, a = ((alongX ? w : h) - 2 * r) / 2;
            std::array<Osy, 4> q = alongX ? std::array<Osy, 4>{Osy{x - a, y - r}, Osy{x + a, y - r},
                                                               Osy{x + a, y + r}, Osy{x - a, y + r}}
                                          : std::array<Osy, 4>{Osy{x + r, y - a}, Osy{x + r, y + a},
                                                               Osy{x - r, y + a}, Osy{x - r, y - a}};
            // Corners go anticlockwise; each straight side is followed by a half circle (angle pi)
            // to the next corner.
            StartObj(q[0]);
            AddSeg(q[1], 0, CoordTol);
            AddSeg(q[2], GeomPi, CoordTol);
            AddSeg(q[3], 0, CoordTol);
            AddSeg(q[0], GeomPi, CoordTol);
            made = MakeObj(target, Done.S, Done.E);
        }
        // The turn is about the pad's centre; only rectangles and oblongs are turned.
        if (made && turned) EnPline.Rotate(made, c, GeomPi / 2);
    }
    // A pad type with no shape on any layer, placed while some layer is ticked, becomes its drill
    // hole: a circle with the drill as its diameter, on layer 68.
    if (!anyShape && anyTicked) EnPline.CircleAdd(c, d.Drill * FormicaStep / 2, 68, Done.S, Done.E);
}

void TFormicaReader::Layout(bool Component) {
    while (More()) {
        const std::string s = Take();
        if (s == ")") return;
        if (Has(s, "PINS") && Component) {
            int64_t type = 0;
            // type lives outside the item lambda: an item without a pad type keeps the one before
            // it in the section.
            Placements(false, [&](TItem& it) { Pad(it, true, type); });
        } else if (Has(s, "PADS")) {
            int64_t type = 0;
            Placements(false, [&](TItem& it) { Pad(it, false, type); });
        } else if (Has(s, "LINES")) {
            // Line type and layer likewise carry over from the item before.
            int type = 0, layer = 0;
            Placements(false, [&](TItem& it) {
                Osy a, b;
                a.x = Extended(it.Number()) * FormicaStep;
                a.y = Extended(it.Number()) * FormicaStep;
                b.x = Extended(it.Number()) * FormicaStep;
                b.y = Extended(it.Number()) * FormicaStep;
                it.Optional(type, LineTypes - 1, "line type");
                it.Optional(layer, PcbLayers - 1, "layer");
                it.End();
                Track(a, b, 0, type, layer);
            });
        } else if (Has(s, "ARCS")) {
            int type = 0, layer = 0;
            // Centre and radius carry over too, so an item may give only its quadrant.
            int64_t x = 0, y = 0, r = 0;
            Placements(false, [&](TItem& it) {
                // Quadrant q runs from axis point at[q] a quarter turn anticlockwise to at[q+1],
                // e.g. q 3 from below the centre to its right.
                const int q = int(it.Limited(3, "quadrant"));
                it.Optional(x, 999999999, "x");
                it.Optional(y, 999999999, "y");
                it.Optional(r, 999999999, "radius");
                it.Optional(type, LineTypes - 1, "line type");
                it.Optional(layer, PcbLayers - 1, "layer");
                it.End();
                const Extended R = Extended(r) * FormicaStep;
                // A zero radius places nothing.
                if (R < CoordTol) return;
                const Osy c{Extended(x) * FormicaStep, Extended(y) * FormicaStep};
                const Osy at[4] = {{c.x + R, c.y}, {c.x, c.y + R}, {c.x - R, c.y}, {c.x, c.y - R}};
                Track(at[q], at[(q + 1) % 4], GeomPi / 2, type, layer);
            });
        } else if (Has(s, "TEXT") && Component) {
            // Texts inside a component are read past up to the block's ")".
            SkipBlock();
        } else if (Has(s, "TEXT")) {
            std::string text;
            int64_t x = 0, y = 0, style = 0, number = 0;
            int layer = 0;
            // Every text field carries over between items; the height starts at 1 when no item
            // gave one.
            Extended height = 1;
            Placements(true, [&](TItem& it) {
                it.Quoted(text);
                it.Optional(x, 999999999, "x");
                it.Optional(y, 999999999, "y");
                // The file's height number counts six steps for each unit.
                if (!it.At(')')) height = Extended(it.Number()) * 6 * FormicaStep;
                it.Optional(style, 255, "style");
                it.Optional(number, 999999999, "number");
                it.Optional(layer, PcbLayers - 1, "layer");
                it.End();
                // WorkText is shared: fields not set here keep what it last held.
                ParText& T = WorkText;
                T.Origin = Osy{Extended(x) * FormicaStep, Extended(y) * FormicaStep};
                T.Vyska = height;
                T.WidthFactor = 1;
                T.Zkos = 0;
                T.Justify = 4;
                T.JmFontu = IntFontName;
                T.Text = text;
                T.AdrGroup = nullptr;
                // Styles 0..3 turn by quarter turns; 4..7 are mirrored and turned by 2, 1, 0 and 3
                // quarters; a style above 7 leaves Rotate and MirrorY as WorkText last held them.
                static const int Turn[8] = {0, 1, 2, 3, 2, 1, 0, 3};
                if (style <= 7) {
                    T.Rotate = Turn[style] * GeomPi / 2;
                    T.MirrorY = style >= 4;
                }
                // Texts are not filtered by the ticked layers.
                EnText.Add(uint8_t(layer == 0 ? 24 : layer), Texts.S, Texts.E, false);
            });
        }
    }
}

void TFormicaReader::Components() {
    while (More()) {
        const std::string s = Take();
        if (s == ")") return;
        // Each non-empty line opens a component's layout, read until its own ")".
        if (!s.empty()) Layout(true);
    }
}

// Joins the tracks of each layer and line type and outlines them at half their width.
void TFormicaReader::Join() {
    const bool single = Opt.SingleLines;
    for (int p = 1; p <= PcbLayers; ++p)
        for (int t = 0; t < LineTypes; ++t) {
            TObjHeader *ws = nullptr, *we = nullptr;
            for (TObjHeader* q = Tracks.S; q;) {
                TObjHeader* nx = q->Next;
                // The pieces of this layer and type move to a list of their own, marked selected
                // for the join and with the type tag cleared.
                if (q->Layer == p && q->SavedFlags == t) {
                    UnlinkObj(q, Tracks.S, Tracks.E);
                    q->SavedFlags = 0;
                    q->Flags |= FlagSelected;
                    AppendObj(q, ws, we);
                }
                q = nx;
            }
            if (!ws) continue;
            // Stored layer 24 is file layer 0, both in the width table and in the outline call.
            const int f = p == PcbLayers ? 0 : p;
            const int32_t width = LineWidths[size_t(t)][size_t(f)];
            // Half the width, less 0.005 mm.
            const Extended w = width * FormicaStep / 2 - 0.005L;
            EnPline.Join(0, ws, we);
            for (TObjHeader* q = ws; q; q = q->Next) q->Flags &= uint8_t(~FlagSelected);
            // With single lines asked for, or a line type of no width, the joined tracks go on as
            // centre lines.
            if (single || width == 0) {
                ConcatObjLists(Done.S, Done.E, ws, we);
                continue;
            }
            // Pieces wait in a queue: a closed polyline or one without an outline is
            // split into its segments; a single segment without one stays a centre line.
            while (ws) {
                TObjHeader* q = ws;
                UnlinkObj(q, ws, we);
                // A closed polyline gets no outline, and neither does a half width below CoordTol.
                const bool closed = (AsPline(q)->PlineFlags & PlineClosed) != 0;
                TObjHeader* outline = closed || w < CoordTol
                                          ? nullptr
                                          : CreateOpenContour(q, false, false, false, w, 1.0L, 1.0L, uint8_t(f),
                                                              TOpenSide::Both);
                if (outline) {
                    // The outline is built on file layer f, then set to stored layer p like the
                    // other objects.
                    outline->Layer = uint8_t(p);
                    AppendObj(outline, Done.S, Done.E);
                    FreeObjBlock(q);
                } else if (PlineSegCount(q) > 1) {
                    TObjHeader *ps = nullptr, *pe = nullptr;
                    AppendObj(q, ps, pe);
                    EnPline.Explode(q, ps, pe);
                    ConcatObjLists(ws, we, ps, pe);
                } else {
                    // A single segment that still has no outline is kept as it is and counted for
                    // the user.
                    ++Kept;
                    AppendObj(q, Done.S, Done.E);
                }
            }
        }
}

}  // namespace

TReadResult LoadFormica(const std::string& FileName, const TFormicaInOptions& Options) {
    WriteLog("Sys:Load Formica file:" + FileName);
    TReadResult R;
    std::string bytes;
    if (!ReadImportFile(FileName, MaxFormicaBytes, "Formica", "Err:FAILEd Load formica file, file not found:" + FileName,
                        bytes, R) ||
        !TextToRead(FileName, bytes, "Formica", R))
        return R;
    LineEndsToLf(bytes);
    TFormicaReader r(SplitTextLines(bytes), Options);
    // A character a text's font cannot draw would vanish from the engraving unseen: the
    // texts' build notes it.
    TTextLacks lacks;
    // A malformed line ends the whole read: nothing read so far is handed back, and the reader's
    // destructor frees it.
    try {
        r.Read();
    } catch (const EFormicaLine& e) {
        // The number of the line that threw, since Next already counts it.
        const int line = int(r.LineNo());
        WriteLog("Err:FAILED Load formica file, line " + std::to_string(line) + ": " + e.What);
        if (e.What == NegativeNumber)
            R.Problem("Soubor Formica má na řádku " + std::to_string(line) +
                          " záporné číslo, které formát nezná, nic nenačteno",
                      line);
        else
            R.Problem("Soubor Formica je poškozený (řádek " + std::to_string(line) + "), nic nenačteno", line);
        return R;
    }
    // Only a complete read is joined.
    r.Join();
    if (r.Kept > 0) {
        // Asked as outlines of their width, these stay the centre lines they were drawn as.
        WriteLog("Err:Formica tracks left as centre lines: " + std::to_string(r.Kept));
        R.Problem("Spoje (" + std::to_string(r.Kept) + ") se nepodařilo obtáhnout obrysem jejich šířky: zůstaly " +
                  "jako středové čáry");
    }
    // Texts follow the pads and tracks in the one list handed back.
    ConcatObjLists(r.Done.S, r.Done.E, r.Texts.S, r.Texts.E);
    // An empty result is named, yet still handed back.
    if (!r.Done.S) {
        WriteLog("Err:Formica file, nothing read");
        R.Problem("Ze souboru " + FileName + " nebylo nic načteno (žádné vybrané hladiny s plošky, spoji ani texty)");
    }
    if (lacks.Any()) R.Problem(lacks.Told());
    R.Take(r.Done.S, r.Done.E);
    // The box comes from the tracks alone.
    R.Min = r.Min;
    R.Max = r.Max;
    return R;
}
