#include "script/debugger/MessageTimeShare.hpp"

#include <algorithm>

namespace Mivra {

namespace {

constexpr int64_t MicrosecondsPerSecond = 1000000;

int64_t TicksOf(int64_t microseconds, int64_t frequency) { return microseconds * frequency / MicrosecondsPerSecond; }

}  // namespace

MessageTimeShare::MessageTimeShare(Clock clock, int64_t frequency)
    : clock(clock), sliceTicks(TicksOf(SliceMicroseconds, frequency)), restTicks(TicksOf(RestMicroseconds, frequency)) {}

// A slice that ran past its end rests as much longer as its rest is longer than a slice.
void MessageTimeShare::Handled() {
    const int64_t now = clock();
    if (!sliceBegun || now <= sliceEnd) return;
    restEnd = std::max(restEnd, now + (now - sliceStart) * RestMicroseconds / SliceMicroseconds);
}

bool MessageTimeShare::Allows() {
    const int64_t now = clock();
    if (now < sliceEnd) return true;
    if (now < restEnd) return false;
    BeginSlice(now);
    return true;
}

void MessageTimeShare::BeginSlice(int64_t now) {
    sliceBegun = true;
    sliceStart = now;
    sliceEnd = now + sliceTicks;
    restEnd = sliceEnd + restTicks;
}

}  // namespace Mivra
