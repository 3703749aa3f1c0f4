/*
 * Registers events and listeners on local EventSystem objects, raises events and compares which
 * listeners ran and in what order. The listeners get a Trace or a plain counter as the record and
 * write their number or count into it, so the record carries the result back to the test.
 * CopyEvents gives a snapshot of ids, names and listener lists for what a raise does not show. The
 * later tests change the listeners during a raise, count allocations and raise from two threads.
 */
#include "corran/events/EventSystem.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace event_system_test {

namespace {

using Corran::EventSystem;

// The argument record the test listeners write into.
struct Trace {
    // Numbers of the listeners in the order they ran.
    std::vector<int> calls;
    EventSystem* events = nullptr;
    EventID event = EVENT_ID_NONE;
    // Known only once the registration has returned, so the test fills it in afterwards and before
    // the raise.
    ListenerID self = LISTENER_ID_NONE;
    int nested = 0;
};

// Each N makes a function of its own, so listeners can be told apart both by the number they add
// and by their address.
template <int N> void Mark(void* record) {
    static_cast<Trace*>(record)->calls.push_back(N);
}

// The index is also the number recorded. A case in the order test can therefore hold up to five
// priorities.
constexpr EventCallback kMarks[] = { Mark<0>, Mark<1>, Mark<2>, Mark<3>, Mark<4> };

std::vector<int> Raise(EventSystem& events, EventID event) {
    Trace trace;
    events.CallEvent(event, &trace, __FILE__, __LINE__, "EventSystemTest.cpp:1");
    return trace.calls;
}

TEST(EventSystem, HandsOutIdsInRegistrationOrder) {
    EventSystem events;
    EXPECT_EQ(events.RegisterEvent("First"), 0);
    EXPECT_EQ(events.RegisterEvent(nullptr), 1);
    EXPECT_EQ(events.RegisterEvent("Third"), 2);

    const auto snapshot = events.CopyEvents();
    ASSERT_EQ(snapshot.size(), 3u);
    EXPECT_STREQ(snapshot.at(0).name, "First");
    EXPECT_STREQ(snapshot.at(1).name, "Unknown");
    EXPECT_EQ(snapshot.at(2).nextListenerId, 0u);
    EXPECT_TRUE(snapshot.at(2).listeners.empty());
}

struct OrderCase {
    std::vector<int32_t> priorities;
    // Registration indexes in call order.
    std::vector<int> calls;
};

class EventOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(EventOrderTest, CallsByAscendingPriorityNewestFirstAmongEquals) {
    EventSystem events;
    const EventID event = events.RegisterEvent("Ordered");
    const auto& priorities = GetParam().priorities;
    for (size_t i = 0; i < priorities.size(); i++) {
        events.RegisterListener(event, kMarks[i], priorities[i], __FILE__, __LINE__);
    }
    // For the priorities 0, 2, 2, 1, 0 the two listeners at 0 come first, the newer one ahead: 4,
    // 0; then 3 at priority 1; then 2 and 1 at priority 2.
    EXPECT_EQ(Raise(events, event), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Priorities, EventOrderTest,
                         testing::Values(OrderCase { { 2, 0, 1 }, { 1, 2, 0 } }, OrderCase { { 1, 1 }, { 1, 0 } },
                                         OrderCase { { 0, 2, 2, 1, 0 }, { 4, 0, 3, 2, 1 } },
                                         OrderCase { { -5, 7, 3 }, { 0, 2, 1 } }));

TEST(EventSystem, CountsListenerIdsPerEvent) {
    EventSystem events;
    const EventID first = events.RegisterEvent("First");
    const EventID second = events.RegisterEvent("Second");
    EXPECT_EQ(events.RegisterListener(first, Mark<0>, 1, __FILE__, __LINE__), 0u);
    EXPECT_EQ(events.RegisterListener(first, Mark<1>, 1, __FILE__, __LINE__), 1u);
    EXPECT_EQ(events.RegisterListener(second, Mark<2>, 1, __FILE__, __LINE__), 0u);
    events.UnregisterListener(first, 1);
    // Ids are not reused after an unregistration.
    EXPECT_EQ(events.RegisterListener(first, Mark<3>, 1, __FILE__, __LINE__), 2u);

    const auto snapshot = events.CopyEvents();
    // Ids 0 and 2 remain at equal priority, so the newer 2 stands first.
    ASSERT_EQ(snapshot.at(first).listeners.size(), 2u);
    EXPECT_EQ(snapshot.at(first).listeners[0].id, 2u);
    EXPECT_EQ(snapshot.at(first).listeners[0].function, Mark<3>);
    EXPECT_STREQ(snapshot.at(first).listeners[0].file, __FILE__);
    EXPECT_EQ(snapshot.at(first).nextListenerId, 3u);
}

TEST(EventSystem, UnregisteringRemovesOnlyThatListenerOnce) {
    EventSystem events;
    const EventID event = events.RegisterEvent("Event");
    events.RegisterListener(event, Mark<0>, 1, __FILE__, __LINE__);
    const ListenerID middle = events.RegisterListener(event, Mark<1>, 1, __FILE__, __LINE__);
    events.RegisterListener(event, Mark<2>, 1, __FILE__, __LINE__);

    events.UnregisterListener(event, middle);
    // Newest first at equal priority gives 2, 1, 0, and 2, 0 without the middle one.
    EXPECT_EQ(Raise(events, event), (std::vector<int> { 2, 0 }));
    // An id already removed, an id not handed out and the two NONE values are ignored without an
    // exception.
    events.UnregisterListener(event, middle);
    events.UnregisterListener(event, 77);
    events.UnregisterListener(EVENT_ID_NONE, 0);
    events.UnregisterListener(event, LISTENER_ID_NONE);
    EXPECT_EQ(Raise(events, event), (std::vector<int> { 2, 0 }));
}

TEST(EventSystem, RegisteringForTheUnregisteredIdThrowsAndChangesNothing) {
    EventSystem events;
    events.RegisterEvent("Event");
    try {
        events.RegisterListener(EVENT_ID_NONE, Mark<0>, 1, __FILE__, __LINE__);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Trying to register listener for unregistered event");
    }
    const auto snapshot = events.CopyEvents();
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_TRUE(snapshot.at(0).listeners.empty());
    // The failed registration used up no event id.
    EXPECT_EQ(events.RegisterEvent("Next"), 1);
}

TEST(EventSystem, RaisingAnEventWithoutListenersOrRecordCallsNothing) {
    EventSystem events;
    const EventID event = events.RegisterEvent("Quiet");
    EXPECT_TRUE(Raise(events, event).empty());
    EXPECT_TRUE(Raise(events, 42).empty());
    EXPECT_TRUE(Raise(events, EVENT_ID_NONE).empty());
    // A raise makes no record.
    EXPECT_EQ(events.CopyEvents().size(), 1u);
}

TEST(EventSystem, AListenerForAnIdNeverHandedOutMakesARecordThatRegistrationReplaces) {
    EventSystem events;
    // No event is registered yet; the listener alone creates the record for id 1, which has no
    // name.
    events.RegisterListener(1, Mark<0>, 1, __FILE__, __LINE__);
    EXPECT_EQ(Raise(events, 1), (std::vector<int> { 0 }));
    EXPECT_EQ(events.CopyEvents().at(1).name, nullptr);

    EXPECT_EQ(events.RegisterEvent("Zero"), 0);
    // Registration still counts from 0 and overwrites the record made above, its listener
    // included.
    EXPECT_EQ(events.RegisterEvent("One"), 1);
    EXPECT_TRUE(Raise(events, 1).empty());
    EXPECT_STREQ(events.CopyEvents().at(1).name, "One");
}

void UnregisterSelf(void* record) {
    auto* trace = static_cast<Trace*>(record);
    trace->calls.push_back(10);
    // Removes the listener while the raise that called it is still going through the list.
    trace->events->UnregisterListener(trace->event, trace->self);
}

TEST(EventSystem, AListenerThatUnregistersItselfDoesNotDisturbTheRaise) {
    EventSystem events;
    // The braces fill calls, events and event in order of declaration; self stays LISTENER_ID_NONE
    // until the registration below.
    Trace trace { {}, &events, events.RegisterEvent("Event") };
    events.RegisterListener(trace.event, Mark<0>, 0, __FILE__, __LINE__);
    trace.self = events.RegisterListener(trace.event, UnregisterSelf, 1, __FILE__, __LINE__);
    events.RegisterListener(trace.event, Mark<2>, 2, __FILE__, __LINE__);

    events.CallEvent(trace.event, &trace, __FILE__, __LINE__, "");
    // The raise goes on with the list it started with, so the listener behind the removed one
    // still runs.
    EXPECT_EQ(trace.calls, (std::vector<int> { 0, 10, 2 }));
    trace.calls.clear();
    events.CallEvent(trace.event, &trace, __FILE__, __LINE__, "");
    EXPECT_EQ(trace.calls, (std::vector<int> { 0, 2 }));
}

void AddListenerAndRaiseAgain(void* record) {
    auto* trace = static_cast<Trace*>(record);
    trace->calls.push_back(20 + trace->nested);
    // Only the first run registers and raises again; without this check the nested raise would
    // recurse without end.
    if (trace->nested++ == 0) {
        trace->events->RegisterListener(trace->event, Mark<4>, 5, __FILE__, __LINE__);
        trace->events->CallEvent(trace->event, trace, __FILE__, __LINE__, "");
    }
}

TEST(EventSystem, ANestedRaiseSeesTheListenersOfThatMoment) {
    EventSystem events;
    Trace trace { {}, &events, events.RegisterEvent("Event") };
    events.RegisterListener(trace.event, AddListenerAndRaiseAgain, 0, __FILE__, __LINE__);
    events.RegisterListener(trace.event, Mark<1>, 1, __FILE__, __LINE__);

    events.CallEvent(trace.event, &trace, __FILE__, __LINE__, "");
    // Outer raise: 20, then the nested raise with the new listener (21, 1, 4), then the outer's 1 without it.
    EXPECT_EQ(trace.calls, (std::vector<int> { 20, 21, 1, 4, 1 }));
}

TEST(EventSystem, SnapshotsAreNotChangedByLaterRegistrations) {
    EventSystem events;
    const EventID event = events.RegisterEvent("Event");
    events.RegisterListener(event, Mark<0>, 1, __FILE__, __LINE__);
    const auto before = events.CopyEvents();
    events.RegisterListener(event, Mark<1>, 1, __FILE__, __LINE__);
    events.RegisterEvent("Later");
    EXPECT_EQ(before.size(), 1u);
    EXPECT_EQ(before.at(event).listeners.size(), 1u);
    EXPECT_EQ(before.at(event).nextListenerId, 1u);
}

void Count(void* record) {
    ++*static_cast<int*>(record);
}

TEST(EventSystem, RaisingAllocatesNothing) {
    EventSystem events;
    const EventID event = events.RegisterEvent("Frame");
    for (int i = 0; i < 4; i++) {
        events.RegisterListener(event, Count, i % 3, __FILE__, __LINE__);
    }
    int calls = 0;
    // No assertion stands between start and stop, as it could allocate and be counted.
    StartCountingAllocations();
    events.CallEvent(event, &calls, __FILE__, __LINE__, "EventSystemTest.cpp:1");
    // An id without a record is raised too; it adds neither an allocation nor a call.
    events.CallEvent(99, &calls, __FILE__, __LINE__, "EventSystemTest.cpp:1");
    EXPECT_EQ(StopCountingAllocations(), 0u);
    EXPECT_EQ(calls, 4);

    // The counter does see allocations: a registration copies the list.
    StartCountingAllocations();
    events.RegisterListener(event, Count, 1, __FILE__, __LINE__);
    EXPECT_GT(StopCountingAllocations(), 0u);
}

TEST(EventSystem, RaisesFromOtherThreadsWhileListenersChange) {
    EventSystem events;
    const EventID event = events.RegisterEvent("Busy");
    events.RegisterListener(event, Count, 0, __FILE__, __LINE__);

    constexpr int kRaises = 20000;
    std::atomic<bool> stop { false };
    std::vector<std::thread> raisers;
    // Starts at kRaises and can only fall, so the check at the end amounts to equality.
    std::atomic<int> minimum { kRaises };
    for (int t = 0; t < 2; t++) {
        raisers.emplace_back([&] {
            // Each thread counts in its own variable, so the listener needs no atomic.
            int calls = 0;
            for (int i = 0; i < kRaises; i++) {
                events.CallEvent(event, &calls, __FILE__, __LINE__, "");
            }
            int seen = minimum.load();
            // Lowers minimum to calls if that is smaller. A failed exchange reloads seen, so the
            // comparison is repeated with the other thread's value.
            while (calls < seen && !minimum.compare_exchange_weak(seen, calls)) {
            }
        });
    }
    // Adds and removes a second listener, before or behind the lasting one, while the raises run.
    // A raise that catches it counts twice, so calls may go above kRaises but not below.
    for (int i = 0; i < 2000; i++) {
        const ListenerID id = events.RegisterListener(event, Count, i % 3, __FILE__, __LINE__);
        events.UnregisterListener(event, id);
    }
    for (auto& raiser : raisers) {
        raiser.join();
    }
    // The listener registered first was there for every raise.
    EXPECT_GE(minimum.load(), kRaises);
    EXPECT_EQ(events.CopyEvents().at(event).listeners.size(), 1u);
}

} // namespace

}  // namespace event_system_test
