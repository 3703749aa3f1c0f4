// The hack behaviours' listener slots, remembered with their events so that all of
// them can be dropped at once.
#include "port/Romhack/Shared/HackListen.h"

#include "port/Enhancements/PortFeature.h"

#include <map>

namespace {

std::map<ListenerID*, EventID>& Slots() {
    static std::map<ListenerID*, EventID> slots;
    return slots;
}

} // namespace

void HackListen_On(ListenerID* slot, EventID event, EventCallback callback, int32_t priority) {
    const auto known = Slots().find(slot);
    if (known != Slots().end()) {
        PortFeature_Switch(slot, known->second, nullptr, priority, false, __FILE__, __LINE__);
    }
    PortFeature_Switch(slot, event, callback, priority, true, __FILE__, __LINE__);
    Slots()[slot] = event;
}

void HackListen_ForgetAll(void) {
    for (const auto& [slot, event] : Slots()) {
        PortFeature_Switch(slot, event, nullptr, EVENT_PRIORITY_NORMAL, false, __FILE__, __LINE__);
    }
    Slots().clear();
}
