#include "script/debugger/MessageTimeShare.hpp"

#include "platform/os/Clock.hpp"

namespace Mivra {

namespace {

constexpr int64_t MicrosecondsPerSecond = 1000000;

int64_t TicksOf(int64_t microseconds) {
    return microseconds * Platform::PerformanceFrequency() / MicrosecondsPerSecond;
}

}  // namespace

MessageTimeShare::MessageTimeShare() : sliceTicks(TicksOf(SliceMicroseconds)), restTicks(TicksOf(RestMicroseconds)) {}

bool MessageTimeShare::Allows() {
    const int64_t now = Platform::PerformanceCounter();
    if (now < sliceEnd) return true;
    if (now < restEnd) return false;
    sliceEnd = now + sliceTicks;
    restEnd = sliceEnd + restTicks;
    return true;
}

}  // namespace Mivra
