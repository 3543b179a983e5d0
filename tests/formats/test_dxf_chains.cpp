// Outlines that CAD, font and cutting programs draw as runs of short LINE and ARC
// entities: joined into chains, then filtered along the chain; no piece becomes a point
// and no closed outline opens. Files written by ezdxf are judged by ezdxf's own reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/Glob.h"
#include "core/MainVars.h"
#include "core/ObjRecords.h"
#include "core/UniPline.h"
#include "formats/UniDXF.h"
#include "platform/ScriptResponder.h"
#include "support/DrawingTest.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

class DxfChainsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
        Glob.InputFiltr = 0.1L;
    }
    // What the next read is to tell the user (nothing unless set).
    std::vector<std::string> Said;
    void Load(const std::string& File) {
        FreeObjList(S, E);
        EXPECT_TRUE(Tells(Drawn(LoadDxf(File)), Said));
        Said.clear();
    }
    static std::string Entities(const std::string& Body) {
        return "0\nSECTION\n2\nENTITIES\n" + Body + "0\nENDSEC\n0\nEOF\n";
    }
    static std::string Line(double X1, double Y1, double X2, double Y2, const char* Layer = "T1") {
        std::ostringstream o;
        o.precision(17);
        o << "0\nLINE\n8\n" << Layer << "\n10\n" << X1 << "\n20\n" << Y1 << "\n11\n" << X2 << "\n21\n" << Y2 << "\n";
        return o.str();
    }
    // Length of the polylines, arcs by their true length.
    static double Length(TObjHeader* P) {
        double len = 0;
        Osy s = AsPline(P)->S;
        for (int32_t i = 0; i < PlineSegCount(P); ++i) {
            const TPlineSeg& g = PlineSegs(P)[i];
            const double c = std::hypot(double(g.E.x - s.x), double(g.E.y - s.y)), a = std::fabs(double(g.Alfa));
            len += a > 1e-12 ? c * (a / 2) / std::sin(a / 2) : c;
            s = g.E;
        }
        return len;
    }
    static int Count(int Type) {
        int n = 0;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) n += p->Type == Type;
        return n;
    }
};

TEST_F(DxfChainsTest, ShortPiecesBecomeOneClosedOutline) {
    struct TCase {
        const char* Name;
        std::string Body;
        double Length;
    };
    std::string circle, square, mixed;
    // A circle of radius 5 as 500 lines of 0.063 mm, below the filter's 0.1 mm.
    for (int i = 0; i < 500; ++i)
        circle += Line(5 * std::cos(2 * Pi * i / 500), 5 * std::sin(2 * Pi * i / 500), 5 * std::cos(2 * Pi * (i + 1) / 500),
                       5 * std::sin(2 * Pi * (i + 1) / 500));
    // A square of 2 mm as 160 pieces of 0.05 mm, every other one written backwards.
    const double pts[5][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < 40; ++k) {
            const double x1 = pts[side][0] + (pts[side + 1][0] - pts[side][0]) * k / 40;
            const double y1 = pts[side][1] + (pts[side + 1][1] - pts[side][1]) * k / 40;
            const double x2 = pts[side][0] + (pts[side + 1][0] - pts[side][0]) * (k + 1) / 40;
            const double y2 = pts[side][1] + (pts[side + 1][1] - pts[side][1]) * (k + 1) / 40;
            square += k % 2 ? Line(x2, y2, x1, y1) : Line(x1, y1, x2, y2);
        }
    // A slot: two lines and two half circles of radius 0.03 (end angle written past 360).
    mixed = Line(0, 0, 2, 0) + "0\nARC\n8\nT1\n10\n2\n20\n0.03\n40\n0.03\n50\n270\n51\n450\n" + Line(2, 0.06, 0, 0.06) +
            "0\nARC\n8\nT1\n10\n0\n20\n0.03\n40\n0.03\n50\n90\n51\n270\n";
    const TCase all[] = {{"circle of short lines", circle, 500 * 2 * 5 * std::sin(Pi / 500)},
                         {"square of pieces both ways", square, 8},
                         {"slot of lines and small arcs", mixed, 4 + 2 * Pi * 0.03}};
    for (const TCase& c : all) {
        SCOPED_TRACE(c.Name);
        Load(WriteFile("chain.dxf", Entities(c.Body)));
        ASSERT_EQ(Count(ObjPoint), 0);
        ASSERT_EQ(Count(ObjPline), 1);
        TObjHeader* p = S;
        const Osy st = AsPline(p)->S, en = PlineSegs(p)[PlineSegCount(p) - 1].E;
        EXPECT_NEAR(double(st.x), double(en.x), 1e-9);  // closed: no gap at the end
        EXPECT_NEAR(double(st.y), double(en.y), 1e-9);
        EXPECT_NEAR(Length(p), c.Length, 0.1);
        EXPECT_LT(PlineSegCount(p), 400);  // the filter still merged the short pieces
    }
}

// Lines, arcs and units written by ezdxf: the path length and extents ezdxf measures
// in its own reading of the file.
TEST_F(DxfChainsTest, EzdxfDrawingsKeepTheirLengthAndExtents) {
    const std::string script = WriteFile("make.py", R"PY(
import math, sys, ezdxf
from ezdxf import bbox
out = sys.argv[1]
def save(name, units, build):
    doc = ezdxf.new("R2000")
    doc.units = units
    doc.header["$INSUNITS"] = units
    msp = doc.modelspace()
    build(msp)
    doc.saveas(out + "/" + name + ".dxf")
    back = ezdxf.readfile(out + "/" + name + ".dxf").modelspace()
    total = 0.0
    for e in back:
        if e.dxftype() == "LINE":
            total += e.dxf.start.distance(e.dxf.end)
        elif e.dxftype() == "ARC":
            a = (e.dxf.end_angle - e.dxf.start_angle) % 360
            total += math.radians(a) * e.dxf.radius
    box = bbox.extents(back)
    print(name, units, total, box.extmin.x, box.extmin.y, box.extmax.x, box.extmax.y)
def spiral(msp):
    p = (0.0, 0.0)
    for i in range(1, 3000):
        t = i * 0.01
        q = (t * math.cos(t * 4), t * math.sin(t * 4))
        msp.add_line(p, q, dxfattribs={"layer": "T3"})
        p = q
def font(msp):
    # a glyph outline of short lines and arcs, closed
    pts = [(math.cos(math.radians(a)) * 3, math.sin(math.radians(a)) * 2) for a in range(0, 360, 2)]
    for i in range(len(pts)):
        msp.add_line(pts[i], pts[(i + 1) % len(pts)], dxfattribs={"layer": "T1"})
    msp.add_arc((10, 0), 0.5, 0, 90, dxfattribs={"layer": "T1"})
    msp.add_arc((10, 0), 0.5, 90, 400, dxfattribs={"layer": "T1"})
def plasma(msp):
    x = 0.0
    for i in range(800):
        msp.add_line((x, 0), (x + 0.07, 0.0), dxfattribs={"layer": "T2"})
        x += 0.07
    msp.add_arc((x, 5), 5, 270, 90, dxfattribs={"layer": "T2"})
    msp.add_line((x, 10), (0, 10), dxfattribs={"layer": "T2"})
    msp.add_arc((0, 5), 5, 90, 270, dxfattribs={"layer": "T2"})
save("spiral", 4, spiral)
save("font", 4, font)
save("plasma", 4, plasma)
save("inches", 1, font)
)PY");
    const std::string out = InDir("");
    if (std::system(("/usr/bin/python3 '" + script + "' '" + out + "' > '" + InDir("ref.txt") + "' 2>&1").c_str()) != 0)
        GTEST_SKIP() << "ezdxf (python3-ezdxf) is not available: " << ReadFile(InDir("ref.txt"));
    std::istringstream in(ReadFile(InDir("ref.txt")));
    std::string name;
    int units = 0;
    double total = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int files = 0;
    while (in >> name >> units >> total >> x0 >> y0 >> x1 >> y1) {
        SCOPED_TRACE(name);
        ++files;
        // A drawing in inches comes in millimetres, and the import says so.
        const double k = units == 1 ? 25.4 : 1;
        total *= k, x0 *= k, y0 *= k, x1 *= k, y1 *= k;
        if (units != 4) Said = {""};
        Load(out + "/" + name + ".dxf");
        EXPECT_EQ(Count(ObjPoint), 0);
        double len = 0, lx = 1e300, ly = 1e300, hx = -1e300, hy = -1e300;
        for (TObjHeader* p = S; p; p = p->Next) {
            if (p->Type != ObjPline) continue;
            len += Length(p);
            Osy mn{1e9, 1e9}, mx{-1e9, -1e9};
            EnPline.Envelope(p, mn, mx);
            lx = std::min(lx, double(mn.x)), ly = std::min(ly, double(mn.y));
            hx = std::max(hx, double(mx.x)), hy = std::max(hy, double(mx.y));
        }
        EXPECT_NEAR(len, total, 0.1);
        EXPECT_NEAR(lx, x0, 0.1);
        EXPECT_NEAR(ly, y0, 0.1);
        EXPECT_NEAR(hx, x1, 0.1);
        EXPECT_NEAR(hy, y1, 0.1);
    }
    EXPECT_EQ(files, 4);
}

}  // namespace
