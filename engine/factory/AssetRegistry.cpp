/*
 * Loads the sprites, particle emitter templates and flash animations named in a master list and
 * hands them out by id or name. LoadAll walks the three sections once, and each entry's path is
 * opened as a JSON file whose members are copied into a definition, an emitter or a set of tracks.
 * A member that cannot be read does not stop the load: the asset is still entered, mostly after a
 * message. Sprite ids count from 1 and emitter indices from 0, both following the order of
 * loading. The device must be set before LoadAll, because sprite textures are loaded with it.
 */
#include "engine/factory/AssetRegistry.hpp"

#include <cstdio>
#include <variant>

#include "engine/data/JSONLoader.hpp"
#include "support/NumberText.hpp"
#include "engine/factory/MasterList.hpp"
#include "platform/graphics/GraphicsDevice.hpp"
#include "platform/os/MessageBox.hpp"
#include "presentation/graphics/ParticleEmitter.hpp"
#include "presentation/graphics/Sprite.hpp"
#include "presentation/graphics/TextureFile.hpp"

namespace {

void ShowMessage(const char* text) { Platform::MessageBox(nullptr, text, nullptr, Platform::MB_OK); }

// False covers both an absent member and one that does not read as a string. For an absent one the
// && stops before GetString, so text keeps what it held; the three readers below work the same
// way.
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

bool ReadBool(DynamicElement& element, const char* name, bool& boolean) {
    DynamicElement* member = nullptr;
    return element.GetChild(name, member) && member->GetBool(boolean);
}

// One channel of one of the emitter's two colours.
struct ColourChannel {
    // Two pointers to members are needed because C++ has none that reaches into a nested member.
    // For "my_color_g" they are startColour and Vec4::y, which together select
    // settings.startColour.y.
    Vec4 EmitterSettings::*colour;
    float Vec4::*channel;
};

// The members of an emitter file, in the order they are read; each is read as the kind of its
// setting, and one that is absent (or of another kind) is reported with its message.
struct EmitterMember {
    const char* name;
    std::variant<int32_t EmitterSettings::*, float EmitterSettings::*, bool EmitterSettings::*, std::string EmitterSettings::*, ColourChannel>
        setting;
    const char* absentMessage;
};

// A new row is enough to have another setting loaded, as long as its type is one the variant
// lists. The names are the file's spelling and need not match the field: "lifetime_invariant"
// fills lifetimeVariance and "PE_lifespan" fills lifespan.
const EmitterMember EmitterMembers[] = {
    {"emit_type", &EmitterSettings::emitType, "Error getting emitter type of particle emitter."},
    {"blend_type", &EmitterSettings::blendType, "Error getting blend type of particle emitter."},
    {"particle_count", &EmitterSettings::particleCount, "Error getting particle count of particle emitter."},
    {"texture_name", &EmitterSettings::textureName, "Error getting texture name of particle emitter."},
    {"my_color_r", ColourChannel{&EmitterSettings::startColour, &Vec4::x}, "Error getting start color of particle emitter."},
    {"my_color_g", ColourChannel{&EmitterSettings::startColour, &Vec4::y}, "Error getting start color of particle emitter."},
    {"my_color_b", ColourChannel{&EmitterSettings::startColour, &Vec4::z}, "Error getting start color of particle emitter."},
    {"my_color_a", ColourChannel{&EmitterSettings::startColour, &Vec4::w}, "Error getting start color of particle emitter."},
    {"my_color_end_r", ColourChannel{&EmitterSettings::endColour, &Vec4::x}, "Error getting end color of particle emitter."},
    {"my_color_end_g", ColourChannel{&EmitterSettings::endColour, &Vec4::y}, "Error getting end color of particle emitter."},
    {"my_color_end_b", ColourChannel{&EmitterSettings::endColour, &Vec4::z}, "Error getting end color of particle emitter."},
    {"my_color_end_a", ColourChannel{&EmitterSettings::endColour, &Vec4::w}, "Error getting end color of particle emitter."},
    {"scale", &EmitterSettings::scale, "Error getting scale of particle emitter."},
    {"end_scale", &EmitterSettings::endScale, "Error getting end scale of particle emitter."},
    {"angle_1", &EmitterSettings::angle1, "Error getting angle 1 of particle emitter."},
    {"angle_2", &EmitterSettings::angle2, "Error getting angle 2 of particle emitter."},
    {"speed_1", &EmitterSettings::speed1, "Error getting speed 1 of particle emitter."},
    {"speed_2", &EmitterSettings::speed2, "Error getting speed 2 of particle emitter."},
    {"acceleration_1", &EmitterSettings::acceleration1, "Error getting acceleration 1 of particle emitter."},
    {"acceleration_2", &EmitterSettings::acceleration2, "Error getting acceleration 2 of particle emitter."},
    {"PE_lifespan", &EmitterSettings::lifespan, "Error getting lifespan of particle emitter."},
    {"start_delay", &EmitterSettings::startDelay, "Error getting start delay of particle emitter."},
    {"particle_lifetime", &EmitterSettings::particleLifetime, "Error getting particle lifetime of particle emitter."},
    {"lifetime_invariant", &EmitterSettings::lifetimeVariance, "Error getting lifetime invariant of particle emitter."},
    {"spin", &EmitterSettings::spin, "Error getting spin of particle emitter."},
    {"spin_variance", &EmitterSettings::spinVariance, "Error getting spin variance of particle emitter."},
    {"gravity", &EmitterSettings::gravity, "Error getting gravity of particle emitter."},
    {"blend_colors", &EmitterSettings::blendColours, "Error getting blend_colors of particle emitter."},
    {"x_diff_from_owner", &EmitterSettings::xOffset, "Error getting x offset of particle emitter."},
    {"y_diff_from_owner", &EmitterSettings::yOffset, "Error getting y offset of particle emitter."},
    {"source_factor", &EmitterSettings::sourceFactor, "Error getting source factor of particle emitter."},
    {"dest_factor", &EmitterSettings::destinationFactor, "Error getting dest factor of particle emitter."},
    {"width", &EmitterSettings::width, "Error getting width of particle emitter."},
    {"height", &EmitterSettings::height, "Error getting height of particle emitter."},
    {"radius", &EmitterSettings::radius, "Error getting radius of particle emitter."},
};

// Reads the member into its setting; false when it is absent or of another kind.
bool ReadEmitterMember(DynamicElement& root, const EmitterMember& member, EmitterSettings& settings) {
    // The type of the field picks the overload, and with it the JSON type that is asked for. A
    // type added to the variant needs an overload here too, or std::visit does not compile.
    struct Reader {
        bool operator()(int32_t EmitterSettings::*field) const { return ReadInt(root, name, settings.*field); }
        bool operator()(float EmitterSettings::*field) const { return ReadFloat(root, name, settings.*field); }
        bool operator()(bool EmitterSettings::*field) const { return ReadBool(root, name, settings.*field); }
        bool operator()(std::string EmitterSettings::*field) const { return ReadString(root, name, settings.*field); }
        bool operator()(ColourChannel field) const { return ReadFloat(root, name, (settings.*field.colour).*field.channel); }

        DynamicElement& root;
        const char* name;
        EmitterSettings& settings;
    };
    return std::visit(Reader{root, member.name, settings}, member.setting);
}

// The members of a keyframe object, each a string holding a decimal number.
struct KeyframeMember {
    const char* name;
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

AssetRegistry::AssetRegistry() = default;

AssetRegistry::~AssetRegistry() = default;

// Stores the pointer for later texture loads; sprites loaded before this call do not get the new
// device.
void AssetRegistry::SetDevice(Platform::GraphicsDevice* graphicsDevice) { device = graphicsDevice; }

void AssetRegistry::LoadAll() {
    MasterList masterList;
    LoadAll(masterList);
}

void AssetRegistry::LoadAll(MasterList& masterList) {
    // A second call would append every definition again while the counts restart at 0, so ids
    // would no longer match places in the lists. The flag is set before the work starts, so
    // entries that fail are not retried, and a different master list passed later is ignored.
    if (loaded) {
        return;
    }
    loaded = true;
    std::puts("does this ");
    // Lives outside the lambda and is passed by reference, so it runs on across all entries of the
    // section.
    int32_t spriteCount = 0;
    masterList.ForEachEntry(SpritesSection,
                            [&](const std::string&, const std::string& path) { LoadSpriteDefinition(path, spriteCount); });
    std::puts("take a long time");
    int32_t templateCount = 0;
    masterList.ForEachEntry(ParticleEmittersSection,
                            [&](const std::string& name, const std::string& path) { LoadEmitterTemplate(path, templateCount, name); });
    masterList.ForEachEntry(FlashAnimationsSection,
                            [&](const std::string& name, const std::string& path) { LoadFlashAnimation(path, name); });
}

// Builds a new Sprite from a stored definition on every call. The registry keeps no record of it,
// so its release falls to the caller, while the texture stays held by the definition. Null is
// returned when no definition is loaded.
Sprite* AssetRegistry::GetSprite(int32_t spriteId) const {
    if (spriteDefinitions.empty()) {
        return nullptr;
    }
    // Ids are places counted from 1, and any other id falls back to the first definition. With
    // three definitions, id 3 gives index 2, while ids 0, -1 and 4 all give index 0.
    const bool listed = spriteId >= 1 && static_cast<size_t>(spriteId) <= spriteDefinitions.size();
    const SpriteDefinition& definition = spriteDefinitions[listed ? spriteId - 1 : 0];
    return new Sprite(definition.texture.get(), definition.textureName, static_cast<unsigned>(definition.firstFrame),
                      static_cast<unsigned>(definition.lastFrame), static_cast<unsigned>(definition.frameCount),
                      definition.secondsPerFrame, definition.stateName);
}

// An unknown name is entered in the map with 0, which no loaded definition has as its id. Passed
// on to GetSprite, that 0 yields the first definition, so a caller that must tell the cases apart
// has to test for 0 itself.
int32_t AssetRegistry::GetSpriteId(const std::string& textureName) { return spriteIds[textureName]; }

// Hands out the registry's own template, not a copy, so changes made through the pointer affect
// everyone who asks for that name.
ParticleEmitter* AssetRegistry::GetEmitterTemplate(const std::string& emitterName) {
    // A name not seen before is recorded with index 0 and so gets the first template; the result
    // is null when no templates are loaded. A name asked for too early does no lasting harm, since
    // LoadEmitterTemplate assigns its real index over the 0.
    const size_t index = static_cast<size_t>(emitterIndices.try_emplace(emitterName, 0).first->second);
    return index < emitterTemplates.size() ? emitterTemplates[index].get() : nullptr;
}

// Unlike the two lookups above, this one adds nothing for an unknown key and returns null. The key
// is the animation name, an underscore and the part name, as LoadFlashAnimation builds it.
FlashTrack* AssetRegistry::FindFlashAnimation(const std::string& key) {
    const auto found = flashTracks.find(key);
    return found != flashTracks.end() ? &found->second : nullptr;
}

void AssetRegistry::LoadSpriteDefinition(const std::string& path, int32_t& spriteCount) {
    const Platform::MessageBoxFile file(path);
    JSONLoader loader;
    loader.Open(path.c_str());
    DynamicElement& root = *loader.GetRoot();
    SpriteDefinition definition;
    if (!ReadString(root, "statename", definition.stateName)) {
        ShowMemberRefusal(root, "statename", "Error getting statename of sprite.");
    }
    if (!ReadString(root, "texturepath", definition.texturePath)) {
        ShowMemberRefusal(root, "texturepath", "Error getting texture path of sprite.");
    } else {
        // Runs only when the path was read; otherwise the definition goes into the list with its
        // texture as constructed.
        definition.texture = LoadTextureFile(device, definition.texturePath);
    }
    // The count grows for every definition, so that sprite ids stay the places in the list.
    ++spriteCount;
    if (!ReadString(root, "texturename", definition.textureName)) {
        ShowMemberRefusal(root, "texturename", "Error getting texture name of sprite.");
    } else {
        // When two definitions share a texture name, the later id replaces the earlier one, and
        // the earlier definition can then be reached by number alone. A definition without a
        // texture name is likewise reachable only by its id.
        spriteIds[definition.textureName] = spriteCount;
    }
    if (!ReadInt(root, "start_i", definition.firstFrame)) {
        ShowMemberRefusal(root, "start_i", "Error getting start_i of sprite.");
    }
    if (!ReadInt(root, "end_i", definition.lastFrame)) {
        ShowMemberRefusal(root, "end_i", "Error getting end_i of sprite.");
    }
    if (!ReadInt(root, "totalframes", definition.frameCount)) {
        ShowMemberRefusal(root, "totalframes", "Error getting totalframes of sprite.");
    }
    if (!ReadFloat(root, "timeperframe", definition.secondsPerFrame)) {
        ShowMemberRefusal(root, "timeperframe", "Error getting timeperframe of sprite.");
    }
    // Everything needed has been copied into definition by now; root refers to the loader's tree
    // and must not be used past this point.
    loader.Close();
    // Must happen once per call, whatever was refused above, to keep the list as long as
    // spriteCount. The first definition has id 1 and lands at index 0.
    spriteDefinitions.push_back(std::move(definition));
}

void AssetRegistry::LoadEmitterTemplate(const std::string& path, int32_t& templateCount, const std::string& name) {
    const Platform::MessageBoxFile file(path);
    JSONLoader loader;
    loader.Open(path.c_str());
    // The emitter joins the list before its members are read, so a faulty file still takes up an
    // index and the following templates keep theirs. The reference stays good because the list
    // holds a pointer to the emitter.
    ParticleEmitter& emitter = *emitterTemplates.emplace_back(std::make_unique<ParticleEmitter>());
    // Stored before the count grows, so the first template has index 0, unlike sprite ids. A
    // repeated name moves to the newer template, and the older one stays in the list without a
    // name leading to it.
    emitterIndices[name] = templateCount;
    emitterTemplateNames.insert(name);
    ++templateCount;
    for (const EmitterMember& member : EmitterMembers) {
        if (!ReadEmitterMember(*loader.GetRoot(), member, emitter.settings)) {
            ShowMemberRefusal(*loader.GetRoot(), member.name, member.absentMessage);
        }
    }
    // Comes after the loop so that the emitter is set up from the loaded settings rather than from
    // those it was constructed with.
    emitter.Initialize();
    loader.Close();
}

void AssetRegistry::LoadFlashAnimation(const std::string& path, const std::string& animationName) {
    const Platform::MessageBoxFile file(path);
    JSONLoader loader;
    loader.Open(path.c_str());
    DynamicElement& root = *loader.GetRoot();
    int32_t framesPerSecond = FlashTrack::DefaultFramesPerSecond;
    std::string text;
    // The rate is expected as text, so "30" in quotes becomes 30. If it cannot be read as a
    // string, the default stays and no message is shown.
    if (ReadString(root, "fps", text)) {
        framesPerSecond = TextToInt(text.c_str());
    }
    DynamicElement* parts = nullptr;
    if (!root.GetChild("Part", parts)) {
        ShowMessage("Error getting outer Object of flash animation file..");
    } else {
        // A null name asks for the next unnamed child, so the loop depends on parts remembering
        // how far it has got and ends when GetChild returns false. An empty "Part" object
        // therefore adds no tracks and shows no message.
        for (DynamicElement* part = nullptr; parts->GetChild(nullptr, part);) {
            FlashTrack track;
            track.framesPerSecond = framesPerSecond;
            std::string partName;
            ReadBodyPart(*part, track, partName);
            // One file yields a track per part: animation "walk" with parts "arm" and "leg" gives
            // "walk_arm" and "walk_leg". A repeated key replaces the earlier track, so several
            // parts without a name all land on "walk_" and the last one remains.
            flashTracks[animationName + "_" + partName] = std::move(track);
        }
    }
    loader.Close();
}

// Fills track and partName as far as the part allows and reports no result, so the caller stores
// the track either way. Without a "Frame" object the track has no keyframes, which users of a
// track must be ready for.
void AssetRegistry::ReadBodyPart(DynamicElement& part, FlashTrack& track, std::string& partName) {
    if (!ReadString(part, "name", partName)) {
        ShowMemberRefusal(part, "name", "Error getting the name of a body part.");
    }
    DynamicElement* frames = nullptr;
    if (!part.GetChild("Frame", frames)) {
        ShowMessage("Error getting the Frame object of a body part.");
        return;
    }
    for (DynamicElement* frame = nullptr; frames->GetChild(nullptr, frame);) {
        // The keyframe is added first and filled in place. The reference holds because nothing
        // else is appended to the vector until the next pass of the outer loop.
        FlashKeyframe& keyframe = track.keyframes.emplace_back();
        for (const KeyframeMember& member : KeyframeMembers) {
            std::string value;
            // A member left out keeps the value a new FlashKeyframe starts with, not that of the
            // previous keyframe, and no message is shown.
            if (ReadString(*frame, member.name, value)) {
                keyframe.*member.field = TextToFloat(value.c_str());
            }
        }
    }
}
