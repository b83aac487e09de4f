#include "PhysicsTestSupport.hpp"

#include "gameplay/physics/BroadPhase.hpp"
#include "platform/os/Random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pair = BroadPhase::Pair;

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr float NotANumber = std::numeric_limits<float>::quiet_NaN();

bool Touch(const BroadPhaseBox& a, const BroadPhaseBox& b) {
    return std::fabs(a.x - b.x) <= a.reachX + b.reachX && std::fabs(a.y - b.y) <= a.reachY + b.reachY;
}

bool Finite(const BroadPhaseBox& box) { return std::isfinite(box.x + box.y + box.reachX + box.reachY); }

// Boxes of many sizes scattered over a small field, so that many touch, with the awkward ones
// among them: no size, edges that meet exactly (at 0 and -0 too), far from the origin where
// rounding is coarse or decides, huge, infinite, not a number, and left out.
std::vector<BroadPhaseBox> AwkwardBoxes() {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> place(-30.0f, 30.0f);
    std::uniform_real_distribution<float> size(0.0f, 3.0f);
    std::vector<BroadPhaseBox> boxes;
    for (int i = 0; i < 300; ++i) {
        boxes.push_back({place(random), place(random), size(random), size(random), i % 17 != 0});
    }
    const BroadPhaseBox special[] = {
        {5.0f, 5.0f, 0.0f, 0.0f, true},        {5.0f, 5.0f, 0.0f, 0.0f, true},        // points on one spot
        {-1.0f, 40.0f, 1.0f, 1.0f, true},      {1.0f, 40.0f, 1.0f, 1.0f, true},       // edges meet at x 0
        {-0.0f, 44.0f, 0.0f, 1.0f, true},      {0.0f, 44.0f, 0.0f, 1.0f, true},       // at -0 and 0
        {1.0e7f, 1.0e7f, 0.5f, 0.5f, true},    {1.0e7f + 1.0f, 1.0e7f, 0.5f, 0.5f, true},
        // Their centres lie no further apart than their reaches, rounded, but their edges do.
        {-5.47424316f, 70.0f, 0.114563644f, 1.0f, true}, {-2.81955218f, 70.0f, 2.54012728f, 1.0f, true},
        {0.0f, 0.0f, 1.0e30f, 1.0e30f, true},  {0.0f, 60.0f, Infinity, 1.0f, true},
        {NotANumber, 0.0f, 1.0f, 1.0f, true},  {0.0f, 0.0f, NotANumber, 1.0f, true},
        {-Infinity, 0.0f, 1.0f, 1.0f, true},   {0.0f, 0.0f, 1.0e30f, 1.0e30f, false},
    };
    boxes.insert(boxes.begin() + 100, std::begin(special), std::end(special));
    return boxes;
}

TEST(BroadPhaseTest, FindsEveryTouchingPairOnceInTheOrderOfALoopOverAllPairs) {
    const std::vector<BroadPhaseBox> boxes = AwkwardBoxes();
    BroadPhase phase;
    const std::vector<Pair> pairs = phase.FindPairs(boxes);

    std::vector<std::vector<bool>> found(boxes.size(), std::vector<bool>(boxes.size()));
    for (size_t k = 0; k < pairs.size(); ++k) {
        const Pair pair = pairs[k];
        ASSERT_LT(pair.first, pair.second);
        ASSERT_TRUE(boxes[pair.first].included && boxes[pair.second].included) << pair.first << ", " << pair.second;
        if (k > 0) {
            const Pair before = pairs[k - 1];
            ASSERT_TRUE(before.first < pair.first || (before.first == pair.first && before.second < pair.second)) << "pair " << k;
        }
        found[pair.first][pair.second] = true;
    }
    size_t expected = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const BroadPhaseBox& a = boxes[i];
            const BroadPhaseBox& b = boxes[j];
            // A box of no finite extent may touch anything.
            if (a.included && b.included && (!Finite(a) || !Finite(b) || Touch(a, b))) {
                ++expected;
                EXPECT_TRUE(found[i][j]) << i << ", " << j;
            }
        }
    }
    // A few more than those that touch, not every pair.
    EXPECT_GT(expected, 1000u);
    EXPECT_LT(pairs.size(), expected + expected / 10);
}

TEST(BroadPhaseTest, KeepsNoPairsOfAnEarlierCall) {
    BroadPhase phase;
    phase.FindPairs({{0.0f, 0.0f, 1.0f, 1.0f, true}, {1.0f, 0.0f, 1.0f, 1.0f, true}});
    EXPECT_TRUE(phase.FindPairs({{0.0f, 0.0f, 1.0f, 1.0f, true}, {5.0f, 0.0f, 1.0f, 1.0f, true}}).empty());
    EXPECT_TRUE(phase.FindPairs({}).empty());
}

std::vector<std::pair<uint32_t, uint32_t>> PairsOf(const std::vector<Pair>& pairs) {
    std::vector<std::pair<uint32_t, uint32_t>> result;
    for (const Pair& pair : pairs) {
        result.emplace_back(pair.first, pair.second);
    }
    return result;
}

// A phase starts each call from the order its last call sorted the boxes into; whatever those
// boxes were, it finds what a new phase finds.
TEST(BroadPhaseTest, FindsWhatANewPhaseFindsWhateverItsEarlierCalls) {
    std::mt19937 random(9);
    std::uniform_real_distribution<float> nudge(-0.3f, 0.3f);
    std::vector<BroadPhaseBox> boxes = AwkwardBoxes();
    const auto nudgeEveryBox = [&] {
        for (BroadPhaseBox& box : boxes) {
            box.x += nudge(random);
            box.y += nudge(random);
        }
    };
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"the same boxes", [] {}},
        {"every box nudged", nudgeEveryBox},
        {"every box mirrored", [&] {
             for (BroadPhaseBox& box : boxes) {
                 box.x = -box.x;
             }
         }},
        {"the boxes reordered", [&] { std::shuffle(boxes.begin(), boxes.end(), random); }},
        {"boxes removed", [&] { boxes.erase(boxes.begin() + 20, boxes.begin() + 60); }},
        {"boxes added", [&] { boxes.insert(boxes.begin() + 5, {{2.0f, 3.0f, 1.0f, 1.0f, true}, {2.5f, 3.0f, 0.0f, 0.0f, true}}); }},
        {"boxes left out and taken in", [&] {
             for (size_t i = 0; i < boxes.size(); i += 7) {
                 boxes[i].included = !boxes[i].included;
             }
         }},
        {"finite boxes infinite and back", [&] {
             for (BroadPhaseBox& box : boxes) {
                 box.reachX = std::isfinite(box.reachX) ? box.reachX : 1.0f;
             }
             boxes[3].reachX = Infinity;
             boxes[40].x = NotANumber;
         }},
        {"a box reaching beyond the floats", [&] { boxes[45] = {3.0e38f, 0.0f, 1.0e38f, 1.0f, true}; }},
        {"equal left edges", [&] {
             for (size_t i = 0; i < boxes.size(); i += 3) {
                 boxes[i] = {i % 2 == 0 ? -0.0f : 0.0f, static_cast<float>(i % 30), 2.0f, 2.0f, true};
             }
         }},
        {"the same boxes with equal left edges", [] {}},
        {"every box nudged again", nudgeEveryBox},
        {"no boxes", [&] { boxes.clear(); }},
        {"the boxes back", [&] { boxes = AwkwardBoxes(); }},
    };
    BroadPhase phase;
    phase.FindPairs(boxes);
    for (const auto& [name, change] : changes) {
        change();
        EXPECT_EQ(PairsOf(phase.FindPairs(boxes)), PairsOf(BroadPhase().FindPairs(boxes))) << "after " << name;
    }
}

// What a run of the crowded scene leaves: every body's state as bits, the notifications in the
// order heard, and what the trigger pass wrote.
struct SceneOutcome {
    std::vector<uint32_t> bodyBits;
    std::vector<std::string> log;
    std::string output;
    size_t lastContacts = 0;
};

class CrowdedSceneTest : public PhysicsTest {
protected:
    static constexpr int Steps = 600;

    // Builds the scene with its own physics system and steps it as the engine does: the
    // transforms brought up to date, then the step.
    SceneOutcome Run(bool broadPhase) {
        SceneOutcome outcome;
        PhysicsManager scene;
        PhysicsManager::Instance = &scene;
        scene.SetBroadPhase(broadPhase);
        Platform::srand(11);
        std::vector<IEntity*> made;
        const auto make = [&](float x, float y, const std::string& name) {
            IEntity* object = MakeObject({x, y, 0.0f}, name);
            made.push_back(object);
            return object;
        };
        const auto listen = [&](IEntity* object, std::function<void()> action) {
            auto* listener = new Listener(object, outcome.log, std::move(action));
            object->AddComponent(ComponentType::Checkpoint, listener);
            listener->Initialize();
        };

        // A static floor and walls, and 240 boxes and circles of many sizes dropped in heaps on
        // top of one another.
        AddBoxBody(make(0.0f, -1.0f, "Floor"), 30.0f, 1.0f)->SetStatic();
        AddBoxBody(make(-31.0f, 10.0f, "LeftWall"), 1.0f, 12.0f)->SetStatic();
        AddBoxBody(make(31.0f, 10.0f, "RightWall"), 1.0f, 12.0f)->SetStatic();
        std::vector<RigidBody*> dropped;
        for (int i = 0; i < 240; ++i) {
            const float x = static_cast<float>(i % 20) * 2.6f - 25.0f + static_cast<float>(Platform::rand() % 100) / 100.0f;
            const float y = 1.0f + static_cast<float>(i / 20) * 1.3f;
            IEntity* object = make(x, y, "Body" + std::to_string(i));
            const float size = 0.3f + static_cast<float>(Platform::rand() % 90) / 100.0f;
            RigidBody* body = i % 3 == 0 ? AddCircleBody(object, size) : AddBoxBody(object, size, 0.4f + size * 0.5f);
            body->Set(0.5f + size);
            dropped.push_back(body);
            if (i % 4 == 0) {
                AddBoxCollider(object, size, size);
            } else if (i % 29 == 0) {
                AddCircleCollider(object, size);
            }
            if (i % 8 == 0) {
                listen(object, nullptr);
            }
        }
        dropped[5]->Ghost = true;
        dropped[9]->enabled = false;
        dropped[13]->SetStatic();
        for (const int player : {20, 21, 41}) {
            IEntity* owner = dropped[static_cast<size_t>(player)]->GetOwner();
            owner->AddComponent(ComponentType::PlayerController, new MarkerComponent(ComponentType::PlayerController, owner));
        }

        // Listeners that change the colliders while the trigger pass runs: one moves a far box
        // into the heap and back out, one switches a collider off and on, and one adds colliders.
        IEntity* drifter = make(200.0f, 200.0f, "Drifter");
        AddBoxCollider(drifter, 2.0f, 2.0f);
        AddBoxBody(drifter, 2.0f, 2.0f)->SetStatic();
        listen(drifter, nullptr);
        int moves = 0;
        RigidBody* mover = dropped[12];
        listen(mover->GetOwner(), [&moves, mover, drifter] {
            Transform& transform = *drifter->GetTransform();
            transform.Translation = ++moves % 2 == 1 ? Vec3{mover->Position.x, mover->Position.y, 0.0f} : Vec3{200.0f, 200.0f, 0.0f};
            transform.UpdateWorld();
        });
        auto* blinking = static_cast<Primitive*>(dropped[24]->GetOwner()->GetComponent(ComponentType::AABB));
        listen(dropped[28]->GetOwner(), [blinking] { blinking->enabled = !blinking->enabled; });
        int added = 0;
        listen(dropped[36]->GetOwner(), [&] {
            if (added < 3) {
                AddBoxCollider(make(-20.0f + 15.0f * static_cast<float>(added++), 1.0f, "Late"), 3.0f, 3.0f);
            }
        });

        testing::internal::CaptureStdout();
        for (int step = 0; step < Steps; ++step) {
            for (IEntity* object : made) {
                object->GetTransform()->UpdateWorld();
            }
            scene.Step(FrameTime);
        }
        outcome.output = testing::internal::GetCapturedStdout();
        outcome.lastContacts = scene.GetContacts().size();
        for (const RigidBody* body : scene.GetBodies()) {
            for (const float value : {body->Position.x, body->Position.y, body->Velocity.x, body->Velocity.y, body->Orientation, body->AngularVelocity}) {
                outcome.bodyBits.push_back(std::bit_cast<uint32_t>(value));
            }
        }
        PhysicsManager::Instance = physics.get();
        return outcome;
    }
};

TEST_F(CrowdedSceneTest, StepsTheSameWithAndWithoutTheBroadPhase) {
    const SceneOutcome swept = Run(true);
    const SceneOutcome everyPair = Run(false);
    // The scene is crowded, and its listeners heard of the changes they made.
    EXPECT_GT(swept.lastContacts, 200u);
    EXPECT_GT(swept.log.size(), 1000u);
    for (const char* heard : {"Drifter hears", "hears Late"}) {
        EXPECT_TRUE(std::any_of(swept.log.begin(), swept.log.end(), [&](const std::string& line) { return line.find(heard) != std::string::npos; }))
            << heard;
    }
    EXPECT_NE(swept.output.find("Circle"), std::string::npos);
    EXPECT_EQ(swept.bodyBits, everyPair.bodyBits);
    EXPECT_EQ(swept.log, everyPair.log);
    EXPECT_TRUE(swept.output == everyPair.output) << "the trigger pass wrote other words";
}

}  // namespace
