/*
 * Checks text components from their settings to the records of what the device draws. A text
 * belongs to an object and joins the graphics system's list when it is initialised; Render draws
 * from that list, and the recording device keeps the texts of the presented frame for comparison.
 * Colour, rectangle and alignment act at the next draw, whereas size and italic act only when a
 * font is made. The last test takes its text from a loaded level instead of building it by hand.
 */
#include "GraphicsTestSupport.hpp"
#include "SceneTestSupport.hpp"

#include "common/ScratchFolder.hpp"
#include "platform/graphics/FontFaces.hpp"
#include "presentation/graphics/DX9_Font.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Platform;

class DX9_FontTest : public GraphicsSystemTest {
protected:
    // A text on a new object, in the object's slot 6; initialised when asked.
    DX9_Font* AddText(const std::string& name, bool initialise = true) {
        IEntity* object = MakeObject(name);
        auto* text = new DX9_Font(object);
        object->AddComponent(ComponentType::DX9_Font, text);
        if (initialise) {
            EXPECT_TRUE(text->Initialize());
        }
        return text;
    }

    const std::vector<TextRecord>& DrawnTexts() {
        // Each call renders another frame, so the result shows changes made since the previous
        // call.
        graphics->Render();
        return device->PresentedFrame().texts;
    }
};

TEST_F(DX9_FontTest, TextIsDrawnInItsRectangleWithItsFlagsAndColourAfterEverythingElseUnlessPaused) {
    const DX9_Font* plain = AddText("Plain");
    DX9_Font* styled = AddText("Styled");
    styled->Text = "Two\nlines";
    styled->Translation = {10.7f, -20.2f};
    styled->RectangleWidth = 300;
    styled->RectangleHeight = 40;
    styled->SetColor(255.0f, 128.0f, 0.0f, 0.5f);
    styled->AlignCenter = true;
    styled->AlignRight = true;
    styled->AlignCenterVertical = true;
    styled->AlignLeft = true;
    DX9_Font* disabled = AddText("Disabled");
    // A disabled text stays out of the frame, which is why three texts leave two records.
    disabled->enabled = false;
    EXPECT_EQ(plain->GetOwner()->spriteText, plain);

    const std::vector<TextRecord>& texts = DrawnTexts();
    ASSERT_EQ(texts.size(), 2u);
    // The third call from the end is a text draw, which places the texts at the close of the
    // frame.
    EXPECT_EQ(device->PresentedFrame().calls.rbegin()[2], DeviceCall::DrawText);
    // Blue "QUORRIN" in 32 x 24 cells of "Arial" in 800 x 600 pixels at the picture's corner.
    EXPECT_EQ(texts[0].text, "QUORRIN");
    EXPECT_EQ(texts[0].rectangle.left, 0);
    EXPECT_EQ(texts[0].rectangle.right, 800);
    EXPECT_EQ(texts[0].rectangle.bottom, 600);
    EXPECT_EQ(texts[0].flags, 0u);
    EXPECT_EQ(texts[0].colour, 0xFF0000FFu);
    EXPECT_EQ(texts[0].font.height, 32);
    EXPECT_EQ(texts[0].font.width, 24u);
    EXPECT_EQ(texts[0].font.weight, 0u);
    EXPECT_FALSE(texts[0].font.italic);
    EXPECT_EQ(texts[0].font.faceName, "Arial");
    // Corners truncated; both horizontal flags are passed on; left is no flag of its own.
    EXPECT_EQ(texts[1].text, "Two\nlines");
    EXPECT_EQ(texts[1].rectangle.left, 10);
    EXPECT_EQ(texts[1].rectangle.top, -20);
    EXPECT_EQ(texts[1].rectangle.right, 310);
    // The edges are added up before they are cut toward zero: -20.2 + 40 is 19.8 and becomes 19,
    // where -20 + 40 would give 20.
    EXPECT_EQ(texts[1].rectangle.bottom, 19);
    EXPECT_EQ(texts[1].flags, DrawTextCentre | DrawTextRight | DrawTextVerticalCentre);
    // The bytes are alpha, red, green and blue. An alpha of 0.5 is 127.5 of 255 and rounds up to
    // 128, or 0x80.
    EXPECT_EQ(texts[1].colour, 0x80FF8000u);

    Paused = true;
    EXPECT_TRUE(DrawnTexts().empty());
}

TEST_F(DX9_FontTest, ColourIsKeptAsSetAndReadBackAsDrawn) {
    // Colour channels run from 0 to 255 and alpha from 0 to 1. Values outside are clamped, NaN
    // counts as 0, and the rest is rounded to a byte: 127.4 gives 127, and an alpha of 0.25 is
    // 63.75, stored as 64 and read back as 64 / 255.
    const struct {
        float red, green, blue, alpha;
        Colour drawn;
        Vec4 readBack;
    } cases[] = {
        {255.0f, 128.0f, 0.0f, 1.0f, 0xFFFF8000, {255.0f, 128.0f, 0.0f, 1.0f}},
        {300.0f, -20.0f, 127.4f, 2.0f, 0xFFFF007F, {255.0f, 0.0f, 127.0f, 1.0f}},
        {NAN, 64.0f, 0.0f, 0.25f, 0x40004000, {0.0f, 64.0f, 0.0f, 64.0f / 255.0f}},
    };
    DX9_Font* text = AddText("Text");
    for (const auto& test : cases) {
        text->SetColor(test.red, test.green, test.blue, test.alpha);
        const Vec4 colour = text->GetColor();
        EXPECT_EQ(colour.x, test.readBack.x);
        EXPECT_EQ(colour.y, test.readBack.y);
        EXPECT_EQ(colour.z, test.readBack.z);
        EXPECT_FLOAT_EQ(colour.w, test.readBack.w);
        EXPECT_EQ(DrawnTexts().at(0).colour, test.drawn);
    }
}

TEST_F(DX9_FontTest, SizeAndItalicActFromTheNextFontMadeWhichReplacesTheOld) {
    DX9_Font* text = AddText("Text");
    // Counted while the text already has its first font, so an equal count at the end shows that
    // the old font was released and not leaked.
    const int32_t fonts = device->GetLiveFontCount();
    text->FontHeight = 16;
    text->FontWidth = -3;
    text->Italic = true;
    EXPECT_EQ(DrawnTexts().at(0).font.height, 32);

    text->Recreate_Font();
    // The reference points into the frame's records, so no further frame is rendered while it is
    // in use.
    const FontDescription& font = DrawnTexts().at(0).font;
    EXPECT_EQ(font.height, 16);
    // A negative width keeps the face's shape.
    EXPECT_EQ(font.width, 0u);
    EXPECT_TRUE(font.italic);
    EXPECT_EQ(device->GetLiveFontCount(), fonts);
}

TEST_F(DX9_FontTest, AFontThatCannotBeMadeIsReportedAndItsTextNotDrawn) {
    // Nothing is written to this folder, so no font can be found in it.
    const TestSupport::ScratchFolder noFonts("fonts");
    SetFontFolder(noFonts.Path().string());
    DX9_Font* text = AddText("Text", false);
    EXPECT_FALSE(text->Initialize());
    DX9_Font* later = AddText("Later", false);
    SetFontFolder("");
    // This text starts out with a font. The failed Recreate_Font then leaves it with none and does
    // not fall back to the old one, so it adds the second message and is not drawn either.
    ASSERT_TRUE(later->Initialize());
    SetFontFolder(noFonts.Path().string());
    later->Recreate_Font();
    SetFontFolder("");

    EXPECT_EQ(messages, (std::vector<std::string>{"ERROR: COULD NOT CREATE TEXT", "ERROR: COULD NOT CREATE TEXT"}));
    EXPECT_FALSE(text->HasFont());
    EXPECT_FALSE(later->HasFont());
    EXPECT_TRUE(DrawnTexts().empty());
}

// An object whose initialisation stops at a later component initialises its text again.
TEST_F(DX9_FontTest, ATextIsListedOnceHoweverOftenItIsInitialisedAndLeavesTheListWithItsObject) {
    DX9_Font* text = AddText("Text");
    EXPECT_TRUE(text->Initialize());
    EXPECT_EQ(graphics->GetTexts().size(), 1u);

    IEntity* owner = text->GetOwner();
    // The release must take the text off the draw list and clear the owner's spriteText, or the
    // next Render would reach a text that its object no longer has.
    owner->ReleaseComponents();
    EXPECT_TRUE(graphics->GetTexts().empty());
    EXPECT_EQ(owner->spriteText, nullptr);
    EXPECT_TRUE(DrawnTexts().empty());
}

// The ".data" keys of a level object's "SpriteText".
TEST_F(SceneTest, LevelTextsTakeTheirDataFileSettings) {
    StartScene();
    // The cast is unchecked and relies on this slot holding nothing but a DX9_Font.
    auto* text = static_cast<DX9_Font*>(Find("Caption").GetComponent(ComponentType::DX9_Font));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Find("Caption").spriteText, text);
    EXPECT_TRUE(text->AlignLeft);

    graphics->Render();
    // A cast to a reference throws if the device is of another type, so the test fails here and
    // does not read a wrong object.
    const auto& recording = dynamic_cast<RecordingDevice&>(*graphics->GetDevice());
    ASSERT_EQ(recording.PresentedFrame().texts.size(), 1u);
    const TextRecord& drawn = recording.PresentedFrame().texts[0];
    EXPECT_EQ(drawn.text, "SCENE");
    // The level also sets AlignLeft, as checked above, yet only centre and right reach the draw.
    EXPECT_EQ(drawn.flags, DrawTextCentre | DrawTextRight);
    EXPECT_EQ(drawn.font.height, 48);
    EXPECT_EQ(drawn.font.width, 20u);
    EXPECT_TRUE(drawn.font.italic);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
