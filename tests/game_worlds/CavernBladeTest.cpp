// The cavern's rotating blades and the two stands behind the teeth.
#include "CavernWorld.h"
#include "PadPlay.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/fx/piecelist.h"
#include "core2/jv/cavern.h"
#include "core2/level/levelspecificflags.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cavern_blade_test {

namespace {

using caverntest::kCavernMap;
using caverntest::kSwitchRoomMap;
using caverntest::Seen;

// The sign of a speed is the direction of the turn and its size goes with the pitch: 80 with 0.4,
// 160 with 0.6, 240 with 0.8. Kinds 656, 658 and 661 repeat the values of 61, 63 and 66.
TEST(CavernBladeTest, KindsTurnAtTheirSpeedAndClankAtTheirPitch) {
    struct Case {
        int32_t actorId;
        float speed;
        float pitch;
    };
    const Case cases[] = {
        { 61, -80.0f, 0.4f },  { 62, -160.0f, 0.6f }, { 63, -240.0f, 0.8f }, { 64, 80.0f, 0.4f },
        { 65, 160.0f, 0.6f },  { 66, 240.0f, 0.8f },  { 656, -80.0f, 0.4f }, { 658, -240.0f, 0.8f },
        { 661, 240.0f, 0.8f },
    };
    for (const Case& c : cases) {
        float speed = 0.0f;
        float pitch = 0.0f;
        // A refused id ends the test here, so the zeros set above are not compared as if they were
        // the lookup's answer.
        ASSERT_TRUE(overlay2_blade_kind(c.actorId, &speed, &pitch)) << c.actorId;
        EXPECT_EQ(speed, c.speed) << c.actorId;
        EXPECT_FLOAT_EQ(pitch, c.pitch) << c.actorId;
    }
    float speed = 0.0f;
    float pitch = 0.0f;
    // 67 lies just past the run 61 to 66 and 655 just before 656, so a lookup that accepted a
    // wider range of ids would fail here.
    EXPECT_FALSE(overlay2_blade_kind(67, &speed, &pitch));
    EXPECT_FALSE(overlay2_blade_kind(655, &speed, &pitch));
}

// Blade 64 (+80 a second) from roll 80 and blade 61 (-80) from roll 100 each pass 90
// in their first quarter second; both sit on the 100 grid, on map 33 64 further on z.
std::shared_ptr<qztest::WorldKitMap> BladeMap() {
    auto kit = caverntest::Flat();
    // The last argument is the spawn yaw, which the blade takes as its starting roll. 320 and 280
    // both go to the nearest hundred, 300.
    kit->Spawn(64, { 320, 0, 280 }, 80);
    kit->Spawn(61, { -330, 0, 260 }, 100);
    kit->Draw(1082);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

TEST(CavernBladeTest, ABladeRollsFromItsSpawnYawAndClanksAsItPassesUpright) {
    worldtest::WorldRun world(BladeMap(), kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(1));
    const ActorRecord* up = actor_find_by_id(64);
    const ActorRecord* down = actor_find_by_id(61);
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(up->yaw, 0.0f);
    const float upStart = up->roll;
    const float downStart = down->roll;
    // One frame at 30 a second turns a blade 80 / 30, about 2.7 degrees: 64 stands near 82.7 and
    // 61 near 97.3, so neither has passed 90 yet.
    EXPECT_LT(upStart, 90.0f);
    EXPECT_GT(downStart, 90.0f);
    // Fifteen frames are half a second, so each blade turns 80 * 0.5 = 40 degrees, to about 122.7
    // and 57.3, and both cross 90 on the way.
    ASSERT_TRUE(world.Step(15));
    EXPECT_NEAR(up->roll - upStart, 40.0f, 0.5f);
    EXPECT_NEAR(downStart - down->roll, 40.0f, 0.5f);
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(2)"));
    EXPECT_EQ(up->position.x, 300.0f);
    EXPECT_EQ(up->position.z, 300.0f);
    EXPECT_EQ(down->position.x, -300.0f);
    EXPECT_EQ(down->position.z, 300.0f);
}

TEST(CavernBladeTest, BladesOnTheSwitchRoomSit64FurtherAlongZ) {
    worldtest::WorldRun world(BladeMap(), kSwitchRoomMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(1));
    const ActorRecord* blade = actor_find_by_id(64);
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->position.x, 300.0f);
    // The snap comes before the shift: 280 goes to 300 and then to 364. Shifted first, 344 would
    // snap back to 300.
    EXPECT_EQ(blade->position.z, 364.0f);
}

// The strikes called by hand; WalkingIntoABladeAndRollingIntoItSoundItsTouchAndItsStrike is the pad case.
TEST(CavernBladeTest, StrikesClankAtMostOnceWhileTheyKeepComing) {
    worldtest::WorldRun world(BladeMap(), kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(30));
    // Drops what the first second sounded, so the counts below start from zero.
    world.ClearTrace();
    // One strike a frame for four frames, each inside the cooldown that the first one started.
    for (int i = 0; i < 4; i++) {
        world.game.OnGameThread([] {
            ActorRecord* blade = actor_find_by_id(64);
            marker_collision_callback_call(blade->marker, player_marker_get(), 2);
        });
        ASSERT_TRUE(world.Step());
    }
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound(32)"), 1);
    // By the next strike the first is seven frames old and the last of the four is four frames
    // old. The trace is not cleared here, so the count below includes the earlier clank.
    ASSERT_TRUE(world.Step(3));
    world.game.OnGameThread([] {
        ActorRecord* blade = actor_find_by_id(64);
        marker_collision_callback_call(blade->marker, player_marker_get(), 2);
        // The last argument picks the kind of contact: 2 is the strike, 0 the touch with its own
        // sound, 101. Both come in the same frame, and the strike does not hold the touch's sound
        // back.
        marker_collision_callback_call(blade->marker, player_marker_get(), 0);
    });
    ASSERT_TRUE(world.Step());
    const auto later = world.TraceOf("sound");
    EXPECT_EQ(std::count(later.begin(), later.end(), "sound(32)"), 2) << "the cooldown ran out";
    EXPECT_TRUE(Seen(later, "sound(101)"));
}

// The player walks into a blade and hears its touch, then rolls into it and hears the
// strike's clank.
TEST(CavernBladeTest, WalkingIntoABladeAndRollingIntoItSoundItsTouchAndItsStrike) {
    worldtest::WorldRun world(BladeMap(), kCavernMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(30));
    // Read from the actor after the snap, since the blade does not stand where the map spawned it.
    const Vec3f blade = actor_find_by_id(64)->position;
    world.ClearTrace();
    const auto heard = [&world](const char* sound) { return Seen(world.TraceOf("sound"), sound); };
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(world, [&heard] { return heard("sound(101)"); }, 200,
                                     [&pad, blade](int32_t) { pad.SteerAt(blade); }))
        << "the blade's touch was not heard";
    EXPECT_FALSE(heard("sound(32)")) << "a touch is no strike";
    // Backs off to the far side of the origin, about 670 units from the blade, so that the roll
    // starts clear of it.
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, -300.0f }));
    ASSERT_TRUE(pad.Roll(blade));
    EXPECT_TRUE(heard("sound(32)")) << "the roll's clank";
}

// The stands sit at their table places, 1.25 times further out; the player at
// (-1000, 0, 6000) stands behind the teeth.
std::shared_ptr<qztest::WorldKitMap> StandMap(Vec3i player) {
    auto kit = caverntest::Wide();
    // The spawn places do not matter, as each stand moves itself to its table place.
    kit->Spawn(257, { 0, 0, 0 });
    kit->Spawn(258, { 0, 0, 0 });
    kit->Node(qztest::KitEntryPoint(1, player, 0));
    return kit;
}

TEST(CavernStandTest, AStandOpensWithItsToothsLevelFlagAtItsTablePlace) {
    worldtest::WorldRun world(StandMap({ 0, 0, 0 }), kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ActorRecord* first = actor_find_by_id(257);
    ActorRecord* second = actor_find_by_id(258);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // 522.9976 * 1.25 is about 653.75, far from the spawn at 0.
    EXPECT_NEAR(first->position.x, 522.9976f * 1.25f, 0.01f);
    EXPECT_NEAR(first->position.z, 5503.4834f * 1.25f, 0.01f);
    EXPECT_NEAR(second->position.x, -713.4896f * 1.25f, 0.01f);
    EXPECT_EQ(actor_state_get(first), 1);
    EXPECT_EQ(marker_model_id_get(first->marker), 2194);
    EXPECT_EQ(marker_model_id_get(second->marker), 2196);
    // Flag 1 belongs to stand 258. Stand 257 must stay in state 1, which shows that the stands do
    // not share a flag.
    world.game.OnGameThread([] { flags_level_set(1, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_state_get(second), 2);
    EXPECT_EQ(marker_model_id_get(second->marker), 2195);
    EXPECT_EQ(actor_state_get(first), 1);
}

TEST(CavernStandTest, BehindTheTeethTheOpenStandPaysPiece27WithItsJingle) {
    worldtest::WorldRun world(StandMap({ -1000, 0, 6000 }), kCavernMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_level_set(1, 1); });
    ASSERT_TRUE(world.Step(3));
    // The log holds the call that brings the piece with its jingle, and the check after it asks
    // whether the piece is really there.
    const auto pieces = qztest::SeamLog::Calls({ "piece" });
    EXPECT_TRUE(Seen(pieces, "piece(27)"));
    EXPECT_TRUE(fx_piece_is_spawned(27));
}

TEST(CavernStandTest, ElsewhereThePortMayKeepThePieceAway) {
    worldtest::WorldRun world(StandMap({ 500, 0, 500 }), kCavernMap);
    // Answers question 39 with no. It is set before the boot and kept to the end of the test, so
    // the stand meets it whenever it asks.
    worldtest::BehaviourAnswers no({ { 39, false } });
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_level_set(1, 1); });
    ASSERT_TRUE(world.Step(3));
    EXPECT_FALSE(fx_piece_is_spawned(27));
}

TEST(CavernStandTest, ElsewhereThePieceComesQuietlyLow) {
    worldtest::WorldRun world(StandMap({ 500, 0, 500 }), kCavernMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_level_set(1, 1); });
    ASSERT_TRUE(world.Step(3));
    // Must hold before the entry is read through its pointer below.
    ASSERT_TRUE(fx_piece_is_spawned(27));
    EXPECT_TRUE(qztest::SeamLog::Calls({ "piece" }).empty()) << "no jingle";
    const PieceListEntry* entry = fx_piece_entry(27);
    EXPECT_EQ(entry->data.position.y, 1470.0f);
    // The piece has a place of its own here: neither the stand's x, about -891.86, nor the
    // player's, 500.
    EXPECT_EQ(entry->data.position.x, -700.0f);
}

} // namespace

}  // namespace cavern_blade_test
