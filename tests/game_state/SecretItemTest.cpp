/*
 * Checks seven numbered items kept as bits in one word, the listener that can answer for them, and
 * the demo state that swaps the word out for a while. secretitem_refresh_state saves the items and
 * shows them as unlocked; secretitem_apply_pending puts the saved word back. TearDown makes that
 * second call so that a demo left running ends with its test.
 */
#include "core1/stopnjubb.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace secret_item_test {

namespace {

// Items that the listener answers for, with the answer.
std::map<int32_t, bool> sAnswers;

void AnswerItems(void* record) {
    auto* query = static_cast<SecretItemQueryEvent*>(record);
    // An item listed as false is still answered, with a no; one that is absent is left to the
    // game.
    const auto answer = sAnswers.find(query->item);
    if (answer != sAnswers.end()) {
        query->handled = true;
        query->result = answer->second;
    }
}

class SecretItemTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        sAnswers.clear();
    }
    void TearDown() override {
        secretitem_apply_pending();
        GameStateTest::TearDown();
    }

    static void Listen() {
        EventSystemRegisterListener(PortEventIds::OnSnJItemState, AnswerItems, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
    }
};

// The second argument picks the kind: 1 is unlocked, at bit item - 1, and 0 is collected, at bit
// item + 6. Item 7 thus uses bits 6 and 13.
TEST_F(SecretItemTest, EachItemHasAnUnlockedAndACollectedBit) {
    for (int32_t item = 1; item <= 7; item++) {
        secretitem_word_set(0);
        secretitem_set(item, 1, 1);
        EXPECT_EQ(secretitem_word_get(), 1u << (item - 1)) << item;
        EXPECT_TRUE(secretitem_has(item, 1)) << item;
        EXPECT_FALSE(secretitem_has(item, 0)) << item;

        secretitem_word_set(0);
        secretitem_set(item, 0, 1);
        EXPECT_EQ(secretitem_word_get(), 1u << (item + 6)) << item;
        EXPECT_TRUE(secretitem_has(item, 0)) << item;
        EXPECT_FALSE(secretitem_has(item, 1)) << item;
    }
    // Only the value's lowest bit counts.
    secretitem_set(2, 0, 2);
    EXPECT_FALSE(secretitem_has(2, 0));
}

// The range check keeps neighbours apart: an unlocked bit for item 8 would be bit 7, which is the
// collected bit of item 1.
TEST_F(SecretItemTest, ItemsOutsideOneToSevenAreNeverHeld) {
    secretitem_word_set(0xFFFFFFFF);
    for (int32_t item : { 0, 8, -1 }) {
        EXPECT_FALSE(secretitem_has(item, 1)) << item;
        secretitem_set(item, 1, 0);
    }
    EXPECT_EQ(secretitem_word_get(), 0xFFFFFFFFu);
}

// The listener's answer covers both kinds and even item 8, and it overrules the set bit of item 5.
// The word holds just that bit, 4, as answers are not stored.
TEST_F(SecretItemTest, AListenerAnswersForTheItemAsAWhole) {
    Listen();
    sAnswers = { { 3, true }, { 8, true }, { 5, false } };
    secretitem_set(5, 1, 1);
    EXPECT_TRUE(secretitem_has(3, 0));
    EXPECT_TRUE(secretitem_has(3, 1));
    EXPECT_TRUE(secretitem_has(8, 1));
    EXPECT_FALSE(secretitem_has(5, 1));
    EXPECT_FALSE(secretitem_has(4, 1));
    EXPECT_EQ(secretitem_word_get(), 1u << 4);
}

TEST_F(SecretItemTest, ADemoShowsEveryItemUnlockedAndGivesTheWordBackWhenItEnds) {
    const uint32_t word = (1u << 0) | (1u << 2) | (1u << (1 + 6)) | (1u << (7 + 6));
    secretitem_word_set(word);
    secretitem_refresh_state();
    EXPECT_EQ(secretitem_word_get(), 0x7Fu);
    // A second start keeps what the first one saved.
    secretitem_refresh_state();
    // Changes made while the demo runs are dropped when the saved word returns.
    secretitem_set(4, 0, 1);
    secretitem_apply_pending();
    EXPECT_EQ(secretitem_word_get(), word);
    // Ending again changes nothing.
    secretitem_set(6, 1, 1);
    secretitem_apply_pending();
    EXPECT_TRUE(secretitem_has(6, 1));
}

// The saved word is built from the answers, not copied from the stored bits: item 2 was held only
// through the listener, yet comes back as bits 1 and 8.
TEST_F(SecretItemTest, ADemoKeepsTheItemsAsTheListenerAnsweredThem) {
    Listen();
    sAnswers = { { 2, true } };
    secretitem_refresh_state();
    sAnswers.clear();
    EXPECT_EQ(secretitem_word_get(), 0x7Fu);
    secretitem_apply_pending();
    EXPECT_EQ(secretitem_word_get(), (1u << 1) | (1u << (2 + 6)));
}

TEST_F(SecretItemTest, StoringAndLoadingKeepTheWord) {
    secretitem_set_and_store(6, 0, 1);
    secretitem_set_and_store(1, 1, 1);
    secretitem_load();
    EXPECT_EQ(secretitem_word_get(), (1u << 0) | (1u << 12));
}

} // namespace

}  // namespace secret_item_test
