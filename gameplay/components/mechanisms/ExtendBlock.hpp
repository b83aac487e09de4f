#pragma once

#include "engine/objects/IComponent.hpp"
#include "engine/objects/Vec3.hpp"

#include <array>

class SwitchComponent;
class TileMapDetection;

// Component type 28: a spawner that, while its switch is on, grows a line of ground tiles in
// each direction it was given, one tile per direction every 0.16 s, until the next cell is
// taken or the new tile reaches a proximity trigger (another spawner, which that switches on).
class ExtendBlock : public IComponent {
public:
    static constexpr float SpawnInterval = 0.16f;
    static constexpr float FirstSpawnTimer = 0.25f;  // the first tile comes at once
    static constexpr const char* TileTexture = "Tile_Ground.png";

    // Every direction's line starts at the owner's translation now.
    explicit ExtendBlock(IEntity* owner);

    // Takes the owner's switch (slot 23) and tile detection (slot 13); true.
    bool Initialize() override;
    void Update(float dt) override;

    // Lets the line of the direction (ProximityTriggerMessage::Direction) grow.
    void EnableDirection(int direction);
    bool IsGrowing(int direction) const { return growing[direction]; }

private:
    // Places the direction's next tile and tells the proximity triggers; the line ends when no
    // tile could be placed or a trigger was reached.
    void SpawnStep(int direction);

    float spawnTimer = FirstSpawnTimer;
    TileMapDetection* tileDetection = nullptr;
    std::array<bool, 4> growing{};
    std::array<Vec3, 4> spawnPoints;  // where each line's latest tile is
    SwitchComponent* switchComponent = nullptr;
};
