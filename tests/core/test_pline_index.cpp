// The segment box index answers exactly the boxes and pairs a plain scan finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "core/UniPlineIndex.h"

namespace {

// Both builds: by median splits, and halved along the curve of the box centres.
void BuildBy(bool Curve, TSegBoxIndex& Index, const std::vector<TIdxBox>& Boxes) {
    if (Curve)
        Index.BuildInCurveOrder(Boxes);
    else
        Index.Build(Boxes);
}

TEST(PlineIndexTest, QueryMatchesScan) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(0, 1000), size(0, 30);
    for (bool curve : {false, true})
    for (int n : {0, 1, 7, 9, 500, 3000}) {
        std::vector<TIdxBox> boxes;
        for (int i = 0; i < n; ++i) {
            const double x = pos(rng), y = pos(rng);
            boxes.push_back({x, y, x + size(rng), y + size(rng)});
        }
        TSegBoxIndex index;
        BuildBy(curve, index, boxes);
        ASSERT_EQ(index.Size(), size_t(n));
        for (int q = 0; q < 50; ++q) {
            const double x = pos(rng), y = pos(rng);
            const TIdxBox Q{x, y, x + size(rng) * 3, y + size(rng)};
            std::vector<int32_t> expect, got;
            for (int i = 0; i < n; ++i)
                if (boxes[size_t(i)].Meets(Q)) expect.push_back(i);
            index.QuerySorted(Q, got);
            EXPECT_EQ(got, expect) << "n " << n << " query " << q;
        }
        // Every meeting pair once, as the pairs of a plain scan.
        std::vector<std::pair<int32_t, int32_t>> expect, got;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (boxes[size_t(i)].Meets(boxes[size_t(j)])) expect.push_back({i, j});
        index.Pairs(got);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expect) << "n " << n;
    }
}

// The drawing's index of a large drawing is built while a bar shows it: the build tells
// how far it is all the way, not only at its start and end, and never goes back.
TEST(PlineIndexTest, TheCurveOrderBuildTellsHowFarItIsThroughout) {
    std::vector<TIdxBox> boxes;
    for (int i = 0; i < 100000; ++i) boxes.push_back({double(i % 300), double(i / 300), i % 300 + 0.5, i / 300 + 0.5});
    std::vector<int64_t> told;
    int64_t total = 0;
    TSegBoxIndex index;
    index.BuildInCurveOrder(boxes, [&](int64_t Done, int64_t Total) {
        told.push_back(Done);
        total = Total;
    });
    ASSERT_GT(total, 0);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), total);
    // No stretch of the build a fiftieth of it long goes by without a word.
    for (size_t i = 1; i < told.size(); ++i) EXPECT_LE(told[i] - told[i - 1], total / 50) << i;
    EXPECT_EQ(index.Size(), boxes.size());
}

TEST(PlineIndexTest, BrokenBoxesStayCandidates) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), big = std::numeric_limits<double>::max();
    std::vector<TIdxBox> boxes;
    for (int i = 0; i < 40; ++i) boxes.push_back({double(i), 0, double(i) + 0.5, 1});
    boxes[7] = {nan, 0, 1, 1};
    boxes[20] = {5, 5, 4, 4};                  // inverted
    boxes[33] = {big / 2, big / 2, big, big};  // its centre beyond the double range
    for (bool curve : {false, true}) {
        TSegBoxIndex index;
        BuildBy(curve, index, boxes);
        std::vector<int32_t> got;
        index.QuerySorted({30.2, 0.2, 30.3, 0.3}, got);
        EXPECT_EQ(got, (std::vector<int32_t>{7, 20, 30})) << curve;
        got.clear();
        index.QuerySorted({1e299, 1e299, big, big}, got);
        EXPECT_EQ(got, (std::vector<int32_t>{7, 20, 33})) << curve;
        got.clear();
        // A broken query meets everything within the whole plane's +-1e300.
        index.QuerySorted({nan, 0, 1, 1}, got);
        EXPECT_EQ(got.size(), boxes.size() - 1) << curve;
    }
}

}  // namespace
