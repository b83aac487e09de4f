#include "support/EventDelegateList.hpp"

#include <cstddef>
#include <memory>

#include "support/EventData.hpp"

namespace Mivra {
namespace {

// A delegate of a send in progress: the clone that the send calls, and the delegate it was
// taken from, by which the destruction of the delegate's receiver is recognised.
struct SendEntry {
    alignas(std::max_align_t) unsigned char cloneSlot[EventDelegate::CloneSlotSize];
    EventDelegate* clone;
    const EventDelegate* original;
    bool receiverGone;
};

// The clones of one send, taken when it starts. Sends nest (a forwarding delegate sends again,
// and so may any handler), so the sends in progress on a thread form a stack.
class ActiveSend {
public:
    ActiveSend(const EventDelegateList::Delegates& delegates, EventData* event)
        : event(event), count(delegates.Count()), outer(innermost) {
        if (count > InlineEntries) {
            spilledEntries = std::make_unique<SendEntry[]>(count);
            entries = spilledEntries.get();
        }
        SendEntry* entry = entries;
        for (EventDelegate* delegate : delegates) {
            entry->clone = delegate->Clone(entry->cloneSlot);
            entry->original = delegate;
            entry->receiverGone = false;
            ++entry;
        }
        innermost = this;
    }
    ActiveSend(const ActiveSend&) = delete;
    ActiveSend& operator=(const ActiveSend&) = delete;

    ~ActiveSend() {
        // Only a handler that throws leaves clones behind.
        for (; next < count; ++next) entries[next].clone->~EventDelegate();
        innermost = outer;
    }

    int InvokeAll() {
        int handled = 0;
        for (; next < count; ++next) {
            SendEntry& entry = entries[next];
            if (!entry.receiverGone && event != nullptr) handled += entry.clone->Invoke(event);
            entry.clone->~EventDelegate();
        }
        return handled;
    }

    EventData* Event() const { return event; }

    static void MarkReceiverGone(const EventDelegate* original) {
        for (ActiveSend* send = innermost; send != nullptr; send = send->outer)
            for (size_t i = 0; i < send->count; ++i)
                if (send->entries[i].original == original) send->entries[i].receiverGone = true;
    }

    static void MarkEventGone(const EventData* gone) {
        for (ActiveSend* send = innermost; send != nullptr; send = send->outer)
            if (send->event == gone) send->event = nullptr;
    }

private:
    // Sends to at most this many delegates keep their clones on the stack.
    static constexpr size_t InlineEntries = 16;

    static thread_local ActiveSend* innermost;

    // The event being sent; null once a handler has destroyed it.
    EventData* event;
    SendEntry inlineEntries[InlineEntries];
    std::unique_ptr<SendEntry[]> spilledEntries;
    SendEntry* entries = inlineEntries;
    size_t count;
    // Entries before it have been called and their clones destroyed.
    size_t next = 0;
    ActiveSend* outer;
};

thread_local ActiveSend* ActiveSend::innermost = nullptr;

}  // namespace

EventDelegateList::~EventDelegateList() {
    while (EventDelegate* delegate = delegates.Front()) delete delegate;
}

int EventDelegateList::Send(EventData* event) {
    if (delegates.IsEmpty()) return 0;
    Vorn::String previousName = event->EventName;
    event->EventName = name;
    ActiveSend send(delegates, event);
    int handled = send.InvokeAll();
    if (send.Event() != nullptr) event->EventName = previousName;
    return handled;
}

void EventDelegateList::SkipInActiveSends(const EventDelegate* delegate) { ActiveSend::MarkReceiverGone(delegate); }

void EventDelegateList::EndActiveSendsOf(const EventData* event) { ActiveSend::MarkEventGone(event); }

}  // namespace Mivra
