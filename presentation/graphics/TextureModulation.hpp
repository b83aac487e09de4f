#pragma once

namespace Platform {
class GraphicsDevice;
}

// Sets the first texture stage so that the texture's colour and alpha are multiplied by the
// vertex colour: how every textured sprite and particle is drawn.
void SetTextureModulatesVertexColour(Platform::GraphicsDevice& device);
