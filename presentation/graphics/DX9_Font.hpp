#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec2.hpp"
#include "engine/objects/Vec4.hpp"
#include "platform/graphics/Font.hpp"

#include <cstdint>
#include <memory>
#include <string>

// Component type 6, the script's "SpriteText": a line or block of text drawn on the screen
// after everything else, in pixels of the game's picture, in a rectangle given by its top-left
// corner and its size, with a face, a cell size, an italic flag, alignment flags and a colour.
// The graphics system draws every enabled text of its text list, and none while the game is
// paused.
class DX9_Font : public IComponent {
public:
    // The class's script type, defined with its binding.
    Mivra::BoundType* GetDerivedType() const override;

    // The defaults: 32 x 24 pixel cells of "Arial", "QUORRIN" in opaque blue in an 800 x 600
    // rectangle at the picture's top-left corner. Becomes the owner's text shortcut.
    explicit DX9_Font(IEntity* owner);
    // Leaves the graphics system's text list.
    ~DX9_Font() override;

    // Joins the graphics system's text list (once, however often it runs) and makes the font;
    // when the font cannot be made, says so and gives false.
    bool Initialize() override;
    // Takes the ".data" keys present: "FontHeight", "FontWidth", "Italic", "AlignCenter",
    // "AlignCenterVertical", "AlignRight", "AlignLeft" and "Text".
    void Serialize(DynamicElement* element, DataNode* node) override;

    // Draws the text with its flags and colour; nothing without a font.
    void Draw();
    // Makes the font again from the current fields, which a change of size, italic or face needs.
    void Recreate_Font();

    // Red, green and blue on 0-255, alpha on 0-1; kept unclamped.
    void SetColor(float red, float green, float blue, float alpha);
    // The colour as it is drawn: red, green and blue on 0-255, alpha on 0-1.
    Vec4 GetColor() const;

    // The hooks around a device reset.
    void OnLostDevice();
    void OnResetDevice();

    // The rectangle of the last draw, in pixels.
    const Platform::TextRectangle& GetDrawRectangle() const { return drawRectangle; }
    bool HasFont() const { return font != nullptr; }

    // Script-visible fields. The cell size and italic flag act from the next font made.
    int32_t FontHeight = 32;
    int32_t FontWidth = 24;
    bool Italic = false;
    bool AlignCenter = false;
    bool AlignCenterVertical = false;
    bool AlignRight = false;
    // Read and kept; left alignment is what no other flag gives.
    bool AlignLeft = false;
    // The rectangle's top-left corner in pixels.
    Vec2 Translation{0.0f, 0.0f};
    std::string Text = "QUORRIN";

    // The rectangle's size in pixels.
    int32_t RectangleWidth = 800;
    int32_t RectangleHeight = 600;
    std::string FaceName = "Arial";

private:
    // Makes the font on the graphics system's device; says so when it cannot.
    void CreateFont();

    std::unique_ptr<Platform::Font> font;
    // No operation changes it: 0 keeps the face's own weight.
    uint32_t weight = 0;
    // Red, green, blue and alpha on 0-1.
    Vec4 colour{0.0f, 0.0f, 1.0f, 1.0f};
    Platform::TextRectangle drawRectangle;
    bool listed = false;
};
