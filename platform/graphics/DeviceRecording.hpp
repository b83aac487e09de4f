#pragma once

#include "platform/graphics/DeviceTypes.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/graphics/Matrix.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class Texture;

// The calls a recording device keeps, in order.
enum class DeviceCall : uint32_t { Clear, BeginScene, EndScene, Draw, DrawText, Present, Reset };

struct ClearRecord {
    Viewport viewport;  // the rectangle cleared
    uint32_t flags;
    Colour colour;
    float z;
};

// One draw and the states it was drawn with.
struct DrawRecord {
    PrimitiveType type;
    uint32_t primitiveCount;
    uint32_t vertexFormat;
    const Texture* texture;
    Matrix world;
    Matrix view;
    Matrix projection;
    Viewport viewport;
    uint32_t alphaBlendEnable;
    uint32_t sourceBlend;
    uint32_t destinationBlend;
    uint32_t blendOperation;
    uint32_t zEnable;
    uint32_t cullMode;
    uint32_t colourOperation;
    uint32_t alphaOperation;
    uint32_t addressU;
    uint32_t addressV;
    // The vertices in the order drawn (indices resolved), as bytes of FrameRecording::vertexBytes.
    size_t firstVertexByte;
    uint32_t vertexCount;
    uint32_t vertexStride;
};

struct TextRecord {
    std::string text;
    TextRectangle rectangle;
    uint32_t flags;
    Colour colour;
    FontDescription font;
};

// What one frame drew, from one Present to the next.
struct FrameRecording {
    std::vector<DeviceCall> calls;
    std::vector<ClearRecord> clears;
    std::vector<DrawRecord> draws;
    std::vector<TextRecord> texts;
    std::vector<PresentParameters> resets;
    std::vector<uint8_t> vertexBytes;

    // The i-th vertex of a draw of textured vertices.
    TexturedVertex TexturedVertexOf(const DrawRecord& draw, uint32_t i) const;
    // Empties every list, keeping their storage.
    void Clear();
};

// Shared by a recording device and the textures and fonts it made, which may outlive it.
struct DeviceRecording {
    FrameRecording current;
    FrameRecording presented;
    int32_t liveTextures = 0;
    int32_t liveFonts = 0;
};

}  // namespace Platform
