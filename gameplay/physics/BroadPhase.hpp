#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A box around a shape that the broad phase sorts: its centre and its reach from the centre on
// each axis, 0 or more. A box that is not included pairs with nothing.
struct BroadPhaseBox {
    float x = 0.0f;
    float y = 0.0f;
    float reachX = 0.0f;
    float reachY = 0.0f;
    bool included = false;
};

// Finds the pairs of boxes that may overlap, so that the exact tests of a pass run on those
// alone: the boxes are sorted by their left edges and swept from left to right, each meeting
// the boxes that start before it ends. A box whose centre or reach is not a finite number pairs
// with every other box. Every pair whose boxes touch or overlap is found, rounding included,
// and a few more may be. The pairs come once each, as (i, j) with i < j, in the order of a loop
// over i and then j: the order in which a pass over all pairs would meet them.
class BroadPhase {
public:
    struct Pair {
        uint32_t first;
        uint32_t second;
    };

    // The pairs of the boxes, by their indexes; valid until the next call.
    const std::vector<Pair>& FindPairs(const std::vector<BroadPhaseBox>& boxes);

private:
    // A box's extent, widened to cover rounding, and its index.
    struct Extent {
        float left;
        float right;
        float bottom;
        float top;
        uint32_t box;
    };

    static Extent ExtentOf(const BroadPhaseBox& box, uint32_t index);
    static bool IsFinite(const Extent& extent);
    // Fills extents with the included boxes of finite extent, the others going to everywhere.
    void TakeExtents(const std::vector<BroadPhaseBox>& boxes);
    // The same, with extents in the order of the last call's sorted extents; false when it
    // cannot tell that they are all there.
    bool TakeExtentsInLastOrder(const std::vector<BroadPhaseBox>& boxes);
    // Sorts extents by their left edges, in linear time.
    void SortByLeftEdge();
    // Sorts extents by their left edges when they are sorted but for a few; false, leaving them
    // in some order, when they are not.
    bool SortNearlySorted();
    // Keeps the order of the sorted extents for the next call.
    void RememberOrder();
    // Adds the pairs whose extents overlap.
    void Sweep();
    void PairEverywhereBoxes(const std::vector<BroadPhaseBox>& boxes);
    // Sorts the found pairs into the order of a loop over all pairs.
    void OrderPairs(size_t boxCount);

    std::vector<Extent> extents;       // the included boxes of finite extent
    std::vector<Extent> sorted;        // scratch of the sort
    std::vector<uint32_t> lastOrder;   // the boxes of the last call's extents, by left edge
    std::vector<uint32_t> everywhere;  // boxes that pair with every other, ascending
    std::vector<Pair> found;           // in no particular order
    std::vector<uint32_t> firstStarts;  // by first box, into pairs; one more than boxes
    std::vector<uint32_t> cursors;      // where the next pair of a first box goes
    std::vector<Pair> pairs;            // the result
};
