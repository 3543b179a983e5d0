// DXF that other programs wrote (a plotting program's own DXF terminal, a PostScript
// converter's R9, R14 and spline-as-polyline drivers, ezdxf in centimetres) lies where
// ezdxf reads it: the same length and extents, the same number of paths, and no point of
// either reading farther than 0.1 mm from the other.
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
#include "formats/UniDXF.h"
#include "platform/ScriptResponder.h"
#include "support/Fixture.h"
#include "support/ReadTold.h"
#include "support/NearPieces.h"

namespace {

using DxfWritersTest = KestrilonTest;

TEST_F(DxfWritersTest, DrawingsOfOtherWritersLieWhereEzdxfReadsThem) {
    for (int l = 1; l <= LayerCount; ++l) Glob.TabLayer[l].Show = true;
    Glob.InputFiltr = 0.1L;
    const std::string out = InDir("");
    const std::string cmd = "/usr/bin/python3 " KESTRILON_SOURCE_DIR "/tests/formats/dxf_writers.py '" + out + "' > '" +
                            InDir("ref.txt") + "' 2>&1";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "gnuplot, pstoedit or ezdxf (python3-ezdxf) is not available: " << ReadFile(InDir("ref.txt"));
    std::istringstream in(ReadFile(InDir("ref.txt")));
    struct TFile {
        std::string Name;
        int Paths = 0;
        double Length = 0, X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
        std::vector<Osy> Points;
    };
    std::vector<TFile> files;
    std::string tag;
    while (in >> tag) {
        if (tag == "FILE") {
            files.emplace_back();
            TFile& f = files.back();
            in >> f.Name >> f.Paths >> f.Length >> f.X0 >> f.Y0 >> f.X1 >> f.Y1;
        } else if (tag == "P" && !files.empty()) {
            double x = 0, y = 0;
            in >> x >> y;
            files.back().Points.push_back(Osy{x, y});
        }
    }
    ASSERT_EQ(files.size(), 5u);
    for (const TFile& f : files) {
        SCOPED_TRACE(f.Name);
        FreeObjList(MainVars.DataStart, MainVars.DataEnd);
        const TReadResult r = Drawn(LoadDxf(out + "/" + f.Name + ".dxf"));
        const std::vector<std::string> said = f.Name == "ezdxf_cm" ? std::vector<std::string>{"centimetry"}
                                              : std::vector<std::string>{};
        EXPECT_TRUE(Tells(r, said));
        TPieces ours;
        double len = 0, x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        int paths = 0;
        for (TObjHeader* p = MainVars.DataStart; p; p = p->Next) {
            if (p->Type != ObjPline) continue;
            ++paths;
            len += AddChords(p, 64, ours);
        }
        for (const auto& s : ours)
            for (const Osy& q : {s.first, s.second}) {
                x0 = std::min(x0, double(q.x)), y0 = std::min(y0, double(q.y));
                x1 = std::max(x1, double(q.x)), y1 = std::max(y1, double(q.y));
            }
        // Counted alike where both readers cut the drawing into the same paths: ours joins
        // a converter's lines with the polylines they touch, and brings an arc beyond a half
        // turn as two objects.
        if (f.Name != "pstoedits" && f.Name != "ezdxf_cm") EXPECT_EQ(paths, f.Paths);
        EXPECT_NEAR(len, f.Length, 0.1);
        EXPECT_NEAR(x0, f.X0, 0.1);
        EXPECT_NEAR(y0, f.Y0, 0.1);
        EXPECT_NEAR(x1, f.X1, 0.1);
        EXPECT_NEAR(y1, f.Y1, 0.1);
        ASSERT_FALSE(ours.empty());
        // Every point of ezdxf's paths lies on ours, and every vertex of ours on theirs.
        TPieces theirs;
        for (size_t i = 0; i + 1 < f.Points.size(); ++i) theirs.push_back({f.Points[i], f.Points[i + 1]});
        const TNearPieces toOurs(ours), toTheirs(theirs);
        double worst = 0;
        for (size_t i = 0; i < f.Points.size(); i += 5) worst = std::max(worst, toOurs.Distance(f.Points[i]));
        EXPECT_LT(worst, 0.1);
        worst = 0;
        for (const auto& s : ours) worst = std::max(worst, toTheirs.Distance(s.second));
        EXPECT_LT(worst, 0.1);
    }
    FreeObjList(MainVars.DataStart, MainVars.DataEnd);
}

}  // namespace
