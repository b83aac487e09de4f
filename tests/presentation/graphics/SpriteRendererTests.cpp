/*
 * Checks how a sprite renderer places, tints, files and animates the sprites of an object, and how
 * level tiles pick a frame and a turn from their neighbours. The first tests build an object, give
 * it a renderer on the recording device, and read the renderer's answers back. The tile tests add
 * a factory and a 3 by 3 level grid that reads the fixture's own cell array, so a test shapes the
 * level by writing that array. There the order matters: cells first, then the tiles, then the
 * random seed, and last Initialize, which does the joining.
 */
#include "GraphicsTestSupport.hpp"

#include "engine/factory/FactoryAccess.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/levels/LevelGrid.hpp"
#include "platform/os/Random.hpp"
#include "presentation/graphics/DX9_Font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace Platform;

class SpriteRendererTest : public GraphicsObjectsTest {
protected:
    // Renderers are given this device's address; it records draws and counts live textures, which
    // is what the tests below inspect.
    RecordingDevice device{{800, 600, BackBufferFormat::A8R8G8B8, true}};
};

TEST_F(SpriteRendererTest, StretchesItsObjectAndBuildsTheWorldMatrixFromTheTransform) {
    IEntity* object = MakeObject("Box", {10.0f, 20.0f, 0.0f});
    object->GetTransform()->Rotation.z = 90.0f;
    SpriteRenderer* renderer = AddRenderer(object, &device);
    renderer->XOffset = 1.0f;
    renderer->YOffset = -2.0f;

    // The link to the object and the stretch are in place before Initialize runs.
    EXPECT_EQ(object->sprite, renderer);
    EXPECT_FLOAT_EQ(object->GetTransform()->Scale.x, 1.02f);
    EXPECT_FLOAT_EQ(object->GetTransform()->Scale.y, 1.04f);
    // The turn and the offsets are set before this call, so the matrix read afterwards has to
    // contain them.
    ASSERT_TRUE(renderer->Initialize());
    // The quad's right edge (1, 0) is stretched, turned a quarter up and moved.
    const Matrix& world = renderer->GetWorldMatrix();
    // Vectors are rows here, so the first matrix row is where the x axis ends up: (1.02 cos 90,
    // 1.02 sin 90) = (0, 1.02). The second row is the y axis, (-1.04, 0). The tolerance is needed
    // because the cosine of 90 degrees is not exactly 0 in floats.
    EXPECT_NEAR(world.m[0][0], 0.0f, 1e-6f);
    EXPECT_NEAR(world.m[0][1], 1.02f, 1e-6f);
    EXPECT_NEAR(world.m[1][0], -1.04f, 1e-6f);
    // The offsets are added to the position as they are: 10 + 1 = 11 and 20 - 2 = 18. Had they
    // been turned with the quad, (1, -2) would become (2, 1) and give 12 and 21.
    EXPECT_FLOAT_EQ(world.m[3][0], 11.0f);
    EXPECT_FLOAT_EQ(world.m[3][1], 18.0f);
}

TEST_F(SpriteRendererTest, ColourIsPackedFromBytesAndAlphaAndReadBackOnTheSameScales) {
    const struct {
        // Red, green and blue run from 0 to 255 but alpha from 0 to 1; packed holds alpha, red,
        // green and blue from the high byte down. Values out of range are clamped, NaN becomes 0,
        // and the rest is rounded: 0.5 * 255 = 127.5 gives 0x80, 127.4 gives 0x7F.
        float red, green, blue, alpha;
        Colour packed;
    } cases[] = {
        {255.0f, 0.0f, 0.0f, 0.5f, 0x80FF0000},
        {300.0f, -5.0f, 127.4f, 2.0f, 0xFFFF007F},
        {0.0f, 128.0f, 255.0f, 0.0f, 0x000080FF},
        {NAN, 64.0f, NAN, NAN, 0x00004000},
    };
    SpriteRenderer* renderer = AddRenderer(MakeObject("Box"), &device);
    for (const auto& test : cases) {
        renderer->SetColor(test.red, test.green, test.blue, test.alpha);
        EXPECT_EQ(renderer->GetColorRef(), test.packed);
    }

    renderer->SetColor(255.0f, 0.0f, 0.0f, 0.5f);
    const Vec4 colour = renderer->GetColor();
    EXPECT_EQ(colour.x, 255.0f);
    EXPECT_EQ(colour.y, 0.0f);
    // Reading back starts from the stored byte, so alpha returns as 128 / 255 = 0.50196 and not as
    // the 0.5 that was set.
    EXPECT_NEAR(colour.w, 0.50196f, 1e-5f);
}

TEST_F(SpriteRendererTest, SpritesAreFiledOnceByStateName) {
    SpriteRenderer* renderer = AddRenderer(MakeObject("Claw"), &device);
    Sprite* open = new Sprite(nullptr, "Claw-Open.png", 0, 0, 1, 0.1f, "idle");
    renderer->AddSprite(open);
    // The state name is the key, not the file name: a second "idle" is refused with a message and
    // the first sprite stays.
    renderer->AddSprite(new Sprite(nullptr, "Claw-Other.png", 0, 0, 1, 0.1f, "idle"));
    renderer->AddSprite(new Sprite(nullptr, "Claw-Closed.png", 0, 0, 1, 0.1f, "Closed"));
    renderer->AddSprite(nullptr);

    // Exactly one message: the null sprite above is ignored silently.
    EXPECT_EQ(messages, std::vector<std::string>{"ERROR: SPRITE RENDERER WAS GIVEN idle TWICE."});
    EXPECT_EQ(renderer->GetCurrentSprite(), open);
    // No sprite is filed under "Opened", so the request leaves the current sprite in place instead
    // of leaving the renderer without one.
    renderer->ChangeSprite(std::string("Opened"));
    EXPECT_EQ(renderer->GetCurrentSprite(), open);
    renderer->ChangeSprite(Vorn::String("Closed"));
    EXPECT_TRUE(renderer->HasState("Closed"));
    EXPECT_EQ(renderer->GetCurrentSprite()->GetName(), Vorn::String("Claw-Closed.png"));
}

TEST_F(SpriteRendererTest, SpritesFromFilesOwnTheirTexturesAndAMissingFileDrawsUntextured) {
    SpriteRenderer* renderer = AddRenderer(MakeObject("Logo"), &device, "none");
    // The last argument decides whether the new sprite's state becomes the current one: "logo" is
    // only filed, while "missing" below is switched to.
    renderer->AddSpriteFromFile(SheetPath, 0, 15, 16, 0.1f, "logo", false);
    renderer->AddSpriteFromFile("Assets\\Textures\\NoSuchLogo.png", 0, 0, 1, 0.1f, "missing", true);
    // "missing" is already taken, so this sprite is dropped, here without a message. The live
    // texture count of 1 below shows that no second texture of the sheet stays behind.
    renderer->AddSpriteFromFile(SheetPath, 0, 0, 1, 0.1f, "missing", true);

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(device.GetLiveTextureCount(), 1);
    ASSERT_NE(renderer->GetCurrentSprite(), nullptr);
    // A file that cannot be loaded still yields a sprite that keeps its name and has a null
    // texture.
    EXPECT_EQ(renderer->GetCurrentSprite()->GetTexture(), nullptr);
    EXPECT_EQ(renderer->GetCurrentSprite()->GetName(), Vorn::String("Assets\\Textures\\NoSuchLogo.png"));

    renderer->ChangeSprite(std::string("logo"));
    EXPECT_NE(renderer->GetCurrentSprite()->GetTexture(), nullptr);
    // Releasing the renderer also frees the textures that its sprites own.
    renderer->Release();
    EXPECT_EQ(device.GetLiveTextureCount(), 0);
}

TEST_F(SpriteRendererTest, NoSpriteUnderTheCurrentStateSkipsUpdateAndDraw) {
    SpriteRenderer* renderer = AddRenderer(MakeObject("Empty"), &device, "idle");
    VertexBuffer quad{4 * sizeof(TexturedVertex), TexturedVertexFormat};
    IndexBuffer indices{6};

    // With no sprite filed under "idle" both calls have to return before they touch the null
    // current sprite; the empty draw list shows that nothing reached the device.
    renderer->Update(0.5f);
    renderer->Draw(quad, indices);

    EXPECT_EQ(renderer->GetCurrentSprite(), nullptr);
    EXPECT_TRUE(device.CurrentFrame().draws.empty());
}

TEST_F(SpriteRendererTest, WhilePausedOnlyMenusAndTextsAnimate) {
    IEntity* plain = MakeObject("Player");
    IEntity* text = MakeObject("Title");
    // Apart from their names, the two objects differ only in this font component.
    text->AddComponent(ComponentType::DX9_Font, new DX9_Font(text));
    SpriteRenderer* plainRenderer = AddRenderer(plain, &device);
    SpriteRenderer* textRenderer = AddRenderer(text, &device);
    // A frame lasts 0.1 s, so each update of 0.1 s below is enough for exactly one step.
    plainRenderer->AddSprite(new Sprite(nullptr, "a", 0, 3, 4, 0.1f, "idle"));
    textRenderer->AddSprite(new Sprite(nullptr, "b", 0, 3, 4, 0.1f, "idle"));

    Paused = true;
    plainRenderer->Update(0.1f);
    textRenderer->Update(0.1f);
    EXPECT_EQ(plainRenderer->GetCurrentSprite()->GetCurrentFrame(), 0u);
    EXPECT_EQ(textRenderer->GetCurrentSprite()->GetCurrentFrame(), 1u);

    Paused = false;
    plainRenderer->Update(0.1f);
    EXPECT_EQ(plainRenderer->GetCurrentSprite()->GetCurrentFrame(), 1u);
}

// A level grid of tiles and the objects on it, as level loading makes them: cell (row, column)
// counted from the top holds the tile at (2 column, 2 (height - 1 - row)).
class TileJoiningTest : public SpriteRendererTest {
protected:
    // Three by three is the smallest grid in which the middle cell has all four neighbours.
    static constexpr int32_t Width = 3;
    static constexpr int32_t Height = 3;

    void SetUp() override {
        SpriteRendererTest::SetUp();
        factory = std::make_unique<FactoryManager>(nullptr);
        LevelGrid& grid = factory->GetLevelGrid();
        grid.width = Width;
        grid.height = Height;
        grid.cellCount = Width * Height;
        // The grid refers to the fixture's array, so a later write to cells changes the level at
        // once.
        grid.liveCells = cells;
        // -1 stands for a cell without an object; TileAt puts the object's id there.
        grid.cellObjects.assign(static_cast<size_t>(Width * Height), -1);
    }

    void TearDown() override {
        // The base class cleans up first, while the factory still exists. The shared instance goes
        // last and its pointer is cleared, so the next test does not start with a dangling one.
        SpriteRendererTest::TearDown();
        factory.reset();
        delete FactoryAccess::Instance;
        FactoryAccess::Instance = nullptr;
    }

    // A paused 16-frame tile of the cell's kind at frame 0, registered with the factory and
    // the grid; not yet initialised.
    SpriteRenderer* TileAt(int32_t row, int32_t column) {
        // Rows count downwards but y grows upwards: row 0 lies at y = 2 * (3 - 1 - 0) = 4, and the
        // middle cell at (2, 2).
        IEntity* object = MakeObject("GameObject", {2.0f * static_cast<float>(column), 2.0f * static_cast<float>(Height - 1 - row), 0.0f});
        factory->AddObject(object);
        SpriteRenderer* renderer = AddRenderer(object, &device);
        renderer->AddSprite(new Sprite(nullptr, "Tile_Dirt.png", 0, 15, 16, 0.1f, "idle"));
        // Paused, so that only joining can change the frame, never the animation.
        renderer->GetCurrentSprite()->SetPaused(true);
        renderer->ToggleTileMode();
        // A second tile made for the same cell replaces the first one's id, which the tests that
        // call TileAt(1, 1) repeatedly rely on.
        factory->GetLevelGrid().cellObjects[static_cast<size_t>(row * Width + column)] = object->GetId();
        return renderer;
    }

    // The ids around the middle cell, which is of kind middle.
    void SetCells(int32_t middle, int32_t right, int32_t left, int32_t above, int32_t below) {
        // The four corner cells stay 0; only the cells beside, above and below the middle are set.
        std::fill(std::begin(cells), std::end(cells), 0);
        cells[1 * Width + 1] = middle;
        cells[1 * Width + 2] = right;
        cells[1 * Width + 0] = left;
        cells[0 * Width + 1] = above;
        cells[2 * Width + 1] = below;
    }

    // What the generator seeded with seed gives first; it is seeded again for the code under test.
    static std::vector<int> SeededRandoms(unsigned seed, int count) {
        Platform::srand(seed);
        std::vector<int> values;
        for (int i = 0; i < count; ++i) {
            values.push_back(Platform::rand());
        }
        Platform::srand(seed);
        return values;
    }

    int32_t cells[Width * Height] = {};
    std::unique_ptr<FactoryManager> factory;
};

TEST_F(TileJoiningTest, FrameAndTurnFollowTheMatchingNeighbours) {
    // Around a middle tile of kind 1: 1 where a neighbour matches.
    const struct {
        // One missing neighbour gives frames 1 to 7, two missing on adjoining sides 9 to 12, and
        // one match or none 13 or 14. A missing tile above needs no turn; missing on the left is
        // 90, below 180 and right -90 degrees.
        int32_t right, left, above, below;
        unsigned firstFrame;  // the frame is this plus rand() mod frameChoices
        int frameChoices;
        float turn;  // for the straight pieces: when the second rand() is odd
        float turnIfEven;
    } cases[] = {
        {0, 1, 1, 1, 1, 7, -90.0f, -90.0f},
        {1, 0, 1, 1, 1, 7, 90.0f, 90.0f},
        {1, 1, 1, 0, 1, 7, 180.0f, 180.0f},
        {1, 1, 0, 1, 1, 7, 0.0f, 0.0f},
        {1, 0, 1, 0, 9, 4, 180.0f, 180.0f},
        {1, 0, 0, 1, 9, 4, 90.0f, 90.0f},
        {0, 1, 0, 1, 9, 4, 0.0f, 0.0f},
        {0, 1, 1, 0, 9, 4, 270.0f, 270.0f},
        {1, 0, 0, 0, 13, 2, 90.0f, 90.0f},
        {0, 1, 0, 0, 13, 2, 270.0f, 270.0f},
        {0, 0, 1, 0, 13, 2, 180.0f, 180.0f},
        {0, 0, 0, 1, 13, 2, 0.0f, 0.0f},
        {0, 0, 0, 0, 13, 2, 0.0f, 0.0f},
        // Straight pieces: a corner frame is drawn and replaced by frame 15.
        {1, 1, 0, 0, 15, 1, 0.0f, 180.0f},
        {0, 0, 1, 1, 15, 1, 90.0f, 270.0f},
    };
    unsigned seed = 1;
    for (const auto& test : cases) {
        SetCells(1, test.right, test.left, test.above, test.below);
        SpriteRenderer* tile = TileAt(1, 1);
        // Seeded after the tile is made and directly before Initialize: any number drawn in
        // between would shift both expected values. Each case gets its own seed, starting from 2.
        const std::vector<int> randoms = SeededRandoms(++seed, 2);
        ASSERT_TRUE(tile->Initialize());

        const unsigned frame = test.firstFrame + static_cast<unsigned>(randoms[0] % test.frameChoices);
        const bool straight = test.firstFrame == 15;
        // Straight pieces spend the first number on the corner frame, so the second one decides
        // the turn: a row with matches right and left gets 0 when it is odd and 180 when it is
        // even.
        const float turn = !straight || randoms[1] % 2 == 1 ? test.turn : test.turnIfEven;
        const std::string sides = std::to_string(test.right) + std::to_string(test.left) + std::to_string(test.above) + std::to_string(test.below);
        EXPECT_EQ(tile->GetCurrentSprite()->GetCurrentFrame(), frame) << sides;
        EXPECT_EQ(tile->GetOwner()->GetTransform()->Rotation.z, turn) << sides;
        EXPECT_FLOAT_EQ(tile->GetWorldMatrix().m[3][0], 2.0f) << sides;
    }
}

TEST_F(TileJoiningTest, SurroundedTileKeepsItsFrameAndTurn) {
    SetCells(2, 2, 2, 2, 2);
    SpriteRenderer* tile = TileAt(1, 1);
    // Values that joining would not produce here, so that "left alone" can be told from "set to
    // 0".
    tile->GetCurrentSprite()->SetFrame(5);
    tile->GetOwner()->GetTransform()->Rotation.z = 45.0f;

    ASSERT_TRUE(tile->Initialize());

    EXPECT_EQ(tile->GetCurrentSprite()->GetCurrentFrame(), 5u);
    EXPECT_EQ(tile->GetOwner()->GetTransform()->Rotation.z, 45.0f);
}

TEST_F(TileJoiningTest, DebrisJoinsDirtBelowButNotOnItsOtherSides) {
    // Dirt right, left and below a debris tile: only the dirt below matches.
    SetCells(2, 1, 1, 0, 1);
    SpriteRenderer* tile = TileAt(1, 1);
    ASSERT_TRUE(tile->Initialize());
    EXPECT_EQ(tile->GetOwner()->GetTransform()->Rotation.z, 0.0f);
    // If the dirt at the sides matched too, the turn would still be 0 but the frame would be one
    // of 1 to 7; the frame is what tells the two apart.
    EXPECT_GE(tile->GetCurrentSprite()->GetCurrentFrame(), 13u);

    // Other kinds are left alone, and kinds outside 0-100 are reported.
    SetCells(101, 101, 101, 101, 101);
    SpriteRenderer* other = TileAt(1, 1);
    other->GetCurrentSprite()->SetFrame(3);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(other->Initialize());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "what\n");
    EXPECT_EQ(other->GetCurrentSprite()->GetCurrentFrame(), 3u);
}

TEST_F(TileJoiningTest, RefreshJoinsTheMatchingNeighboursAgainButNotTheTileItself) {
    // A row of three dirt tiles; then the right one is broken out of the grid.
    SetCells(1, 1, 1, 0, 0);
    SpriteRenderer* left = TileAt(1, 0);
    SpriteRenderer* middle = TileAt(1, 1);
    SpriteRenderer* right = TileAt(1, 2);
    for (SpriteRenderer* tile : {left, middle, right}) {
        ASSERT_TRUE(tile->Initialize());
    }
    EXPECT_EQ(middle->GetCurrentSprite()->GetCurrentFrame(), 15u);

    cells[1 * Width + 2] = 0;
    for (SpriteRenderer* tile : {left, middle, right}) {
        // Joining sets quarter turns only, so 33 degrees marks a tile that has not been joined
        // again.
        tile->GetOwner()->GetTransform()->Rotation.z = 33.0f;
    }
    right->RefreshTileNeighbours();

    // The middle tile now has dirt only on its left.
    EXPECT_EQ(middle->GetOwner()->GetTransform()->Rotation.z, 270.0f);
    EXPECT_EQ(right->GetOwner()->GetTransform()->Rotation.z, 33.0f);
    // The left tile is two cells away from the broken one, so the refresh does not reach it.
    EXPECT_EQ(left->GetOwner()->GetTransform()->Rotation.z, 33.0f);
}

}  // namespace
