#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/vm/HeapManager.hpp"
#include "support/Memory.hpp"

namespace Mivra {

// Records counts of live objects when it is built and expects each of them back at that value
// when it is destroyed. It always watches the blocks that containers hold on the heap "Global";
// a test adds the heap managers of its states and any count of its own. As a member of a test
// fixture it comes after the objects that outlive the check (states, managers) and before
// everything the test makes, so that all of that is gone when the check runs.
class LiveObjectCheck {
public:
    LiveObjectCheck() {
        Watch("blocks on the heap Global",
              [] { return int64_t{Vorn::Memory::GetGlobalHeap()->Counters().liveAllocations}; });
    }
    // Watches the heap manager's objects too.
    explicit LiveObjectCheck(const HeapManager& manager) : LiveObjectCheck() { Watch(manager); }
    LiveObjectCheck(const LiveObjectCheck&) = delete;
    LiveObjectCheck& operator=(const LiveObjectCheck&) = delete;
    ~LiveObjectCheck() { ExpectUnchanged(); }

    void Watch(std::string what, std::function<int64_t()> count) {
        int64_t start = count();
        counts.push_back({std::move(what), std::move(count), start});
    }

    void Watch(const HeapManager& manager) {
        Watch("objects of a heap manager", [&manager] { return int64_t{manager.GetLiveCount()}; });
    }

    void ExpectUnchanged() const {
        for (const WatchedCount& watched : counts) EXPECT_EQ(watched.count(), watched.start) << "live " << watched.what;
    }

private:
    struct WatchedCount {
        std::string what;
        std::function<int64_t()> count;
        int64_t start;
    };

    std::vector<WatchedCount> counts;
};

}  // namespace Mivra
