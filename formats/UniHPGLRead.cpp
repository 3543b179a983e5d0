// The HPGL reader: PA, PR, PU, PD, AA, AR, CI, EA, ER, IN, IP, IR, IW, PS, RO, SC and
// SP (scaling, rotation and clipping as HP-GL gives them); label text
// (LB, BL, WD) is passed over to its terminator (DT), and every other instruction by
// its own syntax: its parameters up to the next instruction, quoted strings and the
// symbol character of SM whole, encoded polylines (PE) to their ";".
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/Builder.h"
#include "core/DrawRange.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniLang.h"
#include "core/UniLog.h"
#include "core/WorkProgress.h"
#include "formats/ImportKind.h"
#include "formats/ImportRead.h"
#include "formats/ImportStop.h"
#include "formats/TextBytes.h"
#include "formats/UniHPGL.h"

namespace {

// The plotter's own integer range: a number beyond it is no coordinate of a plot.
constexpr Extended HpMaxNumber = 1073741824.0L;
// The scaling points P1 and P2 after IN: the hard-clip corners of a large-format
// plotter (steps), which drivers that scale without IP rely on, as hp2xx does.
constexpr Extended DefaultP2x = 47520, DefaultP2y = 33600;
// Arcs clipped to an input window are drawn as chords this close to the arc (mm).
constexpr Extended WindowSag = 0.005L;
// Why an instruction the file's end cut into is left out.
const char* const CutWhy = "nedokončený příkaz na konci souboru, soubor může být useknutý";
const char* const UnpairedAtEndWhy = "souřadnice bez páru na konci souboru, soubor může být useknutý";

bool IsCmdLetter(char C) { return C >= 'A' && C <= 'Z'; }
bool IsNumChar(char C) { return C == '-' || C == '.' || (C >= '0' && C <= '9'); }

class THpReader {
public:
    THpReader(const std::string& Bytes, Extended ScaleX, Extended ScaleY, TReadResult& Res, THpglReport& Rep)
        : B(Bytes), ScaleX(ScaleX), ScaleY(ScaleY), Min(Res.Min), Max(Res.Max), Res(Res), Rep(Rep) {}
    // False when the user stopped the reading (what was read stays for the caller to
    // take out again).
    bool Read();

private:
    // ---- the character stream ----
    bool End() const { return Pos >= B.size(); }
    bool ReadCommand(std::string& Cmd);
    // Reads the next number's text; Letter tells that it stopped on a command letter.
    std::string ReadNumber(bool& Letter);
    [[nodiscard]] bool Convert(const std::string& Text, Extended& V) const;
    // Whether a number follows (blanks and commas before it), not ";" or an instruction.
    bool NextIsNumber() const {
        size_t i = Pos;
        while (i < B.size() && (B[i] == ' ' || B[i] == ',' || B[i] == '\r' || B[i] == '\n' || B[i] == '\t')) ++i;
        return i < B.size() && IsNumChar(B[i]);
    }

    // ---- the commands ----
    void Init();
    bool Apply();
    void DefaultPoints();
    void Ro();
    void Ps();
    void Ir();
    // A vector of the rotated coordinate system (RO) in the plotter's own.
    Osy Turn(const Osy& V) const {
        return Rot == 90 ? Osy{-V.y, V.x} : Rot == 180 ? Osy{-V.x, -V.y} : Rot == 270 ? Osy{V.y, -V.x} : V;
    }
    void Iw();
    bool ClipToWindow(Osy& A, Osy& B) const;
    bool InWindow(const Osy& P) const {
        return !Windowed || (P.x >= WinLo.x - CoordTol && P.x <= WinHi.x + CoordTol && P.y >= WinLo.y - CoordTol &&
                             P.y <= WinHi.y + CoordTol);
    }
    void Piece(Osy A, Osy B);
    void EndStroke();
    void Chords(const Osy& C, const Osy& S, Extended A);
    void Widen(const Osy& P);
    void Finish();
    Osy Map(Extended X, Extended Y) const;
    // Within the plotter's range at the dialog's steps (what the file can have meant)
    // and within the drawing's.
    bool InRange(const Osy& P) const {
        return std::fabs(P.x * ScaleX) <= HpMaxNumber && std::fabs(P.y * ScaleY) <= HpMaxNumber && InDrawRange(P);
    }
    // One scale on both axes, as arcs and circles need; a mirrored axis (P1 above or right
    // of P2) keeps it. Scalings of programs that round their ranges to a few decimals
    // differ in the fifth digit.
    bool SameScale() const {
        const Extended x = std::fabs(FactX), y = std::fabs(FactY);
        return std::fabs(x - y) <= std::max<Extended>(CoordTol, 1e-4L * std::max(x, y));
    }
    void PairLoop(bool Draw);
    void DrawTo(const Osy& P);
    void Ip();
    void Sc();
    void Arc(bool Abs);
    // An instruction that cannot be read whole (a number it cannot take, a coordinate
    // beyond the range, a coordinate without its pair) is named with its line and left
    // out with the rest of its parameters; the reading goes on, partial.
    // Unpaired: a last coordinate without its pair, which the plotter passes over where
    // it stands; any other leaves the pen at a place the reading does not know.
    void Bad(const char* Why = "chybné číslo", bool Unpaired = false);
    // The file ends inside the instruction being read: it is told as possibly cut short
    // and the instruction named, what of it cannot be whole left out.
    void CutAtEnd(const char* Why);
    // Whether the file ends inside an instruction: a number, a separator or letters of an
    // instruction for its last byte, or a text or encoded parameters without their end.
    bool EndsInside() const;
    int LineNo() const;
    void EnsureStroke();
    bool EqualAxes();
    void Circle();
    void Rect(bool Rel);
    void Shape(const std::vector<Osy>& Pts, const std::vector<Extended>& Alfa);
    void Polygon();
    void SkipText();
    void SkipInstruction(const std::string& Cmd);
    void SkipEscape();

    const std::string& B;
    size_t Pos = 0;
    bool Pending = false;
    char PendingLetter = 0;
    Osy Cur{0, 0};
    bool PenDown = false, Absolute = true, Stop = false;
    // The instruction being read, and whether a left-out one left the pen at a place
    // the reading does not know: the next stroke starts where the pen goes next.
    std::string Cmd;
    bool Lost = false;
    // A number ran to the file's last byte: its digits may be cut, it was not taken.
    bool CutNumber = false;
    // The points the instruction being read has gone to so far: what of an instruction
    // left out did come in.
    int Points = 0;
    // A label, a quoted string or encoded parameters ran to the file's end.
    bool OpenAtEnd = false;
    // Where the last escape sequence or job language line ended: the file may end there.
    size_t QuietEnd = 0;
    Extended ScaleX, ScaleY;
    Extended FactX = 1, FactY = 1, OffX = 0, OffY = 0;
    // Scaling points, in steps of the rotated system; the plot size (PS) they default to.
    Extended P1x = 0, P1y = 0, P2x = DefaultP2x, P2y = DefaultP2y;
    Extended HardX = DefaultP2x, HardY = DefaultP2y;
    int Rot = 0;  // RO: 0, 90, 180 or 270 degrees anticlockwise
    // The SC in force, kept so that a later IP maps the user units anew: xmin, xmax (or
    // x factor), ymin, ymax (or y factor), its type and the isotropic placement (%).
    bool Scaled = false;
    Extended ScN[4] = {0, 1, 0, 1};
    int ScType = 0;
    Extended ScLeft = 50, ScBottom = 50;
    // IW: strokes are clipped to this window (mm) while Windowed.
    bool Windowed = false;
    Osy WinLo{0, 0}, WinHi{0, 0};
    uint8_t Layer = LayerOrig;
    char Terminator = 3;  // of label text, set by DT
    Osy& Min;
    Osy& Max;
    TReadResult& Res;
    THpglReport& Rep;
};

bool THpReader::ReadCommand(std::string& Cmd) {
    Cmd.clear();
    if (Pending) Cmd += PendingLetter;
    Pending = false;
    while (Cmd.size() < 2 && !End()) {
        const char c = B[Pos++];
        if (c == 27) {
            Cmd.clear();
            SkipEscape();
            QuietEnd = Pos;
        } else if (c == '@' && Cmd.empty() && B.compare(Pos, 3, "PJL") == 0) {
            while (!End() && B[Pos] != '\n') ++Pos;  // a job language line around the plot
            QuietEnd = Pos;
        } else if (IsCmdLetter(c)) {
            Cmd += c;
        }
    }
    return Cmd.size() == 2;
}

// Device control (ESC . x params :), printer language switches (ESC % n A/B/X, ESC E)
// and PCL printer commands wrapped around plots: none of their letters is an instruction.
void THpReader::SkipEscape() {
    if (End()) return;
    const char c = B[Pos++];
    if (c == '.') {
        if (End()) return;
        ++Pos;
        size_t i = Pos;
        while (i < B.size() && i - Pos < 80 && (IsNumChar(B[i]) || B[i] == ';' || B[i] == ' ')) ++i;
        if (i < B.size() && B[i] == ':') Pos = i + 1;
    } else if (c == '%') {
        while (!End() && (IsNumChar(B[Pos]) || B[Pos] == '+')) ++Pos;
        if (!End() && IsCmdLetter(B[Pos])) ++Pos;
    } else if (c == '&' || c == '(' || c == ')' || c == '*') {
        // A printer command of PCL ("ESC & l 1 X"): values and lower-case parameters up
        // to an upper-case one, none of them an instruction.
        while (!End() && (IsNumChar(B[Pos]) || B[Pos] == '+' || (B[Pos] >= 'a' && B[Pos] <= 'z'))) ++Pos;
        if (!End() && IsCmdLetter(B[Pos])) ++Pos;
    }
}

// PM: polygon mode. Its moves are drawn as they come, as hp2xx draws them; each ring
// (PM0 opens the first, PM1 closes one and opens the next) is a polyline of its own
// that starts at the pen's position, and PM2 ends the mode with the pen up, so that no
// move after it joins the rings.
void THpReader::Polygon() {
    bool letter = false;
    Extended v = 0;
    const std::string t = ReadNumber(letter);
    const int mode = t.empty() || !Convert(t, v) ? 0 : int(std::lround(double(v)));
    // A ring that has not moved yet is no point: it starts with its first piece.
    if (BuildKind() == 2 && BuildSegCount() == 0) ResetBuilder();
    if (mode == 2) return Finish();
    EndStroke();
}

// Label text up to and with its terminator.
void THpReader::SkipText() {
    while (!End() && B[Pos] != Terminator) ++Pos;
    if (End()) OpenAtEnd = true;
    else ++Pos;
}

// Instructions that set up the plotter or the text and draw nothing themselves.
bool DrawsNothing(const std::string& C) {
    static const char* const Quiet[] = {"DT", "PT", "LT", "SP", "VS", "DF", "PW", "WU", "LA", "NP", "PC", "CR", "CO",
                                        "BP", "DI", "DR", "SI", "SR", "SL", "ES", "CS", "CA", "SS", "SA",
                                        "FT", "UF", "TR", "MC", "QL", "RF", "AC", "SV", "SM", "PG", "RP", "EC",
                                        "OP", "OA", "OC", "OD", "OE", "OF", "OH", "OI", "OL", "OO", "OS", "OT", "OW",
                                        "NR", "LO", "CP", "DC", "DP", "DV", "EP", "FS", "GC", "IM", "IV", "KY", "KX",
                                        "NX", "NY", "AS", "AF", "AH", "CV", "CT", "MG", "MT", "BF", "PB", "TL", "XT",
                                        "YT", "TD", "DS", "CC", "CM", "LM", "GM", "SG"};
    for (const char* q : Quiet)
        if (C == q) return true;
    return false;
}

void THpReader::SkipInstruction(const std::string& Cmd) {
    if (Cmd == "DT") {
        // The character right after DT ends labels from now on; none, the default.
        Terminator = !End() && B[Pos] != ';' ? B[Pos++] : char(3);
    } else if (Cmd == "SM") {
        if (!End() && B[Pos] != ';') ++Pos;  // the symbol character, any letter too
    } else if (Cmd == "PE") {
        while (!End() && B[Pos] != ';') ++Pos;  // encoded coordinates use letters
        OpenAtEnd = End();
        ++Rep.Encoded;
    } else if (Cmd == "CO") {
        // A comment: its quoted string, or (as some writers leave it) its text to ";".
        size_t i = Pos;
        while (i < B.size() && B[i] == ' ') ++i;
        if (i < B.size() && B[i] != '"')
            while (!End() && B[Pos] != ';' && B[Pos] != '\n') ++Pos;
    }
    if (!DrawsNothing(Cmd)) {
        ++Rep.Skipped;
        if (Rep.SkippedNames.find(Cmd) == std::string::npos) Rep.SkippedNames += (Rep.SkippedNames.empty() ? "" : " ") + Cmd;
    }
    // Parameters up to the next instruction; quoted strings (CO, BP) whole.
    while (!End() && !IsCmdLetter(B[Pos]) && B[Pos] != 27) {
        if (B[Pos++] == '"') {
            bool closed = false;
            while (!End() && !closed) closed = B[Pos++] == '"';
            OpenAtEnd = OpenAtEnd || !closed;
        }
    }
}

std::string THpReader::ReadNumber(bool& Letter) {
    Letter = false;
    std::string t;
    while (!End() && !IsNumChar(B[Pos]) && !IsCmdLetter(B[Pos]) && B[Pos] != 27) ++Pos;
    // A device control sequence ends the parameters like an instruction does.
    if (!End() && B[Pos] == 27) {
        Letter = true;
        return t;
    }
    while (!End() && IsNumChar(B[Pos])) t += B[Pos++];
    // A number that runs to the file's last byte may have lost digits there: it is not
    // taken (the caller finds no number).
    if (End() && !t.empty()) {
        CutNumber = true;
        t.clear();
        return t;
    }
    if (!End() && IsCmdLetter(B[Pos])) {
        Letter = true;
        Pending = true;
        PendingLetter = B[Pos++];
    }
    return t;
}

bool THpReader::Convert(const std::string& Text, Extended& V) const {
    if (Text.empty()) return false;
    const char* p = Text.data();
    const char* e = p + Text.size();
    double d = 0;
    const auto r = std::from_chars(p, e, d, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(d) || std::fabs(d) > HpMaxNumber) return false;
    V = d;
    return true;
}

// IN: absolute coordinates, no rotation, the default scaling points, no scaling, no
// window; the plot size stays.
void THpReader::Init() {
    WriteLog("Sys:init HPGL");
    Absolute = true;
    Rot = 0;
    Scaled = false;
    Windowed = false;
    DefaultPoints();
    Apply();
}

// P1 and P2 on the corners of the plot size, as the rotation turns it.
void THpReader::DefaultPoints() {
    const bool across = Rot == 90 || Rot == 270;
    P1x = P1y = 0;
    P2x = across ? HardY : HardX;
    P2y = across ? HardX : HardY;
}

// RO angle: the coordinate system turned anticlockwise; P1 and P2 go to the turned
// plot size's corners.
void THpReader::Ro() {
    bool letter = false;
    Extended a = 0;
    const std::string t = ReadNumber(letter);
    if (!t.empty() && !Convert(t, a)) return Bad();
    const int r = int(std::lround(double(a)));
    Rot = r == 90 || r == 180 || r == 270 ? r : 0;
    DefaultPoints();
    Apply();
}

// PS length[,width]: the plot size (steps), P1 and P2 on its corners.
void THpReader::Ps() {
    Extended n[2] = {HardX, HardY};
    for (int i = 0; i < 2 && !Pending && NextIsNumber(); ++i) {
        bool letter = false;
        if (!Convert(ReadNumber(letter), n[i]) || n[i] <= 0) return Bad();
    }
    HardX = n[0];
    HardY = n[1];
    DefaultPoints();
    Apply();
}

// IR p1x,p1y[,p2x,p2y]: P1 and P2 in percent of the (turned) plot size; P2 keeps its
// place relative to P1 when only P1 is given; IR alone, the defaults.
void THpReader::Ir() {
    const bool across = Rot == 90 || Rot == 270;
    const Extended w = across ? HardY : HardX, h = across ? HardX : HardY;
    Extended n[4];
    int got = 0;
    while (got < 4 && !Pending && NextIsNumber()) {
        bool letter = false;
        if (!Convert(ReadNumber(letter), n[got])) return Bad();
        ++got;
    }
    if (got == 0) {
        DefaultPoints();
    } else if (got >= 2) {
        const Extended ox = P1x, oy = P1y;
        P1x = w * n[0] / 100;
        P1y = h * n[1] / 100;
        if (got == 4) {
            P2x = w * n[2] / 100;
            P2y = h * n[3] / 100;
        } else {
            P2x += P1x - ox;
            P2y += P1y - oy;
        }
    }
    // Points that map nothing leave the scaling as it was: what follows is drawn at
    // another size than the plot says, which the user is told.
    if (!Apply()) Bad("IR bez rozsahu, měřítko zůstalo", true);
}

// The factors and offsets of the scaling in force on P1 and P2: user unit u lands on
// the plotter step p1 + (u - min) * k. False, nothing changed, when the scaling maps
// nothing (a range or a factor of zero, P1 on P2's line).
bool THpReader::Apply() {
    if (!Scaled) {
        FactX = 1 / ScaleX;
        FactY = 1 / ScaleY;
        OffX = OffY = 0;
        return true;
    }
    const Extended xmin = ScN[0], ymin = ScN[2];
    Extended p1x = P1x, p1y = P1y, kx = ScN[1], ky = ScN[3];
    if (ScType != 2) {
        kx = (P2x - P1x) / (ScN[1] - xmin);
        ky = (P2y - P1y) / (ScN[3] - ymin);
    }
    if (!std::isfinite(kx) || !std::isfinite(ky) || kx == 0 || ky == 0) return false;
    if (ScType == 1) {
        // Isotropic: the smaller factor on both axes, the room left over on the other
        // axis shared by the placement percentages.
        const Extended k = std::min(std::fabs(kx), std::fabs(ky));
        p1x += ((P2x - P1x) - std::copysign(k, kx) * (ScN[1] - xmin)) * ScLeft / 100;
        p1y += ((P2y - P1y) - std::copysign(k, ky) * (ScN[3] - ymin)) * ScBottom / 100;
        kx = std::copysign(k, kx);
        ky = std::copysign(k, ky);
    }
    FactX = kx / ScaleX;
    FactY = ky / ScaleY;
    OffX = p1x / kx - xmin;
    OffY = p1y / ky - ymin;
    return true;
}

// IW xll,yll,xur,yur (steps): what is drawn outside is cut off; IW alone, the window
// of the plot size's hard-clip limits, as plotters and hp2xx clip then.
void THpReader::Iw() {
    Extended n[4];
    for (int i = 0; i < 4; ++i) {
        bool letter = false;
        const std::string t = ReadNumber(letter);
        if (!Convert(t, n[i])) {
            if (i != 0 || !t.empty()) return Bad();
            const bool across = Rot == 90 || Rot == 270;
            n[0] = n[1] = 0;
            n[2] = across ? HardY : HardX;
            n[3] = across ? HardX : HardY;
            break;
        }
        if (letter && i < 3) return Bad();
    }
    const Osy a = Turn(Osy{n[0] / ScaleX, n[1] / ScaleY}), b = Turn(Osy{n[2] / ScaleX, n[3] / ScaleY});
    WinLo = Osy{std::min(a.x, b.x), std::min(a.y, b.y)};
    WinHi = Osy{std::max(a.x, b.x), std::max(a.y, b.y)};
    Windowed = true;
    // The stroke under way goes on from the window's edge.
    EndStroke();
}

// Cuts A-B to the window (Liang-Barsky); false when nothing of it lies inside.
bool THpReader::ClipToWindow(Osy& A, Osy& B) const {
    Extended t0 = 0, t1 = 1;
    const Extended dx = B.x - A.x, dy = B.y - A.y;
    const Extended p[4] = {-dx, dx, -dy, dy};
    const Extended q[4] = {A.x - WinLo.x, WinHi.x - A.x, A.y - WinLo.y, WinHi.y - A.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < -CoordTol) return false;
            continue;
        }
        const Extended t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    const Osy a = A;
    if (t0 > 0) A = Osy{a.x + t0 * dx, a.y + t0 * dy};
    if (t1 < 1) B = Osy{a.x + t1 * dx, a.y + t1 * dy};
    return true;
}

// The stroke under way becomes a polyline (one that never left its start is dropped
// when the window hides its start).
void THpReader::EndStroke() {
    if (BuildKind() != 2) return;
    if (BuildSegCount() > 0 || InWindow(BuildStartPt())) MakeObj(Layer, Res.First, Res.Last);
    else ResetBuilder();
}

// A straight piece of a pen-down stroke, cut to the window: a piece that does not go
// on from where the stroke stands starts a stroke of its own. Only repeated points
// (within the coordinate tolerance) are filtered, so no point moves.
void THpReader::Piece(Osy A, Osy B) {
    if (Windowed && !ClipToWindow(A, B)) return;
    if (BuildKind() == 2) {
        const Osy l = BuildLastPt();
        if (std::fabs(l.x - A.x) > CoordTol || std::fabs(l.y - A.y) > CoordTol) {
            if (BuildSegCount() > 0) MakeObj(Layer, Res.First, Res.Last);
            else ResetBuilder();
        }
    }
    if (BuildKind() != 2) {
        Widen(A);
        StartObj(A);
    }
    AddSeg(B, 0, CoordTol);
    Widen(B);
}

// An arc about C from S through the angle A as chords, for the window to cut.
void THpReader::Chords(const Osy& C, const Osy& S, Extended A) {
    const Extended r = std::hypot(S.x - C.x, S.y - C.y), a0 = Angle(C, S);
    const Extended step = r > WindowSag ? 2 * std::acos(1 - WindowSag / r) : GeomPi;
    const int n = int(std::clamp<Extended>(std::ceil(std::fabs(A) / step), 1, 3600));
    Osy p = S;
    for (int k = 1; k <= n; ++k) {
        const Extended a = a0 + A * k / n;
        const Osy q{C.x + r * std::cos(a), C.y + r * std::sin(a)};
        Piece(p, q);
        p = q;
    }
}

void THpReader::Widen(const Osy& P) {
    Min.x = std::min(Min.x, P.x);
    Min.y = std::min(Min.y, P.y);
    Max.x = std::max(Max.x, P.x);
    Max.y = std::max(Max.y, P.y);
}

void THpReader::Finish() {
    if (PenDown) EndStroke();
    PenDown = false;
}

// A shape of its own (circle, rectangle) ended the stroke under way; the pen, still
// down, starts the next one where it stands.
void THpReader::EnsureStroke() {
    if (PenDown && BuildKind() != 2) {
        Widen(Cur);
        StartObj(Cur);
    }
}

// The line of the file the reading stands on, for a problem.
int THpReader::LineNo() const {
    return 1 + int(std::count(B.begin(), B.begin() + std::ptrdiff_t(std::min(Pos, B.size())), '\n'));
}

bool THpReader::EqualAxes() {
    if (SameScale()) return true;
    Res.Problem(Msg[27], LineNo());
    WriteLog("Err:HPGL arc with unequal axis scales");
    Stop = true;
    return false;
}

// A closed shape as a polyline of its own on the pen's layer; the stroke under way
// ends at the current point first.
void THpReader::Shape(const std::vector<Osy>& Pts, const std::vector<Extended>& Alfa) {
    if (PenDown && BuildKind() == 2) {
        if (BuildSegCount() > 0) MakeObj(Layer, Res.First, Res.Last);
        else ResetBuilder();  // a pen put down only to draw the shape
    }
    if (Windowed) {
        // Cut to the window: what is left of the outline, piece by piece.
        for (size_t i = 1; i < Pts.size(); ++i) {
            if (std::fabs(Alfa[i - 1]) <= CoordTol) {
                Piece(Pts[i - 1], Pts[i]);
                continue;
            }
            Osy c;
            Extended r;
            ArcCenter(Pts[i - 1], Pts[i], Alfa[i - 1], c, r);
            Chords(c, Pts[i - 1], Alfa[i - 1]);
        }
        EndStroke();
        return;
    }
    StartObj(Pts[0]);
    for (size_t i = 1; i < Pts.size(); ++i) AddSeg(Pts[i], Alfa[i - 1], 0);
    if (BuildSegCount() > 0) MakeObj(Layer, Res.First, Res.Last);
    else ResetBuilder();
}

// CI radius[,chord]: a full circle round the pen, which stays where it is.
void THpReader::Circle() {
    bool letter = false;
    Extended r = 0;
    if (!Convert(ReadNumber(letter), r)) return Bad();
    if (!EqualAxes()) return;
    r = std::fabs(r * FactX);
    const Osy c = Cur;
    if (!InRange(Osy{c.x + r, c.y + r}) || !InRange(Osy{c.x - r, c.y - r})) return Bad("souřadnice mimo rozsah");
    if (r <= CoordTol) return;
    const Osy a{c.x + r, c.y}, b{c.x - r, c.y};
    Shape({a, b, a}, {GeomPi, GeomPi});
    if (Windowed) return;
    Widen(Osy{c.x - r, c.y - r});
    Widen(Osy{c.x + r, c.y + r});
}

// EA x,y / ER dx,dy: the edges of the rectangle from the pen to the corner.
void THpReader::Rect(bool Rel) {
    bool letter = false;
    Extended x = 0, y = 0;
    if (!Convert(ReadNumber(letter), x) || letter) return Bad();
    if (!Convert(ReadNumber(letter), y)) return Bad();
    const Osy t = Turn(Rel ? Osy{x * FactX, y * FactY} : Osy{(x + OffX) * FactX, (y + OffY) * FactY});
    const Osy c = Rel ? Osy{t.x + Cur.x, t.y + Cur.y} : t;
    if (!InRange(c)) return Bad("souřadnice mimo rozsah");
    const Osy a = Cur;
    Shape({a, Osy{c.x, a.y}, c, Osy{a.x, c.y}, a}, {0, 0, 0, 0});
    if (Windowed) return;
    Widen(a);
    Widen(c);
}

Osy THpReader::Map(Extended X, Extended Y) const {
    if (Absolute) return Turn(Osy{(X + OffX) * FactX, (Y + OffY) * FactY});
    const Osy d = Turn(Osy{X * FactX, Y * FactY});
    return Osy{d.x + Cur.x, d.y + Cur.y};
}

void THpReader::DrawTo(const Osy& P) {
    if (Lost) {
        Lost = false;
        Cur = P;
        if (PenDown) {
            if (InWindow(P)) Widen(P);
            StartObj(P);
        }
        return;
    }
    if (PenDown && (P.x != Cur.x || P.y != Cur.y)) Piece(Cur, P);
    Cur = P;
}

void THpReader::Bad(const char* Why, bool Unpaired) {
    if (!Res.CutShort && CutNumber) {
        // The number it lacks is one the file's end cut.
        Why = CutWhy;
        Res.CutShort = true;
    }
    constexpr int MaxNamed = 20;
    if (++Rep.Broken <= MaxNamed) {
        const int line = LineNo();
        if (!Rep.FirstBrokenLine) Rep.FirstBrokenLine = line;
        Rep.BrokenNames += (Rep.BrokenNames.empty() ? "" : "; ") + std::string("řádek ") + std::to_string(line) + ": " +
                           Cmd + " (" + Why +
                           (Points ? "; z příkazu načteno bodů: " + std::to_string(Points) : std::string()) + ")";
        WriteLog("Err:HPGL " + Cmd + " on line " + std::to_string(line) + " left out");
    } else if (Rep.Broken == MaxNamed + 1) {
        Rep.BrokenNames += "; …";
    }
    // The rest of its parameters goes with it.
    if (!Pending)
        while (!End() && !IsCmdLetter(B[Pos]) && B[Pos] != 27) ++Pos;
    if (Unpaired) return;
    if (BuildKind() == 2) {
        if (BuildSegCount() > 0) MakeObj(Layer, Res.First, Res.Last);
        else ResetBuilder();
    }
    Lost = true;
}

void THpReader::CutAtEnd(const char* Why) {
    Res.CutShort = true;
    Bad(Why, true);
}

bool THpReader::EndsInside() const {
    if (OpenAtEnd) return true;
    size_t e = B.size();
    while (e > QuietEnd && (B[e - 1] == ' ' || B[e - 1] == '\t')) --e;
    if (e <= QuietEnd) return false;
    const char c = B[e - 1];
    return IsNumChar(c) || c == ',' || c == '+' || IsCmdLetter(c);
}

void THpReader::PairLoop(bool Draw) {
    while (!Pending && !End()) {
        bool letter = false;
        const std::string xt = ReadNumber(letter);
        // The plot has no end mark: a pair broken off by the file's end, or whose last
        // digits it may have cut, is what a copy cut short leaves.
        if (xt.empty() && CutNumber) return CutAtEnd(UnpairedAtEndWhy);
        if (xt.empty() && (letter || End())) return;
        Extended x = 0, y = 0;
        if (!Convert(xt, x)) return Bad();
        if (letter) return Bad("souřadnice bez páru", true);
        const std::string yt = ReadNumber(letter);
        if (yt.empty() && End()) return CutAtEnd(CutNumber ? CutWhy : UnpairedAtEndWhy);
        if (yt.empty()) return Bad("souřadnice bez páru", true);
        if (!Convert(yt, y)) return Bad();
        const Osy p = Map(x, y);
        if (!InRange(p)) return Bad("souřadnice mimo rozsah");
        if (Draw) {
            DrawTo(p);
        } else {
            Cur = p;
            Lost = false;
        }
        ++Points;
    }
}

void THpReader::Ip() {
    Extended* v[4] = {&P1x, &P1y, &P2x, &P2y};
    Extended got[4] = {P1x, P1y, P2x, P2y};
    const Extended old[2] = {P1x, P1y};
    for (int i = 0; i < 4; ++i) {
        bool letter = false;
        const std::string t = ReadNumber(letter);
        if (!Convert(t, got[i])) {
            // An IP without parameters brings back the default scaling points.
            if (i == 0 && t.empty()) DefaultPoints();
            break;
        }
        *v[i] = got[i];
        if (i == 1 && (letter || End() || !NextIsNumber())) {
            // P1 alone: P2 keeps its place relative to P1.
            P2x += P1x - old[0];
            P2y += P1y - old[1];
            break;
        }
        if (letter) break;
    }
    // New scaling points end the scaling in force: the user units that follow are
    // plotter steps until the next SC maps them onto these points. Plot files in the wild
    // (SC first, IP after) are drawn so by the plotters and viewers they were made for.
    Scaled = false;
    Apply();
}

// SC xmin,xmax,ymin,ymax[,type[,left,bottom]]: type 0 anisotropic, 1 isotropic placed
// by left and bottom (percent, 50 by default), 2 point factor (xmin,xfactor,ymin,
// yfactor). SC alone ends the scaling.
void THpReader::Sc() {
    Extended n[4];
    for (int i = 0; i < 4; ++i) {
        bool letter = false;
        const std::string t = ReadNumber(letter);
        if (!Convert(t, n[i])) {
            if (i == 0 && t.empty()) {
                Scaled = false;
                Apply();
                return;
            }
            // A scaling not given whole is not taken: what follows would be drawn at
            // another size than the plot says.
            return Bad("SC bez čtyř čísel, měřítko zůstalo", true);
        }
        if (letter && i < 3) return Bad("SC bez čtyř čísel, měřítko zůstalo", true);
    }
    Extended more[3] = {0, 50, 50};
    for (int i = 0; i < 3 && !Pending && NextIsNumber(); ++i) {
        bool letter = false;
        Extended t = 0;
        if (Convert(ReadNumber(letter), t)) more[i] = t;
    }
    const bool was = Scaled;
    const Extended keep[4] = {ScN[0], ScN[1], ScN[2], ScN[3]}, keepL = ScLeft, keepB = ScBottom;
    const int keepT = ScType;
    Scaled = true;
    std::copy(n, n + 4, ScN);
    ScType = more[0] == 1 || more[0] == 2 ? int(more[0]) : 0;
    ScLeft = std::clamp<Extended>(more[1], 0, 100);
    ScBottom = std::clamp<Extended>(more[2], 0, 100);
    if (!Apply()) {
        // A range without width maps nothing: the scaling stays as it was, and the user
        // learns that what follows is not drawn at the plot's size.
        Scaled = was;
        std::copy(keep, keep + 4, ScN);
        ScType = keepT;
        ScLeft = keepL;
        ScBottom = keepB;
        Bad("SC s prázdným rozsahem, měřítko zůstalo", true);
    }
}

void THpReader::Arc(bool Abs) {
    if (!EqualAxes()) return;
    Absolute = Abs;
    Extended cx = 0, cy = 0, deg = 0;
    bool letter = false;
    if (!Convert(ReadNumber(letter), cx) || letter) return Bad();
    if (!Convert(ReadNumber(letter), cy) || letter) return Bad();
    if (!Convert(ReadNumber(letter), deg)) return Bad();
    const Osy t = Turn(Abs ? Osy{(cx + OffX) * FactX, (cy + OffY) * FactY} : Osy{cx * FactX, cy * FactY});
    const Osy c = Abs ? t : Osy{t.x + Cur.x, t.y + Cur.y};
    if (!InRange(c)) return Bad("souřadnice mimo rozsah");
    // A sweep beyond the full circle draws the same circle again; one axis mirrored by
    // the scaling turns the arc the other way.
    Extended a = std::clamp<Extended>(deg, -360, 360) * GeomPi / 180;
    if ((FactX < 0) != (FactY < 0)) a = -a;
    Osy s = Cur;
    const Extended r = std::hypot(s.x - c.x, s.y - c.y);
    const Extended a0 = Angle(c, s);
    const Osy m{c.x + r * std::cos(a0 + a / 2), c.y + r * std::sin(a0 + a / 2)};
    const Osy e{c.x + r * std::cos(a0 + a), c.y + r * std::sin(a0 + a)};
    if (!InRange(m) || !InRange(e)) return Bad("souřadnice mimo rozsah");
    if (PenDown && Windowed) {
        Chords(c, s, a);
    } else if (PenDown) {
        EnsureStroke();
        // A sweep over half a turn is drawn in two halves.
        const bool halves = std::fabs(a) > GeomPi;
        if (halves) a /= 2;
        Osy lo[2], hi[2];
        if (halves) ArcEnvelope(s, m, a, lo[0], hi[0]);
        ArcEnvelope(halves ? m : s, e, a, lo[1], hi[1]);
        // The whole arc, not only its middle and end, within the numbers read: written
        // again, it is cut at other points, which are checked when it is read back.
        for (int i = halves ? 0 : 1; i < 2; ++i)
            if (!InRange(lo[i]) || !InRange(hi[i])) return Bad("souřadnice mimo rozsah");
        if (halves) AddSeg(m, a, CoordTol);
        AddSeg(e, a, CoordTol);
        for (int i = halves ? 0 : 1; i < 2; ++i) {
            Widen(lo[i]);
            Widen(hi[i]);
        }
    }
    Cur = e;
}

bool THpReader::Read() {
    Init();
    std::string cmd;
    // The paths go into the drawing as they are read; a stop leaves the caller to take
    // them out again.
    TWork work("IMPORT");
    uint32_t commands = 0;
    while (!End() && !Stop) {
        if ((++commands & 1023) == 0 && !work.Step(int64_t(Pos), int64_t(B.size()))) break;
        if (!ReadCommand(cmd)) {
            // The letters of an instruction the file's end cut: named as they stand.
            if (!cmd.empty()) Cmd = cmd;
            break;
        }
        Cmd = cmd;
        Points = 0;
        if (cmd == "PA" || cmd == "PR") {
            Absolute = cmd == "PA";
            PairLoop(PenDown);
        } else if (cmd == "PD") {
            if (!PenDown) {
                if (InWindow(Cur)) Widen(Cur);
                StartObj(Cur);
            }
            PenDown = true;
            PairLoop(true);
        } else if (cmd == "PU") {
            Finish();
            PairLoop(false);
        } else if (cmd == "SP") {
            Finish();
            bool letter = false;
            const std::string t = ReadNumber(letter);
            if (!t.empty()) {
                Extended v = 0;
                const int pen = Convert(t, v) ? int(std::trunc(v)) : 0;
                Layer = pen >= 1 && pen <= 8 ? uint8_t(pen) : uint8_t(LayerOrig);
            }
        } else if (cmd == "PM") {
            Polygon();
        } else if (cmd == "IN") {
            Init();
        } else if (cmd == "IP") {
            Ip();
        } else if (cmd == "SC") {
            Sc();
        } else if (cmd == "IW") {
            Iw();
        } else if (cmd == "RO") {
            Ro();
        } else if (cmd == "PS") {
            Ps();
        } else if (cmd == "IR") {
            Ir();
        } else if (cmd == "AA" || cmd == "AR") {
            Arc(cmd == "AA");
        } else if (cmd == "CI") {
            Circle();
        } else if (cmd == "EA" || cmd == "ER") {
            Rect(cmd == "ER");
        } else if (cmd == "LB" || cmd == "BL" || cmd == "WD") {
            SkipText();
            if (cmd == "LB") ++Rep.Labels;
        } else {
            SkipInstruction(cmd);
        }
    }
    // A copy cut short ends inside an instruction; a whole plot ends after one.
    if (!Stop && !work.Stopped() && End() && !Res.CutShort && EndsInside()) CutAtEnd(CutWhy);
    Finish();
    return !work.Stopped();
}

// A dialog text as a positive number; the error is logged and told otherwise.
[[nodiscard]] bool DialogNumber(const std::string& Text, const char* What, bool Positive, Extended& V, TReadResult& R) {
    if (StrToExtCalc(Text, V, false) && std::isfinite(V) && (!Positive || V > 0)) return true;
    WriteLog(std::string("Err:Wrong ") + What + " (" + Text + ")");
    R.Problem(Msg[28]);
    return false;
}

}  // namespace

THpglRead LoadHPGL(const std::string& FileName, const THpglInOptions& Options) {
    THpglRead R;
    WriteLog("Sys:load HPGL Start (" + FileName + ")");
    Extended sx = 0, sy = 0, dx = 0, dy = 0;
    bool ok = DialogNumber(Options.StepsX, "scale X", true, sx, R) &&
              DialogNumber(Options.StepsY, "scale Y", true, sy, R) &&
              DialogNumber(Options.DestX, "pos X", false, dx, R) && DialogNumber(Options.DestY, "pos Y", false, dy, R);
    std::string bytes;
    if (ok && !ReadImportFile(FileName, MaxHpglBytes, "HPGL", "Err:FAILED Load HPGL, file not read", bytes, R))
        ok = false;
    // Plots hold printer commands and encoded data too: bytes no text has are read when
    // they hold a plot's instructions, and otherwise told as what they are (a picture, an
    // archive, nothing), as every reader tells them.
    if (ok && !TextToRead(FileName, bytes, "HPGL", R, ImportKindOf(bytes) == TImportKind::Hpgl)) ok = false;
    // Lines matter only where a problem names one.
    if (ok) LineEndsToLf(bytes);
    if (ok) {
        R.Dest = Osy{dx, dy};
        if (THpReader(bytes, sx, sy, R, R.Report).Read()) {
            const THpglReport& rep = R.Report;
            if (rep.Broken) {
                WriteLog("Err:Bad HPGL file, " + std::to_string(rep.Broken) + " instructions left out, reading partial");
                R.Problem(Msg[26] + ": čtení je jen částečné, vynechané příkazy (" + std::to_string(rep.Broken) +
                              "): " + rep.BrokenNames,
                          rep.FirstBrokenLine);
            }
        } else {
            ImportStopped("HPGL", R);
            R.Report = THpglReport{};
            ok = false;
        }
    }
    R.Read = ok;
    WriteLog("Sys:Load HPGL End");
    return R;
}
