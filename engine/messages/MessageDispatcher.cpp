/*
 * Keeps a list of registrations per message type and delivers each message at once, in order of
 * registration. Unregister and ReleaseListenersOf only null the entries they remove;
 * CompactUnlessDelivering erases them when no delivery is running, so the positions Send walks
 * stay put. ReleaseListenersOf and Clear also delete the listeners, while Unregister leaves that
 * to its caller.
 */
#include "engine/messages/MessageDispatcher.hpp"

#include "engine/app/GameState.hpp"
#include "engine/messages/PlayerTriggerMessage.hpp"

#include <algorithm>
#include <new>
#include <unordered_set>

// Null when the allocation fails, which is why SendDebugText tests it.
MessageDispatcher* const MessageDispatcher::Instance = new (std::nothrow) MessageDispatcher;

namespace {

bool IsDeliveredWhilePaused(int32_t type) {
    return type == GamepadMessageType || type == KeyboardMessageType || type == MenuMessageType;
}

void DeleteEach(const std::unordered_set<MessageListener*>& listeners) {
    for (MessageListener* listener : listeners) {
        delete listener;
    }
}

}  // namespace

void MessageDispatcher::Register(int type, MessageListener* listener, const IComponent* owner) {
    lists[type].push_back({listener, owner});
}

void MessageDispatcher::Unregister(int type, MessageListener* listener) {
    RegistrationList& list = lists[type];
    const auto entry = std::find_if(list.begin(), list.end(), [listener](const Registration& registration) {
        // Without the null test, a null argument would match an entry already removed.
        return registration.listener == listener && listener != nullptr;
    });
    if (entry != list.end()) {
        entry->listener = nullptr;
        CompactUnlessDelivering();
    }
}

void MessageDispatcher::ReleaseListenersOf(const IComponent* owner) {
    if (owner == nullptr) {
        return;
    }
    // A set, because a listener registered for several types has several entries but must be
    // deleted once.
    std::unordered_set<MessageListener*> owned;
    for (const RegistrationList& list : lists) {
        for (const Registration& registration : list) {
            if (registration.owner == owner && registration.listener != nullptr) {
                owned.insert(registration.listener);
            }
        }
    }
    if (owned.empty()) {
        return;
    }
    for (RegistrationList& list : lists) {
        for (Registration& registration : list) {
            // Matches the listener, not the owner, so entries for it under another owner are
            // emptied too before it is deleted.
            if (owned.count(registration.listener) != 0) {
                registration.listener = nullptr;
            }
        }
    }
    CompactUnlessDelivering();
    DeleteEach(owned);
}

void MessageDispatcher::Send(const Message* message) {
    if (Paused && !IsDeliveredWhilePaused(message->type)) {
        return;
    }
    // Listeners appended during the delivery are not called for this message; listeners removed
    // during it leave null entries until the outermost delivery ends.
    RegistrationList& list = lists[message->type];
    // Walked by index because a listener may register another during the call, and the growing
    // list could invalidate iterators.
    const size_t count = list.size();
    ++deliveryDepth;
    for (size_t index = 0; index < count; ++index) {
        if (MessageListener* listener = list[index].listener) {
            listener->OnMessage(message);
        }
    }
    --deliveryDepth;
    if (hasRemovedEntries) {
        CompactUnlessDelivering();
    }
}

void MessageDispatcher::SendPlayerTriggerMessage(float x, float y, float z) {
    PlayerTriggerMessage message(x, y, z);
    Send(&message);
}

void MessageDispatcher::Clear() {
    std::unordered_set<MessageListener*> registered;
    for (RegistrationList& list : lists) {
        for (const Registration& registration : list) {
            if (registration.listener != nullptr) {
                registered.insert(registration.listener);
            }
        }
        list.clear();
    }
    DeleteEach(registered);
}

void MessageDispatcher::CompactUnlessDelivering() {
    // Set before the depth test, so a removal made at depth 1 is remembered and Send compacts once
    // the depth is back to 0.
    hasRemovedEntries = true;
    if (deliveryDepth > 0) {
        return;
    }
    for (RegistrationList& list : lists) {
        std::erase_if(list, [](const Registration& registration) { return registration.listener == nullptr; });
    }
    hasRemovedEntries = false;
}
