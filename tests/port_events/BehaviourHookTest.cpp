// The behaviour hook: defaults with nobody listening, the order in which listeners'
// answers count, and the extras as listeners read them.
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/NullPortHooks.h"

#include "libquillon/bridge/eventbridge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace behaviour_hook_test {

namespace {

// Asks behaviour questions and checks both the answer and what the listeners saw or changed. A
// question carries an id, a default and optional extras, which reach a listener as 64-bit slots;
// the listener answers by writing through args->result or by editing memory that an extra points
// to. Listeners run one after another on the same answer, so the last one to write decides. They
// are plain functions without captures, so they hand what they read to the tests through
// sBoxValues and sSeen.
constexpr int32_t kBehaviourCount = 131;

class BehaviourHookTest : public qztest::NullPortHooksTest {
  protected:
    // Every question goes out as the same event, so a listener filed here hears all ids and has to
    // test behaviourId itself.
    static ListenerID Listen(EventCallback listener, int32_t priority = EVENT_PRIORITY_NORMAL) {
        return EventSystemRegisterListener(PortEventIds::VanillaBehavior, listener, priority, __FILE__, __LINE__);
    }
};

TEST_F(BehaviourHookTest, WithNoListenerEveryQuestionGetsItsDefault) {
    // Covers ids 0 to 130. The trace adds the id to a failure message, which would otherwise not
    // tell which turn of the loop failed.
    for (int32_t id = 0; id < kBehaviourCount; id++) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(id, 1));
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(id, 7)) << "any non-zero default is true";
        EXPECT_FALSE(PortEnhancements_VanillaBehavior(id, 0));
    }
}

TEST_F(BehaviourHookTest, BeforeTheNamesAreRegisteredTheDefaultComesBack) {
    // Without registered ids there is no event to send, so the default has to come straight back.
    // The null is one extra, a pointer slot, and not an empty list.
    qztest::ForgetPortEvents();
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(25, 1, nullptr));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(25, 0, nullptr));
}

// Answers false for id 12 only, as every feature's listener tests its id first.
void DeclineTwelve(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // The id test has to come before slot 0 is read: what an extra means depends on the id, and
    // another question may carry none or something that is not a pointer.
    if (args->behaviourId != 12) {
        return;
    }
    *args->result = false;
    *static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0)) = 99;
}

TEST_F(BehaviourHookTest, AListenerLeavesTheIdsItDoesNotHandleAlone) {
    Listen(DeclineTwelve);
    int32_t value = 5;
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(13, 1, &value));
    EXPECT_EQ(value, 5);
    // The extra is the address of value, so the listener's 99 lands in this variable.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(12, 1, &value));
    EXPECT_EQ(value, 99);
}

TEST_F(BehaviourHookTest, Id121HasNoListenerAndIsAlwaysTrue) {
    // The listener hears this question too, but returns at its id test, so the default and the
    // object stay as they were.
    Listen(DeclineTwelve);
    int32_t object = 0;
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(121, 1, &object));
    EXPECT_EQ(object, 0);
}

void WriteFalse(void* event) {
    *static_cast<VanillaBehaviorArgs*>(event)->result = false;
}

void WriteTrue(void* event) {
    *static_cast<VanillaBehaviorArgs*>(event)->result = true;
}

// Listeners of equal priority run newest first: WriteTrue writes, then WriteFalse overwrites it.
// The default is true, so a false answer can only be WriteFalse's.
TEST_F(BehaviourHookTest, TheFirstRegisteredNormalPriorityWriterWins) {
    Listen(WriteFalse);
    Listen(WriteTrue);
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(40, 1)) << "the older listener runs last and decides";
}

// The low priority listener runs first and writes false, then the normal one replaces it with
// true. The default is 0, so true can only come from WriteTrue.
TEST_F(BehaviourHookTest, ALowPriorityAnswerIsOverwrittenByANormalOne) {
    Listen(WriteTrue);
    Listen(WriteFalse, EVENT_PRIORITY_LOW);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(37, 0));
}

// Gains one entry per call of PortraitBox for id 2. It outlives a test, so the test clears it
// before asking.
std::vector<double> sBoxValues;

// Id 2: the box's float value arrives promoted; the scale and the offset are edited
// where the caller keeps them.
void PortraitBox(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != 2) {
        return;
    }
    sBoxValues.push_back(PortEnhancements_ExtraDouble(args, 0));
    *static_cast<float*>(PortEnhancements_ExtraPointer(args, 1)) *= 2.0f;
    *static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 2)) += 3;
}

TEST_F(BehaviourHookTest, Id2sExtrasAreReadByEveryListenerAndEditedInPlace) {
    sBoxValues.clear();
    Listen(PortraitBox);
    // Filing the same function twice gives two registrations, and both work on the same two
    // pointers: the scale goes 1 * 2 * 2 = 4 and the offset 0 + 3 + 3 = 6.
    Listen(PortraitBox);
    const float boxValue = 0.75f;
    float scale = 1.0f;
    int32_t offset = 0;
    PortEnhancements_VanillaBehavior(2, 0, boxValue, &scale, &offset);
    EXPECT_EQ(sBoxValues, (std::vector<double> { 0.75, 0.75 })) << "reading an extra does not consume it";
    EXPECT_EQ(scale, 4.0f);
    EXPECT_EQ(offset, 6);
}

TEST_F(BehaviourHookTest, AValueChannelNobodyHearsKeepsTheCallersValue) {
    int32_t volume = 28000;
    // The 2 travels by value and the second extra is the place where a listener would put its
    // answer. The returned bool is dropped, as only the value counts here.
    PortEnhancements_VanillaBehavior(104, 1, 2, &volume);
    EXPECT_EQ(volume, 28000);
    float speed = 375.0f;
    PortEnhancements_VanillaBehavior(130, 1, &speed);
    EXPECT_EQ(speed, 375.0f);
}

// What a listener read of the last question, while it was asked: the extras live
// on the asking caller's stack only for the question.
struct Seen {
    int32_t behaviourId = -1;
    // Starts at the opposite of what the test expects, so a false must come from a recorded event.
    // The fields for reads outside the list start non-null or at -1 for the same reason.
    bool handled = true;
    std::vector<uint64_t> slots;
    int32_t ints[2] = {};
    void* pointer = nullptr;
    double promoted = 0.0;
    void* pastTheEnd = &pastTheEnd;
    int32_t intPastTheEnd = -1;
    double doublePastTheEnd = -1.0;
    void* beforeTheStart = &beforeTheStart;
};
Seen sSeen;

void Record(void* event) {
    const auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Clears the last question's values first, so a test cannot pass on leftovers.
    sSeen = {};
    sSeen.behaviourId = args->behaviourId;
    sSeen.handled = args->handled;
    sSeen.slots.assign(args->args, args->args + args->argCount);
    // The fixed indexes fit the question with id 99: two integers, a pointer, then a floating
    // value. With fewer extras these reads fall past the end and give 0 or null, so one recorder
    // serves every test.
    sSeen.ints[0] = PortEnhancements_ExtraInt(args, 0);
    sSeen.ints[1] = PortEnhancements_ExtraInt(args, 1);
    sSeen.pointer = PortEnhancements_ExtraPointer(args, 2);
    sSeen.promoted = PortEnhancements_ExtraDouble(args, 3);
    // Slots are numbered from 0, so argCount is the first index past the end.
    sSeen.pastTheEnd = PortEnhancements_ExtraPointer(args, args->argCount);
    sSeen.intPastTheEnd = PortEnhancements_ExtraInt(args, args->argCount);
    sSeen.doublePastTheEnd = PortEnhancements_ExtraDouble(args, args->argCount);
    sSeen.beforeTheStart = PortEnhancements_ExtraPointer(args, -1);
}

TEST_F(BehaviourHookTest, EachExtraTakesOneSlotInCallOrder) {
    Listen(Record);
    const int16_t negative = -2;
    const uint32_t large = 0xFFFFFFF0u;
    int32_t target = 0;
    PortEnhancements_VanillaBehavior(99, 1, negative, large, &target, 1.5f);
    EXPECT_EQ(sSeen.behaviourId, 99);
    EXPECT_FALSE(sSeen.handled);
    ASSERT_EQ(sSeen.slots.size(), 4u);
    EXPECT_EQ(sSeen.ints[0], -2) << "a 16-bit value widened to 32 bits";
    // The recorded field is signed, so 0xFFFFFFF0 is held as -16; the cast turns it back for the
    // comparison.
    EXPECT_EQ(static_cast<uint32_t>(sSeen.ints[1]), large);
    EXPECT_EQ(sSeen.pointer, &target);
    EXPECT_EQ(sSeen.promoted, 1.5) << "a float travels as a double";
    const double promoted = 1.5;
    uint64_t bits;
    // The slot holds the bit pattern of the double and not its value converted to an integer,
    // which would be 1. Copying the bytes gives the same pattern to compare with.
    std::memcpy(&bits, &promoted, sizeof bits);
    EXPECT_EQ(sSeen.slots[3], bits);
}

TEST_F(BehaviourHookTest, ReadingPastTheExtrasGivesNothing) {
    Listen(Record);
    int32_t target = 0;
    // One extra makes index 1 the first past the end, and -1 lies before the start.
    PortEnhancements_VanillaBehavior(25, 1, &target);
    EXPECT_EQ(sSeen.pastTheEnd, nullptr);
    EXPECT_EQ(sSeen.beforeTheStart, nullptr);
    EXPECT_EQ(sSeen.intPastTheEnd, 0);
    EXPECT_EQ(sSeen.doublePastTheEnd, 0.0);
    PortEnhancements_VanillaBehavior(25, 1);
    EXPECT_TRUE(sSeen.slots.empty());
    EXPECT_EQ(sSeen.ints[0], 0);
}

TEST_F(BehaviourHookTest, ANullOrNegativeSlotListPassesNoExtras) {
    Listen(Record);
    const uint64_t slots[] = { 1, 2 };
    // A negative count passes nothing although the list itself is valid.
    PortEnhancements_VanillaBehaviorSlots(25, 1, slots, -3);
    EXPECT_TRUE(sSeen.slots.empty());
    // The count says 2, but a null list must not be read.
    PortEnhancements_VanillaBehaviorSlots(25, 1, nullptr, 2);
    EXPECT_TRUE(sSeen.slots.empty());
    EXPECT_EQ(sSeen.ints[0], 0);
}

} // namespace

}  // namespace behaviour_hook_test
