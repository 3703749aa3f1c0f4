// The bee hive and the bee swarm.
#include "CreatureFixture.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/flags_bitfield.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

namespace qztest {
namespace bee_swarm_test {

namespace {

class BeeSwarmTest : public CreatureTest {
  protected:
    static ActorRecord* Swarm(Vec3i at, uint32_t bees) {
        ActorRecord* swarm = New(gSharedKind845, at);
        // The radius field of the option word holds the number of bees for this kind. The swarm is
        // not updated here, because its first update, which looks for a hive, is what the tests
        // check.
        swarm->optionWord |= bees << ACTOR_OPTION_RADIUS_SHIFT;
        return swarm;
    }
    static ActorRecord* Hive(Vec3i at) {
        // The hive gets its first update at once, so it is set up before a swarm looks for it.
        ActorRecord* hive = New(gSharedKind18, at);
        beehive_update(hive);
        return hive;
    }
};

TEST_F(BeeSwarmTest, ASwarmWithoutAHiveWithin500Roams) {
    // 600 away along z, just beyond the 500 within which a swarm takes a hive.
    Hive({ 5000, 0, 600 });
    ActorRecord* swarm = Swarm({ 5000, 0, 0 }, 8);
    beeswarm_update(swarm);
    EXPECT_EQ(actor_state_get(swarm), 2);
    EXPECT_FALSE(flags_progress_get(13));
    EXPECT_FLOAT_EQ(swarm->position.y, 250.0f);
}

// The swarm's answer to its hive's defeat callback; the pad's roll: EnemyTouchTest Hive.
TEST_F(BeeSwarmTest, AGuardingSwarmRoamsOnceItsHiveBreaks) {
    ActorRecord* hive = Hive({ 3000, 100, 300 });
    ActorRecord* swarm = Swarm({ 3000, 0, 0 }, 8);
    beeswarm_update(swarm);
    EXPECT_EQ(actor_state_get(swarm), 1);
    EXPECT_TRUE(flags_progress_get(13));
    // The first update puts the swarm at the hive's x and z, 300 from where it was made, give or
    // take 5.
    EXPECT_NEAR(swarm->position.x, 3000.0f, 5.0f);
    EXPECT_NEAR(swarm->position.z, 300.0f, 5.0f);
    // A second update shows that guarding lasts while the hive is whole.
    beeswarm_update(swarm);
    EXPECT_EQ(actor_state_get(swarm), 1);

    hive->marker->collision2(hive->marker, nullptr, 0);
    EXPECT_EQ(SoundCount(17), 1);
    EXPECT_EQ(SoundCount(13), 1);
    // The two spawns are only queued; spawnqueue_run is not called here, so nothing is made from
    // them.
    EXPECT_EQ(spawnqueue_count(), 2);
    // The swarm learns of the break on its own next update, not from the hive's callback.
    beeswarm_update(swarm);
    EXPECT_EQ(actor_state_get(swarm), 2);
}

TEST_F(BeeSwarmTest, ARoamingSwarmChasesAPlayerOnLandWithin900) {
    ActorRecord* swarm = Swarm({ 3000, 0, 0 }, 8);
    beeswarm_update(swarm);
    ASSERT_EQ(actor_state_get(swarm), 2);
    // 700 from the swarm, inside the 900. The player then goes back to the origin, about 3000
    // away, and the chase ends in state 5.
    PlayerAt({ 2300.0f, 0.0f, 0.0f });
    beeswarm_update(swarm);
    EXPECT_EQ(actor_state_get(swarm), 3);
    PlayerAt({ 0.0f, 0.0f, 0.0f });
    beeswarm_update(swarm);
    EXPECT_EQ(actor_state_get(swarm), 5);
}

// A shadow model the model check refuses is left out of every swarm's drawing, and
// the refusal is said once however many swarms fetch it.
TEST_F(BeeSwarmTest, ARefusedShadowModelIsLeftOutAndReportedOnce) {
    // The bytes must be cached before the first swarm asks for the model, or the real asset could
    // be fetched.
    CacheAsset(959, RefusedModelBytes(), true);
    LogCapture log;
    Gfx commands[256] = {};
    Mtx matrices[64] = {};
    for (const int32_t x : { 3000, 6000 }) {
        ActorRecord* swarm = Swarm({ x, 0, 0 }, 8);
        beeswarm_update(swarm);
        Gfx* gfx = commands;
        Mtx* mtx = matrices;
        beeswarm_draw(swarm->marker, &gfx, &mtx, nullptr);
        // An unmoved matrix pointer shows that not even a matrix was written for the eight bees.
        EXPECT_EQ(mtx, matrices) << "nothing drawn";
    }
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Model asset 959 is refused by the model check"), 1u)
        << log.Text();
    // This second message must not appear, so the refusal is reported in one form only.
    EXPECT_FALSE(log.Contains("did not pass the model check"));
    // Drops the refused bytes so that later tests do not get them for model 959.
    ClearCachedAssets();
}

} // namespace

}  // namespace bee_swarm_test
} // namespace qztest
