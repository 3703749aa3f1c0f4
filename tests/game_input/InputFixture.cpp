/*
 * Sets up controller reading over a fake deck and steps it one read at a time. SetUp installs the
 * event system, the deck and the update event before pad_init, and Frame then requests a read, has
 * the service answer it and lets the game take it in. The update count is static because the
 * listener is a plain function without a fixture object.
 */
#include "game_input/InputFixture.h"

#include "core1/joy.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/OS/OSCont.h"
#include "support/ProcessClock.h"

namespace qztest {

int InputTest::sControllerUpdates = 0;

namespace {

void CountControllerUpdate(void* record) {
    EXPECT_FALSE(static_cast<ControllerUpdateArgs*>(record)->handled);
    InputTest::sControllerUpdates++;
}

} // namespace

void InputTest::SetUp() {
    ManualProcessClock();
    mContext.Get()->InitEventSystem();
    mContext.Get()->InitControlDeck(mDeck);
    PortEventIds::OnControllerUpdate = EventSystemRegisterEvent("OnControllerUpdate");
    EventSystemRegisterListener(PortEventIds::OnControllerUpdate, CountControllerUpdate, EVENT_PRIORITY_NORMAL,
                                __FILE__, __LINE__);
    // The static count outlives each fixture object, so it starts over for every case.
    sControllerUpdates = 0;
    pad_init();
}

void InputTest::TearDown() {
    // The id came from this case's event system and must not be used after it.
    PortEventIds::OnControllerUpdate = EVENT_ID_NONE;
}

void InputTest::Frame() {
    osContStartReadData(nullptr);
    ASSERT_TRUE(OS_SiService());
    pad_update();
}

void InputTest::Hold(uint16_t buttons, int8_t stickX, int8_t stickY) {
    mDeck->SetPad(0, buttons, stickX, stickY);
    Frame();
}

std::array<int32_t, 6> InputTest::Face(int32_t controller) {
    std::array<int32_t, 6> counters {};
    pad_face_buttons_get(controller, counters.data());
    return counters;
}

} // namespace qztest
