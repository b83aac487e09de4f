/*
 * Sets up the state a device starts with and holds small calculations for its back ends. The
 * constructor writes tables of defaults over zeroed arrays, so a state missing from a table starts
 * as 0. These are stored values only; no graphics library is called here.
 */
#include "platform/graphics/GraphicsDevice.hpp"

namespace Platform {
namespace {

// The state is the index into the array that the value is written to.
struct StateValue {
    uint32_t state;
    uint32_t value;
};

constexpr uint32_t True = 1;
constexpr uint32_t False = 0;

// The states a new device starts with; every other state starts as 0.
constexpr StateValue DefaultRenderStates[] = {
    {static_cast<uint32_t>(RenderState::ZEnable), True},
    {static_cast<uint32_t>(RenderState::ZWriteEnable), True},
    {static_cast<uint32_t>(RenderState::SourceBlend), BlendOne},
    {static_cast<uint32_t>(RenderState::DestinationBlend), BlendZero},
    {static_cast<uint32_t>(RenderState::CullMode), CullCounterClockwise},
    {static_cast<uint32_t>(RenderState::AlphaBlendEnable), False},
    {static_cast<uint32_t>(RenderState::Lighting), True},
    {static_cast<uint32_t>(RenderState::BlendOperation), BlendOperationAdd},
};

constexpr StateValue DefaultSamplerStates[] = {
    {static_cast<uint32_t>(SamplerState::AddressU), AddressWrap},
    {static_cast<uint32_t>(SamplerState::AddressV), AddressWrap},
    {static_cast<uint32_t>(SamplerState::MagFilter), FilterPoint},
    {static_cast<uint32_t>(SamplerState::MinFilter), FilterPoint},
    {static_cast<uint32_t>(SamplerState::MipFilter), FilterNone},
};

// By default the texture's colour is multiplied by the current colour, while alpha comes from the
// texture alone.
constexpr StateValue DefaultStageStates[] = {
    {static_cast<uint32_t>(TextureStageState::ColourOperation), OperationModulate},
    {static_cast<uint32_t>(TextureStageState::ColourArgument1), ArgumentTexture},
    {static_cast<uint32_t>(TextureStageState::ColourArgument2), ArgumentCurrent},
    {static_cast<uint32_t>(TextureStageState::AlphaOperation), OperationSelectArgument1},
    {static_cast<uint32_t>(TextureStageState::AlphaArgument1), ArgumentTexture},
    {static_cast<uint32_t>(TextureStageState::AlphaArgument2), ArgumentCurrent},
};

// Both sizes are deduced from the arguments. The index is not checked, so a state in a table must
// be below Count; the header sizes each array from its last state, which has to be kept up when
// states are added.
template <size_t Count, size_t DefaultCount>
void SetDefaults(std::array<uint32_t, Count>& states, const StateValue (&defaults)[DefaultCount]) {
    for (const StateValue& state : defaults) {
        states[state.state] = state.value;
    }
}

}  // namespace

GraphicsDevice::GraphicsDevice(const PresentParameters& parameters) {
    TakePresentParameters(parameters);
    transforms.fill(MatrixIdentity());
    SetDefaults(renderStates, DefaultRenderStates);
    SetDefaults(samplerStates, DefaultSamplerStates);
    SetDefaults(stageStates, DefaultStageStates);
}

// Replaces only the parameters and the viewport, with depth range 0 to 1; transforms and other
// states keep their values.
void GraphicsDevice::TakePresentParameters(const PresentParameters& parameters) {
    presentParameters = parameters;
    viewport = {0, 0, parameters.backBufferWidth, parameters.backBufferHeight, 0.0f, 1.0f};
}

// Strips share vertices between neighbours and lists do not: 4 primitives take 5 vertices as a
// line strip, 12 as a triangle list and 6 as a triangle strip. Another type gives 0.
uint32_t GraphicsDevice::VertexCountOf(PrimitiveType type, uint32_t primitiveCount) {
    switch (type) {
    case PrimitiveType::LineStrip:
        return primitiveCount + 1;
    case PrimitiveType::TriangleList:
        return primitiveCount * 3;
    case PrimitiveType::TriangleStrip:
        return primitiveCount + 2;
    }
    return 0;
}

// The order must match the transforms array. World leaves the switch and gets 2, as would an
// unknown value, so the index stays within the three matrices.
size_t GraphicsDevice::TransformIndex(TransformState state) {
    switch (state) {
    case TransformState::View:
        return 0;
    case TransformState::Projection:
        return 1;
    case TransformState::World:
        break;
    }
    return 2;
}

}  // namespace Platform
