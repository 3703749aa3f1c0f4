/*
 * Lets C-style callers register events and listeners and raise events on the context's event
 * system, fetched anew for each call. The ids that registration returns are what the later calls
 * take.
 */
#include "libquillon/bridge/eventbridge.h"

#include "corran/Context.h"
#include "corran/events/EventSystem.h"

namespace {

// Holding the handle for the call keeps the system alive even if the context drops it.
std::shared_ptr<Corran::EventSystem> Events() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetEventSystem() : nullptr;
}

} // namespace

EventID EventSystemRegisterEvent(const char* name) {
    const auto events = Events();
    // EVENT_ID_NONE tells the caller that there was no system to register with; the name is not
    // kept for a later try.
    return events != nullptr ? events->RegisterEvent(name) : EVENT_ID_NONE;
}

ListenerID EventSystemRegisterListener(EventID eventId, EventCallback function, int32_t priority, const char* file,
                                       int32_t line) {
    const auto events = Events();
    return events != nullptr ? events->RegisterListener(eventId, function, priority, file, line) : LISTENER_ID_NONE;
}

void EventSystemUnregisterListener(EventID eventId, ListenerID listenerId) {
    if (const auto events = Events()) {
        events->UnregisterListener(eventId, listenerId);
    }
}

// The event pointer is handed on as it is, with no check here that its type fits the id.
void EventSystemCallEvent(EventID eventId, void* event, const char* file, int32_t line, const char* location) {
    if (const auto events = Events()) {
        events->CallEvent(eventId, event, file, line, location);
    }
}
