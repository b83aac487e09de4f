#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

// Vertices kept in main memory: the device reads them when it draws, so filling them through
// Lock needs no upload and survives every device reset.
class VertexBuffer {
public:
    // length in bytes; format the vertex-format bits of its vertices.
    VertexBuffer(uint32_t length, uint32_t format) : bytes(length), format(format) {}

    // The whole buffer, to be filled until Unlock.
    void* Lock() { return bytes.data(); }
    void Unlock() {}

    const uint8_t* GetData() const { return bytes.data(); }
    uint32_t GetLength() const { return static_cast<uint32_t>(bytes.size()); }
    uint32_t GetFormat() const { return format; }

private:
    std::vector<uint8_t> bytes;
    uint32_t format;
};

}  // namespace Platform
