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

Function::Function(Vorn::Memory::Heap* finishedHeap) : Member(finishedHeap), Variables(finishedHeap) {}

namespace {

template <typename Part>
Part* MakePart(Vorn::Memory::Heap* heap) {
    return new (heap->Allocate(sizeof(Part))) Part(heap);
}

template <typename Part>
void DeletePart(Part* part, Vorn::Memory::Heap* heap) {
    if (part == nullptr) return;
    part->~Part();
    heap->Deallocate(part, sizeof(Part));
}

}  // namespace

Function::~Function() {
    DeletePart(Code, FinishedHeap());
    DeletePart(ComplexUserData, FinishedHeap());
}

void Function::CreateCode() { Code = MakePart<FunctionCode>(FinishedHeap()); }

Vorn::PagedArena& Function::MakeComplexUserData() {
    if (ComplexUserData == nullptr) ComplexUserData = MakePart<Vorn::PagedArena>(FinishedHeap());
    return *ComplexUserData;
}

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
    if (programCounter < 0 || Code == nullptr) return std::nullopt;
    const Vorn::Array<uint32_t>& offsets = Code->InstructionOffsets;
    const Vorn::Array<LocationRun>& runs = Code->LocationRuns;
    // The offsets ascend: records are emitted one after another.
    const uint32_t offset = static_cast<uint32_t>(programCounter);
    const uint32_t* found = std::lower_bound(offsets.begin(), offsets.end(), offset);
    if (found == offsets.end() || *found != offset) return std::nullopt;
    const auto record = static_cast<uint32_t>(found - offsets.begin());
    // Every record lies in a run: the first run starts at record 0.
    const LocationRun& run = *(std::upper_bound(runs.begin(), runs.end(), record,
                                                [](uint32_t index, const LocationRun& each) {
                                                    return index < each.FirstRecord;
                                                }) -
                               1);
    NodeLocation location = *Code->RunSources[run.Source];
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
    Vorn::Array<LocationRun>& runs = Code->LocationRuns;
    const Vorn::Array<NodeLocation>& sources = Code->RunSources;
    // Nearly always the source of the run before.
    uint32_t source = runs.Size() != 0 ? runs.Back()->Source : 0;
    if (sources.Size() == 0 || !sources[source]->SameSource(location)) source = FindRunSource(location);
    const uint32_t count = runs.Size();
    if (count == runs.Capacity()) GrowLocationRuns();
    // Written into the room made above, with no growth check of its own to keep beside it.
    *runs.end() = {Code->InstructionOffsets.Size(), source, location.StartLine, location.EndLine,
                   location.StartCharacter, location.EndCharacter, location.PrimaryLine, location.PrimaryCharacter};
    runs.SetCount(count + 1);
}

uint32_t Function::FindRunSource(const NodeLocation& location) {
    Vorn::Array<NodeLocation>& sources = Code->RunSources;
    for (uint32_t source = 0; source < sources.Size(); ++source)
        if (sources[source]->SameSource(location)) return source;
    MakeRoomForOne(sources, 1);
    sources.PushBack(location);
    return sources.Size() - 1;
}

void Function::GrowLocationRuns() { MakeRoomForOne(Code->LocationRuns, RunsStart); }

void Function::GrowInstructionOffsets() { MakeRoomForOne(Code->InstructionOffsets, RecordsStart); }

void Function::GrowCode(uint32_t needed) {
    Vorn::Array<unsigned char>& code = Code->ExecutableCode;
    code.SetCapacity(std::max({needed, CodeStart, code.Capacity() * 2}));
}

void Function::FinishCode() {
    FunctionCode& code = MakeCode();
    Vorn::Memory::Heap* heap = FinishedHeap();
    MoveToFittedBlock(code.ExecutableCode, heap, CodeSize() + EndMarkSize);
    MoveToFittedBlock(code.InstructionOffsets, heap, code.InstructionOffsets.Size());
    MoveToFittedBlock(code.LocationRuns, heap, code.LocationRuns.Size());
    code.ConstantPages.FitLastPage();
}

void Function::BuildExecutableCode() {
    FinishCode();
    // The mark lies in the array's spare capacity: the code keeps its length.
    static_assert(static_cast<int32_t>(Instruction::InvalidInstruction) == 0);
    std::memset(Code->ExecutableCode.end(), 0, EndMarkSize);
    ThreadExecutableCode(*this);
}

uint64_t Function::Hash() const {
    uint64_t thisHash = This != nullptr ? This->ResultType->Hash() : 0;
    uint32_t nameHash = Name.Hash() * 13u;
    return thisHash ^ (FunctionType->Hash() * 27697) ^ (Owner->Hash() * 4738837) ^ nameHash;
}

}  // namespace Mivra
