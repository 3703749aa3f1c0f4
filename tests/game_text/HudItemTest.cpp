// HUD items: the solo slide, the state machine's guards and the stacks that line up,
// hold three seconds and leave together.
#include "core2/state/frametime.h"
#include "core2/hud/hudcounters.h"
#include "core2/scorequeue/huditem.h"

#include <gtest/gtest.h>

#include <array>

namespace qztest {
namespace hud_item_test {

namespace {

// A step that adds up exactly: 96 frames make three seconds.
constexpr float kStep = 1.0f / 32.0f;
constexpr int kThreeSeconds = 96;

// The items belong to the test object, but the stacks they join are kept by the HUD code and reach
// the items by themselves, as hud_stack2_hide_all shows. A stack must therefore not carry members
// from one test into the next.
class HudItemTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_set_step(kStep);
        for (auto& item : mItems) {
            item = {};
        }
    }
    void TearDown() override {
        // Some tests end with items still in a stack. Clearing each kind through a blank item
        // happens here, while mItems still exists.
        for (int32_t kind = 0; kind < HUD_KIND_COUNT; kind++) {
            HudItem scratch = {};
            hud_kind_clear_item(kind, &scratch);
        }
        frametime_reset();
    }

    HudItem* Item(int32_t index, int32_t kind, int32_t counter) {
        // The index picks one of the 12 slots, and two items in the same test need different ones.
        HudItem* item = &mItems[static_cast<size_t>(index)];
        hud_item_init(kind, item);
        // The counter has to be set before the item is shown, since a stack can place members by
        // it, as with counter 42.
        item->counterIndex = counter;
        return item;
    }

    // One frame: the kind updates, then each given item's update.
    void Frame(std::initializer_list<HudItem*> items) {
        // The kinds advance once a frame however many items are passed, so a stack of three slides
        // no faster than a stack of one. Updating them inside the loop would break the timing
        // below.
        hud_kinds_update();
        for (HudItem* item : items) {
            hud_kind_update_item(item->kind, item);
        }
    }

    std::array<HudItem, 12> mItems;
};

TEST_F(HudItemTest, ASoloItemSlidesInToSeventySixHoldsThreeSecondsAndSlidesBack) {
    HudItem* item = Item(0, 0, 1);
    hud_item_set_state(item, HUD_SHOWING);
    // The steps are 21, 17, 13, 10, 7, 5, 3, 2, -1 and -1: the item overshoots to 78 and settles
    // back on 76. The eleventh frame meets the closing 0 step.
    const float expected[] = { 21, 38, 51, 61, 68, 73, 76, 78, 77, 76 };
    for (float offset : expected) {
        Frame({ item });
        EXPECT_FLOAT_EQ(item->offset, offset);
        EXPECT_EQ(item->state, HUD_SHOWING);
    }
    Frame({ item });
    EXPECT_EQ(item->state, HUD_SHOWN) << "the 0 step ends the slide";
    // 1/32 has an exact binary form, so 96 steps take exactly 3 seconds off the timer without
    // rounding. The item is still shown after the 96th frame and starts to hide on the 97th.
    for (int i = 0; i < kThreeSeconds; i++) {
        Frame({ item });
        ASSERT_EQ(item->state, HUD_SHOWN) << "frame " << i;
    }
    Frame({ item });
    EXPECT_EQ(item->state, HUD_HIDING);
    // Ten steps bring the offset back to 0 with the state still hiding; as on the way in, it takes
    // the 0 step of one more frame to change the state.
    for (int i = 0; i < 10; i++) {
        Frame({ item });
    }
    EXPECT_FLOAT_EQ(item->offset, 0.0f);
    EXPECT_EQ(item->state, HUD_HIDING);
    Frame({ item });
    EXPECT_EQ(item->state, HUD_HIDDEN);
}

TEST_F(HudItemTest, ShowingAnItemThatHasArrivedKeepsItInPlaceWithAFreshTimer) {
    HudItem* item = Item(0, 0, 1);
    hud_item_set_state(item, HUD_SHOWING);
    // 11 frames to arrive and 48 of holding, so half of the timer has run out before the second
    // request.
    for (int i = 0; i < 11 + kThreeSeconds / 2; i++) {
        Frame({ item });
    }
    hud_item_set_state(item, HUD_SHOWING);
    Frame({ item });
    EXPECT_EQ(item->state, HUD_SHOWN);
    // The frame that makes the item shown takes nothing off the timer, so the full value is still
    // there after it.
    EXPECT_FLOAT_EQ(item->timer, HUD_SHOWN_SECONDS);
    EXPECT_FLOAT_EQ(item->offset, 76.0f);
}

TEST_F(HudItemTest, AHideRequestLeavesAHiddenItemHidden) {
    HudItem* item = Item(0, 0, 1);
    hud_item_set_state(item, HUD_HIDING);
    EXPECT_EQ(item->state, HUD_HIDDEN);
    // The same request on a stacked kind must not enter the item in the stack either, which the
    // query below checks.
    HudItem* stacked = Item(1, 2, 24);
    hud_item_set_state(stacked, HUD_HIDING);
    EXPECT_EQ(stacked->state, HUD_HIDDEN);
    EXPECT_FALSE(hud_stack2_is_up());
}

TEST_F(HudItemTest, TheLaterOfTwoStackedItemsLeadsAndTheEarlierSitsOneSpacingBehind) {
    HudItem* first = Item(0, 2, 24);
    HudItem* second = Item(1, 2, 25);
    hud_item_set_state(first, HUD_SHOWING);
    // One frame of head start, so that the first item is already moving when the second joins.
    Frame({ first, second });
    hud_item_set_state(second, HUD_SHOWING);
    for (int i = 0; i < 4; i++) {
        Frame({ first, second });
        // The earlier item's place comes from the front's slide and not from its own: with the
        // front at 10 it sits at 50, even though it began sooner.
        EXPECT_FLOAT_EQ(first->offset, 40.0f + second->slidePosition);
        EXPECT_FLOAT_EQ(second->offset, second->slidePosition);
    }
    int frames = 4;
    // The limit of 50 frames keeps a slide that never finishes from hanging the test; the checks
    // after the loop would then fail.
    while (second->state != HUD_SHOWN && frames < 50) {
        Frame({ first, second });
        frames++;
    }
    EXPECT_FLOAT_EQ(second->offset, 40.0f);
    EXPECT_FLOAT_EQ(first->offset, 80.0f);
    EXPECT_EQ(first->state, HUD_SHOWN) << "members follow the front into the shown state";
    // The front's timer rules the whole stack: both members stay for its 96 frames and turn to
    // hiding in the same frame.
    for (int i = 0; i < kThreeSeconds; i++) {
        Frame({ first, second });
    }
    EXPECT_EQ(second->state, HUD_SHOWN);
    Frame({ first, second });
    EXPECT_EQ(second->state, HUD_HIDING);
    EXPECT_EQ(first->state, HUD_HIDING);
}

TEST_F(HudItemTest, CounterFortyTwoStaysInFrontOfItsStack) {
    HudItem* kept = Item(0, 2, 42);
    HudItem* other = Item(1, 2, 24);
    hud_item_set_state(kept, HUD_SHOWING);
    for (int i = 0; i < 12; i++) {
        Frame({ kept, other });
    }
    // The newcomer would normally lead. Since counter 42 keeps the front place at 40, the newcomer
    // goes behind it at 80, and it is shown after one frame because the front has already arrived.
    hud_item_set_state(other, HUD_SHOWING);
    Frame({ kept, other });
    EXPECT_FLOAT_EQ(kept->offset, 40.0f);
    EXPECT_FLOAT_EQ(other->offset, 80.0f);
    EXPECT_EQ(other->state, HUD_SHOWN);
}

TEST_F(HudItemTest, AfterTheTimeoutTheMembersOfStackOneLeaveOneAfterAnother) {
    HudItem* items[3] = { Item(0, 1, 12), Item(1, 1, 13), Item(2, 1, 16) };
    for (HudItem* item : items) {
        hud_item_set_state(item, HUD_SHOWING);
    }
    for (int i = 0; i < 11 + kThreeSeconds; i++) {
        Frame({ items[0], items[1], items[2] });
    }
    ASSERT_EQ(items[2]->state, HUD_HIDING) << "the front is the last shown";
    // -1 stands for not hidden yet. Only the first hidden frame is recorded, and a member that
    // never leaves keeps -1 and fails the comparisons below.
    int hiddenAt[3] = { -1, -1, -1 };
    for (int frame = 0; frame < 200; frame++) {
        Frame({ items[0], items[1], items[2] });
        for (int i = 0; i < 3; i++) {
            if (hiddenAt[i] < 0 && items[i]->state == HUD_HIDDEN) {
                hiddenAt[i] = frame;
            }
        }
    }
    // They leave from the front backwards, so the item shown last, number 2, is gone first and
    // item 0 last.
    EXPECT_GT(hiddenAt[2], 0);
    EXPECT_GT(hiddenAt[1], hiddenAt[2]);
    EXPECT_GT(hiddenAt[0], hiddenAt[1]);
}

TEST_F(HudItemTest, AFullStackDropsItsOldestMemberForANewcomer) {
    std::array<HudItem*, 9> items;
    for (int i = 0; i < 9; i++) {
        items[static_cast<size_t>(i)] = Item(i, 2, 24 + i);
        // The ninth request finds the stack full and pushes out item 0 at once, before a frame has
        // run.
        hud_item_set_state(items[static_cast<size_t>(i)], HUD_SHOWING);
    }
    EXPECT_EQ(items[0]->state, HUD_HIDDEN) << "stack 2 holds eight";
    for (int i = 0; i < 12; i++) {
        // The same sequence as Frame, written out because an initializer list cannot be filled
        // from an array.
        hud_kinds_update();
        for (HudItem* item : items) {
            hud_kind_update_item(2, item);
        }
    }
    for (int i = 1; i < 9; i++) {
        EXPECT_EQ(items[static_cast<size_t>(i)]->state, HUD_SHOWN) << i;
        // Item 8, the newest, stands in front at 40, and each older one is 40 further on, up to
        // item 1 at 320.
        EXPECT_FLOAT_EQ(items[static_cast<size_t>(i)]->offset, 40.0f * static_cast<float>(9 - i)) << i;
    }
    EXPECT_TRUE(hud_stack2_is_up());
}

TEST_F(HudItemTest, HidingStackTwoSendsEveryMemberOutTogether) {
    HudItem* first = Item(0, 2, 24);
    HudItem* second = Item(1, 2, 25);
    hud_item_set_state(first, HUD_SHOWING);
    hud_item_set_state(second, HUD_SHOWING);
    for (int i = 0; i < 12; i++) {
        Frame({ first, second });
    }
    // This works without waiting for the timer: both members are hiding right after the call, with
    // no frame in between.
    hud_stack2_hide_all();
    EXPECT_EQ(first->state, HUD_HIDING);
    EXPECT_EQ(second->state, HUD_HIDING);
    for (int i = 0; i < 60 && (first->state != HUD_HIDDEN || second->state != HUD_HIDDEN); i++) {
        Frame({ first, second });
    }
    EXPECT_EQ(first->state, HUD_HIDDEN);
    EXPECT_EQ(second->state, HUD_HIDDEN);
    EXPECT_FALSE(hud_stack2_is_up());
}

TEST_F(HudItemTest, TheStackQueriesLookAtTheFrontAndTheOldestMember) {
    HudItem* heads = Item(0, 3, 18);
    HudItem* plinkets = Item(1, 3, 14);
    HudItem* lives = Item(2, 6, 22);
    HudItem* eggs = Item(3, 6, 26);
    // The order of these calls decides the answers, not the order of creation: counters 14 and 26
    // are shown first and so become the oldest of stacks 3 and 6.
    hud_item_set_state(plinkets, HUD_SHOWING);
    hud_item_set_state(heads, HUD_SHOWING);
    hud_item_set_state(eggs, HUD_SHOWING);
    hud_item_set_state(lives, HUD_SHOWING);
    EXPECT_TRUE(hud_stack3_oldest_is_counter14());
    EXPECT_TRUE(hud_stack6_oldest_is_counter26());
    // Having members is not enough; the query turns true only after the front has finished its
    // slide.
    EXPECT_FALSE(hud_stack3_is_shown());
    for (int i = 0; i < 12; i++) {
        Frame({ heads, plinkets, lives, eggs });
    }
    EXPECT_TRUE(hud_stack3_is_shown());
}

// Only the front item reaches hidden through the stack's update, so whichever item
// becomes hidden, the front entry leaves and the next member comes to the front.
TEST_F(HudItemTest, AHiddenItemTakesTheFrontEntryOut) {
    HudItem* older = Item(0, 3, 14);
    HudItem* newer = Item(1, 3, 18);
    hud_item_set_state(older, HUD_SHOWING);
    hud_item_set_state(newer, HUD_SHOWING);
    for (int i = 0; i < 12; i++) {
        Frame({ older, newer });
    }
    ASSERT_TRUE(hud_stack3_is_shown());
    ASSERT_TRUE(hud_stack3_oldest_is_counter14());
    // The older item is not in front, yet the entry that leaves is the newer one's. The stack is
    // left with the older item, whose state is hidden.
    hud_item_set_state(older, HUD_HIDDEN);
    EXPECT_FALSE(hud_stack3_is_shown()) << "the hidden older member is the front now";
    EXPECT_TRUE(hud_stack3_oldest_is_counter14()) << "and the only member";
    hud_item_set_state(newer, HUD_HIDDEN);
    EXPECT_FALSE(hud_stack3_oldest_is_counter14()) << "the stack is empty";
}

TEST_F(HudItemTest, AnItemSetUpAgainLeavesItsStack) {
    HudItem* item = Item(0, 2, 24);
    hud_item_set_state(item, HUD_SHOWING);
    ASSERT_TRUE(hud_stack2_is_up());
    // Set up again while still a member. The entry has to go with it, or the request below would
    // meet an item its stack already lists.
    hud_item_init(2, item);
    EXPECT_FALSE(hud_stack2_is_up());
    hud_item_set_state(item, HUD_SHOWING);
    for (int i = 0; i < 12; i++) {
        Frame({ item });
    }
    EXPECT_EQ(item->state, HUD_SHOWN) << "shown anew, not stuck as a stale member";
}

TEST_F(HudItemTest, TheSlideTablesEndInZeroAndAnswerZeroPastTheirEnd) {
    // The sum of a kind's steps is its resting distance: 76 for the solo kind and 40 for stack 2,
    // as the tests above expect.
    const float sums[HUD_KIND_COUNT] = { 76, 32.5f, 40, 40, 35, 40, 40 };
    for (int32_t kind = 0; kind < HUD_KIND_COUNT; kind++) {
        float sum = 0;
        // The first 0 ends the walk, so a 0 in the middle of a table would cut the sum short.
        // Negative steps are fine and count towards it.
        for (int32_t n = 0; hud_slide_step(kind, n) != 0.0f; n++) {
            sum += hud_slide_step(kind, n);
        }
        EXPECT_FLOAT_EQ(sum, sums[kind]) << kind;
        EXPECT_EQ(hud_slide_step(kind, 40), 0.0f);
        EXPECT_EQ(hud_slide_step(kind, -1), 0.0f);
    }
}

} // namespace

}  // namespace hud_item_test
} // namespace qztest
