#pragma once

#include <cstdint>
#include <string>

// The engine systems by id: the id is the system's place in the engine's system table and in
// the update order.
enum SystemId : int32_t {
    InputSystemId = 0,
    FactorySystemId = 1,
    PhysicsSystemId = 2,
    SoundSystemId = 3,
    GraphicsSystemId = 4,
    ScriptSystemId = 5,
    SystemCount = 7,  // the last slot of the table stays empty
};

// The base of every engine system.
class ISystem {
public:
    ISystem(const std::string& name, int id) : name(name), id(id) {}
    ISystem(const ISystem&) = delete;
    ISystem& operator=(const ISystem&) = delete;
    virtual ~ISystem() = default;

    virtual bool Initialize() = 0;
    virtual void Update(float dt) = 0;
    virtual void Shutdown() = 0;
    virtual std::string GetName() const { return name; }
    virtual int GetId() const { return id; }

private:
    std::string name;
    int32_t id;
};
