#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace Mivra {

class Type;

// One value of an expression query's path, with its type, in storage sized for that type: any
// value type fits, the matrices and large script structs included. Values are made and destroyed
// only through their type.
class QueryValue {
public:
    QueryValue() = default;
    QueryValue(const QueryValue&) = delete;
    QueryValue& operator=(const QueryValue&) = delete;
    ~QueryValue() { Clear(); }

    // Destroys the value held, then copy-constructs the value at source, of the type.
    void Assign(Type* type, const void* source);
    void Clear();

    // Null while no value is held.
    Type* GetType() const { return type; }
    void* GetData() const { return storage.get(); }

private:
    Type* type = nullptr;
    std::unique_ptr<std::max_align_t[]> storage;
};

}  // namespace Mivra
