/*
 * Stands in for a drawing device by writing its calls, with copies of the vertices and states they
 * used, into a shared DeviceRecording. Calls gather in its current frame until Present moves them
 * to the presented one. The textures and fonts made here hold the same recording: they count
 * themselves in and out of it, and a font adds its text to the current frame without going through
 * the device.
 */
#include "platform/graphics/RecordingDevice.hpp"

#include "platform/graphics/FontFaces.hpp"
#include "platform/graphics/ImageFile.hpp"

#include <utility>

namespace Platform {
namespace {

class RecordingTexture : public Texture {
public:
    // Shares ownership of the recording, so the destructor can still lower the count after the
    // device is gone. The constructor body needs this->, because the parameter of the same name
    // has been moved from and is null by then.
    RecordingTexture(uint32_t width, uint32_t height, std::shared_ptr<DeviceRecording> recording)
        : Texture(width, height), recording(std::move(recording)) {
        ++this->recording->liveTextures;
    }
    ~RecordingTexture() override { --recording->liveTextures; }

private:
    std::shared_ptr<DeviceRecording> recording;
};

class RecordingFont : public Font {
public:
    RecordingFont(const FontDescription& description, std::shared_ptr<DeviceRecording> recording)
        : description(description), recording(std::move(recording)) {
        ++this->recording->liveFonts;
    }
    ~RecordingFont() override { --recording->liveFonts; }

    // The text is copied into a string of its own, since the caller's characters may be gone when
    // the recording is read. The font description goes with it, so the entry stays complete after
    // the font is deleted.
    void DrawText(std::string_view text, const TextRectangle& rectangle, uint32_t flags, Colour colour) override {
        recording->current.calls.push_back(DeviceCall::DrawText);
        recording->current.texts.push_back({std::string(text), rectangle, flags, colour, description});
    }
    void OnLostDevice() override {}
    void OnResetDevice() override {}

private:
    FontDescription description;
    std::shared_ptr<DeviceRecording> recording;
};

}  // namespace

RecordingDevice::RecordingDevice(const PresentParameters& parameters) : GraphicsDevice(parameters) {}

// The attempt is recorded even when it is set to fail, but the device takes over the new
// parameters only on success.
bool RecordingDevice::Reset(const PresentParameters& parameters) {
    Record(DeviceCall::Reset);
    recording->current.resets.push_back(parameters);
    if (!resetSucceeds) {
        return false;
    }
    TakePresentParameters(parameters);
    return true;
}

// Present is recorded before the swap, so it is the last call of the frame it ends. The frame
// moves on whatever presentResult says. The swap puts the older presented frame into current,
// which is why current must be cleared afterwards.
PresentResult RecordingDevice::Present() {
    Record(DeviceCall::Present);
    std::swap(recording->current, recording->presented);
    recording->current.Clear();
    return presentResult;
}

void RecordingDevice::Clear(uint32_t flags, Colour colour, float z, uint32_t) {
    Record(DeviceCall::Clear);
    recording->current.clears.push_back({GetViewport(), flags, colour, z});
}

// Indices are resolved here, so the recording holds plain vertices in drawing order and needs no
// index buffer. With baseVertex 4, an index of 2 copies vertex 6. A draw without an index buffer,
// or reaching past its end, leaves no trace in the frame: of 6 indices, a start of 3 with a count
// of 3 passes and a start of 4 is dropped.
void RecordingDevice::DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t, uint32_t, uint32_t startIndex,
                                           uint32_t primitiveCount) {
    const IndexBuffer* indexBuffer = GetIndices();
    const uint32_t count = VertexCountOf(type, primitiveCount);
    if (indexBuffer == nullptr || startIndex + count > indexBuffer->GetCount()) {
        return;
    }
    const uint16_t* indices = indexBuffer->GetData() + startIndex;
    RecordDraw(type, primitiveCount, count, [&](uint32_t i) { return static_cast<int64_t>(baseVertex) + indices[i]; });
}

void RecordingDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) {
    RecordDraw(type, primitiveCount, VertexCountOf(type, primitiveCount), [&](uint32_t i) { return static_cast<int64_t>(startVertex) + i; });
}

// Copies the vertices first and records the call only once all of them proved to lie inside the
// buffer. The copy keeps the draw as it was even if the buffer is refilled later in the frame.
template <typename VertexIndex>
void RecordingDevice::RecordDraw(PrimitiveType type, uint32_t primitiveCount, uint32_t count, VertexIndex vertexIndex) {
    const VertexBuffer* buffer = GetStreamSource();
    const uint32_t stride = GetStreamStride();
    if (buffer == nullptr || stride == 0) {
        return;
    }
    FrameRecording& frame = recording->current;
    const size_t firstByte = frame.vertexBytes.size();
    for (uint32_t i = 0; i < count; ++i) {
        const int64_t index = vertexIndex(i);
        // The index is 64 bits wide, so a negative baseVertex shows up as a negative index instead
        // of wrapping round. With a stride of 20 and a buffer of 80 bytes, index 3 ends at 80 and
        // passes; index 4 would end at 100 and fails.
        if (index < 0 || (index + 1) * stride > buffer->GetLength()) {
            // Takes back the vertices already copied, so that a rejected draw leaves no stray
            // bytes.
            frame.vertexBytes.resize(firstByte);
            return;
        }
        const uint8_t* vertex = buffer->GetData() + index * stride;
        frame.vertexBytes.insert(frame.vertexBytes.end(), vertex, vertex + stride);
    }
    frame.calls.push_back(DeviceCall::Draw);
    frame.draws.push_back({
        type,
        primitiveCount,
        GetVertexFormat(),
        GetTexture(),
        GetTransform(TransformState::World),
        GetTransform(TransformState::View),
        GetTransform(TransformState::Projection),
        GetViewport(),
        GetRenderState(RenderState::AlphaBlendEnable),
        GetRenderState(RenderState::SourceBlend),
        GetRenderState(RenderState::DestinationBlend),
        GetRenderState(RenderState::BlendOperation),
        GetRenderState(RenderState::ZEnable),
        GetRenderState(RenderState::CullMode),
        GetTextureStageState(TextureStageState::ColourOperation),
        GetTextureStageState(TextureStageState::AlphaOperation),
        GetSamplerState(SamplerState::AddressU),
        GetSamplerState(SamplerState::AddressV),
        firstByte,
        count,
        stride,
    });
}

// The file is decoded for its size and to find out whether it can be; the pixels are dropped on
// return.
std::unique_ptr<Texture> RecordingDevice::CreateTextureFromFile(const std::string& path) {
    Image image;
    if (!LoadImageFile(path, image)) {
        return nullptr;
    }
    return std::make_unique<RecordingTexture>(image.width, image.height, recording);
}

std::unique_ptr<Font> RecordingDevice::CreateFont(const FontDescription& description) {
    if (FindFontFile(description.faceName, description.weight, description.italic).empty()) {
        return nullptr;
    }
    return std::make_unique<RecordingFont>(description, recording);
}

}  // namespace Platform
