#pragma once

#include <cstdint>

// The records and state values of the graphics device. The numbers are those of the original
// device interface, because blend factors and operations arrive as numbers from asset data.
namespace Platform {

// A colour packed as alpha << 24 | red << 16 | green << 8 | blue.
using Colour = uint32_t;

// A rectangle of the back buffer, in pixels from its top-left corner, and the depth range that
// clip depth 0-1 is mapped to.
struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

enum class BackBufferFormat : uint32_t { Unknown = 0, A8R8G8B8 = 21, X8R8G8B8 = 22 };

// How the device presents: the back buffer's size and format and whether it shows in a window
// (else it fills the screen). Frames are presented without waiting for the vertical retrace.
struct PresentParameters {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    BackBufferFormat backBufferFormat = BackBufferFormat::Unknown;
    bool windowed = true;
};

// What a device test reports.
enum class DeviceStatus : uint32_t { Ok, Lost, NotReset, DriverInternalError };

// What Present reports.
enum class PresentResult : uint32_t { Ok, DeviceLost, DeviceRemoved };

// Which buffers Clear clears.
enum ClearFlags : uint32_t { ClearTarget = 1, ClearZBuffer = 2 };

enum class TransformState : uint32_t { View = 2, Projection = 3, World = 256 };

enum class RenderState : uint32_t {
    ZEnable = 7,
    ZWriteEnable = 14,
    SourceBlend = 19,
    DestinationBlend = 20,
    CullMode = 22,
    AlphaBlendEnable = 27,
    Lighting = 137,
    BlendOperation = 171,
};

// Values of the source and destination blend states.
enum Blend : uint32_t {
    BlendZero = 1,
    BlendOne = 2,
    BlendSourceColour = 3,
    BlendInverseSourceColour = 4,
    BlendSourceAlpha = 5,
    BlendInverseSourceAlpha = 6,
    BlendDestinationAlpha = 7,
    BlendInverseDestinationAlpha = 8,
    BlendDestinationColour = 9,
    BlendInverseDestinationColour = 10,
    BlendSourceAlphaSaturate = 11,
};

// Values of the blend-operation state.
enum BlendOperation : uint32_t {
    BlendOperationAdd = 1,
    BlendOperationSubtract = 2,
    BlendOperationReverseSubtract = 3,
    BlendOperationMin = 4,
    BlendOperationMax = 5,
};

// Values of the cull-mode state.
enum CullMode : uint32_t { CullNone = 1, CullClockwise = 2, CullCounterClockwise = 3 };

enum class SamplerState : uint32_t { AddressU = 1, AddressV = 2, MagFilter = 5, MinFilter = 6, MipFilter = 7 };

enum TextureAddress : uint32_t { AddressWrap = 1, AddressMirror = 2, AddressClamp = 3 };

enum TextureFilter : uint32_t { FilterNone = 0, FilterPoint = 1, FilterLinear = 2 };

enum class TextureStageState : uint32_t { ColourOperation = 1, ColourArgument1 = 2, ColourArgument2 = 3, AlphaOperation = 4, AlphaArgument1 = 5, AlphaArgument2 = 6 };

// Values of the colour and alpha operations of a texture stage.
enum TextureOperation : uint32_t { OperationDisable = 1, OperationSelectArgument1 = 2, OperationSelectArgument2 = 3, OperationModulate = 4 };

// Values of the arguments of a texture stage.
enum TextureArgument : uint32_t { ArgumentDiffuse = 0, ArgumentCurrent = 1, ArgumentTexture = 2 };

enum class PrimitiveType : uint32_t { LineStrip = 3, TriangleList = 4, TriangleStrip = 5 };

// Bits of a vertex format: which members a vertex has, in this order.
enum VertexFormat : uint32_t { VertexPosition = 0x002, VertexDiffuse = 0x040, VertexTexture = 0x100 };

// The vertex of sprites and particles: position, colour and texture coordinates, 24 bytes.
struct TexturedVertex {
    float x, y, z;
    Colour colour;
    float u, v;
};
inline constexpr uint32_t TexturedVertexFormat = VertexPosition | VertexDiffuse | VertexTexture;

// The vertex of line strips: position and colour, 16 bytes.
struct ColouredVertex {
    float x, y, z;
    Colour colour;
};
inline constexpr uint32_t ColouredVertexFormat = VertexPosition | VertexDiffuse;

static_assert(sizeof(TexturedVertex) == 24 && sizeof(ColouredVertex) == 16);

}  // namespace Platform
