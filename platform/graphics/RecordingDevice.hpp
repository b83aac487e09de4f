#pragma once

#include "platform/graphics/DeviceRecording.hpp"
#include "platform/graphics/GraphicsDevice.hpp"

#include <memory>

namespace Platform {

// A device that draws nothing and keeps every call, with the states each draw used, for tests
// and headless runs. It keeps the frame being drawn and the last presented one, so its memory
// does not grow with the number of frames. Its device tests, resets and presents report what
// a test sets.
class RecordingDevice : public GraphicsDevice {
public:
    explicit RecordingDevice(const PresentParameters& parameters);

    DeviceStatus TestCooperativeLevel() override { return status; }
    bool Reset(const PresentParameters& parameters) override;
    PresentResult Present() override;

    void BeginScene() override { Record(DeviceCall::BeginScene); }
    void EndScene() override { Record(DeviceCall::EndScene); }
    void Clear(uint32_t flags, Colour colour, float z, uint32_t stencil) override;

    void DrawIndexedPrimitive(PrimitiveType type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount, uint32_t startIndex,
                              uint32_t primitiveCount) override;
    void DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount) override;

    // The texture knows its size; it is null like any other when the image cannot be decoded.
    std::unique_ptr<Texture> CreateTextureFromFile(const std::string& path) override;
    std::unique_ptr<Font> CreateFont(const FontDescription& description) override;

    // The calls since the last Present, and those up to it.
    const FrameRecording& CurrentFrame() const { return recording->current; }
    const FrameRecording& PresentedFrame() const { return recording->presented; }
    // Textures and fonts made by this device and not yet deleted.
    int32_t GetLiveTextureCount() const { return recording->liveTextures; }
    int32_t GetLiveFontCount() const { return recording->liveFonts; }

    // What later device tests, presents and resets report.
    void SetStatus(DeviceStatus newStatus) { status = newStatus; }
    void SetPresentResult(PresentResult result) { presentResult = result; }
    void SetResetSucceeds(bool succeeds) { resetSucceeds = succeeds; }

private:
    void Record(DeviceCall call) { recording->current.calls.push_back(call); }
    // Records a draw of count vertices, the vertex of step i being vertexIndex(i).
    template <typename VertexIndex>
    void RecordDraw(PrimitiveType type, uint32_t primitiveCount, uint32_t count, VertexIndex vertexIndex);

    std::shared_ptr<DeviceRecording> recording = std::make_shared<DeviceRecording>();
    DeviceStatus status = DeviceStatus::Ok;
    PresentResult presentResult = PresentResult::Ok;
    bool resetSucceeds = true;
};

}  // namespace Platform
