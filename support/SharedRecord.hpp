#pragma once

#include <utility>

namespace Vorn {

// A pointer to a record that many small owners share, kept to one word: the record carries its
// own count in a member named References (a plain integer, or an atomic one when owners on
// several threads share it), which starts at 1 for the pointer that made it. The record goes
// with its last pointer. The empty pointer holds nothing.
template <typename Record>
class SharedRecord {
public:
    SharedRecord() = default;
    // Takes a record whose count already includes this pointer, as a record just made counts 1.
    explicit SharedRecord(Record* made) : record(made) {}
    SharedRecord(const SharedRecord& other) : record(other.record) {
        if (record != nullptr) ++record->References;
    }
    SharedRecord(SharedRecord&& other) noexcept : record(std::exchange(other.record, nullptr)) {}
    ~SharedRecord() {
        if (record != nullptr && --record->References == 0) delete record;
    }
    SharedRecord& operator=(SharedRecord other) noexcept {
        std::swap(record, other.record);
        return *this;
    }

    // Lets go of the record without changing its count: the caller takes over this pointer's
    // reference and gives it back itself.
    Record* Release() { return std::exchange(record, nullptr); }

    Record* operator->() const { return record; }
    Record& operator*() const { return *record; }
    explicit operator bool() const { return record != nullptr; }

private:
    Record* record = nullptr;
};

}  // namespace Vorn
