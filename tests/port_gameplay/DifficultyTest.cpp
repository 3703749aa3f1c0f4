// The damage scale on the game's item routine, and permadeath's erase of the slot in
// play through the game's own erase and commit.
#include "GameplayFixture.h"

#include "core2/gc/fileselect.h"
#include "core2/state/savedata.h"
#include "port/Enhancements/Gameplay/Difficulty.h"

#include <gtest/gtest.h>

namespace difficulty_test {

namespace {

using qztest::Gameplay;

// Sets a difficulty variable, makes the game take damage or raises a death, then reads back the
// item counters, the save records and the erased mark. The scale is looked up at each hit, so
// writing the variable is enough; permadeath goes through Commit, which also runs what is filed
// under its key. A death in a slot sets the erased mark, which holds autosave off until a game
// load clears it.
class DifficultyTest : public qztest::GameplayTest {
  protected:
    // The 1 passed in comes back as true unless a feature answers otherwise.
    static bool AutosaveRuns() { return PortEnhancements_VanillaBehavior(31, 1); }
    void Die() {
        PortEventArgs args {};
        Raise(PortEventIds::OnPlayerDeath, &args);
    }
    // The record index is worked out on each call, so a check after the erase reads whichever
    // record stands for the slot by then.
    static SaveBuffer* SlotRecord(int32_t slot) { return fileselect_record_get(fileselect_slot_record_index(slot)); }
};

TEST_F(DifficultyTest, ScalesAHitByTheSetting) {
    struct Case {
        int32_t scale;
        int32_t damage;
        int32_t applied;
    };
    // Scales of 0 and below count as 1, and 4 and above turn a hit into 9999 whatever its size.
    // Damage of zero or less passes through unscaled: at scale 3, -2 stays -2 and does not become
    // -6.
    const Case cases[] = {
        { 1, 2, 2 },    { 0, 2, 2 },    { -3, 2, 2 }, { 2, 3, 6 }, { 3, 2, 6 },
        { 4, 1, 9999 }, { 7, 3, 9999 }, { 3, 0, 0 },  { 4, 0, 0 }, { 3, -2, -2 },
    };
    for (const Case& c : cases) {
        CVarSetInteger("gEnhancements.Gameplay.DamageScale", c.scale);
        EXPECT_EQ(Difficulty_ScaleDamage(c.damage), c.applied) << "scale " << c.scale << ", damage " << c.damage;
    }
    CVarClear("gEnhancements.Gameplay.DamageScale");
    EXPECT_EQ(Difficulty_ScaleDamage(5), 5) << "unset counts as 1";
}

// The game's item routine takes the scaled hit off health; gains are not scaled.
TEST_F(DifficultyTest, TheItemRoutineTakesTheScaledHit) {
    gamestate_item_set(ITEM_HEALTH_MAX, 8);
    gamestate_item_set(ITEM_HEALTH, 8);
    CVarSetInteger("gEnhancements.Gameplay.DamageScale", 3);
    // The loss of 2 is scaled to 6, so 8 falls to 2. The gain of 1 below then gives 3, where a
    // scaled gain would give 5.
    gamestate_item_add(ITEM_HEALTH, -2);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 2);
    gamestate_item_add(ITEM_HEALTH, 1);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 3);
    CVarSetInteger("gEnhancements.Gameplay.DamageScale", 4);
    // A hit of 9999 against 3 health must stop at 0, not go negative.
    gamestate_item_add(ITEM_HEALTH, -1);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 0);
}

TEST_F(DifficultyTest, PermadeathEmptiesTheLivesAndErasesTheSlotInPlay) {
    Commit("gEnhancements.Gameplay.Permadeath", 1);
    gamestate_item_set(ITEM_LIVES, 4);
    // Both records get a nonzero byte first, so an erased slot can be told from an untouched one.
    SlotRecord(1)->game[0] = 7;
    SlotRecord(2)->game[0] = 9;
    Gameplay().slot = 1;
    Die();
    EXPECT_EQ(gamestate_item_get(ITEM_LIVES), 0);
    EXPECT_EQ(SlotRecord(1)->game[0], 0) << "the slot in play is erased and committed";
    EXPECT_EQ(SlotRecord(2)->game[0], 9) << "another slot is left alone";
    EXPECT_TRUE(Difficulty_FileErased());
    EXPECT_FALSE(AutosaveRuns()) << "the emptied slot is not saved back";

    PortEventArgs load {};
    Raise(PortEventIds::OnGameLoad, &load);
    EXPECT_FALSE(Difficulty_FileErased());
    EXPECT_TRUE(AutosaveRuns());
}

TEST_F(DifficultyTest, PermadeathWithoutASlotOrUnderARomhackErasesNothing) {
    struct Case {
        const char* name;
        bool on;
        bool romhack;
        int32_t slot;
        int32_t livesAfter;
    };
    // With no slot in play the lives are still emptied, but there is nothing to erase and no mark
    // is set. The other two rows leave the 3 lives alone.
    const Case cases[] = {
        { "no slot in play", true, false, -1, 0 },
        { "romhack", true, true, 0, 3 },
        { "switched off", false, false, 0, 3 },
    };
    for (const Case& c : cases) {
        Commit("gEnhancements.Gameplay.Permadeath", c.on ? 1 : 0);
        // The flag changes after the commit, so the romhack row passes only if the flag is
        // consulted at the death itself.
        Gameplay().romhack = c.romhack;
        Gameplay().slot = c.slot;
        gamestate_item_set(ITEM_LIVES, 3);
        SlotRecord(0)->game[0] = 5;
        Die();
        EXPECT_EQ(gamestate_item_get(ITEM_LIVES), c.livesAfter) << c.name;
        EXPECT_EQ(SlotRecord(0)->game[0], 5) << c.name;
        EXPECT_FALSE(Difficulty_FileErased()) << c.name;
        EXPECT_TRUE(AutosaveRuns()) << c.name;
    }
}

} // namespace

}  // namespace difficulty_test
