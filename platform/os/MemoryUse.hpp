#pragma once

#include <cstdint>

namespace Platform {

// The memory of this process that is resident in RAM, in bytes: now, and the most it has been
// since the process started or since the last ResetPeakMemoryUse.
struct MemoryUse {
    uint64_t Resident = 0;
    uint64_t PeakResident = 0;
};

// Read from the system's status of the process; zeros when it cannot be read.
MemoryUse ReadMemoryUse();

// Gives the memory that the allocator holds free back to the system, so that what stays
// resident is what is in use (and what fragmentation keeps).
void ReturnFreeMemory();

// Starts the peak over from what is resident now. False when the system refuses.
bool ResetPeakMemoryUse();

}  // namespace Platform
