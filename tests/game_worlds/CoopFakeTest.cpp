// The co-op hooks as the worlds meet them: a lone player's answers without a team, the
// fake team's with one.
#include "CoopFake.h"

#include "port/Network/KelstoGame.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace coop_fake_test {

namespace {

using worldtest::CoopFake;

TEST(CoopFakeTest, WithoutATeamTheHooksAnswerAsALonePlayer) {
    EXPECT_FALSE(Kelsto_IsSyncingItemsAndFlags());
    // Alone, the hook just adds the amount to the caller's own value: 5 + 1 = 6.
    EXPECT_EQ(PuzzleStep_AddToCounter(3, 5, 1), 6);
    EXPECT_EQ(PuzzleStep_GetBits(9), 0);
    EXPECT_FALSE(PuzzleStep_IsStepDone(9, 10, 20, 30));
    EXPECT_EQ(PodiumSync_TryClaim(4), 1);
    EXPECT_EQ(PodiumSync_IsFree(4), 1);
    EXPECT_EQ(HutSmash_GetState(1, 2, 3), -1);
    EXPECT_EQ(HutSmash_CountForLevel(7), 7);
    EXPECT_EQ(EggToll_GetStage(49, 1), 0);
    EXPECT_FALSE(BreakObject_IsBroken(13, 40, 1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(FightSync_FollowerUpdate());
    EXPECT_FALSE(FightSync_RequestEvent7(2));
    EXPECT_FALSE(ScopedFlags_IsSet(0));
}

TEST(CoopFakeTest, AFakeThatDoesNotSyncAnswersAsALonePlayerToo) {
    CoopFake team;
    team.syncing = false;
    // Podium 4 is given to player 2 first, so the claim below succeeds only because the fake does
    // not sync.
    PodiumSync_ApplyOwner(4, 2, true);
    EXPECT_FALSE(Kelsto_IsSyncingItemsAndFlags());
    EXPECT_EQ(PodiumSync_TryClaim(4), 1);
    EXPECT_EQ(PuzzleStep_AddToCounter(3, 5, 1), 6);
    EXPECT_TRUE(team.sent.empty());
    // The podium table is not part of the fake and outlives it, so it is emptied here for the next
    // case.
    PodiumSync_Clear();
}

TEST(CoopFakeTest, PuzzleBitsAndStepsAreSentOnlyWhenNew) {
    CoopFake team;
    PuzzleStep_AddBits(9, 0b01);
    PuzzleStep_AddBits(9, 0b01);
    // Bit 0b10 joins the stored 0b01, and the message carries the merged bits, 3, not just the new
    // one.
    PuzzleStep_AddBits(9, 0b10);
    EXPECT_EQ(PuzzleStep_GetBits(9), 0b11);
    EXPECT_FALSE(PuzzleStep_IsStepDone(9, 100, 0, -50));
    PuzzleStep_MarkStep(9, 100, 0, -50);
    PuzzleStep_MarkStep(9, 100, 0, -50);
    EXPECT_TRUE(PuzzleStep_IsStepDone(9, 100, 0, -50));
    const std::string hash = std::to_string(CoopFake::StepHash(100, 0, -50));
    // Five calls leave three messages, as the repeated add and the repeated mark change nothing. A
    // bits message has 0 in the hash place, and a step message has 0 in the bits place.
    EXPECT_EQ(team.sent, (std::vector<std::string> { "PUZZLE_STEP(9, 1, 0)", "PUZZLE_STEP(9, 3, 0)",
                                                     "PUZZLE_STEP(9, 0, " + hash + ")" }));
}

TEST(CoopFakeTest, CountersAreSharedByTheTeam) {
    CoopFake team;
    // The key is the map, then the counter. No world is booted here, and the hook looks under map
    // 0.
    team.counters[{ 0, 3 }] = 3;
    // The team's 3 wins over the caller's 5, so the result is 3 + 1 = 4.
    EXPECT_EQ(PuzzleStep_AddToCounter(3, 5, 1), 4);
    EXPECT_EQ(PuzzleStep_GetCounter(3), 4);
    // The message carries the amount added, 1, not the new total.
    EXPECT_EQ(team.sent, std::vector<std::string> { "PUZZLE_COUNT(3, 1)" });
}

// The podium table is the co-op client's own; without a client this game's id is 0.
TEST(CoopFakeTest, APodiumHeldByAnotherPlayerIsRefusedAndOurOwnIsReleased) {
    CoopFake team;
    PodiumSync_ApplyOwner(3, 2, true);
    EXPECT_EQ(PodiumSync_IsFree(3), 0);
    EXPECT_EQ(PodiumSync_TryClaim(3), 0);
    EXPECT_EQ(PodiumSync_TryClaim(4), 1);
    // Free means not held by another player, so our own claim still reads as free.
    EXPECT_EQ(PodiumSync_IsFree(4), 1);
    PodiumSync_Release(4);
    // Releasing a podium that player 2 holds must leave that owner in place, as the lookup below
    // shows.
    PodiumSync_Release(3);
    uint32_t owner = 0;
    EXPECT_FALSE(PodiumSync_GetOwner(4, &owner));
    ASSERT_TRUE(PodiumSync_GetOwner(3, &owner));
    EXPECT_EQ(owner, 2u);
    PodiumSync_Clear();
}

TEST(CoopFakeTest, BreaksHutsAndTollsAreRememberedByPlace) {
    CoopFake team;
    // Coordinates are cut toward zero: 10.7 and 10.2 become 10, and -3.2 and -3.9 become -3. The
    // second break is therefore the same place and sends nothing; rounding down would have given
    // -4.
    BreakObject_OnObjectBroken(40, 10.7f, 0.0f, -3.2f);
    BreakObject_OnObjectBroken(40, 10.2f, 0.0f, -3.9f);
    EXPECT_TRUE(BreakObject_IsBroken(0, 40, 10.0f, 0.0f, -3.0f));
    EXPECT_FALSE(BreakObject_IsBroken(0, 41, 10.0f, 0.0f, -3.0f));
    HutSmash_OnSmash(5, 6, 7, 2);
    // The first smash decides the loot: the later 9 neither replaces the 2 nor sends a message.
    HutSmash_OnSmash(5, 6, 7, 9);
    EXPECT_EQ(HutSmash_GetState(5, 6, 7), 2);
    EggToll_OnStageChange(49, 1, 3);
    EXPECT_EQ(EggToll_GetStage(49, 1), 3);
    EXPECT_EQ(team.sent, (std::vector<std::string> { "BREAK_OBJECT(40, 10, 0, -3, replay)", "HUT_SMASH(5, 6, 7, 2)",
                                                     "EGG_TOLL(49, 1, 3)" }));
}

TEST(CoopFakeTest, TheFightsAuthoritySendsItsEventsAndAFollowerAsks) {
    CoopFake team;
    // The fake starts as the authority. An attack goes out as event 0 with its number, and a
    // request for event 7 is refused without a message.
    FightSync_SendAttack(1);
    FightSync_SendEvent4(3);
    EXPECT_FALSE(FightSync_FollowerUpdate());
    EXPECT_FALSE(FightSync_RequestEvent7(2));
    team.fightFollower = true;
    // Sent while following, this event leaves no line in the list below; the request for event 7
    // does.
    FightSync_SendEvent1();
    EXPECT_TRUE(FightSync_FollowerUpdate());
    EXPECT_TRUE(FightSync_RequestEvent7(2));
    EXPECT_EQ(team.sent, (std::vector<std::string> { "FIGHT_EVENT(0, 1)", "FIGHT_EVENT(4, 3)", "FIGHT_EVENT(7, 2)" }));
}

TEST(CoopFakeTest, ScopedFlagsAreTheTeammatesBitsAndNothingOutsideThem) {
    CoopFake team;
    team.scopedFlags = 1u << 5 | 1u << 31;
    EXPECT_TRUE(ScopedFlags_IsSet(5));
    EXPECT_TRUE(ScopedFlags_IsSet(31));
    EXPECT_FALSE(ScopedFlags_IsSet(4));
    // 32 and -1 lie outside the 32-bit word, where a plain shift by that amount would be
    // undefined.
    EXPECT_FALSE(ScopedFlags_IsSet(32));
    EXPECT_FALSE(ScopedFlags_IsSet(-1));
}

// The hash wraps in unsigned arithmetic: the products of far spots overflow 32 bits
// (signed arithmetic would be undefined there), and every hash is odd and positive.
struct Spot {
    int32_t x, y, z;
    int32_t hash;
};

TEST(CoopFakeTest, TheStepHashWrapsAndIsAlwaysOddAndPositive) {
    // Each unit spot isolates the multiplier of one axis. The multipliers are odd and below 2^31,
    // so the mask and the final bit give them back unchanged.
    const Spot spots[] = {
        { 0, 0, 0, 1 },
        { 1, 0, 0, (73856093 & 0x7FFFFFFE) | 1 },
        { 0, 1, 0, (19349663 & 0x7FFFFFFE) | 1 },
        { 0, 0, 1, (83492791 & 0x7FFFFFFE) | 1 },
    };
    for (const Spot& s : spots) {
        EXPECT_EQ(CoopFake::StepHash(s.x, s.y, s.z), s.hash) << s.x << ", " << s.y << ", " << s.z;
    }
    // 30000 * 73856093 is already far beyond 32 bits. Dividing by -2 stays in range even for
    // INT_MIN, which gives 2^30.
    for (const int32_t v : { 30000, -30000, INT_MAX, INT_MIN }) {
        const int32_t hash = CoopFake::StepHash(v, v / -2, v / 3);
        EXPECT_GT(hash, 0);
        EXPECT_EQ(hash & 1, 1);
    }
}

} // namespace

}  // namespace coop_fake_test
