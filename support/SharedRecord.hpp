#pragma once

#include <cstdint>
#include <utility>

namespace Vorn {

// A pointer to a record that many small owners share, kept to one word: the record carries its
// own count in a member named References (a plain integer, or an atomic one when owners on
// several threads share it), which starts at 1 for the pointer that made it. The record goes
// with its last counting pointer. A pointer may instead borrow the record, for an owner that
// something else keeps the record alive for: it leaves the count alone, and a copy of it counts.
// The empty pointer holds nothing.
template <typename Record>
class SharedRecord {
public:
    SharedRecord() = default;
    // Takes a record whose count already includes this pointer, as a record just made counts 1.
    explicit SharedRecord(Record* made) : bits(made != nullptr ? reinterpret_cast<uintptr_t>(made) | CountedBit : 0) {}
    SharedRecord(const SharedRecord& other) : SharedRecord(other.Get()) {
        if (bits != 0) ++Get()->References;
    }
    SharedRecord(SharedRecord&& other) noexcept : bits(std::exchange(other.bits, 0)) {}
    ~SharedRecord() {
        if (Counts() && --Get()->References == 0) Delete(Get());
    }
    SharedRecord& operator=(SharedRecord other) noexcept {
        std::swap(bits, other.bits);
        return *this;
    }

    // A pointer to the same record that borrows it; empty for the empty pointer. Whoever holds
    // it makes sure that the record outlives it.
    SharedRecord Borrowed() const {
        SharedRecord borrowed;
        borrowed.bits = bits & ~CountedBit;
        return borrowed;
    }
    bool IsBorrowed() const { return bits != 0 && !Counts(); }

    Record* Get() const { return reinterpret_cast<Record*>(bits & ~CountedBit); }
    Record* operator->() const { return Get(); }
    Record& operator*() const { return *Get(); }
    explicit operator bool() const { return bits != 0; }

private:
    // Set in the address, which records align to more than one byte, for a counting pointer:
    // a borrowing pointer is the plain address.
    static constexpr uintptr_t CountedBit = 1;

    bool Counts() const { return (bits & CountedBit) != 0; }
    // Kept out of line, so that the pointers that do not free the record stay small.
    [[gnu::noinline]] static void Delete(Record* record) { delete record; }

    uintptr_t bits = 0;
};

}  // namespace Vorn
