// The DXF writer: version "AC1006" files with a header of the drawing limits, the
// line-type, layer and text-style tables and the entities POINT, POLYLINE (with
// VERTEX and SEQEND) and TEXT, written through the temporary file.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/ParText.h"
#include "core/ToolRadii.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/UniSpace.h"
#include "core/UniText.h"
#include "formats/SafeFile.h"
#include "formats/UniDXF.h"

namespace {

constexpr Extended RadToDeg = 180 / GeomPi;
constexpr size_t MaxFonts = 255;

// A group code right-aligned in three places, as the version's files write it, and its
// line end, written into B (room for 24); its length.
size_t CodeChars(int C, char* b) {
    size_t n = 0;
    if (C >= 0 && C < 1000) {
        b[0] = C >= 100 ? char('0' + C / 100) : ' ';
        b[1] = C >= 10 ? char('0' + C / 10 % 10) : ' ';
        b[2] = char('0' + C % 10);
        n = 3;
    } else {
        n = size_t(std::to_chars(b, b + 16, C).ptr - b);
    }
    b[n++] = '\r';
    b[n++] = '\n';
    return n;
}
// Room for a number pair: its code line, the longest DxfExtToChars text and a line end.
constexpr size_t NumPairRoom = 24 + 64 + 2;
// A number's value line written into B (room for 66); its length.
size_t NumLineChars(Extended V, char* B) {
    size_t n = DxfExtToChars(V, B);
    B[n++] = '\r';
    B[n++] = '\n';
    return n;
}
// A number pair written into B (room for NumPairRoom) after its code line Code (made
// already, " 10\r\n"); its length. A vertex is so made on the stack and appended at once.
size_t NumPairChars(std::string_view Code, Extended V, char* B) {
    std::memcpy(B, Code.data(), Code.size());
    return Code.size() + NumLineChars(V, B + Code.size());
}
std::string IntValue(int V) {
    char b[16];
    const auto r = std::to_chars(b, b + sizeof b, V);
    const size_t n = size_t(r.ptr - b);
    return std::string(n < 6 ? 6 - n : 0, ' ') + std::string(b, n);
}

// The layer's name as entities name it. A layer without a name, or with characters
// that DXF names may not hold, still needs a valid one: "T" + its number for an empty
// name (which reads back onto the same layer), "_" for each such character.
std::string LayerName(uint8_t L) {
    std::string n = Glob.TabLayer[L].Name;
    if (n.empty()) return "T" + std::to_string(L);
    for (char& c : n)
        if (std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < ' ')
            c = '_';
    return n;
}

// Marks the layer of every object from First on, group members instead of their groups.
void MarkLayers(const TObjHeader* First, std::array<bool, 256>& Used) {
    for (const TObjHeader* p = First; p; p = p->Next) {
        if (p->Type == ObjGroup)
            MarkLayers(static_cast<const TGroupRec*>(p)->First, Used);
        else
            Used[p->Layer] = true;
    }
}

// The text style of a font: the name up to its first "." (a TrueType family whole,
// as the texts name it).
std::string StyleName(const std::string& Font, bool TrueType) {
    return TrueType ? Font : Font.substr(0, Font.find('.'));
}

class TDxfWriter {
public:
    TDxfWriter(bool All, bool Widths, bool Explode) : All(All), Widths(Widths), Explode(Explode) {}
    void Write();
    // The file's bytes, every line ended by CR LF.
    std::string Out;

private:
    void Add(int C, std::string_view V) {
        char b[24];
        Out.append(b, CodeChars(C, b));
        Out += V;
        Out += "\r\n";
    }
    void Num(int C, Extended V) {
        char b[NumPairRoom];
        const size_t n = CodeChars(C, b);
        Out.append(b, n + NumLineChars(V, b + n));
    }
    void Header();
    void Tables();
    void CollectFonts(TObjHeader* First);
    void Object(TObjHeader* P);
    void Point(TObjHeader* P);
    void Pline(TObjHeader* P);
    void Text(TObjHeader* P);

    bool All, Widths, Explode;
    std::vector<std::string> Styles;  // in the order the drawing first uses them
};

void TDxfWriter::Header() {
    Add(0, "SECTION");
    Add(2, "HEADER");
    Add(9, "$ACADVER");
    Add(1, "AC1006");
    Add(9, "$LIMMIN");
    Num(10, Glob.MinLim.x);
    Num(20, Glob.MinLim.y);
    Add(9, "$LIMMAX");
    Num(10, Glob.MaxLim.x);
    Num(20, Glob.MaxLim.y);
    Add(0, "ENDSEC");
}

void TDxfWriter::CollectFonts(TObjHeader* First) {
    for (TObjHeader* p = First; p; p = p->Next) {
        if (p->Type == ObjGroup) {
            CollectFonts(AsGroup(p)->First);
        } else if (p->Type == ObjText) {
            const std::string s = StyleName(AsText(p)->JmFontu.Get(), IsTrueTypeText(p));
            bool known = false;
            for (const std::string& f : Styles) known |= f == s;
            if (!known && Styles.size() < MaxFonts) Styles.push_back(s);
        }
    }
}

void TDxfWriter::Tables() {
    Add(0, "SECTION");
    Add(2, "TABLES");
    Add(0, "TABLE");
    Add(2, "LTYPE");
    Add(70, IntValue(2));
    Add(0, "LTYPE");
    Add(2, "CONTINUOUS");
    Add(70, IntValue(64));
    Add(3, "Solid line");
    Add(72, IntValue(65));
    Add(73, IntValue(0));
    Add(40, "0.0");
    Add(0, "ENDTAB");

    Add(0, "TABLE");
    Add(2, "LAYER");
    Add(70, IntValue(10));
    // The layers that hold an object, group members included: one walk, not one a layer.
    std::array<bool, 256> used{};
    MarkLayers(MainVars.DataStart, used);
    for (int l = 1; l <= LayerCount; ++l) {
        if (!used[size_t(l)]) continue;
        Add(0, "LAYER");
        Add(2, UpCaseStr(LayerName(uint8_t(l))));
        Add(70, IntValue(64));
        Add(62, "     " + std::to_string(l <= 8 ? l : 7));
        Add(6, "CONTINUOUS");
    }
    Add(0, "ENDTAB");

    if (!Explode) {
        CollectFonts(MainVars.DataStart);
        if (!Styles.empty()) {
            char count[16];
            std::snprintf(count, sizeof count, "   %3d", int(Styles.size()));
            Add(0, "TABLE");
            Add(2, "STYLE");
            Add(70, count);
            for (const std::string& s : Styles) {
                Add(0, "STYLE");
                Add(2, s);
                Add(70, IntValue(0));
                Add(40, "0.0");
                Add(41, "1.0");
                Add(50, "0.0");
                Add(71, IntValue(0));
                Add(42, "10.0");
                Add(3, s);
                Add(4, "");
            }
            Add(0, "ENDTAB");
        }
    }
    Add(0, "ENDSEC");
}

void TDxfWriter::Point(TObjHeader* P) {
    Add(0, "POINT");
    Add(8, LayerName(P->Layer));
    Num(10, AsPoint(P)->S.x);
    Num(20, AsPoint(P)->S.y);
}

void TDxfWriter::Pline(TObjHeader* P) {
    const int32_t n = PlineSegCount(P);
    const std::string layer = LayerName(P->Layer);
    const Osy s = AsPline(P)->S;
    const Osy e = PlineEndPt(P);
    const bool closed = n > 0 && std::fabs(s.x - e.x) <= CoordTol && std::fabs(s.y - e.y) <= CoordTol;
    Add(0, "POLYLINE");
    Add(8, layer);
    Add(66, IntValue(1));
    Add(70, IntValue(closed ? 1 : 0));
    if (Widths) {
        Extended w = 0, dist = 0;
        if (P->Layer >= 1 && P->Layer <= 12 && ToolRadiusOfLayer(P->Layer, dist, -1, false))
            w = 2 * dist;
        Num(40, w);
        Num(41, w);
    }
    // A vertex's pairs made on the stack and appended at once, its start made once.
    const std::string vertexStart = "  0\r\nVERTEX\r\n  8\r\n" + layer + "\r\n";
    auto Vertex = [&](const Osy& V) {
        char b[2 * NumPairRoom];
        size_t k = NumPairChars(" 10\r\n", V.x, b);
        k += NumPairChars(" 20\r\n", V.y, b + k);
        Out += vertexStart;
        Out.append(b, k);
    };
    Vertex(s);
    for (int32_t i = 0; i < n; ++i) {
        const TPlineSeg& g = PlineSegs(P)[i];
        if (std::fabs(g.Alfa) > CoordTol) {
            char b[NumPairRoom];
            Out.append(b, NumPairChars(" 42\r\n", std::tan(g.Alfa / 4), b));
        }
        if (!(closed && i == n - 1)) Vertex(g.E);
    }
    Add(0, "SEQEND");
    Add(8, layer);
}

void TDxfWriter::Text(TObjHeader* P) {
    if (Explode) {
        TObjHeader *f = nullptr, *l = nullptr;
        EnText.Explode(P, false, f, l);
        for (TObjHeader* q = f; q; q = q->Next)
            if (q->Type == ObjPline) Pline(q);
        FreeObjList(f, l);
        return;
    }
    ParText t;
    EnText.ReadParamText(P, t);
    const bool tt = (t.Justify & JustifyTrueType) != 0;
    const int j = t.Justify & 15;
    const int row = j / 3;
    Add(0, "TEXT");
    Add(8, LayerName(P->Layer));
    // Readers place a left-aligned text by code 10. A TrueType text keeps no base of its
    // own (0, 0), so its insertion point stands there; code 11 holds it in any case.
    const Osy first = tt ? t.Origin : t.Base;
    Num(10, first.x);
    Num(20, first.y);
    Num(40, t.Vyska);
    Num(41, t.WidthFactor);
    Add(1, t.Text);
    Num(50, t.Rotate * RadToDeg);
    // A TrueType text keeps its letter spacing there, not a slant.
    Num(51, tt ? 0 : t.Zkos * RadToDeg);
    Add(7, StyleName(t.JmFontu, tt));
    Add(71, IntValue(t.MirrorY ? 4 : 0));
    Add(72, "     " + std::to_string(j % 3));
    Add(73, "     " + std::to_string(row == 0 ? 0 : row + 1));
    Num(11, t.Origin.x);
    Num(21, t.Origin.y);
}

void TDxfWriter::Object(TObjHeader* P) {
    if (P->Type == ObjGroup) {
        for (TObjHeader* m = AsGroup(P)->First; m; m = m->Next) Object(m);
        return;
    }
    if (P->Layer > LayerCount || !Glob.TabLayer[P->Layer].Show) return;
    switch (P->Type) {
        case ObjPoint: Point(P); break;
        case ObjPline: Pline(P); break;
        case ObjText: Text(P); break;
        case ObjPline3D: {
            TObjHeader* flat = EnSpace.Only2D(P);
            if (flat) {
                flat->Layer = P->Layer;
                if (flat->Type == ObjPline) Pline(flat);
                FreeObjBlock(flat);
            }
            break;
        }
        default: break;
    }
}

void TDxfWriter::Write() {
    Header();
    Tables();
    Add(0, "SECTION");
    Add(2, "ENTITIES");
    for (TObjHeader* p = MainVars.DataStart; p; p = p->Next)
        if (All || (p->Flags & FlagSelected)) Object(p);
    Add(0, "ENDSEC");
    Add(0, "EOF");
}

}  // namespace

namespace {

// X with 12 decimals as printf's "%.12Lf" writes it (rounded to the nearest, a tie to
// even), worked out exactly in integers: X is its 64-bit mantissa times a power of two,
// and the mantissa times 10^12 fits 128 bits. False for numbers of 2^63 and more, which
// take printf's way.
bool FixedTwelve(Extended X, bool& Negative, unsigned __int128& Q) {
    if (!std::isfinite(X)) return false;
    Negative = std::signbit(X);
    int e = 0;
    const Extended f = std::frexp(std::fabs(X), &e);  // |X| = f * 2^e, f in [0.5, 1)
    if (f == 0) {
        Q = 0;
        return true;
    }
    if (e > 63) return false;
    const Extended scaled = std::ldexp(f, 64);
    // A significand wider than 64 bits (a long double of more): the library's exact way.
    if (scaled != std::trunc(scaled)) return false;
    const uint64_t m = uint64_t(scaled);  // exact: the significand has 64 bits
    const int shift = 64 - e;                         // |X| = m / 2^shift, shift >= 1
    const unsigned __int128 n = static_cast<unsigned __int128>(m) * 1000000000000ULL;  // below 2^104
    if (shift >= 105) {
        Q = 0;  // below half a unit of the last place
        return true;
    }
    Q = n >> shift;
    const unsigned __int128 rest = n - (Q << shift), half = static_cast<unsigned __int128>(1) << (shift - 1);
    if (rest > half || (rest == half && (Q & 1))) ++Q;
    return true;
}

}  // namespace

size_t DxfExtToChars(Extended X, char* Buf) {
    bool negative = false;
    unsigned __int128 q = 0;
    size_t n = 0;
    if (FixedTwelve(X, negative, q)) {
        if (q == 0) {
            std::memcpy(Buf, "0.0", 3);
            return 3;
        }
        constexpr uint64_t Unit = 1000000000000ULL;
        uint64_t whole = uint64_t(q / Unit), part = uint64_t(q % Unit);
        if (negative) Buf[n++] = '-';
        n = size_t(std::to_chars(Buf + n, Buf + 40, whole).ptr - Buf);
        Buf[n++] = '.';
        // The 12 decimals, leading zeros included, then the trailing zeros dropped (one
        // digit is kept); walked by pointer, as every coordinate of a file comes here.
        char* const first = Buf + n;
        for (char* d = first + 12; d != first; part /= 10) *--d = char('0' + part % 10);
        char* end = first + 12;
        while (end != first + 1 && end[-1] == '0') --end;
        return size_t(end - Buf);
    }
    char b[64];
    std::snprintf(b, sizeof b, "%.12Lf", X);
    std::string s = b;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s += '0';
    if (s == "-0.0") s = "0.0";
    s.resize(std::min<size_t>(s.size(), 63));
    std::memcpy(Buf, s.data(), s.size());
    return s.size();
}

std::string DxfExtToStr(Extended X) {
    char b[64];
    return std::string(b, DxfExtToChars(X, b));
}

std::string DxfText(bool All, const TDxfWriteOptions& Options) {
    TDxfWriter w(All, Options.PlineWidth, Options.ExplodeText);
    w.Write();
    return std::move(w.Out);
}

TWriteResult SaveDxf(const std::string& FileName, bool All, const TDxfWriteOptions& Options) {
    WriteLog("Sys:Save DXF Start (" + FileName + ")");
    TWriteResult R;
    bool ok = false;
    TTempFile temp;
    try {
        const std::string text = DxfText(All, Options);
        ok = WriteTempFile(FileName, temp, text, true);
    } catch (const std::exception& E) {
        WriteLog(std::string("Err:Exception in Save DXF: ") + E.what());
    }
    if (!ok) {
        DiscardTemp(temp);
        WriteLog("Err:FAILED Save DXF, temporary file not written");
        R.Problem(FileNotWrittenText(FileName));
        return R;
    }
    if (!CommitTempFile(temp, FileName, "Err:FAILED Save DXF, not enough free disk space", "", "Sys:Save DXF End", R))
        return R;
    if (Options.ToInch) {
        WriteLog("Err:DXF written in millimetres, not converted to inches");
        R.Problem("Soubor DXF je zapsán v milimetrech: převod na palce program nedělá.");
    }
    return R;
}
