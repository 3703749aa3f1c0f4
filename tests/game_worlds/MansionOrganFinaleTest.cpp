// The organ duet played to its end with the pad: the player comes down beside the ghost,
// then after each of the ghost's notes walks from the lane in front of the floor keyboard
// onto the key it lit and back; echoing verse 1 and then verse 2 ends the duet: the
// ghost fades out, track 56 plays, then the reward (dialog 2773, track 45, camera 0 and
// piece 96) and the script rests.
#include "MansionWorld.h"
#include "PadPlay.h"

#include "../game_world/CollisionMeshBuilder.h"
#include "core2/ch/propobjects.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mansion_organ_finale_test {

namespace {

using mansiontest::kChurchMap;
using qztest::Seams;

constexpr int32_t kGhost = 58;
constexpr float kFloor = 1145.0f;
constexpr float kLane = -2150.0f;
constexpr float kKeysZ = -2300.0f;

// The key models' tops, 2 above their origin (flat keys wider than the raised ones).
void KeyModels() {
    for (int32_t kind = 1; kind <= 7; kind++) {
        const float half = kind == 2 || kind == 4 ? 30.0f : 45.0f;
        auto top = std::make_shared<qztest::CollisionMeshBuilder>(0);
        top->Floor(-half, -half, half, half, 2.0f);
        top->Build();
        Seams().meshModels[2180 + kind] = top;
    }
}

// The church: the floor just below the keys, and the player's entrance on a platform
// beside the ghost's organ, high enough for the ghost to greet him.
std::shared_ptr<qztest::WorldKitMap> Church() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, 0, -4 }, Vec3i { 3, 2, 1 });
    kit->Floor(-3000.0f, -4000.0f, 4000.0f, 1000.0f, kFloor);
    kit->Floor(-300.0f, -2100.0f, 300.0f, -1900.0f, 1460.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 1460, -2050 }));
    kit->Spawn(kGhost, { 0, 1500, -2700 });
    return kit;
}

TEST(MansionOrganFinaleTest, EchoingBothVersesEndsTheDuetWithTheReward) {
    worldtest::WorldRun world { Church(), kChurchMap };
    KeyModels();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(propobject_count(), 24);
    ASSERT_EQ(overlay3_organ_stage(), 3) << "greeted on arrival: verse 1 runs";
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, kFloor, kLane }, 30.0f));

    // Fifteen notes: after each of the ghost's, onto the key it lit.
    for (int32_t note = 0; note < 15; note++) {
        for (int32_t frame = 0; frame < 300 && overlay3_organ_lag() < 1; frame++) {
            ASSERT_TRUE(world.Step());
        }
        ASSERT_GE(overlay3_organ_lag(), 1) << "the ghost plays note " << note;
        const int32_t key = overlay3_organ_expected_key();
        Vec3f at;
        overlay3_organ_floor_key_position(key, &at);
        ASSERT_TRUE(pad.WalkTo({ at.x, kFloor, kLane }, 15.0f)) << note;
        const int32_t verse = overlay3_organ_verse();
        ASSERT_TRUE(pad.WalkTo({ at.x, kFloor, kKeysZ }, 12.0f)) << note;
        ASSERT_TRUE(pad.Idle(2));
        ASSERT_NE(overlay3_organ_stage(), 4) << "fell three notes behind at note " << note;
        if (note == 4) {
            EXPECT_EQ(overlay3_organ_verse(), 2) << "verse 1 echoed";
        } else if (note == 14) {
            EXPECT_EQ(overlay3_organ_stage(), 6) << "verse 2 echoed: the finale";
        } else {
            EXPECT_NE(overlay3_organ_expected_key(), key) << "key " << key << " taken in verse " << verse;
        }
        ASSERT_TRUE(pad.WalkTo({ at.x, kFloor, kLane }, 15.0f));
    }
    ASSERT_TRUE(world.Step(6 * 30));
    const auto tracks = world.TraceOf("track");
    EXPECT_FALSE(worldtest::Seen(tracks, "track(44)")) << "no wrong key";
    const auto finale = std::find(tracks.begin(), tracks.end(), "track(56)");
    ASSERT_NE(finale, tracks.end());
    EXPECT_NE(std::find(finale, tracks.end(), "track(45)"), tracks.end()) << "the reward's after the finale's";
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string> { "dialog(2771)", "dialog(2772)", "dialog(2773)" }));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(0)"));
    const auto calls = qztest::SeamLog::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "piece(96)"), calls.end());
    EXPECT_EQ(overlay3_organ_stage(), 7) << "done once dialog 2773 closed";
    EXPECT_EQ(actor_find_by_id(kGhost), nullptr) << "the ghost faded out";
}

} // namespace

}  // namespace mansion_organ_finale_test
