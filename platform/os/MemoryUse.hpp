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

// Has the allocator keep up to 64 MiB of freed memory at the top of its heap, and serve blocks
// below 4 MiB from that heap rather than from pages mapped for each: a program that frees
// large blocks and makes them again, as scripts do with their arrays and objects, then reuses
// its memory instead of handing it to the system and taking every page of it afresh. For a
// program's start, before it allocates much.
void KeepFreedMemory();

// Starts the peak over from what is resident now. False when the system refuses.
bool ResetPeakMemoryUse();

}  // namespace Platform
