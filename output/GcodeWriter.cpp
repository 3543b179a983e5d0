// Line composition, number formats and the motion words of the G-code program.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "core/DecimalText.h"
#include "core/Glob.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "output/GcodeArcs.h"
#include "output/NcSave.h"
#include "output/NcRun.h"
#include "output/NcOut.h"

namespace {

using namespace GcodeArc;

constexpr size_t FlushSize = 1 << 20;
// The buffer's first room: it grows with the program towards a flush block, so that a
// program of a few lines does not take a megabyte.
constexpr size_t FirstRoom = 1 << 16;

// Room for one line of the usual words; a longer one asks for more as it grows.
constexpr size_t LineRoom = 256;

// One composed line, put together straight in the program's buffer: the writers make
// millions of lines of a few short words each.
class TLine {
public:
    // Opens the line, numbered when the configuration numbers lines.
    explicit TLine(TNcRun& R) : R(R), P(R.Out.Room(LineRoom)), Lim(P + LineRoom) {
        const TGcodeConfig& c = R.Config;
        R.LineCounter += c.InkrementRadku;
        if (!c.CislovaniRadku.empty()) Number();
    }
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    void Put(std::string_view T) {
        if (T.size() > size_t(Lim - P)) More(T.size());
        NcCopy(P, T.data(), T.size());
        P += T.size();
    }
    void Put(char C) { Put(std::string_view(&C, 1)); }
    // A word of the run: a short one as its sixteen bytes at once, the line going on
    // after its last character.
    void Put(const TNcWord& W) {
        if (!W.Short() || size_t(Lim - P) < sizeof W.Head) return Put(std::string_view(W.Text));
        std::memcpy(P, W.Head, sizeof W.Head);
        P += W.Text.size();
    }
    // A number's text: a short one (the usual) as sixteen bytes at once, whatever its
    // length, the line going on after its last character; the bytes after a text are
    // its own zeros and are overwritten by what follows.
    void Put(const TNcNumber& N) {
        static_assert(sizeof N.Text >= 16);
        if (N.Len == 0 || N.Len > 16 || size_t(Lim - P) < 16) return Put(N.View());
        std::memcpy(P, N.Text, 16);
        P += N.Len;
    }
    // An axis word after its separator.
    void Word(const std::string& Sep, const std::string& Axis, std::string_view Value) {
        Put(Sep);
        Put(Axis);
        Put(Value);
    }
    // Ends the line with Tail (the line end word and CR LF, after the feed word of a
    // feed move when every move carries it) and leaves it in the program.
    // Room for N more bytes without asking for more.
    bool Roomy(size_t N) const { return size_t(Lim - P) >= N; }
    // A short word or a number's short text (1 to 16 characters), where the room is
    // known: sixteen bytes at once without a test.
    void PutShort(const TNcWord& W) {
        std::memcpy(P, W.Head, sizeof W.Head);
        P += W.Text.size();
    }
    void PutShort(const TNcNumber& N) {
        std::memcpy(P, N.Text, 16);
        P += N.Len;
    }
    template <class T>
    void End(const T& Tail) {
        Put(Tail);
        R.Out.EndAt(P);
        if (R.Out.Size() >= FlushSize) R.HandOn();
    }

private:
    // The line's number with its word and separator: the whole of the last one kept
    // and its digits counted on in place (a carry rarely goes past a digit or two),
    // the kept text copied at once; else made afresh.
    void Number() {
        const TGcodeConfig& c = R.Config;
        const int step = c.InkrementRadku;
        char* t = R.NumberText;
        static_assert(sizeof R.NumberText <= LineRoom, "the room of a line just opened");
        if (R.NumberOf >= 0 && step > 0 && step < 1000000 && R.NumberOf + step == R.LineCounter) {
            int carry = step;
            for (int i = R.DigitsAt + R.NumberLen - 1; carry > 0 && i >= R.DigitsAt; --i) {
                int d = t[i] - '0' + carry % 10;
                carry /= 10;
                if (d >= 10) {
                    d -= 10;
                    ++carry;
                }
                t[i] = char('0' + d);
            }
            if (carry == 0) {
                R.NumberOf = R.LineCounter;
                std::memcpy(P, t, sizeof R.NumberText);
                P += R.PrefixLen;
                return;
            }
        }
        // The first number, one digit more, or a word and separator too long to keep.
        char digits[24];
        const size_t len = size_t(std::to_chars(digits, digits + sizeof digits, R.LineCounter).ptr - digits);
        const std::string &word = c.CislovaniRadku, &sep = c.OddelovacCislovani;
        if (word.size() + sizeof digits + sep.size() > sizeof R.NumberText) {
            R.NumberOf = -1;
            Put(word);
            Put(std::string_view(digits, len));
            Put(sep);
            return;
        }
        std::memcpy(t, word.data(), word.size());
        std::memcpy(t + word.size(), digits, len);
        std::memcpy(t + word.size() + len, sep.data(), sep.size());
        R.DigitsAt = uint8_t(word.size());
        R.NumberLen = uint8_t(len);
        R.PrefixLen = uint8_t(word.size() + len + sep.size());
        R.NumberOf = R.LineCounter;
        std::memcpy(P, t, sizeof R.NumberText);
        P += R.PrefixLen;
    }
    void More(size_t N) {
        R.Out.EndAt(P);
        P = R.Out.Room(N + LineRoom);
        Lim = P + N + LineRoom;
    }
    TNcRun& R;
    char *P, *Lim;
};

// 10^K and 10^-K exactly as the library's pow gives them (its negative powers are not
// always the nearest value, and the written points must not move by an ulp).
struct TPowers {
    Extended Up[MaxNcDecimals + 1], Down[MaxNcDecimals + 1];
};
const TPowers& Powers() {
    static const TPowers P = [] {
        TPowers p{};
        for (int k = 0; k <= MaxNcDecimals; ++k) {
            p.Up[k] = std::pow(10.0L, k);
            p.Down[k] = std::pow(10.0L, -k);
        }
        return p;
    }();
    return P;
}
Extended Pow10(int K) {
    if (K >= 0 && K <= MaxNcDecimals) return Powers().Up[K];
    return K < 0 && -K <= MaxNcDecimals ? Powers().Down[-K] : std::pow(10.0L, K);
}


// The words of the run, joined on first use: the configuration does not change while
// a program is written.
// Every path sets its plunge feed and its cutting feed: with the feed word in every line
// the end is put together in the run's room and taken only when it changed; without it
// the end is the same for every feed and is made once, with the words.
void JoinFeedEnd(TNcRun& R) {
    const TGcodeConfig& c = R.Config;
    if (R.Words.Built && c.StylPosuvu != 1) return;
    std::string& t = R.Words.Scratch;
    t.clear();
    if (c.StylPosuvu == 1) {
        t += c.OddelovacPrikazu;
        t += R.LastFeed;
    }
    t += c.NaKonciRadku;
    t += "\r\n";
    TNcWords& w = R.Words;
    if (t != w.EndFeed.Text) w.EndFeed = t;
    w.ArcLineShort = w.ArcX[0].Short() && w.ArcX[1].Short() && w.SepY.Short() && w.SepI.Short() && w.SepJ.Short() &&
                     w.EndFeed.Short();
    w.MoveLineShort = w.MoveX[0].Short() && w.MoveX[1].Short() && w.SepY.Short() && w.EndRapid.Short() &&
                      w.EndFeed.Short();
}
void JoinWords(TNcRun& R) {
    const TGcodeConfig& c = R.Config;
    TNcWords& w = R.Words;
    for (int rapid = 0; rapid < 2; ++rapid) {
        const std::string& move = rapid ? c.Rychloposuv : c.Posuv;
        w.MoveX[rapid] = move + c.OddelovacPrikazu + c.SouradniceX;
        w.MoveZ[rapid] = move + c.OddelovacPrikazu + c.SouradniceZ;
    }
    w.ArcX[0] = c.ObloukCW + c.OddelovacPrikazu + c.SouradniceX;
    w.ArcX[1] = c.ObloukCCW + c.OddelovacPrikazu + c.SouradniceX;
    w.SepY = c.OddelovacSouradnic + c.SouradniceY;
    w.SepZ = c.OddelovacSouradnic + c.SouradniceZ;
    w.SepA = c.OddelovacSouradnic + c.SouradniceA;
    w.SepI = c.OddelovacSouradnic + c.AltSouradniceX;
    w.SepJ = c.OddelovacSouradnic + c.AltSouradniceY;
    w.SepR = c.OddelovacSouradnic + "R";
    w.EndRapid = c.NaKonciRadku + "\r\n";
    w.ArcStyle = c.StylOblouku.empty() ? ' ' : c.StylOblouku[0];
    w.ArcCentre[0] = !c.ObloukCW.empty() && (w.ArcStyle == 'A' || w.ArcStyle == 'R');
    w.ArcCentre[1] = !c.ObloukCCW.empty() && (w.ArcStyle == 'A' || w.ArcStyle == 'R');
    w.Decimals = std::clamp(c.DesetinnychMistSouradnic, 0, MaxNcDecimals);
    w.Mult = c.NasobitelSouradnic;
    w.UnitMult = w.Mult == 1;
    w.Up = Pow10(c.DesetinnychMistSouradnic);
    w.UpD = double(Powers().Up[w.Decimals]);
    w.Resolution = Pow10(-c.DesetinnychMistSouradnic) / c.NasobitelSouradnic;
    w.ResolutionD = double(w.Resolution);
    w.FlatHalf = ArcFlatLimit(w.Resolution);
    w.FlatHalfD = double(w.FlatHalf);
    w.CentreSure = std::fabs(w.Resolution) <= ArcSureStep * (1 + 1e-9L);
    w.ArcSure = FloatArcSure(c.DesetinnychMistSouradnic);
    w.ArcSureD = double(w.ArcSure);
    JoinFeedEnd(R);
    w.Built = true;
}
const TNcWords& Words(TNcRun& R) {
    if (!R.Words.Built) JoinWords(R);
    return R.Words;
}


// The arc's line (Jn null: a radius word In) and what it leaves as the last move.
template <class P>
void PutArcLine(TNcRun& R, const TNcWords& W, bool Ccw, const P& E, const TNcNumber& Xn, const TNcNumber& Yn,
                const TNcNumber& Zn, const TNcNumber& In, const TNcNumber* Jn) {
    constexpr bool With3D = std::is_same_v<P, Osy3D>;
    TLine line(R);
    line.Put(W.ArcX[Ccw]);
    line.Put(Xn);
    line.Put(W.SepY);
    line.Put(Yn);
    if (With3D) {
        line.Put(W.SepZ);
        line.Put(Zn);
    }
    if (!Jn) {
        line.Put(W.SepR);
        line.Put(In);
    } else {
        line.Put(W.SepI);
        line.Put(In);
        line.Put(W.SepJ);
        line.Put(*Jn);
    }
    line.End(W.EndFeed);
    R.ForceMove = false;
    R.LastX.Set(Xn);
    R.LastY.Set(Yn);
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, E);
    if (With3D) R.LastZ.Set(Zn);
}

// The rest of a quick plane arc that moves to the end of steps Es: its written start,
// centre words, the end's texts (SetEnd) and the line.
template <class F>
inline void QuickArcLine(TNcRun& R, const TNcWords& w, const Osy& S, const Osy& E, bool Ccw,
                                                const Extended& Alfa, double sh, double ch, const TNcRun::TSteps& es,
                                                F&& SetEnd) {
    // The run's own centre texts: an arc's pair made afresh costs more than its words.
    // The end's texts are not read there: its steps are quick.
    TNcNumber &in = R.ArcI, &jn = R.ArcJ;
    QuickCentreWords(R, w, S, E, Ccw, Alfa, sh, ch, es, R.LastX, R.LastY, in, jn);
    SetEnd();
    TLine line(R);
    // The usual line: its nine pieces sixteen bytes each at most, tested once.
    const auto short16 = [](const TNcNumber& N) { return N.Len - 1 < 16; };
    // The same eight pieces either way; the quick way copies each in one piece.
    const auto pieces = [&](auto&& Put) {
        Put(w.ArcX[Ccw]);
        Put(R.LastX);
        Put(w.SepY);
        Put(R.LastY);
        Put(w.SepI);
        Put(in);
        Put(w.SepJ);
        Put(jn);
    };
    if (w.ArcLineShort && line.Roomy(9 * 16) && short16(R.LastX) && short16(R.LastY) && short16(in) &&
        short16(jn)) {
        pieces([&](const auto& X) { line.PutShort(X); });
        line.PutShort(w.EndFeed);
        line.End(std::string_view());
    } else {
        pieces([&](const auto& X) { line.Put(X); });
        line.End(w.EndFeed);
    }
    R.ForceMove = false;
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, E);
}

// A plane arc without a multiplier whose end the quick rounding writes, after the
// last move's quick texts: its end told from the last move by steps, its texts made
// where they are kept. False (nothing written, nothing changed) for any other.
inline bool QuickArcXY(TNcRun& R, const TNcWords& w, const Osy& S, const Osy& E, bool Ccw,
                                              const Extended& Alfa, double sh, double ch) {
    TNcRun::TSteps es;
    if (!w.UnitMult || !R.LastX.Quick || !R.LastY.Quick || !PointSteps(w, E, es)) return false;
    if (R.LastX.SameScaled(es.NegX, es.X) && R.LastY.SameScaled(es.NegY, es.Y) && !R.ForceMove) return true;
    QuickArcLine(R, w, S, E, Ccw, Alfa, sh, ch, es, [&] {
        SetNcScaled(R.LastX, w.Decimals, es.NegX, es.X);
        SetNcScaled(R.LastY, w.Decimals, es.NegY, es.Y);
    });
    return true;
}

// The G-code control's arcs through the arc stage: the words its description made,
// and the moves along an arc, written.
template <class P>
struct TArcWriter : TGcodeArcs<P> {
    using TGcodeArcs<P>::TGcodeArcs;
    void PutArc(const P&, const P& E) override {
        PutArcLine(this->R, this->R.Words, this->Ccw, E, this->Xn, this->Yn, this->Zn, this->In,
                   this->RadiusWord ? nullptr : &this->Jn);
    }
    void PutMove(const P& To, bool) override {
        if constexpr (std::is_same_v<P, Osy3D>)
            NcMoveXYZ(this->R, false, To);
        else
            NcMoveXY(this->R, false, To);
    }
};

// An arc in the usual case, in double: centre words A or R, an angle up to a half
// circle whose half-angle sine and cosine double decides (GcodeArcs.h). The rest goes
// through the stage, which writes the same words.
// This second way, and the quick rounding of MoveXY, are kept for what bench_nc's
// BM_ExportNc/1000000 shows (every fourth segment an arc): the export took 77-89 ms
// this way against 88-114 ms with every arc and plane move through the general code
// (84-95 ms with only the arcs through the general way), the same bytes written.
template <class P>
void Arc(TNcRun& R, const P& S, const P& E, const Extended& Alfa) {
    constexpr bool With3D = std::is_same_v<P, Osy3D>;
    const TNcWords& w = Words(R);
    // The sign from its bit: wherever the arc goes on from here its angle is neither
    // zero nor a NaN (the stage takes those, whatever this says).
    const bool ccw = !NcSignBit(Alfa);
    double sh, ch;
    const TArcPath way = ArcPath(w, S, E, Alfa, ccw, sh, ch);
    if (way == TArcPath::General) {
        TArcWriter<P> arcs(R);
        return ArcStage<P>(arcs, S, E, Alfa);
    }
    if (way == TArcPath::Flat) {
        if constexpr (With3D)
            return NcMoveXYZ(R, false, E);
        else
            return NcMoveXY(R, false, E);
    }
    if constexpr (!With3D)
        if (QuickArcXY(R, w, S, E, ccw, Alfa, sh, ch)) return;
    TNcNumber xn, yn, zn;
    if (!ArcEndWords(R, w, E, xn, yn, zn)) return;
    TNcNumber in, jn;
    QuickCentreWords(R, w, S, E, ccw, Alfa, sh, ch, StepsOf(xn, yn), xn, yn, in, jn);
    PutArcLine(R, w, ccw, E, xn, yn, zn, in, &jn);
}

}  // namespace

void TNcText::Grow(size_t N) {
    // The first room is small, so a program of a few lines does not take a megabyte;
    // a program that outgrows it is long, and gets a whole flush block at once rather
    // than copying itself on every doubling.
    const size_t cap = std::max({Cap == 0 ? FirstRoom : FlushSize + LineRoom, Len + N});
    std::unique_ptr<char[]> data(new char[cap]);
    if (Len) std::memcpy(data.get(), Data.get(), Len);
    Data = std::move(data);
    Cap = cap;
}

void TNcRun::Flush() {
    if (Out.Size() > 0) {
        if (!WriteFailed && (!Files || !Files->Append(Out.View()))) WriteFailed = true;
        Out.Clear();
    }
}

void TNcRun::HandOn() {
    Flush();
    // The program is long: the next block gets its whole room at once rather than by
    // doubling from the first room.
    Out.Room(FlushSize + LineRoom);
}

void WriteNcLine(TNcRun& R, const std::string& Text) {
    if (Text.empty()) return;
    TLine line(R);
    line.Put(Text);
    line.End(Words(R).EndRapid);
}

void WriteNcRawLine(TNcRun& R, const std::string& Text) {
    R.Out.Append(Text);
    R.Out.Append("\r\n");
    if (R.Out.Size() >= FlushSize) R.HandOn();
}

std::string NcComment(const TNcRun& R, const std::string& Text) {
    if (R.Config.OddelovacKomentare.empty()) return "";
    // A comment that closes: a text holding its delimiters (a tool or file name with
    // brackets) would end it early and leave the rest to the control as words. That
    // bracket form is what the controls of small machines read, and GRBL takes every
    // byte above 127 as a real-time command (coolant, overrides), inside a comment too:
    // there the text is kept to ASCII.
    std::string t = R.Config.UkonceniKomentare.empty() ? Text : NcAsciiText(Text);
    for (char& ch : t)
        if (ch == '\r' || ch == '\n' ||
            (!R.Config.UkonceniKomentare.empty() && (R.Config.UkonceniKomentare.find(ch) != std::string::npos ||
                                                     R.Config.OddelovacKomentare.find(ch) != std::string::npos)))
            ch = ' ';
    return R.Config.OddelovacKomentare + t + R.Config.UkonceniKomentare;
}

std::string_view NcCoord(const TNcRun& R, TNcNumber& Out, Extended V) {
    FormatNcNumber(Out, R.Config.DesetinnychMistSouradnic, V * R.Config.NasobitelSouradnic);
    return Out.View();
}


std::string NcCoord(const TNcRun& R, Extended V) {
    TNcNumber n;
    return std::string(NcCoord(R, n, V));
}

namespace {
void Dwell(TNcRun& R, Extended Time) {
    const TGcodeConfig& c = R.Config;
    if (Time > CoordTol && !c.UrceniProdlev.empty())
        WriteNcLine(R, c.UrceniProdlev + c.OddelovacSouradnic +
                           FormatNcNumber(c.DesetinnychMistProdlev, Time * c.NasobitelProdlev) + c.OddelovacPrikazu);
}
}  // namespace

void NcSpindle(TNcRun& R, Extended Speed, Extended Dwell_) {
    const TGcodeConfig& c = R.Config;
    if (std::fabs(Speed) <= CoordTol) {
        if (!c.VypnoutVreteno.empty() && R.SpindleOn) WriteNcLine(R, c.VypnoutVreteno + c.OddelovacPrikazu);
        R.SpindleOn = false;
    } else if (Speed != R.LastSpeed) {
        if (!c.UrceniOtacek.empty())
            WriteNcLine(R, c.UrceniOtacek + FormatNcNumber(c.DesetinnychMistOtacek, Speed * c.NasobitelOtacek) +
                               c.OddelovacPrikazu);
        if (!c.ZapnoutVretenoDoprava.empty()) WriteNcLine(R, c.ZapnoutVretenoDoprava + c.OddelovacPrikazu);
        Dwell(R, Dwell_);
        R.SpindleOn = true;
    }
    R.LastSpeed = Speed;
}

void NcCoolant(TNcRun& R, int Kind, Extended Dwell_) {
    const TGcodeConfig& c = R.Config;
    if (Kind == Zadne) {
        if (!c.VypnoutVsechnoChlazeni.empty() && R.CoolantState != 0) {
            WriteNcLine(R, c.VypnoutVsechnoChlazeni + c.OddelovacPrikazu);
            R.CoolantState = 0;
        }
        return;
    }
    const std::string& word = Kind == Vzduch ? c.ZapnoutVzduchoveChlazeni
                              : Kind == Mlha ? c.ZapnoutMlhoveChlazeni
                                             : c.ZapnoutKapalinoveChlazeni;
    if (!word.empty() && R.CoolantState != Kind) {
        WriteNcLine(R, word + c.OddelovacPrikazu);
        R.CoolantState = Kind;
    }
    Dwell(R, Dwell_);
}

void NcFeed(TNcRun& R, bool Plunge, Extended Feed) {
    const TGcodeConfig& c = R.Config;
    const std::string& word = Plunge ? c.RychlostZapichu : c.RychlostPosuvu;
    if (word.empty()) {
        R.LastFeed.clear();
        JoinFeedEnd(R);
        return;
    }
    // Every pass of every path sets its feeds: the words of the last feed of each
    // kind are kept for the next one of the same value.
    TNcRun::TFeedWords& made = R.FeedWords[Plunge];
    if (!made.Set || !SameValue(made.Feed, Feed)) {
        // A pocket's every path asks again for the feed its tool lacks: the line said
        // for this layer is in the list already.
        if (made.Refused && made.RefusedLayer == R.CurLayer && SameValue(made.RefusedFeed, Feed)) return;
        const std::string value = FormatNcNumber(c.DesetinnychMistRychlosti, Feed * c.NasobitelRychlosti);
        // A feed of zero stops the control and a negative one is no feed at all: the
        // feed in force stays (the walk tells which layer lacks one).
        if (!(Feed > 0) || value.find_first_not_of("0.") == std::string::npos) {
            made.Refused = true;
            made.RefusedLayer = R.CurLayer;
            made.RefusedFeed = Feed;
            return;
        }
        made.Text = word + value + NcComment(R, Plunge ? "zapich" : "posuv");
        made.Feed = Feed;
        made.Set = true;
    }
    if (R.LastFeed != made.Text) {
        R.LastFeed = made.Text;
        JoinFeedEnd(R);
    }
    if (c.StylPosuvu == 0) WriteNcLine(R, R.LastFeed);
}

void NcMoveZ(TNcRun& R, bool Rapid, Extended Z) {
    const TNcWords& w = Words(R);
    TNcRun::TZText* z = R.ZTexts;
    if (!(z[0].Set && SameValue(z[0].Z, Z))) {
        if (z[1].Set && SameValue(z[1].Z, Z)) {
            z = &R.ZTexts[1];
        } else {
            z = &R.ZTexts[R.ZTextNext];
            R.ZTextNext ^= 1;
            z->Set = true;
            z->Z = Z;
            Coord(w, z->Text, Z);
        }
    }
    const TNcNumber& zn = z->Text;
    if (zn.Same(R.LastZ) && !R.ForceMove) return;
    TLine line(R);
    line.Put(w.MoveZ[Rapid]);
    line.Put(zn);
    line.End(Rapid ? w.EndRapid : w.EndFeed);
    R.ForceMove = false;
    R.LastZ.Set(zn);
}

namespace {
// The plane move of NcMoveXY, and of the cut along a polyline's segments within its
// loop.
inline void MoveXY(TNcRun& R, bool Rapid, const Osy& P) {
    const TNcWords& w = Words(R);
    // The usual: no multiplier, both texts and those of the last move from the quick
    // rounding, told apart by their steps, each made once where it is kept (the
    // benchmark that pays for this copy: see Arc).
    double xd, yd;
    bool negx, negy;
    if (uint64_t nx, ny; w.UnitMult && R.LastX.Quick && R.LastY.Quick && NcExtToDouble(P.x, xd, negx) &&
                         NcExtToDouble(P.y, yd, negy) && QuickNcScaled(w.Decimals, xd, nx) &&
                         QuickNcScaled(w.Decimals, yd, ny)) {
        if (R.LastX.SameScaled(negx, nx) && R.LastY.SameScaled(negy, ny) && !R.ForceMove) return;
        SetNcScaled(R.LastX, w.Decimals, negx, nx);
        SetNcScaled(R.LastY, w.Decimals, negy, ny);
    } else {
        TNcNumber xn, yn;
        FormatNcNumber(xn, w.Decimals, w.UnitMult ? P.x : P.x * w.Mult);
        FormatNcNumber(yn, w.Decimals, w.UnitMult ? P.y : P.y * w.Mult);
        if (xn.Same(R.LastX) && yn.Same(R.LastY) && !R.ForceMove) return;
        R.LastX.Set(xn);
        R.LastY.Set(yn);
    }
    TLine line(R);
    // The usual line: five pieces of sixteen bytes at most, tested once.
    if (w.MoveLineShort && !(Rapid && R.APending) && line.Roomy(5 * 16) && R.LastX.Len - 1 < 16 &&
        R.LastY.Len - 1 < 16) {
        line.PutShort(w.MoveX[Rapid]);
        line.PutShort(R.LastX);
        line.PutShort(w.SepY);
        line.PutShort(R.LastY);
        line.PutShort(Rapid ? w.EndRapid : w.EndFeed);
        line.End(std::string_view());
        R.ForceMove = false;
        R.MoveFrom.Set = true;
        CopyXY(R.MoveFrom.Pt, P);
        return;
    }
    line.Put(w.MoveX[Rapid]);
    line.Put(R.LastX);
    line.Put(w.SepY);
    line.Put(R.LastY);
    if (Rapid && R.APending && !R.Config.SouradniceA.empty()) {
        TNcNumber an;
        FormatNcNumber(an, R.Config.DesetinnychMistSouradnic, R.Tool().AngleA);
        line.Put(w.SepA);
        line.Put(an);
        R.APending = false;
    }
    line.End(Rapid ? w.EndRapid : w.EndFeed);
    R.ForceMove = false;
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, P);
}
}  // namespace

void NcMoveXY(TNcRun& R, bool Rapid, const Osy& P) { MoveXY(R, Rapid, P); }

void NcCutXY(TNcRun& R, const Osy& Start, const TPlineSeg* Seg, int32_t N) {
    // The points are passed where they lie: a copy of 80-bit values read back at once
    // stalls the loads that follow.
    const Osy* prev = &Start;
    for (int32_t i = 0; i < N; ++i) {
        if (NcStraight(Seg[i].Alfa))
            MoveXY(R, false, Seg[i].E);
        else
            Arc(R, *prev, Seg[i].E, Seg[i].Alfa);
        prev = &Seg[i].E;
    }
}

void NcMoveXYZ(TNcRun& R, bool Rapid, const Osy3D& P) {
    const TNcWords& w = Words(R);
    TNcNumber xn, yn, zn;
    Coord(w, xn, P.x);
    Coord(w, yn, P.y);
    Coord(w, zn, P.z);
    if (xn.Same(R.LastX) && yn.Same(R.LastY) && zn.Same(R.LastZ) && !R.ForceMove) return;
    TLine line(R);
    line.Put(w.MoveX[Rapid]);
    line.Put(xn);
    line.Put(w.SepY);
    line.Put(yn);
    line.Put(w.SepZ);
    line.Put(zn);
    line.End(Rapid ? w.EndRapid : w.EndFeed);
    R.ForceMove = false;
    R.LastX.Set(xn);
    R.LastY.Set(yn);
    R.LastZ.Set(zn);
    R.MoveFrom.Set = true;
    CopyXY(R.MoveFrom.Pt, P);
}

void NcArcXY(TNcRun& R, const Osy& Start, const Osy& End, const Extended& Alfa) { Arc(R, Start, End, Alfa); }

void NcArcXYZ(TNcRun& R, const Osy3D& Start, const Osy3D& End, const Extended& Alfa) { Arc(R, Start, End, Alfa); }
