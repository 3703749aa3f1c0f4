/*
 * Gives tests the port's event ids with no listeners behind them, and a way to count listeners
 * added later. SetUp must create the event system before the names are registered in it. TearDown
 * resets the ids through the port's table, so that none from this context is left for the next
 * test.
 */
#include "support/NullPortHooks.h"

#include "corran/events/EventSystem.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>

namespace qztest {

void RegisterPortEvents() {
    PortEnhancements_RegisterEventNames();
}

void ForgetPortEvents() {
    const PortEventEntry* table = PortEvents_Table();
    for (int32_t k = 0; k < PORT_EVENT_COUNT; k++) {
        *table[k].id = EVENT_ID_NONE;
    }
}

size_t PortListenerCount(EventID event, EventCallback callback) {
    auto* context = Corran::Context::GetInstance();
    const auto events = context != nullptr ? context->GetEventSystem() : nullptr;
    if (events == nullptr) {
        return 0;
    }
    const auto snapshot = events->CopyEvents();
    const auto found = snapshot.find(event);
    if (found == snapshot.end()) {
        return 0;
    }
    const auto& listeners = found->second.listeners;
    // A null callback counts every listener of the event.
    return static_cast<size_t>(std::count_if(listeners.begin(), listeners.end(), [callback](const auto& listener) {
        return callback == nullptr || listener.function == callback;
    }));
}

void NullPortHooksTest::SetUp() {
    ASSERT_TRUE(mContext.Get()->InitEventSystem());
    RegisterPortEvents();
}

void NullPortHooksTest::TearDown() {
    ForgetPortEvents();
}

} // namespace qztest
