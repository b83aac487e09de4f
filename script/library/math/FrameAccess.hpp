#pragma once

#include <cstdint>
#include <cstring>

#include "script/types/NativeFrame.hpp"
#include "script/vm/Call.hpp"

namespace Mivra {

// How the natives of the value types, the Math functions and the matrices reach their values:
// raw bytes of the call's frame, components read and written one by one. The frame's slots
// are only 4-byte aligned, so every access copies.

// The argument at the index, where it lies in the frame.
inline unsigned char* ArgumentBytes(Call& call, int32_t index) {
    return static_cast<unsigned char*>(call.GetArgumentPointer(index, 0, nullptr, 0, 0));
}

// The return slot, marked written.
inline unsigned char* ResultBytes(Call& call) {
    return static_cast<unsigned char*>(call.GetArgumentPointer(Call::ReturnIndex, 0, nullptr, 0, 1));
}

// The value that the call's this handle refers to.
inline unsigned char* ThisBytes(Call& call) { return call.Get<unsigned char*>(Call::ThisIndex); }

// The same places in the frame of a plain thunk. ThisBytes is null when this refers to nothing.
inline const unsigned char* ArgumentBytes(const NativeFrame& frame, uint32_t index) {
    return static_cast<const unsigned char*>(frame.ArgumentAddress(index));
}
inline unsigned char* ResultBytes(const NativeFrame& frame) { return static_cast<unsigned char*>(frame.ReturnSlot()); }
inline unsigned char* ThisBytes(const NativeFrame& frame) { return static_cast<unsigned char*>(frame.This()); }

// Component index of a packed run of T.
template <typename T>
T ReadComponent(const unsigned char* values, uint32_t index) {
    T value;
    std::memcpy(&value, values + index * sizeof(T), sizeof(T));
    return value;
}

template <typename T>
void WriteComponent(unsigned char* values, uint32_t index, T value) {
    std::memcpy(values + index * sizeof(T), &value, sizeof(T));
}

}  // namespace Mivra
