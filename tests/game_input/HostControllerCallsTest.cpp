// The host's controller calls: reads answered by the main thread's service from the
// deck, presence and rumble through the context's deck.
#include "OS/OSCont.h"
#include "OS/PadExchange.h"
#include "support/ContextFixture.h"
#include "support/FakeControlDeck.h"
#include "support/TestQueues.h"

#include <gtest/gtest.h>

#include <cstring>

namespace host_controller_calls_test {

namespace {

using qztest::Drain;
using qztest::FakeControlDeck;
using qztest::NewQueue;

// The message registered for the serial event. Finding it in mEvents shows that a read was
// answered.
constexpr OSMesg kSiMessage = 0x55;

class PadExchangeTest : public testing::Test {
  protected:
    void SetUp() override { OSCall_SetEventQueue(OS_EVENT_SI, mEvents, kSiMessage); }
    // Unregisters the queue so that events raised by later tests do not land in it.
    void TearDown() override { OSCall_SetEventQueue(OS_EVENT_SI, nullptr, 0); }

    void Copy() { mExchange.CopyPadReads(mPads); }

    std::shared_ptr<FakeControlDeck> mDeck = std::make_shared<FakeControlDeck>();
    // What the exchange is given as its deck. A test can set it to null and still reach the fake
    // through mDeck.
    std::shared_ptr<Corran::ControlDeck> mDeckAnswer = mDeck;
    // The lambda returns mDeckAnswer as it stands at the time of the call, so a change made
    // between two reads takes effect on the next one.
    HostOs::PadExchange mExchange { [this] { return mDeckAnswer; } };
    MesgQueue* mEvents = NewQueue(8);
    OSContPad mPads[OS_MAX_CONTROLLERS];
};

TEST_F(PadExchangeTest, CopyBeforeAnyAnsweredReadGivesZeroedPads) {
    mDeck->SetPad(0, 0x8000, 40, 40);
    // Filled with a nonzero pattern so that the zeros can only come from the copy. The buttons set
    // on the deck must not show either, because no read has been answered.
    std::memset(mPads, 0xAA, sizeof(mPads));
    Copy();
    const OSContPad zero[OS_MAX_CONTROLLERS] = {};
    EXPECT_EQ(std::memcmp(mPads, zero, sizeof(mPads)), 0);

    // A service without a pending read answers nothing, so the pads stay invalid.
    EXPECT_FALSE(mExchange.Service());
    std::memset(mPads, 0xAA, sizeof(mPads));
    Copy();
    EXPECT_EQ(std::memcmp(mPads, zero, sizeof(mPads)), 0);
}

// The first call marks the service active even though it has no read to answer and returns false.
TEST_F(PadExchangeTest, ServiceIsActiveFromItsFirstTurn) {
    EXPECT_FALSE(mExchange.IsServiceActive());
    EXPECT_FALSE(mExchange.Service());
    EXPECT_TRUE(mExchange.IsServiceActive());
}

TEST_F(PadExchangeTest, ReadRequestedTwiceIsAnsweredOnceWithOneEvent) {
    mExchange.RequestRead();
    mExchange.RequestRead();
    EXPECT_TRUE(mExchange.Service());
    // Both requests merged into one pending read, which the first call used up. The deck is
    // therefore written from once and one event is posted.
    EXPECT_FALSE(mExchange.Service());
    EXPECT_EQ(Drain(mEvents), std::vector<OSMesg> { kSiMessage });
    EXPECT_EQ(mDeck->writes.load(), 1);
}

// Negative stick values such as -59 must keep their sign, and port 1, which was never set, must
// read as zero.
TEST_F(PadExchangeTest, AnsweredReadCarriesEveryPortOfTheDeck) {
    mDeck->SetPad(0, 0x8000, 33, -59, 5, -6);
    mDeck->SetPad(3, 0x1000, -1, 2);
    mExchange.RequestRead();
    ASSERT_TRUE(mExchange.Service());
    Copy();
    EXPECT_EQ(mPads[0].button, 0x8000);
    EXPECT_EQ(mPads[0].stick_x, 33);
    EXPECT_EQ(mPads[0].stick_y, -59);
    EXPECT_EQ(mPads[0].stick2_x, 5);
    EXPECT_EQ(mPads[0].stick2_y, -6);
    EXPECT_EQ(mPads[3].button, 0x1000);
    EXPECT_EQ(mPads[3].stick_x, -1);
    EXPECT_EQ(mPads[1].button, 0);
}

TEST_F(PadExchangeTest, EachReadStartsFromZeroedPads) {
    // A deck that writes nothing (game input blocked) leaves zeroed records, not the
    // previous read.
    mDeck->SetPad(0, 0x8000);
    mExchange.RequestRead();
    mExchange.Service();
    mDeckAnswer = nullptr;
    mExchange.RequestRead();
    // A read is answered even when there is no deck: the call returns true and posts its event,
    // which is why two events are drained below. A game waiting for the event is not left hanging.
    EXPECT_TRUE(mExchange.Service());
    Copy();
    EXPECT_EQ(mPads[0].button, 0);
    EXPECT_EQ(Drain(mEvents).size(), 2u);
}

// The plain calls go through the context's deck.
class ControllerCallsTest : public qztest::ContextTest {
  protected:
    // The plain calls take no deck argument, so the fake has to be installed in the context before
    // any of them runs.
    void SetUp() override { ASSERT_TRUE(mContext.Get()->InitControlDeck(mDeck)); }

    std::shared_ptr<FakeControlDeck> mDeck = std::make_shared<FakeControlDeck>();
};

TEST_F(ControllerCallsTest, ProbeLetsTheDeckMarkPortOne) {
    // Starts with other bits set to show that the whole byte is replaced: the result is 1, not
    // 0xF1. The status records keep their fill pattern.
    uint8_t presence = 0xF0;
    OSContStatus status[OS_MAX_CONTROLLERS];
    std::memset(status, 0x5A, sizeof(status));
    EXPECT_EQ(OSCall_ProbePads(nullptr, &presence, status), 0);
    EXPECT_EQ(presence, 1);
    EXPECT_EQ(mDeck->initCalls.load(), 1);
    EXPECT_EQ(status[2].status, 0x5A);
}

TEST_F(ControllerCallsTest, RumbleRecordDrivesTheControllerOnItsPort) {
    OSPfs pfs = {};
    // Stores the port in the record. OSCall_SetRumble later finds the controller from that field
    // alone.
    EXPECT_EQ(OSCall_InitRumble(nullptr, &pfs, 1), 0);
    EXPECT_EQ(pfs.channel, 1);

    EXPECT_EQ(OSCall_SetRumble(&pfs, 1), 0);
    EXPECT_TRUE(mDeck->Rumble(1).running.load());
    EXPECT_FALSE(mDeck->Rumble(0).running.load());
    EXPECT_EQ(OSCall_SetRumble(&pfs, 0), 0);
    EXPECT_FALSE(mDeck->Rumble(1).running.load());
    EXPECT_EQ(mDeck->Rumble(1).starts.load(), 1);
    EXPECT_EQ(mDeck->Rumble(1).stops.load(), 1);
}

TEST_F(ControllerCallsTest, RumbleReadsOnlyTheLowByteOfTheChannel) {
    OSPfs pfs = {};
    // The low byte of 0x0302 is 2, so port 2 rumbles. The 7 passed below shows that a value other
    // than 1 also starts the motor.
    pfs.channel = 0x0302;
    EXPECT_EQ(OSCall_SetRumble(&pfs, 7), 0);
    EXPECT_TRUE(mDeck->Rumble(2).running.load());
}

TEST_F(ControllerCallsTest, RumbleWithoutControllerStillSucceeds) {
    // Covers a port whose controller is null and then a port number, 9, that has no controller.
    // Both calls report success, so callers cannot use the result to detect a controller.
    mDeck->controllers[3] = nullptr;
    OSPfs pfs = {};
    OSCall_InitRumble(nullptr, &pfs, 3);
    EXPECT_EQ(OSCall_SetRumble(&pfs, 1), 0);
    pfs.channel = 9;
    EXPECT_EQ(OSCall_SetRumble(&pfs, 1), 0);
}

TEST_F(ControllerCallsTest, PakProbeAlwaysAnswersNoFileSystem) {
    EXPECT_EQ(OSCall_PakUnsupported(nullptr), OS_PFS_ERR_DEVICE);
}

TEST(ControllerCallsWithoutContext, ProbeAndRumbleChangeNothingAndSucceed) {
    // The case holds only with no context alive, so one left behind by another test fails here and
    // not further down.
    ASSERT_EQ(Corran::Context::GetInstance(), nullptr);
    uint8_t presence = 0xFF;
    // The status pointer is null, so without a context the call must not write through it.
    // Presence still goes from 0xFF to 0, which reports no controllers.
    EXPECT_EQ(OSCall_ProbePads(nullptr, &presence, nullptr), 0);
    EXPECT_EQ(presence, 0);
    OSPfs pfs = {};
    EXPECT_EQ(OSCall_SetRumble(&pfs, 1), 0);
}

} // namespace

}  // namespace host_controller_calls_test
