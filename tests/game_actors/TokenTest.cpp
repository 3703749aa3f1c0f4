// Tokens: the collected-token bits, a token's number from its zone or the port, its
// collection; the cost signs that fade once paid; the move pads' teaching and look.
#include "ActorFixture.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/zorbletoken.h"
#include "core2/world/cubezone.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/hud/zorblescore.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

namespace qztest {
namespace token_test {

namespace {

// The collected bits live outside the actors and would carry over from one test to the next, so
// they are cleared before each one, together with the listener's counter.
class TokenTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        cubezone_lists_init();
        delaycall_init();
        tokenscore_clear();
        sTokenUpdates = 0;
    }
    void TearDown() override {
        delaycall_free();
        cubezone_lists_free();
        ActorTest::TearDown();
    }

    // Creates the actor with the spawning flag on, which makes it count as placed by the map; only
    // such a token takes its number from a zone. The flag is dropped at once so that actors
    // created later are not affected.
    static ActorRecord* Place(const ActorDescriptor* kind, Vec3i at = { 0, 0, 0 }) {
        actor_spawning_flag_set(true);
        ActorRecord* actor = actor_new(&at, 0, kind, 0);
        actor_spawning_flag_set(false);
        return actor;
    }
    // Creates the actor at the origin without the spawning flag, so a token made this way gets
    // number zero unless the test sets another.
    static ActorRecord* Make(const ActorDescriptor* kind) {
        const Vec3i at = { 0, 0, 0 };
        return actor_new(&at, 0, kind, 0);
    }
    static bool Alive(int32_t actorId) {
        ActorRecord* actor = actor_find_by_id(actorId);
        // Removal is deferred: an actor can still be found after it has been marked to go, so a
        // pending one counts as gone.
        return actor != nullptr && !actor_removal_pending(actor);
    }
    static uint8_t TokenByte(int32_t index) {
        int32_t size = 0;
        uint8_t* bytes = nullptr;
        // Reads the bits through the save section, so the tests see the layout that is saved. The
        // index is not checked; callers stay within bytes 0 to 15.
        tokenscore_save_section(&size, &bytes);
        return bytes[index];
    }

    // Static because the listener that counts updates is a lambda without captures and cannot
    // reach a test's local variables.
    static int32_t sTokenUpdates;
};

int32_t TokenTest::sTokenUpdates = 0;

TEST_F(TokenTest, TokenNumbersMapToTheirOwnBits) {
    tokenscore_set_collected(1, true);
    EXPECT_EQ(TokenByte(0), 0x02);
    tokenscore_set_collected(8, true);
    // Token n uses byte (n - 1) / 8 and bit n & 7. Token 8 is thus bit 0 of byte 0, joining token
    // 1 at bit 1 to make 0x03, while 9 is bit 1 of byte 1 and 125 is bit 5 of byte 15.
    EXPECT_EQ(TokenByte(0), 0x03);
    tokenscore_set_collected(9, true);
    EXPECT_EQ(TokenByte(1), 0x02);
    tokenscore_set_collected(125, true);
    EXPECT_EQ(TokenByte(15), 0x20);
    EXPECT_TRUE(tokenscore_is_collected(8));
    EXPECT_FALSE(tokenscore_is_collected(2));

    tokenscore_set_collected(1, false);
    EXPECT_EQ(TokenByte(0), 0x01);
    tokenscore_clear();
    EXPECT_FALSE(tokenscore_is_collected(8));
}

TEST_F(TokenTest, NumbersOutsideTheArrayAreNeverCollected) {
    // Valid numbers run from 1 to 125. Number 126 would still fit in byte 15, so it is the number
    // that is checked and not just the storage; setting any of these must leave all 16 bytes at
    // zero.
    for (int32_t n : { 0, 126, -1, 1000 }) {
        SCOPED_TRACE(n);
        tokenscore_set_collected(n, true);
        EXPECT_FALSE(tokenscore_is_collected(n));
    }
    for (int32_t i = 0; i < 16; i++) {
        EXPECT_EQ(TokenByte(i), 0);
    }
}

TEST_F(TokenTest, AListenerMayAnswerWhetherATokenIsCollected) {
    EventSystemRegisterListener(
        PortEventIds::OnIsZorbleTokenScoreCollected,
        [](void* record) {
            auto* args = static_cast<TokenQueryArgs*>(record);
            // Token 5 is never marked, so its true answer can only come from the listener. Token 6
            // is left unhandled and falls back to its own clear bit.
            if (args->token == 5) {
                args->handled = true;
                args->result = 1;
            }
        },
        EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EXPECT_TRUE(tokenscore_is_collected(5));
    EXPECT_FALSE(tokenscore_is_collected(6));
}

TEST_F(TokenTest, APlacedTokenTakesItsNumberFromTheZoneItLiesIn) {
    const Vec3i centre = { 100, 0, 100 };
    cubezone_c_add(206, &centre, 300);
    // Zones have to be merged after they are added and before a token looks for the one it lies
    // in.
    cubezone_lists_merge();
    ActorRecord* token = Place(&gSharedKind45, { 120, 0, 90 });
    zorbletoken_update(token);
    // Zone 206 gives token 7, and in a later test zone 210 gives 11: the number is the zone's id
    // less 199.
    EXPECT_EQ(token->local[0], 7u);
    EXPECT_TRUE(Alive(45));

    tokenscore_set_collected(7, true);
    ActorRecord* again = Place(&gSharedKind45, { 80, 0, 110 });
    zorbletoken_update(again);
    // The second token lies in the same zone and finds number 7 already collected, so it goes at
    // its first update. The one left is the first token, which took its number before the bit was
    // set.
    EXPECT_EQ(actor_count_by_id(45), 1);
}

TEST_F(TokenTest, APlacedTokenOutsideEveryZoneAndASpawnedOneAreNumberZero) {
    const Vec3i centre = { 5000, 0, 5000 };
    cubezone_c_add(206, &centre, 100);
    cubezone_lists_merge();
    ActorRecord* placed = Place(&gSharedKind45);
    zorbletoken_update(placed);
    EXPECT_EQ(placed->local[0], 0u);

    // This token sits at the very centre of the zone but was not placed by the map, so the zone is
    // ignored.
    ActorRecord* spawned = actor_new(&centre, 0, &gSharedKind45, 0);
    zorbletoken_update(spawned);
    EXPECT_EQ(spawned->local[0], 0u);
}

TEST_F(TokenTest, AResolveListenerRenumbersTheTokenAndACollectedNumberRemovesIt) {
    const Vec3i centre = { 0, 0, 0 };
    cubezone_c_add(210, &centre, 300);
    cubezone_lists_merge();
    EventSystemRegisterListener(
        PortEventIds::OnZorbleTokenIdResolve,
        [](void* record) {
            auto* args = static_cast<ZorbleTokenIdResolveArgs*>(record);
            EXPECT_EQ(*args->tokenId, 11);
            *args->tokenId = 7;
        },
        EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    EventSystemRegisterListener(
        PortEventIds::OnZorbleTokenUpdate, [](void*) { sTokenUpdates++; }, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    tokenscore_set_collected(7, true);
    zorbletoken_update(Place(&gSharedKind45));
    EXPECT_FALSE(Alive(45));
    EXPECT_EQ(sTokenUpdates, 1);
}

TEST_F(TokenTest, TokensLeaveWhileTheirGlobalFlagsAreSet) {
    for (int32_t flag : { 1, 2, 31 }) {
        SCOPED_TRACE(flag);
        // Clearing all flags first makes each one prove itself alone. The token has number zero
        // and cannot count as collected, so nothing else would remove it.
        flags_global_clear_all();
        flags_global_set(flag, 1);
        zorbletoken_update(Make(&gSharedKind45));
        EXPECT_FALSE(Alive(45));
    }
}

// The collect callback's own bit and count; walked into by the pad: TouchPickupPadTest Token.
TEST_F(TokenTest, CollectingATokenMarksItsBitAndCountsIt) {
    ActorRecord* token = Make(&gSharedKind45);
    // The number is written before the first update, which must keep it: the collect callback
    // later marks token 12 and not zero.
    token->local[0] = 12;
    zorbletoken_update(token);
    ASSERT_EQ(token->marker->collision0, zorbletoken_collect);
    const int32_t before = gamestate_item_get(ITEM_TOKENS);
    token->marker->collision0(token->marker, nullptr, 0);
    EXPECT_TRUE(tokenscore_is_collected(12));
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), before + 1);
    EXPECT_FALSE(Alive(45));
}

TEST_F(TokenTest, TokenZeroCountsButLeavesNoMark) {
    ActorRecord* token = Make(&gSharedKind45);
    zorbletoken_update(token);
    const int32_t before = gamestate_item_get(ITEM_TOKENS);
    // Number zero has no bit of its own, so collecting it raises the item count and leaves nothing
    // that could hide the next such token.
    zorbletoken_collect(token->marker, nullptr, 0);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), before + 1);
    for (int32_t i = 0; i < 16; i++) {
        EXPECT_EQ(TokenByte(i), 0);
    }
    // The next visit's token zero appears again.
    ActorRecord* next = Make(&gSharedKind45);
    zorbletoken_update(next);
    EXPECT_TRUE(Alive(45));
}

TEST_F(TokenTest, ACostSignOfAPaidFormIsGoneAtItsFirstUpdate) {
    // Each sign watches its own flag: 874 goes by progress flag 146, while 872 goes by global flag
    // 31. With the flag already set there is no fade.
    flags_progress_set(146, 1);
    costsign_update(Make(&gSharedKind874));
    EXPECT_FALSE(Alive(874));

    flags_global_set(31, 1);
    costsign_update(Make(&gSharedKind872));
    EXPECT_FALSE(Alive(872));
}

TEST_F(TokenTest, ACostSignFadesOutOnceItsFormIsPaid) {
    ActorRecord* sign = Make(&gSharedKind876);
    // The first update has to run while the form is still unpaid. A sign that finds its flag set
    // at that point leaves at once and would never reach the fade.
    costsign_update(sign);
    EXPECT_EQ(actor_alpha_get(sign), 255u);
    flags_progress_set(148, 1);
    int32_t updates = 0;
    while (Alive(876) && updates < 100) {
        costsign_update(sign);
        // The fade is advanced by a separate call, so each pass makes both. The limit of 100 ends
        // the loop if the sign never goes.
        actor_fade_update(sign);
        updates++;
    }
    EXPECT_FALSE(Alive(876));
    EXPECT_EQ(updates, 37);
}

// A pad's kind, the global flag that says its move has been taught, and the ability bit that the
// pad then sets.
struct PadCase {
    const ActorDescriptor* kind;
    int32_t flag;
    int32_t ability;
};

TEST_F(TokenTest, AMovePadStaysDimUntilItsMoveIsTaught) {
    for (const PadCase& pad : { PadCase{ &gSharedKind11, 134, 13 }, PadCase{ &gSharedKind228, 138, 9 } }) {
        SCOPED_TRACE(pad.ability);
        // Abilities are shared state, so they are cleared for each pad to show that its own update
        // is what sets the bit.
        ability_reset();
        ActorRecord* actor = Make(pad.kind);
        pad.kind->update(actor);
        EXPECT_EQ(actor_alpha_get(actor), 90u);
        EXPECT_TRUE(actor->marker->prop->flags & 0x1000);
        EXPECT_EQ(ability_test_bit(pad.ability), 0);

        flags_global_set(pad.flag, 1);
        // One update after the flag is set does both jobs: it teaches the ability and brings the
        // alpha from 90 back to 255.
        pad.kind->update(actor);
        EXPECT_EQ(ability_test_bit(pad.ability), 1);
        EXPECT_EQ(actor_alpha_get(actor), 255u);
    }
}

} // namespace

}  // namespace token_test
} // namespace qztest
