#include "script/types/Function.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "script/types/CoreLibraryTypes.hpp"
#include "script/types/DelegateType.hpp"
#include "script/types/Variable.hpp"
#include "script/vm/ExecuteScriptFunction.hpp"

namespace Mivra {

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
    const NodeLocation* location = GetNodeLocation(programCounter);
    if (location == nullptr) return std::nullopt;
    return CodeLocation(*location);
}

const NodeLocation* Function::GetNodeLocation(int32_t programCounter) const {
    if (programCounter < 0) return nullptr;
    // The offsets ascend: records are emitted one after another.
    const uint32_t offset = static_cast<uint32_t>(programCounter);
    const uint32_t* found = std::lower_bound(InstructionOffsets.begin(), InstructionOffsets.end(), offset);
    if (found == InstructionOffsets.end() || *found != offset) return nullptr;
    return Locations[*LocationIndices[static_cast<uint32_t>(found - InstructionOffsets.begin())]];
}

namespace {

// Doubles a full array, from a start that holds a small function's records in one block: the
// arrays grow one element per record, which the array's own growth would move many times.
template <typename T>
void MakeRoomForOne(Vorn::Array<T>& array, uint32_t start) {
    if (array.Size() == array.Capacity()) array.SetCapacity(std::max(start, array.Capacity() * 2));
}

}  // namespace

void Function::AddInstruction(uint32_t offset, const NodeLocation& location) {
    constexpr uint32_t recordsStart = 16;
    MakeRoomForOne(InstructionOffsets, recordsStart);
    MakeRoomForOne(LocationIndices, recordsStart);
    InstructionOffsets.PushBack(offset);
    if (Locations.Size() == 0 || !Locations.Back()->SamePlace(location)) {
        MakeRoomForOne(Locations, recordsStart / 4);
        Locations.PushBack(location);
    }
    LocationIndices.PushBack(Locations.Size() - 1);
}

void* Function::ReserveInstruction([[maybe_unused]] Instruction opcode, uint32_t size, const NodeLocation& location) {
    assert(static_cast<uint32_t>(opcode) < static_cast<uint32_t>(InstructionCount) &&
           size == GetInstructionSize(opcode) && "the record kind of the opcode");
    uint32_t offset = CodeSize;
    CodeSize += size;
    AddInstruction(offset, location);
    // Padding included: no byte of the page's earlier contents reaches the code.
    return std::memset(CodePages.Allocate(size), 0, size);
}

void Function::BuildExecutableCode() {
    constexpr uint32_t endMarkSize = sizeof(int32_t);
    ExecutableCode.Clear();
    ExecutableCode.SetCapacity(CodeSize + endMarkSize);
    for (uint32_t i = 0; i < CodePages.PageCount(); ++i) {
        const auto& page = CodePages.Page(i);
        ExecutableCode.InsertRange(ExecutableCode.end(), page.page, page.page + page.used);
    }
    // The mark lies in the array's spare capacity: the code keeps its length.
    static_assert(static_cast<int32_t>(Instruction::InvalidInstruction) == 0);
    std::memset(ExecutableCode.end(), 0, endMarkSize);
    ThreadExecutableCode(*this);
    // Nothing reads the records again once copied.
    CodePages.FreePages();
}

uint64_t Function::Hash() const {
    uint64_t thisHash = This != nullptr ? This->ResultType->Hash() : 0;
    uint32_t nameHash = Name.Hash() * 13u;
    return thisHash ^ (FunctionType->Hash() * 27697) ^ (Owner->Hash() * 4738837) ^ nameHash;
}

}  // namespace Mivra
