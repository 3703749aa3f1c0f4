// The shark of the beach world in play: a player treading its water far from both
// resting places is found by a shark, which comes from 1000 away and bites; out of the
// water on a float he shoots it with eggs until it dies.
#include "PadPlay.h"
#include "WorldRun.h"

#include "core1/init.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"
#include "core2/actor/abilityprogress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace beach_shark_test {

namespace {

constexpr int32_t kBeachMap = 7;
constexpr int32_t kSharkId = 104;
constexpr int32_t kStartHealth = 5;
// Far from the two resting places of the beach, where the shark never comes.
constexpr Vec3f kOpenWater = { 0.0f, -70.0f, -2500.0f };

// Deep water over the whole map, a floor far below; the player enters it at his
// entrance.
std::shared_ptr<qztest::WorldKitMap> OpenSea(Vec3i entrance = { 0, 0, -2500 }) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -5, -2, -5 }, Vec3i { 4, 0, 4 });
    kit->Floor(-5000, -5000, 5000, 5000, -1500).Water(-5000, -5000, 5000, 5000, 0);
    kit->Node(qztest::KitEntryPoint(1, entrance));
    // Drawn with a model of some size, so that it can be touched.
    kit->Draw(gSharedKind104.modelId);
    return kit;
}

TEST(BeachSharkTest, ASharkFindsAPlayerTreadingOpenWaterAndBites) {
    worldtest::WorldRun world(OpenSea(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, kStartHealth);
    });
    bool swimming = false;
    for (int frame = 0; frame < 120 && !swimming; frame++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread([&] { swimming = player_in_special_move_state(); });
    }
    ASSERT_TRUE(swimming) << "the player did not take to the water";
    const Vec3f treading = worldtest::PadPlay::Position();
    ASSERT_LT(std::hypot(treading.x - kOpenWater.x, treading.z - kOpenWater.z), 100.0f) << "far from both resting places";

    // About a second in the water brings the shark; it has at most half a minute to bite.
    Vec3f spawnedAt {};
    bool spawned = false;
    int32_t health = kStartHealth;
    for (int frame = 0; frame < 900 && health == kStartHealth; frame++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread([&] {
            health = gamestate_item_get(ITEM_HEALTH);
            const ActorRecord* shark = actor_find_by_id(kSharkId);
            if (shark != nullptr && !spawned) {
                spawned = true;
                spawnedAt = shark->position;
            }
        });
    }
    ASSERT_TRUE(spawned) << "no shark came";
    const float from = std::hypot(spawnedAt.x - treading.x, spawnedAt.z - treading.z);
    EXPECT_NEAR(from, 1000.0f, 150.0f) << "it comes from 1000 away";
    EXPECT_LT(spawnedAt.y, 0.0f) << "under the surface";
    EXPECT_LT(health, kStartHealth) << "it bit";
    const auto tracks = world.TraceOf("track");
    EXPECT_NE(std::find(tracks.begin(), tracks.end(), "track(52)"), tracks.end()) << "with its own music";
}

// A float moored beside the player's water: from it the player shoots eggs.
constexpr Vec3f kOnTheFloat = { 0.0f, 0.0f, -2650.0f };
constexpr Vec3f kBesideTheFloat = { 0.0f, -70.0f, -2450.0f };

std::shared_ptr<qztest::WorldKitMap> SeaWithFloat() {
    auto kit = OpenSea({ static_cast<int32_t>(kBesideTheFloat.x), 0, static_cast<int32_t>(kBesideTheFloat.z) });
    kit->Floor(-150, -2800, 150, -2500, 0);
    return kit;
}

// Bitten beside the float, the player climbs onto it: out of the water the player is out
// of the shark's zone, so it leaves and fades away, and no other comes while the player
// stands there.
TEST(BeachSharkTest, ASharkLeavesAPlayerWhoClimbsOutOntoAFloat) {
    worldtest::WorldRun world(SeaWithFloat(), kBeachMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, kStartHealth);
    });
    int32_t health = kStartHealth;
    for (int frame = 0; frame < 1200 && health == kStartHealth; frame++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread([&] { health = gamestate_item_get(ITEM_HEALTH); });
    }
    ASSERT_LT(health, kStartHealth) << "no shark bit the player beside the float";
    // He swims to the float and climbs out onto it.
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(kOnTheFloat, 40.0f));
    for (int frame = 0; frame < 60 && player_in_special_move_state(); frame++) {
        ASSERT_TRUE(pad.Idle(1));
    }

    // Three and a half seconds out of the zone, then the fade: at most five seconds.
    bool gone = false;
    bool standing = true;
    int32_t frames = 0;
    for (; frames < 600 && !gone; frames++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread([&] {
            gone = actor_find_by_id(kSharkId) == nullptr;
            standing = standing && !player_in_special_move_state();
        });
    }
    EXPECT_TRUE(gone) << "the shark stayed with a player out of its water";
    EXPECT_TRUE(standing) << "the player fell back into the water";
    bool another = false;
    for (int frame = 0; frame < 300 && !another; frame++) {
        ASSERT_TRUE(world.Step(1));
        world.game.OnGameThread([&] { another = actor_find_by_id(kSharkId) != nullptr; });
    }
    EXPECT_FALSE(another) << "a shark came to a player standing on the float";
}

// A shark as the eggs of a player on the float meet it: a body of three spheres along its
// length under the surface, and a fin that breaks the surface above it.
const std::vector<qztest::KitModelShape> kFinnedShark = {
    { 1, { 0.0f, 0.0f, -120.0f }, 90.0f },
    { 1, { 0.0f, 0.0f, 0.0f }, 100.0f },
    { 1, { 0.0f, 0.0f, 120.0f }, 90.0f },
    { 1, { 0.0f, 150.0f, 0.0f }, 70.0f },
};
// Just out of the water on the float's near edge.
constexpr Vec3f kOnTheFloatEdge = { 0.0f, 0.0f, -2560.0f };

enum SharkState : int32_t { kCharging = 4, kFlinching = 8, kDying = 9 };
constexpr int32_t kFullHealth = 99;
constexpr int32_t kFramesASecond = 30;

const ActorRecord* Shark() {
    return actor_find_by_id(kSharkId);
}

// Eggs strike a shark while it can be touched; a shark fading away cannot be.
bool Strikable(const ActorRecord* shark) {
    return shark != nullptr && (shark->marker->slotWord & MARKER_COLLIDABLE) != 0;
}

// A shark charging the player from within 600.
bool SharkChargesFromNear() {
    const ActorRecord* shark = Shark();
    return shark != nullptr && actor_state_get(shark) == kCharging &&
           worldtest::FlatDistance(shark->position, worldtest::PadPlay::Position()) < 600.0f;
}

// Treading water beside the float the player draws a shark; as it charges he climbs
// out, turns on it and shoots eggs until it flinches, and lets it go (out of his water
// it leaves), then swims back for the next. Its health carries over from one appearance
// to the next, so the third egg that strikes kills it, over two appearances at least;
// then the next shark waits a minute and comes whole.
TEST(BeachSharkTest, EggsFromTheFloatKillTheSharkOverItsAppearances) {
    auto kit = SeaWithFloat();
    kit->Draw(gSharedKind104.modelId, {}, kFinnedShark);
    worldtest::WorldRun world(kit, kBeachMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 8);
        gamestate_item_set(ITEM_EGGS, 100);
    });
    worldtest::PadPlay pad(world);

    // Each appearance's health as it came and as it went.
    std::vector<int32_t> came;
    std::vector<int32_t> went;
    bool killed = false;
    int32_t goneAt = 0;
    for (int32_t round = 0; round < 8 && !killed; round++) {
        ASSERT_TRUE(worldtest::StepUntil(world, 30 * kFramesASecond, SharkChargesFromNear))
            << "no shark charged the player in the water, appearance " << round;
        came.push_back(Shark()->partHealth[2]);
        ASSERT_TRUE(pad.WalkTo(kOnTheFloatEdge, 30.0f));
        ASSERT_TRUE(worldtest::StepUntil(world, 60, [] { return !player_in_special_move_state(); }))
            << "the player did not climb out onto the float";
        ASSERT_TRUE(Strikable(Shark())) << "the shark left before the player could turn on it";

        int32_t health = Shark()->partHealth[2];
        bool struck = false;
        for (int32_t aim = 0; aim < 12 && !struck && Strikable(Shark()); aim++) {
            ASSERT_TRUE(pad.Face(Shark()->position));
            for (int32_t frame = 0; frame < 22 && !struck && Strikable(Shark()); frame++) {
                ASSERT_TRUE(pad.Hold(worldtest::EggVolleyButtons(frame), 1));
                struck = worldtest::StateOf(kSharkId) == kFlinching || worldtest::StateOf(kSharkId) == kDying;
            }
        }
        // Out of his water the shark leaves him and fades away, flinching or dying.
        ASSERT_TRUE(worldtest::StepUntil(world, 10 * kFramesASecond, [&] {
            if (const ActorRecord* shark = Shark()) {
                health = shark->partHealth[2];
                killed = killed || actor_state_get(shark) == kDying;
                return false;
            }
            return true;
        })) << "the shark stayed with a player on the float";
        went.push_back(health);
        goneAt = game_frame_count();
        if (!killed) {
            ASSERT_TRUE(pad.WalkTo(kBesideTheFloat, 30.0f));
        }
    }
    ASSERT_TRUE(killed) << "no shark died of the eggs in " << came.size() << " appearances";
    ASSERT_GE(came.size(), 2u) << "the kill took more than one appearance";
    EXPECT_EQ(came.front(), kFullHealth);
    for (size_t i = 1; i < came.size(); i++) {
        EXPECT_EQ(came[i], went[i - 1]) << "appearance " << i << " came with the health the one before left with";
    }
    EXPECT_EQ(went.back(), 0);

    // Back in the water: the next shark waits a minute from the dead one's going, and
    // comes whole.
    ASSERT_TRUE(pad.WalkTo(kBesideTheFloat, 30.0f));
    ASSERT_TRUE(worldtest::StepUntil(world, 70 * kFramesASecond, [] { return Shark() != nullptr; }))
        << "no shark came after the kill";
    const int32_t frames = game_frame_count() - goneAt;
    EXPECT_GE(frames, 60 * kFramesASecond) << "a shark came " << frames << " frames after the kill";
    EXPECT_LE(frames, 61 * kFramesASecond) << "a shark came " << frames << " frames after the kill";
    EXPECT_EQ(Shark()->partHealth[2], kFullHealth) << "the next shark comes whole";
    EXPECT_EQ(worldtest::CountOf(world.TraceOf("sound"), "sound(377)"), 1) << "the shark's dying cry";
}

} // namespace

}  // namespace beach_shark_test
