// Readers say where they stopped and hand back what they read: every reader returns its
// objects as a list of its own and leaves the drawing alone; a file without its end mark
// is told as possibly cut short with what was read; an instruction that cannot be whole
// is named with its line and left out; a G-code move from a point the program never
// reached is not drawn; an o-word's name holds no words; an entity or instruction beyond
// the range goes alone and the rest is read; HPGL's input window clips as hp2xx does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "core/UniPoint.h"
#include "formats/UniDRL.h"
#include "formats/UniDXF.h"
#include "formats/UniEPS.h"
#include "formats/UniFormica.h"
#include "formats/UniHPGL.h"
#include "formats/UniYDF.h"
#include "output/GcodeRead.h"
#include "platform/ScriptResponder.h"
#include "support/DrawingTest.h"
#include "support/ReadTold.h"

namespace {

const THpglInOptions Steps80{"80", "80", "0", "0"};

class ReadStopsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
    }
    // Every byte of every top-level record, in list order.
    std::string Drawing() const {
        std::string b;
        for (const TObjHeader* p = S; p; p = p->Next) b.append(reinterpret_cast<const char*>(p), size_t(p->Size));
        return b;
    }
    // Start point and segment ends of each polyline of a list, points as one point.
    static std::vector<std::vector<Osy>> Paths(const TObjHeader* First) {
        std::vector<std::vector<Osy>> v;
        for (const TObjHeader* p = First; p; p = p->Next) {
            if (p->Type == ObjPoint) {
                v.push_back({static_cast<const TPointRec*>(p)->S});
                continue;
            }
            if (p->Type != ObjPline) continue;
            std::vector<Osy> pts{AsPline(p)->S};
            for (int32_t i = 0; i < PlineSegCount(p); ++i) pts.push_back(PlineSegs(p)[i].E);
            v.push_back(pts);
        }
        return v;
    }
    static std::string Show(const std::vector<std::vector<Osy>>& P) {
        std::ostringstream o;
        for (const auto& path : P) {
            o << "[";
            for (const Osy& q : path) o << " (" << double(q.x) << "," << double(q.y) << ")";
            o << " ]";
        }
        return o.str();
    }
    static bool Near(const std::vector<std::vector<Osy>>& A, const std::vector<std::vector<Osy>>& B) {
        if (A.size() != B.size()) return false;
        for (size_t i = 0; i < A.size(); ++i) {
            if (A[i].size() != B[i].size()) return false;
            for (size_t k = 0; k < A[i].size(); ++k)
                if (std::fabs(double(A[i][k].x - B[i][k].x)) > 1e-6 || std::fabs(double(A[i][k].y - B[i][k].y)) > 1e-6)
                    return false;
        }
        return true;
    }
};

// Each reader's objects are its own until the command puts them in: the drawing is byte
// for byte as it was after the read, and the result's list is whole.
TEST_F(ReadStopsTest, ReadersHandBackTheirObjectsAndLeaveTheDrawingAlone) {
    EnPline.LineAdd({-10, -10}, {-20, -10}, 1, S, E);
    const std::string Before = Drawing();
    TFormicaInOptions pcb;
    pcb.Layers.fill(true);
    const std::string Dxf = WriteFile("a.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n0\n"
                                               "0\nENDSEC\n0\nEOF\n");
    const std::string Job = WriteFile("a.ydf", "OBJECTS\nPOINT\nStart x=1 y=1\nENDPOINT\nENDOBJECTS\n");
    const struct {
        const char* Kind;
        std::function<TReadResult()> Read;
    } Cases[] = {
        {"DXF", [&] { return LoadDxf(Dxf); }},
        {"HPGL", [&] { return TReadResult(LoadHPGL(WriteFile("a.plt", "IN;SP1;PU0,0;PD80,0;"), Steps80)); }},
        {"EPS", [&] { return LoadEps(WriteFile("a.eps", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndSetup\n0 0 m\n5 5 L\n"), false); }},
        {"drill", [&] { return LoadDrl(WriteFile("a.drl", "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nM30\n")); }},
        {"G-code", [&] { return TReadResult(LoadNc(WriteFile("a.nc", "G0 X0 Y0\nG1 X5 Y5\nM2\n"))); }},
        {"job", [&] {
             TReadResult r;
             EXPECT_TRUE(LoadYdfFile(Job, TYdfLoadOptions{}, r));
             return r;
         }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Kind);
        TScriptResponder NoBox;
        TReadResult r = C.Read();
        EXPECT_EQ(Drawing(), Before);
        ASSERT_NE(r.First, nullptr);
        EXPECT_EQ(CheckObjList(r.First, r.Last), "");
        EXPECT_TRUE(r.Owns());
        // Put in, they are the drawing's; the drawing's own objects stay first.
        r.GiveTo(S, E);
        EXPECT_EQ(CheckObjList(S, E), "");
        EXPECT_EQ(S->Next, r.First);
        while (E != S) DeleteObj(E, S, E);
        EXPECT_TRUE(NoBox.Shown.empty());
    }
}

// A file cut short under every kind that has an end mark: what was read comes in, the
// instruction that cannot be whole is named with its line and left out, and the user
// is told the file may be cut short; whole, the same file says nothing of the kind.
TEST_F(ReadStopsTest, AFileWithoutItsEndMarkIsToldAsPossiblyCutShort) {
    const std::string Drill = "M48\nMETRIC\nT1C0.8\n%\nT1\nX1.0Y1.0\nX2.0Y2.0\n";
    const std::string Nc = "G21\nG0 X0 Y0\nG1 X10 Y0\n";
    const struct {
        const char* Name;
        std::string File, Text;
        bool Cut;
        std::vector<std::vector<Osy>> Read;
        std::vector<std::string> Told;  // problems and summary, in order
        std::string Listed;             // in the error list; "" none
    } Cases[] = {
        {"drill cut inside a hole", "cut.drl", Drill + "X05", true, {{{1, 1}}, {{2, 2}}},
         {"končí bez konce programu (M30), může být useknutý; neúplný poslední řádek 8 (X05) vynechán.\r\n"
          "Ze souboru " + InDir("cut.drl") + " načteno děr: 2"},
         ""},
        {"drill cut after a hole", "cut2.drl", Drill, true, {{{1, 1}}, {{2, 2}}},
         {"končí bez konce programu (M30), může být useknutý.\r\nZe souboru"}, ""},
        {"drill whole", "whole.drl", Drill + "M30\n", false, {{{1, 1}}, {{2, 2}}}, {"načteno děr: 2"}, ""},
        {"G-code cut inside an arc", "cut.nc", Nc + "g3 x2 ", true, {{{0, 0}, {10, 0}}},
         {"končí bez konce programu (M2, M30 ani uzavírací %), soubor může být useknutý"},
         "Oblouk bez středu i poloměru vynechán (řádek 4): G3 X2"},
        {"G-code cut after a line", "cut2.nc", Nc, true, {{{0, 0}, {10, 0}}}, {"může být useknutý"}, ""},
        {"G-code with M30", "whole.nc", Nc + "M30\n", false, {{{0, 0}, {10, 0}}}, {}, ""},
        {"G-code closed by %", "whole.ngc", "%\n" + Nc + "%\n", false, {{{0, 0}, {10, 0}}}, {}, ""},
        // The control's own subroutine files end with their ENDSUB.
        {"G-code subroutine", "sub.ngc", "o<sub> sub\n" + Nc + "o<sub> endsub\n", false, {{{0, 0}, {10, 0}}}, {},
         "Řízení programu (o-slovo) neprovedeno: O<SUB> ENDSUB"},
        // HPGL has no end mark: only the coordinate without its pair is told, and the
        // last vertex is no spike.
        {"HPGL cut inside a pair", "cut.plt", "IN;SP1;PU0,0;PD800,0,800,800,7172", true,
         {{{0, 0}, {10, 0}, {10, 10}}},
         {"Špatný HPGL soubor: čtení je jen částečné, vynechané příkazy (1): řádek 1: PD (souřadnice bez páru na "
          "konci souboru, soubor může být useknutý; z příkazu načteno bodů: 2)"},
         ""},
        {"HPGL with an odd coordinate inside", "odd.plt", "IN;SP1;PU0,0;PD800,0,800;PD800,800;", false,
         {{{0, 0}, {10, 0}, {10, 10}}},
         {"Špatný HPGL soubor: čtení je jen částečné, vynechané příkazy (1): řádek 1: PD (souřadnice bez páru; z "
          "příkazu načteno bodů: 1)"},
         ""},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string f = WriteFile(C.File, C.Text);
        TReadResult r = C.File.ends_with(".plt") ? TReadResult(LoadHPGL(f, Steps80))
                        : C.File.ends_with(".drl") ? LoadDrl(f)
                                                   : TReadResult(LoadNc(f));
        EXPECT_EQ(r.CutShort, C.Cut);
        EXPECT_TRUE(Near(Paths(r.First), C.Read)) << Show(Paths(r.First));
        EXPECT_TRUE(Tells(r, C.Told));
        if (C.Listed.empty()) EXPECT_TRUE(r.ErrorList.empty());
        else EXPECT_NE(std::find(r.ErrorList.begin(), r.ErrorList.end(), C.Listed), r.ErrorList.end());
        // The size told is that of what was read.
        Extended maxX = -1e9;
        for (const auto& p : C.Read)
            for (const Osy& q : p) maxX = std::max(maxX, q.x);
        EXPECT_NEAR(double(r.Max.x), double(maxX), 1e-9);
    }
}

// After a line left out for a parameter in X, Y, I or J, the control stands where the
// program put it: a move from an axis the reader does not know is not drawn (named in
// the list), a move from the plain numbers of the left-out line is drawn from there.
TEST_F(ReadStopsTest, AGcodeMoveFromAnUnknownPointIsNotDrawn) {
    const struct {
        const char* Name;
        const char* Text;
        std::vector<std::vector<Osy>> Read;
        std::vector<std::string> Listed;
    } Cases[] = {
        {"an arc whose centre is a parameter ends where its X and Y say",
         "G90\nG0 X40 Y10\nG1 X45 Y10\nG2 X50 Y10 J#3\nG1 Y20 Z#1\nM2\n",
         {{{40, 10}, {45, 10}}, {{50, 10}, {50, 20}}},
         {"Výraz ani parametr nelze načíst: G2 X50 Y10 J#3"}},
        {"an X of an expression leaves X unknown until a point gives it",
         "G0 X0 Y0\nG1 X[#2+1] Y0\nG1 Y20\nG1 X5 Y5\nG1 X10 Y5\nM2\n",
         {{{5, 5}, {10, 5}}},
         {"Výraz ani parametr nelze načíst: G1 X[#2+1] Y0",
          "Pohyb z neznámého bodu (po vynechaném řádku) nenakreslen (řádek 3): G1 Y20",
          "Pohyb z neznámého bodu (po vynechaném řádku) nenakreslen (řádek 4): G1 X5 Y5"}},
        {"incremental moves stay unknown", "G91\nG1 X#1 Y0\nG1 X5\nG90\nG0 X1 Y1\nG1 X2 Y1\nM2\n",
         {{{1, 1}, {2, 1}}},
         {"Výraz ani parametr nelze načíst: G1 X#1 Y0",
          "Pohyb z neznámého bodu (po vynechaném řádku) nenakreslen (řádek 3): G1 X5"}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TObjHeader *s = nullptr, *e = nullptr;
        std::vector<std::string> errors;
        size_t notRead = 0;
        ReadNcText(C.Text, s, e, errors, &notRead);
        EXPECT_TRUE(Near(Paths(s), C.Read)) << Show(Paths(s));
        EXPECT_EQ(errors, C.Listed);
        EXPECT_EQ(notRead, C.Listed.size());
        FreeObjList(s, e);
    }
}

// The control's own sample: "g20" inside a subroutine's name is no G20, the call is
// named and the reading is partial; the move after it is 10 mm, in millimetres.
TEST_F(ReadStopsTest, NothingInsideAnOwordsNameIsAWord) {
    const std::string Sample = "G21 (metric)\nF100\nG91 (relative mode)\nG1 X10\n"
                               "; this sub switches to G20 (inch) and G90\nO<g20sub> callsub\n\nG1 X10\nm2\n";
    const std::string Installed = "/usr/share/linuxcnc/ncfiles/nestedcall.ngc";
    std::vector<std::string> Files{WriteFile("nested.ngc", Sample)};
    if (std::filesystem::exists(Installed)) Files.push_back(Installed);
    for (const std::string& f : Files) {
        SCOPED_TRACE(f);
        const TNcRead r = LoadNc(f);
        EXPECT_TRUE(Near(Paths(r.First), {{{0, 0}, {10, 0}, {20, 0}}})) << Show(Paths(r.First));
        EXPECT_EQ(r.ErrorList, std::vector<std::string>{"Řízení programu (o-slovo) neprovedeno: O<G20SUB> CALLSUB"});
        EXPECT_EQ(r.NotRead, 1u);
    }
    // Every o-word line, whatever follows its name.
    TObjHeader *s = nullptr, *e = nullptr;
    std::vector<std::string> errors;
    size_t notRead = 0;
    ReadNcText("G0 X0 Y0\no<x1y2> sub\nG1 X1\no<x1y2> endsub\nO100 if [#1 GT 0]\nO100 endif\nM2\n", s, e, errors,
               &notRead);
    EXPECT_EQ(notRead, 4u);
    EXPECT_TRUE(Near(Paths(s), {{{0, 0}, {1, 0}}})) << Show(Paths(s));
    FreeObjList(s, e);
}

// A DXF entity beyond the drawing's range goes alone, named by its line; the LINE that
// touches it stays. An HPGL coordinate beyond the range names its instruction, and the
// rest of the plot is read, told as partial.
TEST_F(ReadStopsTest, BeyondTheRangeGoesAloneAndTheRestIsRead) {
    const TReadResult d =
        LoadDxf(WriteFile("far.dxf", "0\nSECTION\n2\nENTITIES\n"
                                     "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                                     "0\nLINE\n8\n0\n10\n10\n20\n0\n11\n5000000\n21\n0\n"
                                     "0\nENDSEC\n0\nEOF\n"));
    EXPECT_TRUE(Near(Paths(d.First), {{{0, 0}, {10, 0}}})) << Show(Paths(d.First));
    EXPECT_TRUE(Tells(d, {"Prvky DXF mimo rozsah výkresu (1000000 mm) nebyly načteny: 1 (řádky 18)"}));
    EXPECT_TRUE(Logged("Err:DXF entities beyond the drawing's range not imported: 1, lines 18"));

    const THpglRead h = LoadHPGL(
        WriteFile("far.plt", "IN;SP1;PU0,0;PD800,0;\nPD800000000,0;\nPU0,800;PD800,800;"), Steps80);
    EXPECT_TRUE(h.Read);
    EXPECT_TRUE(Near(Paths(h.First), {{{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}})) << Show(Paths(h.First));
    EXPECT_TRUE(Tells(h, {"Špatný HPGL soubor: čtení je jen částečné, vynechané příkazy (1): řádek 2: PD "
                          "(souřadnice mimo rozsah)"}));
    EXPECT_EQ(h.Problems[0].Line, 2);
    EXPECT_EQ(h.Report.Broken, 1);
}

// The input window without its corners is the plot size's hard-clip window: the square
// that hp2xx's own test plot draws beyond it is cut off by hp2xx and by our reader alike.
TEST_F(ReadStopsTest, TheInputWindowClipsAsHp2xxDoes) {
    const std::string Plot = "PS 11840 8100\nIP 0 0 11440 7700\nIW\nSC -5720 5720 -3850 3850\nSP3\nLT\n"
                             "PUPA0 0\nPUPA-5200 -3800\nPDPA5200 -3800\nPDPA5200 3800 \nPDPA-5200 3800 \n"
                             "PDPA-5200 -3800\nSP6\nPUPA19800 19800\nPDPA20200 19800\nPDPA20200 20200\n"
                             "PDPA19800 20200\nPDPA19800 19800\nSP1\nPUPA0 0\nLT\nSP0\n";
    const std::string f = WriteFile("iw.hp", Plot);
    const THpglRead r = LoadHPGL(f, THpglInOptions{"40", "40", "0", "0"});
    ASSERT_TRUE(r.Read);
    // One rectangle of pen 3, 260 x 190 mm; nothing of pen 6.
    EXPECT_TRUE(Near(Paths(r.First), {{{13, 1.25}, {273, 1.25}, {273, 191.25}, {13, 191.25}, {13, 1.25}}}))
        << Show(Paths(r.First));
    EXPECT_LE(double(r.Max.x), 296);
    // hp2xx draws the same: one path, on the third pen's colour.
    const std::string svg = InDir("iw.svg");
    const std::string cmd = "cd '" + InDir("") + "' && hp2xx -q -m svg -f '" + svg + "' '" + f + "' >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0 || !std::filesystem::exists(svg)) GTEST_SKIP() << "hp2xx not run";
    std::ifstream in(svg);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t paths = 0;
    for (size_t i = text.find("<path"); i != std::string::npos; i = text.find("<path", i + 1)) ++paths;
    EXPECT_EQ(paths, 1u);
}

}  // namespace
