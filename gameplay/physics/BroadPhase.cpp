#include "gameplay/physics/BroadPhase.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <utility>

namespace {

// Each extent is widened by this share of its distance from the origin, and a little more, so
// that a pair which a pass's own tests find touching after rounding always overlaps here.
constexpr float RelativeWidening = 1.0f / (1 << 18);
constexpr float Widening = 1.0f / (1 << 20);

// The sort takes a byte of the key per pass.
constexpr int KeyBytes = 4;
constexpr size_t ByteValues = 256;

// A key whose unsigned order is the order of the float, -0 before 0.
uint32_t SortKey(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
}

// The two box indexes, the lower first. Which of them is lower follows no pattern either, so it
// is chosen without a branch.
BroadPhase::Pair OrderedPair(uint32_t one, uint32_t other) {
    const uint32_t oneIfLower = 0u - static_cast<uint32_t>(one < other);
    const uint32_t lower = other ^ ((one ^ other) & oneIfLower);
    return {lower, one ^ other ^ lower};
}

}  // namespace

const std::vector<BroadPhase::Pair>& BroadPhase::FindPairs(const std::vector<BroadPhaseBox>& boxes) {
    found.clear();
    // Boxes move little from one call to the next: in the order of the last call, their extents
    // are sorted already but for a few.
    if (!TakeExtentsInLastOrder(boxes) || !SortNearlySorted()) {
        TakeExtents(boxes);
        SortByLeftEdge();
    }
    RememberOrder();
    Sweep();
    PairEverywhereBoxes(boxes);
    OrderPairs(boxes.size());
    return pairs;
}

BroadPhase::Extent BroadPhase::ExtentOf(const BroadPhaseBox& box, uint32_t index) {
    const float spreadX = box.reachX + ((std::fabs(box.x) + box.reachX) * RelativeWidening + Widening);
    const float spreadY = box.reachY + ((std::fabs(box.y) + box.reachY) * RelativeWidening + Widening);
    return {box.x - spreadX, box.x + spreadX, box.y - spreadY, box.y + spreadY, index};
}

bool BroadPhase::IsFinite(const Extent& extent) {
    return std::isfinite(extent.left) && std::isfinite(extent.right) && std::isfinite(extent.bottom) && std::isfinite(extent.top);
}

void BroadPhase::TakeExtents(const std::vector<BroadPhaseBox>& boxes) {
    extents.clear();
    everywhere.clear();
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        if (!boxes[i].included) {
            continue;
        }
        const Extent extent = ExtentOf(boxes[i], i);
        if (IsFinite(extent)) {
            extents.push_back(extent);
        } else {
            everywhere.push_back(i);
        }
    }
}

bool BroadPhase::TakeExtentsInLastOrder(const std::vector<BroadPhaseBox>& boxes) {
    extents.clear();
    everywhere.clear();
    // A box whose centre or reach is not finite has no finite extent; a few of the others may
    // still reach beyond the floats.
    size_t finiteBoxes = 0;
    for (uint32_t i = 0; i < boxes.size(); ++i) {
        const BroadPhaseBox& box = boxes[i];
        if (!box.included) {
            continue;
        }
        if (std::isfinite(box.x) && std::isfinite(box.y) && std::isfinite(box.reachX) && std::isfinite(box.reachY)) {
            ++finiteBoxes;
        } else {
            everywhere.push_back(i);
        }
    }
    for (const uint32_t i : lastOrder) {
        if (i < boxes.size() && boxes[i].included) {
            const Extent extent = ExtentOf(boxes[i], i);
            if (IsFinite(extent)) {
                extents.push_back(extent);
            }
        }
    }
    // The last order holds each box once. Unless it gives an extent for every box of finite
    // centre and reach, it misses a box, or a box reaches beyond the floats and everywhere lacks it.
    return extents.size() == finiteBoxes;
}

bool BroadPhase::SortNearlySorted() {
    // An insertion sort, which gives up once its moves show that the order has changed a lot.
    const size_t moveLimit = extents.size();
    size_t moves = 0;
    for (size_t i = 1; i < extents.size(); ++i) {
        const Extent extent = extents[i];
        size_t j = i;
        for (; j > 0 && extent.left < extents[j - 1].left && moves < moveLimit; --j, ++moves) {
            extents[j] = extents[j - 1];
        }
        extents[j] = extent;
        if (moves == moveLimit) {
            return false;
        }
    }
    return true;
}

void BroadPhase::RememberOrder() {
    lastOrder.resize(extents.size());
    for (size_t i = 0; i < extents.size(); ++i) {
        lastOrder[i] = extents[i].box;
    }
}

void BroadPhase::SortByLeftEdge() {
    // A radix sort, least significant byte first; each pass keeps the order of equal bytes.
    std::array<std::array<uint32_t, ByteValues>, KeyBytes> counts{};
    for (const Extent& extent : extents) {
        const uint32_t key = SortKey(extent.left);
        for (int byte = 0; byte < KeyBytes; ++byte) {
            ++counts[byte][(key >> (8 * byte)) & 0xFF];
        }
    }
    sorted.resize(extents.size());
    for (int byte = 0; byte < KeyBytes; ++byte) {
        std::array<uint32_t, ByteValues>& starts = counts[byte];
        // A byte that every key shares leaves the order as it is.
        if (std::find(starts.begin(), starts.end(), static_cast<uint32_t>(extents.size())) != starts.end()) {
            continue;
        }
        uint32_t start = 0;
        for (uint32_t& count : starts) {
            start += std::exchange(count, start);
        }
        for (const Extent& extent : extents) {
            sorted[starts[(SortKey(extent.left) >> (8 * byte)) & 0xFF]++] = extent;
        }
        extents.swap(sorted);
    }
}

void BroadPhase::Sweep() {
    // Whether a pair overlaps on y follows no pattern that a branch predictor could learn over
    // thousands of boxes: each candidate is written to found, and kept by moving past it only
    // when it overlaps.
    size_t kept = found.size();
    const size_t count = extents.size();
    for (size_t p = 0; p < count; ++p) {
        const Extent& a = extents[p];
        for (size_t q = p + 1; q < count && extents[q].left <= a.right; ++q) {
            const Extent& b = extents[q];
            if (kept == found.size()) {
                found.resize(2 * kept + 1);
            }
            found[kept] = OrderedPair(a.box, b.box);
            kept += static_cast<size_t>(a.bottom <= b.top) & static_cast<size_t>(b.bottom <= a.top);
        }
    }
    found.resize(kept);
}

void BroadPhase::PairEverywhereBoxes(const std::vector<BroadPhaseBox>& boxes) {
    for (size_t e = 0; e < everywhere.size(); ++e) {
        const uint32_t box = everywhere[e];
        for (uint32_t other = 0; other < boxes.size(); ++other) {
            // Two such boxes pair once, when the earlier of them is taken.
            const bool earlierEverywhere = std::binary_search(everywhere.begin(), everywhere.begin() + static_cast<std::ptrdiff_t>(e), other);
            if (other != box && boxes[other].included && !earlierEverywhere) {
                found.push_back({std::min(box, other), std::max(box, other)});
            }
        }
    }
}

void BroadPhase::OrderPairs(size_t boxCount) {
    firstStarts.assign(boxCount + 1, 0);
    for (const Pair& pair : found) {
        ++firstStarts[pair.first + 1];
    }
    for (size_t i = 1; i < firstStarts.size(); ++i) {
        firstStarts[i] += firstStarts[i - 1];
    }
    pairs.resize(found.size());
    cursors.assign(firstStarts.begin(), firstStarts.end() - 1);
    for (const Pair& pair : found) {
        pairs[cursors[pair.first]++] = pair;
    }
    for (size_t i = 0; i < boxCount; ++i) {
        std::sort(pairs.begin() + firstStarts[i], pairs.begin() + firstStarts[i + 1],
                  [](const Pair& left, const Pair& right) { return left.second < right.second; });
    }
}
