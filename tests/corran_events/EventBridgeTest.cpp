/*
 * Calls the EventSystem functions of the bridge and checks that they act on the event system held
 * by the current Corran::Context. The fixture creates a context with its event system for each
 * test and destroys it afterwards. The last test goes without an event system, and then without a
 * context, where the calls give the NONE ids or do nothing.
 */
#include "libquillon/bridge/eventbridge.h"
#include "corran/Context.h"
#include "corran/events/EventSystem.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace event_bridge_test {

namespace {

void AddOne(void* record) {
    *static_cast<int*>(record) += 1;
}

void Double(void* record) {
    *static_cast<int*>(record) *= 2;
}

class EventBridgeTest : public testing::Test {
  protected:
    void SetUp() override {
        // The instance comes without an event system, which therefore has to be made here.
        auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        ASSERT_TRUE(context->InitEventSystem());
    }
    void TearDown() override { Corran::Context::DestroyInstance(); }
};

TEST_F(EventBridgeTest, ForwardsToTheContextsEventSystem) {
    const EventID event = EventSystemRegisterEvent("OnTest");
    EXPECT_EQ(event, 0);
    // Double runs at high priority, after AddOne: (1 + 1) * 2.
    EventSystemRegisterListener(event, Double, EVENT_PRIORITY_HIGH, __FILE__, __LINE__);
    const ListenerID added = EventSystemRegisterListener(event, AddOne, EVENT_PRIORITY_LOW, __FILE__, __LINE__);
    int value = 1;
    EventSystemCallEvent(event, &value, __FILE__, __LINE__, "EventBridgeTest.cpp:1");
    EXPECT_EQ(value, 4);

    EventSystemUnregisterListener(event, added);
    // With AddOne gone only Double is left: 1 * 2.
    value = 1;
    EventSystemCallEvent(event, &value, __FILE__, __LINE__, "EventBridgeTest.cpp:1");
    EXPECT_EQ(value, 2);

    const auto snapshot = Corran::Context::GetInstance()->GetEventSystem()->CopyEvents();
    EXPECT_STREQ(snapshot.at(event).name, "OnTest");
}

TEST_F(EventBridgeTest, RegisteringForTheUnregisteredIdThrows) {
    EXPECT_THROW(EventSystemRegisterListener(EVENT_ID_NONE, AddOne, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__),
                 std::runtime_error);
}

TEST(EventBridgeWithoutSystem, AnswersNeutrallyBeforeTheEventSystemExists) {
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    EXPECT_EQ(EventSystemRegisterEvent("OnTest"), EVENT_ID_NONE);
    EXPECT_EQ(EventSystemRegisterListener(0, AddOne, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__), LISTENER_ID_NONE);
    int value = 1;
    // Neither this call nor the unregistration throws or has an effect, and the value stays 1.
    EventSystemCallEvent(0, &value, __FILE__, __LINE__, "");
    EventSystemUnregisterListener(0, 0);
    EXPECT_EQ(value, 1);
    Corran::Context::DestroyInstance();
    // Without a context the answer is the same as without an event system.
    EXPECT_EQ(EventSystemRegisterEvent("OnTest"), EVENT_ID_NONE);
}

} // namespace

}  // namespace event_bridge_test
