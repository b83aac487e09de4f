/*
 * Keeps a text's settings and a device font made from some of them. The cell size, italic flag and
 * face are built into the font, so a change to them waits for CreateFont, reached through
 * Initialize or Recreate_Font; the text, rectangle, alignment and colour are read afresh at each
 * draw. A text whose font could not be made keeps its settings and draws nothing until a later
 * attempt succeeds.
 */
#include "presentation/graphics/DX9_Font.hpp"

#include "engine/objects/ComponentType.hpp"
#include "engine/data/DataNode.hpp"
#include "engine/objects/IEntity.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/GraphicsManager.hpp"
#include "presentation/graphics/NumberConversion.hpp"

#include <algorithm>

namespace {

constexpr float ChannelMaximum = 255.0f;

Platform::GraphicsDevice* Device() { return GraphicsManager::Instance != nullptr ? GraphicsManager::Instance->GetDevice() : nullptr; }

}  // namespace

DX9_Font::DX9_Font(IEntity* owner) : IComponent(ComponentType::DX9_Font, owner, "component", true) {
    if (owner != nullptr) {
        owner->spriteText = this;
    }
}

DX9_Font::~DX9_Font() {
    if (GraphicsManager::Instance != nullptr) {
        GraphicsManager::Instance->RemoveText(this);
    }
    // A text made later on the same owner takes over the shortcut and must keep it when this one
    // goes.
    if (GetOwner() != nullptr && GetOwner()->spriteText == this) {
        GetOwner()->spriteText = nullptr;
    }
}

bool DX9_Font::Initialize() {
    // An object whose initialisation failed at a later component initialises this one again;
    // a second entry would outlive the text, as its destructor takes out only one.
    if (!listed && GraphicsManager::Instance != nullptr) {
        GraphicsManager::Instance->AddText(this);
        listed = true;
    }
    CreateFont();
    return font != nullptr;
}

void DX9_Font::Serialize(DynamicElement*, DataNode* node) {
    DataNode::GetChild(node, "FontHeight", FontHeight);
    DataNode::GetChild(node, "FontWidth", FontWidth);
    DataNode::GetChild(node, "Italic", Italic);
    DataNode::GetChild(node, "AlignCenter", AlignCenter);
    DataNode::GetChild(node, "AlignCenterVertical", AlignCenterVertical);
    DataNode::GetChild(node, "AlignRight", AlignRight);
    DataNode::GetChild(node, "AlignLeft", AlignLeft);
    DataNode::GetChild(node, "Text", Text);
}

void DX9_Font::Draw() {
    // Corner and size are added before the fraction is dropped: x 10.6 with width 800 gives edges
    // 10 and 810. The rectangle is recorded even when there is no font to draw with.
    drawRectangle = {TruncateToInt(Translation.x), TruncateToInt(Translation.y), TruncateToInt(static_cast<float>(RectangleWidth) + Translation.x),
                     TruncateToInt(static_cast<float>(RectangleHeight) + Translation.y)};
    uint32_t flags = 0;
    if (AlignCenter) {
        flags |= Platform::DrawTextCentre;
    }
    if (AlignCenterVertical) {
        flags |= Platform::DrawTextVerticalCentre;
    }
    if (AlignRight) {
        flags |= Platform::DrawTextRight;
    }
    // Alpha takes the top byte, then red, green and blue: the default opaque blue packs to
    // 0xFF0000FF.
    const Platform::Colour packed =
        ChannelToByte(colour.w) << 24 | ChannelToByte(colour.x) << 16 | ChannelToByte(colour.y) << 8 | ChannelToByte(colour.z);
    if (font != nullptr) {
        font->DrawText(Text, drawRectangle, flags, packed);
    }
}

void DX9_Font::Recreate_Font() {
    // The old font goes first, so this text does not hold two while the new one is made.
    font.reset();
    CreateFont();
}

void DX9_Font::CreateFont() {
    Platform::GraphicsDevice* device = Device();
    // A negative width is no cell width at all: the face keeps its own shape.
    const Platform::FontDescription description{FontHeight, static_cast<uint32_t>(std::max(FontWidth, 0)), weight, Italic, FaceName};
    // A missing device leaves the font null and is reported just like a failed creation.
    font = device != nullptr ? device->CreateFont(description) : nullptr;
    if (font == nullptr) {
        Platform::MessageBox(nullptr, "ERROR: COULD NOT CREATE TEXT", nullptr, Platform::MB_OK);
    }
}

void DX9_Font::SetColor(float red, float green, float blue, float alpha) {
    // Only red, green and blue are divided, as alpha already comes on 0-1: 255, 0, 51, 0.5 is
    // stored as 1, 0, 0.2, 0.5.
    colour = {red / ChannelMaximum, green / ChannelMaximum, blue / ChannelMaximum, alpha};
}

Vec4 DX9_Font::GetColor() const {
    // Uses the same byte conversion as Draw, so a caller reads back the drawn value, which can
    // differ slightly from the one set.
    return {static_cast<float>(ChannelToByte(colour.x)), static_cast<float>(ChannelToByte(colour.y)), static_cast<float>(ChannelToByte(colour.z)),
            static_cast<float>(ChannelToByte(colour.w)) / ChannelMaximum};
}

void DX9_Font::OnLostDevice() {
    if (font != nullptr) {
        font->OnLostDevice();
    }
}

void DX9_Font::OnResetDevice() {
    if (font != nullptr) {
        font->OnResetDevice();
    }
}
