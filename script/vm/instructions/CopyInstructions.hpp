#pragma once

#include <cstring>
#include <new>

#include "script/vm/Any.hpp"
#include "script/vm/Delegate.hpp"
#include "script/vm/Handle.hpp"
#include "script/vm/instructions/Activation.hpp"

// The copies of every type. The copy target decides which frames the operands name and, for the
// counted values (handles, delegates, Anys), whether the new value is registered in a scope.

namespace Mivra::Executor {

// Where a copy reads and writes.
struct CopyPlaces {
    unsigned char* Source;
    unsigned char* Destination;
};

// Resolves both operands, the source first; false when resolving raised. A parameter is written
// into the callee frame; a return value is read where the finished callee's frame began, at the
// top of the newest frame.
[[gnu::always_inline]] inline bool ResolveCopy(const Activation& activation, const CopyInstruction& record, CopyPlaces& places) {
    unsigned char* sourceBase = activation.FrameBase;
    unsigned char* destinationBase = activation.FrameBase;
    if (record.Target == CopyTarget::InitializeFromReturn)
        sourceBase = NewestFrame(activation)->StackTop;
    else if (record.Target == CopyTarget::InitializeParameter)
        destinationBase = NewestFrame(activation)->StackBase;
    places.Source = Resolve(activation, record.Source, sourceBase);
    if (places.Source == nullptr) return false;
    places.Destination = Resolve(activation, record.Destination, destinationBase);
    return places.Destination != nullptr;
}

// Plain values are the same store for every target. A shape other than General fixes the
// operands' kinds and which frames they name.
template <uint32_t size, Shape shape = Shape::General>
[[gnu::always_inline]] inline Next CopyBytes(Activation& activation, const CopyInstruction& record, int32_t pc) {
    CopyPlaces places;
    if constexpr (shape == Shape::General) {
        if (!ResolveCopy(activation, record, places)) return Leave;
    } else {
        unsigned char* sourceBase = activation.FrameBase;
        unsigned char* destinationBase = activation.FrameBase;
        if constexpr (shape == Shape::ReturnToLocal)
            sourceBase = NewestFrame(activation)->StackTop;
        else if constexpr (shape == Shape::LocalToCallee || shape == Shape::ConstantToCallee)
            destinationBase = NewestFrame(activation)->StackBase;
        places.Source = ResolveAs<FirstKindOf(shape)>(activation, record.Source, sourceBase);
        places.Destination = ResolveAs<SecondKindOf(shape)>(activation, record.Destination, destinationBase);
    }
    std::memmove(places.Destination, places.Source, size);
    return pc + sizeof(record);
}

// Copies the bytes of a plain value whose size is known only at run time: the sizes of numbers
// and vectors as fixed moves, any other size through memmove.
[[gnu::always_inline]] inline void CopyPlainBytes(unsigned char* destination, const unsigned char* source, uint32_t size) {
    switch (size) {
    case 4: std::memmove(destination, source, 4); return;
    case 8: std::memmove(destination, source, 8); return;
    case 12: {
        // A memmove of 12 bytes is a call; through a buffer it is two loads and two stores.
        unsigned char bytes[12];
        std::memcpy(bytes, source, 12);
        std::memcpy(destination, bytes, 12);
        return;
    }
    case 16: std::memmove(destination, source, 16); return;
    default: std::memmove(destination, source, size); return;
    }
}

// A plain value of the record's size out of the finished callee into a Local: the threaded code
// runs it right after a call that a native thunk did in place.
[[gnu::always_inline]] inline Next CopyPlainFromReturn(Activation& activation, const CopyInstruction& record, int32_t pc) {
    CopyPlainBytes(activation.FrameBase + record.Destination.Offset,
                   NewestFrame(activation)->StackTop + record.Source.Offset, static_cast<uint32_t>(record.Size));
    return pc + static_cast<int32_t>(sizeof(record));
}

// A value type of the record's size.
inline Next CopyValue(Activation& activation, const CopyInstruction& record, int32_t pc) {
    CopyPlaces places;
    if (!ResolveCopy(activation, record, places)) return Leave;
    CopyPlainBytes(places.Destination, places.Source, static_cast<uint32_t>(record.Size));
    return pc + sizeof(record);
}

inline void Track(CallFrame* frame, Handle* slot) { frame->TrackHandle(slot); }
inline void Track(CallFrame* frame, Delegate* slot) { frame->TrackDelegate(slot); }
inline void Track(CallFrame* frame, Any* slot) { frame->TrackAny(slot); }

template <typename Value>
Next CopyCounted(Activation& activation, const CopyInstruction& record, int32_t pc) {
    CopyPlaces places;
    if (!ResolveCopy(activation, record, places)) return Leave;
    // Replacing a value may release an object and run its destructors: they see this
    // instruction done.
    Next next = pc + static_cast<int32_t>(sizeof(record));
    activation.Frame->ProgramCounter = next;
    auto* source = reinterpret_cast<Value*>(places.Source);
    auto* destination = reinterpret_cast<Value*>(places.Destination);
    switch (record.Target) {
    case CopyTarget::Assign:
        *destination = *source;
        break;
    case CopyTarget::InitializeLocal:
        new (destination) Value(*source);
        if (record.Destination.Kind != OperandKind::Field) Track(activation.Frame, destination);
        break;
    case CopyTarget::InitializeParameter:
        new (destination) Value(*source);
        Track(NewestFrame(activation), destination);
        break;
    case CopyTarget::InitializeFromReturn:
        // The value moves out of the callee's return slot with the reference that slot held.
        std::memcpy(static_cast<void*>(destination), source, sizeof(Value));
        Track(activation.Frame, destination);
        break;
    default:
        new (destination) Value(*source);
        break;
    }
    return next;
}

// The handle copy of every method call, this from a local of the caller into the callee, is
// made in line; the other handle copies take the general path.
[[gnu::always_inline]] inline Next CopyHandle(Activation& activation, const CopyInstruction& record, int32_t pc) {
    if (record.Target != CopyTarget::InitializeParameter || record.Source.Kind != OperandKind::Local ||
        record.Destination.Kind != OperandKind::Local) [[unlikely]]
        return CopyCounted<Handle>(activation, record, pc);
    CallFrame* callee = NewestFrame(activation);
    const auto& source = *reinterpret_cast<const Handle*>(activation.FrameBase + record.Source.Offset);
    auto* destination = new (callee->StackBase + record.Destination.Offset) Handle(source);
    callee->TrackHandle(destination);
    return pc + static_cast<int32_t>(sizeof(record));
}

template <> inline constexpr auto HandlerOf<Instruction::CopyInteger> = SelfContained<&CopyBytes<4>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyInteger2> = SelfContained<&CopyBytes<8>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyInteger3> = SelfContained<&CopyBytes<12>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyInteger4> = SelfContained<&CopyBytes<16>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyReal> = SelfContained<&CopyBytes<4>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyReal2> = SelfContained<&CopyBytes<8>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyReal3> = SelfContained<&CopyBytes<12>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyReal4> = SelfContained<&CopyBytes<16>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyDoubleReal> = SelfContained<&CopyBytes<8>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyDoubleInteger> = SelfContained<&CopyBytes<8>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyBoolean> = SelfContained<&CopyBytes<1>>{};
template <> inline constexpr auto HandlerOf<Instruction::CopyValue> = SelfContained<&CopyValue>{};
template <Shape shape> inline constexpr auto ShapedHandlerOf<Instruction::CopyInteger, shape> = &CopyBytes<4, shape>;
template <Shape shape> inline constexpr auto ShapedHandlerOf<Instruction::CopyReal, shape> = &CopyBytes<4, shape>;
template <Shape shape> inline constexpr auto ShapedHandlerOf<Instruction::CopyDoubleReal, shape> = &CopyBytes<8, shape>;
template <Shape shape> inline constexpr auto ShapedHandlerOf<Instruction::CopyDoubleInteger, shape> = &CopyBytes<8, shape>;
template <Shape shape> inline constexpr auto ShapedHandlerOf<Instruction::CopyBoolean, shape> = &CopyBytes<1, shape>;
template <> inline constexpr auto HandlerOf<Instruction::CopyHandle> = &CopyHandle;
template <> inline constexpr auto HandlerOf<Instruction::CopyDelegate> = &CopyCounted<Delegate>;
template <> inline constexpr auto HandlerOf<Instruction::CopyAny> = &CopyCounted<Any>;

}  // namespace Mivra::Executor
