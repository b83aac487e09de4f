#pragma once

#include "engine/objects/IComponent.hpp"

#include <array>
#include <memory>

namespace Platform {
class Texture;
}
class IEntity;
class SpriteRenderer;
class Transform;

// Component type 4: a three-layer scrolling backdrop behind a gameplay level. A back, a middle
// and a fore layer are each drawn as two wide sprites side by side, on objects of their own in
// the graphics system's background list. The layers stay around the owner: the middle and back
// layers follow its horizontal movement at the fractions the settings "Midground Speed" and
// "Background Speed" give, the fore layer stays put, and a sprite that falls more than 100
// units behind or ahead of the owner jumps 192 units to the other side.
class ParallaxBG : public IComponent {
public:
    // The six layer sprites in the order of their lists; the back layer is drawn first.
    enum Layer { ForeA, ForeB, MiddleA, MiddleB, BackA, BackB, LayerCount };

    static constexpr const char* MasterListPath = "Assets\\master.json";

    // Loads the three layer images named under "backgrounds" in the master list (an image that
    // cannot be loaded is reported and its layer drawn untextured), and makes the six layer
    // objects at the owner's place, each with a renderer in the background list.
    explicit ParallaxBG(IEntity* owner);
    // Destroys the layer objects with their renderers, and the layer images.
    ~ParallaxBG() override;

    // Places and sizes the layers around the owner's height. True.
    bool Initialize() override;
    // Wraps the layers that fell too far behind or ahead of the owner, then scrolls the middle
    // and back layers by their fractions of the owner's horizontal step.
    void Update(float dt) override;

    // Null when the entity pool had no block for it.
    IEntity* GetLayerObject(Layer layer) const { return layers[layer]; }

private:
    void LoadTextures();
    void MakeLayer(Layer layer, Platform::Texture* texture);

    Transform* ownerTransform;
    // The owner's x at the last update.
    float previousOwnerX;
    // The settings, or this component's own zeros while there is no settings store.
    float ownSpeeds[2] = {};
    float* midgroundSpeed = &ownSpeeds[0];
    float* backgroundSpeed = &ownSpeeds[1];
    // Fore, middle and back; each shared by the two sprites of its layer.
    std::array<std::unique_ptr<Platform::Texture>, 3> textures;
    // Taken from the entity pool and not known to the factory; each holds its renderer in slot 1.
    std::array<IEntity*, LayerCount> layers{};
};
