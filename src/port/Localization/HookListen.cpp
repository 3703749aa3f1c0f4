/*
 * Registers a listener for a port event, but first turns away the none id with a warning, so
 * nothing is registered under it.
 */
#include "HookListen.h"

#include "libquillon/bridge/eventbridge.h"

#include <spdlog/spdlog.h>

void Localization_Listen(EventID event, const char* name, EventCallback listener) {
    if (event == EVENT_ID_NONE) {
        SPDLOG_WARN("[Lang] Event '{}' is not registered; the texts it carries keep the game's language", name);
        return;
    }
    EventSystemRegisterListener(event, listener, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
}
