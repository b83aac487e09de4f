/*
 * Runs a GraphicsManager on a recording device and checks what reached that device: calls, clears,
 * draws, resets and states. Sprites get colours of their own, so the list of drawn colours tells
 * both which were drawn and in what order. The fixture has already started the system windowed at
 * 1600 x 900, so the loading frame counts as presented until a test renders. PresentedFrame is the
 * last finished frame and CurrentFrame holds the calls made since, which is why resets outside
 * Render are looked up there. The last test does without the fixture because its start has to
 * fail.
 */
#include "GraphicsTestSupport.hpp"

#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/MessageDispatcher.hpp"
#include "platform/window/WindowEvent.hpp"
#include "presentation/graphics/Camera.hpp"
#include "presentation/graphics/GraphicsManager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace Platform;

// Copies the menu messages it receives into a list of the test, so that they can be checked after
// the listener has been handed to the dispatcher.
class MenuMessageLog : public MessageListener {
public:
    explicit MenuMessageLog(std::vector<MenuMessage>& log) : log(log) {}
    // The cast is unchecked, so this listener may be registered for MenuMessageType only. Storing
    // a copy keeps the entry valid whatever becomes of the sender's message.
    void OnMessage(const Message* message) override { log.push_back(*static_cast<const MenuMessage*>(message)); }

private:
    std::vector<MenuMessage>& log;
};

class GraphicsManagerTest : public GraphicsSystemTest {
protected:
    // A visible object with a one-frame sprite drawn in its own colour, in the sprite list.
    SpriteRenderer* AddSprite(const std::string& name, Colour colour, Vec3 at = {}) {
        // The renderer joins none of the graphics system's lists here; a test adds it as
        // background, sprite or overlay, or as several of them.
        SpriteRenderer* renderer = AddRenderer(MakeObject(name, at), device);
        renderer->AddSprite(new Sprite(nullptr, name, 0, 0, 1, 0.1f, "idle"));
        renderer->GetColorRef() = colour;
        renderer->Initialize();
        return renderer;
    }

    // The colours of the sprites the last presented frame drew, in order.
    std::vector<Colour> DrawnColours() const {
        // The first vertex stands for the whole draw. After a skipped frame this still gives the
        // colours of the frame before it.
        const FrameRecording& frame = device->PresentedFrame();
        std::vector<Colour> colours;
        for (const DrawRecord& draw : frame.draws) {
            colours.push_back(frame.TexturedVertexOf(draw, 0).colour);
        }
        return colours;
    }

};

TEST_F(GraphicsManagerTest, StartShowsTheLoadingTextAndLeavesTheDeviceReadyForSprites) {
    const FrameRecording& loading = device->PresentedFrame();
    EXPECT_EQ(loading.calls, (std::vector<DeviceCall>{DeviceCall::Clear, DeviceCall::BeginScene, DeviceCall::DrawText, DeviceCall::EndScene, DeviceCall::Present}));
    EXPECT_EQ(loading.clears[0].colour, 0xFF000000u);
    ASSERT_EQ(loading.texts.size(), 1u);
    EXPECT_EQ(loading.texts[0].text, "LOADING QUORRIN...");
    EXPECT_EQ(loading.texts[0].flags, DrawTextCentre | DrawTextVerticalCentre);
    EXPECT_EQ(loading.texts[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(loading.texts[0].rectangle.right, 1600);
    EXPECT_EQ(loading.texts[0].rectangle.bottom, 900);
    EXPECT_EQ(loading.texts[0].font.faceName, "Arial");
    EXPECT_EQ(device->GetLiveFontCount(), 1);

    EXPECT_EQ(device->GetPresentParameters().backBufferWidth, 1600u);
    EXPECT_TRUE(device->GetPresentParameters().windowed);
    EXPECT_EQ(device->GetRenderState(RenderState::Lighting), 0u);
    // Source alpha against its inverse is the usual transparency: a pixel with alpha 0.25 adds a
    // quarter of its colour and keeps three quarters of what lies behind it.
    EXPECT_EQ(device->GetRenderState(RenderState::SourceBlend), BlendSourceAlpha);
    EXPECT_EQ(device->GetRenderState(RenderState::DestinationBlend), BlendInverseSourceAlpha);
    EXPECT_EQ(device->GetRenderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(device->GetSamplerState(SamplerState::MinFilter), FilterLinear);
    EXPECT_EQ(device->GetTextureStageState(TextureStageState::AlphaOperation), OperationSelectArgument1);
}

TEST_F(GraphicsManagerTest, FrameClearsWindowAndPictureThenDrawsBackgroundsSpritesAndOverlaysInOrder) {
    SpriteRenderer* sprite = AddSprite("sprite", 0xFF000002);
    SpriteRenderer* background = AddSprite("background", 0xFF000001);
    SpriteRenderer* overlay = AddSprite("overlay", 0xFF000003);
    SpriteRenderer* hidden = AddSprite("hidden", 0xFF000004);
    SpriteRenderer* disabled = AddSprite("disabled", 0xFF000005);
    hidden->GetOwner()->Hide();
    disabled->enabled = false;
    // The overlay is added first and the backgrounds last, so the expected order can only come
    // from the kind of list, not from the order of the calls.
    graphics->AddOverlaySprite(overlay);
    graphics->AddSprite(sprite);
    graphics->AddSprite(hidden);
    graphics->AddBackground(disabled);
    graphics->AddBackground(background);
    // Listed twice, drawn twice.
    graphics->AddSprite(sprite);

    graphics->Render();

    // The hidden sprite (4) and the disabled background (5) are missing, while the sprite listed
    // twice gives 2 twice.
    EXPECT_EQ(DrawnColours(), (std::vector<Colour>{0xFF000001, 0xFF000002, 0xFF000002, 0xFF000003}));
    const FrameRecording& frame = device->PresentedFrame();
    EXPECT_EQ(frame.calls.front(), DeviceCall::Clear);
    // The first clear covers the whole back buffer, the second only the picture, in the camera's
    // colour.
    ASSERT_EQ(frame.clears.size(), 2u);
    EXPECT_EQ(frame.clears[0].viewport.width, 1600u);
    EXPECT_EQ(frame.clears[0].viewport.height, 900u);
    // Windowed, the picture is the whole back buffer, also where the screen (1024 x 768 under the
    // dummy video driver) cuts the window smaller.
    EXPECT_EQ(frame.clears[1].viewport.width, 1600u);
    EXPECT_EQ(frame.clears[1].viewport.height, 900u);
    EXPECT_EQ(frame.clears[1].colour, Camera::DefaultClearColour);
    // Without a depth test the order of the draws alone decides what is in front.
    EXPECT_EQ(frame.draws[0].zEnable, 0u);
    EXPECT_EQ(frame.draws[0].cullMode, CullNone);

    // One call takes out one entry, so the sprite listed twice is still drawn once.
    graphics->RemoveSprite(sprite);
    graphics->Render();
    EXPECT_EQ(DrawnColours(), (std::vector<Colour>{0xFF000001, 0xFF000002, 0xFF000003}));
}

TEST_F(GraphicsManagerTest, SpritesAreDrawnOnlyInsideTheCullingWindowAroundTheCamera) {
    graphics->GetMainCamera()->SetPosition(10.0f, 5.0f, -35.0f);
    // Offsets from the camera at (10, 5) put the limits between 65 and 65.5 units sideways and
    // between 36 and 36.5 up or down: 75 - 10 = 65 is drawn, 75.5 - 10 = 65.5 is not; 41 - 5 = 36
    // is drawn, -31.5 - 5 = -36.5 is not. Depth does not count, as the case at z 900 shows.
    const struct {
        Vec3 at;
        bool drawn;
    } cases[] = {
        {{75.0f, 5.0f, 0.0f}, true},  {{-55.0f, 41.0f, 0.0f}, true}, {{75.5f, 5.0f, 0.0f}, false},
        {{10.0f, -31.5f, 0.0f}, false}, {{10.0f, 5.0f, 900.0f}, true},
    };
    std::vector<Colour> expected;
    Colour colour = 0xFF000000;
    for (const auto& test : cases) {
        // The colour goes up before use, so the five cases get 1 to 5 in the low byte and 1, 2 and
        // 5 are expected.
        graphics->AddSprite(AddSprite("sprite", ++colour, test.at));
        if (test.drawn) {
            expected.push_back(colour);
        }
        // The bounds query has to agree with what Render draws.
        EXPECT_EQ(graphics->IsInBoundsVec(test.at.x, test.at.y, test.at.z), test.drawn);
    }
    // Overlays are never culled.
    graphics->AddOverlaySprite(AddSprite("far overlay", 0xFF0000FF, {500.0f, 500.0f, 0.0f}));
    expected.push_back(0xFF0000FF);

    graphics->Render();

    EXPECT_EQ(DrawnColours(), expected);
}

TEST_F(GraphicsManagerTest, OnlySpritesNearTheCameraAnimateWhileFarOnesStillFollowTheirObjects) {
    // An x of 49.5 still animates while -50 and 50 do not, a narrower range than the 65 units
    // within which sprites are drawn.
    SpriteRenderer* near = AddRenderer(MakeObject("near", {49.5f, 0.0f, 0.0f}), device);
    SpriteRenderer* far = AddRenderer(MakeObject("far", {-50.0f, 0.0f, 0.0f}), device);
    SpriteRenderer* farTile = AddRenderer(MakeObject("tile", {50.0f, 0.0f, 0.0f}), device);
    farTile->ToggleTileMode();
    for (SpriteRenderer* renderer : {near, far, farTile}) {
        renderer->AddSprite(new Sprite(nullptr, "sheet", 0, 3, 4, 0.1f, "idle"));
        renderer->Initialize();
        graphics->AddSprite(renderer);
        // Moved after Initialize, so a y of 3 in a world matrix proves that Update rebuilt it.
        renderer->GetOwner()->GetTransform()->Translation.y = 3.0f;
    }

    // The step equals the 0.1 given to the sprites, which takes the near one from frame 0 to frame
    // 1.
    graphics->Update(0.1f);

    EXPECT_EQ(near->GetCurrentSprite()->GetCurrentFrame(), 1u);
    EXPECT_EQ(far->GetCurrentSprite()->GetCurrentFrame(), 0u);
    EXPECT_EQ(farTile->GetCurrentSprite()->GetCurrentFrame(), 0u);
    EXPECT_EQ(far->GetWorldMatrix().m[3][1], 3.0f);
    // A far sprite in tile mode is not even moved: its matrix keeps the y from before.
    EXPECT_EQ(farTile->GetWorldMatrix().m[3][1], 0.0f);
}

TEST_F(GraphicsManagerTest, WhilePausedSpritesAreStillDrawn) {
    graphics->AddBackground(AddSprite("background", 0xFF000001));
    graphics->AddSprite(AddSprite("sprite", 0xFF000002));
    graphics->AddOverlaySprite(AddSprite("overlay", 0xFF000003));
    // This flag is global; the fixture's TearDown clears it for the next test.
    Paused = true;

    graphics->Render();

    EXPECT_EQ(DrawnColours(), (std::vector<Colour>{0xFF000001, 0xFF000002, 0xFF000003}));
}

// CheckDevice returns true when the frame has to be skipped. A device that is ready to be reset is
// reset on the spot, and the frame goes on.
TEST_F(GraphicsManagerTest, FrameStartDeviceTestSkipsLostFramesResetsAndReportsFatalErrors) {
    device->SetStatus(DeviceStatus::Ok);
    EXPECT_FALSE(graphics->CheckDevice());
    device->SetStatus(DeviceStatus::Lost);
    EXPECT_TRUE(graphics->CheckDevice());

    device->SetStatus(DeviceStatus::NotReset);
    EXPECT_FALSE(graphics->CheckDevice());
    ASSERT_EQ(device->CurrentFrame().resets.size(), 1u);
    EXPECT_EQ(device->CurrentFrame().resets[0].backBufferWidth, 1600u);
    EXPECT_TRUE(messages.empty());

    WindowEvent event;
    // Empties the queue of events left from the start, so that the next one read comes from the
    // fatal error.
    while (PeekWindowEvent(event)) {
    }
    device->SetStatus(DeviceStatus::DriverInternalError);
    EXPECT_TRUE(graphics->CheckDevice());
    EXPECT_EQ(messages, std::vector<std::string>{"FATAL INTERNAL ERROR DETECTED.\n APPLICATION QUITTING"});
    ASSERT_TRUE(PeekWindowEvent(event));
    EXPECT_EQ(event.kind, WindowEventKind::Quit);
}

TEST_F(GraphicsManagerTest, LostPresentSkipsFramesUntilTheDeviceCanBeReset) {
    graphics->AddSprite(AddSprite("sprite", 0xFF000002));
    device->SetPresentResult(PresentResult::DeviceLost);
    graphics->Render();
    device->SetPresentResult(PresentResult::Ok);

    device->SetStatus(DeviceStatus::Lost);
    graphics->Render();
    // The lost frame made no device call at all.
    EXPECT_TRUE(device->CurrentFrame().calls.empty());

    device->SetStatus(DeviceStatus::NotReset);
    device->SetResetSucceeds(false);
    graphics->Render();
    EXPECT_EQ(messages, std::vector<std::string>{"FAILED TO RESET DEVICE"});
    // The failed reset is reported but does not end the frame: Reset is its first call and the
    // sprite is drawn after it.
    EXPECT_EQ(device->PresentedFrame().calls.front(), DeviceCall::Reset);
    EXPECT_EQ(DrawnColours(), std::vector<Colour>{0xFF000002});
}

TEST_F(GraphicsManagerTest, DeviceLostDuringGameplayOpensThePauseMenuOnce) {
    std::vector<MenuMessage> sent;
    MessageDispatcher::Instance->Register(MenuMessageType, new MenuMessageLog(sent));
    graphics->GetMainCamera()->SetPosition(4.0f, 5.0f, -35.0f);
    // Only gameplay is interrupted by a lost device; the end of the test checks that the menu
    // state sends and pauses nothing.
    GameState = GameplayState;

    graphics->OnLostDevice();
    // The game is already paused by now, so the second loss adds no messages.
    graphics->OnLostDevice();

    ASSERT_EQ(sent.size(), 2u);
    // The menu is moved to the camera's place before it opens.
    EXPECT_EQ(sent[0].subtype, MenuMessage::MoveTo);
    EXPECT_EQ(sent[0].x, 4.0f);
    EXPECT_EQ(sent[0].y, 5.0f);
    EXPECT_EQ(sent[1].subtype, MenuMessage::Open);
    EXPECT_TRUE(Paused);
    // The reset does not resume the game: the pause menu does.
    graphics->OnResetDevice();
    EXPECT_TRUE(Paused);

    GameState = MenuState;
    Paused = false;
    graphics->OnLostDevice();
    EXPECT_EQ(sent.size(), 2u);
    EXPECT_FALSE(Paused);
}

TEST_F(GraphicsManagerTest, ResolutionChangeWhileWindowedPassesThroughFullscreen) {
    // This is the mode already in use, so nothing is reset.
    graphics->SetResolution(WindowedResolution);
    EXPECT_TRUE(device->CurrentFrame().resets.empty());

    graphics->SetResolution(0);

    const std::vector<PresentParameters>& resets = device->CurrentFrame().resets;
    // The first reset goes fullscreen and the second returns to a window at the new size, 800 x
    // 600 for row 0.
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_FALSE(resets[0].windowed);
    EXPECT_EQ(resets[0].backBufferFormat, BackBufferFormat::X8R8G8B8);
    EXPECT_TRUE(resets[1].windowed);
    EXPECT_EQ(resets[1].backBufferWidth, 800u);
    EXPECT_EQ(resets[1].backBufferHeight, 600u);
    EXPECT_EQ(graphics->GetScreenResolution(), 0);
    EXPECT_EQ(graphics->GetWindow().GetWidth(), 800u);
}

TEST_F(GraphicsManagerTest, ModeSwitchKeepsTheCameraWhereItWas) {
    // A position off the whole units, compared exactly below, would show any rounding on the way
    // through the switch.
    graphics->GetMainCamera()->SetPosition(1.03f, 2.0f, -35.0f);

    graphics->GetWindow().ToggleFullscreen();

    EXPECT_TRUE(graphics->fullscreen);
    EXPECT_FALSE(device->GetPresentParameters().windowed);
    EXPECT_EQ(graphics->GetMainCamera()->GetPosition().x, 1.03f);
}

TEST_F(GraphicsManagerTest, WallImageMovesToTheFrontOfTheOverlays) {
    SpriteRenderer* first = AddSprite("Prompt", 0xFF000001);
    SpriteRenderer* second = AddSprite("Bar", 0xFF000002);
    SpriteRenderer* wall = AddSprite("WallImage", 0xFF000003);
    for (SpriteRenderer* overlay : {first, second, wall}) {
        graphics->AddOverlaySprite(overlay);
    }

    graphics->BringWallImageToFront();
    // The wall image and the first entry have changed places; shifting the others back would have
    // given wall, first, second.
    EXPECT_EQ(graphics->GetOverlaySprites(), (std::vector<SpriteRenderer*>{wall, second, first}));

    graphics->RemoveOverlaySprite(wall);
    // With no wall image in the list the order stays as it is.
    graphics->BringWallImageToFront();
    EXPECT_EQ(graphics->GetOverlaySprites(), (std::vector<SpriteRenderer*>{second, first}));
}

TEST_F(GraphicsManagerTest, WindowActivationPausesAndResumesAndReappliesTheMode) {
    DispatchWindowEvent({WindowEventKind::Deactivate});
    EXPECT_TRUE(graphics->IsPaused());

    DispatchWindowEvent({WindowEventKind::Activate});
    EXPECT_FALSE(graphics->IsPaused());
    // Activation applies the mode again with one reset. Minimise and restore below only pause and
    // resume, so the count stays at one.
    ASSERT_EQ(device->CurrentFrame().resets.size(), 1u);
    EXPECT_TRUE(device->CurrentFrame().resets[0].windowed);

    DispatchWindowEvent({WindowEventKind::Minimise});
    EXPECT_TRUE(graphics->IsPaused());
    DispatchWindowEvent({WindowEventKind::Restore});
    EXPECT_FALSE(graphics->IsPaused());
    EXPECT_EQ(device->CurrentFrame().resets.size(), 1u);
}

TEST_F(GraphicsManagerTest, RenderersLeaveTheListsWhenTheirObjectsGo) {
    SpriteRenderer* renderer = AddSprite("sprite", 0xFF000002);
    graphics->AddSprite(renderer);
    graphics->AddBackground(renderer);
    graphics->AddOverlaySprite(renderer);
    IEntity* object = renderer->GetOwner();

    // Taken off the fixture's list first, or TearDown would destroy the object a second time.
    objects.erase(std::find(objects.begin(), objects.end(), object));
    // The object was built in pool memory with placement new, so its destructor is called by hand
    // before the memory goes back to the pool.
    object->~IEntity();
    FreeEntity(object);

    EXPECT_TRUE(graphics->GetSprites().empty());
    EXPECT_TRUE(graphics->GetBackgrounds().empty());
    EXPECT_TRUE(graphics->GetOverlaySprites().empty());
}

TEST_F(GraphicsManagerTest, AMainCameraDestroyedWithItsObjectIsForgotten) {
    IEntity* object = MakeObject("Camera");
    auto* camera = new Camera(object);
    object->AddComponent(ComponentType::Camera, camera);
    camera->SetClearColor(0xFFADD8E6);
    graphics->SetMainCamera(camera);
    ASSERT_EQ(graphics->GetMainCamera(), camera);

    objects.erase(std::find(objects.begin(), objects.end(), object));
    object->~IEntity();
    FreeEntity(object);

    // A main camera with the default clear colour is there again, and the Render below needs no
    // new SetMainCamera call.
    EXPECT_EQ(graphics->GetMainCamera()->GetClearColor(), Camera::DefaultClearColour);
    graphics->Render();
}

TEST_F(GraphicsManagerTest, DebugDrawingBuildsTheShapesWorldMatrix) {
    IEntity* object = MakeObject("body", {3.0f, 4.0f, 5.0f});
    Transform& transform = *object->GetTransform();
    transform.WorldScale = {2.0f, 4.0f, 1.0f};

    graphics->DebugDrawBox(transform, 6.0f, 8.0f);
    // The box size is divided by the world scale: 6 / 2 = 3 wide and 8 / 4 = 2 high. Row 3 of the
    // matrix holds the position.
    EXPECT_EQ(graphics->GetDebugWorldMatrix().m[0][0], 3.0f);
    EXPECT_EQ(graphics->GetDebugWorldMatrix().m[1][1], 2.0f);
    EXPECT_EQ(graphics->GetDebugWorldMatrix().m[3][0], 3.0f);

    transform.Scale = {1.0f, 2.0f, 1.0f};
    graphics->DebugDrawCircle(transform, 1.5f);
    // The circle's diameter, 2 x 1.5 = 3, is divided by Scale, not WorldScale: 3 / 1 = 3 and 3 / 2
    // = 1.5.
    EXPECT_EQ(graphics->GetDebugWorldMatrix().m[0][0], 3.0f);
    EXPECT_EQ(graphics->GetDebugWorldMatrix().m[1][1], 1.5f);
    EXPECT_EQ(graphics->GetDebugWorldMatrix().m[3][2], 5.0f);
}

// Window failures at start: the video system cannot start, so the class cannot be "registered".
TEST(GraphicsManagerStart, WindowThatCannotBeMadeFailsTheStartWithItsMessage) {
    std::vector<std::string> messages;
    SetMessageBoxSink([&](const char* text, const char*) { messages.push_back(text); });
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedDriver = driver != nullptr ? driver : "";
    setenv("SDL_VIDEODRIVER", "no such driver", 1);
    GraphicsManager graphics(4, "Quorrin", nullptr, 0xFF808080, true);
    const bool started = graphics.Initialize();
    // The environment belongs to the whole process, so it is restored before anything is checked.
    // A variable that was not set is removed again rather than left empty.
    if (driver != nullptr) {
        setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    // The sink refers to the local list and must not outlive it.
    SetMessageBoxSink(nullptr);

    EXPECT_FALSE(started);
    EXPECT_EQ(messages, std::vector<std::string>{"Failed to register window class"});
    EXPECT_EQ(graphics.GetDevice(), nullptr);
    // After a failed start there is no device, and Render, CheckDevice and Shutdown still have to
    // return normally.
    graphics.Render();
    EXPECT_FALSE(graphics.CheckDevice());
    graphics.Shutdown();
}

}  // namespace
