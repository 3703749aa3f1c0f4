#pragma once
// Named events raised by the game and the port and heard by prioritised listeners.
// An event's listener list is never changed once published: registering or
// unregistering publishes a new list, so a raise works on the list it picked up
// and calls the listeners with no lock held.
#include "corran/events/EventTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <shared_mutex>
#include <unordered_map>
#include <vector>

namespace Corran {

struct EventListener {
    ListenerID id;
    int32_t priority;
    EventCallback function;
    // Source of the registration; the text is not copied and must outlive the listener.
    const char* file;
    int32_t line;
};

struct EventCallSite {
    const char* file;
    int32_t line;
    uint64_t calls;
};

using EventListenerList = std::vector<EventListener>;

struct EventRecord {
    // Not copied; null for a record that a listener registration made for an id never handed out.
    const char* name;
    ListenerID nextListenerId;
    std::unordered_map<uint64_t, EventCallSite> callSites;
    // Sorted by ascending priority; never empty as a handle, possibly an empty list.
    std::shared_ptr<const EventListenerList> listeners;
};

// One event as CopyEvents hands it out: nothing shared with the live record.
struct EventSnapshot {
    const char* name;
    ListenerID nextListenerId;
    std::unordered_map<uint64_t, EventCallSite> callSites;
    EventListenerList listeners;
};

class EventSystem {
  public:
    EventSystem();
    ~EventSystem();

    // name may be null ("Unknown"); the text is not copied and must outlive the system.
    EventID RegisterEvent(const char* name);
    // Among equal priorities the newest listener runs first. Throws std::runtime_error
    // for EVENT_ID_NONE and changes nothing.
    ListenerID RegisterListener(EventID eventId, EventCallback function, int32_t priority, const char* file,
                                int32_t line);
    // Unknown ids, EVENT_ID_NONE and LISTENER_ID_NONE change nothing.
    void UnregisterListener(EventID eventId, ListenerID listenerId);
    // Calls every listener of the event with the record, in priority order. Allocates
    // nothing; changes made by the listeners take effect from the next raise. The
    // raising code's file, line and location ("file:line") are not recorded.
    void CallEvent(EventID eventId, void* event, const char* file, int32_t line, const char* location);
    // A consistent copy of every event, ordered by id.
    std::map<EventID, EventSnapshot> CopyEvents();

  private:
    // The event's record, made unnamed and empty when the id has none. Exclusive lock held.
    EventRecord& RecordFor(EventID eventId);

    std::shared_mutex mLock;
    std::unordered_map<EventID, EventRecord> mEvents;
    EventID mNextEventId = 0;
};

} // namespace Corran
