#pragma once

#include <cstdint>

namespace Mivra {
class Any;
class Delegate;
}  // namespace Mivra

class ActionSequence;

// How the action system reaches script code: the callbacks of Call steps, and the getter and
// setter of the property delegate ("Property[T]") that a property tween holds in an Any. Every
// call runs on the game's script state; its result and any script exception are the
// implementation's to report, never the caller's to handle. The script system installs its
// implementation; while none is installed, script steps run their timing without calling
// anything, and getters read 0.
class ActionScriptCalls {
public:
    virtual ~ActionScriptCalls() = default;

    // Calls the delegate once with no arguments.
    virtual void CallDelegate(const Mivra::Delegate& callback) = 0;

    // Call the property's getter: count (1 to 4) Reals into values, or an Integer.
    virtual void GetReals(const Mivra::Any& property, float* values, int count) = 0;
    virtual int32_t GetInteger(const Mivra::Any& property) = 0;
    // Call the property's setter with count (1 to 4) Reals, or with an Integer.
    virtual void SetReals(const Mivra::Any& property, const float* values, int count) = 0;
    virtual void SetInteger(const Mivra::Any& property, int32_t value) = 0;

    // For a property that holds an ActionSequence: the sequence its getter returns, or null
    // (also when nothing holds the sequence once the getter has returned).
    virtual ActionSequence* GetSequence(const Mivra::Any& property) = 0;
    // Makes a new sequence, passes it to the property's setter and returns it. The
    // implementation decides where the sequence lives and who frees it.
    virtual ActionSequence* SetNewSequence(const Mivra::Any& property) = 0;

    // The installed implementation, or null.
    static ActionScriptCalls* Installed() { return installed; }
    // Null uninstalls.
    static void Install(ActionScriptCalls* calls) { installed = calls; }

private:
    static inline ActionScriptCalls* installed = nullptr;
};
