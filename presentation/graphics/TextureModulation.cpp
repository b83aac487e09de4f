/*
 * Sets both the colour and the alpha of the first texture stage to texture times vertex colour.
 */
#include "presentation/graphics/TextureModulation.hpp"

#include "platform/graphics/GraphicsDevice.hpp"

void SetTextureModulatesVertexColour(Platform::GraphicsDevice& device) {
    using Platform::TextureStageState;
    device.SetTextureStageState(TextureStageState::ColourArgument1, Platform::ArgumentTexture);
    device.SetTextureStageState(TextureStageState::ColourArgument2, Platform::ArgumentDiffuse);
    // Each channel is a product on the 0-1 scale: texture 0.5 with vertex 0.5 gives 0.25, and a
    // white, opaque vertex colour leaves the texture as it is.
    device.SetTextureStageState(TextureStageState::ColourOperation, Platform::OperationModulate);
    device.SetTextureStageState(TextureStageState::AlphaArgument1, Platform::ArgumentTexture);
    device.SetTextureStageState(TextureStageState::AlphaArgument2, Platform::ArgumentDiffuse);
    device.SetTextureStageState(TextureStageState::AlphaOperation, Platform::OperationModulate);
}
