#include "presentation/graphics/ParallaxBG.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/data/JSONLoader.hpp"
#include "engine/objects/PoolRegistry.hpp"
#include "engine/data/Settings.hpp"
#include "engine/objects/Transform.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/SpriteRenderer.hpp"

#include <new>
#include <string>

namespace {

constexpr const char* SettingsCaption = "___ BACKGROUND SETTINGS ___";
constexpr const char* LayerNames[] = {"fore", "middle", "back"};
enum Image { ForeImage, MiddleImage, BackImage };

// Every layer object starts at the owner's place with this scale, which its renderer then
// stretches a little; the B sprite of a layer stands this far right of its A sprite.
constexpr Vec3 LayerScale{32.0f, 40.0f, 10.0f};
constexpr float SecondSpriteDistance = 64.0f;
// A sprite farther than this from the owner in x jumps by the jump distance towards it.
constexpr float WrapDistance = 100.0f;
constexpr float WrapJump = 192.0f;

// The order in which the layer sprites enter the background list: back to front.
constexpr ParallaxBG::Layer DrawOrder[] = {ParallaxBG::BackA, ParallaxBG::BackB, ParallaxBG::MiddleA,
                                           ParallaxBG::MiddleB, ParallaxBG::ForeA, ParallaxBG::ForeB};

// Where Initialize puts each layer sprite above the owner, and how it widens (a negative
// factor mirrors it) and heightens it.
struct LayerPlacement {
    float height;
    float widthFactor;
    float heightFactor;
};

constexpr LayerPlacement Placements[ParallaxBG::LayerCount] = {
    {13.5f, 1.6f * -1.2f, 1.0f},  // fore A: mirrored and 1.92 times as wide
    {13.5f, 1.0f, 1.0f},          // fore B
    {14.5f, -1.2f, 1.0f},         // middle A: mirrored
    {12.5f, 1.0f, 1.0f},          // middle B
    {36.5f, 2.0f, 1.5f},          // back A
    {36.5f, 2.0f, 1.5f},          // back B
};

Image ImageOf(ParallaxBG::Layer layer) { return static_cast<Image>(layer / 2); }

Platform::GraphicsDevice* Device() { return GraphicsManager::Instance != nullptr ? GraphicsManager::Instance->GetDevice() : nullptr; }

// The path of the layer's image in the master list; empty when the entry is missing.
std::string LayerPath(DynamicElement* backgrounds, const char* layerName) {
    DynamicElement* layer = nullptr;
    DynamicElement* path = nullptr;
    std::string text;
    if (backgrounds != nullptr && backgrounds->GetChild(layerName, layer) && layer->GetChild("path", path)) {
        path->GetString(text);
    }
    return text;
}

}  // namespace

ParallaxBG::ParallaxBG(IEntity* owner)
    : IComponent(ComponentType::ParallaxBG, owner, "component", true),
      ownerTransform(owner->GetTransform()),
      previousOwnerX(ownerTransform->Translation.x) {
    if (GlobalSettings != nullptr) {
        // The fore layer does not scroll; its speed is asked for with the others all the same.
        float* caption = nullptr;
        float* foregroundSpeed = nullptr;
        GlobalSettings->GetFloat(SettingsCaption, caption);
        GlobalSettings->GetFloat("Foreground Speed", foregroundSpeed);
        GlobalSettings->GetFloat("Midground Speed", midgroundSpeed);
        GlobalSettings->GetFloat("Background Speed", backgroundSpeed);
    }
    LoadTextures();
    for (int layer = ForeA; layer < LayerCount; ++layer) {
        MakeLayer(static_cast<Layer>(layer), textures[ImageOf(static_cast<Layer>(layer))].get());
    }
    for (int layer = ForeB; layer < LayerCount; layer += 2) {
        if (layers[layer] != nullptr) {
            layers[layer]->GetTransform()->Translation.x += SecondSpriteDistance;
        }
    }
    if (GraphicsManager::Instance != nullptr) {
        for (const Layer layer : DrawOrder) {
            if (layers[layer] != nullptr && layers[layer]->sprite != nullptr) {
                GraphicsManager::Instance->AddBackground(layers[layer]->sprite);
            }
        }
    }
}

ParallaxBG::~ParallaxBG() {
    // Each renderer leaves the background list as its object releases it.
    for (IEntity*& layer : layers) {
        if (layer != nullptr) {
            layer->~IEntity();
            FreeEntity(layer);
            layer = nullptr;
        }
    }
}

void ParallaxBG::LoadTextures() {
    JSONLoader masterList;
    DynamicElement* backgrounds = nullptr;
    if (masterList.Open(MasterListPath)) {
        masterList.GetRoot()->GetChild("backgrounds", backgrounds);
    }
    Platform::GraphicsDevice* device = Device();
    for (int image = ForeImage; image <= BackImage; ++image) {
        const std::string path = LayerPath(backgrounds, LayerNames[image]);
        textures[image] = device != nullptr && !path.empty() ? device->CreateTextureFromFile(path) : nullptr;
        if (textures[image] == nullptr) {
            Platform::MessageBox(nullptr, ("FAILED TO LOAD TEXTURE: " + path).c_str(), nullptr, Platform::MB_OK);
        }
    }
    masterList.Close();
}

void ParallaxBG::MakeLayer(Layer layer, Platform::Texture* texture) {
    void* block = AllocateEntity();
    if (block == nullptr) {
        return;
    }
    auto* object = new (block) IEntity(0, ownerTransform->Translation, {}, LayerScale, "Untagged", "GameObject", true);
    layers[layer] = object;
    void* rendererBlock = AllocateFromPool(ComponentType::SpriteRenderer);
    if (rendererBlock == nullptr) {
        return;
    }
    auto* renderer = new (rendererBlock) SpriteRenderer(object, Device(), 0xFFFFFFFF, "idle");
    renderer->AddSprite(new Sprite(texture, "DefaultTexture.png", 0, 0, 1, 0.0f, "idle"));
    object->AddComponent(ComponentType::SpriteRenderer, renderer);
}

bool ParallaxBG::Initialize() {
    const float ownerY = ownerTransform->Translation.y;
    for (int layer = ForeA; layer < LayerCount; ++layer) {
        if (layers[layer] == nullptr) {
            continue;
        }
        Transform& transform = *layers[layer]->GetTransform();
        transform.Translation.y = ownerY + Placements[layer].height;
        transform.Scale.x *= Placements[layer].widthFactor;
        transform.Scale.y *= Placements[layer].heightFactor;
    }
    return true;
}

void ParallaxBG::Update(float) {
    const float ownerX = ownerTransform->Translation.x;
    const float step = previousOwnerX - ownerX;
    for (IEntity* layer : layers) {
        if (layer == nullptr) {
            continue;
        }
        float& x = layer->GetTransform()->Translation.x;
        if (ownerX - x > WrapDistance) {
            x += WrapJump;
        } else if (ownerX - x < -WrapDistance) {
            x -= WrapJump;
        }
    }
    const struct {
        Layer layer;
        const float* speed;
    } scrolled[] = {{MiddleA, midgroundSpeed}, {MiddleB, midgroundSpeed}, {BackA, backgroundSpeed}, {BackB, backgroundSpeed}};
    for (const auto& [layer, speed] : scrolled) {
        if (layers[layer] != nullptr) {
            layers[layer]->GetTransform()->Translation.x -= *speed * step;
        }
    }
    previousOwnerX = ownerX;
}
