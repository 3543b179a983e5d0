// The DXF reader. The file is read as group pairs in one pass: text styles from the
// TABLES section, block definitions from BLOCKS, the drawing from ENTITIES. Every
// definition and the drawing keep their objects and block references in file order;
// references are resolved when the file has been read whole, so blocks may be defined
// in any order, and nothing reaches the drawing unless the file ended properly.
#include <algorithm>
#include <bitset>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Builder.h"
#include "core/DrawRange.h"
#include "core/Entity.h"
#include "core/FontChoice.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/IntFont.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/UniLang.h"
#include "core/WorkProgress.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniGroup.h"
#include "core/UniLog.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "core/UniText.h"
#include "formats/DxfPairs.h"
#include "formats/ImportKind.h"
#include "formats/ImportRead.h"
#include "formats/ImportStop.h"
#include "formats/ReadResult.h"
#include "formats/TextBytes.h"
#include "formats/UniDXF.h"

namespace {

constexpr Extended DegToRad = GeomPi / 180;
// Error lines written to the log; further ones are only counted.
constexpr int MaxErrorLines = 20;

// Millimetres per unit of a $INSUNITS code; 0 for unitless or unknown codes.
Extended DxfUnitToMm(int32_t U) {
    switch (U) {
        case 1: return 25.4L;               // inches
        case 2: return 304.8L;              // feet
        case 3: return 1609344.0L;          // miles
        case 4: return 1;                   // millimetres
        case 5: return 10;                  // centimetres
        case 6: return 1000;                // metres
        case 7: return 1000000;             // kilometres
        case 8: return 25.4e-6L;            // microinches
        case 9: return 25.4e-3L;            // mils
        case 10: return 914.4L;             // yards
        case 11: return 1e-7L;              // angstroms
        case 12: return 1e-6L;              // nanometres
        case 13: return 1e-3L;              // microns
        case 14: return 100;                // decimetres
        case 15: return 10000;              // decametres
        case 16: return 100000;             // hectometres
        default: return 0;
    }
}

// The Czech name of a $INSUNITS unit for the import message.
std::string DxfUnitName(int32_t U) {
    static const char* const Names[] = {"", "palce", "stopy", "míle", "milimetry", "centimetry", "metry", "kilometry",
                                        "mikropalce", "mily", "yardy", "angstromy", "nanometry", "mikrometry",
                                        "decimetry", "dekametry", "hektometry"};
    return U >= 1 && U <= 16 ? Names[U] : std::to_string(U);
}

// The diameter sign: the program's stroke fonts draw it at this code (a font file's
// shape of U+2205 is loaded there), where the code page holds no sign a text needs.
constexpr char DiameterCode = '\xA4';
// The most characters a text holds.
constexpr size_t TextMaxChars = 255;

// How the strings of a file come into the program's 8-bit text, and what they could
// not keep: a character the code page lacks, and the diameter sign in a TrueType text
// (its face is reached through the code page, which has no such sign), become "?".
struct TTextCoding {
    bool Utf8 = false;      // files of 2007 and later hold their strings in UTF-8
    bool TrueType = false;  // the text being read is drawn with a TrueType face
    std::string Lacked;     // the characters kept as "?" (UTF-8, each once, a blank between)
    int Diameters = 0;      // diameter signs kept as "?"
    // The diameter sign in the text being read.
    char Diameter() {
        if (!TrueType) return DiameterCode;
        ++Diameters;
        return '?';
    }
    // The 8-bit text of a string as the file holds it, "\U+XXXX" escapes decoded.
    std::string Decode(std::string_view Raw);

private:
    // One character (UTF-8) onto Out.
    void Put(const std::string& U, std::string& Out);
};

void TTextCoding::Put(const std::string& U, std::string& Out) {
    if (U == "\xE2\x88\x85" || U == "\xE2\x8C\x80") {  // the empty set and the diameter sign
        Out += Diameter();
        return;
    }
    const std::string b = Utf8ToCp1250(U);
    if (b.size() == 1 && (b[0] != '?' || U == "?")) {
        Out += b;
        return;
    }
    Out += '?';
    if (Lacked.find(U) == std::string::npos) Lacked += (Lacked.empty() ? "" : " ") + U;
}

// The length of the UTF-8 character at S[I], 0 when the bytes there are none.
size_t Utf8Length(std::string_view S, size_t I) {
    const uint8_t c = uint8_t(S[I]);
    const size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || I + n > S.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((uint8_t(S[I + k]) & 0xC0) != 0x80) return 0;
    return n;
}

std::string Utf8Of(uint32_t Cp) {
    std::string u;
    if (Cp < 0x80) {
        u += char(Cp);
    } else if (Cp < 0x800) {
        u += char(0xC0 | (Cp >> 6));
        u += char(0x80 | (Cp & 0x3F));
    } else {
        u += char(0xE0 | (Cp >> 12));
        u += char(0x80 | ((Cp >> 6) & 0x3F));
        u += char(0x80 | (Cp & 0x3F));
    }
    return u;
}

std::string TTextCoding::Decode(std::string_view S) {
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size();) {
        // Code points written as "\U+XXXX" by writers that keep to an 8-bit code page.
        if (S[i] == '\\' && i + 6 < S.size() && (S[i + 1] == 'U' || S[i + 1] == 'u') && S[i + 2] == '+') {
            uint32_t cp = 0;
            size_t k = i + 3;
            for (; k < i + 7 && std::isxdigit(static_cast<unsigned char>(S[k])); ++k)
                cp = cp * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(S[k])) ? S[k] - '0' : (S[k] | 32) - 'a' + 10);
            if (k == i + 7) {
                // A surrogate alone is no character.
                Put(cp >= 0xD800 && cp <= 0xDFFF ? std::string("\xEF\xBF\xBD") : Utf8Of(cp), out);
                i = k;
                continue;
            }
        }
        if (!Utf8 || uint8_t(S[i]) < 0x80) {
            out += S[i++];
            continue;
        }
        const size_t n = Utf8Length(S, i);
        // Bytes that are no UTF-8 are no character: the replacement sign names them.
        Put(n ? std::string(S.substr(i, n)) : std::string("\xEF\xBF\xBD"), out);
        i += n ? n : 1;
    }
    return out;
}

// The text a CAD user sees for the control codes of TEXT ("%%d", "%%c", "%%p", "%%u",
// "%%o", "%%nnn") and of MTEXT (paragraphs, hard blanks, format groups such as
// "{\fArial|b0;...}", "\A1;", "\H2.5;", stacked fractions). An engraver would cut the
// codes themselves otherwise. S and the result are 8-bit text.
std::string DxfTextCodes(const std::string& S, bool Multi, TTextCoding& Coding) {
    static const std::string Degree = Utf8ToCp1250("\xC2\xB0"), PlusMinus = Utf8ToCp1250("\xC2\xB1");
    std::string out;
    out.reserve(S.size());
    for (size_t i = 0; i < S.size(); ++i) {
        const char c = S[i];
        if (c == '%' && i + 2 < S.size() && S[i + 1] == '%') {
            const char k = char(std::tolower(static_cast<unsigned char>(S[i + 2])));
            if (k == 'd') { out += Degree; i += 2; continue; }
            if (k == 'p') { out += PlusMinus; i += 2; continue; }
            if (k == 'c') { out += Coding.Diameter(); i += 2; continue; }
            if (k == 'u' || k == 'o' || k == 'k') { i += 2; continue; }  // under-, over-, strike-through
            if (k == '%') { out += '%'; i += 2; continue; }
            if (std::isdigit(static_cast<unsigned char>(k))) {
                size_t j = i + 2;
                int code = 0;
                while (j < S.size() && j < i + 5 && std::isdigit(static_cast<unsigned char>(S[j]))) code = code * 10 + (S[j++] - '0');
                if (code > 0 && code < 256) out += char(code);
                i = j - 1;
                continue;
            }
        }
        if (!Multi) {
            out += c;
            continue;
        }
        if (c == '{' || c == '}') continue;
        if (c != '\\' || i + 1 >= S.size()) {
            out += c;
            continue;
        }
        const char k = S[i + 1];
        if (k == 'P' || k == '~' || k == 'X') {
            out += ' ';
            ++i;
        } else if (k == '\\' || k == '{' || k == '}') {
            out += k;
            ++i;
        } else if (std::strchr("LlOoKkN", k)) {
            ++i;  // toggles without an argument
        } else if (k == 'S') {
            // A stacked fraction "\Sa^b;" reads "a/b".
            const size_t end = S.find(';', i + 2);
            std::string frac = S.substr(i + 2, end == std::string::npos ? std::string::npos : end - i - 2);
            for (char& f : frac)
                if (f == '^' || f == '#') f = '/';
            out += frac;
            i = end == std::string::npos ? S.size() : end;
        } else if (std::strchr("AaCcFfHhQqTtWwp", k)) {
            const size_t end = S.find(';', i + 2);  // a format code with its argument
            i = end == std::string::npos ? S.size() : end;
        } else {
            out += c;
        }
    }
    return out;
}

struct TStyle {
    std::string Name, File;
    Extended Height = 0, Width = 1, Oblique = 0;
};

// A block reference, resolved after the whole file was read.
struct TInsert {
    std::string Name;
    uint8_t Layer = LayerOrig;
    Osy P;
    Extended Sx = 1, Sy = 1, Rot = 0;  // rotation in degrees
    // An array of copies: columns and rows, and their spacing along the reference's own
    // axes (turned with it, not scaled).
    int32_t Cols = 1, Rows = 1;
    Extended ColStep = 0, RowStep = 0;
    // The x and y axes of the reference's own plane (its extrusion direction by the
    // arbitrary-axis rule) as seen from above: (1,0), (0,1) for +z; (-1,0), (0,1) for -z;
    // and where its elevation (the insertion point's z) lifts that plane, seen from above.
    Osy Ax{1, 0}, Ay{0, 1}, Up{0, 0};
    int32_t Line = 0;
    bool Layer0 = false;  // on layer "0": its own layer is the one it is inserted with
};

// One object or one block reference, in file order.
struct TItem {
    TObjHeader* Obj = nullptr;
    int32_t Insert = -1;
    bool Piece = false;  // made from a LINE or an ARC: a piece of a chain
    int32_t Entity = 0;  // which entity of the file made it
    // On layer "0", which inside a block stands for the layer of the reference that
    // inserts it (a fixture's clamp block goes onto the clamp layer it is inserted on).
    bool Layer0 = false;
};

// A block definition, or the drawing itself.
struct TBlock {
    std::string Name;
    Osy Base;
    TObjHeader *First = nullptr, *Last = nullptr;  // the definition's own objects
    std::vector<TItem> Items;
    std::vector<TInsert> Inserts;
    bool Active = false;  // being expanded or counted: a reference to it now is a loop
    std::map<std::string, int> Skipped;  // entities of its own that are not imported
};

struct TVertex {
    Osy P;
    Extended Bulge = 0;
};

// The plane an entity is drawn in, its object coordinate system: the extrusion direction
// (codes 210, 220, 230) and the elevation, the height of the plane above the origin
// along that direction. Its points go into the drawing by the arbitrary-axis rule, seen
// from above; the drawing's own plane (+z) leaves them where they are.
struct TOcs {
    Extended Nx = 0, Ny = 0, Nz = 1, Z = 0;
};

bool OcsAxes(Extended Nx, Extended Ny, Extended Nz, Osy& Ax, Osy& Ay);

// How far the plane lies from the drawing's, seen from above: its elevation along its
// direction. The direction has a length (OcsAxes took it).
Osy OcsLift(const TOcs& O) {
    const Extended n = std::sqrt(O.Nx * O.Nx + O.Ny * O.Ny + O.Nz * O.Nz);
    return Osy{O.Z * O.Nx / n, O.Z * O.Ny / n};
}

bool ToWorld(TObjHeader*& P, const Osy& Ax, const Osy& Ay, TObjHeader*& F, TObjHeader*& L);

class TDxfReader {
public:
    explicit TDxfReader(std::string_view Bytes) : Cur(Bytes) {
        TStyle standard;
        standard.Name = "STANDARD";
        standard.File = "YF01";
        Styles.push_back(standard);
        StyleIdx["STANDARD"] = 0;
    }
    ~TDxfReader() {
        for (TBlock& b : Blocks) FreeObjList(b.First, b.Last);
        FreeObjList(Model.First, Model.Last);
    }

    void Read();
    // Moves the drawing's objects and resolved references to Out; Escape there sets
    // Stopped with Out holding a part.
    void Resolve(TObjHeader*& OutFirst, TObjHeader*& OutLast);

    bool SawEof = false;
    // A section began: the file is a DXF (cut short when it has no EOF).
    bool SawSection = false;
    // The user stopped the reading (Escape while its progress was shown).
    bool Stopped = false;
    bool MissingFont = false;
    bool TooMany = false;
    // Millimetres per drawing unit from $INSUNITS; 0 when the file declares no unit.
    // Fixed once blocks or entities begin: their vertex filter was taken in that unit,
    // and a unit declared later would scale segments the filter never saw as such.
    Extended UnitScale = 0;
    int32_t Units = 0;
    bool UnitFixed = false;
    // Texts whose style names no font, or is not in the file, given the default font.
    int NoFontTexts = 0;
    // Texts narrower than the program draws (a width factor below 0.1), given width 1.
    int NarrowTexts = 0;
    // Entities of the drawing beyond the drawing's range, left out: how many, and the
    // lines of the first ones.
    int FarCount = 0;
    std::vector<int32_t> FarLines;
    int32_t LastLine() const { return Cur.LineNo(); }
    int ErrorCount = 0;
    // Entities not imported, counted as the user loses them: once per reference of the
    // block that holds them.
    std::map<std::string, int> Skipped;

    void Error(int32_t Line, const std::string& What) {
        if (++ErrorCount <= MaxErrorLines) WriteLog("Err:DXF line " + std::to_string(Line) + ": " + What);
    }
    // An error about a value: What, then the value's first 40 characters and ")". Only
    // the logged ones are put into words (a damaged file may have millions).
    void ValueError(int32_t Line, const char* What, std::string_view Raw) {
        if (ErrorCount < MaxErrorLines) Error(Line, What + std::string(DxfTrim(Raw).substr(0, 40)) + ")");
        else ++ErrorCount;
    }
    // Entities of the drawing left out for a group code they cannot be drawn without:
    // how many, and the first ones for the user ("CIRCLE na řádku 12 (kód 40)").
    int IncompleteCount = 0;
    std::vector<std::string> Incomplete;
    // How texts are decoded, and what they lost: the line of the first text that kept a
    // character as "?", and of the first TrueType text that could not hold a diameter sign.
    TTextCoding Coding;
    int32_t LackedLine = 0, DiameterLine = 0;
    // Texts longer than a text holds, cut to TextMaxChars: how many, and the first ones
    // for the user ("TEXT na řádku 12 (400 znaků)").
    int LongTexts = 0;
    std::vector<std::string> LongNamed;

private:
    // ---- pairs and numbers ----
    // Reads the pairs of one entity or table record up to the next code 0 (handed back),
    // calling Take for each; false when the record is to be dropped. With Plane, the
    // codes of the entity's plane go there instead: its extrusion direction (210, 220,
    // 230) and its elevation (code Elevation: 30, a light-weight polyline's 38).
    template <class F>
    bool Fields(F&& Take, TOcs* Plane = nullptr, int32_t Elevation = 30) {
        bool ok = true;
        TDxfPair p;
        Seen.reset();
        while (Cur.Next(p)) {
            if (p.Code == 0) {
                Cur.Unget(p);
                break;
            }
            if (p.Code >= 0 && p.Code < int32_t(Seen.size())) Seen.set(size_t(p.Code));
            if (p.Code == DxfBadCode) {
                Error(p.Line, "group code is not an integer");
                ok = false;
                continue;
            }
            if (p.Code == 67) {
                int32_t v = 0;
                Paper = DxfInt(p.Raw, v) && v == 1;
            }
            Extended* plane = !Plane                ? nullptr
                              : p.Code == Elevation ? &Plane->Z
                              : p.Code == 210       ? &Plane->Nx
                              : p.Code == 220       ? &Plane->Ny
                              : p.Code == 230       ? &Plane->Nz
                                                    : nullptr;
            if (!(plane ? Num(p, *plane) : Take(p))) ok = false;
        }
        return ok;
    }
    // The group codes of the record Fields read last (of those DXF defines, 0..1071).
    std::bitset<1072> Seen;
    // Whether the record Fields read last holds every one of Codes, which the entity
    // Kind cannot be drawn without. Missing one, it is not guessed at: the caller leaves
    // the entity out, and it is named with its line (not in paper space, which is no part
    // of the drawing). Part: the part of the entity that lacks them (a polyline's
    // VERTEX), in the log's words and the user's, and its line.
    struct TPart {
        const char* Log;
        const char* User;
        int32_t Line;
    };
    [[nodiscard]] bool Has(std::initializer_list<int32_t> Codes, const char* Kind, int32_t Line, const TPart* Part = nullptr) {
        std::string missing;
        int n = 0;
        for (const int32_t c : Codes)
            if (!Seen.test(size_t(c))) {
                missing += (missing.empty() ? "" : ", ") + std::to_string(c);
                ++n;
            }
        if (!missing.empty()) NameIncomplete(Kind, Line, missing, n > 1, Part);
        return missing.empty();
    }
    void NameIncomplete(const char* Kind, int32_t Line, const std::string& Missing, bool Several,
                        const TPart* Part = nullptr) {
        if (Paper) return;
        WriteLog("Err:DXF line " + std::to_string(Part ? Part->Line : Line) + ": " + Kind +
                 (Part ? " of line " + std::to_string(Line) + ", " + Part->Log : std::string()) +
                 " without group code " + Missing + ", left out");
        if (++IncompleteCount <= MaxErrorLines)
            Incomplete.push_back(std::string(Kind) + " na řádku " + std::to_string(Line) +
                                 (Part ? std::string(": ") + Part->User + " na řádku " + std::to_string(Part->Line) : "") +
                                 (Several ? " bez kódů " : " bez kódu ") + Missing);
    }
    [[nodiscard]] bool Num(const TDxfPair& P, Extended& V) {
        bool range = false;
        if (DxfNumber(P.Raw, V, range)) return true;
        ValueError(P.Line + 1, range ? "number out of range (" : "not a number (", P.Raw);
        return false;
    }
    [[nodiscard]] bool Int(const TDxfPair& P, int32_t& V) {
        if (DxfInt(P.Raw, V)) return true;
        ValueError(P.Line + 1, "not an integer (", P.Raw);
        return false;
    }
    uint8_t Layer(std::string_view Raw) {
        const std::string name = ReadDxfLine(Raw);
        OnLayer0 = name == "0";
        auto it = LayerCache.find(name);
        if (it == LayerCache.end()) it = LayerCache.emplace(name, DxfLayerToLayer(name)).first;
        return it->second;
    }

    // ---- tables and sections ----
    void Style();
    void BeginBlock();
    void Entity(const std::string& Kind, TBlock& B);

    // ---- entities ----
    void Point(TBlock& B);
    void Line(TBlock& B);
    void Circle(TBlock& B);
    void Arc(TBlock& B);
    void Polyline(TBlock& B);
    void LwPolyline(TBlock& B);
    void Text(TBlock& B, bool Multi);
    // The 8-bit text of an entity's string Raw, drawn in a TrueType face or not: decoded,
    // cut before a NUL, its control codes made what they show, at most TextMaxChars
    // long. What it could not keep is noted with the entity's line.
    std::string TextOf(const std::string& Raw, bool Multi, bool TrueType);
    void Insert(TBlock& B);
    void MakePline(TBlock& B, uint8_t Layer, const std::vector<TVertex>& V, bool Closed, const TOcs& Ocs);
    // Records the objects appended to B since Before as items, placed from the entity's
    // plane Ocs into the drawing; Piece: they are pieces of a chain. An entity whose plane
    // stands upright on the drawing's is seen edge-on: it is left out and counted.
    void Made(TBlock& B, TObjHeader* Before, const TOcs& Ocs = {}, bool Piece = false);
    bool Place(TBlock& B, TObjHeader* Before, const TOcs& Ocs);
    // Joins the pieces of B that follow one another end to start into chains.
    void JoinChains(TBlock& B);
    int32_t EntitySerial = 0;
    bool OnLayer0 = true;    // the entity being read lies on layer "0" (the default)
    int32_t EntityLine = 0;  // the line of the entity being read
    std::string EntityKind;  // its name
    // The vertex filter: a length in millimetres, the file counts in its own unit.
    Extended VertexTol() const {
        return std::max<Extended>(Glob.InputFiltr / (UnitScale > 0 ? UnitScale : 1), CoordTol);
    }

    // ---- references ----
    // ByBlock: the layer the objects on layer "0" take (the inserting reference's).
    void Expand(int32_t K, uint8_t Override, uint8_t ByBlock, TObjHeader*& F, TObjHeader*& L, int32_t Depth);
    void InsertInto(const TInsert& Ins, uint8_t Override, uint8_t ByBlock, TObjHeader*& F, TObjHeader*& L,
                    int32_t Depth);
    // Calls Do with each copy of the array Ins: the reference moved by its column and row
    // along its own turned axes, row by row, the columns of a row in order. Each copy
    // counts against the limits of one read; an array over them stops the read.
    template <class F>
    void EachCopy(const TInsert& Ins, F&& Do) {
        if (int64_t(Ins.Cols) * Ins.Rows == 1) return Do(Ins);
        if (int64_t(Ins.Cols) * Ins.Rows > DxfMaxObjects - Records) {
            TooMany = true;
            return;
        }
        const Extended c = std::cos(Ins.Rot * DegToRad), s = std::sin(Ins.Rot * DegToRad);
        TInsert one = Ins;
        for (int32_t j = 0; j < Ins.Rows && !TooMany; ++j)
            for (int32_t i = 0; i < Ins.Cols && !TooMany; ++i) {
                const Extended dx = i * Ins.ColStep, dy = j * Ins.RowStep;
                one.P = Osy{Ins.P.x + dx * c - dy * s, Ins.P.y + dx * s + dy * c};
                if ((i || j) && ++Records > DxfMaxObjects) TooMany = true;
                else Do(one);
            }
    }

    TDxfCursor Cur;
    std::vector<TStyle> Styles;
    std::unordered_map<std::string, int32_t> StyleIdx;
    std::vector<TBlock> Blocks;
    std::unordered_map<std::string, int32_t> BlockIdx;
    TBlock Model;
    TBlock* Defining = nullptr;  // the block whose entities are being read
    std::unordered_map<std::string, uint8_t> LayerCache;
    bool Paper = false;  // the entity being read lies in paper space (code 67 = 1)
    int64_t Records = 0;  // records made, and references expanded, against DxfMaxObjects
    int64_t Vertices = 0, Bytes = 0;  // what those records hold, against the other limits

    // Counts a record made or copied, members of a group included; false when the
    // read is over one of its limits.
    bool Count(const TObjHeader* P) {
        Bytes += P->Size;
        if (P->Type == ObjPline) Vertices += PlineSegCount(P);
        if (P->Type == ObjGroup)
            for (const TObjHeader* m = static_cast<const TGroupRec*>(P)->First; m; m = m->Next) Count(m);
        if (Vertices > DxfMaxVertices || Bytes > DxfMaxBytes) TooMany = true;
        return !TooMany;
    }
};

// ---- texts ----

// ---- the pass over the file ----

void TDxfReader::Read() {
    enum class TSec { None, Header, Tables, Blocks, Entities, Other } sec = TSec::None;
    TDxfPair p;
    // Nothing read joins the drawing before the end, so the reading can stop anywhere.
    TWork work("IMPORT");
    uint32_t marks = 0;
    while (!TooMany && Cur.Next(p)) {
        if (p.Code == DxfBadCode) {
            Error(p.Line, "group code is not an integer");
            continue;
        }
        // The pass over the file fills the first half of the bar, the objects made the rest.
        if (p.Code == 0 && (++marks & 1023) == 0 && !work.Step(int64_t(Cur.Offset()), 2 * int64_t(Cur.Size()))) {
            Stopped = true;
            return;
        }
        if (p.Code != 0) {
            if (sec == TSec::Header && p.Code == 9 && DxfIs(p.Raw, "$ACADVER")) {
                TDxfPair v;
                if (Cur.Next(v) && v.Code == 1)
                    Coding.Utf8 = ReadDxfLine(v.Raw) >= "AC1021";
                else
                    Cur.Unget(v);
            }
            if (sec == TSec::Header && !UnitFixed && p.Code == 9 && DxfIs(p.Raw, "$INSUNITS")) {
                TDxfPair v;
                int32_t u = 0;
                if (Cur.Next(v) && v.Code == 70 && DxfInt(v.Raw, u)) {
                    Units = u;
                    UnitScale = DxfUnitToMm(u);
                } else {
                    Cur.Unget(v);
                }
            }
            continue;
        }
        const std::string kw = ReadDxfLine(p.Raw);
        if (kw == "EOF") {
            SawEof = true;
            break;
        }
        if (kw == "SECTION") {
            SawSection = true;
            TDxfPair n;
            if (!Cur.Next(n)) break;
            if (n.Code != 2) {
                Cur.Unget(n);
                continue;
            }
            const std::string name = ReadDxfLine(n.Raw);
            sec = name == "HEADER"     ? TSec::Header
                  : name == "TABLES"   ? TSec::Tables
                  : name == "BLOCKS"   ? TSec::Blocks
                  : name == "ENTITIES" ? TSec::Entities
                                       : TSec::Other;
            if (sec == TSec::Blocks || sec == TSec::Entities) UnitFixed = true;
            continue;
        }
        if (kw == "ENDSEC") {
            sec = TSec::None;
            Defining = nullptr;
            continue;
        }
        if (sec == TSec::Tables && kw == "STYLE") {
            Style();
        } else if (sec == TSec::Blocks) {
            if (kw == "BLOCK")
                BeginBlock();
            else if (kw == "ENDBLK")
                Defining = nullptr;
            else if (Defining)
                Entity(kw, *Defining);
        } else if (sec == TSec::Entities) {
            Entity(kw, Model);
        }
    }
}

void TDxfReader::Style() {
    TStyle s;
    bool mirror = false;
    const bool ok = Fields([&](const TDxfPair& p) {
        int32_t i = 0;
        switch (p.Code) {
            case 2: s.Name = ReadDxfLine(p.Raw); return true;
            case 3: s.File = ReadDxfLine(p.Raw); return true;
            case 40: return Num(p, s.Height);
            case 41: return Num(p, s.Width);
            case 50: return Num(p, s.Oblique);
            case 71: mirror = Int(p, i) && i; return true;
            default: return true;
        }
    });
    if (!ok || s.Name.empty() || int32_t(Styles.size()) >= DxfMaxStyles) return;
    // A width a writer left at zero is none; a narrow one is judged at each text.
    if (s.Width <= 0) s.Width = 1;
    // The font file's name without folder and extension.
    const size_t slash = s.File.find_last_of("\\/");
    if (slash != std::string::npos) s.File.erase(0, slash + 1);
    const size_t dot = s.File.find('.');
    if (dot != std::string::npos) s.File.erase(dot);
    StyleIdx.emplace(s.Name, int32_t(Styles.size()));  // the first of a name is found
    Styles.push_back(s);
}

void TDxfReader::BeginBlock() {
    TBlock b;
    Fields([&](const TDxfPair& p) {
        switch (p.Code) {
            case 2: b.Name = ReadDxfLine(p.Raw); return true;
            case 10: return Num(p, b.Base.x);
            case 20: return Num(p, b.Base.y);
            default: return true;
        }
    });
    Defining = nullptr;
    if (int32_t(Blocks.size()) >= DxfMaxBlocks) {
        Error(Cur.LineNo(), "too many blocks");
        return;
    }
    BlockIdx.emplace(b.Name, int32_t(Blocks.size()));  // the first of a name is found
    Blocks.push_back(std::move(b));
    Defining = &Blocks.back();
}

void TDxfReader::Entity(const std::string& Kind, TBlock& B) {
    Paper = false;
    OnLayer0 = true;
    EntityLine = Cur.LineNo();
    EntityKind = Kind.substr(0, 40);
    // Told by the length first: a name is compared with one or two kinds, not all.
    switch (Kind.size()) {
        case 0: return;
        case 3:
            if (Kind == "ARC") return Arc(B);
            break;
        case 4:
            if (Kind == "LINE") return Line(B);
            if (Kind == "TEXT") return Text(B, false);
            break;
        case 5:
            if (Kind == "POINT") return Point(B);
            if (Kind == "MTEXT") return Text(B, true);
            break;
        case 6:
            if (Kind == "CIRCLE") return Circle(B);
            if (Kind == "INSERT") return Insert(B);
            // The closing records of polylines and attributes carry nothing on their own.
            if (Kind == "SEQEND" || Kind == "VERTEX") return;
            break;
        case 8:
            if (Kind == "POLYLINE") return Polyline(B);
            break;
        case 10:
            if (Kind == "LWPOLYLINE") return LwPolyline(B);
            break;
        default: break;
    }
    Fields([](const TDxfPair&) { return true; });
    // Paper space (title blocks, viewports) is not part of the drawing.
    if (!Paper) ++B.Skipped[Kind.substr(0, 40)];
}

bool TDxfReader::Place(TBlock& B, TObjHeader* Before, const TOcs& Ocs) {
    if (Ocs.Nx == 0 && Ocs.Ny == 0 && Ocs.Nz > 0) return true;
    Osy ax, ay;
    // A direction of no length names no plane: the drawing's own is taken.
    if (!OcsAxes(Ocs.Nx, Ocs.Ny, Ocs.Nz, ax, ay)) return true;
    const Osy up = OcsLift(Ocs);
    for (TObjHeader* p = Before ? Before->Next : B.First; p; p = p->Next) {
        if (!ToWorld(p, ax, ay, B.First, B.Last)) return false;
        if (up.x != 0 || up.y != 0) MoveObj(p, up);
    }
    return true;
}

void TDxfReader::Made(TBlock& B, TObjHeader* Before, const TOcs& Ocs, bool Piece) {
    const bool edgeOn = !Paper && !Place(B, Before, Ocs);
    if (Paper || edgeOn) {
        // Paper space: made and dropped, the drawing is model space only.
        for (TObjHeader* p = Before ? Before->Next : B.First; p;) {
            TObjHeader* next = p->Next;
            DeleteObj(p, B.First, B.Last);
            p = next;
        }
        if (edgeOn) ++B.Skipped[EntityKind + " (v rovině kolmé k výkresu)"];
        return;
    }
    // An entity of the drawing itself beyond the drawing's range is left out alone,
    // before it can join a chain with entities that lie within it.
    if (&B == &Model) {
        const Extended unit = UnitScale > 0 ? UnitScale : 1;
        bool far = false;
        for (TObjHeader* p = Before ? Before->Next : B.First; p && !far; p = p->Next) {
            Osy a, b;
            EnvelopeObj(p, a, b);
            far = !InDrawRange(Osy{a.x * unit, a.y * unit}) || !InDrawRange(Osy{b.x * unit, b.y * unit});
        }
        if (far) {
            for (TObjHeader* p = Before ? Before->Next : B.First; p;) {
                TObjHeader* next = p->Next;
                DeleteObj(p, B.First, B.Last);
                p = next;
            }
            if (FarLines.size() < MaxErrorLines) FarLines.push_back(EntityLine);
            ++FarCount;
            return;
        }
    }
    for (TObjHeader* p = Before ? Before->Next : B.First; p; p = p->Next) {
        B.Items.push_back(TItem{p, -1, Piece, EntitySerial, OnLayer0});
        if (++Records > DxfMaxObjects) TooMany = true;
        Count(p);
    }
}

// ---- entities ----

// P replaced by the polyline in the builder unless Same (the builder is then emptied):
// the object that stands in P's place.
TObjHeader* ReplaceBuilt(TObjHeader* P, TObjHeader*& F, TObjHeader*& L, bool Same) {
    if (Same) {
        ResetBuilder();
        return P;
    }
    TObjHeader *nf = nullptr, *nl = nullptr;
    TObjHeader* q = MakeObj(P->Layer, nf, nl);
    if (!q) return P;
    q->Flags = P->Flags;
    ReplaceObj(P, q, F, L);
    return q;
}

// A polyline P of the list F..L through the vertex filter Tol, replaced when the filter
// drops a vertex (by a point when none is left): the object that stands in its place.
TObjHeader* RefilterPline(TObjHeader* P, TObjHeader*& F, TObjHeader*& L, Extended Tol) {
    if (P->Type != ObjPline) return P;
    const int32_t n = PlineSegCount(P);
    const TPlineSeg* g = PlineSegs(P);
    StartObj(AsPline(P)->S);
    int32_t kept = 0;
    for (int32_t i = 0; i < n; ++i) kept += AddSeg(g[i].E, g[i].Alfa, Tol);
    return ReplaceBuilt(P, F, L, kept == n);
}

// Lines, circles and arcs meet the vertex filter as the polylines of the file do: they
// are written as polylines, and read again they must not lose a vertex.
void RefilterMade(TBlock& B, TObjHeader* Before, Extended Tol) {
    for (TObjHeader* p = Before ? Before->Next : B.First; p;) {
        TObjHeader* next = p->Next;
        RefilterPline(p, B.First, B.Last, Tol);
        p = next;
    }
}

void TDxfReader::Point(TBlock& B) {
    uint8_t layer = LayerOrig;
    Osy p;
    if (!Fields([&](const TDxfPair& f) {
            switch (f.Code) {
                case 8: layer = Layer(f.Raw); return true;
                case 10: return Num(f, p.x);
                case 20: return Num(f, p.y);
                default: return true;
            }
        }) ||
        !Has({10, 20}, "POINT", EntityLine))
        return;
    TObjHeader* before = B.Last;
    EnPoint.Add(p, layer, B.First, B.Last);
    Made(B, before);
}

void TDxfReader::Line(TBlock& B) {
    uint8_t layer = LayerOrig;
    Osy s, e;
    if (!Fields([&](const TDxfPair& f) {
            switch (f.Code) {
                case 8: layer = Layer(f.Raw); return true;
                case 10: return Num(f, s.x);
                case 20: return Num(f, s.y);
                case 11: return Num(f, e.x);
                case 21: return Num(f, e.y);
                default: return true;
            }
        }) ||
        !Has({10, 20, 11, 21}, "LINE", EntityLine))
        return;
    TObjHeader* before = B.Last;
    EnPline.LineAdd(s, e, layer, B.First, B.Last);
    // The vertex filter runs along the chain the line belongs to (JoinChains).
    ++EntitySerial;
    Made(B, before, {}, true);
}

void TDxfReader::Circle(TBlock& B) {
    uint8_t layer = LayerOrig;
    Osy c;
    Extended r = 0;
    TOcs o;
    if (!Fields([&](const TDxfPair& f) {
            switch (f.Code) {
                case 8: layer = Layer(f.Raw); return true;
                case 10: return Num(f, c.x);
                case 20: return Num(f, c.y);
                case 40: return Num(f, r);
                default: return true;
            }
        }, &o) ||
        !Has({10, 20, 40}, "CIRCLE", EntityLine))
        return;
    if (r < CoordTol) return;
    TObjHeader* before = B.Last;
    EnPline.CircleAdd(c, r, layer, B.First, B.Last);
    RefilterMade(B, before, VertexTol());
    Made(B, before, o);
}

void TDxfReader::Arc(TBlock& B) {
    uint8_t layer = LayerOrig;
    Osy c;
    Extended r = 0, a1 = 370, a2 = 370;
    TOcs o;
    if (!Fields([&](const TDxfPair& f) {
            switch (f.Code) {
                case 8: layer = Layer(f.Raw); return true;
                case 10: return Num(f, c.x);
                case 20: return Num(f, c.y);
                case 40: return Num(f, r);
                case 50: return Num(f, a1);
                case 51: return Num(f, a2);
                default: return true;
            }
        }, &o) ||
        !Has({10, 20, 40, 50, 51}, "ARC", EntityLine))
        return;
    if (r < CoordTol) return;
    // Angles written beyond a turn, or negative, name the same directions.
    for (Extended* a : {&a1, &a2})
        if (*a > 360 || *a < 0) {
            *a = std::fmod(*a, Extended(360));
            if (*a < 0) *a += 360;
        }
    if (a1 == a2) return;
    Extended incl = a2 - a1;
    if (incl < 0) incl += 360;
    auto At = [&](Extended Deg) { return Osy{c.x + r * std::cos(Deg * DegToRad), c.y + r * std::sin(Deg * DegToRad)}; };
    TObjHeader* before = B.Last;
    if (incl > 180) {
        // Two arcs: one segment of a polyline turns less than half a circle.
        const Extended mid = a1 + incl / 2;
        EnPline.ArcAdd(At(a1), At(mid), incl / 2 * DegToRad, layer, B.First, B.Last);
        EnPline.ArcAdd(At(mid), At(a2), incl / 2 * DegToRad, layer, B.First, B.Last);
    } else {
        EnPline.ArcAdd(At(a1), At(a2), incl * DegToRad, layer, B.First, B.Last);
    }
    ++EntitySerial;
    Made(B, before, o, true);
}

// Starts the builder at Start and adds Segs through the vertex filter Tol, the last end
// kept where it is: a short last line moves the kept end there, a short last arc is
// kept. So the filter opens no gap at the end and leaves no point where there was a
// line. Only lines between lines are merged: an arc keeps its angle only over its own
// chord, so neither an arc nor a line it starts from or that follows a kept arc is
// dropped (a small S of two half circles would become one half circle of twice the
// size). The same rule then keeps all of what it made when the polyline is read again.
void FilterAlong(const Osy& Start, const std::vector<TPlineSeg>& Segs, Extended Tol) {
    StartObj(Start);
    const auto arc = [&Segs](size_t K) { return K < Segs.size() && std::fabs(Segs[K].Alfa) > CoordTol; };
    for (size_t k = 0; k < Segs.size(); ++k) {
        const int32_t kept = BuildSegCount();
        const bool afterArc = kept > 0 && std::fabs(BuildSegs()[kept - 1].Alfa) > CoordTol;
        const Extended tol = arc(k) || arc(k + 1) || afterArc ? std::min(Tol, Extended(CoordTol)) : Tol;
        if (AddSeg(Segs[k].E, Segs[k].Alfa, tol) || k + 1 < Segs.size()) continue;
        const int32_t n = BuildSegCount();
        if (n > 0 && std::fabs(BuildSegs()[n - 1].Alfa) <= CoordTol && std::fabs(Segs[k].Alfa) <= CoordTol)
            BuildSegs()[n - 1].E = Segs[k].E;
        else
            AddSeg(Segs[k].E, Segs[k].Alfa, 0);
    }
}

namespace {

Osy EndOf(TObjHeader* P) { return PlineSegCount(P) ? PlineSegs(P)[PlineSegCount(P) - 1].E : AsPline(P)->S; }

// How far apart two ends are, as the vertex filter measures: the larger axis difference.
Extended Gap(const Osy& A, const Osy& B) { return std::max(std::fabs(A.x - B.x), std::fabs(A.y - B.y)); }

}  // namespace

// Outlines drawn as runs of short lines and arcs (fonts, cutting programs) keep their
// shape: the pieces that meet are joined first, then the vertex filter merges short
// pieces inside the chain, never moving the chain's ends, so that no gap opens and no
// piece longer than the coordinate tolerance becomes a point.
void TDxfReader::JoinChains(TBlock& B) {
    const Extended tol = VertexTol();
    std::vector<TItem> out;
    out.reserve(B.Items.size());
    for (size_t i = 0; i < B.Items.size();) {
        const TItem it = B.Items[i];
        if (!it.Obj || !it.Piece || it.Obj->Type != ObjPline) {
            out.push_back(it);
            ++i;
            continue;
        }
        std::vector<TObjHeader*> run{it.Obj};
        size_t j = i + 1;
        for (; j < B.Items.size(); ++j) {
            TObjHeader* n = B.Items[j].Obj;
            if (!n || !B.Items[j].Piece || n->Type != ObjPline || n->Layer != it.Obj->Layer ||
                B.Items[j].Layer0 != it.Layer0)
                break;
            // The nearest of the ends that meet decides which way the piece runs.
            const Osy end = EndOf(run.back());
            const Osy f0 = AsPline(run[0])->S;
            const Extended d[4] = {Gap(AsPline(n)->S, end), Gap(EndOf(n), end),
                                   run.size() == 1 ? Gap(AsPline(n)->S, f0) : Extended(1e300),
                                   run.size() == 1 ? Gap(EndOf(n), f0) : Extended(1e300)};
            int best = 0;
            for (int k = 1; k < 4; ++k)
                if (d[k] < d[best]) best = k;
            if (d[best] > tol) break;
            if (best == 1 || best == 3) EnPline.ChangeDir(n);
            if (best >= 2) EnPline.ChangeDir(run[0]);
            run.push_back(n);
        }
        std::vector<TPlineSeg> segs;
        for (TObjHeader* p : run)
            for (int32_t k = 0; k < PlineSegCount(p); ++k) segs.push_back(PlineSegs(p)[k]);
        // One entity alone (an arc made of two halves) stays as the file reads it.
        bool several = false;
        for (size_t k = i; k + 1 < j; ++k) several = several || B.Items[k].Entity != B.Items[k + 1].Entity;
        if (!several) {
            for (size_t k = i; k < j; ++k) out.push_back(B.Items[k]);
            i = j;
            continue;
        }
        ResetBuilder();
        FilterAlong(AsPline(run[0])->S, segs, tol);
        TObjHeader* made = MakeObj(it.Obj->Layer, B.First, B.Last);
        if (!made) {
            for (size_t k = i; k < j; ++k) out.push_back(B.Items[k]);
            i = j;
            continue;
        }
        made->Flags = it.Obj->Flags;
        for (TObjHeader* p : run) DeleteObj(p, B.First, B.Last);
        out.push_back(TItem{made, -1, true, it.Entity, it.Layer0});
        i = j;
    }
    B.Items.swap(out);
}

void TDxfReader::MakePline(TBlock& B, uint8_t Layer, const std::vector<TVertex>& V, bool Closed, const TOcs& Ocs) {
    if (V.empty()) return;
    // The vertex filter is a length in millimetres; the file counts in its own unit.
    const Extended tol = VertexTol();
    std::vector<TPlineSeg> segs;
    for (size_t i = 1; i < V.size(); ++i) segs.push_back(TPlineSeg{4 * std::atan(V[i - 1].Bulge), V[i].P});
    if (Closed) segs.push_back(TPlineSeg{4 * std::atan(V.back().Bulge), V[0].P});
    FilterAlong(V[0].P, segs, tol);
    TObjHeader* before = B.Last;
    MakeObj(Layer, B.First, B.Last);
    Made(B, before, Ocs);
}

void TDxfReader::Polyline(TBlock& B) {
    uint8_t layer = LayerOrig;
    int32_t flags = 0;
    TOcs o;
    // Its elevation is code 30: 10 and 20 are always 0.
    bool ok = Fields([&](const TDxfPair& f) {
        switch (f.Code) {
            case 8: layer = Layer(f.Raw); return true;
            case 70: return Int(f, flags);
            default: return true;
        }
    }, &o);
    std::vector<TVertex> v;
    TDxfPair p;
    const int32_t line = EntityLine;
    while (Cur.Next(p)) {
        if (p.Code != 0 || !DxfIs(p.Raw, "VERTEX")) break;
        TVertex x;
        int32_t vflags = 0;
        // A vertex without its place leaves its polyline out: a vertex guessed at
        // would bend it through a point the file does not hold.
        const bool vok = Fields([&](const TDxfPair& f) {
            switch (f.Code) {
                case 10: return Num(f, x.P.x);
                case 20: return Num(f, x.P.y);
                case 42: return Num(f, x.Bulge);
                case 70: return Int(f, vflags);
                default: return true;
            }
        });
        const TPart vertex{"VERTEX", "VERTEX", p.Line + 1};
        if (vok && ok && !Has({10, 20}, "POLYLINE", line, &vertex)) ok = false;
        // Control points of a spline-fit polyline are not on its path.
        if (vok && ok && !(vflags & 16)) v.push_back(x);
        if (!vok) ok = false;
    }
    if (p.Code == 0 && DxfIs(p.Raw, "SEQEND"))
        Fields([](const TDxfPair&) { return true; });
    else
        Cur.Unget(p);
    if (flags & (16 | 64)) {
        if (!Paper) ++B.Skipped["POLYLINE (mesh)"];
        return;
    }
    // A 3D polyline gives its vertices in the drawing's own coordinates.
    if (flags & 8) o = TOcs{};
    if (ok) MakePline(B, layer, v, flags & 1, o);
}

void TDxfReader::LwPolyline(TBlock& B) {
    uint8_t layer = LayerOrig;
    int32_t flags = 0;
    TOcs o;
    std::vector<TVertex> v;
    // Each vertex is its 10 and then its 20: a vertex without either is none the file
    // holds, and the polyline is not drawn through a guess. The first such: the line of
    // the code it has, and the code it lacks.
    int32_t at = 0, last10 = 0;
    const char* lacks = nullptr;
    const auto lack = [&](int32_t Line, const char* Code) {
        if (lacks) return;
        at = Line;
        lacks = Code;
    };
    bool y = true;
    if (!Fields([&](const TDxfPair& f) {
            if (f.Code == 10) {
                if (!y) lack(last10, "20");
                v.emplace_back();
                y = false;
                last10 = f.Line;
            } else if (f.Code == 20) {
                if (y) lack(f.Line, "10");
                y = true;
            }
            switch (f.Code) {
                case 8: layer = Layer(f.Raw); return true;
                case 70: return v.empty() ? Int(f, flags) : true;
                case 10: return Num(f, v.back().P.x);
                case 20: return v.empty() || Num(f, v.back().P.y);
                case 42: return v.empty() || Num(f, v.back().Bulge);
                default: return true;
            }
        }, &o, 38) ||
        !Has({10}, "LWPOLYLINE", EntityLine))
        return;
    if (!y) lack(last10, "20");
    if (lacks) {
        const TPart vertex{lacks[0] == '2' ? "vertex of code 10" : "vertex of code 20",
                           lacks[0] == '2' ? "vrchol s kódem 10" : "vrchol s kódem 20", at};
        NameIncomplete("LWPOLYLINE", EntityLine, lacks, false, &vertex);
        return;
    }
    MakePline(B, layer, v, flags & 1, o);
}

void TDxfReader::Text(TBlock& B, bool Multi) {
    // A multi-line text longer than 250 characters comes in chunks (code 3) before its
    // last part (code 1): the text is all of them in order.
    std::string text, chunks, style = "STANDARD";
    uint8_t layer = LayerOrig;
    Osy p1, p2, dir;
    bool has11 = false, has21 = false;
    Extended h = 0, w = 0, rot = 0, slant = 0;
    TOcs o;
    bool hasH = false, hasW = false, hasSlant = false, hasRot = false;
    int32_t f71 = Multi ? 7 : 0, f72 = 0, f73 = 0;
    if (!Fields([&](const TDxfPair& f) {
            switch (f.Code) {
                case 1: text.assign(f.Raw); return true;
                case 3:
                    if (Multi) chunks.append(f.Raw);
                    return true;
                case 7: style = ReadDxfLine(f.Raw); return true;
                case 8: layer = Layer(f.Raw); return true;
                case 10: return Num(f, p1.x);
                case 20: return Num(f, p1.y);
                case 11: has11 = true; return Num(f, Multi ? dir.x : p2.x);
                case 21: has21 = true; return Num(f, Multi ? dir.y : p2.y);
                case 40: hasH = true; return Num(f, h);
                case 41: hasW = !Multi; return Multi || Num(f, w);
                case 50: hasRot = true; return Num(f, rot);
                case 51: hasSlant = !Multi; return Multi || Num(f, slant);
                case 71: return Int(f, f71);
                case 72: return Multi || Int(f, f72);
                case 73: return Multi || Int(f, f73);
                default: return true;
            }
        }, &o))
        return;
    // Its height may come from its style: a text without either is no text of a size.
    const auto st0 = StyleIdx.find(style);
    const bool styleHeight = st0 != StyleIdx.end() && Styles[st0->second].Height > 0;
    const char* kind = Multi ? "MTEXT" : "TEXT";
    if (!(styleHeight ? Has({1, 10, 20}, kind, EntityLine) : Has({1, 10, 20, 40}, kind, EntityLine))) return;
    // A style the file does not define still leaves its text: the text gets the default
    // font, as one of a style without a font file does, and the user is told.
    static const TStyle Undefined;
    auto st = StyleIdx.find(style);
    const TStyle& S = st == StyleIdx.end() ? Undefined : Styles[st->second];
    // A style without a font file still has a text: it gets the default font.
    const bool noFont = S.File.empty();

    ParText& T = WorkText;
    T.Justify = 0;
    const std::string shp = S.File + ".SHP";
    if (noFont) {
        T.JmFontu = IntFontName;
        if (!Paper) ++NoFontTexts;
    } else if (FindFont(shp) >= 0) {
        T.JmFontu = shp;
    } else {
        bool found = false;
        if (!Multi)
            for (const std::string& name : ChoosableFonts())
                if (UpCaseStr(name) == UpCaseStr(S.File)) {
                    T.JmFontu = name;
                    T.Justify = JustifyTrueType;
                    found = true;
                    break;
                }
        if (!found) {
            T.JmFontu = IntFontName;
            MissingFont = true;
        }
    }
    T.Text = TextOf(Multi ? chunks + text : text, Multi, (T.Justify & JustifyTrueType) != 0);
    T.Vyska = hasH ? h : S.Height;
    T.WidthFactor = hasW ? w : S.Width;
    if (T.WidthFactor < 0.1) {
        // Narrower than the program draws: taken as 1, which the user is told (a factor
        // left at zero is none, not narrow).
        if (T.WidthFactor > 0 && !Paper) ++NarrowTexts;
        T.WidthFactor = 1;
    }
    T.Zkos = (Multi || !hasSlant ? S.Oblique : slant) * DegToRad;
    // Without a rotation a multi-line text may give its direction as a vector.
    if (Multi && !hasRot && has11 && has21 && (dir.x != 0 || dir.y != 0))
        T.Rotate = NormAngleOf(std::atan2(dir.y, dir.x));
    else
        T.Rotate = NormAngleOf(rot * DegToRad);
    T.MirrorY = false;
    T.Origin = p1;
    uint8_t just = 0;
    if (Multi) {
        static const uint8_t ByAttachment[10] = {0, 6, 7, 8, 3, 4, 5, 0, 1, 2};
        if (f71 >= 1 && f71 <= 9) just = ByAttachment[f71];
    } else {
        if (f71 & 4) T.MirrorY = true;
        if (f71 & 2) {
            T.MirrorY = !T.MirrorY;
            T.Rotate = NormAngleOf(T.Rotate + GeomPi);
        }
        if (has11 && has21) {
            const int v = f73 >= 1 && f73 <= 3 ? f73 - 1 : 0;
            const int hz = f72 >= 0 && f72 <= 2 ? f72 : 0;
            just = uint8_t(3 * v + hz);
            if (f73 == 0 && f72 == 4) just += 4;
            if (f73 == 0 && f72 == 5) {
                just = 1;
                p2 = Osy{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
            }
            T.Origin = p2;
        }
    }
    T.Justify |= just;
    T.AdrGroup = nullptr;
    TObjHeader* before = B.Last;
    EnText.Add(layer, B.First, B.Last, false);
    // A multi-line text gives its point in the drawing's own coordinates; seen from below
    // it is mirrored, as it always was.
    Made(B, before, Multi ? TOcs{0, 0, o.Nz < 0 ? Extended(-1) : Extended(1), 0} : o);
}

std::string TDxfReader::TextOf(const std::string& Raw, bool Multi, bool TrueType) {
    const size_t lacked = Coding.Lacked.size();
    const int diameters = Coding.Diameters;
    Coding.TrueType = TrueType;
    std::string text = Coding.Decode(Raw);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) text.erase(nul);
    // "^" before the letter 0xC0 stands for the character 0x80.
    std::string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool caret = text[i] == '^' && i + 1 < text.size() && text[i + 1] == '\xC0';
        clean += caret ? (Multi ? '?' : '\x80') : text[i];
        i += caret;
    }
    text.swap(clean);
    text = DxfTextCodes(text, Multi, Coding);
    if (Paper) {
        // Paper space is no part of the drawing: what its texts lose is not told.
        Coding.Lacked.resize(lacked);
        Coding.Diameters = diameters;
    } else {
        if (Coding.Lacked.size() != lacked && !LackedLine) LackedLine = EntityLine;
        if (Coding.Diameters != diameters && !DiameterLine) DiameterLine = EntityLine;
    }
    if (text.size() > TextMaxChars) {
        // A text holds no more: the rest is not drawn, and the user learns which text lost it.
        if (!Paper && ++LongTexts <= MaxErrorLines)
            LongNamed.push_back(std::string(Multi ? "MTEXT" : "TEXT") + " na řádku " + std::to_string(EntityLine) + ": " +
                                std::to_string(text.size()) + " znaků");
        text.resize(TextMaxChars);
    }
    return text;
}

// The plane's x and y axes, seen from above, of the extrusion direction (Nx, Ny, Nz)
// by the arbitrary-axis rule; false for a direction of zero length.
bool OcsAxes(Extended Nx, Extended Ny, Extended Nz, Osy& Ax, Osy& Ay) {
    const Extended n = std::sqrt(Nx * Nx + Ny * Ny + Nz * Nz);
    if (!(n > 1e-12L) || !std::isfinite(n)) return false;
    Nx /= n, Ny /= n, Nz /= n;
    Extended ax, ay, az;
    if (std::fabs(Nx) < 1.0L / 64 && std::fabs(Ny) < 1.0L / 64)
        ax = Nz, ay = 0, az = -Nx;  // world y cross N
    else
        ax = -Ny, ay = Nx, az = 0;  // world z cross N
    const Extended a = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= a, ay /= a, az /= a;
    Ax = Osy{ax, ay};
    Ay = Osy{Ny * az - Nz * ay, Nz * ax - Nx * az};  // N cross Ax
    return true;
}

void TDxfReader::Insert(TBlock& B) {
    TInsert ins;
    ins.Line = Cur.LineNo();
    TOcs o;
    if (!Fields([&](const TDxfPair& f) {
            switch (f.Code) {
                case 2: ins.Name = ReadDxfLine(f.Raw); return true;
                case 8: ins.Layer = Layer(f.Raw); return true;
                case 10: return Num(f, ins.P.x);
                case 20: return Num(f, ins.P.y);
                case 41: return Num(f, ins.Sx);
                case 42: return Num(f, ins.Sy);
                case 50: return Num(f, ins.Rot);
                case 70: return Int(f, ins.Cols);
                case 71: return Int(f, ins.Rows);
                case 44: return Num(f, ins.ColStep);
                case 45: return Num(f, ins.RowStep);
                default: return true;
            }
        }, &o))
        return;
    if (!Has({2, 10, 20}, "INSERT", ins.Line) || ins.Name.empty() || Paper) return;
    if (ins.Cols < 1 || ins.Rows < 1) {
        // No column or no row is none a writer means: that count is taken as one, as
        // the reference alone has.
        Error(ins.Line, "block reference with " + std::to_string(ins.Cols) + " columns and " + std::to_string(ins.Rows) +
                            " rows (" + ins.Name + "), taken as at least 1");
        ins.Cols = std::max<int32_t>(ins.Cols, 1);
        ins.Rows = std::max<int32_t>(ins.Rows, 1);
    }
    if (std::fabs(ins.Sx) < 1e-9 || std::fabs(ins.Sy) < 1e-9) {
        Error(ins.Line, "block reference with scale 0 (" + ins.Name + ")");
        return;
    }
    if (!OcsAxes(o.Nx, o.Ny, o.Nz, ins.Ax, ins.Ay)) {
        Error(ins.Line, "block reference without an extrusion direction (" + ins.Name + ")");
        return;
    }
    ins.Up = OcsLift(o);
    ins.Layer0 = OnLayer0;
    B.Items.push_back(TItem{nullptr, int32_t(B.Inserts.size())});
    B.Inserts.push_back(std::move(ins));
}

// ---- references ----

void SetObjLayer(TObjHeader* P, uint8_t Layer) {
    if (P->Type == ObjGroup)
        EnGroup.ChangeLayer(P, Layer);
    else
        P->Layer = Layer;
}

void TDxfReader::Expand(int32_t K, uint8_t Override, uint8_t ByBlock, TObjHeader*& F, TObjHeader*& L,
                        int32_t Depth) {
    Blocks[K].Active = true;
    for (const auto& [Kind, N] : Blocks[K].Skipped) Skipped[Kind] += N;
    for (const TItem& it : Blocks[K].Items) {
        if (TooMany || ++Records > DxfMaxObjects) {
            TooMany = true;
            break;
        }
        if (it.Obj) {
            // Counted before it is copied: a reference bomb stops before the memory runs out.
            if (!Count(it.Obj)) break;
            if (TObjHeader* c = CopyIdentObj(it.Obj, F, L)) {
                c->Flags &= ~FlagSelected;
                if (Override)
                    SetObjLayer(c, Override);
                else if (it.Layer0)
                    SetObjLayer(c, ByBlock);
            }
        } else {
            EachCopy(Blocks[K].Inserts[it.Insert], [&](const TInsert& One) { InsertInto(One, Override, ByBlock, F, L, Depth + 1); });
        }
    }
    Blocks[K].Active = false;
}

// From a plane (its axes Ax, Ay seen from above) to the drawing: the 2 x 2 map whose
// columns are the plane's axes, taken apart into a mirror (a plane seen from below), a
// turn, a scale along two axes and a second turn. Exact for lines and points of any
// extrusion (arcs of a tilted plane come as arcs along their ellipse); the identity for
// +z. False, P untouched, for a plane that stands upright: seen edge-on, it has no area.
bool ToWorld(TObjHeader*& P, const Osy& Ax, const Osy& Ay, TObjHeader*& F, TObjHeader*& L) {
    Extended a = Ax.x, b = Ay.x, c = Ax.y, d = Ay.y;
    if (b == 0 && c == 0 && d == 1 && (a == 1 || a == -1)) {
        if (a < 0) MirrorObj(P, Osy{0, 0}, Osy{0, 1});  // seen from below
        return true;
    }
    const bool mirror = a * d - b * c < 0;
    if (mirror) b = -b, d = -d;
    const Extended E = (a + d) / 2, Fm = (a - d) / 2, G = (c + b) / 2, H = (c - b) / 2;
    const Extended Q = std::hypot(E, H), R = std::hypot(Fm, G);
    const Extended s1 = Q + R, s2 = Q - R;
    if (!(s2 > 1e-9L)) return false;
    if (mirror) MirrorObj(P, Osy{0, 0}, Osy{1, 0});
    const Extended a1 = std::atan2(G, Fm), a2 = std::atan2(H, E);
    const Extended first = (a2 - a1) / 2, second = (a2 + a1) / 2;
    if (first != 0) RotateObj(P, Osy{0, 0}, first);
    if (std::fabs(s1 - 1) > 1e-15L || std::fabs(s2 - 1) > 1e-15L) NpropScaleObj(P, Osy{0, 0}, Osy{s1, s2}, F, L, false, P);
    if (second != 0) RotateObj(P, Osy{0, 0}, second);
    return true;
}

// The vertex filter once more after a reference's scale and turn: its polylines met
// the filter in the block's own coordinates, and shrunk, turned or bent into arcs
// their vertices may come closer than it; the drawing written and read again would
// then lose them.
void RefilterPlines(TObjHeader*& F, TObjHeader*& L, Extended Tol) {
    for (TObjHeader* p = F; p;) {
        TObjHeader* next = p->Next;
        if (p->Type == ObjGroup)
            RefilterPlines(AsGroup(p)->First, AsGroup(p)->Last, Tol);
        else
            RefilterPline(p, F, L, Tol);
        p = next;
    }
}

// Every polyline of F..L (in groups too) as a polyline of the file is read: through the
// vertex filter along it (FilterAlong, Tol), then without its segments no longer than the
// coordinate tolerance, again until neither drops a vertex. Taking out a short piece can
// leave a line the filter would merge; the drawing written as DXF and read again meets
// these same filters, and must find nothing left to drop.
void SettlePlines(TObjHeader*& F, TObjHeader*& L, Extended Tol) {
    for (TObjHeader* p = F; p;) {
        TObjHeader* next = p->Next;
        if (p->Type == ObjGroup) {
            SettlePlines(AsGroup(p)->First, AsGroup(p)->Last, Tol);
        } else {
            for (bool changed = true; changed && p->Type == ObjPline;) {
                const int32_t n = PlineSegCount(p);
                std::vector<TPlineSeg> segs(PlineSegs(p), PlineSegs(p) + n);
                FilterAlong(AsPline(p)->S, segs, Tol);
                p = ReplaceBuilt(p, F, L, BuildSegCount() == n);
                const int32_t m = p->Type == ObjPline ? PlineSegCount(p) : -1;
                p = RefilterPline(p, F, L, CoordTol);
                changed = m != n || (p->Type == ObjPline ? PlineSegCount(p) : -1) != m;
            }
        }
        p = next;
    }
}

void TDxfReader::InsertInto(const TInsert& Ins, uint8_t Override, uint8_t ByBlock, TObjHeader*& F, TObjHeader*& L,
                            int32_t Depth) {
    if (TooMany) return;
    auto k = BlockIdx.find(Ins.Name);
    if (k == BlockIdx.end()) {
        // A reference to a block the file does not define: what it was to show is not
        // there, and the user learns which.
        ++Skipped["INSERT (blok " + Ins.Name.substr(0, 40) + " v souboru není)"];
        return;
    }
    if (Blocks[k->second].Active) {
        Error(Ins.Line, "block " + Ins.Name + " refers to itself");
        return;
    }
    if (Depth > DxfMaxInsertDepth) {
        Error(Ins.Line, "block references nested deeper than " + std::to_string(DxfMaxInsertDepth));
        return;
    }
    const uint8_t over = Override ? Override : (Ins.Name[0] == '*' ? Ins.Layer : 0);
    TObjHeader *tf = nullptr, *tl = nullptr;
    Expand(k->second, over, Ins.Layer0 ? ByBlock : Ins.Layer, tf, tl, Depth);
    if (TooMany) {
        // Every copy and every nested reference counts: a reference bomb stops at the
        // limit, and what it had made so far is dropped.
        FreeObjList(tf, tl);
        if (Depth == 0) Error(Ins.Line, "block reference " + Ins.Name + " is over the limits of one read");
        return;
    }
    // Scaled about the base point, rotated, then put at the insertion point.
    const Osy base = Blocks[k->second].Base;
    const Extended ax = std::fabs(Ins.Sx), ay = std::fabs(Ins.Sy);
    const bool uniform = std::fabs(ax - ay) <= 1e-12L * std::max(ax, ay);
    for (TObjHeader* p = tf; p;) {
        TObjHeader* next = p->Next;
        MoveObj(p, Osy{-base.x, -base.y});
        if (uniform && ax != 1)
            ScaleObj(p, Osy{0, 0}, ax);
        else if (!uniform)
            NpropScaleObj(p, Osy{0, 0}, Osy{ax, ay}, tf, tl, false, p);
        if (Ins.Sx < 0) MirrorObj(p, Osy{0, 0}, Osy{0, 1});
        if (Ins.Sy < 0) MirrorObj(p, Osy{0, 0}, Osy{1, 0});
        if (Ins.Rot != 0) RotateObj(p, Osy{0, 0}, Ins.Rot * DegToRad);
        MoveObj(p, Ins.P);
        if (!ToWorld(p, Ins.Ax, Ins.Ay, tf, tl)) {
            // A plane that stands upright on the drawing's shows nothing of the block.
            FreeObjList(tf, tl);
            ++Skipped["INSERT (v rovině kolmé k výkresu)"];
            return;
        }
        if (Ins.Up.x != 0 || Ins.Up.y != 0) MoveObj(p, Ins.Up);
        p = next;
    }
    RefilterPlines(tf, tl, VertexTol());
    ConcatObjLists(F, L, tf, tl);
}

void TDxfReader::Resolve(TObjHeader*& OutFirst, TObjHeader*& OutLast) {
    for (TBlock& b : Blocks) JoinChains(b);
    JoinChains(Model);
    for (const auto& [Kind, N] : Model.Skipped) Skipped[Kind] += N;
    // The second half of the bar; Escape still stops here, nothing is in the drawing yet.
    TWork work("IMPORT");
    const int64_t size = std::max<int64_t>(int64_t(Cur.Size()), 1), items = int64_t(Model.Items.size());
    for (int64_t i = 0; i < items; ++i) {
        if ((i & 1023) == 0 && !work.Step(size + i * size / std::max<int64_t>(items, 1), 2 * size)) {
            Stopped = true;
            return;
        }
        const TItem& it = Model.Items[size_t(i)];
        if (it.Obj) {
            UnlinkObj(it.Obj, Model.First, Model.Last);
            AppendObj(it.Obj, OutFirst, OutLast);
            continue;
        }
        // Each copy of an array is a reference of its own: a group.
        EachCopy(Model.Inserts[it.Insert], [&](const TInsert& One) {
            TObjHeader *gf = nullptr, *gl = nullptr;
            InsertInto(One, 0, LayerOrig, gf, gl, 0);
            if (!gf) return;
            if (TObjHeader* g = MakeGroup(false, gf, gl)) {
                g->Layer = One.Layer;
                AppendObj(g, OutFirst, OutLast);
            }
        });
    }
    // A segment no longer than the coordinate tolerance is no segment: a short last piece
    // the filter kept, a single line or an arc of a tiny angle. Written, it would read back
    // as another shape (a closed polyline of one such half circle as a point), so it goes
    // now, and a polyline left without a segment is the point it is.
    SettlePlines(OutFirst, OutLast, VertexTol());
}

}  // namespace

uint8_t DxfLayerToLayer(const std::string& Name) {
    const std::string up = UpCaseStr(Name);
    if (!up.empty())
        for (int i = 1; i <= LayerCount; ++i)
            if (UpCaseStr(Glob.TabLayer[i].Name) == up) return uint8_t(i);
    size_t b = up.size();
    while (b > 0 && up[b - 1] >= '0' && up[b - 1] <= '9') --b;
    int n = 0;
    for (size_t i = b; i < up.size(); ++i) {
        n = n * 10 + (up[i] - '0');
        if (n > LayerCount) return LayerOrig;
    }
    return b < up.size() && n >= 1 ? uint8_t(n) : uint8_t(LayerOrig);
}

namespace {

// LoadDxf and LoadDxfBytes past their first log line.
TReadResult ReadDxf(const std::string& Name, std::string bytes);

}  // namespace

TReadResult LoadDxf(const std::string& FileName) {
    WriteLog("Sys:Load DXF Start (" + FileName + ")");
    TReadResult R;
    std::string bytes;
    bool read = false;
    try {
        read = ReadImportFile(FileName, MaxDxfBytes, "DXF", "Err:FAILED Load DXF, file not found", bytes, R);
    } catch (const std::bad_alloc&) {
        WriteLog("Err:FAILED Load DXF, out of memory, nothing imported");
        R.Problem("Pro výkres DXF není dost paměti, nic nebylo načteno.");
        WriteLog("Sys:Load DXF End");
        return R;
    }
    if (!read) {
        WriteLog("Sys:Load DXF End");
        return R;
    }
    return ReadDxf(FileName, std::move(bytes));
}

TReadResult LoadDxfBytes(const std::string& Name, std::string Bytes) {
    WriteLog("Sys:Load DXF Start (" + Name + ")");
    return ReadDxf(Name, std::move(Bytes));
}

namespace {

TReadResult ReadDxf(const std::string& Name, std::string bytes) {
    TReadResult R;
    Osy &Min = R.Min, &Max = R.Max;
    if (bytes.compare(0, 18, "AutoCAD Binary DXF") == 0) {
        WriteLog("Err:FAILED Load DXF, binary DXF is not read");
        R.Problem("Binární DXF nelze načíst, uložte výkres jako textové DXF.");
        WriteLog("Sys:Load DXF End");
        return R;
    }
    // A file with nothing in it, UTF-16 or binary bytes is said to be so, not a DXF cut
    // short; lines of old Macintosh programs are lines.
    if (!TextToRead(Name, bytes, "DXF", R)) {
        WriteLog("Sys:Load DXF End");
        return R;
    }
    if (LineEndsToLf(bytes)) WriteLog("Sys:DXF lines end with CR alone, read as lines");
    // Some editors put a UTF-8 byte order mark before the first group code.
    DropUtf8Mark(bytes);
    TObjHeader *first = nullptr, *last = nullptr;
    bool ok = true;
    std::vector<std::string> notes;
    const Extended keptFiltr = Glob.InputFiltr;
    // Shown from the pass over the file to the last object made.
    TWork work("IMPORT");
    // What the texts' build notes of their fonts: the texts imported are told below.
    TTextLacks lacks;
    try {
        TDxfReader r(bytes);
        r.Read();
        if (r.Stopped) {
            ImportStopped("DXF", R);
            ok = false;
        } else if (!r.SawEof && !r.SawSection && !r.TooMany) {
            // No section at all: some other text under a DXF name.
            WriteLog("Err:FAILED Load DXF, no DXF (no SECTION), nothing imported");
            notes.push_back("Soubor " + Name + " není výkres DXF (nemá žádný oddíl SECTION), nic nebylo načteno.");
            ok = false;
        } else if (!r.SawEof && !r.TooMany) {
            WriteLog("Err:FAILED Load DXF, file ends at line " + std::to_string(r.LastLine()) +
                     " without EOF, nothing imported");
            notes.push_back("Soubor DXF je neúplný (končí na řádku " + std::to_string(r.LastLine()) +
                            "), nic nebylo načteno.");
            ok = false;
        } else if (!r.TooMany) {
            r.Resolve(first, last);
            if (r.Stopped) {
                FreeObjList(first, last);
                ImportStopped("DXF", R);
                ok = false;
            }
        }
        if (r.TooMany) {
            // A file over the limits is refused whole: a part of a drawing is no drawing.
            FreeObjList(first, last);
            WriteLog("Err:FAILED Load DXF, more than " + std::to_string(DxfMaxObjects) + " objects, " +
                     std::to_string(DxfMaxVertices) + " vertices or " + std::to_string(DxfMaxBytes >> 20) +
                     " MB, nothing imported");
            notes.push_back("Výkres DXF je příliš velký (více než " + std::to_string(DxfMaxVertices) +
                            " bodů nebo " + std::to_string(DxfMaxBytes >> 20) + " MB), nic nebylo načteno.");
            ok = false;
        }
        if (ok && !r.Skipped.empty()) {
            std::string kinds;
            for (const auto& [k, n] : r.Skipped) kinds += (kinds.empty() ? "" : ", ") + k + " (" + std::to_string(n) + ")";
            WriteLog("Err:DXF entities not imported: " + kinds);
            notes.push_back("Nenačtené prvky DXF: " + kinds);
        }
        if (ok && r.IncompleteCount > 0) {
            std::string named;
            for (const std::string& n : r.Incomplete) named += (named.empty() ? "" : "; ") + n;
            if (size_t(r.IncompleteCount) > r.Incomplete.size()) named += "; …";
            notes.push_back("Prvky DXF bez povinného skupinového kódu nebyly načteny: " +
                            std::to_string(r.IncompleteCount) + " (" + named + ")");
        }
        if (r.ErrorCount > 0 && !r.Stopped) {
            if (r.ErrorCount > MaxErrorLines)
                WriteLog("Err:DXF " + std::to_string(r.ErrorCount - MaxErrorLines) + " more errors");
            notes.push_back("Chybné údaje v DXF: " + std::to_string(r.ErrorCount) + " (viz log)");
        }
        if (ok && r.UnitScale > 0 && r.UnitScale != 1) {
            for (TObjHeader* p = first; p; p = p->Next) ScaleObj(p, Osy{0, 0}, r.UnitScale);
            const std::string f = ExtToStr(r.UnitScale);
            WriteLog("Sys:DXF units " + std::to_string(r.Units) + ", scaled by " + f + " to millimetres");
            notes.push_back("Výkres DXF je v jednotkách " + DxfUnitName(r.Units) + ", převeden na milimetry (měřítko " + f + ").");
        }
        if (ok) {
            // A block reference's scale or the drawing unit can carry an object past the
            // drawing's range: the drawing saved as DXF would then lose it when read
            // again (its entities lie beyond the range). What reaches beyond it is not
            // imported.
            int far = 0;
            for (TObjHeader* p = first; p;) {
                TObjHeader* next = p->Next;
                Osy a, b;
                EnvelopeObj(p, a, b);
                if (!InDrawRange(a) || !InDrawRange(b)) {
                    DeleteObj(p, first, last);
                    ++far;
                }
                p = next;
            }
            if (far > 0) {
                WriteLog("Err:DXF objects beyond the drawing's range not imported: " + std::to_string(far));
                notes.push_back("Objekty DXF mimo rozsah výkresu (1000000 mm) nebyly načteny: " + std::to_string(far));
            }
        }
        if (ok && r.FarCount > 0) {
            std::string lines;
            for (int32_t l : r.FarLines) lines += (lines.empty() ? "" : ", ") + std::to_string(l);
            if (size_t(r.FarCount) > r.FarLines.size()) lines += ", …";
            WriteLog("Err:DXF entities beyond the drawing's range not imported: " + std::to_string(r.FarCount) +
                     ", lines " + lines);
            notes.push_back("Prvky DXF mimo rozsah výkresu (1000000 mm) nebyly načteny: " +
                            std::to_string(r.FarCount) + " (řádky " + lines + ")");
        }
        if (ok && r.NoFontTexts > 0) {
            WriteLog("Err:DXF texts without a font: " + std::to_string(r.NoFontTexts) + ", using YF01.shp");
            notes.push_back("Texty DXF bez písma (" + std::to_string(r.NoFontTexts) + ") mají výchozí písmo.");
        }
        if (ok && r.NarrowTexts > 0) {
            WriteLog("Err:DXF texts with a width factor below 0.1: " + std::to_string(r.NarrowTexts) + ", width 1");
            notes.push_back("Texty DXF se šířkou písma pod 0,1 (" + std::to_string(r.NarrowTexts) + ") mají šířku 1.");
        }
        if (ok && r.LongTexts > 0) {
            std::string named;
            for (const std::string& n : r.LongNamed) named += (named.empty() ? "" : "; ") + n;
            if (size_t(r.LongTexts) > r.LongNamed.size()) named += "; …";
            WriteLog("Err:DXF texts longer than " + std::to_string(TextMaxChars) + " characters cut: " +
                     std::to_string(r.LongTexts));
            notes.push_back("Texty DXF delší než " + std::to_string(TextMaxChars) + " znaků byly zkráceny na prvních " +
                            std::to_string(TextMaxChars) + ": " + std::to_string(r.LongTexts) + " (" + named + ")");
        }
        if (ok && !r.Coding.Lacked.empty()) {
            WriteLog("Err:DXF texts hold characters the code page lacks, kept as ?, the first at line " +
                     std::to_string(r.LackedLine));
            notes.push_back("Znaky " + r.Coding.Lacked +
                            " kódová stránka programu (Windows-1250) nemá: v textech DXF je místo každého z nich „?“ "
                            "(první na řádku " + std::to_string(r.LackedLine) + ").");
        }
        if (ok && r.Coding.Diameters > 0) {
            WriteLog("Err:DXF diameter signs in TrueType texts kept as ?: " + std::to_string(r.Coding.Diameters) +
                     ", the first at line " + std::to_string(r.DiameterLine));
            notes.push_back("Znak průměru (%%c) text v písmu TrueType nemůže nést: v textech DXF je místo něj „?“ (" +
                            std::to_string(r.Coding.Diameters) + "×, první na řádku " + std::to_string(r.DiameterLine) +
                            ").");
        }
        if (ok && r.MissingFont) {
            WriteLog("Err:missing font, using YF01.shp");
            notes.push_back(Msg[35] + "\r\n" + Msg[36]);
        }
        // A character a text's font cannot draw would vanish from the engraving unseen. The
        // texts imported are those of the drawing read: paper space and blocks never
        // referenced were built and left, and a block's texts come in as copies.
        lacks.Clear();
        if (ok) lacks.NoteTexts(first);
        if (lacks.Any()) notes.push_back(lacks.Told());
    } catch (const std::bad_alloc&) {
        // The memory ran out: what was read goes, the drawing stays as it was.
        FreeObjList(first, last);
        WriteLog("Err:FAILED Load DXF, out of memory, nothing imported");
        notes.assign(1, "Pro výkres DXF není dost paměti, nic nebylo načteno.");
        ok = false;
    }
    Glob.InputFiltr = keptFiltr;
    for (TObjHeader* p = first; p; p = p->Next) {
        Osy a, b;
        EnvelopeObj(p, a, b);
        Min = Osy{std::min(Min.x, a.x), std::min(Min.y, a.y)};
        Max = Osy{std::max(Max.x, b.x), std::max(Max.y, b.y)};
    }
    R.Take(first, last);
    // The notes of one read are told together, one under the other.
    if (!notes.empty()) {
        std::string text;
        for (const std::string& n : notes) text += (text.empty() ? "" : "\r\n") + n;
        R.Problem(text);
    }
    WriteLog("Sys:Load DXF End");
    return R;
}

}  // namespace
