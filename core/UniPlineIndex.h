// A static box index over the segments of one or more polylines.
// The pair searches (self-crossing, crossing of two polylines, trim candidates) ask it
// for the segments whose boxes meet a given box instead of walking every pair, so that
// their cost grows with n log n instead of n^2. The answers are only candidates: the
// exact intersection routines decide afterwards, in the original order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

struct TIdxBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Meets(const TIdxBox& o) const {
        return x1 <= o.x2 && o.x1 <= x2 && y1 <= o.y2 && o.y1 <= y2;
    }
};

class TSegBoxIndex {
public:
    // Items are numbered by their position in Boxes.
    void Build(std::vector<TIdxBox> Boxes);
    // The same items laid out along a Z-order curve of their centres and halved in that
    // order: no median searches, so a large index built often (the drawing's) costs a
    // few linear passes. Its queries find the same items; only their order differs.
    // Step, when given, hears how far the passes are (done and total, in items).
    void BuildInCurveOrder(const std::vector<TIdxBox>& Boxes,
                           const std::function<void(int64_t, int64_t)>& Step = {});
    // Appends to Out the numbers of all items whose box meets Q (in no particular order).
    void Query(const TIdxBox& Q, std::vector<int32_t>& Out) const;
    // The same, sorted ascending.
    void QuerySorted(const TIdxBox& Q, std::vector<int32_t>& Out) const;
    // Whether some item's box meets Q.
    bool AnyMeets(const TIdxBox& Q) const;
    // Appends to Out every pair of distinct items whose boxes meet, once, as (i, j)
    // with i < j, in no particular order: one walk of the tree against itself instead
    // of a query per item.
    void Pairs(std::vector<std::pair<int32_t, int32_t>>& Out) const;
    size_t Size() const { return Order.size(); }
    // The box of item i as built (a broken one is the whole plane).
    const TIdxBox& Box(int32_t i) const { return Leaf[size_t(Place[size_t(i)])]; }

private:
    struct TNode {
        TIdxBox Box;
        int32_t First = 0, Count = 0;  // leaf: range of Order; inner: Count = -1
        int32_t Left = -1, Right = -1;
    };
    struct TWork {  // an item during the build: its box and its number
        TIdxBox Box;
        int32_t Id;
    };
    int32_t BuildNode(TWork* W, int32_t First, int32_t Count);
    int32_t BuildHalves(int32_t First, int32_t Count, const std::function<void(size_t)>& At);
    template <class F>
    bool Walk(const TIdxBox& Q, F&& Hit) const;
    void PairsOf(int32_t A, int32_t B, std::vector<std::pair<int32_t, int32_t>>& Out) const;
    std::vector<int32_t> Order;
    std::vector<int32_t> Place;  // the place of each item in Order
    std::vector<TIdxBox> Leaf;  // the boxes (a broken one the whole plane) in the order of Order
    std::vector<TNode> Nodes;
};
