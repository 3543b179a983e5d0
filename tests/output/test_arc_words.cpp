// Every arc of every output rebuilt from its words as written, as its control makes it,
// and measured against the drawn arc: arcs of a radius of 0.05 mm to 100 km and sweeps
// of 1 to 359.9 degrees both ways (a grid and random draws), written in every arc form
// and decimal count of the G-code profile and by every other output, each program read
// back by a reader written from its control's words (G-code and HPGL here, the others
// the suite's dialect readers). No point of any move lies further from the drawn arc
// than 0.001 mm beyond the rounding of the move's ends: for an arc word where the
// control stands and where the arc ends against the drawn start and end; an end in
// between, and an end of a straight move (which may stand for a few points of the arc
// a step apart), rounded as far as a written point may be.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "NcJob.h"
#include "core/MainVars.h"
#include "core/TextFile.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "formats/UniHPGL.h"
#include "output/Comagrav.h"
#include "output/GcodeProfiles.h"
#include "output/NcOut.h"
#include "output/Sinumeric802.h"
#include "output/UniGravoGraph.h"
#include "output/UniMcr.h"
#include "output/UniNcp.h"
#include "support/GcodeCfgText.h"
#include "support/NcDialectRead.h"
#include "support/NcDialects.h"
#include "support/NcFloatArcs.h"
#include "support/NcGrbl.h"
#include "support/NcNpmJudge.h"

namespace {

constexpr Extended Pi = 3.14159265358979323846264338327950288L;

// A drawn arc round C of radius R from the angle A0 by Alfa (anticlockwise above 0).
struct TArc {
    Osy C;
    Extended R, A0, Alfa;
    Osy S, E;
    Osy At(Extended A) const { return Osy{C.x + R * std::cos(A), C.y + R * std::sin(A)}; }
    void Ends() {
        S = At(A0);
        E = At(A0 + Alfa);
    }
    // How far P lies from the arc: from its circle within its span, else from the nearer end.
    Extended Off(const Osy& P) const {
        Extended t = std::atan2(P.y - C.y, P.x - C.x) - A0;
        if (Alfa < 0) t = -t;
        t = std::fmod(t, 2 * Pi);
        if (t < 0) t += 2 * Pi;
        if (t <= std::fabs(Alfa)) return std::fabs(std::hypot(P.x - C.x, P.y - C.y) - R);
        return std::min(Dist(P, S), Dist(P, E));
    }
};

// The arcs: a grid of radii and sweeps, then random draws, each within the drawing's
// range. The short moves an arc goes as on some outputs (a kilometre arc as thousands)
// are kept to a few thousand an arc in the grid and a few hundred in the draws.
std::vector<TArc> Arcs() {
    std::mt19937_64 gen(99);
    std::uniform_real_distribution<double> u(0, 1);
    struct TWanted {
        Extended R, Deg;
        Extended Moves;  // short moves at most
    };
    std::vector<TWanted> wanted;
    const Extended sweeps[] = {1, 30, 90, 150, 175, 177.5L, 179, 179.9L, 180, 200, 300, 359.9L};
    for (const Extended r : {0.05L, 0.2L, 1.0L, 7.0L, 60.0L, 5000.0L, 1e5L, 1e8L})
        for (const Extended deg : sweeps)
            for (const Extended sense : {1, -1}) wanted.push_back({r, deg * sense, r > 1e7L ? 4000.0L : 2000.0L});
    for (int k = 0; k < 120; ++k) {
        const Extended r = 0.05L * std::pow(2e9L, Extended(u(gen))), deg = 1 + 358.9L * Extended(u(gen));
        wanted.push_back({r, u(gen) < 0.5 ? deg : -deg, 200});
    }
    std::vector<TArc> arcs;
    for (const auto& w : wanted) {
        TArc a{{0, 0}, w.R, Extended(u(gen)) * 2 * Pi, w.Deg * Pi / 180, {}, {}};
        // Chords within 0.00025 mm of the arc: an angle of sqrt(0.002 / R) each.
        if (std::fabs(a.Alfa) * std::sqrt(w.R / 0.002L) > w.Moves) continue;
        // The arc's box round its centre, its middle put at a random point of the range
        // (within 900 mm of the origin for a radius below a metre).
        Osy lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        for (int i = 0; i <= 64; ++i) {
            const Osy p = a.At(a.A0 + a.Alfa * i / 64);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const Extended room = 900000 - std::max(hi.x - lo.x, hi.y - lo.y) / 2;
        if (room < 0) continue;
        const Extended reach = std::min(room, w.R < 1000 ? 900.0L : room);
        const Osy mid{(u(gen) * 2 - 1) * reach, (u(gen) * 2 - 1) * reach};
        a.C = Osy{mid.x - (lo.x + hi.x) / 2, mid.y - (lo.y + hi.y) / 2};
        a.Ends();
        arcs.push_back(a);
    }
    return arcs;
}

// G-code words as a control reads them (blanks between words, no line numbers or
// comments): G0 to G3, X, Y, Z, I and J from the start or absolute, R the radius of the
// shorter arc, the numbers in UnitsPerMm; a radius no circle through the ends has is
// refused, as the controls refuse it.
TMachineRun ReadWords(const std::string& Text, bool AbsoluteCentre, Extended UnitsPerMm) {
    TMachineRun run;
    run.Moves.reserve(size_t(std::count(Text.begin(), Text.end(), '\n')));
    Osy3D pos{0, 0, 1000};
    int motion = 0;
    for (size_t at = 0; at < Text.size();) {
        const size_t end = std::min(Text.find('\n', at), Text.size());
        const std::string line = Text.substr(at, end - at);
        at = end + 1;
        bool has[26] = {};
        Extended v[26] = {};
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] < 'A' || line[i] > 'Z' || (i > 0 && line[i - 1] != ' ')) continue;
            Extended x;
            const auto [p, ec] = std::from_chars(line.data() + i + 1, line.data() + line.size(), x);
            if (ec != std::errc() || p == line.data() + i + 1) continue;
            has[line[i] - 'A'] = true;
            v[line[i] - 'A'] = x;
        }
        if (has['G' - 'A'] && v['G' - 'A'] >= 0 && v['G' - 'A'] <= 3) motion = int(v['G' - 'A']);
        if (!has['X' - 'A'] && !has['Y' - 'A'] && !has['Z' - 'A']) continue;
        const auto mm = [&](char L, Extended At) { return has[L - 'A'] ? v[L - 'A'] / UnitsPerMm : At; };
        TMachineMove m;
        m.From = pos;
        m.To = Osy3D{mm('X', pos.x), mm('Y', pos.y), mm('Z', pos.z)};
        m.Rapid = motion == 0;
        if (motion >= 2) {
            m.Arc = true;
            m.Turn = motion == 3 ? 1 : -1;
            if (has['R' - 'A']) {
                const Extended r = v['R' - 'A'] / UnitsPerMm, dx = m.To.x - pos.x, dy = m.To.y - pos.y;
                const Extended d = std::hypot(dx, dy), h2 = r * r - d * d / 4;
                if (!(d > 0) || h2 < 0) run.Messages += "no centre for the radius: " + line + "\n";
                const Extended h = std::sqrt(std::max(h2, Extended(0))) / d * m.Turn;
                m.C = Osy{pos.x + dx / 2 - dy * h, pos.y + dy / 2 + dx * h};
            } else {
                const Osy ij{mm('I', 0), mm('J', 0)};
                m.C = AbsoluteCentre ? ij : Osy{pos.x + ij.x, pos.y + ij.y};
            }
        }
        run.Moves.push_back(m);
        pos = m.To;
    }
    run.Ok = run.Messages.empty();
    return run;
}

// An HPGL plot in steps of 1/Sx and 1/Sy mm: PU, PD, PA and AA, the arc round its centre
// from where the pen stands by its sweep in degrees (a circle in steps: with unequal
// steps no circle in millimetres).
TMachineRun ReadPlot(const std::string& Text, Extended Sx, Extended Sy) {
    TMachineRun run;
    std::string all;
    for (char c : Text)
        if (c != '\r' && c != '\n') all += c;
    std::istringstream in(all);
    std::string cmd;
    Osy3D pos{0, 0, 1};
    while (std::getline(in, cmd, ';')) {
        const std::string op = cmd.substr(0, 2);
        std::vector<Extended> a;
        std::istringstream nums(cmd.substr(std::min<size_t>(2, cmd.size())));
        for (std::string n; std::getline(nums, n, ',');)
            if (!n.empty()) a.push_back(std::strtold(n.c_str(), nullptr));
        TMachineMove m;
        m.From = pos;
        if (op == "PU" || op == "PD") {
            m.Rapid = op == "PU";
            m.To = Osy3D{pos.x, pos.y, m.Rapid ? 1.0L : -1.0L};
        } else if (op == "PA" && a.size() == 2) {
            m.To = Osy3D{a[0] / Sx, a[1] / Sy, pos.z};
            m.Rapid = pos.z > 0;
        } else if (op == "AA" && a.size() == 3) {
            m.Arc = true;
            m.C = Osy{a[0] / Sx, a[1] / Sy};
            m.Turn = a[2] > 0 ? 1 : -1;
            const Extended t = std::atan2(pos.y - m.C.y, pos.x - m.C.x) + a[2] * Pi / 180;
            const Extended r = Dist(Osy{pos.x, pos.y}, m.C);
            m.To = Osy3D{m.C.x + r * std::cos(t), m.C.y + r * std::sin(t), pos.z};
            if (std::fabs(a[2]) >= 360) run.Messages += "a whole circle: " + cmd + "\n";
            if (Sx != Sy) run.Messages += "an arc in unequal steps: " + cmd + "\n";
        } else {
            continue;
        }
        run.Moves.push_back(m);
        pos = m.To;
    }
    run.Ok = run.Messages.empty();
    return run;
}

// A cut: where the tool goes down, and its moves in the material until it rises.
struct TCut {
    Osy Start;
    std::vector<const TMachineMove*> Moves;
};
std::vector<TCut> Cuts(const TMachineRun& Run) {
    std::vector<TCut> cuts;
    for (const TMachineMove& m : Run.Moves) {
        const bool down = !m.Rapid && m.To.z < 0;
        if (down && !(m.From.z < 0)) cuts.push_back(TCut{Osy{m.To.x, m.To.y}, {}});
        else if (down && !cuts.empty() && (m.Arc || Dist(Osy{m.From.x, m.From.y}, Osy{m.To.x, m.To.y}) > 0))
            cuts.back().Moves.push_back(&m);
    }
    return cuts;
}

// The farthest a move lies from the arc: an arc move as the control runs it, round its
// centre from its start in its sense to its end's direction (a whole turn where the two
// fall together), the radius going over evenly from the start's to the end's.
Extended MoveOff(const TArc& A, const TMachineMove& M, Extended OffFrom, Extended OffTo) {
    const Osy a{M.From.x, M.From.y}, b{M.To.x, M.To.y};
    Extended most = std::max(OffFrom, OffTo);
    if (!M.Arc) {
        // Along a straight move the distance from the circle is greatest at an end or
        // nearest the centre (a chord lies farthest inside there); the middle too, for a
        // move that leaves the arc's span.
        const Extended dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        most = std::max(most, A.Off(Osy{a.x + dx / 2, a.y + dy / 2}));
        if (l2 > 0) {
            const Extended t = ((A.C.x - a.x) * dx + (A.C.y - a.y) * dy) / l2;
            if (t > 0 && t < 1) most = std::max(most, A.Off(Osy{a.x + dx * t, a.y + dy * t}));
        }
        return most;
    }
    const Extended r0 = Dist(a, M.C), r1 = Dist(b, M.C), a0 = std::atan2(a.y - M.C.y, a.x - M.C.x);
    Extended sweep = std::atan2(b.y - M.C.y, b.x - M.C.x) - a0;
    while (M.Turn > 0 && sweep <= 0) sweep += 2 * Pi;
    while (M.Turn < 0 && sweep >= 0) sweep -= 2 * Pi;
    const int n = std::max(64, int(std::fabs(sweep) / 0.01L));
    for (int i = 1; i < n; ++i) {
        const Extended t = a0 + sweep * i / n, r = r0 + (r1 - r0) * i / n;
        most = std::max(most, A.Off(Osy{M.C.x + r * std::cos(t), M.C.y + r * std::sin(t)}));
    }
    return most;
}

// The faults of the cuts against the arcs, one per arc at most. Rounding: how far a
// written point lies from where it was drawn at most; EndStep: how far the cut of an arc
// may end from its end.
std::vector<std::string> Faults(const std::vector<TArc>& Arcs, const TMachineRun& Run, Extended Rounding,
                                Extended EndStep) {
    std::vector<std::string> faults;
    const auto cuts = Cuts(Run);
    if (cuts.size() != Arcs.size())
        return {"cuts " + std::to_string(cuts.size()) + " for arcs " + std::to_string(Arcs.size())};
    for (size_t k = 0; k < Arcs.size(); ++k) {
        const TArc& A = Arcs[k];
        const std::vector<const TMachineMove*>& cut = cuts[k].Moves;
        char b[400];
        const auto fault = [&](const char* What, Extended Off, Extended Allowed, size_t I) {
            std::snprintf(b, sizeof b, "arc %zu (R %.6Lg, %.4Lf deg): %s %.5Lf mm, allowed %.5Lf (move %zu of %zu)", k,
                          A.R, A.Alfa * 180 / Pi, What, Off, Allowed, I, cut.size());
            faults.push_back(b);
        };
        if (const Extended d = Dist(cuts[k].Start, A.S); !(d <= Rounding))
            fault("the cut starts off the arc's start by", d, Rounding, 0);
        Extended offTo = cut.empty() ? 0 : A.Off(Osy{cut[0]->From.x, cut[0]->From.y});
        for (size_t i = 0; i < cut.size(); ++i) {
            const Osy a{cut[i]->From.x, cut[i]->From.y}, e{cut[i]->To.x, cut[i]->To.y};
            const Extended offFrom = offTo;
            offTo = A.Off(e);
            // A straight move's ends may each stand for more points of the arc than one
            // (those a step or less apart are written once): any of them rounded.
            const Extended ra = i == 0 && cut[i]->Arc ? Dist(a, A.S) : std::max(offFrom, Rounding);
            const Extended re = i + 1 == cut.size() && cut[i]->Arc ? Dist(e, A.E) : std::max(offTo, Rounding);
            const Extended allowed = 0.001L + std::max(ra, re) + 1e-9L;
            if (const Extended off = MoveOff(A, *cut[i], offFrom, offTo); !(off <= allowed)) {
                fault(cut[i]->Arc ? "an arc strays" : "a move strays", off, allowed, i);
                break;
            }
        }
        const Osy last = cut.empty() ? cuts[k].Start : Osy{cut.back()->To.x, cut.back()->To.y};
        if (const Extended d = Dist(last, A.E); !(d <= EndStep))
            fault("the cut ends off the arc's end by", d, EndStep, cut.size());
    }
    return faults;
}

class ArcWordsTest : public NcJobTest {
protected:
    void SetUp() override {
        NcJobTest::SetUp();
        SetTool(1, {0.5L}).Tnum = 1;
        Glob.Tool[1].Dnum = 1;
        Glob.Tool[1].JmNastroje = "T1D1 N1";
        for (const TArc& a : Drawn) EnPline.ArcAdd(a.S, a.E, a.Alfa, 1, MainVars.DataStart, MainVars.DataEnd);
    }
    // Judges the run of an output; Rounding and EndStep in millimetres.
    void Judge(const std::string& Name, const TMachineRun& Run, Extended Rounding, Extended EndStep) {
        SCOPED_TRACE(Name);
        EXPECT_TRUE(Run.Ok) << Run.Messages.substr(0, 2000);
        const std::vector<std::string> f = Faults(Drawn, Run, Rounding, EndStep);
        EXPECT_EQ(f.size(), 0u) << f.size() << " arcs, the first: " << (f.empty() ? "" : f[0])
                                << (f.size() > 1 ? "\n" + f[1] : "") << (f.size() > 2 ? "\n" + f[2] : "");
    }

    // The G-code profile in arc form Form (its first letter) at every number of decimals
    // it takes, and in inches at four decimals.
    void GcodeForm(char Form) {
        struct TCfg {
            std::string Name, Cfg;
            Extended Units;
            int Decimals;
        };
        const std::string form = std::string("StylOblouku='") + Form + "'\n";
        std::vector<TCfg> cfgs;
        for (int d = 1; d <= MaxNcDecimals; ++d) {
            const std::string n = std::to_string(d);
            cfgs.push_back({n + " decimals", form + "DesetinnychMistSouradnic='" + n + "'\n", 1, d});
        }
        cfgs.push_back({"inches", form + "DesetinnychMistSouradnic='4'\nNasobitelSouradnic='0.0393700787401575'\n",
                        0.0393700787401575L, 4});
        for (const TCfg& c : cfgs) {
            WriteFile("Gcode.cfg", GcodeCfgText(c.Cfg + "CislovaniRadku=''\nOddelovacKomentare=''\n"));
            const std::string text = Export();
            ASSERT_NE(text, "") << c.Name;
            const Extended step = std::pow(10.0L, -c.Decimals) / c.Units;
            Judge(c.Name, ReadWords(text, Form == 'A', c.Units), step * std::sqrt(0.5L), step);
        }
    }
    static const std::vector<TArc> Drawn;
};
const std::vector<TArc> ArcWordsTest::Drawn = Arcs();

TEST_F(ArcWordsTest, GcodeAbsoluteCentres) { GcodeForm('A'); }

// With the shipped GRBL profile (centres from the start), whose every arc GRBL's own
// routine holds too.
TEST_F(ArcWordsTest, GcodeCentresFromTheStart) {
    GcodeForm('R');
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    WriteFile("Gcode.cfg", ReadFile(InDir(GrblCfgName)));
    const std::string grbl = Export();
    EXPECT_EQ(FloatArcFaults(grbl), std::vector<std::string>{});
    std::string words;
    for (const std::string& l : SplitTextLines(grbl)) words += l.substr(0, l.find('(')) + "\n";
    Judge("GRBL profile", ReadWords(words, false, 1), 0.001L * std::sqrt(0.5L), 0.001L);
}

// Near a half circle the rounding of the ends moves the centre a radius word fixes far
// (57 times as far at 179 degrees).
TEST_F(ArcWordsTest, GcodeRadiusWords) { GcodeForm('P'); }

// A radius of 10 mm round (0.0011, 0.0013), 179 degrees anticlockwise from 185 degrees,
// at three decimals: one radius word would put the centre 0.027 mm off. It goes in two
// halves, each within the rule.
class RadiusWordTest : public NcJobTest {};
TEST_F(RadiusWordTest, NearAHalfCircleGoesInHalves) {
    SetTool(1, {0.5L});
    TArc a{{0.0011L, 0.0013L}, 10, 185 * Pi / 180, 179 * Pi / 180, {}, {}};
    a.Ends();
    EnPline.ArcAdd(a.S, a.E, a.Alfa, 1, MainVars.DataStart, MainVars.DataEnd);
    WriteFile("Gcode.cfg", GcodeCfgText("StylOblouku='P'\nCislovaniRadku=''\nOddelovacKomentare=''\n"));
    const std::string text = Export();
    EXPECT_NE(text.find("G0 X-9.961 Y-0.870"), std::string::npos) << text;
    EXPECT_NE(text.find("X9.977 Y0.699 R"), std::string::npos) << text;
    size_t arcs = 0;
    for (const std::string& l : SplitTextLines(text)) arcs += l.rfind("G3 ", 0) == 0;
    EXPECT_EQ(arcs, 2u) << text;
    EXPECT_EQ(Faults({a}, ReadWords(text, false, 1), 0.0005L * std::sqrt(2.0L), 0.001L), std::vector<std::string>{});
}

// Sinumerik (also with block numbers, which leave less of its 39 characters), Isel,
// Datron and Comagrav, each in its own words, to 0.001 mm.
TEST_F(ArcWordsTest, SinumerikIselDatronComagrav) {
    const Extended mm = 0.001L * std::sqrt(0.5L);
    for (const int64_t blocks : {0, 10}) {
        TMpfOptions o;
        o.BlockIncrement = blocks;
        ASSERT_TRUE(SaveMpf(InDir("job.mpf"), true, o).Written);
        Judge("Sinumerik " + std::to_string(blocks), ReadMpfRun(ReadFile(InDir("job.mpf"))), mm, 0.001L);
    }
    ASSERT_TRUE(SaveNcp(InDir("job.ncp"), true).Written);
    Judge("Isel", ReadNcpProgram(ReadFile(InDir("job.ncp"))), mm, 0.001L);
    // Datron's end is where its angles put it: a rounding and a quarter of a step.
    ASSERT_TRUE(SaveMcr(InDir("job.mcr"), true).Written);
    Judge("Datron", ReadMcrProgram(ReadFile(InDir("job.mcr"))), mm, 0.0015L);
    ASSERT_TRUE(SaveCnc(InDir("job.cnc"), true).Written);
    Judge("Comagrav", ReadCncRun({ReadFile(InDir("job_T1.cnc"))}), mm, 0.001L);
}

// GravoGraph's 1/40 mm and HPGL plots at two scales: an arc's pen ends half a step from
// the end on the grid at most, else a short move puts it there. A plotter of unequal
// steps draws its circles in steps, not millimetres: no arc word there.
TEST_F(ArcWordsTest, GravoGraphAndHpgl) {
    ASSERT_TRUE(SaveExp(InDir("job.exp"), true).Written);
    Judge("GravoGraph", ReadExpProgram(ReadFile(InDir("job.exp"))), 0.025L * std::sqrt(0.5L), 0.025L * 1.3L);
    for (const auto& [sx, sy] : {std::pair{80, 80}, std::pair{40, 40}, std::pair{80, 40}}) {
        THpglWriteOptions o;
        o.Pens[0][0] = "T1";
        o.StepsX = std::to_string(sx);
        o.StepsY = std::to_string(sy);
        ASSERT_TRUE(SaveHPGL(InDir("job.plt"), true, o).Written);
        Judge("HPGL " + o.StepsX + " " + o.StepsY, ReadPlot(ReadFile(InDir("job.plt")), sx, sy),
              std::hypot(0.5L / sx, 0.5L / sy), 1.3L / std::min(sx, sy));
    }
}

// How far a cut goes: its moves' lengths, an arc move's along its turn (a whole turn
// where its ends fall together, as the controls run it).
Extended CutLength(const TCut& Cut) {
    Extended length = 0;
    for (const TMachineMove* m : Cut.Moves) {
        const Osy a{m->From.x, m->From.y}, b{m->To.x, m->To.y};
        if (!m->Arc) {
            length += Dist(a, b);
            continue;
        }
        Extended sweep = std::atan2(b.y - m->C.y, b.x - m->C.x) - std::atan2(a.y - m->C.y, a.x - m->C.x);
        while (m->Turn > 0 && sweep <= 0) sweep += 2 * Pi;
        while (m->Turn < 0 && sweep >= 0) sweep -= 2 * Pi;
        length += std::fabs(sweep) * (Dist(a, m->C) + Dist(b, m->C)) / 2;
    }
    return length;
}

// A job of drawn arcs, each its own path on layer 1, judged as ArcWordsTest judges its
// arcs, and each cut along the whole of its arc.
class DrawnArcsTest : public NcJobTest {
protected:
    void Draw(const std::vector<TArc>& Arcs) {
        SetTool(1, {0.5L}).Tnum = 1;
        Glob.Tool[1].Dnum = 1;
        Glob.Tool[1].JmNastroje = "T1D1 N1";
        Drawn = Arcs;
        for (const TArc& a : Drawn) EnPline.ArcAdd(a.S, a.E, a.Alfa, 1, MainVars.DataStart, MainVars.DataEnd);
    }
    void Judge(const std::string& Name, const TMachineRun& Run, Extended Rounding, Extended EndStep) {
        SCOPED_TRACE(Name);
        EXPECT_TRUE(Run.Ok) << Run.Messages.substr(0, 2000);
        const std::vector<std::string> f = Faults(Drawn, Run, Rounding, EndStep);
        EXPECT_EQ(f.size(), 0u) << f.size() << " arcs, the first: " << (f.empty() ? "" : f[0]);
        const auto cuts = Cuts(Run);
        if (cuts.size() != Drawn.size()) return;
        size_t short_ = 0;
        std::string first;
        for (size_t k = 0; k < cuts.size(); ++k)
            if (const Extended l = CutLength(cuts[k]), want = std::fabs(Drawn[k].Alfa) * Drawn[k].R;
                !(l > 0.9L * want - 2 * EndStep)) {
                if (short_++ == 0)
                    first = "arc " + std::to_string(k) + " (R " + std::to_string(double(Drawn[k].R)) + ", " +
                            std::to_string(double(Drawn[k].Alfa * 180 / Pi)) + " deg) cut along " +
                            std::to_string(double(l)) + " mm of " + std::to_string(double(want));
            }
        EXPECT_EQ(short_, 0u) << "arcs not cut along their length, the first: " << first;
    }
    // The GRBL profile's words of the program: its comments left out.
    static std::string GrblWords(const std::string& Program) {
        std::string words;
        for (const std::string& l : SplitTextLines(Program)) words += l.substr(0, l.find('(')) + "\n";
        return words;
    }
    std::vector<TArc> Drawn;
};

// GRBL refuses an arc whose end lies off the circle through its start round the centre
// words by more than 0.005 mm and 0.1 % of the radius (its error 33, which stops the
// job): at two decimals an arc of R 3 and 200 degrees came out as G3 X2.20 Y-2.04 I2.40
// J1.81, its radii 0.0062 mm apart. A sweep of radii from 0.5 to 95 mm and sweeps of 10
// to 350 degrees both ways, written by the shipped GRBL profile at every decimal count
// in both of its centre forms (I and J from the start, and the radius word), every word
// read by the suite's GRBL reader (its acceptance of the block and its arc routine in
// floats) and every cut within the rule. The npm interpreter reads every program too:
// each move's end and each arc's centre within the rounding of the suite's reading.
TEST_F(DrawnArcsTest, GrblTakesEveryArcWordAtEveryDecimalCount) {
    std::mt19937_64 gen(7);
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<TArc> arcs;
    for (Extended r = 0.5L; r < 100; r *= 1.3L)
        for (int deg = 10; deg <= 350; deg += 20)
            for (const int sense : {1, -1}) {
                TArc a{{Extended(u(gen)) * 200, Extended(u(gen)) * 200}, r, Extended(u(gen)) * Pi, sense * deg * Pi / 180,
                       {}, {}};
                a.Ends();
                arcs.push_back(a);
            }
    Draw(arcs);
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    const std::string grbl = ReadFile(InDir(GrblCfgName));
    std::vector<std::string> names, texts;
    std::vector<TMachineRun> runs;
    std::vector<double> steps;
    for (const char* form : {"R", "P"})
        for (int d = 1; d <= MaxNcDecimals; ++d) {
            const std::string name = std::string(form) + " form, " + std::to_string(d) + " decimals";
            WriteFile("Gcode.cfg", grbl + "StylOblouku='" + form + "'\r\nDesetinnychMistSouradnic='" + std::to_string(d) +
                                       "'\r\n");
            const std::string text = Export();
            ASSERT_NE(text, "") << name;
            const TMachineRun run = ReadGrblProgram(text);
            EXPECT_TRUE(run.Ok) << name << "\n" << run.Messages.substr(0, 1500);
            const Extended step = std::pow(10.0L, -d);
            Judge(name, ReadWords(GrblWords(text), false, 1), step * std::sqrt(0.5L), step);
            names.push_back(name);
            texts.push_back(text);
            runs.push_back(run);
            steps.push_back(double(step));
        }
    // The npm interpreter reads every program alike: each arc's end and centre.
    const TNpmRun npm = ReadWithNpm(texts);
    ASSERT_TRUE(npm.Ok) << npm.Messages.substr(0, 1500);
    for (size_t k = 0; k < texts.size(); ++k) {
        const std::vector<std::string> f = NpmDisagreements(npm.Programs[k], runs[k], steps[k]);
        EXPECT_EQ(f.size(), 0u) << names[k] << ": " << f.size() << " moves, the first: " << (f.empty() ? "" : f[0]);
    }
}

// A circle drawn as one arc whose end lies a hair before its start, within the rounding
// of every output (the start on all their grids): each output cuts the whole circle, in
// both senses and at radii from 0.5 to 150 mm. Comagrav had written the plunge alone.
TEST_F(DrawnArcsTest, ACircleEndingWithinTheRoundingOfItsStartIsCut) {
    std::vector<TArc> arcs;
    int k = 0;
    for (const Extended r : {0.5L, 3.0L, 20.0L, 150.0L})
        for (const Extended hair : {0.0001L, 0.0004L})
            for (const int sense : {1, -1}) {
                // The start on the grid of 1/40 mm, the centre in a direction of its own.
                const Osy s{0.025L * (40 * k), 0.025L * (7 - 13 * k)};
                const Extended dir = 0.7L * k + 0.3L;
                TArc a{{s.x - r * std::cos(dir), s.y - r * std::sin(dir)}, r, dir,
                       sense * (2 * Pi - 2 * std::asin(hair / (2 * r))), {}, {}};
                a.Ends();
                a.S = s;
                arcs.push_back(a);
                ++k;
            }
    Draw(arcs);
    const Extended mm = 0.001L * std::sqrt(0.5L);
    for (const char form : {'A', 'R', 'P'}) {
        WriteFile("Gcode.cfg", GcodeCfgText(std::string("StylOblouku='") + form +
                                            "'\nCislovaniRadku=''\nOddelovacKomentare=''\n"));
        Judge(std::string("G-code ") + form, ReadWords(Export(), form == 'A', 1), mm, 0.001L);
    }
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    WriteFile("Gcode.cfg", ReadFile(InDir(GrblCfgName)));
    const std::string grbl = Export();
    EXPECT_TRUE(ReadGrblProgram(grbl).Ok) << ReadGrblProgram(grbl).Messages.substr(0, 1500);
    Judge("GRBL profile", ReadWords(GrblWords(grbl), false, 1), mm, 0.001L);
    ASSERT_TRUE(SaveMpf(InDir("job.mpf"), true, TMpfOptions{}).Written);
    Judge("Sinumerik", ReadMpfRun(ReadFile(InDir("job.mpf"))), mm, 0.001L);
    ASSERT_TRUE(SaveNcp(InDir("job.ncp"), true).Written);
    Judge("Isel", ReadNcpProgram(ReadFile(InDir("job.ncp"))), mm, 0.001L);
    ASSERT_TRUE(SaveMcr(InDir("job.mcr"), true).Written);
    Judge("Datron", ReadMcrProgram(ReadFile(InDir("job.mcr"))), mm, 0.0015L);
    ASSERT_TRUE(SaveCnc(InDir("job.cnc"), true).Written);
    Judge("Comagrav", ReadCncRun({ReadFile(InDir("job_T1.cnc"))}), mm, 0.001L);
    ASSERT_TRUE(SaveExp(InDir("job.exp"), true).Written);
    Judge("GravoGraph", ReadExpProgram(ReadFile(InDir("job.exp"))), 0.025L * std::sqrt(0.5L), 0.025L * 1.3L);
    for (const int steps : {40, 80}) {
        THpglWriteOptions o;
        o.Pens[0][0] = "T1";
        o.StepsX = o.StepsY = std::to_string(steps);
        ASSERT_TRUE(SaveHPGL(InDir("job.plt"), true, o).Written);
        Judge("HPGL " + o.StepsX, ReadPlot(ReadFile(InDir("job.plt")), steps, steps), std::hypot(0.5L / steps, 0.5L / steps),
              1.3L / steps);
    }
}

}  // namespace
