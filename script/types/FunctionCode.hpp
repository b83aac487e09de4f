#pragma once

#include <cstdint>

#include "script/compiler/syntax/NodeLocation.hpp"
#include "support/Array.hpp"
#include "support/PagedArena.hpp"

namespace Mivra {

// Records emitted one after another from one place, from the record at
// InstructionOffsets[FirstRecord] to the next run's first: the place's positions, and its
// entry and names as those of RunSources[Source].
struct LocationRun {
    uint32_t FirstRecord;
    uint32_t Source;
    int32_t StartLine;
    int32_t EndLine;
    int32_t StartCharacter;
    int32_t EndCharacter;
    int32_t PrimaryLine;
    int32_t PrimaryCharacter;
};

// What a function compiled from script has and a bound one does not: its code, its constants
// and where its records came from. A library binds thousands of native functions, which keep
// none of it.
struct FunctionCode {
    // The constant area, the handlers and the sources are kept on the heap of the finished
    // code; the code, its offsets and its runs grow on the heap "Global" while they are emitted.
    explicit FunctionCode(Vorn::Memory::Heap* finishedHeap)
        : ConstantPages(finishedHeap), Handlers(finishedHeap), RunSources(finishedHeap) {}
    FunctionCode(const FunctionCode&) = delete;
    FunctionCode& operator=(const FunctionCode&) = delete;

    // The function's constant area.
    Vorn::PagedArena ConstantPages;
    // The contiguous instruction records, written in place as they are emitted; the executor
    // runs them once the library is created. Its capacity holds the end mark too.
    Vorn::Array<unsigned char> ExecutableCode;
    // The executor's handler of each 4-byte word of the executable code and of its end mark,
    // chosen for each record when the code is built, each followed by the handler that the
    // executor takes instead while debug events are on. Made on the heap of the finished code.
    Vorn::Array<const void*> Handlers;
    // The offset of every emitted record, in emission order.
    Vorn::Array<uint32_t> InstructionOffsets;
    // Where the records came from, in runs: few are ever looked at.
    Vorn::Array<LocationRun> LocationRuns;
    // A location of each source that the runs name, in order of first use; the code of most
    // functions comes from one. Runs keep an index here rather than a counted copy of the source.
    Vorn::Array<NodeLocation> RunSources;
};

}  // namespace Mivra
