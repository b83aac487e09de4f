/*
 * Reads textured vertices back out of a frame's recorded bytes and empties the frame's lists.
 */
#include "platform/graphics/DeviceRecording.hpp"

#include <algorithm>
#include <cstring>

namespace Platform {

TexturedVertex FrameRecording::TexturedVertexOf(const DrawRecord& draw, uint32_t i) const {
    TexturedVertex vertex{};
    // A stride below 24 bytes fills only the leading members and leaves the rest zero.
    std::memcpy(&vertex, vertexBytes.data() + draw.firstVertexByte + i * draw.vertexStride, std::min<size_t>(sizeof vertex, draw.vertexStride));
    return vertex;
}

void FrameRecording::Clear() {
    calls.clear();
    clears.clear();
    draws.clear();
    texts.clear();
    resets.clear();
    vertexBytes.clear();
}

}  // namespace Platform
