// The witch's shield and shadow on the battlements: the shield's pulse step, its
// flicker while a statue passes through it, its flash when struck, its end on the
// charge machine; the shadow that never collides; a statue's burst.
#include "FightWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/state/frametime.h"
#include "core2/world/cube.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fight_shield_test {

namespace {

using fighttest::kBattlements;
using fighttest::Witch;

constexpr int32_t kShield = 939;
constexpr int32_t kFirstStatue = 933;
constexpr int32_t kMachine = 940;
constexpr int32_t kShadow = 943;

// Boots the battlements with the witch held still and her shield raised.
class FightShieldTest : public testing::Test {
protected:
    // Google Test builds a new fixture for each test, so each one boots its own battlements and no
    // shield or arena state carries over.
    worldtest::WorldRun world { fighttest::Battlements(), kBattlements };

    void SetUp() override {
        ASSERT_TRUE(fighttest::BootBattlements(world));
        world.game.OnGameThread([] {
            // The event needs the witch's marker, so it is queued only once BootBattlements has
            // confirmed that she exists. The two steps that follow give the shield time to appear
            // before it is looked up.
            finalbattle_queue_event_a(Witch()->marker);
            dt = frametime_delta();
        });
        ASSERT_TRUE(world.Step(2));
        ASSERT_NE(Shield(), nullptr);
    }

    // Looks the shield up afresh on each call and returns null once it is gone, which the charge
    // machine's case relies on. Active and Collidable dereference their argument, so they need a
    // live actor.
    static ActorRecord* Shield() {
        return actor_find_by_id(kShield);
    }

    static bool Active(ActorRecord* actor) {
        return (actor->marker->prop->flags & PROP_FLAG_VISIBLE) != 0;
    }

    static bool Collidable(ActorRecord* actor) {
        return (actor->marker->slotWord & MARKER_COLLIDABLE) != 0;
    }

    // Spawns actor id touching the shield (collidable, as when it flies).
    void SpawnAtShield(int32_t id) {
        // The shield's position is truncated to whole units because this spawn call takes
        // integers. The actor lands 100 units along x from the shield's centre, and is made
        // collidable by hand because it is not flying here.
        world.game.OnGameThread([id] {
            const Vec3f& p = Shield()->position;
            const Vec3i at = { static_cast<int32_t>(p.x) + 100, static_cast<int32_t>(p.y),
                               static_cast<int32_t>(p.z) };
            ActorRecord* actor = actor_spawn_at_int(id, &at, 0);
            ASSERT_NE(actor, nullptr);
            marker_collidable_set(actor);
        });
    }

    // Static so that the captureless lambda in SetUp can store it. It is read on the game thread
    // and set again for each test.
    static inline float dt = 0.0f;
};

TEST_F(FightShieldTest, ThePulseStepsByTheWholeFramesOfSixtyPerSecond) {
    // The cast drops any fraction: a frame of 1/30 second gives a step of 2. A step of 0 would let
    // a still shield pass, hence the check below.
    const int32_t step = static_cast<int32_t>(60.0f * dt);
    ASSERT_GT(step, 0);
    uint32_t before = actor_alpha_get(Shield());
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(actor_alpha_get(Shield()), before + static_cast<uint32_t>(step));

    // Up to 100, then back down; at nothing it rests a quarter second unseen.
    ASSERT_TRUE(worldtest::StepUntil(world, 200, [] { return actor_alpha_get(Shield()) == 100u; }));
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(actor_alpha_get(Shield()), 100u - static_cast<uint32_t>(step));
    ASSERT_TRUE(worldtest::StepUntil(world, 200, [] { return actor_alpha_get(Shield()) == 0u; }));
    // At 1/30 second a frame, 0.25 / dt is 7.5, cut to 7 frames that must still end at zero. Two
    // frames later the alpha is exactly one step, so the climb has only just begun again.
    ASSERT_TRUE(world.Step(static_cast<int32_t>(0.25f / dt)));
    EXPECT_EQ(actor_alpha_get(Shield()), 0u);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_alpha_get(Shield()), static_cast<uint32_t>(step));
}

TEST_F(FightShieldTest, AStrikeFlashesItFullAndTheNextStepBringsItDown) {
    const uint32_t step = static_cast<uint32_t>(60.0f * dt);
    // The strike sets the full 255 and the next update already takes a step off, so with a step of
    // 2 the readings are 253 and then 251.
    world.game.OnGameThread([] { finalbattle_shield_hit(Shield()->marker, Witch()->marker, 0); });
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(actor_alpha_get(Shield()), 255u - step);
    ASSERT_TRUE(world.Step(1));
    EXPECT_EQ(actor_alpha_get(Shield()), 255u - 2 * step);
}

TEST_F(FightShieldTest, AStatueInsideTurnsItOffForTwoSecondsButItStillCollides) {
    // Lets the pulse climb away from zero first, so that the zero read below comes from the
    // statue.
    ASSERT_TRUE(world.Step(10));
    SpawnAtShield(kFirstStatue);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_alpha_get(Shield()), 0u);
    EXPECT_TRUE(Active(Shield()));
    EXPECT_TRUE(Collidable(Shield()));

    // With the statue gone, contact cannot renew the off time. The readings fall four frames
    // before and two frames after the two seconds, which leaves room for rounding and for the
    // frames spent in contact.
    world.game.OnGameThread([] { actor_remove(actor_find_by_id(kFirstStatue)->marker); });
    const int32_t offFrames = static_cast<int32_t>(2.0f / dt);
    ASSERT_TRUE(world.Step(offFrames - 4));
    EXPECT_EQ(actor_alpha_get(Shield()), 0u);
    ASSERT_TRUE(world.Step(6));
    EXPECT_GT(actor_alpha_get(Shield()), 0u);
    EXPECT_NE(fight::TheArena().shieldFollows, 0);
}

TEST_F(FightShieldTest, TheChargeMachineBreaksItAndItNoLongerFollowsTheWitch) {
    ASSERT_EQ(fight::TheArena().shieldFollows, 1);
    SpawnAtShield(kMachine);
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(Shield(), nullptr);
    EXPECT_EQ(fight::TheArena().shieldFollows, 0);
}

TEST_F(FightShieldTest, TheShadowUnderTheWitchNeverCollides) {
    ActorRecord* shadow = actor_find_by_id(kShadow);
    ASSERT_NE(shadow, nullptr);
    // Sets the flag by hand first: the shadow's own update has to clear it within one step, so the
    // check cannot pass merely because nothing had set it.
    world.game.OnGameThread([shadow] { marker_collidable_set(shadow); });
    ASSERT_TRUE(world.Step(1));
    EXPECT_FALSE(Collidable(shadow));
    EXPECT_EQ(shadow->position.x, Witch()->position.x);
    EXPECT_EQ(shadow->position.z, Witch()->position.z);
}

TEST_F(FightShieldTest, AStatueBurstsWithItsSoundAndIsGone) {
    SpawnAtShield(kFirstStatue);
    ASSERT_TRUE(world.Step(1));
    ASSERT_NE(actor_find_by_id(kFirstStatue), nullptr);
    // The search starts after the sounds already logged, so an earlier sound(27) cannot stand in
    // for the burst's.
    const size_t soundsBefore = world.TraceOf("sound").size();
    world.game.OnGameThread([] { finalbattle_burst_statue(actor_find_by_id(kFirstStatue)->marker); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(kFirstStatue), nullptr);
    const std::vector<std::string> sounds = world.TraceOf("sound");
    EXPECT_NE(std::find(sounds.begin() + static_cast<std::ptrdiff_t>(soundsBefore), sounds.end(), "sound(27)"),
              sounds.end());
}

} // namespace

}  // namespace fight_shield_test
