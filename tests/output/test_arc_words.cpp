// Every arc of every output rebuilt from its words as written, as its control makes it,
// and measured against the drawn arc: arcs of a radius of 0.05 mm to 100 km and sweeps
// of 1 to 359.9 degrees both ways (a grid and random draws), written in every arc form
// and decimal count of the G-code profile and by every other output, each program read
// back by a reader written from its control's words (G-code and HPGL here, the others
// the suite's dialect readers). No point of any move lies further from the drawn arc
// than 0.001 mm beyond the rounding of the move's ends: where the control stands and
// where the move ends (against the drawn start and end, and at the ends of the moves
// in between, the rounding of a written point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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

namespace {

constexpr Extended Pi = 3.14159265358979323846264338327950288L;

// A drawn arc round C of radius R from the angle A0 by Alfa (anticlockwise above 0).
struct TArc {
    Osy C;
    Extended R, A0, Alfa;
    Osy At(Extended A) const { return Osy{C.x + R * std::cos(A), C.y + R * std::sin(A)}; }
    Osy S() const { return At(A0); }
    Osy E() const { return At(A0 + Alfa); }
    // How far P lies from the arc: from its circle within its span, else from the nearer end.
    Extended Off(const Osy& P) const {
        Extended t = std::atan2(P.y - C.y, P.x - C.x) - A0;
        if (Alfa < 0) t = -t;
        t = std::fmod(t, 2 * Pi);
        if (t < 0) t += 2 * Pi;
        if (t <= std::fabs(Alfa)) return std::fabs(std::hypot(P.x - C.x, P.y - C.y) - R);
        return std::min(Dist(P, S()), Dist(P, E()));
    }
};

// The arcs: a grid of radii and sweeps, then random draws; each within the drawing's
// range, and no longer than 3 m (the short moves of a kilometre arc are many).
std::vector<TArc> Arcs() {
    std::mt19937_64 gen(99);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<std::pair<Extended, Extended>> wanted;  // radius, sweep in degrees
    for (const Extended r : {0.05L, 0.2L, 1.0L, 7.0L, 60.0L, 400.0L, 3000.0L, 1e5L, 1e8L})
        for (const Extended deg : {1.0L, 30.0L, 90.0L, 150.0L, 175.0L, 177.5L, 179.0L, 179.9L, 180.0L, 200.0L, 300.0L, 359.9L})
            for (const Extended sense : {1.0L, -1.0L}) wanted.push_back({r, deg * sense});
    for (int k = 0; k < 160; ++k)
        wanted.push_back({0.05L * std::pow(2e9L, Extended(u(gen))), (1 + 358.9L * Extended(u(gen))) * (u(gen) < 0.5 ? 1 : -1)});
    std::vector<TArc> arcs;
    for (const auto& [r, deg] : wanted) {
        TArc a{{0, 0}, r, Extended(u(gen)) * 2 * Pi, deg * Pi / 180};
        if (r * std::fabs(a.Alfa) > 3000) continue;
        // The arc's box round its centre, its middle put at a random point of the range.
        Osy lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
        for (int i = 0; i <= 64; ++i) {
            const Osy p = a.At(a.A0 + a.Alfa * i / 64);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const Extended room = 900000 - std::max(hi.x - lo.x, hi.y - lo.y) / 2;
        if (room < 0) continue;
        const Extended reach = std::min(room, r < 1000 ? 900.0L : room);
        const Osy mid{(u(gen) * 2 - 1) * reach, (u(gen) * 2 - 1) * reach};
        a.C = Osy{mid.x - (lo.x + hi.x) / 2, mid.y - (lo.y + hi.y) / 2};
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
    std::istringstream in(Text);
    std::string line;
    Osy3D pos{0, 0, 1000};
    int motion = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string w;
        bool has[26] = {};
        Extended v[26] = {};
        while (words >> w) {
            if (w.empty() || w[0] < 'A' || w[0] > 'Z') continue;
            const char* s = w.c_str() + 1;
            char* end = nullptr;
            const Extended x = std::strtold(s, &end);
            if (end == s) continue;
            has[w[0] - 'A'] = true;
            v[w[0] - 'A'] = x;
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

// An HPGL plot in steps of 1/Steps mm (the same on both axes): PU, PD, PA and AA, the
// arc round its centre from where the pen stands by its sweep in degrees.
TMachineRun ReadPlot(const std::string& Text, Extended Steps) {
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
            m.To = Osy3D{a[0] / Steps, a[1] / Steps, pos.z};
            m.Rapid = pos.z > 0;
        } else if (op == "AA" && a.size() == 3) {
            m.Arc = true;
            m.C = Osy{a[0] / Steps, a[1] / Steps};
            m.Turn = a[2] > 0 ? 1 : -1;
            const Extended t = std::atan2(pos.y - m.C.y, pos.x - m.C.x) + a[2] * Pi / 180, r = Dist(Osy{pos.x, pos.y}, m.C);
            m.To = Osy3D{m.C.x + r * std::cos(t), m.C.y + r * std::sin(t), pos.z};
            if (std::fabs(a[2]) >= 360) run.Messages += "a whole circle: " + cmd + "\n";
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
    std::vector<TMachineMove> Moves;
};
std::vector<TCut> Cuts(const TMachineRun& Run) {
    std::vector<TCut> cuts;
    for (const TMachineMove& m : Run.Moves) {
        const bool down = !m.Rapid && m.To.z < 0;
        if (down && !(m.From.z < 0)) cuts.push_back(TCut{Osy{m.To.x, m.To.y}, {}});
        else if (down && !cuts.empty() && (m.Arc || Dist(Osy{m.From.x, m.From.y}, Osy{m.To.x, m.To.y}) > 0))
            cuts.back().Moves.push_back(m);
    }
    return cuts;
}

// The farthest a move lies from the arc: an arc move as the control runs it, round its
// centre from its start in its sense to its end's direction (a whole turn where the two
// fall together), the radius going over evenly from the start's to the end's.
Extended MoveOff(const TArc& A, const TMachineMove& M) {
    const Osy a{M.From.x, M.From.y}, b{M.To.x, M.To.y};
    Extended most = std::max(A.Off(a), A.Off(b));
    if (!M.Arc) {
        for (int i = 1; i < 16; ++i)
            most = std::max(most, A.Off(Osy{a.x + (b.x - a.x) * i / 16, a.y + (b.y - a.y) * i / 16}));
        // Nearest the centre, where a chord lies farthest inside.
        const Extended dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        if (l2 > 0) {
            const Extended t = std::clamp(((A.C.x - a.x) * dx + (A.C.y - a.y) * dy) / l2, Extended(0), Extended(1));
            most = std::max(most, A.Off(Osy{a.x + dx * t, a.y + dy * t}));
        }
        return most;
    }
    const Extended r0 = Dist(a, M.C), r1 = Dist(b, M.C), a0 = std::atan2(a.y - M.C.y, a.x - M.C.x);
    Extended sweep = std::atan2(b.y - M.C.y, b.x - M.C.x) - a0;
    while (M.Turn > 0 && sweep <= 0) sweep += 2 * Pi;
    while (M.Turn < 0 && sweep >= 0) sweep -= 2 * Pi;
    while (std::fabs(sweep) > 2 * Pi) sweep -= M.Turn * 2 * Pi;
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
        const std::vector<TMachineMove>& cut = cuts[k].Moves;
        char b[400];
        const auto fault = [&](const char* What, Extended Off, Extended Allowed, size_t I) {
            std::snprintf(b, sizeof b, "arc %zu (R %.6Lg, %.4Lf deg): %s %.5Lf mm, allowed %.5Lf (move %zu of %zu)", k,
                          A.R, A.Alfa * 180 / Pi, What, Off, Allowed, I, cut.size());
            faults.push_back(b);
        };
        if (!(Dist(cuts[k].Start, A.S()) <= Rounding)) fault("the cut starts off the arc's start by", Dist(cuts[k].Start, A.S()), Rounding, 0);
        for (size_t i = 0; i < cut.size(); ++i) {
            const Osy a{cut[i].From.x, cut[i].From.y}, e{cut[i].To.x, cut[i].To.y};
            const Extended ra = i == 0 ? Dist(a, A.S()) : std::max(A.Off(a), Rounding);
            const Extended re = i + 1 == cut.size() ? Dist(e, A.E()) : std::max(A.Off(e), Rounding);
            const Extended allowed = 0.001L + std::max(ra, re) + 1e-9L;
            if (const Extended off = MoveOff(A, cut[i]); !(off <= allowed)) {
                fault(cut[i].Arc ? "an arc strays" : "a move strays", off, allowed, i);
                break;
            }
        }
        const Osy last = cut.empty() ? cuts[k].Start : Osy{cut.back().To.x, cut.back().To.y};
        if (!(Dist(last, A.E()) <= EndStep)) fault("the cut ends off the arc's end by", Dist(last, A.E()), EndStep, cut.size());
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
        for (const TArc& a : Drawn) EnPline.ArcAdd(a.S(), a.E(), a.Alfa, 1, MainVars.DataStart, MainVars.DataEnd);
    }
    // Judges the run of an output; Rounding and EndStep in millimetres.
    void Judge(const std::string& Name, const TMachineRun& Run, Extended Rounding, Extended EndStep) {
        SCOPED_TRACE(Name);
        EXPECT_TRUE(Run.Ok) << Run.Messages.substr(0, 2000);
        const std::vector<std::string> f = Faults(Drawn, Run, Rounding, EndStep);
        EXPECT_EQ(f.size(), 0u) << f.size() << " arcs, the first: " << (f.empty() ? "" : f[0])
                                << (f.size() > 1 ? "\n" + f[1] : "") << (f.size() > 2 ? "\n" + f[2] : "");
    }
    static const std::vector<TArc> Drawn;
};
const std::vector<TArc> ArcWordsTest::Drawn = Arcs();

// The G-code profile in its three arc forms, at every number of decimals it takes (and
// in inches at four), and the shipped GRBL profile, whose every arc GRBL's own routine
// holds too.
TEST_F(ArcWordsTest, EveryGcodeArcFormAndDecimalCount) {
    const char* Forms[] = {"A", "R", "P"};
    struct TCfg {
        std::string Name, Cfg;
        bool Absolute;
        Extended Units;
        int Decimals;
    };
    std::vector<TCfg> cfgs;
    for (const char* f : Forms)
        for (int d = 1; d <= MaxNcDecimals; ++d)
            cfgs.push_back({std::string(f) + " " + std::to_string(d),
                            std::string("StylOblouku='") + f + "'\nDesetinnychMistSouradnic='" + std::to_string(d) + "'\n",
                            *f == 'A', 1, d});
    for (const char* f : Forms)
        cfgs.push_back({std::string(f) + " inches", std::string("StylOblouku='") + f +
                                                        "'\nDesetinnychMistSouradnic='4'\nNasobitelSouradnic='0.0393700787401575'\n",
                        *f == 'A', 0.0393700787401575L, 4});
    for (const TCfg& c : cfgs) {
        WriteFile("Gcode.cfg", GcodeCfgText(c.Cfg + "CislovaniRadku=''\nOddelovacKomentare=''\n"));
        const std::string text = Export();
        ASSERT_NE(text, "") << c.Name;
        const Extended step = std::pow(10.0L, -c.Decimals) / c.Units;
        Judge(c.Name, ReadWords(text, c.Absolute, c.Units), step * std::sqrt(0.5L), step);
    }
    ASSERT_TRUE(WriteGcodeProfileFiles(Dir()));
    WriteFile("Gcode.cfg", ReadFile(InDir(GrblCfgName)));
    const std::string grbl = Export();
    EXPECT_EQ(FloatArcFaults(grbl), std::vector<std::string>{});
    std::string words;
    for (const std::string& l : SplitTextLines(grbl)) words += l.substr(0, l.find('(')) + "\n";
    Judge("GRBL profile", ReadWords(words, false, 1), 0.001L * std::sqrt(0.5L), 0.001L);
}

// The other outputs, each in its own words: Sinumerik (also with block numbers, which
// leave less of its 39 characters), Isel, Datron, Comagrav, GravoGraph, and HPGL at two
// scales.
TEST_F(ArcWordsTest, EveryOtherOutput) {
    const Extended mm = 0.001L * std::sqrt(0.5L);
    for (const int64_t blocks : {0, 10}) {
        TMpfOptions o;
        o.BlockIncrement = blocks;
        ASSERT_TRUE(SaveMpf(InDir("job.mpf"), true, o).Written);
        Judge("Sinumerik " + std::to_string(blocks), ReadMpfRun(ReadFile(InDir("job.mpf"))), mm, 0.001L);
    }
    ASSERT_TRUE(SaveNcp(InDir("job.ncp"), true).Written);
    Judge("Isel", ReadNcpProgram(ReadFile(InDir("job.ncp"))), mm, 0.001L);
    ASSERT_TRUE(SaveMcr(InDir("job.mcr"), true).Written);
    Judge("Datron", ReadMcrProgram(ReadFile(InDir("job.mcr"))), mm, 0.0015L);
    ASSERT_TRUE(SaveCnc(InDir("job.cnc"), true).Written);
    Judge("Comagrav", ReadCncRun({ReadFile(InDir("job_T1.cnc"))}), mm, 0.001L);
    ASSERT_TRUE(SaveExp(InDir("job.exp"), true).Written);
    Judge("GravoGraph", ReadExpProgram(ReadFile(InDir("job.exp"))), 0.025L * std::sqrt(0.5L), 0.025L * 1.3L);
    for (const int steps : {80, 40}) {
        THpglWriteOptions o;
        o.Pens[0][0] = "T1";
        o.StepsX = o.StepsY = std::to_string(steps);
        ASSERT_TRUE(SaveHPGL(InDir("job.plt"), true, o).Written);
        Judge("HPGL " + std::to_string(steps), ReadPlot(ReadFile(InDir("job.plt")), steps), std::sqrt(0.5L) / steps,
              1.3L / steps);
    }
}

}  // namespace
