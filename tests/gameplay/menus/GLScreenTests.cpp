#include "RunningGameTest.hpp"

#include "common/GLScreenshot.hpp"
#include "engine/app/ResolutionTable.hpp"
#include "gameplay/menus/PauseMenuRequest.hpp"
#include "platform/graphics/RecordingDevice.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace {

using TestSupport::Screenshot;

// The colours the screens' pictures write their text in: white, the titles' yellow and the
// warning's red; anything else is not text. Thin strokes blur a little where the picture is
// stretched, so white is taken loosely.
enum class Ink { None, White, Yellow, Red };

Ink InkOf(const uint8_t* rgba) {
    const int red = rgba[0];
    const int green = rgba[1];
    const int blue = rgba[2];
    if (red >= 200 && green >= 200 && blue >= 200) {
        return Ink::White;
    }
    if (red >= 220 && green >= 195 && green < 235 && blue < 140) {
        return Ink::Yellow;
    }
    if (red >= 220 && green < 110 && blue < 110) {
        return Ink::Red;
    }
    return Ink::None;
}

void PrintTo(Ink ink, std::ostream* out) {
    constexpr const char* Names[] = {"none", "white", "yellow", "red"};
    *out << Names[static_cast<size_t>(ink)];
}

// A line of text: a run of rows that hold ink, with the columns its ink spans.
struct TextLine {
    int top = 0;
    int bottom = 0;  // the last row
    int left = 0;
    int right = 0;   // the last column
    Ink ink = Ink::None;  // the ink of most of its pixels
};

std::vector<TextLine> TextLines(const Screenshot& picture) {
    std::vector<TextLine> lines;
    std::array<int, 4> inkCounts{};
    bool inLine = false;
    for (int y = 0; y <= picture.height; ++y) {
        int left = picture.width;
        int right = -1;
        for (int x = 0; y < picture.height && x < picture.width; ++x) {
            const Ink ink = InkOf(picture.At(x, y));
            if (ink != Ink::None) {
                left = std::min(left, x);
                right = x;
                ++inkCounts[static_cast<size_t>(ink)];
            }
        }
        if (right >= 0 && !inLine) {
            lines.push_back({y, y, left, right});
        } else if (right >= 0) {
            lines.back().bottom = y;
            lines.back().left = std::min(lines.back().left, left);
            lines.back().right = std::max(lines.back().right, right);
        } else if (inLine) {
            lines.back().ink = static_cast<Ink>(std::max_element(inkCounts.begin(), inkCounts.end()) - inkCounts.begin());
            inkCounts = {};
        }
        inLine = right >= 0;
    }
    return lines;
}

std::vector<Ink> InksOf(const std::vector<TextLine>& lines) {
    std::vector<Ink> inks;
    for (const TextLine& line : lines) {
        inks.push_back(line.ink);
    }
    return inks;
}

// The lines of text of a sprite's picture file; the sprite names it by a path or a file name.
std::vector<TextLine> TextLinesOfPicture(const std::string& spriteName) {
    const std::string file = spriteName.substr(spriteName.find_last_of("\\/") + 1);
    const Screenshot picture = Screenshot::Load("Assets/Textures/" + file);
    EXPECT_GT(picture.width, 0) << file;
    return TextLines(picture);
}

// Every screen of the game drawn through OpenGL in a window of a resolution of the table under
// a real display (Xvfb in the OpenGL test run); the tests skip themselves where the graphics
// system gets a recording device instead. The game's view fills the window. A screen fits when
// each line of text of its picture shows in the window clear of its edges, by a fortieth of its
// width and height. With the environment variable QUORRIN_SCREENSHOTS naming a folder, the
// pictures are kept there as "screen-<name>-<width>x<height>.png".
class GLScreenTest : public RunningGameTest, public testing::WithParamInterface<int> {
protected:
    GLScreenTest() { resolution = GetParam(); }

    void SetUp() override {
        RunningGameTest::SetUp();
        if (testing::Test::IsSkipped() || testing::Test::HasFatalFailure()) {
            return;
        }
        if (dynamic_cast<Platform::RecordingDevice*>(engine->graphics->GetDevice()) != nullptr) {
            GTEST_SKIP() << "no display";
        }
    }

    // Draws the frame and keeps its picture.
    Screenshot Draw(const std::string& name) {
        engine->graphics->Render();
        Screenshot shot = Screenshot::Take(engine->width, engine->height);
        if (const char* folder = std::getenv("QUORRIN_SCREENSHOTS")) {
            std::filesystem::create_directories(folder);
            const std::string size = std::to_string(shot.width) + "x" + std::to_string(shot.height);
            EXPECT_TRUE(shot.Save((std::filesystem::path(folder) / ("screen-" + name + "-" + size + ".png")).string()));
        }
        return shot;
    }

    // Which of the first line's top and the last line's bottom must stand clear of the picture's
    // edges; a rolling picture cuts the lines that are coming in or going out.
    enum Ends { BothEnds, FirstLine, LastLine };

    static void ExpectClearOfTheEdges(const Screenshot& shot, const std::vector<TextLine>& lines, const std::string& what, Ends ends = BothEnds) {
        const int marginAcross = shot.width / 40;
        const int marginDown = shot.height / 40;
        ASSERT_FALSE(lines.empty()) << what;
        if (ends != LastLine) {
            EXPECT_GE(lines.front().top, marginDown) << what << ": the first line";
        }
        if (ends != FirstLine) {
            EXPECT_LT(lines.back().bottom, shot.height - marginDown) << what << ": the last line";
        }
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_GE(lines[i].left, marginAcross) << what << ": line " << i;
            EXPECT_LT(lines[i].right, shot.width - marginAcross) << what << ": line " << i;
        }
    }

    // The screen shows every line of the picture of the object's sprite, in order, and clear of the edges.
    void ExpectWholePicture(const IEntity& screen, const std::string& name) {
        const Screenshot shot = Draw(name);
        const std::vector<TextLine> shown = TextLines(shot);
        const std::vector<TextLine> drawn = TextLinesOfPicture(ShownTexture(screen));
        EXPECT_EQ(InksOf(shown), InksOf(drawn)) << name << ": " << shown.size() << " of " << drawn.size() << " lines";
        ExpectClearOfTheEdges(shot, shown, name);
    }

    // Runs frames of a quarter second until the picture shows its state at full colour.
    void RunUntilShownWhole(const IEntity& picture, const std::string& state) {
        for (int frame = 0; frame < 60; ++frame) {
            RunFrame(0.25f);
            if (ShownState(picture) == state && picture.sprite->GetColorRef() >> 24 == 0xFF && (picture.sprite->GetColorRef() & 0xFF) == 0xFF) {
                return;
            }
        }
        FAIL() << "the state " << state << " did not show at full colour within 15 s";
    }
};

TEST_P(GLScreenTest, TheSplashScreensShowTheWholeOfEachPicture) {
    StartLevelNamed("Halcorn_Splash_Screen");
    const IEntity& splash = *FindAll("GameObject").at(0);
    for (const char* state : {"idle", "TeamLogo", "Warning"}) {
        RunUntilShownWhole(splash, state);
        ExpectWholePicture(splash, std::string("splash-") + state);
    }

    StartLevelNamed("TeamLogo_Splash_Screen");
    const IEntity& logo = *FindAll("GameObject").at(0);
    RunUntilShownWhole(logo, "TeamLogo");
    ExpectWholePicture(logo, "team-logo");
}

// The credits' first line is yellow, and so is their last: the roll starts with the first in view
// and, having scrolled up, ends with the last in view.
TEST_P(GLScreenTest, TheCreditsRollStartsWithItsFirstLineInViewAndEndsWithItsLast) {
    StartLevelNamed("Credits");
    RunFrame(0.25f);
    const std::vector<TextLine> drawn = TextLinesOfPicture(ShownTexture(*Find("credits")));
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.front().ink, Ink::Yellow);
    EXPECT_EQ(drawn.back().ink, Ink::Yellow);

    const Screenshot first = Draw("credits-start");
    const std::vector<TextLine> shownFirst = TextLines(first);
    ExpectClearOfTheEdges(first, shownFirst, "the credits' start", FirstLine);
    EXPECT_EQ(shownFirst.front().ink, Ink::Yellow) << "the first line shows at the start";

    for (int frame = 0; frame < 79; ++frame) {
        RunFrame(0.25f);
    }
    const Screenshot last = Draw("credits-end");
    const std::vector<TextLine> shownLast = TextLines(last);
    ExpectClearOfTheEdges(last, shownLast, "the credits' end", LastLine);
    EXPECT_EQ(shownLast.back().ink, Ink::Yellow) << "the last line shows at the end";
}

// The credits' picture is a black column narrower than the view; the view around it is black
// too, as on the splash screens, with no band of another colour at either side.
TEST_P(GLScreenTest, TheCreditsFillTheViewInBlack) {
    StartLevelNamed("Credits");
    RunFrame(0.25f);
    const Screenshot shot = Draw("credits-view");
    const int side = shot.width * 15 / 100;
    const auto notBlack = [](const uint8_t* rgba) { return rgba[0] != 0 || rgba[1] != 0 || rgba[2] != 0; };
    EXPECT_EQ(shot.Count(0, 0, side, shot.height, notBlack), 0) << "the left side";
    EXPECT_EQ(shot.Count(shot.width - side, 0, shot.width, shot.height, notBlack), 0) << "the right side";
}

// The main menu's backdrop is hidden, so that only the screens show text.
TEST_P(GLScreenTest, TheHowToPagesAndTheOptionsShowWholeInTheMainMenu) {
    StartLevelNamed("Level_Menu");
    Find("MenuBackground")->Hide();
    RunFrame();
    const MenuController& menu = *static_cast<MenuController*>(Find("Cursor")->GetComponent(ComponentType::MenuController));

    Select(menu, 1);
    PressKey(Keys::Enter);
    for (const char* page : {"how-to-pad", "how-to-head", "how-to-keyboard"}) {
        RunFrame();
        ExpectWholePicture(*menu.GetHowToScreen(), page);
        PressKey(Keys::Right);
    }
    PressKey(Keys::Escape);

    Select(menu, 2);
    PressKey(Keys::Enter);
    RunFrame();
    const Screenshot options = Draw("options");
    const std::vector<TextLine> lines = TextLines(options);
    EXPECT_EQ(lines.size(), 5u) << "the title and four buttons";
    ExpectClearOfTheEdges(options, lines, "the options");
}

// A page's panel hides the menu behind it: inside it, the picture is the same whether the menu's
// backdrop shows or not.
TEST_P(GLScreenTest, TheHowToPagesHideTheMenuBehindThem) {
    StartLevelNamed("Level_Menu");
    RunFrame();
    const MenuController& menu = *static_cast<MenuController*>(Find("Cursor")->GetComponent(ComponentType::MenuController));
    IEntity& backdrop = *Find("MenuBackground");
    Select(menu, 1);
    PressKey(Keys::Enter);
    for (const char* page : {"how-to-pad-over-menu", "how-to-head-over-menu", "how-to-keyboard-over-menu"}) {
        SCOPED_TRACE(page);
        backdrop.Show();
        RunFrame();
        const Screenshot over = Draw(page);
        backdrop.Hide();
        RunFrame();
        const Screenshot alone = Draw(std::string(page) + "-alone");
        // The panel stands a unit inside the view on every side: the middle nine tenths lie in it.
        const int left = over.width / 20;
        const int top = over.height / 20;
        int differing = 0;
        for (int y = top; y < over.height - top; ++y) {
            for (int x = left; x < over.width - left; ++x) {
                differing += std::equal(over.At(x, y), over.At(x, y) + 3, alone.At(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0);
        PressKey(Keys::Right);
    }
}

// The level behind is hidden, so that only the screen shows text.
TEST_P(GLScreenTest, ThePauseMenusCreditsShowWhole) {
    StartLevelNamed("Level_1");
    RunFrame();
    const MenuController& menu = *static_cast<MenuController*>(FindAll("PauseController").at(0)->GetComponent(ComponentType::MenuController));
    RequestPauseMenu(engine->graphics->GetMainCamera()->GetPosition());
    Paused = true;
    RunFrame();
    Select(menu, 2);
    PressKey(Keys::Enter);
    IEntity* credits = menu.GetCreditsScreen();
    for (IEntity* object : engine->factory->GetObjects()) {
        if (object != nullptr && object != credits) {
            object->Hide();
        }
    }
    for (SpriteRenderer* layer : engine->graphics->GetBackgrounds()) {
        layer->GetOwner()->Hide();
    }
    RunFrame();
    ExpectWholePicture(*credits, "pause-credits");
}

// The rows of the resolution table of 1920 x 1080 and 1600 x 900.
INSTANTIATE_TEST_SUITE_P(GLWindowSizes, GLScreenTest, testing::Values(5, 4), [](const testing::TestParamInfo<int>& row) {
    const Resolution& mode = ResolutionTable[static_cast<size_t>(row.param)];
    return std::to_string(mode.width) + "x" + std::to_string(mode.height);
});

}  // namespace
