#include "gameplay/menus/RunningGameTest.hpp"

#include "common/GLScreenshot.hpp"
#include "engine/data/DynamicElement.hpp"
#include "engine/data/JSONLoader.hpp"
#include "presentation/graphics/ParallaxBG.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

using TestSupport::Screenshot;

// The picture of a parallax layer, as the master list names it.
Screenshot LayerPicture(const char* layerName) {
    JSONLoader masterList;
    DynamicElement* backgrounds = nullptr;
    DynamicElement* layer = nullptr;
    DynamicElement* path = nullptr;
    std::string text;
    if (masterList.Open("Assets/master.json") && masterList.GetRoot()->GetChild("backgrounds", backgrounds) &&
        backgrounds->GetChild(layerName, layer) && layer->GetChild("path", path)) {
        path->GetString(text);
    }
    masterList.Close();
    return Screenshot::Load(text);
}

bool ColumnIsClear(const Screenshot& picture, int column) {
    for (int y = 0; y < picture.height; ++y) {
        if (picture.At(column, y)[3] != 0) {
            return false;
        }
    }
    return true;
}

bool ColumnIsOpaque(const Screenshot& picture, int column) {
    for (int y = 0; y < picture.height; ++y) {
        if (picture.At(column, y)[3] != 0xFF) {
            return false;
        }
    }
    return true;
}

bool ColumnsMatch(const Screenshot& picture, int first, int second) {
    for (int y = 0; y < picture.height; ++y) {
        if (!std::equal(picture.At(first, y), picture.At(first, y) + 4, picture.At(second, y))) {
            return false;
        }
    }
    return true;
}

// One of a layer's two sprites: a quad of 2 x 2 units times its scale, mirrored when the scale
// is negative, showing the whole picture.
struct LayerSprite {
    float x;
    float y;
    float scaleX;

    static LayerSprite Of(const IEntity& object) {
        const Transform& transform = *object.GetTransform();
        return {transform.Translation.x, transform.Translation.y, transform.Scale.x};
    }
    float Left() const { return x - std::fabs(scaleX); }
    float Right() const { return x + std::fabs(scaleX); }
    bool Covers(float worldX) const { return worldX > Left() && worldX < Right(); }
    // The picture's column at the sprite's edge at worldX.
    int EdgeColumn(float worldX, int width) const { return (worldX < x) == (scaleX > 0.0f) ? 0 : width - 1; }
    // The two columns the drawing blends at worldX.
    std::array<int, 2> ColumnsAt(float worldX, int width) const {
        const float across = ((worldX - x) / scaleX + 1.0f) / 2.0f * static_cast<float>(width);
        const int first = std::clamp(static_cast<int>(std::floor(across - 0.5f)), 0, width - 1);
        return {first, std::min(first + 1, width - 1)};
    }
};

// The first level's parallax layers while its camera crosses 800 units to the right, its layers
// scrolling and jumping ahead. Of each layer's two sprites the second is drawn over the first.
// Where an edge of the upper one lies over the lower one, the picture must go on across it: the
// edge column is clear, or both stand at one height and the columns under the edge are the edge
// column. Where an edge of the lower one lies under the upper one, it is clear or hidden under
// opaque columns. So no layer shows a seam wherever the camera goes.
class BackgroundLayerTest : public RunningGameTest {};

TEST_F(BackgroundLayerTest, TheParallaxLayersShowNoSeamWhereTheirSpritesMeet) {
    StartLevelNamed("Level_1");
    RunFrame();
    IEntity* owner = Find("Camera");
    auto* background = static_cast<ParallaxBG*>(owner->GetComponent(ComponentType::ParallaxBG));
    ASSERT_NE(background, nullptr);
    const struct {
        const char* name;
        ParallaxBG::Layer lower;
        ParallaxBG::Layer upper;
    } layers[] = {{"fore", ParallaxBG::ForeA, ParallaxBG::ForeB},
                  {"middle", ParallaxBG::MiddleA, ParallaxBG::MiddleB},
                  {"back", ParallaxBG::BackA, ParallaxBG::BackB}};

    for (const auto& layer : layers) {
        const Screenshot picture = LayerPicture(layer.name);
        ASSERT_GT(picture.width, 0) << layer.name;
        std::array<int, 2> meetingsAtEdge{};  // of the upper one's left and right edge
        for (int step = 0; step < 800; ++step) {
            owner->GetTransform()->Translation.x += 1.0f;
            background->Update(0.0f);
            const LayerSprite lower = LayerSprite::Of(*background->GetLayerObject(layer.lower));
            const LayerSprite upper = LayerSprite::Of(*background->GetLayerObject(layer.upper));
            const std::string where = std::string(layer.name) + " at step " + std::to_string(step);
            for (const float edge : {upper.Left(), upper.Right()}) {
                const int column = upper.EdgeColumn(edge, picture.width);
                if (!lower.Covers(edge) || ColumnIsClear(picture, column)) {
                    continue;
                }
                ++meetingsAtEdge[column == 0 ? 0 : 1];
                EXPECT_EQ(upper.y, lower.y) << where;
                for (const int under : lower.ColumnsAt(edge, picture.width)) {
                    EXPECT_TRUE(ColumnsMatch(picture, column, under)) << where << ": column " << column << " over " << under;
                }
            }
            for (const float edge : {lower.Left(), lower.Right()}) {
                const int column = lower.EdgeColumn(edge, picture.width);
                if (!upper.Covers(edge) || ColumnIsClear(picture, column)) {
                    continue;
                }
                for (const int over : upper.ColumnsAt(edge, picture.width)) {
                    EXPECT_TRUE(ColumnIsOpaque(picture, over)) << where << ": column " << column << " under " << over;
                }
            }
            if (HasNonfatalFailure()) {
                break;  // one step shows the seam; the steps after would repeat it
            }
        }
        // The back layer is opaque: its sprites meet at each of the upper one's edges in turn.
        if (std::string(layer.name) == "back") {
            EXPECT_GT(meetingsAtEdge[0], 0);
            EXPECT_GT(meetingsAtEdge[1], 0);
        }
    }
}

}  // namespace
