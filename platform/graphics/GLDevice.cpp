/*
 * Draws through OpenGL's fixed-function pipeline for a device interface whose states, transforms
 * and buffers are set beforehand and read here at draw time. Both draw calls check their ranges,
 * point OpenGL at the vertices in SetVertexArrays and end in Draw, which brings viewport, render
 * states, matrices and texture up to date before drawing. The applied members remember what OpenGL
 * was last given, so unchanged state is not sent again. Code that changes such state elsewhere
 * must restore it or invalidate the remembered value, or the next draw will wrongly skip it.
 */
#include "platform/graphics/GLDevice.hpp"

#include "platform/graphics/GLDeviceLink.hpp"
#include "platform/graphics/GLFont.hpp"
#include "platform/graphics/GLTexture.hpp"
#include "platform/os/DebugOutput.hpp"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Platform {
namespace {

constexpr int RequiredMajorVersion = 2;
constexpr int RequiredMinorVersion = 1;
// Fills a remembered state whose OpenGL value is unknown. It differs from the values in the state
// enumerations, so the next comparison finds a change and sends the state.
constexpr uint32_t NotApplied = 0xFFFFFFFF;

// The render states the device gives OpenGL, by their place in GLDevice::appliedRenderStates.
enum AppliedRenderState : size_t { AppliedZEnable, AppliedZWrite, AppliedSourceBlend, AppliedDestinationBlend, AppliedCullMode, AppliedAlphaBlend, AppliedLighting, AppliedBlendOperation };
// The entries must stand in the order of AppliedRenderState, because ApplyRenderStates fills its
// array by this table and reads it by those names.
constexpr RenderState AppliedRenderStates[] = {
    RenderState::ZEnable,   RenderState::ZWriteEnable,     RenderState::SourceBlend, RenderState::DestinationBlend,
    RenderState::CullMode,  RenderState::AlphaBlendEnable, RenderState::Lighting,    RenderState::BlendOperation,
};
// Checks the length only; the order has to be kept by hand.
static_assert(std::size(AppliedRenderStates) == GLDevice::AppliedRenderStateCount);

// The texture-stage states, in the order of GLDevice::appliedStageStates.
constexpr TextureStageState AppliedStageStates[] = {
    TextureStageState::ColourOperation, TextureStageState::ColourArgument1, TextureStageState::ColourArgument2,
    TextureStageState::AlphaOperation,  TextureStageState::AlphaArgument1,  TextureStageState::AlphaArgument2,
};
// ApplyTexture takes entries 0 to 2 for the colour half and 3 to 5 for the alpha half, so
// reordering the table means changing it too.
static_assert(std::size(AppliedStageStates) == GLDevice::AppliedStageStateCount);

// OpenGL's blend factor for each blend value, 1 to 11; 0 where OpenGL has none.
constexpr GLenum BlendFactors[] = {
    0,
    GL_ZERO,
    GL_ONE,
    GL_SRC_COLOR,
    GL_ONE_MINUS_SRC_COLOR,
    GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_ALPHA,
    GL_DST_ALPHA,
    GL_ONE_MINUS_DST_ALPHA,
    GL_DST_COLOR,
    GL_ONE_MINUS_DST_COLOR,
    GL_SRC_ALPHA_SATURATE,
};

// Indexed by the blend-operation value, 1 to 5; entry 0 just fills the unused place.
constexpr GLenum BlendEquations[] = {0, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};

void NoteUnknown(const char* what, uint32_t value) {
    char note[96];
    std::snprintf(note, sizeof note, "Unknown %s %u: using the default.\n", what, value);
    OutputDebugString(note);
}

// Looks up the OpenGL factor, so 5 gives GL_SRC_ALPHA, while 0 or 12 is noted and gives the
// fallback. The caller falls back to GL_ONE for the source and GL_ZERO for the destination, which
// together draw as if without blending.
GLenum BlendFactor(uint32_t value, bool destination, GLenum fallback) {
    const bool known = value < std::size(BlendFactors) && BlendFactors[value] != 0;
    // Saturated source alpha exists only as a source factor.
    if (!known || (destination && value == BlendSourceAlphaSaturate)) {
        NoteUnknown("blend factor", value);
        return fallback;
    }
    return BlendFactors[value];
}

GLenum BlendEquation(uint32_t value) {
    if (value == 0 || value >= std::size(BlendEquations)) {
        NoteUnknown("blend operation", value);
        return GL_FUNC_ADD;
    }
    return BlendEquations[value];
}

// The current colour of the first stage is the vertex colour.
GLenum CombineSource(uint32_t argument) { return argument == ArgumentTexture ? GL_TEXTURE : GL_PRIMARY_COLOR; }

// Sets one half (colour or alpha) of the texture combiner from a stage operation.
void SetCombiner(GLenum combine, GLenum source0, GLenum source1, uint32_t operation, uint32_t argument1, uint32_t argument2) {
    // GL_REPLACE reads just the first source, so the second is set only for modulation.
    switch (operation) {
    case OperationSelectArgument1:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, source0, static_cast<GLint>(CombineSource(argument1)));
        break;
    case OperationSelectArgument2:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, source0, static_cast<GLint>(CombineSource(argument2)));
        break;
    // With the stage disabled the vertex colour passes through, even though a texture is bound.
    case OperationDisable:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, source0, GL_PRIMARY_COLOR);
        break;
    // Modulation also serves operations that have no case above.
    default:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, source0, static_cast<GLint>(CombineSource(argument1)));
        glTexEnvi(GL_TEXTURE_ENV, source1, static_cast<GLint>(CombineSource(argument2)));
        break;
    }
}

// An address mode without a case repeats the texture, like AddressWrap.
GLint WrapMode(uint32_t address) {
    switch (address) {
    case AddressClamp:
        return GL_CLAMP_TO_EDGE;
    case AddressMirror:
        return GL_MIRRORED_REPEAT;
    default:
        return GL_REPEAT;
    }
}

// Joins two device states into OpenGL's single minification filter: linear with a point mip filter
// gives GL_LINEAR_MIPMAP_NEAREST. Without a mip filter the result uses the base level alone.
GLint MinFilter(uint32_t minFilter, uint32_t mipFilter) {
    const bool linear = minFilter == FilterLinear;
    switch (mipFilter) {
    case FilterPoint:
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case FilterLinear:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
        return linear ? GL_LINEAR : GL_NEAREST;
    }
}

GLenum PrimitiveMode(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::LineStrip:
        return GL_LINE_STRIP;
    case PrimitiveType::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case PrimitiveType::TriangleList:
        break;
    }
    return GL_TRIANGLES;
}

void SetEnabled(GLenum capability, bool enabled) {
    if (enabled) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

// Packed alpha, red, green, blue to the bytes red, green, blue, alpha in memory.
uint32_t ToOpenGLColour(Colour colour) { return ((colour >> 16) & 0xFFu) | (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16); }

// OpenGL's clip depth runs from -w to w where the device's runs from 0 to w: z becomes 2z - w.
const Matrix DepthRemap{{
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 2.0f, 0.0f},
    {0.0f, 0.0f, -1.0f, 1.0f},
}};

// Needs a current context, without which glGetString returns null. A version text starting "2.1"
// or "3.0" passes, and one starting "1.5" fails.
bool HasRequiredVersion() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    if (version == nullptr || std::sscanf(version, "%d.%d", &major, &minor) != 2) {
        return false;
    }
    return major > RequiredMajorVersion || (major == RequiredMajorVersion && minor >= RequiredMinorVersion);
}

// Scales a coordinate from a length of from to one of to, rounded to the nearest pixel: 100 of 800
// becomes 160 of 1280. A zero from would divide by zero, so the value is returned as it is.
int32_t Scale(int32_t value, int32_t to, uint32_t from) {
    return from == 0 ? value : static_cast<int32_t>(std::lround(static_cast<double>(value) * to / from));
}

}  // namespace

// Returns null when no context can be made or its version is too low. On success the device owns
// the context and deletes it in its destructor; the window stays the caller's and must outlive the
// device.
std::unique_ptr<GLDevice> GLDevice::Create(SDL_Window* window, const PresentParameters& parameters) {
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        return nullptr;
    }
    // SDL makes the new context current, so its version can be asked for at once.
    if (!HasRequiredVersion()) {
        SDL_GL_DeleteContext(context);
        return nullptr;
    }
    return std::unique_ptr<GLDevice>(new GLDevice(window, context, parameters));
}

// Expects the context to be current, as Create leaves it, because it sets OpenGL state straight
// away.
GLDevice::GLDevice(SDL_Window* window, void* context, const PresentParameters& parameters)
    : GraphicsDevice(parameters), window(window), context(context), link(std::make_shared<GLDeviceLink>()) {
    link->device = this;
    // The first draw then sends all these states instead of relying on OpenGL's defaults.
    appliedRenderStates.fill(NotApplied);
    appliedStageStates.fill(NotApplied);
    // An interval of 0 makes swaps return without waiting for the vertical retrace.
    SDL_GL_SetSwapInterval(0);
    // The size must be known before TakeParameters, which uses it as the back buffer's size in
    // fullscreen.
    ReadDrawableSize();
    TakeParameters(parameters);
    // glClear ignores the viewport but obeys the scissor rectangle, so this is what confines Clear
    // to the viewport.
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
    // The position array stays enabled for good, since SetVertexArrays refuses formats without a
    // position.
    glEnableClientState(GL_VERTEX_ARRAY);
    // The settings made by SetCombiner take effect only in this mode.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
}

GLDevice::~GLDevice() {
    // Textures and fonts share the link and may still hold it after this, so its pointer is
    // cleared before the device goes.
    link->device = nullptr;
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
}

// The context is kept, and with it the textures and the remembered states; only sizes and the swap
// interval are taken anew.
bool GLDevice::Reset(const PresentParameters& parameters) {
    SDL_GL_SetSwapInterval(0);
    ReadDrawableSize();
    TakeParameters(parameters);
    // No real rectangle has a negative size, so the next draw or clear sets the viewport again.
    appliedViewport = {-1, -1, -1, -1};
    return true;
}

void GLDevice::TakeParameters(const PresentParameters& parameters) {
    PresentParameters taken = parameters;
    // Fullscreen the back buffer is the drawable area, which fills the screen.
    if (!parameters.windowed) {
        taken.backBufferWidth = static_cast<uint32_t>(drawableWidth);
        taken.backBufferHeight = static_cast<uint32_t>(drawableHeight);
    }
    TakePresentParameters(taken);
}

PresentResult GLDevice::Present() {
    SDL_GL_SwapWindow(window);
    return PresentResult::Ok;
}

// Picks up a change of the window's size once per scene, before anything is drawn in it.
void GLDevice::BeginScene() { ReadDrawableSize(); }

void GLDevice::Clear(uint32_t flags, Colour colour, float z, uint32_t stencil) {
    // Sets the scissor rectangle too, which limits the clear.
    ApplyViewport();
    GLbitfield buffers = 0;
    if ((flags & ClearTarget) != 0) {
        glClearColor(static_cast<float>((colour >> 16) & 0xFF) / 255.0f, static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                     static_cast<float>(colour & 0xFF) / 255.0f, static_cast<float>(colour >> 24) / 255.0f);
        buffers |= GL_COLOR_BUFFER_BIT;
    }
    // The stencil buffer is cleared along with the depth buffer; there is no separate flag for it
    // here.
    if ((flags & ClearZBuffer) != 0) {
        glClearDepth(z);
        glClearStencil(static_cast<GLint>(stencil));
        // glClear leaves the depth buffer untouched while depth writes are masked, so they are
        // switched on whatever the z-write state says.
        glDepthMask(GL_TRUE);
        buffers |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(buffers);
    // The depth mask follows the z-write state again at the next draw.
    appliedRenderStates[AppliedZWrite] = NotApplied;
}

// The unnamed parameters are ignored: the range of vertices used is found from the indices
// themselves. Nothing is drawn without an index buffer, without primitives or when the indices run
// past the buffer's end.
void GLDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex, uint32_t primitiveCount) {
    const IndexBuffer* indexBuffer = GetIndices();
    const uint32_t count = VertexCountOf(type, primitiveCount);
    // An empty range must not reach minmax_element, whose results are dereferenced below.
    if (indexBuffer == nullptr || primitiveCount == 0 || startIndex + count > indexBuffer->GetCount()) {
        return;
    }
    const uint16_t* indices = indexBuffer->GetData() + startIndex;
    // The highest index serves the bounds check, and both together limit how many colours are
    // converted.
    const auto [lowest, highest] = std::minmax_element(indices, indices + count);
    // The arrays start at baseVertex, so the indices are passed on without adding it.
    if (SetVertexArrays(baseVertex, *lowest, *highest)) {
        Draw(type, count, indices);
    }
}

// The arrays are set to begin at startVertex, which is why Draw can start from vertex 0. Testing
// primitiveCount first keeps count - 1 from wrapping round for an empty draw.
void GLDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    const uint32_t count = VertexCountOf(type, primitiveCount);
    if (primitiveCount != 0 && SetVertexArrays(startVertex, 0, count - 1)) {
        Draw(type, count, nullptr);
    }
}

std::unique_ptr<Texture> GLDevice::CreateTextureFromFile(const std::string& path) {
    Image image;
    if (!LoadImageFile(path, image)) {
        return nullptr;
    }
    return std::make_unique<GLTexture>(image, link);
}

std::unique_ptr<Font> GLDevice::CreateFont(const FontDescription& description) { return CreateGLFont(description, link); }

// Converts a back-buffer rectangle, with y down, to drawable pixels with y up from the bottom.
// With a back buffer of 800 x 600 on a drawable of 1600 x 1200, left 100, top 50, width 200 and
// height 100 become x 200, y 1200 - 300 = 900, width 400 and height 200.
DrawableRectangle GLDevice::ToDrawable(int32_t left, int32_t top, int32_t width, int32_t height) const {
    const PresentParameters& parameters = GetPresentParameters();
    // Fullscreen the back buffer is the drawable area itself, whose size may still change.
    const uint32_t backWidth = parameters.windowed ? parameters.backBufferWidth : static_cast<uint32_t>(drawableWidth);
    const uint32_t backHeight = parameters.windowed ? parameters.backBufferHeight : static_cast<uint32_t>(drawableHeight);
    // Edges are scaled rather than sizes, so neighbouring rectangles still meet after rounding.
    const int32_t x0 = Scale(left, drawableWidth, backWidth);
    const int32_t x1 = Scale(left + width, drawableWidth, backWidth);
    const int32_t y0 = Scale(top, drawableHeight, backHeight);
    const int32_t y1 = Scale(top + height, drawableHeight, backHeight);
    return {x0, drawableHeight - y1, x1 - x0, y1 - y0};
}

void GLDevice::ApplyViewport() {
    const Viewport& viewport = GetViewport();
    const DrawableRectangle rectangle =
        ToDrawable(static_cast<int32_t>(viewport.x), static_cast<int32_t>(viewport.y), static_cast<int32_t>(viewport.width), static_cast<int32_t>(viewport.height));
    // Viewport and scissor share one rectangle and are set together, so one remembered copy stands
    // for both.
    if (std::memcmp(&rectangle, &appliedViewport, sizeof rectangle) != 0) {
        glViewport(rectangle.x, rectangle.y, rectangle.width, rectangle.height);
        glScissor(rectangle.x, rectangle.y, rectangle.width, rectangle.height);
        appliedViewport = rectangle;
    }
    if (viewport.minZ != appliedMinZ || viewport.maxZ != appliedMaxZ) {
        glDepthRange(viewport.minZ, viewport.maxZ);
        appliedMinZ = viewport.minZ;
        appliedMaxZ = viewport.maxZ;
    }
}

// OpenGL may give a deleted texture's name to a new one. If the old name stayed remembered,
// ApplyTexture would take the new texture for bound and skip glBindTexture.
void GLDevice::ForgetTexture(uint32_t name) {
    if (boundTexture == name) {
        boundTexture = NotApplied;
    }
}

void GLDevice::ReadDrawableSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (width != drawableWidth || height != drawableHeight) {
        drawableWidth = width;
        drawableHeight = height;
        // The same back-buffer rectangle now maps to other pixels, so the viewport has to be set
        // again.
        appliedViewport = {-1, -1, -1, -1};
    }
}

void GLDevice::ApplyRenderStates() {
    std::array<uint32_t, AppliedRenderStateCount> states;
    for (size_t i = 0; i < states.size(); ++i) {
        states[i] = GetRenderState(AppliedRenderStates[i]);
    }
    // Most of the work is saved here when successive draws use the same states.
    if (states == appliedRenderStates) {
        return;
    }
    const auto changed = [&](AppliedRenderState state) { return states[state] != appliedRenderStates[state]; };
    if (changed(AppliedZEnable)) {
        SetEnabled(GL_DEPTH_TEST, states[AppliedZEnable] != 0);
    }
    if (changed(AppliedZWrite)) {
        glDepthMask(states[AppliedZWrite] != 0 ? GL_TRUE : GL_FALSE);
    }
    // One call sets both factors, so a change in either sends the two.
    if (changed(AppliedSourceBlend) || changed(AppliedDestinationBlend)) {
        glBlendFunc(BlendFactor(states[AppliedSourceBlend], false, GL_ONE), BlendFactor(states[AppliedDestinationBlend], true, GL_ZERO));
    }
    if (changed(AppliedCullMode)) {
        const uint32_t cullMode = states[AppliedCullMode];
        // CullNone, like a value outside the enumeration, turns culling off.
        SetEnabled(GL_CULL_FACE, cullMode == CullClockwise || cullMode == CullCounterClockwise);
        // OpenGL tells windings with y up, the device with y down.
        glCullFace(cullMode == CullClockwise ? GL_BACK : GL_FRONT);
    }
    if (changed(AppliedAlphaBlend)) {
        SetEnabled(GL_BLEND, states[AppliedAlphaBlend] != 0);
    }
    if (changed(AppliedLighting)) {
        SetEnabled(GL_LIGHTING, states[AppliedLighting] != 0);
    }
    if (changed(AppliedBlendOperation)) {
        glBlendEquation(BlendEquation(states[AppliedBlendOperation]));
    }
    // Stored after the comparisons above, which still need the old values.
    appliedRenderStates = states;
}

// Loads the matrices that differ from the last ones sent. Until transformsApplied is set, the
// remembered matrices match nothing in OpenGL, so the first draw loads both.
void GLDevice::ApplyTransforms() {
    const Matrix& world = GetTransform(TransformState::World);
    const Matrix& view = GetTransform(TransformState::View);
    const Matrix& projection = GetTransform(TransformState::Projection);
    if (!transformsApplied || std::memcmp(&projection, &appliedProjection, sizeof projection) != 0) {
        // The remap comes second, so it acts on the projected position: with w = 1, depth 0
        // becomes -1 and depth 1 stays 1.
        const Matrix remapped = MatrixMultiply(projection, DepthRemap);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&remapped.m[0][0]);
        appliedProjection = projection;
    }
    if (!transformsApplied || std::memcmp(&world, &appliedWorld, sizeof world) != 0 || std::memcmp(&view, &appliedView, sizeof view) != 0) {
        // OpenGL holds world and view as one matrix, so a change in either means multiplying
        // again, world first.
        const Matrix modelView = MatrixMultiply(world, view);
        glMatrixMode(GL_MODELVIEW);
        // The device's matrices multiply row vectors and are stored by rows, which is the same
        // memory layout as OpenGL's column vectors stored by columns; no transpose is needed.
        glLoadMatrixf(&modelView.m[0][0]);
        appliedWorld = world;
        appliedView = view;
    }
    transformsApplied = true;
}

void GLDevice::ApplyTexture() {
    // The cast is unchecked, so the texture set on this device must be a GLTexture, as
    // CreateTextureFromFile makes.
    GLTexture* texture = static_cast<GLTexture*>(GetTexture());
    if (texture == nullptr) {
        if (texturing) {
            glDisable(GL_TEXTURE_2D);
            texturing = false;
        }
        // Changes to the stage states wait until a texture is set again; the comparison below then
        // finds them.
        return;
    }
    if (!texturing) {
        glEnable(GL_TEXTURE_2D);
        texturing = true;
    }
    if (boundTexture != texture->GetName()) {
        glBindTexture(GL_TEXTURE_2D, texture->GetName());
        boundTexture = texture->GetName();
    }
    // OpenGL keeps wrapping and filters with each texture, the device with its sampler. They are
    // therefore handed to the texture on each textured draw, after it has been bound.
    texture->SetSampling(WrapMode(GetSamplerState(SamplerState::AddressU)), WrapMode(GetSamplerState(SamplerState::AddressV)),
                         MinFilter(GetSamplerState(SamplerState::MinFilter), GetSamplerState(SamplerState::MipFilter)),
                         GetSamplerState(SamplerState::MagFilter) == FilterLinear ? GL_LINEAR : GL_NEAREST);

    std::array<uint32_t, AppliedStageStateCount> stages;
    for (size_t i = 0; i < stages.size(); ++i) {
        stages[i] = GetTextureStageState(AppliedStageStates[i]);
    }
    if (stages != appliedStageStates) {
        SetCombiner(GL_COMBINE_RGB, GL_SRC0_RGB, GL_SRC1_RGB, stages[0], stages[1], stages[2]);
        SetCombiner(GL_COMBINE_ALPHA, GL_SRC0_ALPHA, GL_SRC1_ALPHA, stages[3], stages[4], stages[5]);
        appliedStageStates = stages;
    }
}

// Points OpenGL at the vertices from firstVertex on; lowest and highest count from there. It
// returns false before touching OpenGL when the buffer or position is missing, firstVertex is
// negative or the range is too long. With firstVertex 4, highest 3 and a stride of 24, the buffer
// needs (4 + 3 + 1) * 24 = 192 bytes.
bool GLDevice::SetVertexArrays(int64_t firstVertex, uint32_t lowest, uint32_t highest) {
    const VertexBuffer* buffer = GetStreamSource();
    const uint32_t stride = GetStreamStride();
    const uint32_t format = GetVertexFormat();
    if (buffer == nullptr || firstVertex < 0 || (format & VertexPosition) == 0 ||
        (static_cast<uint64_t>(firstVertex) + highest + 1) * stride > buffer->GetLength()) {
        return false;
    }
    const uint8_t* vertices = buffer->GetData() + firstVertex * stride;
    // OpenGL keeps this address and reads the vertices during the draw, so the buffer must stay in
    // place until then.
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), vertices);
    // Steps through the members present: the colour lies at byte 12, the texture coordinates at 16
    // after a colour and at 12 without one.
    size_t offset = 3 * sizeof(float);

    if ((format & VertexDiffuse) != 0) {
        // Sized from zero so that each colour keeps its vertex's index; entries below lowest are
        // not converted, as the draw does not use them. The member keeps the array alive until the
        // draw reads it.
        colours.resize(highest + 1);
        for (uint32_t i = lowest; i <= highest; ++i) {
            Colour colour;
            std::memcpy(&colour, vertices + i * stride + offset, sizeof colour);
            // 0x80FF4020 becomes 0x802040FF, which a little-endian machine stores as the bytes FF
            // 40 20 80: red, green, blue, alpha.
            colours[i] = ToOpenGLColour(colour);
        }
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colours.data());
        offset += sizeof(Colour);
    } else {
        glDisableClientState(GL_COLOR_ARRAY);
        // White leaves a texture's colours unchanged when they are modulated with the vertex
        // colour.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }

    if ((format & VertexTexture) != 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), vertices + offset);
    } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    return true;
}

// Must directly follow a successful SetVertexArrays, whose arrays it reads. Null indices draw the
// vertices in order from the first.
void GLDevice::Draw(PrimitiveType type, uint32_t vertexCount, const uint16_t* indices) {
    ApplyViewport();
    ApplyRenderStates();
    ApplyTransforms();
    ApplyTexture();
    if (indices != nullptr) {
        glDrawElements(PrimitiveMode(type), static_cast<GLsizei>(vertexCount), GL_UNSIGNED_SHORT, indices);
    } else {
        glDrawArrays(PrimitiveMode(type), 0, static_cast<GLsizei>(vertexCount));
    }
}

}  // namespace Platform
