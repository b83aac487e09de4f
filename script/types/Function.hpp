#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "script/compiler/CodeLocation.hpp"
#include "script/compiler/syntax/NodeLocation.hpp"
#include "script/types/FunctionCode.hpp"
#include "script/types/Member.hpp"
#include "script/types/NativeVirtualInfo.hpp"
#include "script/vm/Instruction.hpp"
#include "support/Array.hpp"
#include "support/HashMap.hpp"
#include "support/PagedArena.hpp"
#include "support/String.hpp"

namespace Mivra {

class Call;
class DelegateType;
class ExceptionReport;
class Library;
class NativeFrame;
struct Variable;

// A method, constructor, destructor or field initialiser, bound from native code or compiled
// from script.
class Function : public Member {
public:
    Function() = default;
    // A function whose attributes, variables and, once it has code, its finished code, offsets,
    // locations and handlers, and the tables of its constant area, are kept on the heap; the code
    // grows on the heap "Global" while it is emitted.
    explicit Function(Vorn::Memory::Heap* finishedHeap);
    Function(const Function&) = delete;
    Function& operator=(const Function&) = delete;
    ~Function();

    // What runs when the function is called.
    using NativeCallback = void (*)(Call& call, ExceptionReport& report);
    // The whole call of a native function with a plain signature, done on the slots that its
    // caller filled: it reads the arguments, writes the result into the return slot and runs no
    // script code. It answers false, having changed nothing, when the call has to take the
    // ordinary way (to raise an exception, for instance).
    using PlainThunk = bool (*)(const NativeFrame& slots);
    BoundType* GetDerivedType() const override;
    // Name and signature text, preceded by "[Static] " for a static function.
    Vorn::String ToString() const override;
    // The owner's name, ".", the name and the signature: how delegates and call stacks name
    // the function.
    Vorn::String ToSignatureString() const;
    // The function's identity, from its this type, signature, owner and name.
    // The source of the instruction at the program counter, built when asked; none before the
    // function started (-1), while a native runs (-2) and for an offset without a location.
    std::optional<CodeLocation> GetCodeLocation(int32_t programCounter) const;
    // The same in the compact form of the nodes; none where GetCodeLocation has none.
    std::optional<NodeLocation> GetNodeLocation(int32_t programCounter) const;
    uint64_t Hash() const;

    // Appends a zero-filled record of the kind to the code, with the opcode written, and
    // records its offset and the location it came from. The record may move when the next one
    // is emitted: the caller fills its fields before that, and reaches it later by its offset
    // (CodeAt).
    template <typename Record>
    Record* EmitInstruction(Instruction opcode, const NodeLocation& location) {
        auto* record = new (ReserveInstruction(opcode, sizeof(Record), location)) Record{};
        record->Opcode = static_cast<int32_t>(opcode);
        return record;
    }
    // The record, or the field of a record, at the code offset.
    template <typename T>
    T* CodeAt(uint32_t offset) {
        return reinterpret_cast<T*>(Code->ExecutableCode.begin() + offset);
    }
    // The offset of the next record: the size of the code so far.
    uint32_t CodeSize() const { return Code != nullptr ? Code->ExecutableCode.Size() : 0; }
    // The function's code part, made empty when it has none yet.
    FunctionCode& MakeCode() {
        if (Code == nullptr) CreateCode();
        return *Code;
    }
    // Moves the code and its offsets and locations to blocks of just their size on the heap of
    // the finished code, keeping the room of the end mark, and gives back the constant page's
    // room beyond its constants. For a function whose code is complete: later constants go to
    // a new page.
    void FinishCode();
    // Writes one InvalidInstruction word after the code, so that running past the last record
    // raises, and threads the code for the executor. Once per function: the code is complete.
    void BuildExecutableCode();

    // Free for the host: the engine's bindings keep the script class of an extension getter
    // here, the generated field accessors keep their Field.
    uintptr_t UserData = 0;
    // Blocks of host data owned by the function; null until the first is attached. Few bound
    // functions have any.
    Vorn::PagedArena* ComplexUserData = nullptr;
    Vorn::PagedArena& MakeComplexUserData();
    Vorn::String Name;
    // The native binding of a bound function, the bytecode executor for a script function.
    NativeCallback BoundFunction = nullptr;
    // Set only beside a native BoundFunction that it may stand in for.
    PlainThunk Thunk = nullptr;
    // For a bound constructor: the native that builds the object's native part. Its
    // BoundFunction runs it and then records the part as built.
    NativeCallback NativeConstructor = nullptr;
    // Set beside the Thunk of a member function when destroying an object of the function's own
    // type (not of a derived one) runs no script code and releases nothing, so that nothing can
    // tell when such an object goes: a call that the thunk does in place needs not hold its this.
    bool ThunkBorrowsThis = false;
    uint8_t IsVirtual = 0;
    // Bytes of frame the function needs.
    uint32_t RequiredStackSize = 0;
    // The this variable, the parameters and the locals that the function declares.
    Vorn::Array<Variable*> Variables;
    DelegateType* FunctionType = nullptr;
    // Null exactly for a static function.
    Variable* This = nullptr;
    Library* SourceLibrary = nullptr;
    NativeVirtualInfo NativeVirtual;
    // The code, constants and record sources of a script function; null for a bound one, and
    // for a script function until it first gets code or a constant. Made on the heap of the
    // finished function.
    FunctionCode* Code = nullptr;
    // Records the offset and source of a record that follows every record recorded before.
    // Inlined into the emitting calls, as ReserveInstruction is.
    [[gnu::always_inline]] void AddInstruction(uint32_t offset, const NodeLocation& location) {
        FunctionCode& code = MakeCode();
        if (code.LocationRuns.Size() == 0 || !InLastRun(location)) StartLocationRun(location);
        Vorn::Array<uint32_t>& offsets = code.InstructionOffsets;
        const uint32_t count = offsets.Size();
        if (count == offsets.Capacity()) GrowInstructionOffsets();
        // Written into the room made above, with no growth check of its own to keep beside it.
        *offsets.end() = offset;
        offsets.SetCount(count + 1);
    }

private:
    // Room for the InvalidInstruction word that follows the code.
    static constexpr uint32_t EndMarkSize = sizeof(int32_t);

    // Zero-filled room for a record of size bytes at the end of the code, which grows by
    // doubling. The record's offset is CodeSize() before the call. Inlined into every emitting
    // call, which then leaves only the slow steps out of line.
    [[gnu::always_inline]] void* ReserveInstruction([[maybe_unused]] Instruction opcode, uint32_t size, const NodeLocation& location) {
        assert(static_cast<uint32_t>(opcode) < static_cast<uint32_t>(InstructionCount) &&
               size == GetInstructionSize(opcode) && "the record kind of the opcode");
        Vorn::Array<unsigned char>& code = MakeCode().ExecutableCode;
        const uint32_t offset = code.Size();
        if (offset + size + EndMarkSize > code.Capacity()) GrowCode(offset + size + EndMarkSize);
        AddInstruction(offset, location);
        unsigned char* room = code.end();
        // Zero-filled, padding included.
        std::memset(room, 0, size);
        code.SetCount(offset + size);
        return room;
    }
    // Whether the location is the place of the last run.
    bool InLastRun(const NodeLocation& location) const {
        const LocationRun& run = *Code->LocationRuns.Back();
        return run.StartLine == location.StartLine && run.EndLine == location.EndLine &&
               run.StartCharacter == location.StartCharacter && run.EndCharacter == location.EndCharacter &&
               run.PrimaryLine == location.PrimaryLine && run.PrimaryCharacter == location.PrimaryCharacter &&
               Code->RunSources[run.Source]->SameSource(location);
    }
    // The slow steps of emitting: a new location run, and more room for the offsets and code.
    void StartLocationRun(const NodeLocation& location);
    // The index in RunSources of the location's source, which is added when it is new.
    uint32_t FindRunSource(const NodeLocation& location);
    [[gnu::noinline]] void GrowLocationRuns();
    void GrowInstructionOffsets();
    void GrowCode(uint32_t needed);
    [[gnu::noinline]] void CreateCode();
    // The heap of the finished function, which its list of variables keeps.
    Vorn::Memory::Heap* FinishedHeap() const { return Variables.GetHeap(); }
};

}  // namespace Mivra
