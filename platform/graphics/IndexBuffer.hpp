#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// 16-bit vertex indices kept in main memory, filled through Lock.
class IndexBuffer {
public:
    explicit IndexBuffer(uint32_t count) : indices(count) {}

    // The whole buffer, to be filled until Unlock.
    uint16_t* Lock() { return indices.data(); }
    void Unlock() {}

    const uint16_t* GetData() const { return indices.data(); }
    uint32_t GetCount() const { return static_cast<uint32_t>(indices.size()); }

private:
    std::vector<uint16_t> indices;
};

}  // namespace Platform
