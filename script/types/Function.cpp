#include "script/types/Function.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "script/types/CodeBuffers.hpp"
#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"

namespace Mivra {

Function::Function(Vorn::Memory::Heap* finishedHeap)
    : Member(finishedHeap),
      Variables(finishedHeap),
      ConstantPages(finishedHeap),
      Handlers(finishedHeap),
      RunSources(finishedHeap) {}

BoundType* Function::GetDerivedType() const { return TypeId<Function>(); }

Vorn::String Function::ToString() const {
    Vorn::String signature = FunctionType->GetSignatureText();
    Vorn::StringRange prefix(This == nullptr ? "[Static] " : "");
    return Vorn::String::Concatenate(prefix, Name.All(), signature.All());
}

Vorn::String Function::ToSignatureString() const {
    Vorn::String ownerName = Owner->GetTypeName();
    Vorn::String signature = FunctionType->GetSignatureText();
    return Vorn::String::Concatenate(ownerName.All(), Vorn::StringRange("."), Name.All(), signature.All());
}

std::optional<CodeLocation> Function::GetCodeLocation(int32_t programCounter) const {
    std::optional<NodeLocation> location = GetNodeLocation(programCounter);
    if (!location) return std::nullopt;
    return CodeLocation(*location);
}

std::optional<NodeLocation> Function::GetNodeLocation(int32_t programCounter) const {
    if (programCounter < 0) return std::nullopt;
    // The offsets ascend: records are emitted one after another.
    const uint32_t offset = static_cast<uint32_t>(programCounter);
    const uint32_t* found = std::lower_bound(InstructionOffsets.begin(), InstructionOffsets.end(), offset);
    if (found == InstructionOffsets.end() || *found != offset) return std::nullopt;
    const auto record = static_cast<uint32_t>(found - InstructionOffsets.begin());
    // Every record lies in a run: the first run starts at record 0.
    const LocationRun& run = *(std::upper_bound(LocationRuns.begin(), LocationRuns.end(), record,
                                                [](uint32_t index, const LocationRun& each) {
                                                    return index < each.FirstRecord;
                                                }) -
                               1);
    NodeLocation location = *RunSources[run.Source];
    location.StartLine = run.StartLine;
    location.EndLine = run.EndLine;
    location.StartCharacter = run.StartCharacter;
    location.EndCharacter = run.EndCharacter;
    location.PrimaryLine = run.PrimaryLine;
    location.PrimaryCharacter = run.PrimaryCharacter;
    return location;
}

namespace {

// Most functions are short: the first block of their code, of their offsets and of their
// location runs holds them.
constexpr uint32_t CodeStart = 256;
constexpr uint32_t RecordsStart = 16;
constexpr uint32_t RunsStart = RecordsStart / 4;

// Doubles a full array, from a start that holds a small function's records in one block: the
// arrays grow one element per record, which the array's own growth would move many times.
template <typename T>
void MakeRoomForOne(Vorn::Array<T>& array, uint32_t start) {
    if (array.Size() == array.Capacity()) array.SetCapacity(std::max(start, array.Capacity() * 2));
}

// Gives the array a block of exactly the capacity on the heap, unless it has one already.
template <typename T>
void MoveToFittedBlock(Vorn::Array<T>& array, Vorn::Memory::Heap* heap, uint32_t capacity) {
    if (capacity == 0 || (array.Capacity() == capacity && array.GetHeap() == heap)) return;
    Vorn::Array<T> working(heap);
    working.Swap(array);
    MoveIntoFittedBlock(working, array, heap, capacity);
}

}  // namespace

void Function::StartLocationRun(const NodeLocation& location) {
    // Nearly always the source of the run before.
    uint32_t source = LocationRuns.Size() != 0 ? LocationRuns.Back()->Source : 0;
    if (RunSources.Size() == 0 || !RunSources[source]->SameSource(location)) source = FindRunSource(location);
    const uint32_t count = LocationRuns.Size();
    if (count == LocationRuns.Capacity()) GrowLocationRuns();
    // Written into the room made above, with no growth check of its own to keep beside it.
    *LocationRuns.end() = {InstructionOffsets.Size(), source, location.StartLine, location.EndLine,
                           location.StartCharacter, location.EndCharacter, location.PrimaryLine,
                           location.PrimaryCharacter};
    LocationRuns.SetCount(count + 1);
}

uint32_t Function::FindRunSource(const NodeLocation& location) {
    for (uint32_t source = 0; source < RunSources.Size(); ++source)
        if (RunSources[source]->SameSource(location)) return source;
    MakeRoomForOne(RunSources, 1);
    RunSources.PushBack(location);
    return RunSources.Size() - 1;
}

void Function::GrowLocationRuns() { MakeRoomForOne(LocationRuns, RunsStart); }

void Function::GrowInstructionOffsets() { MakeRoomForOne(InstructionOffsets, RecordsStart); }

void Function::GrowCode(uint32_t needed) {
    ExecutableCode.SetCapacity(std::max({needed, CodeStart, ExecutableCode.Capacity() * 2}));
}

void Function::FinishCode() {
    Vorn::Memory::Heap* heap = Handlers.GetHeap();
    MoveToFittedBlock(ExecutableCode, heap, CodeSize() + EndMarkSize);
    MoveToFittedBlock(InstructionOffsets, heap, InstructionOffsets.Size());
    MoveToFittedBlock(LocationRuns, heap, LocationRuns.Size());
    ConstantPages.FitLastPage();
}

void Function::BuildExecutableCode() {
    FinishCode();
    // The mark lies in the array's spare capacity: the code keeps its length.
    static_assert(static_cast<int32_t>(Instruction::InvalidInstruction) == 0);
    std::memset(ExecutableCode.end(), 0, EndMarkSize);
    ThreadExecutableCode(*this);
}

uint64_t Function::Hash() const {
    uint64_t thisHash = This != nullptr ? This->ResultType->Hash() : 0;
    uint32_t nameHash = Name.Hash() * 13u;
    return thisHash ^ (FunctionType->Hash() * 27697) ^ (Owner->Hash() * 4738837) ^ nameHash;
}

}  // namespace Mivra
