#pragma once

#include <cstdint>

#include "platform/os/Clock.hpp"
#include "script/debugger/ReceiveBudget.hpp"

namespace Mivra {

// The debugger's share of the script thread for its client's messages. The thread pumps the
// server before every instruction of a watched script, so a budget per pump would bound nothing;
// this one is a share of time: messages are handled for at most a slice of Slice, and once a
// slice has begun, the next begins no sooner than Rest after it ends; a message that carries the
// slice past its end makes the rest longer in proportion to the time since the slice began. A
// backlog of messages, however long each takes, so takes at most a quarter of the thread while
// scripts run, and holds a frame up by at most a slice and the one message that ran past its end.
// The pause loop, whose thread has nothing else to do, skips the rest on each of its passes: a
// slice begins anew, and the time before it, such as a pause that a message's handler nested, is
// charged to no slice.
class MessageTimeShare : public ReceiveBudget {
public:
    // A reading of a monotonic counter.
    using Clock = int64_t (*)();

    static constexpr int64_t SliceMicroseconds = 4000;
    static constexpr int64_t RestMicroseconds = 12000;

    // Reads the clock, whose counter moves on frequency ticks a second.
    explicit MessageTimeShare(Clock clock = &Platform::PerformanceCounter,
                              int64_t frequency = Platform::PerformanceFrequency());

    // Begins a slice when none runs and the rest after the last one is over; reads the clock.
    bool Allows() override;
    // Told when a message that was allowed has been handled; reads the clock. A message handled
    // while no slice had begun is charged to none.
    void Handled();
    // Begins a slice now, without waiting for the rest; reads the clock.
    void SkipRest() { BeginSlice(clock()); }

private:
    void BeginSlice(int64_t now);

    Clock clock;
    // In ticks of the clock.
    const int64_t sliceTicks;
    const int64_t restTicks;
    bool sliceBegun = false;
    // The counter at which the current slice began and ends, and at which the rest after it ends.
    int64_t sliceStart = 0;
    int64_t sliceEnd = 0;
    int64_t restEnd = 0;
};

}  // namespace Mivra
