// The HPGL reader: PA, PR, PU, PD, AA, AR, CI, EA, ER, IN, IP, SC and SP; label text
// (LB, BL, WD) is passed over to its terminator (DT), and every other instruction by
// its own syntax: its parameters up to the next instruction, quoted strings and the
// symbol character of SM whole, encoded polylines (PE) to their ";".
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "core/Builder.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/UniGeom.h"
#include "core/TextFile.h"
#include "core/UniLog.h"
#include "core/WorkProgress.h"
#include "formats/HPInDg.h"
#include "formats/ImportStop.h"
#include "formats/UniHPGL.h"
#include "platform/Dialogs.h"
#include "shell/MainVars.h"
#include "shell/UniLang.h"

namespace {

// The plotter's own integer range: a number beyond it is no coordinate of a plot.
constexpr Extended HpMaxNumber = 1073741824.0L;

bool IsCmdLetter(char C) { return C >= 'A' && C <= 'Z'; }
bool IsNumChar(char C) { return C == '-' || C == '.' || (C >= '0' && C <= '9'); }

class THpReader {
public:
    THpReader(const std::string& Bytes, Extended ScaleX, Extended ScaleY, Osy& Min, Osy& Max, THpglReport& Rep)
        : B(Bytes), ScaleX(ScaleX), ScaleY(ScaleY), Min(Min), Max(Max), Rep(Rep) {}
    // False when the user stopped the reading (what was read stays for the caller to
    // take out again).
    bool Read();

private:
    // ---- the character stream ----
    bool End() const { return Pos >= B.size(); }
    bool ReadCommand(std::string& Cmd);
    // Reads the next number's text; Letter tells that it stopped on a command letter.
    std::string ReadNumber(bool& Letter);
    bool Convert(const std::string& Text, Extended& V) const;
    // Whether a number follows (blanks and commas before it), not ";" or an instruction.
    bool NextIsNumber() const {
        size_t i = Pos;
        while (i < B.size() && (B[i] == ' ' || B[i] == ',' || B[i] == '\r' || B[i] == '\n' || B[i] == '\t')) ++i;
        return i < B.size() && IsNumChar(B[i]);
    }

    // ---- the commands ----
    void Init();
    void Widen(const Osy& P);
    void Finish();
    Osy Map(Extended X, Extended Y) const;
    // Within the plotter's range at the dialog's steps: what the file can have meant.
    bool InRange(const Osy& P) const {
        return std::fabs(P.x * ScaleX) <= HpMaxNumber && std::fabs(P.y * ScaleY) <= HpMaxNumber;
    }
    void PairLoop(bool Draw);
    void DrawTo(const Osy& P);
    void Ip();
    void Sc();
    void Arc(bool Abs);
    void Bad();
    void EnsureStroke();
    bool EqualAxes();
    void Circle();
    void Rect(bool Rel);
    void Shape(const std::vector<Osy>& Pts, const std::vector<Extended>& Alfa);
    void SkipText();
    void SkipInstruction(const std::string& Cmd);
    void SkipEscape();

    const std::string& B;
    size_t Pos = 0;
    bool Pending = false;
    char PendingLetter = 0;
    Osy Cur{0, 0};
    bool PenDown = false, Absolute = true, Stop = false;
    Extended ScaleX, ScaleY;
    Extended FactX = 1, FactY = 1, OffX = 0, OffY = 0;
    // Scaling points; before the first IP the plotter's origin and one unit per step.
    bool HaveP = false, HaveP1 = false;  // P2 (with P1) / P1 alone given
    Extended P1x = 0, P1y = 0, P2x = 0, P2y = 0;
    uint8_t Layer = LayerOrig;
    char Terminator = 3;  // of label text, set by DT
    Osy& Min;
    Osy& Max;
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
        } else if (c == '@' && Cmd.empty() && B.compare(Pos, 3, "PJL") == 0) {
            while (!End() && B[Pos] != '\n') ++Pos;  // a job language line around the plot
        } else if (IsCmdLetter(c)) {
            Cmd += c;
        }
    }
    return Cmd.size() == 2;
}

// Device control (ESC . x params :) and printer language switches (ESC % n A/B/X, ESC E)
// wrapped around plots: none of their letters is an instruction.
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
    }
}

// Label text up to and with its terminator.
void THpReader::SkipText() {
    while (!End() && B[Pos] != Terminator) ++Pos;
    if (!End()) ++Pos;
}

// Instructions that set up the plotter or the text and draw nothing themselves.
bool DrawsNothing(const std::string& C) {
    static const char* const Quiet[] = {"DT", "PT", "LT", "SP", "VS", "DF", "PW", "WU", "LA", "NP", "PC", "CR", "CO",
                                        "BP", "PS", "RO", "DI", "DR", "SI", "SR", "SL", "ES", "CS", "CA", "SS", "SA",
                                        "FT", "UF", "TR", "MC", "QL", "RF", "AC", "SV", "SM", "IW", "PG", "RP", "EC",
                                        "OP", "OA", "OC", "OD", "OE", "OF", "OH", "OI", "OL", "OO", "OS", "OT", "OW",
                                        "NR", "LO", "CP", "DC", "DP", "DV", "EP", "FS", "GC", "IM", "IV", "KY", "KX",
                                        "NX", "NY", "AS", "AF", "AH", "CV", "CT", "MG", "MT", "BF", "PB", "TL", "XT",
                                        "YT", "TD", "DS", "CC", "CM", "LM", "GM", "SG", "PM"};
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
        if (B[Pos++] == '"')
            while (!End() && B[Pos++] != '"') {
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
    // The number runs to the last character of the file: the file's last digit is part
    // of it.
    while (!End() && IsNumChar(B[Pos])) t += B[Pos++];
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

void THpReader::Init() {
    WriteLog("Sys:init HPGL");
    Absolute = true;
    FactX = 1 / ScaleX;
    FactY = 1 / ScaleY;
    OffX = OffY = 0;
}

void THpReader::Widen(const Osy& P) {
    Min.x = std::min(Min.x, P.x);
    Min.y = std::min(Min.y, P.y);
    Max.x = std::max(Max.x, P.x);
    Max.y = std::max(Max.y, P.y);
}

void THpReader::Finish() {
    if (PenDown && BuildKind() == 2) {
        AddLinePt(Cur);
        MakeObj(Layer, MainVars.DataStart, MainVars.DataEnd);
    }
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

bool THpReader::EqualAxes() {
    if (std::fabs(std::fabs(FactX) - std::fabs(FactY)) <= CoordTol) return true;
    ShowMessage(Msg[27]);
    WriteLog("Err:HPGL arc with unequal axis scales");
    Stop = true;
    return false;
}

// A closed shape as a polyline of its own on the pen's layer; the stroke under way
// ends at the current point first.
void THpReader::Shape(const std::vector<Osy>& Pts, const std::vector<Extended>& Alfa) {
    if (PenDown && BuildKind() == 2) {
        if (BuildSegCount() > 0) {
            AddLinePt(Cur);
            MakeObj(Layer, MainVars.DataStart, MainVars.DataEnd);
        } else {
            ResetBuilder();  // a pen put down only to draw the shape
        }
    }
    StartObj(Pts[0]);
    for (size_t i = 1; i < Pts.size(); ++i) AddSeg(Pts[i], Alfa[i - 1], 0);
    if (BuildSegCount() > 0) MakeObj(Layer, MainVars.DataStart, MainVars.DataEnd);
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
    if (!InRange(Osy{c.x + r, c.y + r}) || !InRange(Osy{c.x - r, c.y - r})) return Bad();
    if (r <= CoordTol) return;
    const Osy a{c.x + r, c.y}, b{c.x - r, c.y};
    Shape({a, b, a}, {GeomPi, GeomPi});
    Widen(Osy{c.x - r, c.y - r});
    Widen(Osy{c.x + r, c.y + r});
}

// EA x,y / ER dx,dy: the edges of the rectangle from the pen to the corner.
void THpReader::Rect(bool Rel) {
    bool letter = false;
    Extended x = 0, y = 0;
    if (!Convert(ReadNumber(letter), x) || letter) return Bad();
    if (!Convert(ReadNumber(letter), y)) return Bad();
    const Osy c = Rel ? Osy{x * FactX + Cur.x, y * FactY + Cur.y} : Osy{(x + OffX) * FactX, (y + OffY) * FactY};
    if (!InRange(c)) return Bad();
    const Osy a = Cur;
    Shape({a, Osy{c.x, a.y}, c, Osy{a.x, c.y}, a}, {0, 0, 0, 0});
    Widen(a);
    Widen(c);
}

Osy THpReader::Map(Extended X, Extended Y) const {
    if (Absolute) return Osy{(X + OffX) * FactX, (Y + OffY) * FactY};
    return Osy{X * FactX + Cur.x, Y * FactY + Cur.y};
}

void THpReader::DrawTo(const Osy& P) {
    if (PenDown && (P.x != Cur.x || P.y != Cur.y)) {
        EnsureStroke();
        AddSeg(P, 0, Glob.InputFiltr);
        Widen(P);
    }
    Cur = P;
}

void THpReader::Bad() {
    ShowMessage(Msg[26]);
    WriteLog("Err:Bad HPGL file");
    Stop = true;
}

void THpReader::PairLoop(bool Draw) {
    while (!Pending && !End()) {
        bool letter = false;
        const std::string xt = ReadNumber(letter);
        if (xt.empty() && (letter || End())) return;
        Extended x = 0, y = 0;
        if (!Convert(xt, x) || letter) return Bad();
        const std::string yt = ReadNumber(letter);
        if (!Convert(yt, y)) return Bad();
        const Osy p = Map(x, y);
        if (!InRange(p)) return Bad();
        if (Draw) DrawTo(p);
        else Cur = p;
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
            // An IP without parameters brings back the plotter's own scaling points.
            if (i == 0 && t.empty()) HaveP = HaveP1 = false;
            Init();
            return;
        }
        *v[i] = got[i];
        if (i == 1) HaveP1 = true;
        if (i == 3) HaveP = true;
        if (i == 1 && (letter || End() || !NextIsNumber())) {
            // P1 alone: P2 keeps its place relative to P1.
            P2x += P1x - old[0];
            P2y += P1y - old[1];
            return;
        }
        if (letter) return;
    }
}

void THpReader::Sc() {
    Extended n[4];
    for (int i = 0; i < 4; ++i) {
        bool letter = false;
        if (!Convert(ReadNumber(letter), n[i])) return Init();
        if (letter && i < 3) return;
    }
    // The fifth parameter: 0 anisotropic, 1 isotropic, 2 point factor.
    int type = 0;
    if (!Pending && NextIsNumber()) {
        bool letter = false;
        Extended t = 0;
        if (Convert(ReadNumber(letter), t)) type = int(t);
    }
    const Extended xmin = n[0], ymin = n[2];
    // Without scaling points a user unit is one plotter step from the plotter's origin.
    const Extended xmax = type == 2 ? xmin + 1 : n[1], ymax = type == 2 ? ymin + 1 : n[3];
    Extended p1x = HaveP || HaveP1 ? P1x : 0, p1y = HaveP || HaveP1 ? P1y : 0;
    Extended p2x = HaveP ? P2x : p1x + (xmax - xmin), p2y = HaveP ? P2y : p1y + (ymax - ymin);
    if (type == 2) {
        p2x = p1x + n[1];
        p2y = p1y + n[3];
    }
    Extended kx = (p2x - p1x) / (xmax - xmin), ky = (p2y - p1y) / (ymax - ymin);
    if (xmax == xmin || ymax == ymin || !std::isfinite(kx) || !std::isfinite(ky) || kx == 0 || ky == 0) {
        // A range without width maps nothing: the scaling stays as it was.
        WriteLog("Err:HPGL SC with an empty range ignored");
        return;
    }
    if (type == 1) {
        // Isotropic: the smaller factor on both axes, the range centred in P1-P2.
        const Extended k = std::min(std::fabs(kx), std::fabs(ky));
        p1x += ((p2x - p1x) - std::copysign(k, kx) * (xmax - xmin)) / 2;
        p1y += ((p2y - p1y) - std::copysign(k, ky) * (ymax - ymin)) / 2;
        kx = std::copysign(k, kx);
        ky = std::copysign(k, ky);
    }
    // User unit u lands on the plotter step p1 + (u - min) * k.
    FactX = kx / ScaleX;
    FactY = ky / ScaleY;
    OffX = p1x / kx - xmin;
    OffY = p1y / ky - ymin;
}

void THpReader::Arc(bool Abs) {
    if (std::fabs(FactX - FactY) > CoordTol) {
        ShowMessage(Msg[27]);
        WriteLog("Err:HPGL arc with unequal axis scales");
        Stop = true;
        return;
    }
    Absolute = Abs;
    Extended cx = 0, cy = 0, deg = 0;
    bool letter = false;
    if (!Convert(ReadNumber(letter), cx) || letter) return Bad();
    if (!Convert(ReadNumber(letter), cy) || letter) return Bad();
    if (!Convert(ReadNumber(letter), deg)) return Bad();
    const Osy c = Abs ? Osy{(cx + OffX) * FactX, (cy + OffY) * FactY} : Osy{cx * FactX + Cur.x, cy * FactY + Cur.y};
    if (!InRange(c)) return Bad();
    // A sweep beyond the full circle draws the same circle again.
    Extended a = std::clamp<Extended>(deg, -360, 360) * GeomPi / 180;
    Osy s = Cur;
    const Extended r = std::hypot(s.x - c.x, s.y - c.y);
    const Extended a0 = Angle(c, s);
    const Osy m{c.x + r * std::cos(a0 + a / 2), c.y + r * std::sin(a0 + a / 2)};
    const Osy e{c.x + r * std::cos(a0 + a), c.y + r * std::sin(a0 + a)};
    if (!InRange(m) || !InRange(e)) return Bad();
    if (PenDown) {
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
            if (!InRange(lo[i]) || !InRange(hi[i])) return Bad();
        if (halves) AddSeg(m, a, Glob.InputFiltr);
        AddSeg(e, a, Glob.InputFiltr);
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
        if (!ReadCommand(cmd)) break;
        if (cmd == "PA" || cmd == "PR") {
            Absolute = cmd == "PA";
            PairLoop(PenDown);
        } else if (cmd == "PD") {
            if (!PenDown) {
                Widen(Cur);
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
        } else if (cmd == "IN") {
            Init();
        } else if (cmd == "IP") {
            Ip();
        } else if (cmd == "SC") {
            Sc();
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
    Finish();
    return !work.Stopped();
}

// A dialog text as a positive number; the error is logged and shown otherwise.
bool DialogNumber(const std::string& Text, const char* What, bool Positive, Extended& V) {
    if (StrToExtCalc(Text, V, false) && std::isfinite(V) && (!Positive || V > 0)) return true;
    WriteLog(std::string("Err:Wrong ") + What + " (" + Text + ")");
    ShowMessage(Msg[28]);
    return false;
}

}  // namespace

bool LoadHPGL(const std::string& FileName, Osy& Min, Osy& Max, THpglReport* Report) {
    THpglReport rep;
    WriteLog("Sys:load HPGL Start (" + FileName + ")");
    if (!HPInputDialog) CreateHPInputDialog();
    const THPInputDialog& D = *HPInputDialog;
    Extended sx = 0, sy = 0, dx = 0, dy = 0;
    bool ok = DialogNumber(D.EditXscale->Text, "scale X", true, sx) &&
              DialogNumber(D.EditYscale->Text, "scale Y", true, sy) &&
              DialogNumber(D.EditXdest->Text, "pos X", false, dx) && DialogNumber(D.EditYdest->Text, "pos Y", false, dy);
    std::string bytes;
    if (ok && !ReadFileBytes(FileName, bytes)) {
        WriteLog("Err:FAILED Load HPGL, file not read");
        ShowMessage(Msg[29]);
        ok = false;
    }
    if (ok) {
        Glob.Dest = Osy{dx, dy};
        Min = Osy{1000000, 1000000};
        Max = Osy{-1000000, -1000000};
        TObjHeader* const before = MainVars.DataEnd;
        if (!THpReader(bytes, sx, sy, Min, Max, rep).Read()) {
            ImportStopped("HPGL", before);
            rep = THpglReport{};
            ok = false;
        }
    }
    if (Report) *Report = rep;
    WriteLog("Sys:Load HPGL End");
    return ok;
}
