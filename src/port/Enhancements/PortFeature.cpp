// Switching a feature's listeners and running the init functions filed for it.
#include "port/Enhancements/PortFeature.h"

#include "port/InitRegistry.h"

#include "libquillon/bridge/eventbridge.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

constexpr const char* kStartupKey = "*";
constexpr const char* kBootKey = "BOOT";

} // namespace

void PortFeature_Switch(ListenerID* slot, EventID event, EventCallback callback, int32_t priority, bool on,
                        const char* file, int32_t line) {
    if (*slot != LISTENER_ID_NONE) {
        // The id is given back under the event passed in now, so a slot has to stay with one event
        // for all its switches. Removing before the on test lets one call serve both for turning
        // off and for renewing.
        EventSystemUnregisterListener(event, *slot);
        *slot = LISTENER_ID_NONE;
    }
    if (!on || event == EVENT_ID_NONE || callback == nullptr) {
        return;
    }
    *slot = EventSystemRegisterListener(event, callback, priority, file, line);
}

void PortFeature_RunStartup(void) {
    InitRegistry::Run(kStartupKey);
    InitRegistry::Run(kBootKey);
}

void PortFeature_RunCommitted(const char* name) {
    // The null test comes first because strcmp needs a real string; the message prints an empty
    // name in that case.
    if (name == nullptr || std::strcmp(name, kStartupKey) == 0 || std::strcmp(name, kBootKey) == 0) {
        SPDLOG_WARN("A commit of \"{}\" runs no init functions", name != nullptr ? name : "");
        return;
    }
    InitRegistry::Run(name);
}
