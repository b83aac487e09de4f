#pragma once

#include <cstdint>

#include "script/types/BoundType.hpp"

namespace Mivra {

// A value type of any size whose values are counted as they are made and destroyed, so a test
// sees that a holder constructs and destroys each value exactly once.
class CountedValueType : public BoundType {
public:
    CountedValueType(const char* name, int32_t size) : BoundType(Vorn::String(name), ValueType, size, 0) {}

    void* DefaultConstructValue(void* value) const override {
        ++live;
        return BoundType::DefaultConstructValue(value);
    }
    void CopyConstructValue(void* destination, const void* source) const override {
        ++live;
        ++copies;
        BoundType::CopyConstructValue(destination, source);
    }
    void DestructValue(void*) const override { --live; }

    mutable int64_t live = 0;
    mutable int64_t copies = 0;
};

}  // namespace Mivra
