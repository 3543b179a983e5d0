// PostScript as today's programs write it goes through pstoedit: procedures, transforms
// and closepath read at their true size, clipping paths left out, and files from
// several writers (cairo, gnuplot, ghostscript, hp2xx) and pstoedit's own examples
// placed where pstoedit's own reading of them puts their paths (its polyline output,
// text drawn as the outlines of its letters, the first page): every painted subpath
// once, dots as points, the pages counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/TextFile.h"
#include "core/UniPline.h"
#include "commands/EpsInDg.h"
#include "formats/UniEPS.h"
#include "platform/ScriptResponder.h"
#include "support/CmdHarness.h"
#include "support/DrawingTest.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"
#include "support/PolyDistance.h"

namespace {

constexpr double Mm = 25.4 / 72;

bool Have(const char* Program) { return std::system((std::string("command -v ") + Program + " >/dev/null 2>&1").c_str()) == 0; }

class EpsWritersTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        if (!EpsInputDialog) CreateEpsInputDialog();
        EpsInputDialog->RBtnToArc->Checked = false;
        EpsInputDialog->RBtnToLine->Checked = true;
        Glob.ErrorConv = 0.01L;
    }
    // What the next read is to tell the user (nothing unless set).
    std::vector<std::string> Said;
    // The polylines read, in millimetres (lines only).
    std::vector<TPoly> Read(const std::string& File) {
        FreeObjList(S, E);
        EXPECT_TRUE(Tells(Drawn(LoadEps(File, false)), Said));
        Said.clear();
        std::vector<TPoly> r;
        for (TObjHeader* p = S; p; p = p->Next) {
            if (p->Type != ObjPline) continue;
            TPoly q{{double(AsPline(p)->S.x), double(AsPline(p)->S.y)}};
            for (int32_t i = 0; i < PlineSegCount(p); ++i) q.push_back({double(PlineSegs(p)[i].E.x), double(PlineSegs(p)[i].E.y)});
            r.push_back(q);
        }
        return r;
    }
    int Run(const std::string& Cmd) { return std::system((Cmd + " >" + InDir("run.log") + " 2>&1").c_str()); }
    // pstoedit's own reading: its polyline output of the first page (text drawn as its
    // letters' outlines), in millimetres.
    // What is read lies on pstoedit's own reading, piece for piece, within 0.1 mm.
    void ExpectOnOracle(const std::string& File);
    std::vector<TPoly> Oracle(const std::string& File) {
        const std::string out = InDir("oracle.txt");
        const bool pdf = ReadFile(File).rfind("%PDF", 0) == 0;
        EXPECT_EQ(Run(std::string("pstoedit -q ") + (pdf ? "-psarg -dNEWPDF=false " : "") + "-dt -flat 0.1 -f gnuplot -noclip '" + File +
                      "' '" + out + "'"),
                  0);
        std::vector<TPoly> r;
        std::istringstream in(ReadFile(out));
        std::string line;
        bool fresh = true;
        while (std::getline(in, line)) {
            if (line.rfind("#Seite beendet", 0) == 0) break;
            double x = 0, y = 0;
            if (line.empty() || line[0] == '#') {
                fresh = true;
                continue;
            }
            if (std::sscanf(line.c_str(), "%lf %lf", &x, &y) != 2) continue;
            if (fresh) r.emplace_back();
            fresh = false;
            r.back().push_back({x * Mm, y * Mm});
        }
        r.erase(std::remove_if(r.begin(), r.end(), [](const TPoly& p) { return p.size() < 2; }), r.end());
        return r;
    }
};

TEST_F(EpsWritersTest, ProceduresTransformsClosepathAndClipping) {
    if (!Have("pstoedit")) GTEST_SKIP() << "pstoedit is not installed";
    const std::string f = WriteFile("t.ps",
                                    "%!PS-Adobe-3.0\n/m {moveto} bind def /l {lineto} bind def\n"
                                    "newpath 0 0 moveto 500 0 lineto 500 500 lineto closepath clip\n"
                                    "2 2 scale 10 20 translate\n"
                                    "newpath 0 0 m 36 0 l 36 18 l closepath stroke\nshowpage\n");
    const std::vector<TPoly> v = Read(f);
    ASSERT_EQ(v.size(), 1u);  // the clipping path is no drawing
    const TPoly want = {{20, 40}, {92, 40}, {92, 76}, {20, 40}};
    ASSERT_EQ(v[0].size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(v[0][i].first, want[i].first * Mm, 1e-6) << i;
        EXPECT_NEAR(v[0][i].second, want[i].second * Mm, 1e-6) << i;
    }
    EXPECT_TRUE(TCmdHarness::LogHas("Sys:Load EPS through pstoedit, 1 paths"));
}

TEST_F(EpsWritersTest, NothingReadIsToldByName) {
    if (!Have("pstoedit")) GTEST_SKIP() << "pstoedit is not installed";
    for (const char* text : {"%!PS-Adobe-3.0\nnewpath 10 10 moveto stroke showpage\n",
                             "no PostScript at all\n"}) {
        FreeObjList(S, E);
        EXPECT_TRUE(Tells(Drawn(LoadEps(WriteFile("empty.eps", text), false)), {"empty.eps"}));
        EXPECT_EQ(S, nullptr);
    }
}

// Without pstoedit on the search path the message names the package to install, and
// nothing comes in: the lines such a file seems to hold are not its drawing.
TEST_F(EpsWritersTest, AMissingPstoeditIsNamed) {
    const char* kept = std::getenv("PATH");
    const std::string path = kept ? kept : "";
    setenv("PATH", Dir().c_str(), 1);
    for (const char* text : {"%!PS-Adobe-3.0\nnewpath 0 0 moveto 72 0 lineto stroke\n",
                             "%!PS-Adobe-3.0\n/m {moveto} def /l {lineto} def\n%%EndSetup\n0 0 m\n283.46 0 l\n"
                             "283.46 283.46 l\n0 283.46 l\n0 0 l\nstroke\n"}) {
        FreeObjList(S, E);
        EXPECT_TRUE(Tells(Drawn(LoadEps(WriteFile("std.eps", text), false)), {"nainstalujte balík pstoedit"}));
        EXPECT_EQ(S, nullptr);
    }
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(TCmdHarness::LogHas("Err:Load EPS, pstoedit not found"));
}

TEST_F(EpsWritersTest, FilesOfOtherWritersLieOnPstoeditsReading) {
    if (!Have("pstoedit")) GTEST_SKIP() << "pstoedit is not installed";
    std::vector<std::string> files;
    if (Have("/usr/bin/python3") &&
        Run("/usr/bin/python3 -c \"import cairo\n"
            "s = cairo.PSSurface('" + InDir("cairo.eps") + "', 200, 100)\ns.set_eps(True)\nc = cairo.Context(s)\n"
            "c.rectangle(10, 10, 50, 30)\nc.stroke()\nc.arc(120, 50, 30, 0, 6.2831853)\nc.close_path()\nc.stroke()\n"
            "c.move_to(5, 90)\nc.curve_to(40, 60, 80, 99, 190, 70)\nc.stroke()\ns.finish()\"") == 0)
        files.push_back(InDir("cairo.eps"));
    if (Have("gnuplot") && Run("gnuplot -e \"set terminal postscript eps; set output '" + InDir("gnuplot.eps") +
                               "'; set samples 60; set format x ''; set format y ''; plot sin(x) notitle, x*x/40 notitle\"") == 0)
        files.push_back(InDir("gnuplot.eps"));
    if (Have("gs")) {
        const std::string prog = WriteFile("prog.ps",
                                           "%!PS\n/box { newpath 0 0 moveto 40 0 rlineto 0 25 rlineto -40 0 rlineto "
                                           "closepath } def\n30 40 translate 15 rotate box stroke\n"
                                           "1.5 1 scale 60 10 translate box fill newpath 0 0 20 0 270 arc stroke\nshowpage\n");
        for (const char* device : {"eps2write", "ps2write"}) {
            const std::string out = InDir(std::string("gs.") + (device[0] == 'e' ? "eps" : "ps"));
            if (Run(std::string("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=") + device + " -sOutputFile='" + out + "' '" +
                    prog + "'") == 0)
                files.push_back(out);
        }
    }
    if (Have("gs")) {
        // Illustrator 9 and later write PDF under ".ai".
        const std::string prog = WriteFile("ai.ps", "%!PS\nnewpath 20 30 moveto 120 30 lineto 70 110 40 60 20 30 curveto "
                                                     "closepath stroke showpage\n");
        if (Run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile='" + InDir("pdf.ai") + "' '" + prog + "'") == 0)
            files.push_back(InDir("pdf.ai"));
    }
    if (Have("hp2xx")) {
        const std::string plt = WriteFile("in.plt", "IN;SP1;PU0,0;PD4000,0,4000,3000,0,3000,0,0;PU2000,1500;CI1000;PU;\n");
        if (Run("hp2xx -q -m eps -f '" + InDir("hp2xx.eps") + "' '" + plt + "'") == 0) files.push_back(InDir("hp2xx.eps"));
    }
    if (files.size() < 5) GTEST_SKIP() << "fewer than three PostScript writers are installed";
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        ExpectOnOracle(f);
    }
}

// pstoedit's own examples as Debian ships them: text along a spiral and in rows, a path
// of several subpaths filled and stroked, one stroke of many subpaths, and two pages.
TEST_F(EpsWritersTest, PstoeditsExamplesLieOnItsReading) {
    if (!Have("pstoedit")) GTEST_SKIP() << "pstoedit is not installed";
    const std::string dir = "/usr/share/doc/pstoedit/examples/";
    // Letters 10 points high have details finer than the default vertex filter.
    Glob.InputFiltr = 0.01L;
    int done = 0;
    for (const char* name : {"spiral.ps", "letters.ps", "pathtest.ps", "illusion.ps", "twopages.ps"}) {
        SCOPED_TRACE(name);
        if (ReadFile(dir + name).empty()) continue;
        // A copy: the twopages message names the file.
        const std::string f = WriteFile(name, ReadFile(dir + name));
        if (std::string(name) == "twopages.ps") Said = {"má 2 strany; načtena je jen první strana"};
        ExpectOnOracle(f);
        ++done;
    }
    if (done == 0) GTEST_SKIP() << "pstoedit's examples are not installed";
}

// A stroke of no length is a dot: a point; a path filled and then stroked comes in once.
TEST_F(EpsWritersTest, DotsArePointsAndPathsComeInOnce) {
    if (!Have("pstoedit")) GTEST_SKIP() << "pstoedit is not installed";
    const std::string f = WriteFile("dots.ps",
                                    "%!PS\n1 setlinecap 5 setlinewidth newpath 100 100 moveto 100 100 lineto stroke\n"
                                    "newpath 200 200 moveto 0 0 rlineto stroke\n"
                                    "newpath 10 10 moveto 50 10 lineto 50 50 lineto closepath gsave fill grestore stroke showpage\n");
    FreeObjList(S, E);
    EXPECT_TRUE(Tells(Drawn(LoadEps(f, false)), {}));
    std::vector<Osy> points;
    int lines = 0;
    for (TObjHeader* p = S; p; p = p->Next)
        if (p->Type == ObjPoint) points.push_back(AsPoint(p)->S);
        else ++lines;
    EXPECT_EQ(lines, 1);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(double(points[0].x), 100 * Mm, 1e-6);
    EXPECT_NEAR(double(points[1].y), 200 * Mm, 1e-6);
}

void EpsWritersTest::ExpectOnOracle(const std::string& f) {
    {
        const std::vector<TPoly> want = Oracle(f);
        const std::vector<TPoly> got = Read(f);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got.size(), want.size());
        double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300}, wlo[2] = {1e300, 1e300}, whi[2] = {-1e300, -1e300};
        for (const TPoly& p : got)
            for (const auto& q : p) lo[0] = std::min(lo[0], q.first), lo[1] = std::min(lo[1], q.second), hi[0] = std::max(hi[0], q.first), hi[1] = std::max(hi[1], q.second);
        for (const TPoly& p : want)
            for (const auto& q : p) wlo[0] = std::min(wlo[0], q.first), wlo[1] = std::min(wlo[1], q.second), whi[0] = std::max(whi[0], q.first), whi[1] = std::max(whi[1], q.second);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(lo[k], wlo[k], 0.1);
            EXPECT_NEAR(hi[k], whi[k], 0.1);
        }
        // Both list the paths in the order the page paints them: each lies on its own.
        if (got.size() != want.size()) return;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_LT(Farthest({got[i]}, {want[i]}), 0.1) << i;
            EXPECT_LT(Farthest({want[i]}, {got[i]}), 0.1) << i;
        }
    }
}

}  // namespace
