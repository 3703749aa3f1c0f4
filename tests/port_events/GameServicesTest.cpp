// The game services features use: the game's own by default, the test's fake while
// one exists.
#include "port/Enhancements/GameServices.h"
#include "support/FakeGameServices.h"
#include "support/NullPortHooks.h"

#include "core2/actor/abilityprogress.h"
#include "core2/ch/zorble.h"
#include "core2/gc/fileselect.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/state/savedata.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

namespace game_services_test {

namespace {

// Reads and writes game state through the GameServices table and checks both sides of it.
// GameServices_Get gives the fake's table while a FakeGameServices object is alive and the game's
// own otherwise, so a test picks the implementation by scope alone. Tests with the fake compare
// against its public fields; the others change the game's state directly and read it through the
// table, or the reverse. That state is global and outlives a test, so these tests reset what they
// rely on and put some of it back at the end.
class GameServicesTest : public qztest::NullPortHooksTest {};

TEST_F(GameServicesTest, TheFakeAnswersWhileItExists) {
    {
        qztest::FakeGameServices game;
        game.map = 105;
        game.flags[{ GAME_FLAG_PROGRESS, 252 }] = 1;
        game.player = { 1.0f, 2.0f, 3.0f };
        // Fetched while the fake exists. After the block the table is fetched again, not reused.
        const GameServices* services = GameServices_Get();
        EXPECT_EQ(services->currentMap(), 105);
        EXPECT_EQ(services->gameMode(), 3);
        EXPECT_EQ(services->flagGet(GAME_FLAG_PROGRESS, 252), 1);
        // Flags are keyed by kind and index together, so setting progress flag 252 leaves global
        // flag 252 at 0.
        EXPECT_EQ(services->flagGet(GAME_FLAG_GLOBAL, 252), 0);
        services->itemSet(14, 9);
        EXPECT_EQ(services->itemGet(14), 9);
        // The fake logs each write besides storing the value, so a test can check which writes
        // were made and not just the final count.
        EXPECT_EQ(game.itemWrites, (std::vector<qztest::FakeGameServices::ItemWrite> { { 14, 9 } }));
        Vec3f at {};
        services->playerPosition(&at);
        EXPECT_EQ(at.z, 3.0f);
        EXPECT_EQ(services->actorCount(), 0);
        EXPECT_EQ(services->actorAt(0), nullptr);
        services->abilitySet(9, 1);
        services->itemFill(15);
        EXPECT_EQ(game.abilities[9], 1);
        EXPECT_EQ(game.itemFills, std::vector<int32_t> { 15 });
        SaveBuffer record {};
        game.records[2] = &record;
        EXPECT_EQ(services->saveRecord(2), &record);
        EXPECT_EQ(services->saveRecord(0), nullptr);
        EXPECT_EQ(services->saveRecord(4), nullptr);
    }
    // Clears the game's flag 252. The fake held 1 for it, so the 0 read next shows that the fake
    // no longer answers.
    flags_progress_clear_all();
    EXPECT_EQ(GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, 252), 0) << "the game's own flags again";
}

TEST_F(GameServicesTest, TheGamesOwnServicesReachItsState) {
    flags_progress_clear_all();
    gamestate_reset_all();
    const GameServices* services = GameServices_Get();
    services->flagSet(GAME_FLAG_PROGRESS, 40, 1);
    EXPECT_TRUE(flags_progress_get(40));
    EXPECT_EQ(services->flagGet(GAME_FLAG_PROGRESS, 40), 1);
    // A negative index has to give 0 instead of reaching outside the flags.
    EXPECT_EQ(services->flagGet(GAME_FLAG_PROGRESS, -1), 0) << "an index the game does not have";
    services->itemSet(14, 3);
    EXPECT_EQ(gamestate_item_get(14), 3);
}

TEST_F(GameServicesTest, TheGamesOwnAbilitiesCountersAndSaveRecords) {
    ability_reset();
    gamestate_reset_all();
    const GameServices* services = GameServices_Get();
    services->abilitySet(19, 1);
    EXPECT_EQ(ability_test_bit(19), 1);
    services->abilitySet(19, 0);
    EXPECT_EQ(ability_test_bit(19), 0);
    services->itemFill(15);
    // Checks only that the fill left something, not the amount.
    EXPECT_GT(gamestate_item_get(15), 0);
    EXPECT_EQ(services->saveRecord(3), fileselect_record_get(3));
    // Record 3 exists, and 4 lies past the last one and gives null.
    EXPECT_EQ(services->saveRecord(4), nullptr);
    gamestate_reset_all();
}

TEST_F(GameServicesTest, TheGamesOwnAbilityFormAndCosts) {
    ability_reset();
    const GameServices* services = GameServices_Get();
    EXPECT_EQ(services->abilityKnown(13), 0);
    ability_set(13, 1);
    EXPECT_EQ(services->abilityKnown(13), 1);
    ability_reset();
    EXPECT_EQ(services->playerTransform(), player_transform_get_fwd());
    // The position is the kind: kind 3 costs 20 and kind 5 costs 10, while kinds 0, 1 and 7 cost
    // nothing.
    const int32_t costs[] = { 0, 0, 5, 20, 15, 10, 25, 0 };
    for (int32_t kind = 0; kind < 8; kind++) {
        EXPECT_EQ(services->transformCost(kind), costs[kind]) << "kind " << kind << " without a romhack";
    }
    for (int32_t picture = 0; picture <= 10; picture++) {
        EXPECT_EQ(services->pictureCost(picture), hub_picture_get_piece_cost(picture));
    }
    // The pieces placed, by the same index as the cost: picture 3 is index 2.
    hub_picture_store_count(3, 4);
    // Index 3 stands for picture 4, which has no pieces stored, so it reads 0. Indexes 11 and -1
    // lie outside the range and read 0 as well.
    EXPECT_EQ(services->picturePlaced(2), 4);
    EXPECT_EQ(services->picturePlaced(3), 0);
    EXPECT_EQ(services->picturePlaced(11), 0);
    EXPECT_EQ(services->picturePlaced(-1), 0);
    hub_picture_store_count(3, 0);
    // The note doors' total: each level's best note score, not this visit's notes.
    gamestate_level_scores_clear();
    // The best scores add up to 60 + 50 = 110. If the 3 notes held on this visit were counted too,
    // the total would be 113.
    gamestate_level_score_record(1, 60);
    gamestate_level_score_record(2, 50);
    gamestate_item_set(ITEM_NOTES, 3);
    EXPECT_EQ(services->noteTotal(), 110);
    // Puts the scores and the notes back to zero, since later tests in the same process share
    // them.
    gamestate_level_scores_clear();
    gamestate_item_set(ITEM_NOTES, 0);
}

TEST_F(GameServicesTest, TheFakeAnswersTheGamesCostsAndAForm) {
    qztest::FakeGameServices game;
    const GameServices* services = GameServices_Get();
    EXPECT_EQ(services->transformCost(5), 10);
    // A kind outside the table costs 0.
    EXPECT_EQ(services->transformCost(9), 0);
    EXPECT_EQ(services->pictureCost(9), 25);
    EXPECT_EQ(services->playerTransform(), 1);
    // Set directly in the fake's field and read back through the table; its neighbour 5 stays
    // unknown.
    game.abilities[4] = 1;
    EXPECT_EQ(services->abilityKnown(4), 1);
    EXPECT_EQ(services->abilityKnown(5), 0);
}

} // namespace

}  // namespace game_services_test
