#pragma once
// A module's listeners kept with their handles: registered together (events not
// registered at start-up are skipped) and unregistered together. Main or game thread,
// where the module registers.
#include "port/Enhancements/Events/PortEvents.h"

#include "libquillon/bridge/eventbridge.h"

#include <span>

struct RandoListener {
    EventID* event;
    EventCallback callback;
    ListenerID handle;
};

inline void RandoListeners_Unregister(std::span<RandoListener> listeners) {
    for (RandoListener& listener : listeners) {
        if (listener.handle != LISTENER_ID_NONE) {
            EventSystemUnregisterListener(*listener.event, listener.handle);
            listener.handle = LISTENER_ID_NONE;
        }
    }
}

// Registers each at priority 1, replacing an earlier registration.
inline void RandoListeners_Register(std::span<RandoListener> listeners) {
    RandoListeners_Unregister(listeners);
    for (RandoListener& listener : listeners) {
        if (*listener.event != EVENT_ID_NONE) {
            listener.handle = EventSystemRegisterListener(*listener.event, listener.callback, EVENT_PRIORITY_NORMAL,
                                                          __FILE__, __LINE__);
        }
    }
}
