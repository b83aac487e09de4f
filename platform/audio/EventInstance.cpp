/*
 * Forwards the calls made on a handle to the instance table that made it. The handle owns nothing:
 * it carries a weak pointer to the table plus a slot and generation, which the table checks on
 * each call. A call therefore fails with InvalidHandle in two cases, when the table is gone or
 * when the slot no longer belongs to this handle.
 */
#include "platform/audio/EventInstance.hpp"

#include "platform/audio/InstanceTable.hpp"

namespace Platform {
namespace {

// The operation's result on the handle's table; InvalidHandle once the table is gone.
template <class Operation>
AudioResult OnTable(const std::weak_ptr<InstanceTable>& table, Operation operation) {
    // The shared pointer keeps the table alive until the operation has returned.
    const std::shared_ptr<InstanceTable> instances = table.lock();
    return instances != nullptr ? operation(*instances) : AudioResult::InvalidHandle;
}

}  // namespace

bool EventInstance::IsValid() const {
    const std::shared_ptr<InstanceTable> instances = table.lock();
    return instances != nullptr && instances->IsValid(*this);
}

AudioResult EventInstance::Start() {
    return OnTable(table, [this](InstanceTable& instances) { return instances.Start(*this); });
}

AudioResult EventInstance::Stop(StopMode) {
    return OnTable(table, [this](InstanceTable& instances) { return instances.Stop(*this); });
}

// Copies of a handle name the same slot and generation, so once the instance is freed they all
// become invalid together.
AudioResult EventInstance::Release() {
    return OnTable(table, [this](InstanceTable& instances) { return instances.Release(*this); });
}

AudioResult EventInstance::SetPaused(bool paused) {
    return OnTable(table, [&](InstanceTable& instances) { return instances.SetPaused(*this, paused); });
}

AudioResult EventInstance::SetVolume(float volume) {
    return OnTable(table, [&](InstanceTable& instances) { return instances.SetVolume(*this, volume); });
}

AudioResult EventInstance::SetPitch(float pitch) {
    return OnTable(table, [&](InstanceTable& instances) { return instances.SetPitch(*this, pitch); });
}

AudioResult EventInstance::SetParameterValue(const std::string& name, float value) {
    return OnTable(table, [&](InstanceTable& instances) { return instances.SetParameterValue(*this, name, value); });
}

// On InvalidHandle the caller's state is left unwritten.
AudioResult EventInstance::GetPlaybackState(PlaybackState& state) const {
    return OnTable(table, [&](InstanceTable& instances) { return instances.GetPlaybackState(*this, state); });
}

}  // namespace Platform
