/*
 * Reads the sprite definitions and flash animations named in the master list from their JSON
 * files, once, and then hands out sprites by id and animation tracks by key. A sprite's id is its
 * place in spriteDefinitions counted from 1, and spriteIds leads from a texture name to that id.
 * SetDevice has to come before LoadAll, because textures are created during loading and are
 * skipped without a device. A missing sprite member is reported in a message box and loading goes
 * on.
 */
#include "engine/AssetRegistry.hpp"

#include <cstdio>

#include "engine/JSONLoader.hpp"
#include "engine/JSONNumber.hpp"
#include "engine/MasterList.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/Sprite.hpp"

namespace {

void ShowMessage(const char* text) { Platform::MessageBox(nullptr, text, nullptr, Platform::MB_OK); }

// False when the member is missing or does not give a string; GetString is called only after the
// member was found.
bool ReadString(DynamicElement& element, const char* name, std::string& text) {
    DynamicElement* member = nullptr;
    return element.GetChild(name, member) && member->GetString(text);
}

bool ReadInt(DynamicElement& element, const char* name, int32_t& integer) {
    DynamicElement* member = nullptr;
    return element.GetChild(name, member) && member->GetInt(integer);
}

bool ReadFloat(DynamicElement& element, const char* name, float& real) {
    DynamicElement* member = nullptr;
    return element.GetChild(name, member) && member->GetFloat(real);
}

// The members of a keyframe object, each a string holding a decimal number.
struct KeyframeMember {
    const char* name;
    // A pointer to a member, so that one loop in ReadBodyPart can fill all five fields.
    float FlashKeyframe::*field;
};

constexpr KeyframeMember KeyframeMembers[] = {
    {"x", &FlashKeyframe::x},
    {"y", &FlashKeyframe::y},
    {"rotation", &FlashKeyframe::rotation},
    {"scaleX", &FlashKeyframe::scaleX},
    {"scaleY", &FlashKeyframe::scaleY},
};

}  // namespace

void AssetRegistry::SetDevice(Platform::GraphicsDevice* graphicsDevice) { device = graphicsDevice; }

void AssetRegistry::LoadAll() {
    // Loading again would append every definition a second time and point the texture names at the
    // new ids.
    if (loaded) {
        return;
    }
    loaded = true;
    MasterList masterList;
    std::puts("does this ");
    int32_t spriteCount = 0;
    // The callback captures spriteCount by reference, so the numbering runs on from file to file.
    masterList.ForEachEntry(SpritesSection,
                            [&](const std::string&, const std::string& path) { LoadSpriteDefinition(path, spriteCount); });
    std::puts("take a long time");
    masterList.ForEachEntry(FlashAnimationsSection,
                            [&](const std::string& name, const std::string& path) { LoadFlashAnimation(path, name); });
}

// Makes a new Sprite at each call and keeps no record of it; the definition goes on holding the
// texture, and the Sprite gets the plain pointer. Ids outside the list fall back to the first
// definition: with 20 definitions, id 16 reads index 15, while 0 and 21 both read index 0. Null
// only when nothing is loaded.
Sprite* AssetRegistry::GetSprite(int32_t spriteId) const {
    if (spriteDefinitions.empty()) {
        return nullptr;
    }
    const bool listed = spriteId >= 1 && static_cast<size_t>(spriteId) <= spriteDefinitions.size();
    const SpriteDefinition& definition = spriteDefinitions[listed ? spriteId - 1 : 0];
    return new Sprite(definition.texture.get(), definition.textureName, static_cast<unsigned>(definition.firstFrame),
                      static_cast<unsigned>(definition.lastFrame), static_cast<unsigned>(definition.frameCount),
                      definition.secondsPerFrame, definition.stateName);
}

// An unknown name gives 0 and is added to the map with that value; GetSprite answers 0 with the
// first definition.
int32_t AssetRegistry::GetSpriteId(const std::string& textureName) { return spriteIds[textureName]; }

// The key is the animation's name, an underscore and the body part's name, as LoadFlashAnimation
// builds it. The pointer leads into the map, so the caller must not delete it.
FlashTrack* AssetRegistry::FindFlashAnimation(const std::string& key) {
    const auto found = flashTracks.find(key);
    return found != flashTracks.end() ? &found->second : nullptr;
}

void AssetRegistry::LoadSpriteDefinition(const std::string& path, int32_t& spriteCount) {
    JSONLoader loader;
    loader.Open(path.c_str());
    DynamicElement& root = *loader.GetRoot();
    SpriteDefinition definition;
    if (!ReadString(root, "statename", definition.stateName)) {
        ShowMessage("Error getting statename of sprite.");
    }
    if (!ReadString(root, "texturepath", definition.texturePath)) {
        ShowMessage("Error getting texture path of sprite.");
    } else if (device != nullptr) {
        definition.texture = device->CreateTextureFromFile(definition.texturePath);
    }
    // The count grows for every definition, so that sprite ids stay the places in the list.
    ++spriteCount;
    if (!ReadString(root, "texturename", definition.textureName)) {
        ShowMessage("Error getting texture name of sprite.");
    } else {
        // When several definitions share a texture name, the one loaded last keeps the name; the
        // earlier ones can still be reached by id.
        spriteIds[definition.textureName] = spriteCount;
    }
    if (!ReadInt(root, "start_i", definition.firstFrame)) {
        ShowMessage("Error getting start_i of sprite.");
    }
    if (!ReadInt(root, "end_i", definition.lastFrame)) {
        ShowMessage("Error getting end_i of sprite.");
    }
    if (!ReadInt(root, "totalframes", definition.frameCount)) {
        ShowMessage("Error getting totalframes of sprite.");
    }
    if (!ReadFloat(root, "timeperframe", definition.secondsPerFrame)) {
        ShowMessage("Error getting timeperframe of sprite.");
    }
    loader.Close();
    // Appended even when members were missing, which keeps the list in step with spriteCount: the
    // third file gets id 3 and index 2.
    spriteDefinitions.push_back(std::move(definition));
}

void AssetRegistry::LoadFlashAnimation(const std::string& path, const std::string& animationName) {
    JSONLoader loader;
    loader.Open(path.c_str());
    DynamicElement& root = *loader.GetRoot();
    int32_t framesPerSecond = FlashTrack::DefaultFramesPerSecond;
    std::string text;
    // The rate is optional and written as a string; without it the default stays and no message is
    // shown.
    if (ReadString(root, "fps", text)) {
        framesPerSecond = TextToInt(text.c_str());
    }
    DynamicElement* parts = nullptr;
    if (!root.GetChild("Part", parts)) {
        ShowMessage("Error getting outer Object of flash animation file..");
    } else {
        // Called without a name, GetChild steps through the children: part goes in as the previous
        // child, null at first, and comes out as the next, until the call gives false.
        for (DynamicElement* part = nullptr; parts->GetChild(nullptr, part);) {
            FlashTrack track;
            track.framesPerSecond = framesPerSecond;
            std::string partName;
            ReadBodyPart(*part, track, partName);
            // Part "Head" of animation "Run" is stored as "Run_Head". A later track with the same
            // key replaces the earlier one.
            flashTracks[animationName + "_" + partName] = std::move(track);
        }
    }
    loader.Close();
}

// Fills track and partName for the caller. A missing name is reported and the frames are still
// read; without a "Frame" object the track stays without keyframes, and the caller stores it all
// the same.
void AssetRegistry::ReadBodyPart(DynamicElement& part, FlashTrack& track, std::string& partName) {
    if (!ReadString(part, "name", partName)) {
        ShowMessage("Error getting the name of a body part.");
    }
    DynamicElement* frames = nullptr;
    if (!part.GetChild("Frame", frames)) {
        ShowMessage("Error getting the Frame object of a body part.");
        return;
    }
    for (DynamicElement* frame = nullptr; frames->GetChild(nullptr, frame);) {
        // Added before its members are read, so each frame in the file has its keyframe and the
        // order is kept.
        FlashKeyframe& keyframe = track.keyframes.emplace_back();
        for (const KeyframeMember& member : KeyframeMembers) {
            std::string value;
            // A member that is absent leaves the field as FlashKeyframe set it, without a message.
            if (ReadString(*frame, member.name, value)) {
                keyframe.*member.field = TextToFloat(value.c_str());
            }
        }
    }
}
