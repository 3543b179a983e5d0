// Which object of a drawing lies beyond the range its numbers are held in: the quick look
// at a number's exponent must judge every value as the range itself does.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/DrawRange.h"
#include "core/Global.h"
#include "core/ObjRecords.h"
#include "support/Fixture.h"

namespace {

using DrawRangeTest = KestrilonTest;

constexpr Extended Deg = 180 / 3.141592653589793238462643383279502884L;

bool Within(Extended V) { return std::fabs(V) <= MaxDrawCoord; }

// Values about every border a quick look could misjudge: the powers of two below and
// above the range, the range itself and its neighbours, the angles whose degrees reach
// it, values that are no finite number.
Extended Value(std::mt19937& Rnd) {
    const Extended inf = std::numeric_limits<Extended>::infinity();
    const Extended edges[] = {0,       1e-4950L, 1,           524288,  524288 - 1e-12L, 1048576, 1e6L,
                              1e6L / Deg, 8192, 8192 - 1e-12L, 16384, std::nextafter(1e6L, 2e6L), inf,
                              std::numeric_limits<Extended>::quiet_NaN()};
    Extended v = 0;
    switch (Rnd() % 3) {
        case 0: v = edges[Rnd() % std::size(edges)]; break;
        case 1: v = std::ldexp(Extended(Rnd() % 1000000) / 1000000, int(Rnd() % 30)); break;
        default: {
            const Extended e = edges[Rnd() % std::size(edges)];
            v = e * (1 + (Extended(Rnd() % 2001) - 1000) * 1e-18L);
        }
    }
    return Rnd() % 2 ? -v : v;
}

// The same judgement written plainly: every number as the job file writes it.
bool PlineIn(const TObjHeader* P) {
    const TPlineSeg* s = PlineSegs(P);
    bool in = Within(AsPline(P)->S.x) && Within(AsPline(P)->S.y);
    for (int32_t i = 0; i < PlineSegCount(P); ++i)
        in = in && Within(s[i].E.x) && Within(s[i].E.y) && Within(s[i].Alfa * Deg);
    return in;
}

}  // namespace

TEST_F(DrawRangeTest, EveryValueIsJudgedAsTheRangeJudgesIt) {
    std::mt19937 rnd(11);
    int far = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        TObjHeader* p = AllocObj(PlineSizeFor(2), ObjPline);
        TPlineSeg* s = PlineSegs(p);
        // Most numbers well inside, one value of the borders in a place of its own.
        AsPline(p)->S = {3, 4};
        s[0] = {0.5L, {5, 6}};
        s[1] = {0, {7, 8}};
        Extended* places[] = {&AsPline(p)->S.x, &AsPline(p)->S.y, &s[0].E.x, &s[0].E.y,
                              &s[0].Alfa,       &s[1].E.y,        &s[1].Alfa};
        *places[rnd() % std::size(places)] = Value(rnd);
        const bool want = PlineIn(p);
        far += !want;
        TObjHeader *first = nullptr, *last = nullptr;
        AppendObj(p, first, last);
        ASSERT_EQ(FirstBeyondDrawRange(first) == nullptr, want) << "trial " << trial;
        FreeObjList(first, last);
    }
    EXPECT_GT(far, 2000);
    EXPECT_LT(far, 18000);
}
