#include "engine/levels/DataFileComponents.hpp"

#include "engine/factory/ComponentCreator.hpp"
#include "engine/objects/ComponentType.hpp"
#include "engine/data/DataFileReader.hpp"
#include "engine/factory/FactoryManager.hpp"
#include "engine/objects/IComponent.hpp"
#include "engine/objects/IEntity.hpp"
#include "engine/levels/LevelObject.hpp"
#include "engine/factory/ScriptComponentFactory.hpp"

namespace {

// The entry of the object named name: the first child of the root whose first child (the
// object's "Info" node) starts with that name. Null when there is none.
DataNode* FindEntry(const DataNode& root, const std::string& name) {
    for (DataNode* entry = root.GetFirstChild(); entry != nullptr; entry = entry->GetNextSibling()) {
        const DataNode* info = entry->GetFirstChild();
        std::string entryName;
        if (info != nullptr && info->GetFirstChild() != nullptr) {
            info->GetFirstChild()->GetString(entryName);
            if (entryName == name) {
                return entry;
            }
        }
    }
    return nullptr;
}

// The object's shortcuts to its components. A component's constructor points its owner's
// shortcut at itself, so a component that the object then refuses must not leave it there.
struct Shortcuts {
    explicit Shortcuts(const IEntity& object)
        : transform(object.transform),
          sprite(object.sprite),
          rigidBody(object.rigidBody),
          primitive(object.primitive),
          headController(object.headController),
          spriteText(object.spriteText),
          particleEmitter(object.particleEmitter),
          soundEmitter(object.soundEmitter) {}

    void RestoreTo(IEntity& object) const {
        object.transform = transform;
        object.sprite = sprite;
        object.rigidBody = rigidBody;
        object.primitive = primitive;
        object.headController = headController;
        object.spriteText = spriteText;
        object.particleEmitter = particleEmitter;
        object.soundEmitter = soundEmitter;
    }

    Transform* transform;
    SpriteRenderer* sprite;
    RigidBody* rigidBody;
    Primitive* primitive;
    HeadController* headController;
    DX9_Font* spriteText;
    ParticleEmitter* particleEmitter;
    SoundEmitter* soundEmitter;
};

void AddComponent(LevelObject& level, const DataNode& node, const std::string& dataName) {
    const std::string& name = node.GetName();
    ComponentCreator* creator = level.factory.FindCreator(name);
    if (creator == nullptr) {
        ScriptComponentFactory* scripts = level.factory.GetScriptComponentFactory();
        if (scripts == nullptr || !scripts->AttachComponent(level.object, name, level.properties, node.GetFirstChild())) {
            level.Note("\"" + name + "\" of \"" + dataName + ".data\" is neither a component nor a script class; skipped.");
        }
        return;
    }
    const Shortcuts shortcuts(level.object);
    IComponent* component = creator->Create(&level.object);
    if (component == nullptr) {
        return;
    }
    component->Serialize(level.properties, node.GetFirstChild());
    if (!level.object.AddComponent(component->GetTypeId(), component)) {
        shortcuts.RestoreTo(level.object);
        DestroyComponent(component);
    }
}

}  // namespace

void AddDataFileComponents(LevelObject& level, const std::string& dataName) {
    DataFileReader reader;
    if (!reader.Open(dataName)) {
        return;
    }
    reader.ReadAll();
    const DataNode* entry = FindEntry(*reader.GetRoot(), level.object.Name);
    if (entry == nullptr) {
        return;
    }
    // The entry's first node names the object; every node after it is one component.
    for (const DataNode* node = entry->GetFirstChild()->GetNextSibling(); node != nullptr; node = node->GetNextSibling()) {
        AddComponent(level, *node, dataName);
    }
}
