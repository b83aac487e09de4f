/*
 * Draws text with one OpenGL texture per character, made the first time that character is measured
 * or drawn. CreateGLFont finds and opens the face, and the font then owns it. DrawText has the
 * text laid out into lines, which calls back into the font for widths, then draws each line as
 * quads under its own matrices and attributes and puts the former ones back. The link shared with
 * the device tells whether the context still exists, so a font may outlive its device but then
 * draws nothing.
 */
#include "platform/graphics/GLFont.hpp"

#include "platform/graphics/FontFaces.hpp"
#include "platform/graphics/GLDevice.hpp"
#include "platform/graphics/TextLayout.hpp"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace Platform {
namespace {

// The cell height of a font asked for with height 0.
constexpr int32_t DefaultCellHeight = 16;
// The characters whose mean advance is a face's average character width.
constexpr uint32_t FirstPrintable = 0x20;
constexpr uint32_t LastPrintable = 0x7E;

struct Glyph {
    GLuint texture = 0;  // 0 for a character without a picture
    int32_t width = 0;
    int32_t height = 0;
    int32_t advance = 0;
    bool made = false;
};

// Opens the face so that its cell (ascent plus descent) is height pixels; a negative height
// asks for the character height without the leading, which is the point size.
TTF_Font* OpenFace(const std::string& path, int32_t height) {
    // The first opening uses the cell height as the point size, only to measure how tall the face
    // comes out.
    const int32_t cellHeight = height == 0 ? DefaultCellHeight : std::abs(height);
    TTF_Font* font = TTF_OpenFont(path.c_str(), cellHeight);
    if (font == nullptr || height < 0) {
        return font;
    }
    const int measured = TTF_FontHeight(font);
    if (measured <= 0 || measured == cellHeight) {
        return font;
    }
    // Cell height grows about in proportion to point size, so one correction is enough: asked for
    // 20, a face that measures 25 at 20 points is reopened at 20 * 20 / 25 = 16 points. At least 1
    // keeps the size valid for very small cells.
    const int pointSize = std::max(1, static_cast<int>(std::lround(static_cast<double>(cellHeight) * cellHeight / measured)));
    TTF_CloseFont(font);
    return TTF_OpenFont(path.c_str(), pointSize);
}

// Characters whose metrics cannot be read are left out of the mean; 0 means none could be read,
// and the constructor then leaves the widths unscaled.
float AverageAdvance(TTF_Font* font) {
    int total = 0;
    int counted = 0;
    for (uint32_t character = FirstPrintable; character <= LastPrintable; ++character) {
        int advance = 0;
        if (TTF_GlyphMetrics32(font, character, nullptr, nullptr, nullptr, nullptr, &advance) == 0) {
            total += advance;
            ++counted;
        }
    }
    return counted == 0 ? 0.0f : static_cast<float>(total) / static_cast<float>(counted);
}

class GLFont : public Font {
public:
    // Takes ownership of the face, which must not be null. An averageWidth of 0 keeps the natural
    // widths; asking for 8 where the face averages 10 gives a scale of 0.8.
    GLFont(TTF_Font* face, uint32_t averageWidth, std::shared_ptr<GLDeviceLink> link) : face(face), link(std::move(link)) {
        lineHeight = TTF_FontHeight(face);
        const float naturalWidth = AverageAdvance(face);
        if (averageWidth != 0 && naturalWidth > 0.0f) {
            widthScale = static_cast<float>(averageWidth) / naturalWidth;
        }
        // The callback holds this, so the font must stay at the address where it was built.
        measure = [this](std::string_view line) { return LineWidth(line); };
    }

    ~GLFont() override {
        // Without the device the context is gone and the texture names mean nothing, but the face
        // belongs to the font and is closed either way.
        if (link->device != nullptr) {
            for (const Glyph& glyph : glyphs) {
                if (glyph.texture != 0) {
                    glDeleteTextures(1, &glyph.texture);
                }
            }
        }
        TTF_CloseFont(face);
    }

    void DrawText(std::string_view text, const TextRectangle& rectangle, uint32_t flags, Colour colour) override;
    // Glyph textures are plain textures and survive a reset.
    void OnLostDevice() override {}
    void OnResetDevice() override {}

private:
    const Glyph& GlyphOf(unsigned char character);
    // Adds fractions and rounds once, so that errors do not pile up and the width agrees with
    // where DrawLine ends: three advances of 7 at scale 0.8 give 16.8, so 17, where rounding each
    // would give 18.
    int32_t LineWidth(std::string_view line) {
        float width = 0.0f;
        for (const char character : line) {
            width += static_cast<float>(GlyphOf(static_cast<unsigned char>(character)).advance) * widthScale;
        }
        return static_cast<int32_t>(std::lround(width));
    }
    void DrawLine(const TextLine& line);

    TTF_Font* face;
    std::shared_ptr<GLDeviceLink> link;
    int32_t lineHeight = 0;
    // Stretches the glyphs so that the average character has the asked width.
    float widthScale = 1.0f;
    // Indexed by byte value, so each byte of a text is one character with a code from 0 to 255.
    std::array<Glyph, 256> glyphs;
    std::vector<TextLine> lines;
    LineMeasure measure;
};

// Makes the glyph on first use and returns the stored one afterwards. It may create and bind a
// texture, so it must run with the context current and outside glBegin and glEnd.
const Glyph& GLFont::GlyphOf(unsigned char character) {
    Glyph& glyph = glyphs[character];
    if (glyph.made) {
        return glyph;
    }
    // Set before anything can fail, so that a character that cannot be made is not tried again on
    // each use.
    glyph.made = true;
    // Control characters and those without metrics take no room and have no picture.
    if (TTF_GlyphMetrics32(face, character, nullptr, nullptr, nullptr, nullptr, &glyph.advance) != 0 || character < FirstPrintable) {
        glyph.advance = 0;
        return glyph;
    }
    // Rendered in white, so that modulating with the current colour gives the text exactly that
    // colour, with the glyph's coverage in alpha.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, character, SDL_Color{255, 255, 255, 255});
    SDL_Surface* rgba = rendered != nullptr ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        // The advance is already set, so a glyph that fails to render leaves a gap of its proper
        // width.
        return glyph;
    }
    glyph.width = rgba->w;
    glyph.height = rgba->h;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &glyph.texture);
    glBindTexture(GL_TEXTURE_2D, glyph.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Surface rows may be padded, and OpenGL counts the row length in pixels of 4 bytes. It goes
    // back to 0 after the upload because the setting is global and would skew later uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    SDL_LockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Restores the binding, since the device remembers which texture it bound last.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    SDL_FreeSurface(rgba);
    return glyph;
}

void GLFont::DrawText(std::string_view text, const TextRectangle& rectangle, uint32_t flags, Colour colour) {
    if (link->device == nullptr) {
        return;
    }
    GLDevice& device = *link->device;
    // Done before the attributes are pushed, so that the pop keeps this viewport and the device's
    // record of it stays true.
    device.ApplyViewport();
    const Viewport& viewport = device.GetViewport();
    const int32_t left = std::max(rectangle.left, 0);
    const int32_t top = std::max(rectangle.top, 0);
    const int32_t right = std::min(rectangle.right, static_cast<int32_t>(viewport.width));
    const int32_t bottom = std::min(rectangle.bottom, static_cast<int32_t>(viewport.height));
    if (left >= right || top >= bottom) {
        return;
    }
    // Lays out in the whole rectangle, not the clipped one; the scissor below does the cutting.
    LayOutText(text, rectangle, flags, lineHeight, measure, lines);

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one viewport pixel with y growing downwards, as in the layout. The early return
    // above has ruled out an empty viewport, which glOrtho would reject.
    glOrtho(0.0, viewport.width, viewport.height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    // The rectangle is relative to the viewport, whereas ToDrawable counts from the back buffer's
    // corner, so the viewport's origin is added.
    const DrawableRectangle clip = device.ToDrawable(static_cast<int32_t>(viewport.x) + left, static_cast<int32_t>(viewport.y) + top, right - left, bottom - top);
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip.x, clip.y, clip.width, clip.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The colour is packed as alpha, red, green, blue from the top byte: 0x80FF0000 gives red 255
    // and alpha 128.
    glColor4ub(static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 8), static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 24));
    for (const TextLine& line : lines) {
        DrawLine(line);
    }

    // Attributes do not include the matrix stacks, so these are popped by hand; the final pop also
    // restores the matrix mode.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
}

void GLFont::DrawLine(const TextLine& line) {
    float x = static_cast<float>(line.x);
    const float y = static_cast<float>(line.y);
    for (const char character : line.text) {
        const Glyph& glyph = GlyphOf(static_cast<unsigned char>(character));
        if (glyph.texture != 0) {
            // Only the width is stretched; the height already comes from the point size.
            const float width = static_cast<float>(glyph.width) * widthScale;
            const float height = static_cast<float>(glyph.height);
            glBindTexture(GL_TEXTURE_2D, glyph.texture);
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex2f(x, y);
            glTexCoord2f(1.0f, 0.0f);
            glVertex2f(x + width, y);
            glTexCoord2f(1.0f, 1.0f);
            glVertex2f(x + width, y + height);
            glTexCoord2f(0.0f, 1.0f);
            glVertex2f(x, y + height);
            glEnd();
        }
        x += static_cast<float>(glyph.advance) * widthScale;
    }
}

}  // namespace

std::unique_ptr<Font> CreateGLFont(const FontDescription& description, std::shared_ptr<GLDeviceLink> link) {
    const std::string path = FindFontFile(description.faceName, description.weight, description.italic);
    // TTF_Init counts its calls, so it is called only when the library is not yet running.
    if (path.empty() || (TTF_WasInit() == 0 && TTF_Init() != 0)) {
        return nullptr;
    }
    TTF_Font* face = OpenFace(path, description.height);
    if (face == nullptr) {
        return nullptr;
    }
    return std::make_unique<GLFont>(face, description.width, std::move(link));
}

}  // namespace Platform
