// The shared walk of a tool's passes: each pass starts from where the one before left
// the tool (the rapid depth for the first, never below the first pass: the material
// there is not cut yet), the tool comes down at rapid to the plunge height above that,
// and a pass table without rows runs nothing.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "output/PassWalk.h"

namespace {

struct TFakeRun {
    TTool T;
    Extended CurDepth = 7, PrevDepth = 7, Approach = 7, PlungeHeight = 0.25L;
    int PassCount = -1;
    const TTool& Tool() const { return T; }
};

TEST(PassWalk, EachPassGoesFromTheDepthBeforeToItsRow) {
    struct TCase {
        Extended RapidDepth;
        std::vector<Extended> Rows;  // the used rows; the next is empty
        std::vector<std::tuple<int, Extended, Extended>> Seen;  // pass, from, to
    };
    const TCase cases[] = {
        {0.2L, {}, {}},
        {0.2L, {0.5L}, {{1, -0.2L, -0.5L}}},
        {0.2L, {0.5L, 1, 1.5L}, {{1, -0.2L, -0.5L}, {2, -0.5L, -1}, {3, -1, -1.5L}}},
        // Down at rapid below the first pass would be into uncut material.
        {2, {0.5L, 1}, {{1, -0.5L, -0.5L}, {2, -0.5L, -1}}},
        {0.5L, {0.5L}, {{1, -0.5L, -0.5L}}},
    };
    for (const TCase& c : cases) {
        TFakeRun R;
        R.T.HloubkaRychloposuvem = c.RapidDepth;
        for (size_t i = 0; i < c.Rows.size(); ++i) R.T.Pruchod[i + 1].Hloubka = c.Rows[i];
        R.T.Pruchod[c.Rows.size() + 1].Hloubka = -1;
        std::vector<std::tuple<int, Extended, Extended>> seen;
        const int n = WalkPasses(R, [&](int p) {
            // A pass routine may ask how many passes there are (the last one retracts).
            EXPECT_EQ(R.PassCount, int(c.Rows.size()));
            EXPECT_EQ(R.Approach, R.PrevDepth + R.PlungeHeight);
            seen.emplace_back(p, R.PrevDepth, R.CurDepth);
        });
        EXPECT_EQ(n, int(c.Rows.size()));
        EXPECT_EQ(R.PassCount, n);
        EXPECT_EQ(seen, c.Seen) << c.Rows.size() << " rows";
    }
}

}  // namespace
