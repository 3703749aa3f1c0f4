#pragma once
// The port's hooks with nothing behind them, for tests of code that raises port
// events, asks behaviour questions or switches features: a framework context with
// its configuration, console variables and event system, every port event name
// registered as start-up does, and no listener. Game code run against it takes its
// own defaults. The ids go back to EVENT_ID_NONE when the test ends.
#include "support/ContextFixture.h"

#include "corran/events/EventTypes.h"

#include <cstddef>

namespace qztest {

// Registers every port event name with the current context's event system, in
// start-up's order.
void RegisterPortEvents();
// Puts every port event id back to EVENT_ID_NONE.
void ForgetPortEvents();
// The listeners registered on event now, or only those calling callback; 0 for an
// id that is not registered.
size_t PortListenerCount(EventID event, EventCallback callback = nullptr);

class NullPortHooksTest : public ContextTest {
  protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace qztest
