// The lines of the G-code program: header and end, tool changes in the four styles,
// number formats, repeated coordinates, feed styles, the A word, split rapids, and
// arcs in every form the configuration offers landing on the drawn geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <random>

#include "NcJob.h"
#include "support/NcFloatArcs.h"
#include "cam/ErrorDg.h"
#include "core/Builder.h"
#include "core/MainVars.h"
#include "core/UniGeom.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "output/NcOut.h"
#include "output/NcRun.h"
#include "platform/Clock.h"
#include "platform/ScriptResponder.h"
#include "support/GcodeCfgText.h"
#include "support/CmdHarness.h"
#include "support/Zigzags.h"

namespace {

class GcodeLinesTest : public NcJobTest {
protected:
    void SetUp() override {
        NcJobTest::SetUp();
        SetTool(1, {0.5L});
        SetTool(2, {0.5L});
    }
    // The program's lines without their line ends.
    std::vector<std::string> Lines(const std::string& Cfg = "") {
        if (!Cfg.empty()) WriteFile("Gcode.cfg", GcodeCfgText(Cfg));
        std::vector<std::string> v;
        const std::string text = Export();
        for (size_t a = 0, b; a < text.size(); a = b + 2) {
            b = text.find("\r\n", a);
            if (b == std::string::npos) break;
            v.push_back(text.substr(a, b - a));
        }
        return v;
    }
    static size_t Count(const std::vector<std::string>& L, const std::string& S) {
        return size_t(std::count_if(L.begin(), L.end(), [&](const std::string& l) { return l.find(S) != std::string::npos; }));
    }
    static TObjHeader*& DS() { return MainVars.DataStart; }
    static TObjHeader*& DE() { return MainVars.DataEnd; }
};

TEST_F(GcodeLinesTest, DefaultHeaderAndEnd) {
    EnPoint.Add(Osy{1, 1}, 1, DS(), DE());  // a hole: a program of no machining is none
    const std::vector<std::string> l = Lines();
    ASSERT_GT(l.size(), 8u);
    EXPECT_EQ(l[0], "N1 ;Vytvoreno programem Kestrilon 2.5 beta 6");
    EXPECT_EQ(l[1].rfind("N2 ;Datum ", 0), 0u);
    EXPECT_EQ(l[2].rfind("N3 ;Cas ", 0), 0u);
    EXPECT_EQ(l[3], "N4 ;Zdrojovy soubor ");
    EXPECT_EQ(l[4], "N5 G90 ;Absolutni souradnice");
    EXPECT_EQ(l[5], "N6 G17 ;Pracovni rovina XY");
    EXPECT_EQ(l[6], "N7 G90.1 ;Absolutni stred oblouku");
    EXPECT_EQ(l.back(), "N" + std::to_string(l.size()) + " M30 ;Konec programu");
    // Without comments the header comments go; without numbers the counter still runs.
    const std::vector<std::string> bare = Lines("OddelovacKomentare=''\nCislovaniRadku=''\nStylOblouku='R'\n");
    ASSERT_GT(bare.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(bare.begin(), bare.begin() + 2), (std::vector<std::string>{"G90 ", "G17 "}));
    EXPECT_EQ(bare.back(), "M30 ");
    EXPECT_EQ(Lines("InkrementRadku='0'\nStylOblouku='P'\n")[4], "N0 G90 ;Absolutni souradnice");
    EXPECT_EQ(Lines("InkrementRadku='10'\n")[1].substr(0, 4), "N20 ");
}

// A program of several blocks (each written while the next is made, and kept by the
// disk meanwhile) is written whole and in order: its line numbers run on without a gap
// and it ends with the program end.
TEST_F(GcodeLinesTest, AProgramOfSeveralBlocksIsWrittenWhole) {
    AddZigzagRows(120, DS(), DE());
    const std::vector<std::string> l = Lines();
    ASSERT_GT(l.size(), 120000u);
    size_t bytes = 0;
    for (size_t i = 0; i < l.size(); ++i) {
        bytes += l[i].size() + 2;
        ASSERT_EQ(l[i].rfind("N" + std::to_string(i + 1) + " ", 0), 0u) << "line " << i + 1 << ": " << l[i];
    }
    EXPECT_GT(bytes, size_t(3) << 20);
    EXPECT_EQ(l.back(), "N" + std::to_string(l.size()) + " M30 ;Konec programu");
    EXPECT_EQ(Count(l, " G1 X"), 120000u);
}

TEST_F(GcodeLinesTest, ToolChangeStyles) {
    EnPoint.Add(Osy{1, 2}, 1, DS(), DE());
    Glob.Tool[1].JmNastroje = "T12 fréza";
    WriteFile("change.txt", "M6\r\nG43 H12\r\n");
    const struct {
        const char* Cfg;
        std::vector<std::string> Expected;  // the lines after the header
    } Cases[] = {
        {"StylVymeny='0'", {";Nastroj T12 T12 fréza D3.000", "T12;T12 fréza", "M6;Nasadit nastroj", "D12", "G0 Z5.000"}},
        {"StylVymeny='0'\nVymena='change.txt'", {";Nastroj T12 T12 fréza D3.000", "T12;T12 fréza", "M6", "G43 H12", "G0 Z5.000"}},
        {"StylVymeny='1'\nVymena='change.txt'", {";Nastroj T12 T12 fréza D3.000", "T12 M6;T12 fréza", "D12", "M6", "G43 H12", "G0 Z5.000"}},
        {"StylVymeny='2'", {";Nastroj T12 T12 fréza D3.000", "M6;Nasadit nastroj", "T12;T12 fréza", "D12", "G0 Z5.000"}},
        {"StylVymeny='3'", {";Nastroj T12 T12 fréza D3.000", "M6 T12", "D12", "G0 Z5.000"}},
        // A style outside 0..3 writes no tool change; the first rapid still starts from
        // the clearance height. Every style names the tool the program starts with.
        {"StylVymeny='7'", {";Nastroj T12 T12 fréza D3.000", "G0 Z5.000", "S12000 "}},
    };
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Cfg);
        TScriptResponder R;
        const std::vector<std::string> l =
            Lines(std::string("CislovaniRadku=''\nKorekceNastroje='D'\n") + c.Cfg + "\n");
        EXPECT_TRUE(R.Done());
        ASSERT_GE(l.size(), 7 + c.Expected.size());
        EXPECT_EQ(std::vector<std::string>(l.begin() + 7, l.begin() + 7 + long(c.Expected.size())), c.Expected);
    }
}

TEST_F(GcodeLinesTest, ToolAndCorrectionNumbers) {
    const struct {
        const char* Name;
        int Tnum, Dnum;
        const char* Tool;
        const char* Corr;
    } Cases[] = {
        {"T7 vrták", 0, 0, "T7", "D7"}, {"T7 vrták", 3, 0, "T3", "D1"}, {"T", 0, 0, "T1", "D1"},
        {"Tx", 0, 4, "T1", "D4"},       {"fréza", 0, 0, "T1", "D1"},
    };
    EnPoint.Add(Osy{1, 2}, 1, DS(), DE());
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Name);
        Glob.Tool[1].JmNastroje = c.Name;
        Glob.Tool[1].Tnum = c.Tnum;
        Glob.Tool[1].Dnum = c.Dnum;
        const auto l = Lines("CislovaniRadku=''\nKorekceNastroje='D'\nOddelovacKomentare=''\n");
        EXPECT_EQ(l.at(3), c.Tool);
        EXPECT_EQ(l.at(5), c.Corr);
    }
}

TEST_F(GcodeLinesTest, NumbersFeedsAndRepeatedCoordinates) {
    StartObj(Osy{-0.0001L, 0});
    AddSeg(Osy{10, 0}, 0, CoordTol);
    AddSeg(Osy{10.0001L, 0.0002L}, 0, CoordTol);  // below the last decimal: no move
    AddSeg(Osy{10, 5}, 0, CoordTol);
    MakeObj(1, DS(), DE());
    Glob.Tool[1].Pruchod[1].Posuv = 2.5L;
    const auto l = Lines("CislovaniRadku=''\nOddelovacKomentare=''\nNasobitelRychlosti='60'\n");
    EXPECT_EQ(Count(l, "-0.000"), 0u);
    EXPECT_EQ(Count(l, "G0 X0.000 Y0.000 A0.000"), 1u);
    EXPECT_EQ(Count(l, "F150.0"), 1u);
    EXPECT_EQ(Count(l, "F120.0"), 1u);  // plunge feed 2 mm/s
    EXPECT_EQ(Count(l, "G1 X10.000 Y0.000"), 1u);
    EXPECT_EQ(Count(l, "G1 X"), 2u);
}

TEST_F(GcodeLinesTest, AWordOncePerLayerAndRepeatedRapidAfterAToolChange) {
    EnPoint.Add(Osy{3, 4}, 1, DS(), DE());
    EnPoint.Add(Osy{3, 4}, 2, DS(), DE());
    EnPoint.Add(Osy{5, 4}, 2, DS(), DE());
    Glob.Tool[2].AngleA = 12.5L;
    const auto l = Lines("CislovaniRadku=''\n");
    EXPECT_EQ(Count(l, "G0 X3.000 Y4.000 A0.000"), 1u);
    EXPECT_EQ(Count(l, "G0 X3.000 Y4.000 A12.500"), 1u);
    EXPECT_EQ(Count(l, " A"), 2u);
}

TEST_F(GcodeLinesTest, FeedOnEveryMoveLineAndSlantingRapids) {
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, DS(), DE());
    SetTool(1, {0.5L, 1.0L});
    Glob.SpolParObr.DepthToPlunge = 0.2L;
    const auto l = Lines("CislovaniRadku=''\nStylPosuvu='1'\nRozkladRychloposuvu='FALSE'\n");
    EXPECT_EQ(Count(l, "F10.0;posuv"), 2u);
    EXPECT_EQ(Count(l, "G1 X10.000 Y0.000 F10.0;posuv"), 2u);
    EXPECT_EQ(Count(l, "G1 Z-0.500 F2.0;zapich"), 1u);
    EXPECT_TRUE(std::none_of(l.begin(), l.end(), [](const std::string& s) { return s.rfind("F", 0) == 0; }));
    // Above the material the rapid slants; below it (the second pass) it is split.
    EXPECT_EQ(Count(l, "G0 X0.000 Y0.000 Z0.200"), 1u);
    EXPECT_EQ(Count(l, "G0 X0.000 Y0.000"), 2u);
    EXPECT_EQ(Count(l, "G0 Z-0.300"), 1u);
    EXPECT_EQ(Count(l, " A"), 0u);
}

// Arcs of many sizes and senses, in every arc form and as chords: the interpreter
// accepts every arc (it checks the centre against both ends), and the cut follows
// the drawn arcs; chords stay within the chord deviation.
TEST_F(GcodeLinesTest, ArcFormsLandOnTheDrawnGeometry) {
    const Extended pi = 3.14159265358979323846L;
    const struct {
        Osy S, E;
        Extended Alfa;
    } Arcs[] = {{{0, 0}, {10, 0}, pi}, {{20, 0}, {30, 0}, -pi}, {{40, 0}, {44, 3}, 1.5L * pi},
                {{50, 0}, {50.4L, 0.1L}, -0.3L}, {{60, 0}, {70, 1}, 0.002L}, {{80, 0}, {80.3L, 0}, 1.9L * pi}};
    for (const auto& a : Arcs) EnPline.ArcAdd(a.S, a.E, a.Alfa, 1, DS(), DE());
    for (const char* style : {"A", "R", "P", ""}) {
        SCOPED_TRACE(style);
        WriteFile("Gcode.cfg", GcodeCfgText(std::string("StylOblouku='") + style + "'\nOdchylkaSecny='0.005'\n"));
        const TMachineRun run = ExportAndRun();
        EXPECT_TRUE(SafetyViolations(run, 5, 0.5L).empty());
        size_t arcs = 0;
        for (const TMachineMove& m : run.Moves) arcs += m.Arc;
        if (!*style) EXPECT_EQ(arcs, 0u);
        else EXPECT_GE(arcs, 5u);
        TPathSet cuts;
        std::vector<std::vector<Osy3D>> cutPts;
        for (const TMachineMove& m : run.Moves) {
            if (m.Rapid || std::fabs(m.To.z + 0.5L) > 0.001L || std::fabs(m.From.z + 0.5L) > 0.001L) continue;
            cutPts.push_back(MovePoints(m, 0.02L));
            cuts.Add(cutPts.back());
        }
        std::vector<Osy3D> drawn;
        for (TObjHeader* p : DrawnPaths(1)) {
            for (const Osy& q : PathPoints(p, 0.1L)) ASSERT_LT(cuts.Dist(q), 0.006L) << double(q.x) << " " << double(q.y);
            for (const Osy& q : PathPoints(p, 0.01L)) drawn.push_back(Osy3D{q.x, q.y, 0});
        }
        // Whatever is cut lies on the drawn arcs (chords: within the deviation).
        for (const auto& c : cutPts)
            for (size_t i = 0; i < c.size(); i += 5) ASSERT_LT(DistToPoints(Osy{c[i].x, c[i].y}, drawn), 0.0062L);
    }
}

// The writers' numbers are the C library's fixed-point digits of the extended value
// for every number of decimals: exact halves go to the even neighbour, values a hair
// off a half go their own way, all-zero texts carry no "-", and huge values are whole.
TEST_F(GcodeLinesTest, NumbersAreThePrintfDigits) {
    std::mt19937_64 gen(11);
    std::vector<Extended> values = {0, -0.0L, 0.5L, 2.5L, -2.5L, 0.125L, 1e-3L, -4e-10L, 1e15L, 3e25L, -1e40L};
    for (int i = 0; i < 3000; ++i) {
        const Extended x = std::ldexp(Extended(gen() | (1ULL << 63)), int(gen() % 100) - 110);
        const Extended half = (Extended(int64_t(gen() % 20000000)) + 0.5L) / 1024;  // exact binary halves
        for (Extended v : {x, half, std::nextafter(half, 0.0L), std::nextafter(half, 1e9L)})
            values.push_back(gen() % 2 ? v : -v);
    }
    for (Extended v : values)
        for (int k = 0; k <= MaxNcDecimals; ++k) {
            std::vector<char> want(5200);
            std::snprintf(want.data(), want.size(), "%.*Lf", k, v);
            std::string w = want.data();
            if (w[0] == '-' && w.find_first_not_of("-0.") == std::string::npos) w.erase(0, 1);
            ASSERT_EQ(FormatNcNumber(k, v), w) << k;
        }
}

// The double of an extended coordinate taken from its bits is the FPU's, ties to even
// and a carry into the exponent included; a value whose double would not be normal
// is left to the FPU.
TEST_F(GcodeLinesTest, CoordinateBitsGiveTheFpuDouble) {
    std::mt19937_64 gen(3);
    std::vector<Extended> values = {1, 0.1L, 1e300L, -123.4565L, 1.0L + 0x1p-53L, 1.0L + 0x3p-53L, 2.0L - 0x1p-64L,
                                    0x1.fffffffffffffp1023L, 0x1.fffffffffffff8p1023L, 0x1p-1022L, 0x1p-1023L,
                                    0, -0.0L, 1e-4000L, 1e4000L};
    for (int i = 0; i < 20000; ++i) {
        // Significands that end exactly at, just below and just above a half of double's last place.
        const uint64_t m = (gen() | (1ULL << 63)) & ~uint64_t(0x7FF);
        for (uint64_t low : {uint64_t(0x400), uint64_t(0x3FF), uint64_t(0x401), gen() & 0x7FF})
            values.push_back((gen() % 2 ? -1 : 1) * std::ldexp(Extended(m | low), int(gen() % 80) - 100));
    }
    for (Extended v : values) {
        double d = 0;
        bool negative = false;
        const double fpu = double(v);
        if (NcExtToDouble(v, d, negative)) {
            ASSERT_EQ(std::memcmp(&d, &fpu, sizeof d), 0) << double(v);
            ASSERT_EQ(negative, v < 0);
        } else {
            ASSERT_TRUE(v == 0 || !std::isnormal(fpu)) << double(v);
        }
    }
}

// Line numbers count on by any step across every new digit, as far as the step is
// counted in the digits and where it is not, with words and separators of any length.
TEST_F(GcodeLinesTest, LineNumbersCountOnAcrossNewDigits) {
    StartObj(Osy{0, 0});
    for (int i = 1; i <= 1100; ++i) AddSeg(Osy{Extended(i % 2), Extended(i) / 100}, 0, CoordTol);
    MakeObj(1, DS(), DE());
    const std::string longWord(40, 'N'), longSep = " " + std::string(30, '_') + " ";
    const struct {
        std::string Word, Sep;
        int64_t Step;
    } cases[] = {{"N", " ", 1}, {"N", " ", 7}, {"N", " ", 999999}, {"N", " ", 1000000},
                 {"N", "", 3}, {longWord, " ", 1}, {"N", longSep, 9}, {longWord, longSep, 1}};
    for (const auto& c : cases) {
        const auto l = Lines("CislovaniRadku='" + c.Word + "'\nOddelovacCislovani='" + c.Sep + "'\nInkrementRadku='" +
                             std::to_string(c.Step) + "'\n");
        ASSERT_GT(l.size(), 1100u);
        for (size_t i = 0; i < l.size(); ++i) {
            const std::string head = c.Word + std::to_string(c.Step * int64_t(i + 1)) + c.Sep;
            ASSERT_EQ(l[i].substr(0, head.size()), head) << c.Word << "|" << c.Sep << "|" << c.Step << " " << i;
            // Without a separator the number must end where the line's first word starts.
            ASSERT_FALSE(c.Sep.empty() && std::isdigit(static_cast<unsigned char>(l[i][head.size()]))) << i;
        }
    }
}

// Words of any length go into the lines whole: each word made longer gives the same
// program with that word in place of the usual one, in feed moves, rapids, arcs of
// both directions and their line ends.
TEST_F(GcodeLinesTest, LongWordsAreWrittenWhole) {
    EnPline.ArcAdd(Osy{0, 0}, Osy{10, 0}, 1.5L, 1, DS(), DE());
    EnPline.ArcAdd(Osy{20, 0}, Osy{30, 5}, -2.5L, 1, DS(), DE());
    EnPline.LineAdd(Osy{0, 10}, Osy{30, 12}, 1, DS(), DE());
    const std::string tail(20, '#');
    const struct {
        std::string Key, Usual;
    } cases[] = {{"Posuv", "G1"},         {"Rychloposuv", "G0"},       {"ObloukCW", "G2"},
                 {"ObloukCCW", "G3"},     {"SouradniceX", "X"},        {"SouradniceY", "Y"},
                 {"SouradniceZ", "Z"},    {"AltSouradniceX", "I"},     {"AltSouradniceY", "J"},
                 {"OddelovacSouradnic", " "}, {"OddelovacPrikazu", " "}, {"NaKonciRadku", ""}};
    // The time of day is the one line that may differ between two runs.
    const auto program = [&](const std::string& Cfg, const std::string& Long, const std::string& Usual) {
        std::string all;
        for (std::string l : Lines(Cfg)) {
            if (l.find(";Cas ") != std::string::npos) continue;
            for (size_t at; !Long.empty() && (at = l.find(Long)) != std::string::npos;) l.replace(at, Long.size(), Usual);
            all += l + "\n";
        }
        return all;
    };
    for (const std::string style : {"A", "R", "P"}) {
        const std::string base = "StylOblouku='" + style + "'\nStylPosuvu='1'\n";
        const std::string usual = program(base, "", "");
        ASSERT_NE(usual.find("G2 "), std::string::npos);
        ASSERT_NE(usual.find("G3 "), std::string::npos);
        for (const auto& c : cases) {
            const std::string word = c.Usual + tail;
            EXPECT_EQ(program(base + c.Key + "='" + word + "'\n", word, c.Usual), usual) << c.Key << " " << style;
        }
    }
}

// The centre words of an arc are those of ArcCenter's centre of the arc's ends as
// written, rounded as any coordinate, also where the centre lies on a half of the
// last decimal. An arc goes as short moves instead only where GRBL's arc routine would
// take those very words more than 0.001 mm off the arc.
TEST_F(GcodeLinesTest, CentreWordsAreThoseOfTheWrittenEnds) {
    std::mt19937_64 gen(5);
    std::uniform_real_distribution<double> u(-1, 1);
    std::map<std::string, Extended> alfaByEnd;  // "X.. Y.." of the written end
    Osy p{0, 0};
    StartObj(p);
    for (int i = 0; i < 400; ++i) {
        Osy e{p.x + 0.5L + std::fabs(Extended(u(gen))) * 40, Extended(u(gen)) * 80};
        Extended alfa = Extended(u(gen)) * 3;
        if (i % 4 == 0) {  // half circles whose centre sits on a half of the last decimal
            e = Osy{p.x + 0.5001L + 0.0002L * (i % 13), p.y};
            alfa = (i % 8 ? 1 : -1) * 3.14159265358979323846L;
        }
        if (std::fabs(alfa) < 0.05L) alfa = 0.05L;
        AddSeg(e, alfa, CoordTol);
        char key[96];
        std::snprintf(key, sizeof key, "X%.4Lf Y%.4Lf", e.x, e.y);
        alfaByEnd[key] = alfa;
        p = e;
    }
    MakeObj(1, DS(), DE());
    for (const char style : {'A', 'R'}) {
        SCOPED_TRACE(style);
        const auto lines = Lines(std::string("CislovaniRadku=''\nOddelovacKomentare=''\nDesetinnychMistSouradnic='4'\n") +
                                 "StylOblouku='" + style + "'\n");
        auto text = [](Extended v) {
            char t[64];
            std::snprintf(t, sizeof t, "%.4Lf", v);
            const std::string s = t;
            return s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos ? s.substr(1) : s;
        };
        // The centre words of the arc from the written point A to B.
        const auto words = [&](const Osy& A, const Osy& B, Extended Alfa, std::string& I, std::string& J) {
            Osy c;
            Extended rad;
            ArcCenter(A, B, Alfa, c, rad);
            I = text(style == 'A' ? c.x : c.x - A.x);
            J = text(style == 'A' ? c.y : c.y - A.y);
        };
        Osy last{0, 0}, from{0, 0};  // the last point written, the last drawn end written
        size_t arcs = 0, moved = 0;
        for (const std::string& l : lines) {
            Extended x, y, i, j;
            char g[4];
            const bool point = std::sscanf(l.c_str(), "%3s X%Lf Y%Lf", g, &x, &y) == 3;
            const std::string end = point ? l.substr(3, l.find(' ', l.find(" Y") + 1) - 3) : "";
            const bool drawnEnd = point && alfaByEnd.count(end);
            if (std::sscanf(l.c_str(), "%3s X%Lf Y%Lf I%Lf J%Lf", g, &x, &y, &i, &j) == 5 && alfaByEnd.count(l.substr(3, l.find(" I") - 3))) {
                std::string I, J;
                words(last, Osy{x, y}, alfaByEnd[l.substr(3, l.find(" I") - 3)], I, J);
                ASSERT_EQ(l.substr(l.find(" I")), " I" + I + " J" + J) << l;
                ++arcs;
            } else if (drawnEnd && std::string(g) == "G1") {
                // The last of the short moves of an arc from the drawn end written before.
                std::string I, J;
                const Extended alfa = alfaByEnd[end];
                words(from, Osy{x, y}, alfa, I, J);
                const double off = GrblArcOff(text(from.x), text(from.y), text(x), text(y), I, J, "", alfa > 0,
                                              style == 'A');
                EXPECT_TRUE(off < 0 || off > 0.001) << l << " " << off;
                ++moved;
            }
            if (point) last = Osy{x, y};
            if (drawnEnd) from = last;
        }
        EXPECT_EQ(arcs + moved, 400u);
        EXPECT_GT(arcs, 360u);
    }
}

// The program of a job with every kind of cut stays byte for byte what it was: a long
// path, short closed paths cut in two passes each (the same path taken again), some
// on another tool's layer, a text opened up while writing, arcs after straight moves,
// of every size and direction (flatter than the last decimal, over a half circle),
// repeated points, zeros of either sign and values too small for the quick rounding,
// in the three centre forms, with and without line numbers (counted on by 1 and by 7).
// The fingerprints were taken of the program as written before the writer lost its
// quick paths, again when the program began to name its first tool in a comment, and
// for the second and third forms when arcs that 32-bit floats (GRBL) do not hold to
// 0.001 mm became short moves: one arc of a 91 m radius (written twice) in the relative
// form at four decimals, 138 of 8030 arcs in the radius form. Again when GRBL's own arc
// routine came to decide (its segment ends within 0.001 mm of the arc): 22 arcs beyond
// 6500 mm from the origin became short moves in the first form, 86 beyond 4300 mm in
// the second (whose 91 m arc, one segment to GRBL, is an arc again), 26 beyond 1800 mm
// in the third, where 136 arcs of a large radius and few segments, which the centre
// test had sent to short moves, are arcs again. Again when every arc came to be rebuilt
// from its words as a control makes it and measured against the drawn arc: in the
// third form 280 arcs whose radius word put the centre off (the rounding of the ends
// moves it far near a half circle) went in halves or short moves, the first two forms
// stayed as they were; a changed byte anywhere changes them.
TEST_F(GcodeLinesTest, EveryKindOfCutWritesThePinnedProgram) {
    // The header carries the day: the program is written on the day it was pinned.
    FixClock({2026, 12, 12, 12, 0, 0, 0});
    struct TRelease {
        ~TRelease() { ReleaseClock(); }
    } Release;
    SetTool(1, {0.3L, 0.6L}, CelyObjekt);
    std::mt19937_64 gen(11);
    std::uniform_real_distribution<double> u(-1, 1);
    Osy p{0, 0};
    StartObj(p);
    // A path of thousands of segments.
    for (int i = 0; i < 4500; ++i) {
        Osy e{p.x + 0.2L + std::fabs(Extended(u(gen))) * 3, Extended(u(gen)) * 20};
        if (i % 13 == 0) e = p;
        if (i % 29 == 0) e.y = i % 58 == 0 ? -0.0L : 0.0L;
        if (i % 31 == 0) e.y = 1e-300L;
        const Extended a = i % 5 == 0    ? 0
                           : i % 7 == 0  ? 3.14159265358979323846L
                           : i % 11 == 0 ? 4.5L * (i % 22 == 0 ? -1 : 1)
                           : i % 17 == 0 ? 1e-7L
                                         : Extended(u(gen)) * 3;
        AddSeg(e, a, CoordTol);
        p = e;
    }
    MakeObj(1, DS(), DE());
    for (int k = 0; k < 40; ++k) {
        const Osy c{Extended(k % 8) * 12 + Extended(u(gen)), 40 + Extended(k / 8) * 12};
        StartObj({c.x + 4, c.y});
        AddSeg({c.x - 4, c.y}, 3.14159265358979323846L / (1 + k % 3), CoordTol);
        AddSeg({c.x + 4, c.y}, 2.5L, CoordTol);
        MakeObj(uint8_t(k % 10 == 9 ? 2 : 1), DS(), DE());
    }
    AddStrokeText("Ke 0B8", 1, {0, -40});
    const auto withoutTime = [](std::string T) {
        const size_t at = T.find(";Cas ");
        return at == std::string::npos ? T : T.erase(at, T.find('\r', at) - at);
    };
    // FNV-1a of the program's bytes.
    const auto fingerprint = [](const std::string& T) {
        uint64_t h = 14695981039346656037ull;
        for (unsigned char c : T) h = (h ^ c) * 1099511628211ull;
        return h;
    };
    const struct {
        const char* Cfg;
        uint64_t Print;
    } cases[] = {
        {"", 0xb97db8890284bf75ull},
        {"StylOblouku='R'\nDesetinnychMistSouradnic='4'\nCislovaniRadku=''\n", 0x080e1add91a07592ull},
        {"StylOblouku='P'\nInkrementRadku='7'\n", 0x5ec8a4ba0f4d4d3aull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Cfg);
        if (*c.Cfg) WriteFile("Gcode.cfg", GcodeCfgText(c.Cfg));
        const std::string text = withoutTime(Export());
        EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 9000);
        EXPECT_EQ(FloatArcFaults(text), std::vector<std::string>{});
        // Pinned on the 80-bit format: a half circle's centre is its chord's midpoint,
        // often exactly halfway between two last digits, and a wider long double works
        // it out a hair differently, so its last digit may round the other way.
        if constexpr (std::numeric_limits<Extended>::digits == 64)
            EXPECT_EQ(fingerprint(text), c.Print) << std::hex << fingerprint(text);
    }
}

// A half circle in the relative form: I and J from its start; in the radius form: R.
// An arc the control holds is a straight move to it exactly when its sagitta lies below
// half the last decimal, for small and large angles and sagittas on either side of it;
// the sagitta is taken from the arc's chord and angle independently. (An arc GRBL's
// routine would take off its arc goes as short moves in any case.)
TEST_F(GcodeLinesTest, ArcsFlatterThanHalfTheLastDecimalAreMoves) {
    const Extended half = 0.0005L;
    struct TCase {
        Extended A, Ratio;  // half angle, sagitta / half
    };
    std::vector<TCase> cases;
    for (Extended a : {1e-6L, 3e-4L, 0.002L, 0.01L, 0.05L, 0.7L, 1.5L})
        for (Extended r : {0.3L, 0.99L, 0.9999L, 1.0001L, 1.01L, 2.5L, 40.0L}) cases.push_back({a, r});
    Extended y = 0;
    std::vector<bool> flat, moved;
    for (const TCase& c : cases) {
        // sagitta = chord / 2 * tan(a / 2)
        const Extended chord = 2 * c.Ratio * half / std::tan(c.A / 2);
        // Ends apart by many decimals, so that every arc writes a line.
        if (chord > 1e5L || chord < 0.01L) continue;
        // An arc whose numbers reach 8192 mm is tried as 32-bit floats take it, and beyond
        // the drawing's range it goes as short moves whatever its sagitta: the far arcs'
        // tests (test_far_arcs.cpp) take those.
        if (chord / (2 * std::sin(c.A)) + chord >= 8000) continue;
        // Each arc a path of its own near the origin, a straight step after it, so that
        // every arc is a line of its own.
        const Extended alfa = (flat.size() % 2 ? -2 : 2) * c.A;
        StartObj(Osy{0, y});
        AddSeg(Osy{chord, y}, alfa, CoordTol);
        AddSeg(Osy{chord + 0.5L, y}, 0, CoordTol);
        MakeObj(1, DS(), DE());
        flat.push_back(c.Ratio < 1);
        // An arc GRBL's routine would take off its arc, its words as written (the centre
        // of the written ends), goes as short moves whatever its sagitta.
        const auto text = [](Extended V) {
            char t[48];
            std::snprintf(t, sizeof t, "%.3Lf", V);
            return std::string(t);
        };
        Osy C;
        Extended R;
        const Extended end = std::strtold(text(chord).c_str(), nullptr);
        ArcCenter(Osy{0, y}, Osy{end, y}, alfa, C, R);
        const double off = GrblArcOff("0.000", text(y), text(chord), text(y), text(C.x), text(C.y - y), "", alfa > 0);
        moved.push_back(flat.back() || !(off >= 0 && off <= 0.001));
        y += 1;
    }
    const auto l = Lines("CislovaniRadku=''\nStylOblouku='R'\n");
    // Each path's first move after its plunge: its arc's line, or a straight move.
    std::vector<bool> arcs;
    bool first = false;
    for (const std::string& line : l) {
        if (line.rfind("G1 Z", 0) == 0) first = true;
        if (!first || line.rfind("G0", 0) == 0) continue;
        if (line.rfind("G2 ", 0) == 0 || line.rfind("G3 ", 0) == 0) arcs.push_back(false), first = false;
        else if (line.rfind("G1 X", 0) == 0) arcs.push_back(true), first = false;
    }
    ASSERT_EQ(arcs.size(), flat.size());
    ASSERT_GE(std::count(flat.begin(), flat.end(), true), 8);
    ASSERT_GE(std::count(moved.begin(), moved.end(), false), 8);
    for (size_t i = 0; i < flat.size(); ++i) EXPECT_EQ(arcs[i], moved[i]) << i;
}

TEST_F(GcodeLinesTest, HalfCircleWords) {
    EnPline.ArcAdd(Osy{0, 0}, Osy{10, 0}, 3.14159265358979323846L, 1, DS(), DE());
    EXPECT_EQ(Count(Lines("CislovaniRadku=''\nStylOblouku='R'\n"), "G3 X10.000 Y0.000 I5.000 J0.000"), 1u);
    const auto p = Lines("CislovaniRadku=''\nStylOblouku='P'\n");
    EXPECT_EQ(Count(p, "G3 X5.000 Y-5.000 R5.000"), 1u);
    EXPECT_EQ(Count(p, "G3 X10.000 Y0.000 R5.000"), 1u);
}

}  // namespace

namespace {

// The header, footer and tool-change files are taken within the program folder: a name
// that leads out of it (by "..", or by a link) refuses the export, naming the file; a
// name beginning with "/" is still a name in the folder.
TEST_F(GcodeLinesTest, CopiedFilesStayInTheProgramFolder) {
    const std::string folder = std::filesystem::path(Dir()).filename();
    WriteFile("../" + folder + ".secret", "SECRET\r\n");
    WriteFile("head.txt", "(HEAD)\r\n");
    WriteFile("etc/foot.txt", "(FOOT)\r\n");
    std::filesystem::create_symlink(Dir() + "/../" + folder + ".secret", InDir("link.txt"));
    EnPline.LineAdd(Osy{0, 0}, Osy{10, 0}, 1, DS(), DE());
    const std::string base = "CislovaniRadku=''\nOddelovacKomentare=''\nStylOblouku='R'\n";
    const std::vector<std::string> inside = Lines(base + "Hlavicka='head.txt'\nPaticka='/etc/foot.txt'\n");
    EXPECT_EQ(Count(inside, "(HEAD)"), 1u);
    EXPECT_EQ(Count(inside, "(FOOT)"), 1u);
    for (const std::string& name : {"../" + folder + ".secret", "etc/../../" + folder + ".secret", std::string("link.txt")}) {
        SCOPED_TRACE(name);
        WriteFile("Gcode.cfg", GcodeCfgText(base + "Hlavicka='" + name + "'\nPaticka='" + name + "'\n"));
        const TWriteResult r = SaveNc(NcPath(), true);
        EXPECT_FALSE(r.Written);
        EXPECT_FALSE(std::filesystem::exists(NcPath()));
        ASSERT_FALSE(r.Problems.empty());
        for (const char* key : {"Hlavicka", "Paticka"})
            EXPECT_NE(r.Problems[0].Text.find("soubor " + name + ", který jmenuje klíč " + key +
                                              ", leží mimo složku programu"),
                      std::string::npos)
                << r.Problems[0].Text;
        EXPECT_TRUE(TCmdHarness::LogHas("Err:NC file outside the program folder refused (" + name + ")"));
    }
    std::filesystem::remove(Dir() + "/../" + folder + ".secret");
}

}  // namespace
