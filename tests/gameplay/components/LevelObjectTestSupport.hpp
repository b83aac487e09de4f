#pragma once

#include "PlayerTestSupport.hpp"

#include "gameplay/menus/MenuMessage.hpp"
#include "engine/messages/MessageListener.hpp"
#include "gameplay/components/wall/WallMessage.hpp"

#include <string>
#include <vector>

namespace LevelObjectTest {

// Keeps a line for every message of the types it is registered for: "menu 3", "wall 5 12"
// (subtype and slot index), "destroy" or "type N".
class MessageLog : public MessageListener {
public:
    explicit MessageLog(std::vector<std::string>& lines) : lines(lines) {}
    void OnMessage(const Message* message) override {
        switch (message->type) {
        case MenuMessageType: lines.push_back("menu " + std::to_string(static_cast<const MenuMessage*>(message)->subtype)); break;
        case WallMessageType: {
            const auto& wall = *static_cast<const WallMessage*>(message);
            lines.push_back("wall " + std::to_string(wall.subtype) + " " + std::to_string(wall.slotIndex));
            break;
        }
        case DestroyMessageType: lines.push_back("destroy"); break;
        default: lines.push_back("type " + std::to_string(message->type)); break;
        }
    }

private:
    std::vector<std::string>& lines;
};

// The player fixture's systems for the level objects: levels start as the game starts them,
// without handing any runner control, and messages of chosen types are logged.
class LevelObjectFixture : public PlayerTest::PlayerFixture {
protected:
    void Start(const std::string& level) {
        factory->LoadLevel(level);
        ASSERT_TRUE(factory->Initialize());
    }

    // Logs the messages of the type into sent from now on.
    void Log(int type) { MessageDispatcher::Instance->Register(type, new MessageLog(sent)); }

    IEntity& Object(const std::string& name) {
        IEntity* object = factory->FindObjectByName(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }

    template <class T>
    T& Component(const std::string& name, int slot) {
        auto* component = dynamic_cast<T*>(Object(name).GetComponent(slot));
        EXPECT_NE(component, nullptr) << name << " slot " << slot;
        return *component;
    }

    // A new object of the factory at the position, without components.
    IEntity* MakeObject(const std::string& name, Vec3 position) {
        IEntity* object = new (AllocateEntity()) IEntity(factory->GetObjectCount(), position, {}, {1.0f, 1.0f, 1.0f}, "Untagged", name, true);
        factory->AddObject(object);
        return object;
    }

    // An object that counts as a runner's body: it has a player controller, not initialised.
    IEntity* MakeRunner(Vec3 position) {
        IEntity* runner = MakeObject("Runner", position);
        runner->AddComponent(ComponentType::PlayerController, new PlayerController(runner, 0));
        return runner;
    }

    std::vector<std::string> sent;
};

}  // namespace LevelObjectTest
