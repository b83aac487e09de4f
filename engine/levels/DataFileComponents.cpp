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

// The name that the entry's first child (its "Info" node) starts with; empty when it has none.
std::string EntryName(const DataNode& entry) {
    const DataNode* info = entry.GetFirstChild();
    std::string name;
    if (info != nullptr && info->GetFirstChild() != nullptr) {
        info->GetFirstChild()->GetString(name);
    }
    return name;
}

// The entry of the object named name: the first child of the root whose name in its "Info" is
// that name. Null when there is none.
DataNode* FindEntry(const DataNode& root, const std::string& name) {
    for (DataNode* entry = root.GetFirstChild(); entry != nullptr; entry = entry->GetNextSibling()) {
        if (EntryName(*entry) == name) {
            return entry;
        }
    }
    return nullptr;
}

// An entry whose own node bears the name while its "Info" names another object: a file that
// contradicts itself, as one where only the node was renamed. Null when there is none.
const DataNode* FindEntryNamedOtherwise(const DataNode& root, const std::string& name) {
    for (const DataNode* entry = root.GetFirstChild(); entry != nullptr; entry = entry->GetNextSibling()) {
        if (entry->GetName() == name && EntryName(*entry) != name) {
            return entry;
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

// Why a component of a ".data" file was skipped.
const char* SkippedBecause(ScriptComponentFactory::Attached attached) {
    switch (attached) {
    case ScriptComponentFactory::Attached::NotAComponent:
        return "is a script class that does not derive from MivraComponent";
    case ScriptComponentFactory::Attached::NotMade:
        return "is a script component that could not be made";
    default:
        return "is neither a component nor a script class";
    }
}

void AddComponent(LevelObject& level, const DataNode& node, const std::string& dataName) {
    const ScriptComponentFactory::Attached attached = AddDataFileComponent(level.factory, level.object, level.properties, node);
    if (attached != ScriptComponentFactory::Attached::Yes) {
        level.Note("\"" + node.GetName() + "\" of \"" + dataName + ".data\" " + SkippedBecause(attached) + "; skipped.");
    }
}

}  // namespace

ScriptComponentFactory::Attached AddDataFileComponent(FactoryManager& factory, IEntity& object, DynamicElement* properties,
                                                      const DataNode& node) {
    const std::string& name = node.GetName();
    ComponentCreator* creator = factory.FindCreator(name);
    if (creator == nullptr) {
        ScriptComponentFactory* scripts = factory.GetScriptComponentFactory();
        return scripts != nullptr ? scripts->AttachComponent(object, name, properties, node.GetFirstChild())
                                  : ScriptComponentFactory::Attached::NoSuchClass;
    }
    const Shortcuts shortcuts(object);
    IComponent* component = creator->Create(&object);
    if (component == nullptr) {
        return ScriptComponentFactory::Attached::Yes;
    }
    component->Serialize(properties, node.GetFirstChild());
    if (!object.AddComponent(component->GetTypeId(), component)) {
        shortcuts.RestoreTo(object);
        DestroyComponent(component);
    }
    return ScriptComponentFactory::Attached::Yes;
}

void AddDataFileComponents(LevelObject& level, const std::string& dataName) {
    const DataNode* root = level.factory.ReadDataFile(dataName);
    if (root == nullptr) {
        level.Note("the data file \"" + DataFileReader::PathOf(dataName) + "\" that its property \"DataFile\" names cannot be read; "
                   "no components come from it.");
        return;
    }
    const DataNode* entry = FindEntry(*root, level.object.Name);
    if (entry == nullptr) {
        if (const DataNode* misnamed = FindEntryNamedOtherwise(*root, level.object.Name)) {
            level.Note("the entry \"" + misnamed->GetName() + "\" of \"" + dataName + ".data\" has the name \"" + EntryName(*misnamed) +
                       "\" in its Info, and an object takes the entry whose Info has its name; no components come from it.");
        }
        return;
    }
    // The entry's first node names the object; every node after it is one component.
    for (const DataNode* node = entry->GetFirstChild()->GetNextSibling(); node != nullptr; node = node->GetNextSibling()) {
        AddComponent(level, *node, dataName);
    }
}
