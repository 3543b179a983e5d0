// Bounding-box hierarchy built by median splits along the axis of widest centre spread.
#include "core/UniPlineIndex.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {
constexpr int32_t LeafSize = 8;

// A box with a coordinate that is not a finite number (a broken record) is taken as
// the whole plane: it stays a candidate of every query and keeps the sort well-defined.
TIdxBox Sane(const TIdxBox& b) {
    if (std::isfinite(b.x1) && std::isfinite(b.y1) && std::isfinite(b.x2) && std::isfinite(b.y2) && b.x1 <= b.x2 &&
        b.y1 <= b.y2)
        return b;
    return {-1e300, -1e300, 1e300, 1e300};
}

TIdxBox Unite(const TIdxBox& a, const TIdxBox& b) {
    return {std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2), std::max(a.y2, b.y2)};
}
}  // namespace

void TSegBoxIndex::Build(std::vector<TIdxBox> Boxes) {
    Nodes.clear();
    Leaf.clear();
    Order.clear();
    Place.clear();
    if (Boxes.empty()) return;
    // The splits move the boxes themselves with their numbers: every pass of a level runs
    // through memory in a row, where reading each box through the order array would
    // jump about the whole input at every level.
    std::vector<TWork> work(Boxes.size());
    for (size_t i = 0; i < Boxes.size(); ++i) work[i] = {Sane(Boxes[i]), int32_t(i)};
    std::vector<TIdxBox>().swap(Boxes);
    Nodes.reserve(2 * work.size() / LeafSize + 2);
    BuildNode(work.data(), 0, int32_t(work.size()));
    Leaf.resize(work.size());
    Order.resize(work.size());
    Place.resize(work.size());
    for (size_t i = 0; i < work.size(); ++i) {
        Leaf[i] = work[i].Box;
        Order[i] = work[i].Id;
        Place[size_t(work[i].Id)] = int32_t(i);
    }
}

int32_t TSegBoxIndex::BuildNode(TWork* W, int32_t First, int32_t Count) {
    const int32_t id = int32_t(Nodes.size());
    Nodes.push_back({});
    TWork* const w = W + First;
    // The node's box and the spread of the box centres (coordinate sums) in one pass.
    TIdxBox b = w[0].Box;
    double cx1 = 1e300, cx2 = -1e300, cy1 = 1e300, cy2 = -1e300;
    for (int32_t i = 0; i < Count; ++i) {
        const TIdxBox& it = w[i].Box;
        b = Unite(b, it);
        cx1 = std::min<double>(cx1, it.x1 + it.x2), cx2 = std::max<double>(cx2, it.x1 + it.x2);
        cy1 = std::min<double>(cy1, it.y1 + it.y2), cy2 = std::max<double>(cy2, it.y1 + it.y2);
    }
    Nodes[size_t(id)].Box = b;
    if (Count <= LeafSize) {
        Nodes[size_t(id)].First = First;
        Nodes[size_t(id)].Count = Count;
        return id;
    }
    // Split along the axis where the box centres spread most: splitting along the longer
    // side instead degrades to all pairs on meanders, whose long rows share one centre.
    const bool byX = (cx2 - cx1) >= (cy2 - cy1);
    const int32_t half = Count / 2;
    if (byX)
        std::nth_element(w, w + half, w + Count,
                         [](const TWork& a, const TWork& c) { return a.Box.x1 + a.Box.x2 < c.Box.x1 + c.Box.x2; });
    else
        std::nth_element(w, w + half, w + Count,
                         [](const TWork& a, const TWork& c) { return a.Box.y1 + a.Box.y2 < c.Box.y1 + c.Box.y2; });
    const int32_t l = BuildNode(W, First, half);
    const int32_t r = BuildNode(W, First + half, Count - half);
    Nodes[size_t(id)].Count = -1;
    Nodes[size_t(id)].Left = l;
    Nodes[size_t(id)].Right = r;
    return id;
}

namespace {
// Interleaves the low 16 bits of X and Y (X in the even bits).
uint32_t Morton(uint32_t X, uint32_t Y) {
    auto spread = [](uint32_t v) {
        v &= 0xFFFF;
        v = (v | (v << 8)) & 0x00FF00FF;
        v = (v | (v << 4)) & 0x0F0F0F0F;
        v = (v | (v << 2)) & 0x33333333;
        return (v | (v << 1)) & 0x55555555;
    };
    return spread(X) | (spread(Y) << 1);
}

// Sorts by the upper 32 bits (the key), stable, in three counting passes.
// Pass hears where each pass begins, At how far it is.
void RadixSortByKey(std::vector<uint64_t>& V, const std::function<void()>& Pass,
                    const std::function<void(size_t)>& At) {
    std::vector<uint64_t> tmp(V.size());
    for (int shift = 32; shift < 64; shift += 11) {
        Pass();
        size_t count[2049] = {};
        for (uint64_t x : V) ++count[((x >> shift) & 2047) + 1];
        for (size_t i = 1; i < 2049; ++i) count[i] += count[i - 1];
        for (size_t i = 0; i < V.size(); ++i) {
            if ((i & 4095) == 0) At(i);
            const uint64_t x = V[i];
            tmp[count[(x >> shift) & 2047]++] = x;
        }
        V.swap(tmp);
    }
}
}  // namespace

void TSegBoxIndex::BuildInCurveOrder(const std::vector<TIdxBox>& Boxes,
                                     const std::function<void(int64_t, int64_t)>& Step) {
    Nodes.clear();
    Leaf.clear();
    Order.clear();
    Place.clear();
    if (Boxes.empty()) return;
    const size_t n = Boxes.size();
    // Eight passes over the items; each tells where it begins and, every few thousand
    // items, how far it is.
    int64_t pass = 0;
    // Inline where it runs for every item; the sort and the halving take it as a function.
    auto at = [&Step, &pass, n](size_t i) {
        if (Step && (i & 4095) == 0) Step(pass * int64_t(n) + int64_t(i), 8 * int64_t(n));
    };
    const std::function<void(size_t)> atFn = at;
    auto next = [&at, &pass] { ++pass, at(0); };
    at(0);
    std::vector<TIdxBox> sane(n);
    for (size_t i = 0; i < n; ++i) {
        at(i);
        sane[i] = Sane(Boxes[i]);
    }
    next();
    // Centres (coordinate sums) mapped onto a 65536 x 65536 grid over their range; a
    // broken box (the whole plane) and a sum beyond the double range count as the origin.
    auto centre = [](double a, double b) { return std::isfinite(a + b) ? a + b : 0.0; };
    double cx1 = 0, cx2 = 0, cy1 = 0, cy2 = 0;
    for (size_t i = 0; i < n; ++i) {
        at(i);
        const double x = centre(sane[i].x1, sane[i].x2), y = centre(sane[i].y1, sane[i].y2);
        if (i == 0) cx1 = cx2 = x, cy1 = cy2 = y;
        cx1 = std::min(cx1, x), cx2 = std::max(cx2, x);
        cy1 = std::min(cy1, y), cy2 = std::max(cy2, y);
    }
    const double kx = 65535 / std::max(cx2 - cx1, 1e-300), ky = 65535 / std::max(cy2 - cy1, 1e-300);
    auto cell = [](double v) { return v >= 0 ? (v < 65535 ? uint32_t(v) : 65535u) : 0u; };  // NaN: 0
    next();
    std::vector<uint64_t> keyed(n);
    for (size_t i = 0; i < n; ++i) {
        at(i);
        const TIdxBox& b = sane[i];
        const uint32_t qx = cell((centre(b.x1, b.x2) - cx1) * kx), qy = cell((centre(b.y1, b.y2) - cy1) * ky);
        keyed[i] = uint64_t(Morton(qx, qy)) << 32 | uint64_t(i);
    }
    RadixSortByKey(keyed, next, atFn);
    next();
    Leaf.resize(n);
    Order.resize(n);
    Place.resize(n);
    for (size_t i = 0; i < n; ++i) {
        at(i);
        const auto id = int32_t(uint32_t(keyed[i]));
        Leaf[i] = sane[size_t(id)];
        Order[i] = id;
        Place[size_t(id)] = int32_t(i);
    }
    next();
    Nodes.reserve(2 * n / LeafSize + 2);
    BuildHalves(0, int32_t(n), atFn);
    if (Step) Step(8 * int64_t(n), 8 * int64_t(n));
}

// The node over Leaf[First, First + Count): leaves of at most LeafSize items, inner
// nodes halved in the stored order, boxes united from below.
int32_t TSegBoxIndex::BuildHalves(int32_t First, int32_t Count, const std::function<void(size_t)>& At) {
    const int32_t id = int32_t(Nodes.size());
    Nodes.push_back({});
    if (Count <= LeafSize) {
        // Leaves come in the stored order: the first that reaches past a multiple of the
        // step tells it.
        if (First / 4096 != (First + Count) / 4096) At(size_t((First + Count) / 4096 * 4096));
        TIdxBox b = Leaf[size_t(First)];
        for (int32_t i = 1; i < Count; ++i) b = Unite(b, Leaf[size_t(First + i)]);
        Nodes[size_t(id)].Box = b;
        Nodes[size_t(id)].First = First;
        Nodes[size_t(id)].Count = Count;
        return id;
    }
    const int32_t half = Count / 2;
    const int32_t l = BuildHalves(First, half, At);
    const int32_t r = BuildHalves(First + half, Count - half, At);
    TNode& node = Nodes[size_t(id)];
    node.Box = Unite(Nodes[size_t(l)].Box, Nodes[size_t(r)].Box);
    node.Count = -1;
    node.Left = l;
    node.Right = r;
    return id;
}

// Calls Hit(item) for every item whose box meets Q until Hit returns true; whether it did.
template <class F>
bool TSegBoxIndex::Walk(const TIdxBox& Box, F&& Hit) const {
    if (Nodes.empty()) return false;
    const TIdxBox Q = Sane(Box);
    int32_t stack[128];
    int32_t top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const TNode& n = Nodes[stack[--top]];
        if (!n.Box.Meets(Q)) continue;
        if (n.Count >= 0) {
            for (int32_t i = n.First; i < n.First + n.Count; ++i)
                if (Leaf[size_t(i)].Meets(Q) && Hit(Order[i])) return true;
        } else {
            stack[top++] = n.Left;
            stack[top++] = n.Right;
        }
    }
    return false;
}

void TSegBoxIndex::Query(const TIdxBox& Box, std::vector<int32_t>& Out) const {
    Walk(Box, [&Out](int32_t i) {
        Out.push_back(i);
        return false;
    });
}

bool TSegBoxIndex::AnyMeets(const TIdxBox& Box) const {
    return Walk(Box, [](int32_t) { return true; });
}

void TSegBoxIndex::QuerySorted(const TIdxBox& Q, std::vector<int32_t>& Out) const {
    size_t from = Out.size();
    Query(Q, Out);
    std::sort(Out.begin() + (long)from, Out.end());
}

void TSegBoxIndex::Pairs(std::vector<std::pair<int32_t, int32_t>>& Out) const {
    if (!Nodes.empty()) PairsOf(0, 0, Out);
}

// Pairs with one item under node A and one under node B (A == B: both under A).
void TSegBoxIndex::PairsOf(int32_t A, int32_t B, std::vector<std::pair<int32_t, int32_t>>& Out) const {
    const TNode& a = Nodes[size_t(A)];
    const TNode& b = Nodes[size_t(B)];
    if (A != B && !a.Box.Meets(b.Box)) return;
    if (a.Count >= 0 && b.Count >= 0) {
        for (int32_t i = a.First; i < a.First + a.Count; ++i) {
            const TIdxBox& bi = Leaf[size_t(i)];
            for (int32_t j = A == B ? i + 1 : b.First; j < b.First + b.Count; ++j)
                if (bi.Meets(Leaf[size_t(j)])) Out.push_back(std::minmax(Order[size_t(i)], Order[size_t(j)]));
        }
        return;
    }
    if (A == B) {
        PairsOf(a.Left, a.Left, Out);
        PairsOf(a.Right, a.Right, Out);
        PairsOf(a.Left, a.Right, Out);
        return;
    }
    // Descend the inner node, the one with the larger box when both are inner.
    const auto area = [](const TIdxBox& x) { return (x.x2 - x.x1) * (x.y2 - x.y1); };
    if (b.Count >= 0 || (a.Count < 0 && area(a.Box) >= area(b.Box))) {
        PairsOf(a.Left, B, Out);
        PairsOf(a.Right, B, Out);
    } else {
        PairsOf(A, b.Left, Out);
        PairsOf(A, b.Right, Out);
    }
}
