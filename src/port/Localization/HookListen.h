#pragma once
// Listening to one of the game's port events from the localization hooks.
#include "corran/events/EventTypes.h"

// Registers listener at the normal priority; an event start-up did not register is
// logged and left without it.
void Localization_Listen(EventID event, const char* name, EventCallback listener);
