/*
 * Loads particle emitter templates from JSON files in fixture folders and checks what a lookup by
 * name then gives. The shared fixture enters its folder, starts capturing messages and loads the
 * registry while it is being constructed, so its tests begin with the templates read and the
 * load's messages waiting in a list. One test follows a full file into its settings, another a
 * file full of gaps into its messages and default values. The rest look at lookups for names
 * without a template. The last test needs a folder that yields no template, so it sets itself up
 * without the fixture.
 */
#include "engine/AssetFileTestSupport.hpp"

#include "engine/factory/AssetRegistry.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using AssetFileTest::FixturePath;
using AssetFileTest::MessageCapture;
using TestSupport::WorkingDirectory;

// Compares without a tolerance, so the number parsed from the file has to round to the very float
// that the literal in the test does.
bool SameColour(const Vec4& actual, const Vec4& expected) {
    return actual.x == expected.x && actual.y == expected.y && actual.z == expected.z && actual.w == expected.w;
}

class ParticleEmitterTemplateTest : public testing::Test {
protected:
    // Members are built before this body runs, so the load already happens inside the fixture
    // folder and with the capture in place. A load from a member's own initialiser would depend on
    // the order of declaration instead.
    ParticleEmitterTemplateTest() { registry.LoadAll(); }

    // Stands first because members are constructed in the order of declaration and destroyed in
    // reverse: the folder is entered before the registry exists and left after the registry is
    // gone.
    WorkingDirectory workingDirectory{FixturePath("emitters")};
    MessageCapture messages;
    AssetRegistry registry;
};

// Members that belong together carry different numbers, such as 10 and 20 for the angles or 7, 8
// and 9 for width, height and radius, so a value that lands in its neighbour's member fails the
// test.
TEST_F(ParticleEmitterTemplateTest, EveryMemberOfAnEmitterFileSetsItsTemplate) {
    const ParticleEmitter* sparks = registry.GetEmitterTemplate("Sparks");
    // An ASSERT and not an EXPECT, because the next line reads through the pointer.
    ASSERT_NE(sparks, nullptr);
    const EmitterSettings& settings = sparks->settings;
    EXPECT_EQ(settings.emitType, EmitterSettings::RectangleEmit);
    EXPECT_EQ(settings.blendType, 2);
    EXPECT_EQ(settings.particleCount, 25);
    EXPECT_EQ(settings.textureName, "Unit_Square.png");
    EXPECT_TRUE(SameColour(settings.startColour, {0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_TRUE(SameColour(settings.endColour, {0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(settings.scale, 1.5f);
    EXPECT_EQ(settings.endScale, 2.5f);
    EXPECT_EQ(settings.angle1, 10.0f);
    EXPECT_EQ(settings.angle2, 20.0f);
    EXPECT_EQ(settings.speed1, 3.0f);
    EXPECT_EQ(settings.speed2, 4.0f);
    EXPECT_EQ(settings.acceleration1, -2.0f);
    EXPECT_EQ(settings.acceleration2, 6.0f);
    EXPECT_EQ(settings.lifespan, 0.05f);
    EXPECT_EQ(settings.startDelay, 0.75f);
    EXPECT_EQ(settings.particleLifetime, 1.25f);
    EXPECT_EQ(settings.lifetimeVariance, 0.125f);
    EXPECT_EQ(settings.spin, 0.5f);
    EXPECT_EQ(settings.spinVariance, 0.25f);
    EXPECT_EQ(settings.gravity, -9.5f);
    EXPECT_FALSE(settings.blendColours);
    EXPECT_EQ(settings.xOffset, 0.5f);
    EXPECT_EQ(settings.yOffset, -0.5f);
    EXPECT_EQ(settings.sourceFactor, 2);
    EXPECT_EQ(settings.destinationFactor, 6);
    EXPECT_EQ(settings.width, 7.0f);
    EXPECT_EQ(settings.height, 8.0f);
    EXPECT_EQ(settings.radius, 9.0f);
    // The file does not give these two; templates carry the plain emitter's values.
    EXPECT_TRUE(settings.useBlendingOperation);
    EXPECT_TRUE(settings.killImmediately);
    EXPECT_EQ(sparks->GetOwner(), nullptr);
    EXPECT_TRUE(sparks->Active);
}

TEST_F(ParticleEmitterTemplateTest, ListEntriesAndMembersThatAreAbsentOrOfAnotherKindAreReportedInOrder) {
    // The whole list is compared, so the order of the reports, their number and the absence of
    // others are all checked. A value of another kind is quoted after "Its value is", while an
    // absent one has no such ending. A colour is reported by component: the end colour gives four
    // messages, one for the 1 that is of another kind and three for absent parts.
    EXPECT_EQ(messages.texts, (std::vector<std::string>{
                                  "Assets/master.json: One of the particle emitters in master.json had no name given.",
                                  "Assets/master.json: One of the particle emitters in master.json had no path given.",
                                  "Assets/Emitters/Partial.json: Error getting emitter type of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting blend type of particle emitter. Its value is 2.5.",
                                  "Assets/Emitters/Partial.json: Error getting texture name of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting start color of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting end color of particle emitter. Its value is 1.",
                                  "Assets/Emitters/Partial.json: Error getting end color of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting end color of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting end color of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting scale of particle emitter. Its value is 1.",
                                  "Assets/Emitters/Partial.json: Error getting end scale of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting angle 1 of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting angle 2 of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting speed 1 of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting speed 2 of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting acceleration 1 of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting acceleration 2 of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting lifespan of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting start delay of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting particle lifetime of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting lifetime invariant of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting spin of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting spin variance of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting gravity of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting blend_colors of particle emitter. Its value is \"yes\".",
                                  "Assets/Emitters/Partial.json: Error getting x offset of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting y offset of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting source factor of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting dest factor of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting width of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting height of particle emitter.",
                                  "Assets/Emitters/Partial.json: Error getting radius of particle emitter.",
                              }));

    // What was missing or of another kind keeps the constructor's value.
    const EmitterSettings& settings = registry.GetEmitterTemplate("Emitter")->settings;
    // Comparing with a freshly made object keeps these checks right when a default changes in the
    // constructor.
    const EmitterSettings defaults;
    EXPECT_EQ(settings.emitType, defaults.emitType);
    EXPECT_EQ(settings.blendType, defaults.blendType);
    EXPECT_EQ(settings.textureName, defaults.textureName);
    EXPECT_EQ(settings.scale, defaults.scale);
    EXPECT_EQ(settings.blendColours, defaults.blendColours);
    EXPECT_TRUE(SameColour(settings.startColour, {0.5f, 1.0f, 0.5f, 1.0f}));
    EXPECT_TRUE(SameColour(settings.endColour, defaults.endColour));
    // No message above speaks of a particle count, so this number was read from the file, and the
    // template keeps it at its full size.
    EXPECT_EQ(settings.particleCount, 2000) << "a copy is limited, not the template";

    // The first load's messages have to go first. A second reading of Partial.json would then fill
    // the list again and show itself.
    messages.texts.clear();
    registry.LoadAll();
    EXPECT_TRUE(messages.texts.empty()) << "templates load once";
}

TEST_F(ParticleEmitterTemplateTest, UnknownNameGivesTheFirstTemplate) {
    const ParticleEmitter* sparks = registry.GetEmitterTemplate("Sparks");
    // Asked twice, so that a miss which left an entry behind under the unknown name would show in
    // the second answer.
    EXPECT_EQ(registry.GetEmitterTemplate("Head Jet"), sparks);
    EXPECT_EQ(registry.GetEmitterTemplate("Head Jet"), sparks);
    // Since an unknown name falls back to the first template, a non-null answer alone does not
    // prove that a name was found. Being different from "Sparks" does.
    EXPECT_NE(registry.GetEmitterTemplate("Emitter"), sparks);
}

TEST(ParticleEmitterTemplates, WithoutAnyTemplateALookupGivesNull) {
    // The same order as in the fixture, written out by hand: folder, capture, registry, load.
    WorkingDirectory workingDirectory{FixturePath("registry")};
    MessageCapture messages;
    AssetRegistry registry;
    registry.LoadAll();
    // The fallback to the first template has nothing to fall back to here, so a caller has to be
    // ready for null.
    EXPECT_EQ(registry.GetEmitterTemplate("Emitter"), nullptr);
}

}  // namespace
