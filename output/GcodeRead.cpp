#include "output/GcodeRead.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/Builder.h"
#include "core/DrawRange.h"
#include "core/Entity.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/WorkProgress.h"
#include "formats/ImportKind.h"
#include "formats/ImportRead.h"
#include "formats/ImportStop.h"
#include "formats/ReadResult.h"
#include "formats/TextBytes.h"

namespace {

// The bytes of a word's number run: digits, "-" and "." (looked up, not compared: every
// word of every line passes here).
constexpr std::array<bool, 256> NumberBytes = [] {
    std::array<bool, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[size_t(c)] = true;
    t['-'] = t['.'] = true;
    return t;
}();

constexpr int32_t MaxBuildSegs = 33299;
// How far half the chord of a radius-form arc may exceed its radius (0.00005 inch, the
// standard interpreter's allowance): within it the arc is the half circle.
constexpr Extended RadiusShortTol = 0.00127L;
constexpr Extended Pi = 3.14159265358979323846L;

// Upper case, comments in parentheses and after ";" dropped (they hold no words), blanks
// trimmed, the first "," a decimal point, into Out (whose room serves the next line).
// Every line of a program comes here: the comment marks are found by memchr and the runs
// between them copied through a table, so a byte costs one comparison (a fuzzer traces
// every comparison a byte-by-byte pass makes).
void PrepareLine(std::string_view Raw, std::string& Out) {
    Out.resize(Raw.size());  // each byte gives at most one
    char* o = Out.data();
    const char* p = Raw.data();
    const char* const end = p + Raw.size();
    while (p != end) {
        const auto* open = static_cast<const char*>(std::memchr(p, '(', size_t(end - p)));
        const auto* semi = static_cast<const char*>(std::memchr(p, ';', size_t((open ? open : end) - p)));
        const char* const stop = semi ? semi : open ? open : end;
        for (; p != stop; ++p) *o++ = UpCaseTable[uint8_t(*p)];
        if (semi || !open) break;
        *o++ = ' ';
        const auto* close = static_cast<const char*>(std::memchr(open + 1, ')', size_t(end - open - 1)));
        if (!close) break;  // the comment runs to the end of the line
        p = close + 1;
    }
    const char* b = Out.data();
    while (o != b && (o[-1] == ' ' || o[-1] == '\t')) --o;
    while (b != o && (*b == ' ' || *b == '\t')) ++b;
    const size_t n = size_t(o - b);
    if (b != Out.data()) std::memmove(Out.data(), b, n);
    Out.resize(n);
    if (auto* comma = static_cast<char*>(std::memchr(Out.data(), ',', n))) *comma = '.';
}

// The end of the value that starts at I: a parameter ("#5", "#<name>", "##1", "#[..]")
// or an expression in brackets, nested. Iterative: a line of a million "#" is data too.
size_t ValueEnd(const std::string& L, size_t I) {
    size_t k = I;
    while (k < L.size() && (L[k] == '#' || L[k] == ' ')) ++k;
    if (k < L.size() && L[k] == '[') {
        size_t depth = 0;
        for (; k < L.size(); ++k) {
            if (L[k] == '[') ++depth;
            else if (L[k] == ']' && --depth == 0) return k + 1;
        }
        return L.size();
    }
    if (k == I) return I + 1;
    if (k < L.size() && L[k] == '<') {
        const size_t gt = L.find('>', k);
        return gt == std::string::npos ? L.size() : gt + 1;
    }
    while (k < L.size() && ((L[k] >= '0' && L[k] <= '9') || L[k] == '.')) ++k;
    return k;
}

// Every parameter and expression of L becomes a lone "#": names and functions hold
// letters that are no words. True when L held any.
bool MarkValues(std::string& L) {
    if (L.find_first_of("#[") == std::string::npos) return false;
    std::string out;
    out.reserve(L.size());
    for (size_t i = 0; i < L.size();) {
        if (L[i] == '#' || L[i] == '[') {
            out += '#';
            i = std::max(ValueEnd(L, i), i + 1);
        } else {
            out += L[i++];
        }
    }
    L = out;
    return true;
}

// The letter of the word whose value is the "#" at I (blanks and a sign between), 0 when
// none: a parameter setting.
char WordOf(const std::string& L, size_t I) {
    while (I > 0 && (L[I - 1] == ' ' || L[I - 1] == '-' || L[I - 1] == '+')) --I;
    if (I == 0) return 0;
    const char c = L[I - 1];
    return (c >= 'A' && c <= 'Z') || c == '@' || c == '^' ? c : 0;
}

// An o-word line: subroutines, loops and conditions ("O100 REPEAT [800]", "O<NAME> CALL").
// A named o-word is one whatever follows its name: the name's letters and digits are
// no words ("O<G20SUB>" holds no G20). A program number alone ("O1000") is none.
bool IsOWord(const std::string& L) {
    if (L.size() < 2 || L[0] != 'O') return false;
    size_t i = 1;
    if (L[1] == '<') {
        return true;
    } else {
        while (i < L.size() && L[i] >= '0' && L[i] <= '9') ++i;
        if (i == 1) return false;
    }
    while (i < L.size() && L[i] == ' ') ++i;
    size_t e = i;
    while (e < L.size() && L[e] >= 'A' && L[e] <= 'Z') ++e;
    const std::string k = L.substr(i, e - i);
    for (const char* w : {"SUB", "ENDSUB", "CALL", "RETURN", "DO", "WHILE", "ENDWHILE", "IF", "ELSEIF", "ELSE",
                          "ENDIF", "REPEAT", "ENDREPEAT", "BREAK", "CONTINUE"})
        if (k == w) return true;
    return false;
}

// A G word's value in tenths (G91.1 gives 911); huge values give no code.
bool Code(Extended V, long& C) {
    if (!(std::fabs(V) < 1e8L)) return false;
    C = std::lround(double(V * 10));
    return true;
}

// The drilling cycles G81..G89, in tenths.
bool IsCycle(long C) { return C >= 810 && C <= 890 && C % 10 == 0; }

// The supported G codes, in tenths: besides the moves, planes, units, distance modes and
// drilling cycles, the codes that change nothing in the XY projection (feed modes,
// tool length, the first work offset, cycle retract heights, a cutter compensation
// cancelled) are done by reading on.
bool Supported(long C) {
    switch (C) {
        case 0: case 10: case 20: case 30: case 40: case 170: case 180: case 190: case 200: case 210: case 900: case 910: case 901:
        case 911: case 400: case 430: case 490: case 540: case 800: case 930: case 940:
        case 950: case 980: case 990: return true;
        default: return IsCycle(C);
    }
}

// Codes whose axis words are no move of the current mode: offsets, stored positions.
bool AxisWordsAreData(long C) {
    switch (C) {
        case 100: case 280: case 281: case 300: case 301: case 920: case 921: case 922: case 923: return true;
        default: return false;
    }
}

// Motions the reader does not follow (splines, threads, probes, other cycles): the
// moves that follow are not read as lines or arcs.
bool OtherMotion(long C) {
    return C == 50 || C == 51 || C == 52 || C == 330 || C == 331 || (C >= 382 && C <= 385) || C == 730 ||
           C == 740 || C == 760;
}

// The M codes whose meaning the reader knows to hold no axis words: program stops and
// ends, spindle, tool change, coolant, overrides, pallets, outputs and inputs, modal
// state, subprograms.
bool KnownMCode(Extended V) {
    if (!(V >= 0 && V < 1000) || V != std::floor(V)) return false;
    const int m = int(V);
    return m <= 9 || m == 30 || (m >= 48 && m <= 53) || (m >= 60 && m <= 68) || (m >= 70 && m <= 73) || m == 98 ||
           m == 99;
}

// Whether L holds an M code the reader does not know (a 3D printer's "M205", "M92").
bool HoldsUnknownMCode(std::string L) {
    Extended v = 0;
    while (L.find('M') != std::string::npos)
        if (NcWordValue('M', L, v) && !KnownMCode(v)) return true;
    return false;
}

// A word of the letters that place a move without its number ("G1 X20 Y"): the control
// refuses the line. Its letter, 0 when every such word has a number or a parameter.
char WordWithoutNumber(const std::string& L) {
    for (size_t i = L.find_first_of("XYZIJKR@^"); i != std::string::npos; i = L.find_first_of("XYZIJKR@^", i + 1)) {
        size_t j = i + 1;
        while (j < L.size() && L[j] == ' ') ++j;
        if (j < L.size() && (L[j] == '+' || L[j] == '-')) ++j;
        const bool digit = j < L.size() && L[j] >= '0' && L[j] <= '9';
        const bool point = j + 1 < L.size() && L[j] == '.' && L[j + 1] >= '0' && L[j + 1] <= '9';
        if (!digit && !point && !(j < L.size() && L[j] == '#')) return L[i];
    }
    return 0;
}

// Where the number run of the word whose letter stands at I begins: past the blanks and
// an explicit plus sign ("X+4.0"), as the standard interpreter reads it.
size_t RunStart(const std::string& L, size_t I) {
    size_t i = I + 1;
    while (i < L.size() && L[i] == ' ') ++i;
    if (i + 1 < L.size() && L[i] == '+' && NumberBytes[uint8_t(L[i + 1])] && L[i + 1] != '-') ++i;
    return i;
}

// A word whose number run holds digits that make no number ("X1.2.3", "F1-2"): the
// control refuses the line. Its letter, 0 when every word's number reads.
char WordWithBadNumber(const std::string& L) {
    for (size_t i = 0; i < L.size(); ++i) {
        const char c = L[i];
        if (!((c >= 'A' && c <= 'Z') || c == '@' || c == '^')) continue;
        const size_t b = RunStart(L, i);
        size_t e = b;
        bool digit = false;
        for (; e < L.size() && NumberBytes[uint8_t(L[e])]; ++e) digit = digit || (L[e] >= '0' && L[e] <= '9');
        if (!digit) continue;  // no number at all: told where the word needs one
        Extended v;
        const auto r = std::from_chars(L.data() + b, L.data() + e, v, std::chars_format::fixed);
        if (r.ec == std::errc::invalid_argument || r.ptr != L.data() + e) return c;
        i = e - 1;
    }
    return 0;
}

constexpr int ModeOther = -1;
const std::string OutOfRangeText = "Souřadnice mimo rozsah výkresu (1000000 mm): ";
// A drilling cycle: every block with an axis word drills at its XY.
constexpr int ModeCycle = 81;

// How I and J of an arc are read: as stated by G90.1 / G91.1, else as the file shows.
enum class TCentre { Unknown, Absolute, Relative };

struct TReader {
    Osy3D Cur;
    int Mode = 0;
    // The arc plane: 17 (XY), 18 (ZX) or 19 (YZ).
    int Plane = 17;
    bool Relative = false;
    // Millimetres per unit of the coordinates: G20 (inches) and G21 switch it for every
    // following coordinate, as the standard interpreter does.
    Extended Scale = 1;
    uint8_t Layer = LayerOrig;
    TObjHeader*& Start;
    TObjHeader*& End;
    std::vector<std::string>& Errors;
    TCentre Stated = TCentre::Unknown;
    // The reading the last arc of this file fitted alone, for arcs both readings fit.
    TCentre Seen = TCentre::Unknown;
    size_t Refused = 0;
    // Lines whose words were not read at all (flow control, parameters in the plane's
    // words, coordinates beyond the drawing's range).
    size_t NotRead = 0;
    int Made = 0;
    // The program end (M2 or M30) read: the standard interpreter runs nothing after it.
    long EndCode = -1;
    // An axis whose position a line left out made unknown: a move from there is not
    // drawn until a position on it is known again.
    bool LostX = false, LostY = false;
    // The file's line being read, for the texts that name it.
    size_t At = 0;
    // The line being read is the file's last, without a line end, in a program that has
    // not ended: the file may end inside it, so what it would draw is left out.
    bool CutLast = false;
    size_t CutLine = 0;
    // Kept from line to line, so that their room is reused.
    std::vector<long> Codes{};
    std::string Prepared{}, Word{}, Copy{};
    // The line as it was before its parameters and expressions were marked.
    std::string Shown{};

    void Make() {
        if (BuildKind() != 2) return;
        MakeObj(Layer, Start, End);
        ++Made;
    }
    void EnsureStarted() {
        if (BuildKind() != 2) StartObj(Osy{Cur.x, Cur.y});
    }
    // The log line and the list's text are made only while the list has room: a long
    // program of unknown codes would otherwise compose both for every line.
    bool ListFull() const { return Refused >= MaxNcErrorLines; }
    void Report(const std::string& Log, const std::string& Text) {
        WriteLog(Log);
        Errors.push_back(Text);
    }
    // A line left out whole, named in the list.
    void Skip(const std::string& Log, const std::string& Text) {
        if (!ListFull()) Report(Log, Text);
        ++Refused;
        ++NotRead;
    }
    void Refuse(const std::string& Line) {
        if (!ListFull()) Report("Err:unsuported Gcode (" + Line + ")", "Nepodporovaný Gkód: " + Line);
        ++Refused;
    }
    static Extended Sweep(const Osy& S, const Osy& E, const Osy& C, bool Cw) {
        Extended alfa = Angle(C, E) - Angle(C, S);
        // A full circle ends where it starts; an arc of a huge radius sweeps a tiny angle.
        if (std::fabs(alfa) <= CoordTol && Dist(S, E) <= CoordTol) alfa = Cw ? -2 * Pi : 2 * Pi;
        if (Cw && alfa > 0) alfa -= 2 * Pi;
        if (!Cw && alfa < 0) alfa += 2 * Pi;
        return alfa;
    }
    // Whether the arc's vertices, its middle too when it is drawn in two halves, lie
    // within the drawing's range.
    static bool ArcInRange(const Osy& S, const Osy& E, const Osy& C, bool Cw) {
        const Extended alfa = Sweep(S, E, C, Cw);
        if (std::fabs(alfa) <= Pi) return true;
        const Extended r = Dist(S, C), a = Angle(C, S) + alfa / 2;
        return InDrawRange(Osy{C.x + r * std::cos(a), C.y + r * std::sin(a)});
    }
    void ArcTo(const Osy& S, const Osy& E, const Osy& C, bool Cw) {
        const Extended alfa = Sweep(S, E, C, Cw);
        EnsureStarted();
        if (std::fabs(alfa) > Pi) {
            const Extended r = Dist(S, C), a = Angle(C, S) + alfa / 2;
            AddSeg(Osy{C.x + r * std::cos(a), C.y + r * std::sin(a)}, alfa / 2, CoordTol);
            AddSeg(E, alfa / 2, CoordTol);
        } else {
            AddSeg(E, alfa, CoordTol);
        }
    }
    // Keeps the path under way below the builder's capacity: a long path goes on as a
    // new object from the current point, without a gap.
    void Split(const Osy& At) {
        if (BuildKind() == 2 && BuildSegCount() >= MaxBuildSegs) {
            Make();
            StartObj(At);
        }
    }
    // What a line left out for its parameters does to the position: its plain numbers
    // still place the axes they name (the control went there); an axis given by a
    // parameter is no longer known.
    void LeftOutMove(const std::string& L);
    bool PlaneArc(const Osy3D& P, bool HasU, bool HasV, Extended U, Extended V, const std::string& Line);
    Osy Centre(const Osy& S, const Osy& E, bool HasI, bool HasJ, Extended I, Extended J, const std::string& Line);
    bool ArcCentre(const Osy& S, const Osy& E, bool HasU, bool HasV, Extended U, Extended V, std::string& Words,
                   const std::string& Line, Osy& C);
    void Line(std::string_view Raw);
    void Drill(const Osy3D& P, const std::string& Line, const Osy& Step, bool HasPolar, const Osy& PolarStep);
    Osy Polar(const Osy& From, bool HasR, Extended R, bool HasA, Extended A) const;
};

// Polar words of the standard interpreter: @ radius and ^ angle (degrees) about the
// origin; in incremental mode both are added to those of From, else a missing one
// keeps From's.
Osy TReader::Polar(const Osy& From, bool HasR, Extended R, bool HasA, Extended A) const {
    const Extended r0 = std::hypot(From.x, From.y), a0 = r0 > 0 ? std::atan2(From.y, From.x) * 180 / Pi : 0;
    const Extended r = Relative ? r0 + (HasR ? R : 0) : HasR ? R : r0;
    const Extended a = (Relative ? a0 + (HasA ? A : 0) : HasA ? A : a0) * Pi / 180;
    return Osy{r * std::cos(a), r * std::sin(a)};
}

// A drilling cycle's block: a point at each hole, as the drill import makes them. L
// repeats the cycle, each time one more step away in incremental mode.
void TReader::Drill(const Osy3D& P, const std::string& Line, const Osy& Step, bool HasPolar, const Osy& PolarStep) {
    Make();
    std::string copy = Line;
    Extended l = 1;
    const long times = NcWordValue('L', copy, l) && l >= 1 && l < 10000 ? std::lround(double(l)) : 1;
    Osy at{P.x, P.y};
    for (long k = 0; k < (Relative ? times : 1); ++k) {
        const Osy next = !k ? at : HasPolar ? Polar(at, true, PolarStep.x, true, PolarStep.y)
                                            : Osy{at.x + Step.x, at.y + Step.y};
        if (!InDrawRange(next)) break;  // repeated out of range
        at = next;
        StartObj(at);
        Make();
    }
    Cur = Osy3D{at.x, at.y, P.z};
}

// The centre of an arc from S to E with the words I and J. Standard programs give the
// centre relative to the arc start, some absolute: without G90.1 or G91.1 the reading
// whose centre is as far from the end as from the start is taken.
Osy TReader::Centre(const Osy& S, const Osy& E, bool HasI, bool HasJ, Extended I, Extended J,
                    const std::string& Line) {
    const Osy rel{S.x + (HasI ? I : 0), S.y + (HasJ ? J : 0)};
    const Osy abs{HasI ? I : S.x, HasJ ? J : S.y};
    auto miss = [&](const Osy& C) { return std::fabs(Dist(S, C) - Dist(E, C)); };
    // Numbers rounded to a few decimals leave the radii that far apart.
    auto fits = [&](const Osy& C) { return miss(C) <= 0.005L + 0.001L * Dist(S, C); };
    TCentre use = Stated;
    if (use == TCentre::Unknown) {
        const bool r = fits(rel), a = fits(abs);
        if (r != a) Seen = r ? TCentre::Relative : TCentre::Absolute;
        use = r && a ? (Seen != TCentre::Unknown ? Seen : miss(abs) < miss(rel) ? TCentre::Absolute : TCentre::Relative)
              : a    ? TCentre::Absolute
                     : TCentre::Relative;
    }
    const Osy C = use == TCentre::Absolute ? abs : rel;
    if (!fits(C)) {
        if (!ListFull())
            Report("Err:arc centre off the arc (" + Line + ")",
                   "Střed oblouku neleží stejně daleko od začátku a konce: " + Line);
        ++Refused;
    }
    return C;
}

// The centre C of an arc from S to E: from its centre words U and V when it has any, else
// from the radius word R of Words. False when it has neither, or its radius gives no
// centre: the control refuses such an arc, and so is it left out.
bool TReader::ArcCentre(const Osy& S, const Osy& E, bool HasU, bool HasV, Extended U, Extended V, std::string& Words,
                        const std::string& Line, Osy& C) {
    if (HasU || HasV) {
        C = Centre(S, E, HasU, HasV, U, V, Line);
        return true;
    }
    C = S;
    Extended r = 0;
    if (!NcWordValue('R', Words, r) || !(std::fabs(r *= Scale) > CoordTol)) {
        Make();
        Skip("Err:arc without centre or radius not read (" + Line + ")",
             "Oblouk bez středu i poloměru vynechán (řádek " + std::to_string(At) + "): " + Line);
        return false;
    }
    // Radius form: the centre on the side the direction and the sign of R give, the
    // shorter arc for a positive R, the longer for a negative one. An arc ending where it
    // starts has no centre this way, and a radius short of half the chord reaches no end:
    // the control refuses both, and so are they left out, named.
    const Extended d = Dist(S, E);
    if (d <= CoordTol) {
        Make();
        Skip("Err:full circle in radius form not read (" + Line + ")",
             "Celý kruh nelze zadat poloměrem, oblouk vynechán (řádek " + std::to_string(At) + "): " + Line);
        return false;
    }
    if (d / 2 - std::fabs(r) > RadiusShortTol) {
        Make();
        Skip("Err:arc radius too small to reach the end point, not read (" + Line + ")",
             "Poloměr oblouku nedosáhne koncového bodu, oblouk vynechán (řádek " + std::to_string(At) + "): " + Line);
        return false;
    }
    const Extended h = std::sqrt(std::max<Extended>(0, r * r - d * d / 4));
    const Extended sgn = (Mode == 3 ? 1 : -1) * (r > 0 ? 1 : -1);
    C = Osy{(S.x + E.x) / 2 - sgn * h * (E.y - S.y) / d, (S.y + E.y) / 2 + sgn * h * (E.x - S.x) / d};
    return true;
}

void TReader::LeftOutMove(const std::string& L) {
    // The path under way ends here: the move of the line is not drawn.
    Make();
    std::string copy = L;
    Extended v = 0;
    const auto axis = [&](char Letter, Extended& At, bool& Lost) {
        const size_t at = copy.find(Letter);
        if (at == std::string::npos) return;
        size_t k = at + 1;
        while (k < copy.size() && (copy[k] == ' ' || copy[k] == '-' || copy[k] == '+')) ++k;
        if (k < copy.size() && copy[k] == '#') {
            Lost = true;
            copy.erase(at, 1);
        } else if (NcWordValue(Letter, copy, v)) {
            if (Relative) {
                At += v * Scale;
            } else {
                At = v * Scale;
                Lost = false;
            }
        }
    };
    if (copy.find_first_of("@^") != std::string::npos) {
        LostX = LostY = true;
        return;
    }
    axis('X', Cur.x, LostX);
    axis('Y', Cur.y, LostY);
}

// An arc in the ZX (G18) or YZ (G19) plane, the third axis moving evenly along it (a
// helix): its projection onto XY is no arc, so it comes as chords within 0.005 mm.
// U and V are the centre words of the plane's first and second axis (K, I or J, K).
bool TReader::PlaneArc(const Osy3D& P, bool HasU, bool HasV, Extended U, Extended V, const std::string& Line) {
    // Plane coordinates (first axis, second axis, normal) of a point and back.
    auto split = [&](const Osy3D& A) {
        return Plane == 18 ? Osy3D{A.z, A.x, A.y} : Osy3D{A.y, A.z, A.x};
    };
    auto join = [&](Extended u, Extended v, Extended w) { return Plane == 18 ? Osy{v, w} : Osy{w, u}; };
    const Osy3D s = split(Cur), e = split(P);
    const Osy S{s.x, s.y}, E{e.x, e.y};
    std::string copy = Line;
    Osy C;
    if (!ArcCentre(S, E, HasU, HasV, U, V, copy, Line, C)) return false;
    EnsureStarted();
    const Extended rad = Dist(S, C);
    if (rad <= CoordTol) {
        AddSeg(join(E.x, E.y, e.z), 0, CoordTol);
        return true;
    }
    Extended alfa = Angle(C, E) - Angle(C, S);
    if (std::fabs(alfa) <= CoordTol) alfa = Mode == 2 ? -2 * Pi : 2 * Pi;
    if (Mode == 2 && alfa > 0) alfa -= 2 * Pi;
    if (Mode == 3 && alfa < 0) alfa += 2 * Pi;
    constexpr Extended sag = 0.005L;
    const Extended step = rad > sag ? 2 * std::acos(1 - sag / rad) : Pi;
    const int n = int(std::min<Extended>(3600, std::ceil(std::fabs(alfa) / step)));
    const Extended a0 = Angle(C, S);
    for (int k = 1; k < n; ++k) {
        const Extended a = a0 + alfa * k / n;
        if (!InDrawRange(join(C.x + rad * std::cos(a), C.y + rad * std::sin(a), s.z))) {
            Skip("Err:coordinate beyond the drawing's range (" + Line + ")", OutOfRangeText + Line);
            return false;
        }
    }
    for (int k = 1; k <= n; ++k) {
        const Extended a = a0 + alfa * k / n;
        const Osy q = k == n ? join(E.x, E.y, e.z)
                             : join(C.x + rad * std::cos(a), C.y + rad * std::sin(a), s.z + (e.z - s.z) * k / n);
        AddSeg(q, 0, CoordTol);
        Split(q);
    }
    return true;
}

void TReader::Line(std::string_view Raw) {
    PrepareLine(Raw, Prepared);
    if (Prepared.empty()) return;
    // Subroutines, loops and conditions are not run: the lines they repeat or choose come
    // in once, as they stand, and the list says where.
    if (IsOWord(Prepared))
        return Skip("Err:o-word not run (" + Prepared + ")", "Řízení programu (o-slovo) neprovedeno: " + Prepared);
    // Parameters and expressions are not evaluated; in a word the projection does not use
    // (Z, F, S) they change nothing of it.
    if (Prepared.find_first_of("#[") != std::string::npos) Shown = Prepared;
    const bool values = MarkValues(Prepared);
    const std::string& line = Prepared;
    // A number that does not read is not guessed at: the line is named and left out, as
    // the control refuses it.
    if (const char w = WordWithBadNumber(line))
        return Skip("Err:word with a malformed number, line not read (" + line + ")",
                    std::string("Slovo ") + w + " s chybným číslem, řádek nenačten (řádek " + std::to_string(At) +
                        "): " + line);
    // G words: an unsupported one goes to the error list; the line's other words are
    // read unless the code gives its axis words another meaning. One pass from the
    // left reads them as taking the first one out again and again would.
    std::vector<long>& codes = Codes;
    codes.clear();
    bool axisData = false, other = false;
    for (size_t i = line.find('G'); i != std::string::npos; i = line.find('G', i + 1)) {
        std::string& word = Word;
        word.assign(line, i, line.find('G', i + 1) - i);
        Extended v;
        if (!NcWordValue('G', word, v)) continue;
        long c;
        if (!Code(v, c) || !Supported(c)) {
            Refuse(line);
            if (!Code(v, c)) continue;
            axisData |= AxisWordsAreData(c);
            other |= OtherMotion(c);
        } else {
            codes.push_back(c);
        }
    }
    std::string& copy = Copy;
    copy = line;
    Extended v;
    if (NcWordValue('T', copy, v)) {
        const long t = std::fabs(v) < 1e8L ? std::lround(double(v)) : 0;
        Layer = t >= 1 && t <= ToolLayerCount ? uint8_t(t) : LayerOrig;
    }
    int mode = -1;
    bool cycle = false, cancel = false;
    for (long c : codes) {
        cycle |= IsCycle(c);
        cancel |= c == 800;
        if (c == 900) Relative = false;
        if (c == 910) Relative = true;
        if (c == 170 || c == 180 || c == 190) Plane = int(c / 10);
        if (c == 200) Scale = 25.4L;
        if (c == 210) Scale = 1;
        if (c == 901) Stated = TCentre::Absolute;
        if (c == 911) Stated = TCentre::Relative;
        if (c <= 30 && c / 10 > mode) mode = int(c / 10);
    }
    if (other || (cancel && mode < 0))
        Mode = ModeOther;
    else if (cycle)
        Mode = ModeCycle;
    else if (mode >= 0)
        Mode = mode;
    copy = line;
    while (EndCode < 0 && NcWordValue('M', copy, v))
        if (std::fabs(v - 2) < 1e-9L || std::fabs(v - 30) < 1e-9L) EndCode = std::lround(double(v));
    if (axisData || line.find_first_of(Mode == ModeCycle ? "XYZ@^" : "XYZIJK@^") == std::string::npos) return;
    // An M code the reader does not know may take axis words as its data (a printer's
    // jerk or acceleration "M205 X10 Y10", its steps per millimetre "M92 X80"): without a
    // motion code of its own the line moves nothing, and is named.
    if (mode < 0 && !cycle && line.find('M') != std::string::npos && HoldsUnknownMCode(line))
        return Skip("Err:axis words of an unknown M code, not a move (" + line + ")",
                    "Slova os u neznámého kódu M nejsou pohyb, řádek nenačten (řádek " + std::to_string(At) +
                        "): " + line);
    // A parameter or expression in a word that places the move in XY: its numbers would
    // be wrong, so the line is left out and named.
    if (values) {
        const bool arcMode = Mode == 2 || Mode == 3;
        std::string placing = "XY@^";
        if (arcMode) placing += Plane == 17 ? "IJR" : "IJKRZ";
        for (size_t k = line.find('#'); k != std::string::npos; k = line.find('#', k + 1)) {
            const char w = WordOf(line, k);
            if (w && placing.find(w) != std::string::npos) {
                Skip("Err:expression not read (" + Shown + ")", "Výraz ani parametr nelze načíst: " + Shown);
                return LeftOutMove(line);
            }
        }
    }
    if (const char w = WordWithoutNumber(line))
        return Skip("Err:word without a number, line not read (" + line + ")",
                    std::string("Slovo ") + w + " bez čísla, řádek nenačten (řádek " + std::to_string(At) + "): " + line);
    Osy3D P = Cur;
    copy = line;
    if (NcWordValue('X', copy, v)) P.x = Relative ? P.x + v * Scale : v * Scale;
    if (NcWordValue('Y', copy, v)) P.y = Relative ? P.y + v * Scale : v * Scale;
    if (NcWordValue('Z', copy, v)) P.z = Relative ? P.z + v * Scale : v * Scale;
    Extended pr = 0, pa = 0;
    const bool hasR = NcWordValue('@', copy, pr), hasA = NcWordValue('^', copy, pa);
    pr *= Scale;
    if (hasR || hasA) {
        const Osy q = Polar(Osy{Cur.x, Cur.y}, hasR, pr, hasA, pa);
        P.x = q.x;
        P.y = q.y;
    }
    Extended I = 0, J = 0, K = 0;
    const bool hasI = NcWordValue('I', copy, I), hasJ = NcWordValue('J', copy, J), hasK = NcWordValue('K', copy, K);
    I *= Scale;
    J *= Scale;
    K *= Scale;
    // A number near the top of the range leaves it once scaled or added: no point.
    if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(P.z) || !std::isfinite(I) || !std::isfinite(J) ||
        !std::isfinite(K)) {
        if (!ListFull()) Report("Err:number out of range (" + line + ")", "Číslo mimo rozsah: " + line);
        ++Refused;
        return;
    }
    // After a line left out, an axis it placed by a parameter is not known: a move from
    // there is not drawn (the control went elsewhere); a point given whole on the axes
    // makes the position known again.
    if (LostX || LostY) {
        const bool hasX = line.find('X') != std::string::npos, hasY = line.find('Y') != std::string::npos;
        const bool polar = hasR || hasA;
        if (!Relative && !polar) {
            LostX = LostX && !hasX;
            LostY = LostY && !hasY;
        } else if (!Relative && hasR && hasA) {
            LostX = LostY = false;
        }
        const bool moves = hasX || hasY || polar;
        if (!(Mode == ModeCycle && !LostX && !LostY)) {
            if (moves && Mode != 0 && Mode != ModeOther)
                Skip("Err:move from an unknown point not drawn (" + line + ")",
                     "Pohyb z neznámého bodu (po vynechaném řádku) nenakreslen (řádek " + std::to_string(At) +
                         "): " + line);
            Make();
            Cur = P;
            return;
        }
    }
    if (!InDrawRange(Osy{P.x, P.y}))
        return Skip("Err:coordinate beyond the drawing's range (" + line + ")", OutOfRangeText + line);
    // The last number of a line the file's end cut may have lost digits: nothing of the
    // line is drawn. An arc without centre or radius is named for that below.
    const bool noCentre = (Mode == 2 || Mode == 3) && !hasI && !hasJ && !hasK && copy.find('R') == std::string::npos;
    if (CutLast && !noCentre) {
        Make();
        CutLine = At;
        return Skip("Err:last line may be cut, not read (" + line + ")",
                    "Neúplný poslední řádek vynechán (řádek " + std::to_string(At) + "): " + line);
    }
    if (Mode == ModeCycle)
        return Drill(P, line, Osy{P.x - Cur.x, P.y - Cur.y}, hasR || hasA, Osy{hasR ? pr : 0, hasA ? pa : 0});
    const Osy S{Cur.x, Cur.y}, E{P.x, P.y};
    const bool arc = Mode == 2 || Mode == 3;
    if (arc && Plane != 17) {
        if (!(Plane == 18 ? PlaneArc(P, hasK, hasI, K, I, line) : PlaneArc(P, hasJ, hasK, J, K, line))) return;
        Cur = P;
        Split(Osy{Cur.x, Cur.y});
        return;
    }
    Osy C = S;
    if (arc && !ArcCentre(S, E, hasI, hasJ, I, J, copy, line, C)) {
        Cur = P;
        return;
    }
    if (arc && Dist(S, C) > CoordTol && (!InDrawRange(C) || !ArcInRange(S, E, C, Mode == 2)))
        return Skip("Err:coordinate beyond the drawing's range (" + line + ")", OutOfRangeText + line);
    switch (Mode) {
        case 1:
            EnsureStarted();
            AddSeg(E, 0, CoordTol);
            break;
        case 2:
        case 3:
            if (Dist(S, C) > CoordTol) {
                ArcTo(S, E, C, Mode == 2);
            } else {
                EnsureStarted();
                AddSeg(E, 0, CoordTol);
            }
            break;
        default: Make(); break;
    }
    Cur = P;
    Split(Osy{Cur.x, Cur.y});
}

}  // namespace

bool NcWordValue(char Letter, std::string& Line, Extended& Value) {
    const size_t at = Line.find(Letter);
    if (at == std::string::npos) return false;
    size_t i = RunStart(Line, at);
    const size_t b = i;
    while (i < Line.size() && NumberBytes[uint8_t(Line[i])]) ++i;
    Extended v;
    const char* end = Line.data() + i;
    auto r = std::from_chars(Line.data() + b, end, v, std::chars_format::fixed);
    const bool read = i > b && r.ec == std::errc() && r.ptr == end && std::isfinite(v);
    Line.erase(at, i - at);
    if (!read) return false;
    Value = v;
    return true;
}

namespace {

// Whether the line Prepared (as PrepareLine makes it) ends the program: M2, M30, a
// closing "%", a subroutine's ENDSUB.
bool EndsProgram(std::string Prepared) {
    if (Prepared == "%") return true;
    if (IsOWord(Prepared)) return Prepared.find("ENDSUB") != std::string::npos;
    Extended v = 0;
    while (NcWordValue('M', Prepared, v))
        if (std::fabs(v - 2) < 1e-9L || std::fabs(v - 30) < 1e-9L) return true;
    return false;
}

}  // namespace

int ReadNcText(std::string Bytes, TObjHeader*& StartAdr, TObjHeader*& EndAdr, std::vector<std::string>& Errors,
               size_t* NotRead, bool* Ended, size_t* CutLine) {
    ResetBuilder();
    TReader rd{Osy3D{}, 0, 17, false, 1, LayerOrig, StartAdr, EndAdr, Errors};
    // Each line read where it stands; the end mark of a DOS editor is no line after the
    // program's end.
    DropDosEnd(Bytes);
    LineEndsToLf(Bytes);
    size_t lineNo = 0, endLine = 0, after = 0;
    // A "%" after the program's first line closes it, as M2 and M30 end it; a subroutine's
    // file ends with its ENDSUB.
    bool content = false, closed = false, subEnd = false;
    // Shown from the first line on; Escape there ends the reading where it stands.
    TWork work("IMPORT");
    size_t steps = 0;
    for (size_t b = 0; b < Bytes.size();) {
        if ((steps++ & 1023) == 0 && !work.Step(int64_t(b), int64_t(Bytes.size()))) break;
        size_t e = Bytes.find('\n', b);
        const bool last = e == std::string::npos;
        if (last) e = Bytes.size();
        const std::string_view raw(Bytes.data() + b, e - b);
        if (rd.EndCode >= 0) {
            // What follows the end is counted, not read: a "%" closing the file is no line.
            PrepareLine(raw, rd.Prepared);
            if (!rd.Prepared.empty() && rd.Prepared != "%") ++after;
        } else if (!last || !raw.empty()) {
            rd.At = lineNo + 1;
            if (last && !closed && CutLine) {
                PrepareLine(raw, rd.Prepared);
                rd.CutLast = !EndsProgram(rd.Prepared);
            }
            rd.Line(raw);
            if (rd.Prepared == "%") {
                closed = closed || content;
            } else if (!rd.Prepared.empty()) {
                content = true;
                // A file of a subroutine ends with its ENDSUB; the program that calls it ends.
                subEnd = rd.Prepared[0] == 'O' && rd.Prepared.find("ENDSUB") != std::string::npos;
            }
            ++lineNo;
            if (rd.EndCode >= 0) endLine = lineNo;
        }
        b = e + 1;
    }
    rd.Make();
    if (after) {
        const std::string m = "M" + std::to_string(rd.EndCode);
        WriteLog("Err:program end " + m + " on line " + std::to_string(endLine) + ", " + std::to_string(after) +
                 " lines after it not read");
        Errors.push_back("Konec programu " + m + " na řádku " + std::to_string(endLine) + ", dalších " +
                         std::to_string(after) + " řádků nenačteno");
    }
    if (rd.Refused > MaxNcErrorLines)
        Errors.push_back("... a dalších " + std::to_string(rd.Refused - MaxNcErrorLines) + " řádků");
    if (NotRead) *NotRead = rd.NotRead + after;
    if (CutLine) *CutLine = rd.CutLine;
    // A program of no words has nothing to end.
    if (Ended) *Ended = rd.EndCode >= 0 || closed || subEnd || !content;
    return rd.Made;
}

TNcRead LoadNc(const std::string& FileName) {
    TNcRead R;
    WriteLog("Sys:Load NC Start (" + FileName + ")");
    std::string bytes;
    if (!TextFileExists(FileName)) {
        WriteLog("Err:FAILED Load NC, file not found (" + FileName + ")");
        R.Problem(Msg[29]);
        WriteLog("Sys:Load NC End");
        return R;
    }
    if (!ReadImportFile(FileName, MaxNcBytes, "NC", "Err:FAILED Load NC (" + FileName + ")", bytes, R) ||
        !TextToRead(FileName, bytes, "NC", R) || !NotGerber(FileName, bytes, "NC", "G-kód", R)) {
        WriteLog("Sys:Load NC End");
        return R;
    }
    if (LineEndsToLf(bytes)) WriteLog("Sys:NC lines end with CR alone, read as lines");
    R.Read = true;
    TObjHeader *s = nullptr, *e = nullptr;
    std::vector<std::string> errors;
    bool ended = false;
    size_t cutLine = 0;
    TWork work("IMPORT");
    ReadNcText(std::move(bytes), s, e, errors, &R.NotRead, &ended, &cutLine);
    if (work.Stopped()) {
        FreeObjList(s, e);
        R.NotRead = 0;
        ImportStopped("G-code", R);
        WriteLog("Sys:Load NC End");
        return R;
    }
    if (!errors.empty()) R.List(std::move(errors), Msg[83]);
    R.Min = Osy{1000000, 1000000};
    R.Max = Osy{-1000000, -1000000};
    for (TObjHeader* p = s; p; p = p->Next) {
        Osy a, b;
        EnvelopeObj(p, a, b);
        R.Min = Osy{std::min(R.Min.x, a.x), std::min(R.Min.y, a.y)};
        R.Max = Osy{std::max(R.Max.x, b.x), std::max(R.Max.y, b.y)};
    }
    R.Take(s, e);
    if (!ended) {
        // The control's own interpreter says so of a program without its end: a copy cut
        // short reads as a whole program otherwise.
        R.CutShort = true;
        WriteLog("Err:NC program ends without M2, M30 or closing %, may be cut short (" + FileName + ")");
        R.Problem("Program " + FileName + " končí bez konce programu (M2, M30 ani uzavírací %), soubor může být useknutý; " +
                  (cutLine ? "neúplný poslední řádek " + std::to_string(cutLine) + " vynechán; " : std::string()) +
                  "načteno je, co v něm je.");
    }
    WriteLog("Sys:Load NC End");
    return R;
}
