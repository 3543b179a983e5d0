// Reading the job file and the object records. Every byte sequence is survived: a
// record cut off by the end of the lines is made from what was read, unknown lines
// and sections are skipped, numbers that are not finite are not taken.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
#include <string_view>

#include <fontconfig/fontconfig.h>

#include "cam/CamOpList.h"
#include "core/Builder.h"
#include "core/ByteWords.h"
#include "core/FileStamp.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/InputFile.h"
#include "core/IntFont.h"
#include "core/MainWindow.h"
#include "core/NumberGrammar.h"
#include "core/DebugMode.h"
#include "core/ObjRecords.h"
#include "core/ProgramText.h"
#include "core/WindowOpsList.h"
#include "core/ParText.h"
#include "core/ReadNotes.h"
#include "core/SetCfg.h"
#include "core/TextCodePage.h"
#include "core/TextFile.h"
#include "core/UniGroup.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniSpace.h"
#include "core/UniText.h"
#include "core/UniTrueType.h"
#include "core/WorkProgress.h"
#include "formats/ReadResult.h"
#include "formats/TextBytes.h"
#include "formats/UniYDF.h"
#include "formats/UniYDFSections.h"
#include "tools/ToolNumbers.h"
#include "tools/ToolSectionLines.h"

namespace {

constexpr Extended Pi = 3.141592653589793238462643383279502884L;
constexpr size_t MaxLinks = 100;   // operation lines taken per record and kind
constexpr int MaxGroupDepth = 200;  // deeper "GROUP" lines are read as plain lines

using TViews = std::span<const std::string_view>;

constexpr char Up(char C) { return UpCaseTable[uint8_t(C)]; }

// The bytes of a word of letters in lower case, and the bits of those bytes: a byte
// whose 0x20 bit is set is that letter in lower case exactly when the byte is the
// letter in either case.
struct TLetters8 {
    uint64_t Lower = 0, Mask = 0;
    size_t Size = 0;
    consteval TLetters8(std::string_view Upper) : Size(Upper.size()) {
        for (size_t i = 0; i < Upper.size(); ++i) {
            Lower |= uint64_t(uint8_t(Upper[i] | 0x20)) << (8 * i);
            Mask |= uint64_t(0xFF) << (8 * i);
        }
    }
};

std::string_view TrimRight(std::string_view S) {
    while (!S.empty() && S.back() == ' ') S.remove_suffix(1);
    return S;
}

// A equals the upper-case Word when ASCII letters are compared without their case and
// blanks after A's last character are left out (an editor may leave them there).
bool Is(std::string_view A, std::string_view Word) { return SameUpper(TrimRight(A), Word); }

bool IsKeyword(std::string_view L) {
    return Is(L, "POINT") || Is(L, "PLINE") || Is(L, "GROUP") || Is(L, "TEXT") || Is(L, "PLINE3D");
}

// At most 10 characters of L from At, trailing blanks removed, upper-cased.
void TenFrom(std::string_view L, size_t At, std::string& Value) {
    const std::string_view v = TrimRight(L.substr(At, 10));
    Value.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) Value[i] = Up(v[i]);
}

// A number of the program's grammar.
[[nodiscard]] bool FiniteCalc(std::string_view S, Extended& V) {
    const TNumberRead r = ReadNumberText(S);
    if (!r.Ok()) return false;
    V = r.Value;
    return true;
}

// An angle the file gives in degrees, taken within a turn, in radians. One so near a
// full turn that the job writes it as 360 is no turn: read again, it would be 0, so a
// saved job would not read back as it was read.
Extended TurnRadians(Extended Deg) {
    Extended d = std::fmod(Deg, Extended(360));
    if (std::fabs(d) > Extended(359.999)) {
        const std::string written = ExtToStr(d * Pi / 180 * 180 / Pi);
        if (written == "360.0" || written == "-360.0") d = 0;
    }
    return d * Pi / 180;
}

// The number of blanks S starts with.
size_t Blanks(std::string_view S) {
    const char* const p = S.data();
    size_t i = 0;
    for (; i + 8 <= S.size(); i += 8)
        if (const uint64_t other = ~ZeroBytes(Word8(p + i) ^ Bytes8(' ')) & Bytes8(0x80)) return i + FirstByte(other);
    if (i == S.size()) return i;
    const uint64_t other = ~ZeroBytes(Word8(p + i, S.size() - i) ^ Bytes8(' ')) & Bytes8(0x80);
    return std::min(S.size(), i + FirstByte(other));
}

// The reading form of a line as a view: leading blanks removed, trailing ones with
// TrimBoth. Letters keep their case: the words are compared without it. The lines hold no
// CR: the one line rule of the program's files took every CR as part of a line end.
std::string_view ReadingForm(std::string_view Raw, bool TrimBoth) {
    const size_t b = Blanks(Raw);
    if (b == Raw.size()) return {};
    Raw.remove_prefix(b);
    return TrimBoth ? TrimRight(Raw) : Raw;
}

// The number of a record's value from B of Line: its text (RecordValueText) read by the
// program's grammar; a text the grammar refuses is read as the C library reads its leading
// digits, Whole then false; 0 when it is not a finite number.
[[nodiscard]] Extended NumFrom(std::string_view Line, size_t B, bool& Whole);
[[nodiscard]] Extended NumFrom(std::string_view Line, size_t B);

// The text of a record's value from B of Line: up to the blank before the next key
// ("y="), another blank or the line's end. A word between is the value's ("x=1 000",
// "x=10 20", "x=5 abc"): what no key names is no part of a line left unread.
std::string_view RecordValueText(std::string_view Line, size_t B) {
    size_t e = B;
    while (e < Line.size()) {
        if (Line[e] != ' ') {
            ++e;
            continue;
        }
        size_t w = e + 1;
        while (w < Line.size() && Line[w] != ' ' && Line[w] != '=') ++w;
        if (w == e + 1 || (w < Line.size() && Line[w] == '=')) break;
        e = w;
    }
    return Line.substr(B, e - B);
}

// What a line of a point or polyline record says, found in one pass over it: where
// the value of each key stands (after the first "KEY=", letters without their case;
// npos when the key is not there) and whether each word stands anywhere in it. The
// keys and words are found where a search for each of them would find them.
struct TRecordLine {
    static constexpr size_t None = std::string_view::npos;
    size_t Layer = None, OpParent = None, OpChild = None, X = None, Y = None, Z = None, A = None;
    bool Start = false, LineTo = false, ArcTo = false;
};

// Word stands at I of L, letters without their case.
bool WordAt(std::string_view L, size_t I, const TLetters8& Word) {
    if (L.size() - I < Word.Size) return false;
    const size_t left = L.size() - I;
    const uint64_t w = Word8(L.data() + I, left);
    return ((w | Bytes8(0x20)) & Word.Mask) == Word.Lower;
}

// Key (upper case) ends right before the "=" at Eq of L.
bool KeyBefore(std::string_view L, size_t Eq, std::string_view Key) {
    if (Eq < Key.size()) return false;
    const size_t b = Eq - Key.size();
    for (size_t k = 0; k < Key.size(); ++k)
        if (Up(L[b + k]) != Key[k]) return false;
    return true;
}

void KeysAt(std::string_view L, size_t Eq, TRecordLine& R) {
    auto first = [Eq](size_t& At) {
        if (At == TRecordLine::None) At = Eq + 1;
    };
    switch (Eq > 0 ? Up(L[Eq - 1]) : '\0') {
        case 'X': first(R.X); break;
        case 'Y': first(R.Y); break;
        case 'Z': first(R.Z); break;
        case 'A': first(R.A); break;
        case 'R':
            if (KeyBefore(L, Eq, "LAYER")) first(R.Layer);
            break;
        case 'T':
            if (KeyBefore(L, Eq, "OPPARRENT")) first(R.OpParent);
            break;
        case 'D':
            if (KeyBefore(L, Eq, "OPCHILD")) first(R.OpChild);
            break;
        default: break;
    }
}

// What a byte of a record line may start: most bytes (digits, blanks) start nothing,
// and are passed over by one look-up each.
enum TRecordByte : uint8_t { rbNone, rbEq, rbS, rbL, rbA };
constexpr std::array<uint8_t, 256> RecordBytes = [] {
    std::array<uint8_t, 256> t{};
    t['='] = rbEq;
    // Only ASCII letters fold onto these lower-case letters.
    t['S'] = t['s'] = rbS;
    t['L'] = t['l'] = rbL;
    t['A'] = t['a'] = rbA;
    return t;
}();

// The bytes of W that may start something: "=" and the letters S, L and A in either case.
constexpr uint64_t RecordStarts(uint64_t W) {
    const uint64_t lower = W | Bytes8(0x20);
    return ZeroBytes(W ^ Bytes8('=')) | ZeroBytes(lower ^ Bytes8('s')) | ZeroBytes(lower ^ Bytes8('l')) |
           ZeroBytes(lower ^ Bytes8('a'));
}

TRecordLine ScanRecordLine(std::string_view L) {
    static constexpr TLetters8 start("START"), lineTo("LINETO"), arcTo("ARCTO");
    TRecordLine R;
    auto at = [&](size_t i) {
        const uint8_t k = RecordBytes[uint8_t(L[i])];
        if (k == rbEq) KeysAt(L, i, R);
        else if (k == rbS) R.Start = R.Start || WordAt(L, i, start);
        else if (k == rbL) R.LineTo = R.LineTo || WordAt(L, i, lineTo);
        else R.ArcTo = R.ArcTo || WordAt(L, i, arcTo);
    };
    // Eight bytes at a time, the last piece of fewer with zeros after it (a zero starts
    // nothing); the bytes that start something in the order they stand.
    for (size_t i = 0; i < L.size(); i += 8) {
        const size_t n = L.size() - i;
        for (uint64_t hits = RecordStarts(Word8(L.data() + i, n)); hits; hits &= hits - 1)
            at(i + FirstByte(hits));
    }
    return R;
}


class TReader {
public:
    // Notes: told what the records hold that is not read as written (null: nothing told).
    TReader(TViews Lines, const TYdfReadOptions& Opt, Osy& Min, Osy& Max, TReadNotes* Notes = nullptr)
        : Lines(Lines), Opt(Opt), Min(Min), Max(Max), Notes(Notes) {
        Debug = Opt.DebugLines && DebugModeOn();
    }
    // Lines between the records that are none are told (the object block holds nothing
    // else; the records read after it stand among other lines).
    bool StrayLinesTold = true;

    bool MissingFont = false;
    // Groups nested beyond MaxGroupDepth, read as plain lines (their members join the
    // group at that depth), and the line of the first.
    size_t GroupsCut = 0, FirstCutLine = 0;

    bool AtEnd(size_t Pos) const { return Pos >= Lines.size(); }
    // The line's reading form; valid until the next call.
    std::string_view Line(size_t Pos) { return ReadingForm(Lines[Pos], Opt.TrimBoth); }

    // Records from Pos on until EndLine (or the end of the lines).
    // The records go into the list First..Last as they are read (the tools and operations
    // into the job before them): the reading shows how far it is; it stops on Escape only for a caller
    // that put the job aside before (Opt.EscapeStops).
    void Records(size_t& Pos, std::string_view EndLine, TObjHeader*& First, TObjHeader*& Last) {
        TWork work("OPEN");
        uint32_t records = 0;
        while (!AtEnd(Pos)) {
            const std::string_view L = Line(Pos++);
            if (Is(L, EndLine)) return;
            // The end lines of groups read as plain lines for their depth are left over.
            if (!IsKeyword(L) && StrayLinesTold && !L.empty() && !(GroupsCut && Is(L, "ENDGROUP"))) Unread(Pos - 1, L);
            if (!IsKeyword(L) || AtEnd(Pos)) continue;
            if ((++records & 1023) == 0 && !work.Step(int64_t(Pos), int64_t(Lines.size())) && Opt.EscapeStops) {
                Stopped = true;
                return;
            }
            Record(Kind(L), Pos, First, Last, 0);
        }
    }
    // The user stopped the reading (Opt.EscapeStops).
    bool Stopped = false;

private:
    enum TKind { KPoint, KPline, KPline3D, KText, KGroup };
    static TKind Kind(std::string_view Kw) {
        if (Is(Kw, "POINT")) return KPoint;
        if (Is(Kw, "PLINE")) return KPline;
        if (Is(Kw, "PLINE3D")) return KPline3D;
        if (Is(Kw, "TEXT")) return KText;
        return KGroup;
    }

    const TViews Lines;
    const TYdfReadOptions& Opt;
    Osy& Min;
    Osy& Max;
    TReadNotes* const Notes;
    std::string Value;
    bool Debug = false;
    int32_t Count = 0;

    // What the records hold that is not read as written, named by its line (Pos: its
    // index). Shown: the line as the user sees it.
    void Note(size_t Pos, std::string Text) {
        if (Notes) Notes->Add(Pos + 1, std::move(Text));
    }
    std::string Shown(std::string_view L) const { return Notes ? Notes->Quoted(L) : std::string(); }
    // A line of a record or between records that says nothing the reading knows.
    void Unread(size_t Pos, std::string_view L) {
        if (Notes) Note(Pos, Shown(L) + " nerozpoznán: řádek vynechán");
    }
    // A missing line the writer always writes is told only of a file the writer made.
    bool WholeFile() const { return Notes && Notes->Whole; }
    // The number of key K at At of the vertex line L (Pos): false, told, when the key is
    // missing; a number with more after it before the next blank is read as the C library
    // reads it (its leading digits) and told. Left: what becomes of the line without it.
    [[nodiscard]] bool Coord(std::string_view L, size_t Pos, size_t At, const char* K, const char* Left, Extended& V) {
        if (At == TRecordLine::None) {
            Note(Pos, Shown(L) + ": chybí " + K + "=, " + Left);
            return false;
        }
        bool whole = true;
        V = NumFrom(L, At, whole);
        if (!whole && Notes) {
            const std::string_view text = RecordValueText(L, At);
            const TNumberRead r = ReadNumberText(text);
            Note(Pos, "„" + std::string(K) + "=" + Notes->Utf8Text(text.substr(0, 40)) + "“ " +
                          (r.Ok() ? std::string("není číslo") : NumberFaultText(r.Fault)) + ", přečteno " + ExtToStr(V));
        }
        return true;
    }
    // The coordinates of a vertex line: false when one is missing (told).
    template <class TPt>
    bool Vertex(std::string_view L, size_t Pos, const TRecordLine& R, const char* Left, TPt& P) {
        bool ok = Coord(L, Pos, R.X, "x", Left, P.x) && Coord(L, Pos, R.Y, "y", Left, P.y);
        if constexpr (requires { P.z; }) ok = ok && Coord(L, Pos, R.Z, "z", Left, P.z);
        return ok;
    }

    void Widen(const Osy& A, const Osy& B) {
        if (!Opt.Extents) return;
        Min.x = std::min(Min.x, A.x);
        Min.y = std::min(Min.y, A.y);
        Max.x = std::max(Max.x, B.x);
        Max.y = std::max(Max.y, B.y);
    }

    void LogRecord(const char* What, TObjHeader* First, TObjHeader* Last) {
        ++Count;
        if (!Debug) return;
        WriteLog(std::string("Sys:Load ") + What + ", Cnt:" + std::to_string(Count) +
                 " StartAdr:" + std::to_string(reinterpret_cast<uintptr_t>(First)) +
                 " EndAdr:" + std::to_string(reinterpret_cast<uintptr_t>(Last)));
    }

    // Raw: the name as the line holds it (a view of it), trailing blanks off; Ten: at
    // most its first 10 characters count. The last layer of that name, names compared
    // without the case of ASCII letters. The name is in the line's code page, the layer
    // table's in UTF-8; a name that names no layer so, on a line of a job read in the
    // code page that UTF-8 would read otherwise (the reading's one decision keeps those),
    // is tried as UTF-8 too: the layer lines of records were once written so. Records
    // mostly repeat the layer of the one before: its answer is kept for the same bytes
    // read the same way (the layer table does not change while records are read). Pos:
    // the line's index; a name that names no layer leaves the layer and is told.
    void MatchLayer(std::string_view Raw, bool Ten, uint8_t& Layer, size_t Pos) {
        const bool utf8 = Notes && Notes->Utf8At(Raw);
        if (Ten) Raw = TrimRight(FirstChars(Raw, 10, utf8));
        if (!LayerAsked || Raw != AskedName || utf8 != AskedUtf8 || (AskedAsUtf8 && !Notes->Utf8Alternative(Raw))) {
            AskedName.assign(Raw);
            AskedUtf8 = utf8;
            const std::string name = Notes ? Notes->Utf8Text(Raw) : Cp1250ToUtf8(std::string(Raw));
            AskedLayer = LayerNamed(name);
            AskedAsUtf8 = AskedLayer < 0 && name != AskedName && Notes && Notes->Utf8Alternative(Raw);
            if (AskedAsUtf8) AskedLayer = LayerNamed(AskedName);
            AskedShown = name;
            LayerAsked = true;
        }
        if (AskedLayer > 0) Layer = uint8_t(AskedLayer);
        else if (Notes)
            Note(Pos, "hladina „" + AskedShown + "“ ve výkresu není: objekt zůstal v hladině " +
                          Glob.TabLayer[Layer].Name);
    }
    static int LayerNamed(const std::string& Name) {
        std::string up = Name;
        for (char& c : up) c = Up(c);
        int found = -1;
        for (int l = 1; l <= LayerCount; ++l)
            if (Is(Glob.TabLayer[l].Name, up)) found = l;
        return found;
    }
    // The first N characters of S (bytes, or characters of UTF-8).
    static std::string_view FirstChars(std::string_view S, size_t N, bool Utf8) {
        if (!Utf8) return S.substr(0, N);
        size_t i = 0;
        for (size_t c = 0; i < S.size() && c < N; ++c)
            for (++i; i < S.size() && (uint8_t(S[i]) & 0xC0) == 0x80;) ++i;
        return S.substr(0, i);
    }
    std::string AskedName, AskedShown;
    int AskedLayer = -1;
    // The name asked: on a line read as UTF-8; tried as UTF-8 when its code page reading
    // named no layer.
    bool LayerAsked = false, AskedUtf8 = false, AskedAsUtf8 = false;

    // Operation lines (R: what L says, Pos its index); true when L was one.
    bool OpLine(std::string_view L, size_t Pos, const TRecordLine& R, std::vector<int>& Parents,
                std::vector<int>& Childs) {
        const bool parent = R.OpParent != TRecordLine::None;
        if (!parent && R.OpChild == TRecordLine::None) return false;
        TenFrom(L, parent ? R.OpParent : R.OpChild, Value);
        Extended x = 0;
        auto& list = parent ? Parents : Childs;
        if (!FiniteCalc(Value, x) || std::fabs(x) >= 1e9L) Note(Pos, Shown(L) + ": číslo operace nelze přečíst, vazba vynechána");
        else if (list.size() < MaxLinks) list.push_back(int(std::lround(x)));
        return true;
    }

    // Pos: the index of the record's first line.
    void Link(TObjHeader* Obj, const std::vector<int>& Parents, const std::vector<int>& Childs, size_t Pos) {
        if (!Opt.OpLinks || !Obj) return;
        TOpList& ops = Opt.Ops ? *Opt.Ops : OpList;
        const int count = Opt.LinkCount >= 0 ? Opt.LinkCount : std::clamp<int>(ops.CamCnt, 0, MaxCamOps) - Opt.LinkBase;
        // A number that names no operation of the lines links nothing: told once a record.
        bool none = false;
        for (int n : Parents)
            if (n >= 0 && n < count) CamOpAddParent(ops, Obj, Opt.LinkBase + n);
            else none = true;
        for (int n : Childs)
            if (n >= 0 && n < count) CamOpAddChild(ops, Obj, Opt.LinkBase + n);
            else none = true;
        if (none) Note(Pos, "vazby objektu na operace, které seznam operací souboru nemá, vynechány");
    }

    void Record(TKind Kw, size_t& Pos, TObjHeader*& First, TObjHeader*& Last, int Depth) {
        if (Kw == KPoint) {
            LogRecord("point", First, Last);
            Point(Pos, First, Last);
        } else if (Kw == KPline) {
            LogRecord("Pline", First, Last);
            Pline(Pos, First, Last, false);
        } else if (Kw == KPline3D) {
            LogRecord("space", First, Last);
            Pline(Pos, First, Last, true);
        } else if (Kw == KText) {
            LogRecord("text", First, Last);
            Text(Pos, First, Last);
        } else {
            LogRecord("group", First, Last);
            Group(Pos, First, Last, Depth);
        }
    }

    void Point(size_t& Pos, TObjHeader*& First, TObjHeader*& Last) {
        const size_t first = Pos - 1;
        uint8_t layer = LayerOrig;
        bool named = false, started = false;
        std::vector<int> parents, childs;
        TObjHeader* obj = nullptr;
        while (!AtEnd(Pos)) {
            const std::string_view L = Line(Pos++);
            if (Is(L, "ENDPOINT")) break;
            const TRecordLine R = ScanRecordLine(L);
            if (R.Layer != TRecordLine::None) {
                MatchLayer(L.substr(R.Layer), true, layer, Pos - 1);
                named = true;
                continue;
            }
            if (Opt.OpLinks && OpLine(L, Pos - 1, R, parents, childs)) continue;
            if (R.Start && !started) {
                started = true;
                Osy p;
                if (!Vertex(L, Pos - 1, R, "bod vynechán", p)) continue;
                if (!named && WholeFile()) Note(first, "záznam POINT bez řádku Layer=: bod dán do hladiny Orig");
                obj = EnPoint.Add(p, layer, First, Last);
                Widen(p, p);
            } else if (!R.Start && !L.empty() && !(!Opt.OpLinks && (R.OpParent != TRecordLine::None ||
                                                                     R.OpChild != TRecordLine::None))) {
                Unread(Pos - 1, L);
            }
        }
        if (!started) Note(first, "záznam POINT bez řádku Start: bod vynechán");
        // Operation lines may follow the start line: link once the record is read.
        Link(obj, parents, childs, first);
    }

    void Pline(size_t& Pos, TObjHeader*& First, TObjHeader*& Last, bool Is3D) {
        const size_t first = Pos - 1;
        uint8_t layer = LayerOrig;
        bool named = false, started = false;
        std::vector<int> parents, childs;
        const std::string_view endLine = Is3D ? "ENDPLINE3D" : "ENDPLINE";
        const char* const kind = Is3D ? "PLINE3D" : "PLINE";
        ResetBuilder();
        while (!AtEnd(Pos)) {
            const std::string_view L = Line(Pos++);
            if (Is(L, endLine)) break;
            // One pass finds every key and word of the line.
            const TRecordLine R = ScanRecordLine(L);
            if (R.Layer != TRecordLine::None) {
                MatchLayer(L.substr(R.Layer), true, layer, Pos - 1);
                named = true;
                continue;
            }
            if (Opt.OpLinks && OpLine(L, Pos - 1, R, parents, childs)) continue;
            if (!R.Start && !R.LineTo && !R.ArcTo) {
                if (!L.empty() && (Opt.OpLinks || (R.OpParent == TRecordLine::None && R.OpChild == TRecordLine::None)))
                    Unread(Pos - 1, L);
                continue;
            }
            // A vertex whose coordinates the line does not hold whole is left out; without
            // its start the object is.
            Osy3D p{0, 0, 0};
            const char* left = R.Start ? "objekt vynechán" : "vrchol vynechán";
            const bool got = Is3D ? Vertex(L, Pos - 1, R, left, p) : [&] {
                Osy q;
                const bool ok = Vertex(L, Pos - 1, R, left, q);
                p = Osy3D{q.x, q.y, 0};
                return ok;
            }();
            if (R.Start) {
                started = true;
                if (!got) {
                    ResetBuilder();
                    continue;
                }
                if (Is3D)
                    StartObj3D(p);
                else
                    StartObj(Osy{p.x, p.y});
            } else if (got && R.LineTo) {
                if (Is3D)
                    AddSeg3D(p, 0, CoordTol);
                else
                    AddSeg(Osy{p.x, p.y}, 0, CoordTol);
            } else if (got) {
                // An arc turns by less than a full circle. One without its angle is the
                // straight piece to its end point.
                Extended deg = 0;
                if (!Coord(L, Pos - 1, R.A, "a", "úsek přečten jako úsečka", deg)) deg = 0;
                const Extended a = TurnRadians(deg);
                if (Is3D)
                    AddSeg3D(p, a, CoordTol);
                else
                    AddSeg(Osy{p.x, p.y}, a, CoordTol);
            }
        }
        if (!started) Note(first, std::string("záznam ") + kind + " bez řádku Start: objekt vynechán");
        // A record without a start line builds nothing.
        if (BuildKind() != (Is3D ? 3 : 2)) {
            ResetBuilder();
            return;
        }
        if (!named && WholeFile()) Note(first, std::string("záznam ") + kind + " bez řádku Layer=: objekt dán do hladiny Orig");
        TObjHeader* obj = Is3D ? MakeObj3D(layer, First, Last) : MakeObj(layer, First, Last);
        if (!obj) return;
        // A path of its start alone is a point: the export plunges the tool there.
        if (obj->Type == ObjPoint)
            Note(first, std::string("záznam ") + kind + " nemá žádný úsek (chybí řádky LineTo/ArcTo): přečten jako bod");
        Osy mn, mx;
        if (obj->Type == ObjPline3D)
            EnSpace.Envelope(obj, mn, mx);
        else if (obj->Type == ObjPline)
            EnPline.Envelope(obj, mn, mx);
        else
            mn = mx = AsPoint(obj)->S;
        Widen(mn, mx);
        Link(obj, parents, childs, first);
    }

    // The loaded stroke fonts and the system's outline font families, asked once per
    // name and run: fontconfig's configuration is loaded once and never brought up to
    // date while the program runs, and the outline faces found are kept for the run
    // (CachedFace), so its answer for a name does not change between readings.
    static bool FontKnown(const std::string& Font) {
        if (FindFont(Font) >= 0) return true;
        if (Font.empty()) return false;
        static std::map<std::string, bool, std::less<>> outlineFonts;
        const std::string key = UpCaseStr(Font);
        auto it = outlineFonts.find(key);
        if (it == outlineFonts.end()) it = outlineFonts.emplace(key, OutlineFamilyInstalled(Font)).first;
        return it->second;
    }

    // The face fontconfig picks for the name must carry that family name: fontconfig
    // would otherwise offer its closest face for any name.
    static bool OutlineFamilyInstalled(const std::string& Font) {
        // The outline-font code owns fontconfig's set-up and its release at exit.
        TTrueTypeFace* face = CachedFace(Font, false, false);
        if (!face || !face->Ok()) return false;
        const std::string family = Cp1250ToUtf8(Font);
        FcPattern* match = MatchScalableFace(family, false, false, false);
        if (!match) return false;
        bool found = false;
        FcChar8* name = nullptr;
        for (int i = 0; !found && FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            found = name && UpCaseStr(reinterpret_cast<const char*>(name)) == UpCaseStr(family);
        FcPatternDestroy(match);
        return found;
    }

    void Text(size_t& Pos, TObjHeader*& First, TObjHeader*& Last) {
        const size_t first = Pos - 1;
        uint8_t layer = LayerOrig;
        ParText& T = WorkText;
        T.Text.clear();
        T.JmFontu = IntFontName;
        T.Vyska = 10;
        T.WidthFactor = 1;
        T.Rotate = 0;
        T.Zkos = 0;
        T.MirrorY = false;
        T.Origin = Osy{0, 0};
        T.Justify = 0;
        T.AdrGroup = nullptr;
        bool spacing = false;  // the slant field was last set by an "Interleave" line
        // The lines the writer writes, by their key, and what stands in for a missing one.
        enum TKey { kLayer, kText, kFont, kHeigth, kWidth, kRotate, kSlant, kMirror, kOriginX, kOriginY, kJustify, kCount };
        static constexpr const char* Keys[kCount] = {"Layer", "Text", "Font", "Heigth", "WidthFactor", "Rotate",
                                                     "Angle", "MirrorY", "OriginX", "OriginY", "Justify"};
        static constexpr const char* Taken[kCount] = {"text dán do hladiny Orig", "text je prázdný",
                                                      "vzato písmo YF01.SHP", "vzata výška 10", "vzat poměr šířky 1",
                                                      "vzato otočení 0", "vzat sklon 0", "vzato bez zrcadlení",
                                                      "vzato 0", "vzato 0", "vzato zarovnání 0"};
        bool seen[kCount] = {};
        // A value the text cannot take keeps what stands in for it: told.
        auto refused = [&](size_t At, std::string_view L, TKey K) { Note(At, Shown(L) + " nelze použít: " + Taken[K]); };
        while (!AtEnd(Pos)) {
            // The texts keep their case, and so does the end line here.
            const std::string_view L = Line(Pos++);
            const size_t at = Pos - 1;
            if (TrimRight(L) == "ENDTEXT") break;
            const TKeyValue kv = SplitKeyValue(L, SectionKeyForm);
            if (!kv.HasValue) {
                if (!L.empty()) Unread(at, L);
                continue;
            }
            const std::string_view key = kv.Key;
            const std::string_view val = kv.Value;
            Extended x = 0;
            if (Is(key, "LAYER")) {
                seen[kLayer] = true;
                MatchLayer(TrimRight(val), false, layer, at);
            } else if (Is(key, "TEXT")) {
                seen[kText] = true;
                const std::string text = Notes ? Notes->CodePageText(val) : std::string(val);
                if (text.size() > 255) Note(at, "text delší než 255 znaků zkrácen");
                T.Text = text.substr(0, 255);
            } else if (Is(key, "FONT")) {
                seen[kFont] = true;
                T.JmFontu = (Notes ? Notes->CodePageText(val) : std::string(val)).substr(0, 37);
            } else if (Is(key, "HEIGTH")) {
                seen[kHeigth] = true;
                // A size the file writes as 0.0 would be refused when the job is read
                // again: it is refused now.
                if (FiniteCalc(val, x) && x > 0 && !WritesAsZero(x)) T.Vyska = x;
                else refused(at, L, kHeigth);
            } else if (Is(key, "WIDTHFACTOR")) {
                seen[kWidth] = true;
                if (FiniteCalc(val, x) && x > 0 && !WritesAsZero(x)) T.WidthFactor = x;
                else refused(at, L, kWidth);
            } else if (Is(key, "ROTATE")) {
                seen[kRotate] = true;
                if (FiniteCalc(val, x)) T.Rotate = TurnRadians(x);
                else refused(at, L, kRotate);
            } else if (Is(key, "ANGLE")) {
                seen[kSlant] = true;
                if (FiniteCalc(val, x)) {
                    T.Zkos = TurnRadians(x);
                    spacing = false;
                } else {
                    refused(at, L, kSlant);
                }
            } else if (Is(key, "INTERLEAVE")) {
                seen[kSlant] = true;
                if (FiniteCalc(val, x)) {
                    T.Zkos = x;
                    spacing = true;
                } else {
                    refused(at, L, kSlant);
                }
            } else if (Is(key, "MIRRORY")) {
                seen[kMirror] = true;
                T.MirrorY = Is(val, "TRUE");
                if (!T.MirrorY && !Is(val, "FALSE")) refused(at, L, kMirror);
            } else if (Is(key, "ORIGINX")) {
                seen[kOriginX] = true;
                if (FiniteCalc(val, x)) T.Origin.x = x;
                else refused(at, L, kOriginX);
            } else if (Is(key, "ORIGINY")) {
                seen[kOriginY] = true;
                if (FiniteCalc(val, x)) T.Origin.y = x;
                else refused(at, L, kOriginY);
            } else if (Is(key, "JUSTIFY")) {
                seen[kJustify] = true;
                int32_t j = 0;
                if (CfgIntReading(std::string(val), j) && j >= 0 && j <= 255) T.Justify = uint8_t(j);
                else refused(at, L, kJustify);
            } else {
                Unread(at, L);
            }
        }
        if (WholeFile())
            for (int k = 0; k < kCount; ++k)
                if (!seen[k])
                    Note(first, std::string("záznam TEXT bez řádku ") + (k == kSlant ? "Angle= (Interleave=)" : Keys[k]) +
                                    (k == kSlant ? "" : "=") + ": " + Taken[k]);
        if (!FontKnown(T.JmFontu)) {
            T.JmFontu = IntFontName;
            T.Justify &= 15;
            MissingFont = true;
        }
        // A spacing given to a text that is not spaced (Justify without 128, also a
        // TrueType text whose font is missing and which became a stroke text) is its
        // slant, which is written as an angle: taken within a turn, as an "Angle" line is,
        // so that the text reads back as it was read.
        if (spacing && !(T.Justify & 128)) T.Zkos = TurnRadians(T.Zkos * 180 / Pi);
        // A job keeps a text of blanks alone as it holds it.
        if (TObjHeader* obj = EnText.Add(layer, First, Last, false, Notes != nullptr)) {
            Osy mn, mx;
            EnText.Envelope(obj, mn, mx);
            Widen(mn, mx);
        } else if (T.Text.empty() && seen[kText]) {
            Note(first, "záznam TEXT s prázdným textem: text vynechán");
        } else if (!T.Text.empty()) {
            Note(first, "záznam TEXT „" + Cp1250ToUtf8(T.Text.substr(0, 40)) + "“ nelze vytvořit: text vynechán");
        }
    }

    void Group(size_t& Pos, TObjHeader*& First, TObjHeader*& Last, int Depth) {
        const size_t first = Pos - 1;
        TObjHeader *gFirst = nullptr, *gLast = nullptr;
        std::vector<int> parents, childs;
        int32_t count = 0;
        while (!AtEnd(Pos)) {
            const std::string_view L = Line(Pos++);
            if (Is(L, "ENDGROUP")) break;
            if (IsKeyword(L)) {
                if (Kind(L) == KGroup && Depth >= MaxGroupDepth && GroupsCut++ == 0) FirstCutLine = Pos;
                if (!AtEnd(Pos) && (Kind(L) != KGroup || Depth < MaxGroupDepth)) {
                    // A record adds at most one member (a text may add none).
                    const TObjHeader* before = gLast;
                    Record(Kind(L), Pos, gFirst, gLast, Depth + 1);
                    if (gLast != before) ++count;
                }
                continue;
            }
            const TRecordLine R = ScanRecordLine(L);
            const bool op = R.OpParent != TRecordLine::None || R.OpChild != TRecordLine::None;
            if (Opt.OpLinks && OpLine(L, Pos - 1, R, parents, childs)) continue;
            if (!L.empty() && !op) Unread(Pos - 1, L);
        }
        TObjHeader* g = AllocObj(GroupRecSize, ObjGroup);
        g->Layer = Opt.GroupLayer ? Opt.GroupLayer : Glob.LayerDraw;
        g->Flags = FlagNew;
        AsGroup(g)->First = gFirst;
        AsGroup(g)->Last = gLast;
        AsGroup(g)->Count = count;
        AppendObj(g, First, Last);
        Link(g, parents, childs, first);
    }
};

}  // namespace

std::string YdfLine(const std::string& Raw, bool TrimBoth, bool KeepCase) {
    std::string s = Raw;
    const size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    s.erase(0, b);
    if (TrimBoth) s.resize(TrimRight(s).size());
    return KeepCase ? s : UpCaseStr(s);
}

namespace {

// The leading "[-]digits[.digits]" of [P, End) read as from_chars reads it, when the
// grammar's short walk takes it (a record's point is "." alone); false otherwise.
[[nodiscard]] bool ShortDecimal(const char* P, const char* End, Extended& V, const char** Stop = nullptr) {
    const bool neg = P < End && *P == '-';
    if (neg) ++P;
    Extended v = 0;
    size_t digits = 0;
    if (!WalkShortDecimal(P, End, false, v, &digits) || digits == 0) return false;
    V = neg ? -v : v;
    if (Stop) *Stop = P;
    return true;
}

// The decimal number from B up to the next blank of Line; 0 when it is not a finite one.
// Whole: false when more than the number stands before that blank (it is read as the C
// library reads it, from its leading digits).
Extended NumFrom(std::string_view Line, size_t B, bool& Whole) {
    const char* p = Line.data() + B;
    const char* const lineEnd = Line.data() + Line.size();
    if (p < lineEnd && *p == '+') ++p;
    // The short form stops at the blank itself (but for a blank that goes on with the
    // number, as between its groups of three digits).
    Extended v = 0;
    const char* stop = nullptr;
    if (ShortDecimal(p, lineEnd, v, &stop) && (stop == lineEnd || (*stop == ' ' && RecordValueText(Line, B).size() ==
                                                                                       size_t(stop - Line.data()) - B))) {
        Whole = true;
        return v;
    }
    // Any other text by the program's grammar ("1 000", "2,5"); an exponent is no part of a
    // record's number (the writer writes none), and its mantissa is read and told.
    const std::string_view text = RecordValueText(Line, B);
    if (text.find_first_of("eE") == std::string_view::npos)
        if (const TNumberRead r = ReadNumberText(text); r.Ok()) {
            Whole = true;
            return r.Value;
        }
    Whole = false;
    if (ShortDecimal(p, lineEnd, v)) return v;
    const size_t blank = Line.find(' ', B);
    const char* end = blank == std::string_view::npos ? lineEnd : Line.data() + blank;
    auto r = std::from_chars(p, end, v, std::chars_format::fixed);
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

Extended NumFrom(std::string_view Line, size_t B) {
    bool whole = true;
    return NumFrom(Line, B, whole);
}


}  // namespace

Extended NumAfterKey(const std::string& Line, const std::string& Letter) {
    const size_t at = Line.find(Letter + "=");
    return at == std::string::npos ? 0 : NumFrom(Line, at + Letter.size() + 1);
}

namespace {

// The first letter of a line's reading form, upper-cased ('\0' when it is empty): the
// searches below pass over every line of a drawing, and most lines are told apart from
// the words they look for by it, without their reading form.
char FirstLetter(std::string_view Raw) {
    for (size_t i = 0; i < Raw.size(); i += 8) {
        const size_t n = Raw.size() - i;
        const uint64_t w = Word8(Raw.data() + i, n);
        // The bytes past the line's end are zeros, which are no blank.
        const uint64_t other = ~ZeroBytes(w ^ Bytes8(' ')) & Bytes8(0x80);
        if (!other) continue;
        const size_t k = i + FirstByte(other);
        return k < Raw.size() ? Up(Raw[k]) : '\0';
    }
    return '\0';
}

// The index of the first line at or after From whose reading form is Word; Lines.size()
// when none is.
size_t FindLine(TViews Lines, size_t From, std::string_view Word) {
    for (; From < Lines.size(); ++From) {
        // Most lines are refused by their first letter (FirstLetter's, looked at in place:
        // the search passes over a job's tool sections, tens of thousands of lines).
        if (Up(FirstAfterIndent(Lines[From])) == Word[0] && Is(ReadingForm(Lines[From], false), Word)) break;
    }
    return From;
}

// The largest coordinate, and arc angle in degrees, a record may hold.
constexpr Extended MaxRecordNumber = MaxDrawCoord;

// Empty when every number of a record line (x, y, z, a) starts with a decimal number
// that is finite and within MaxRecordNumber and does not go on as an exponent; else the
// value that does not. Read, "1e308" would be 1, and "NAN", "inf" or "abc" 0.
std::string BadRecordNumber(std::string_view L) {
    const TRecordLine R = ScanRecordLine(L);
    if (R.Layer != TRecordLine::None) return std::string();  // a layer line names, it has no numbers
    for (const auto& [At, Key] : {std::pair{R.X, "x"}, std::pair{R.Y, "y"}, std::pair{R.Z, "z"}, std::pair{R.A, "a"}}) {
        if (At == TRecordLine::None) continue;
        // A value the grammar reads is what the reading takes ("1 000", "2,5"); a short
        // decimal, as the program writes every coordinate, is one at once.
        const std::string_view value = RecordValueText(L, At);
        if (Extended v = 0; ReadShortDecimal(value, v)) {
            if (std::fabs(v) > MaxRecordNumber)
                return std::string("number out of range (") + Key + "=" + std::string(value.substr(0, 40)) + ")";
            continue;
        }
        if (value.find_first_of("eE") == std::string_view::npos)
            if (const TNumberRead r = ReadNumberText(value); r.Ok()) {
                if (std::fabs(r.Value) > MaxRecordNumber)
                    return std::string("number out of range (") + Key + "=" + std::string(value.substr(0, 40)) + ")";
                continue;
            }
        size_t end = L.find(' ', At);
        if (end == std::string_view::npos) end = L.size();
        const std::string_view text = L.substr(At, end - At);
        const char* p = text.data();
        const char* const e = p + text.size();
        if (p < e && *p == '+') ++p;
        Extended v = 0;
        // The short form first, as the reading takes it: the standard library's reading
        // of a long double goes through the locale, and this runs for every number of a
        // drawing. It reads what the long form would, up to where the decimals end.
        const char* numEnd = p;
        bool read = ShortDecimal(p, e, v);
        if (read) {
            if (numEnd < e && *numEnd == '-') ++numEnd;
            while (numEnd < e && ((*numEnd >= '0' && *numEnd <= '9') || *numEnd == '.')) {
                if (*numEnd == '.' && std::find(p, numEnd, '.') != numEnd) break;
                ++numEnd;
            }
        } else {
            const auto r = std::from_chars(p, e, v, std::chars_format::fixed);
            read = r.ec == std::errc();
            numEnd = r.ptr;
        }
        const bool exponent = numEnd < e && (*numEnd == 'e' || *numEnd == 'E');
        if (!read || exponent || !std::isfinite(v) || std::fabs(v) > MaxRecordNumber)
            return std::string("number out of range (") + Key + "=" + std::string(text.substr(0, 40)) + ")";
    }
    return std::string();
}

// The end lines of the records, as indexes of the records still open.
constexpr std::array<std::string_view, 5> RecEnds{"ENDPOINT", "ENDPLINE", "ENDPLINE3D", "ENDTEXT", "ENDGROUP"};
constexpr uint8_t RecText = 3, RecGroup = 4;

// The same for a line of a text record: the position, size and angle keys the text
// reader takes (other lines, the text itself among them, hold no number to judge).
std::string BadTextNumber(std::string_view L) {
    // Split as the text reader splits it; the key is named as written.
    const TKeyValue kv = SplitKeyValue(L, SectionKeyForm);
    if (!kv.HasValue) return std::string();
    const std::string_view key = kv.Key;
    bool number = false;
    for (const char* k : {"ORIGINX", "ORIGINY", "HEIGTH", "WIDTHFACTOR", "ROTATE", "ANGLE"}) number = number || Is(key, k);
    if (!number) return std::string();
    const std::string_view value = kv.Value;
    Extended v = 0;
    if (FiniteCalc(value, v) && std::fabs(v) <= MaxRecordNumber) return std::string();
    return "number out of range (" + std::string(key) + "=" + std::string(value.substr(0, 40)) + ")";
}

// Empty when the lines hold an object block whose records all end (Objects, End: the
// lines that open and close it); else where the reading stopped and what it expected.
// Walks the records from Pos on to the line EndWord outside every record, as the record
// reader does; true with Pos at that line, false at the end of the lines (Open then
// holds the records still open). Numbers gets the first number that is damage. Work,
// where the walk is part of an opening, is told how far it is (so that an Escape is
// taken and shown at once); the walk ends, false, once the user asked to stop.
bool ScanRecords(TViews Lines, size_t& Pos, std::string_view EndWord, std::vector<uint8_t>& Open,
                 std::string& Numbers, TWork* Work) {
    for (; Pos < Lines.size(); ++Pos) {
        if (Work && (Pos & 4095) == 0 && !Work->Step(int64_t(Pos), int64_t(Lines.size()))) return false;
        // Every word below starts with one of these letters.
        const char first = FirstLetter(Lines[Pos]);
        // The numbered lines of a text record (its end line starts with "E").
        if (!Open.empty() && Open.back() == RecText &&
            (first == 'O' || first == 'H' || first == 'W' || first == 'R' || first == 'A')) {
            if (Numbers.empty()) {
                const std::string bad = BadTextNumber(ReadingForm(Lines[Pos], false));
                if (!bad.empty()) Numbers = "line " + std::to_string(Pos + 1) + ": " + bad;
            }
            continue;
        }
        // The lines of a point or polyline record but its end line: their numbers. A line
        // that starts with another word ("END..." too) is still read for its keys.
        if (!Open.empty() && Open.back() < RecText &&
            (first != 'E' || !Is(ReadingForm(Lines[Pos], false), RecEnds[Open.back()]))) {
            if (Numbers.empty()) {
                const std::string bad = BadRecordNumber(ReadingForm(Lines[Pos], false));
                if (!bad.empty()) Numbers = "line " + std::to_string(Pos + 1) + ": " + bad;
            }
            continue;
        }
        if (first != 'E' && first != 'P' && first != 'T' && first != 'G') continue;
        const bool inText = !Open.empty() && Open.back() == RecText;
        const std::string_view L = ReadingForm(Lines[Pos], false);
        // In a text record only the end line written as such ends it: a text may say anything.
        if (Open.empty() && Is(L, EndWord)) return true;
        if (!Open.empty() && (inText ? TrimRight(L) == RecEnds[RecText] : Is(L, RecEnds[Open.back()]))) {
            Open.pop_back();
        } else if (!inText && (Open.empty() || Open.back() == RecGroup)) {
            for (uint8_t k = 0; k < RecEnds.size(); ++k)
                if (Is(L, RecEnds[k].substr(3))) Open.push_back(k);
        }
    }
    return false;
}

// Empty when the lines hold an object block whose records all end (Objects, End: the
// lines that open and close it) and no record, there or in the technology block the
// reader reads too, holds a number that is damage; else where and what.
std::string StructureProblem(TViews Lines, size_t& Objects, size_t& End, TWork* Work) {
    size_t pos = Objects = FindLine(Lines, 0, "OBJECTS");
    if (pos == Lines.size()) return "line " + std::to_string(pos + 1) + ": expected OBJECTS";
    std::vector<uint8_t> open;
    std::string numbers;
    ++pos;
    if (!ScanRecords(Lines, pos, "ENDOBJECTS", open, numbers, Work))
        // A file cut short says so first; the first bad number is told once the block is whole.
        return "line " + std::to_string(Lines.size() + 1) + ": expected " +
               std::string(open.empty() ? std::string_view("ENDOBJECTS") : RecEnds[open.back()]);
    End = pos;
    if (!numbers.empty()) return numbers;
    // The technology block is read to its end line or the file's end, whatever is open.
    size_t tech = FindLine(Lines, End + 1, "TECH");
    if (tech < Lines.size()) {
        ++tech;
        open.clear();
        ScanRecords(Lines, tech, "ENDTECH", open, numbers, Work);
    }
    return numbers;
}

}  // namespace

void YdfReadRecords(const std::vector<std::string>& Lines, size_t& Pos, const std::string& EndLine,
                    const TYdfReadOptions& Opt, TObjHeader*& First, TObjHeader*& Last, Osy& Min, Osy& Max,
                    bool& MissingFont) {
    const TLineViews views = LineViews(Lines);
    TReader r(views, Opt, Min, Max);
    r.Records(Pos, UpCaseStr(EndLine), First, Last);
    if (r.MissingFont) MissingFont = true;
}

std::string YdfStructureProblem(const std::vector<std::string>& Lines) { return YdfStructureProblem(LineViews(Lines)); }

namespace {

// The job's lines, views of its bytes read once.
struct TJobText {
    TBigLineViews Lines;
    size_t Objects = 0, End = 0;  // the lines that open and close the object block
    TJobLines Sections;           // SectionLines, made once the block is found whole
    // The tool sections' starts among Sections (none until the check finds them).
    std::array<size_t, tsCount> Starts = [] {
        std::array<size_t, tsCount> none;
        none.fill(std::string::npos);
        return none;
    }();
};

TJobLines SectionLines(const TJobText& Job);

// Empty when the tool sections hold only numbers a tool can have; else where and what
// (the line counted in the file, the object block's lines among them), the value told
// read in the job's code page as the reading decides it (Bom: the job began with a
// byte order mark).
std::string ToolSectionsProblem(TJobText& Job, bool Bom) {
    size_t line = 0;
    Job.Sections = SectionLines(Job);
    const TJobLines& lines = Job.Sections;
    Job.Starts = ToolSectionStarts(lines);
    std::string bad = ToolNumberProblem(lines, Job.Starts, line);
    if (bad.empty()) return bad;
    // The code page is decided over the whole job only for a job refused.
    TReadNotes notes;
    ReadInCodePage(notes, TextCodePage(Job.Lines, Bom), Job.Lines, "po uložení je z něj ?", TOthersTold::ByReader);
    bad = ToolNumberProblem(lines, Job.Starts, line, &notes);
    // The section lines leave out those inside the object block.
    if (line > Job.Objects + 1) line += Job.End - Job.Objects - 1;
    return "line " + std::to_string(line) + ": " + bad;
}

// Empty when the job is whole and every number in it, of the records and of the tools,
// is one the reading takes; else where and what. The one rule of what the reading
// refuses: the reader and every check of a job ask it.
std::string JobProblem(TJobText& Job, TWork* Work = nullptr, bool Bom = false) {
    std::string problem = StructureProblem(Job.Lines, Job.Objects, Job.End, Work);
    if (problem.empty()) problem = ToolSectionsProblem(Job, Bom);
    return problem;
}

}  // namespace

std::string YdfStructureProblem(const TLineViews& Lines) {
    TJobText job;
    job.Lines.assign(Lines.begin(), Lines.end());
    return JobProblem(job);
}

namespace {

// A job's bytes with a NUL after them, as a string's: the standard library's reading
// of a number may look for the end of the text it stands in.
struct TJobBytes {
    TBigBytes Buf;
    std::string_view View() const { return Buf.empty() ? std::string_view() : std::string_view(Buf.data(), Buf.size() - 1); }
};

// The file's bytes into Bytes when it exists and is readable; else reported (log line,
// and the message in R) and false.
bool ReadYdfBytes(const std::string& FileName, TJobBytes& Bytes, TReadResult& R) {
    TReadRefusal refusal;
    if (ReadFileBytes(FileName, Bytes.Buf, MaxJobBytes, &refusal)) {
        // A later SAVE asks before it replaces a file another program changed since.
        NoteFileBytes(FileName, std::string_view(Bytes.Buf.data(), Bytes.Buf.size()));
        Bytes.Buf.push_back('\0');
        return true;
    }
    // A missing file keeps its old words; a folder, a device, a FIFO or a file too large
    // is named with the reason.
    if (InspectInputFile(FileName, MaxJobBytes).State == TInputState::Missing) {
        WriteLog("Err:FAILED Load YDF, file not exist");
        R.Problem(Msg[29]);
    } else {
        WriteLog("Err:FAILED Load YDF, " + refusal.Log().substr(4));
        R.Problem(refusal.Text());
    }
    return false;
}

// The line a problem of JobProblem names ("line 7: ..."); 0 when it names none.
int ProblemLine(const std::string& Problem) {
    static constexpr std::string_view Head = "line ";
    if (Problem.compare(0, Head.size(), Head) != 0) return 0;
    int line = 0;
    const char* const b = Problem.data() + Head.size();
    const auto r = std::from_chars(b, Problem.data() + Problem.size(), line);
    return r.ec == std::errc() && r.ptr != b ? line : 0;
}

// The lines of Bytes (the text of FileName) when they are a whole job; else reported
// (log line, and the message in R) and false. False too, with nothing reported, when the
// user asked Work to stop during the check.
bool WholeYdf(const std::string& FileName, std::string_view Bytes, bool Bom, TJobText& Job, TReadResult& R,
              TWork& Work) {
    // Lines end at LF; the reading form drops any other CR.
    Job.Lines = SplitBigLineViews(Bytes);
    const std::string problem = JobProblem(Job, &Work, Bom);
    if (Work.Stopped()) return false;
    if (problem.empty()) return true;
    WriteLog("Err:FAILED Load YDF, " + problem);
    R.Problem("Soubor nelze přečíst, není to úplný soubor YDF (" + problem + "):\r\n" + FileName,
              ProblemLine(problem));
    return false;
}

// The lines the section readers get: every line but those inside the object block,
// which are the records' alone (a drawing of millions of lines is not copied for
// readers that look for a few words).
TJobLines SectionLines(const TJobText& Job) {
    TJobLines out;
    out.reserve(Job.Lines.size() - (Job.End - Job.Objects - 1));
    for (size_t i = 0; i < Job.Lines.size(); ++i) {
        if (i == Job.Objects + 1) i = Job.End;
        out.emplace_back(Job.Lines[i]);
    }
    return out;
}

// Whether the job begins with the line its writer writes first ("Ver=..."): only then are
// the lines and sections that writer always writes missed when they are not there.
bool WriterHeader(const TBigLineViews& Lines) {
    for (const std::string_view l : Lines) {
        const size_t b = l.find_first_not_of(' ');
        if (b == std::string_view::npos) continue;
        return SameUpper(l.substr(b, 4), "VER=");
    }
    return false;
}

// Whether the line, after its indent, starts with two ASCII letters.
bool TwoLettersFirst(std::string_view L) {
    size_t b = 0;
    while (b < L.size() && L[b] == ' ') ++b;
    const auto letter = [](char C) { return uint8_t((C | 0x20) - 'a') < 26; };
    return L.size() - b >= 2 && letter(L[b]) && letter(L[b + 1]);
}

// Lines between the job's sections that are none of the job's own (a section's start
// word misspelled, "SETPU"): each run of them told at its first line, with the section
// words that end a run. The sections' own lines are their readers'; the object block is
// the records'.
void StrayLinesBetweenSections(const TJobText& Job, TReadNotes& Notes) {
    static constexpr std::pair<std::string_view, std::string_view> Sections[] = {
        {"SETUP", "ENDSETUP"}, {"TOOLS", "ENDTOOLS"}, {"CAMOPLIST", "ENDCAMOPLIST"},
        {"TECH", "ENDTECH"},   {"PLUNGES", "ENDPLUNGES"}, {"OUTS", "ENDOUTS"}};
    std::string_view end;  // the end word of the section the lines are in
    size_t runFirst = 0, runLast = 0;
    bool run = false;
    auto tellRun = [&] {
        if (!run) return;
        run = false;
        const std::string lines = runLast > runFirst ? "řádky " + std::to_string(runFirst + 1) + "–" +
                                                           std::to_string(runLast + 1) + " vynechány"
                                                     : "řádek vynechán";
        Notes.Add(runFirst + 1, Notes.Quoted(Job.Lines[runFirst]) + " nerozpoznán: " + lines);
    };
    for (size_t i = 0; i < Job.Lines.size(); ++i) {
        if (i == Job.Objects) {
            tellRun();
            end = {};
            i = Job.End;
            continue;
        }
        // Inside a section only the section words count, every one of them letters alone:
        // a line whose key does not start with two letters ("T1Pruchod5Hloubka=0.0", nearly
        // every line of a job's TOOLS section) is none of them.
        if (!end.empty() && !TwoLettersFirst(Job.Lines[i])) continue;
        // The line's key: before "=", or the whole line, without spaces around it.
        const TKeyValue kv = SplitKeyValue(Job.Lines[i], JobKeyForm);
        const std::string_view key = kv.Key;
        const bool value = kv.HasValue;
        if (!value && !end.empty() && SameUpper(key, end)) {
            end = {};
            continue;
        }
        bool start = false;
        for (const auto& [s, e] : Sections)
            if (!value && SameUpper(key, s)) {
                tellRun();
                end = e;
                start = true;
            }
        if (start || !end.empty()) continue;
        // The writer's header and last line, and empty lines.
        if (key.empty() || (value && (SameUpper(key, "VER") || SameUpper(key, "DATE") || SameUpper(key, "TIME"))) ||
            (!value && SameUpper(key, "EOF")))
            continue;
        if (!run) runFirst = i;
        runLast = i;
        run = true;
    }
    tellRun();
}

// At most the first Max bytes of a line of UTF-8, without its indent, cut between characters.
std::string_view Utf8Head(std::string_view L, size_t Max) {
    const size_t b = L.find_first_not_of(' ');
    L = b == std::string_view::npos ? std::string_view() : L.substr(b);
    if (L.size() <= Max) return L;
    while (Max > 0 && (uint8_t(L[Max]) & 0xC0) == 0x80) --Max;
    return L.substr(0, Max);
}

// The one message of what the reading took otherwise than the file holds it, of a file a
// text editor saved in UTF-8 (its texts were read as such), and of lines that UTF-8 would
// read otherwise in a file read in the code page; the log lines of all.
void TellNotes(const std::string& FileName, const TReadNotes& Notes, const TTextCodePage& Code,
               const TBigLineViews& Lines, TReadResult& R) {
    std::string text;
    int line = 0;
    if (Notes.Utf8) {
        WriteLog("Sys:Load YDF, texts read as UTF-8");
        text = "Soubor " + FileName +
               " uložil textový editor v kódování UTF-8: texty a názvy jsou přečteny v UTF-8 (uložení je zapíše v "
               "kódování programu, Windows-1250).";
    } else if (!Code.Others.empty()) {
        // Read as the program writes them; an editor's UTF-8 would have made them too.
        const size_t first = Code.Others.front(), more = Code.Others.size() - 1;
        line = int(first + 1);
        WriteLog("Sys:Load YDF, read in the code page, " + std::to_string(Code.Others.size()) +
                 " lines read otherwise as UTF-8, the first at line " + std::to_string(line));
        const std::string_view l = Utf8Head(Lines[first], 60);
        text = "Soubor " + FileName +
               " je přečten v kódování programu (Windows-1250), jak ho program ukládá. Řádek " + std::to_string(line) +
               (more == 0 ? "" : more == 1 ? " (a 1 další)" : " (a " + std::to_string(more) + " další)") +
               " by v kódování UTF-8 zněl jinak: „" + std::string(l) + "“ místo „" + Cp1250ToUtf8(std::string(l)) +
               "“. Uložil-li soubor textový editor v kódování UTF-8, uložte ho tam v UTF-8 s BOM a otevřete znovu.";
    }
    if (!Notes.Empty()) {
        const std::vector<TReadNote> notes = Notes.Sorted();
        line = int(notes.front().Line);
        WriteLog("Err:Load YDF, " + std::to_string(notes.size()) + " places not read as written, the first at line " +
                 std::to_string(line));
        text += std::string(text.empty() ? "Soubor " + FileName : "\r\nSoubor") +
                " nebyl přečten celý tak, jak byl uložen. Ostatní je načteno; místo toho, co nešlo přečíst:\r\n" +
                Notes.Text();
        R.Damaged = true;
    }
    if (!text.empty()) R.Problem(text, line);
}

// The layer tools a job read holds; null for none.
TToolArr* JobTools(TYdfJob& J) {
    if (J.ToolsInCfg && J.Cfg) return &J.Cfg->G.Tool;
    return J.Tools.get();
}

// The reading of LoadYdfFile from the job's bytes on (the start line logged): the job's
// sections into Job, its records into R, nothing of the open job changed.
bool LoadYdfJob(const std::string& FileName, std::string_view Bytes, const TYdfLoadOptions& O, TReadResult& R,
                TYdfJob& Job, const TJobSections& S) {
    const bool Tools = O.Tools, Cfg = O.Cfg, Outs = O.Outs, Plunges = O.Plunges, Tech = O.Tech, Ops = O.Ops;
    // Shown from the split into lines on (the first part of the bar); the records'
    // reading tells how far it is. Escape is offered only where it stops the reading.
    TWork work("OPEN", O.EscapeStops);
    work.Phase(0, 25);
    TReadNotes notes;
    const bool bom = TakeUtf8Bom(Bytes);
    TJobText job;
    // An empty file and UTF-16 text are said to be so, not a job cut short.
    if (!TextToRead(FileName, Bytes, "YDF", R, true)) {
        WriteLog("Sys:Load YDF End");
        return false;
    }
    auto stopped = [&] {
        R.Drop();
        R.Stopped = true;
        Job = TYdfJob{};
        WriteLog("Usr:Load YDF stopped");
        WriteLog("Sys:Load YDF End");
        return false;
    };
    if (!WholeYdf(FileName, Bytes, bom, job, R, work)) {
        if (work.Stopped()) return stopped();
        WriteLog("Sys:Load YDF End");
        return false;
    }
    work.Phase(25, 100);
    if (O.EscapeStops && work.Stopped()) return stopped();
    R.Min = Osy{1000000, 1000000};
    R.Max = Osy{-1000000, -1000000};
    // Every section reader gets the lines the check made once.
    const TJobLines& lines = job.Sections;
    // The tool sections' starts, found by the check in one pass. The readers of the
    // technology, the plunges and the outputs get the lines from their section's start on
    // (each would look for its start word from the top); the tools' reader gets them from
    // the top.
    const std::array<size_t, tsCount>& starts = job.Starts;
    const auto from = [&](TToolSection K) {
        return starts[K] == std::string::npos ? TJobLines()
                                              : TJobLines(lines.begin() + std::ptrdiff_t(starts[K] - 1), lines.end());
    };
    const bool toolsThere = starts[tsTools] != std::string::npos;
    notes.Whole = WriterHeader(job.Lines);
    StrayLinesBetweenSections(job, notes);
    const TTextCodePage code = TextCodePage(job.Lines, bom);
    ReadInCodePage(notes, code, job.Lines, "v textech výkresu a po uložení je z něj ?", TOthersTold::ByReader);
    // A section the writer always writes that is not there leaves what it holds as it was.
    auto missing = [&](bool Read, bool There, const char* Section, const char* Kept) {
        if (Read && !There && notes.Whole) notes.Add(0, std::string("chybí oddíl ") + Section + ": " + Kept);
    };
    missing(Tools && S.LoadMillset, toolsThere, "TOOLS", "nástroje hladin zůstaly, jak byly");
    missing(Cfg, SectionStart(lines, "SETUP") != std::string::npos, "SETUP", "nastavení zůstala, jak byla");
    missing(Ops && S.FileToCamOps, SectionStart(lines, "CAMOPLIST") != std::string::npos, "CAMOPLIST",
            "výkres nemá obráběcí operace");
    missing(Tech && S.LoadToolTech, starts[tsTech] != std::string::npos, "TECH", "řezné podmínky nástrojů zůstaly, jak byly");
    missing(Plunges && S.LoadToolPlunges, starts[tsPlunges] != std::string::npos, "PLUNGES",
            "zápichy nástrojů zůstaly, jak byly");
    missing(Outs && S.LoadToolOuts, starts[tsOuts] != std::string::npos, "OUTS", "výstupy nástrojů zůstaly, jak byly");
    // The sections go into the job being read, each starting from the open job's own (the
    // operations from none when the job read replaces it).
    Job = TYdfJob{};
    // The settings hold a copy of the open job's tools: the tools read go there when the
    // settings are read too.
    if (Cfg) Job.Cfg = std::make_unique<TCfgRecord>();
    if (Tools || Tech || Plunges || Outs) {
        if (Job.Cfg) Job.ToolsInCfg = true;
        else Job.Tools = std::make_unique<TToolArr>(Glob.Tool);
    }
    TToolArr* const tools = JobTools(Job);
    if (Tools) Job.Common = std::make_unique<TSpolParObr>(Glob.SpolParObr);
    // The tools' reader gets the lines from the top, so that a line it names is the file's
    // line (the section stands before the object block in every job a save writes).
    if (Tools && S.LoadMillset) S.LoadMillset(FileName, toolsThere ? lines : TJobLines(), notes, *tools, *Job.Common);
    if (Cfg) JobLinesToCfg(FileName, lines, *Job.Cfg, &notes);
    // The settings the rest of the reading goes by: the file's where it brings them.
    const TGlob& settings = Job.Cfg ? Job.Cfg->G : Glob;
    // The file's operations follow those of the job; its links and sub-operations name
    // them by their number in the file. Without them the file's links name nothing here.
    int opBase = 0, opsRead = 0;
    if (Ops) {
        Job.Ops = std::make_unique<TOpList>();
        if (O.Replaces) ClearOpList(*Job.Ops);
        else *Job.Ops = OpList;
        opBase = std::clamp<int>(Job.Ops->CamCnt, 0, MaxCamOps);
        if (S.FileToCamOps) S.FileToCamOps(FileName, lines, notes, *Job.Ops, settings.AutoLayNum);
        opsRead = std::clamp<int>(Job.Ops->CamCnt, 0, MaxCamOps) - opBase;
        for (int i = opBase; i < opBase + opsRead; ++i) {
            int& master = Job.Ops->Cam[i].MasterOp;
            if (master >= 0) master = master < opsRead ? master + opBase : -1;
        }
    }
    if (Tech && S.LoadToolTech) S.LoadToolTech(FileName, from(tsTech), notes, *tools);
    if (Plunges && S.LoadToolPlunges) S.LoadToolPlunges(FileName, from(tsPlunges), notes, *tools);
    if (Outs && S.LoadToolOuts) S.LoadToolOuts(FileName, from(tsOuts), notes, *tools);

    // The outlines of texts are made to the coordinate tolerance, whatever the filter.
    const TExactBuild exact;
    TYdfReadOptions opt;
    opt.OpLinks = Ops;
    opt.Ops = Job.Ops.get();
    opt.LinkBase = opBase;
    opt.LinkCount = opsRead;
    opt.EscapeStops = O.EscapeStops;
    opt.GroupLayer = settings.LayerDraw;
    TReader reader(job.Lines, opt, R.Min, R.Max, &notes);
    // A character a text's font cannot draw would vanish from the engraving unseen: the
    // texts' build notes it.
    TTextLacks lacks;
    // The structure check found the block.
    size_t pos = job.Objects + 1;
    reader.Records(pos, "ENDOBJECTS", R.First, R.Last);
    pos = FindLine(job.Lines, pos, "TECH");
    if (pos < job.Lines.size() && !reader.Stopped) {
        ++pos;
        // Records there stand among the lines of another section.
        reader.StrayLinesTold = false;
        reader.Records(pos, "ENDTECH", R.First, R.Last);
    }
    if (reader.Stopped) return stopped();
    if (reader.GroupsCut) {
        const std::string n = std::to_string(reader.GroupsCut), depth = std::to_string(MaxGroupDepth);
        WriteLog("Err:Load YDF, " + n + " groups nested deeper than " + depth + " levels dissolved, the first at line " +
                 std::to_string(reader.FirstCutLine));
        R.Problem("Skupiny vnořené hlouběji než " + depth + " úrovní byly zrušeny (" + n + ", první na řádku " +
                      std::to_string(reader.FirstCutLine) + "); jejich objekty jsou ve skupinách " + depth +
                      ". úrovně.\r\n" + FileName,
                  int(reader.FirstCutLine));
    }
    if (reader.MissingFont) {
        WriteLog("Err:Missing font, using YF01.shp");
        R.Problem(Msg[35] + "\r\n" + Msg[36]);
    }
    if (lacks.Any()) R.Problem(lacks.Told());
    notes.Locate(job.Lines);
    TellNotes(FileName, notes, code, job.Lines, R);
    WriteLog("Sys:Load YDF End");
    return true;
}

// The job's sections read put in at once, the job's own dropped: the tools moved in, not
// swapped (the array is large, and nothing keeps the job's own).
void PutInAtOnce(TYdfJob& Job) {
    const int32_t undo = Glob.MaxUndo;
    if (TToolArr* const tools = JobTools(Job)) {
        Glob.Tool = std::move(*tools);
        Job.Tools.reset();
        Job.ToolsInCfg = false;
    }
    SwapYdfJob(Job);
    if (Glob.MaxUndo != undo) MainWindow().UndoSizeChanged();
}

}  // namespace

void SwapYdfJob(TYdfJob& J) {
    if (TToolArr* const tools = JobTools(J)) std::swap(Glob.Tool, *tools);
    if (J.Common) std::swap(Glob.SpolParObr, *J.Common);
    if (J.Cfg) SwapCfg(*J.Cfg);
    if (J.Ops) {
        std::swap(OpList, *J.Ops);
        // The picker's hint window is the window's, not the job's.
        std::swap(OpList.HintWin, J.Ops->HintWin);
    }
    // The operations panel lists by the kinds the settings show.
    RefreshOpsPanel();
}

bool LoadYdfFile(const std::string& FileName, const TYdfLoadOptions& Options, TReadResult& R, TYdfJob& Job) {
    WriteLog("Sys:Load YDF Start (" + FileName + ")");
    // The file's bytes fill the first part of the bar, the job read from them the rest.
    TWork work("OPEN", Options.EscapeStops);
    work.Phase(0, 15);
    TJobBytes bytes;
    if (!ReadYdfBytes(FileName, bytes, R)) {
        WriteLog("Sys:Load YDF End");
        return false;
    }
    work.Phase(15, 100);
    return LoadYdfJob(FileName, bytes.View(), Options, R, Job, JobSections());
}

bool LoadYdfFile(const std::string& FileName, const TYdfLoadOptions& Options, TReadResult& R) {
    TYdfJob job;
    if (!LoadYdfFile(FileName, Options, R, job)) return false;
    PutInAtOnce(job);
    return true;
}

bool LoadYdfText(const std::string& FileName, std::string_view Bytes, const TYdfLoadOptions& Options,
                 TReadResult& R, const TJobSections& Sections) {
    WriteLog("Sys:Load YDF Start (" + FileName + ")");
    TYdfLoadOptions o = Options;
    o.EscapeStops = false;
    TYdfJob job;
    if (!LoadYdfJob(FileName, Bytes, o, R, job, Sections)) return false;
    PutInAtOnce(job);
    return true;
}
