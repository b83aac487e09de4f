#include "engine/factory/FactoryAccess.hpp"
#include "engine/objects/IEntity.hpp"
#include "scripting/BindingProgram.hpp"
#include "scripting/MivraComponent.hpp"

#include <gtest/gtest.h>

namespace {

// Deletes the Prober's script component of the class through the virtual delete-self of its
// native part, as engine code holding it as a component would.
void DeleteThroughComponent(const char* className) {
    IEntity* prober = FactoryAccess::Instance->FindObjectByName("Prober");
    ASSERT_NE(prober, nullptr);
    auto* component = static_cast<MivraComponent*>(prober->GetMivraComponent(className).Dereference());
    ASSERT_NE(component, nullptr) << className;
    static_cast<IComponent*>(component)->Destroy();
}

TEST(ScriptComponentDestroyTest, DeleteSelfRunsTheClassDestroyThenDeletesTheComponent) {
    ScriptTest::PlayBindingProgram("ScriptComponentDestroy", 4, [](Engine&, int frame) {
        if (frame == 2) {
            for (const char* className : {"Probe", "Plain", "Failing"}) {
                DeleteThroughComponent(className);
            }
        }
    });
}

}  // namespace
