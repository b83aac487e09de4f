#pragma once

#include "gameplay/actions/ActionScriptCalls.hpp"

namespace Mivra {
class Type;
}  // namespace Mivra

// The action system's calls into scripts, on the game's script state: the delegates of Call
// steps and the getters and setters of the properties that property tweens move. Each is a
// top-level call of its own. A delegate or property whose function does not take or give the
// value the step works with is not called: a getter then leaves the values as they were.
class ScriptActionCalls : public ActionScriptCalls {
public:
    void CallDelegate(const Mivra::Delegate& callback) override;
    void GetReals(const Mivra::Any& property, float* values, int count) override;
    int32_t GetInteger(const Mivra::Any& property) override;
    void SetReals(const Mivra::Any& property, const float* values, int count) override;
    void SetInteger(const Mivra::Any& property, int32_t value) override;
    ActionSequence* GetSequence(const Mivra::Any& property) override;
    // The new sequence lives on the script heap, kept by the property; what the property
    // holds once its setter has run is given back (null when the setter kept nothing).
    ActionSequence* SetNewSequence(const Mivra::Any& property) override;

    // Whether the Any holds a property delegate whose getter gives, and whose setter takes, a
    // value of the type: the only properties these calls reach.
    static bool HoldsProperty(const Mivra::Any& property, Mivra::Type* value);
    // Whether the Any holds a delegate that takes no arguments and returns nothing.
    static bool HoldsCallback(const Mivra::Any& callback);
};
