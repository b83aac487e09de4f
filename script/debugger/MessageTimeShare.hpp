#pragma once

#include <cstdint>

#include "script/debugger/ReceiveBudget.hpp"

namespace Mivra {

// The debugger's share of the script thread for its client's messages. The thread pumps the
// server before every instruction of a watched script, so a budget per pump would bound nothing;
// this one is a share of time: messages are handled for at most a slice of Slice, and once a
// slice has begun, the next begins no sooner than Rest after it ends; a message that carries the
// slice past its end makes the rest longer in proportion. A backlog of messages, however long
// each takes, so takes at most a quarter of the thread while scripts run, and holds a frame up
// by at most a slice and the one message that ran past its end. The pause loop, whose thread has
// nothing else to do, may skip the rest.
class MessageTimeShare : public ReceiveBudget {
public:
    static constexpr int64_t SliceMicroseconds = 4000;
    static constexpr int64_t RestMicroseconds = 12000;

    MessageTimeShare();

    // Begins a slice when none runs and the rest after the last one is over; reads the clock.
    bool Allows() override;
    // Told when a message that was allowed has been handled; reads the clock.
    void Handled();
    // Lets the next message begin a slice without waiting for the rest.
    void SkipRest() { restEnd = 0; }

private:
    // In ticks of the performance counter.
    const int64_t sliceTicks;
    const int64_t restTicks;
    // The counter at which the current slice ends, and at which the rest after it ends.
    int64_t sliceEnd = 0;
    int64_t restEnd = 0;
};

}  // namespace Mivra
