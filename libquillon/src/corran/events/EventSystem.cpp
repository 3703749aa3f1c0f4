/*
 * Keeps a list of listeners for each event and calls them in ascending priority. A published list
 * is never changed: registering and unregistering copy it under the exclusive lock and swap the
 * pointer in the record. CallEvent holds the shared lock just long enough to take that pointer,
 * then runs the callbacks unlocked, so a callback may itself register, unregister or call events.
 */
#include "corran/events/EventSystem.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

namespace Corran {

namespace {

std::shared_ptr<const EventListenerList> EmptyList() {
    return std::make_shared<const EventListenerList>();
}

} // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

// Creates the record when the ID is unknown, so the caller must hold mLock exclusively. A new
// record gets an empty list, not a null one, because callers dereference it.
EventRecord& EventSystem::RecordFor(EventID eventId) {
    auto found = mEvents.find(eventId);
    if (found == mEvents.end()) {
        found = mEvents.emplace(eventId, EventRecord { nullptr, 0, {}, EmptyList() }).first;
    }
    return found->second;
}

EventID EventSystem::RegisterEvent(const char* name) {
    std::unique_lock lock(mLock);
    const EventID id = mNextEventId++;
    mEvents.insert_or_assign(id, EventRecord { name != nullptr ? name : "Unknown", 0, {}, EmptyList() });
    return id;
}

ListenerID EventSystem::RegisterListener(EventID eventId, EventCallback function, int32_t priority, const char* file,
                                         int32_t line) {
    if (eventId == EVENT_ID_NONE) {
        throw std::runtime_error("Trying to register listener for unregistered event");
    }
    std::unique_lock lock(mLock);
    EventRecord& record = RecordFor(eventId);
    // IDs count per event, so the same number can occur under two events.
    const ListenerID id = record.nextListenerId++;

    auto listeners = std::make_shared<EventListenerList>(*record.listeners);
    // Equal priorities go in front: adding 5 to 1, 5, 5 inserts at index 1, so the newest listener
    // of a priority runs first.
    const auto position =
        std::lower_bound(listeners->begin(), listeners->end(), priority,
                         [](const EventListener& listener, int32_t wanted) { return listener.priority < wanted; });
    listeners->insert(position, EventListener { id, priority, function, file, line });
    record.listeners = std::move(listeners);
    return id;
}

void EventSystem::UnregisterListener(EventID eventId, ListenerID listenerId) {
    if (eventId == EVENT_ID_NONE || listenerId == LISTENER_ID_NONE) {
        return;
    }
    std::unique_lock lock(mLock);
    EventRecord& record = RecordFor(eventId);
    const auto& current = *record.listeners;
    const auto found = std::find_if(current.begin(), current.end(),
                                    [listenerId](const EventListener& listener) { return listener.id == listenerId; });
    if (found == current.end()) {
        return;
    }
    auto listeners = std::make_shared<EventListenerList>(current);
    // The position found in the old list is carried over as an index, since its iterator does not
    // belong to the copy.
    listeners->erase(listeners->begin() + (found - current.begin()));
    record.listeners = std::move(listeners);
}

void EventSystem::CallEvent(EventID eventId, void* event, const char* file, int32_t line, const char* location) {
    std::shared_ptr<const EventListenerList> listeners;
    {
        std::shared_lock lock(mLock);
        const auto found = mEvents.find(eventId);
        if (found == mEvents.end()) {
            return;
        }
        listeners = found->second.listeners;
    }
    // The local pointer keeps this list alive; a listener unregistered meanwhile still gets this
    // call.
    for (const EventListener& listener : *listeners) {
        listener.function(event);
    }
}

std::map<EventID, EventSnapshot> EventSystem::CopyEvents() {
    std::map<EventID, EventSnapshot> snapshots;
    std::shared_lock lock(mLock);
    for (const auto& [id, record] : mEvents) {
        snapshots.emplace(id,
                          EventSnapshot { record.name, record.nextListenerId, record.callSites, *record.listeners });
    }
    return snapshots;
}

} // namespace Corran
