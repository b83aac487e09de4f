#include "script/debugger/MessageTimeShare.hpp"

#include <algorithm>

#include "platform/os/Clock.hpp"

namespace Mivra {

namespace {

constexpr int64_t MicrosecondsPerSecond = 1000000;

int64_t TicksOf(int64_t microseconds) {
    return microseconds * Platform::PerformanceFrequency() / MicrosecondsPerSecond;
}

}  // namespace

MessageTimeShare::MessageTimeShare() : sliceTicks(TicksOf(SliceMicroseconds)), restTicks(TicksOf(RestMicroseconds)) {}

// A slice that ran past its end rests as much longer as its rest is longer than a slice.
void MessageTimeShare::Handled() {
    const int64_t now = Platform::PerformanceCounter();
    if (now <= sliceEnd) return;
    const int64_t sliceStart = sliceEnd - sliceTicks;
    restEnd = std::max(restEnd, now + (now - sliceStart) * RestMicroseconds / SliceMicroseconds);
}

bool MessageTimeShare::Allows() {
    const int64_t now = Platform::PerformanceCounter();
    if (now < sliceEnd) return true;
    if (now < restEnd) return false;
    sliceEnd = now + sliceTicks;
    restEnd = sliceEnd + restTicks;
    return true;
}

}  // namespace Mivra
