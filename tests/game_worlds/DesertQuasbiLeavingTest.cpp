// Quasbi's second meeting played with the pad: pounded, he throws the player off, and
// as he walks off (state 6) he is drawn with twice the distance reach, so the scene's
// far static cameras still show him 7000 away, where his kind's own reach (1.3) ends.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/hud/plinketscore.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace desert_quasbi_leaving_test {

namespace {

using deserttest::kValleyMap;

constexpr int32_t kQuasbi = 305;
constexpr int32_t kLeaving = 6;
constexpr Vec3i kAt = { 1000, 0, 1000 };
// The scene's cameras 11 to 13, 7000 behind him on his path's line, looking along it.
constexpr Vec3f kFarCamera = { 1000.0f, 150.0f, -6000.0f };

std::shared_ptr<qztest::WorldKitMap> Meeting() {
    auto kit = deserttest::Wide();
    kit->Spawn(kQuasbi, kAt);
    kit->Draw(992);
    kit->Node(qztest::KitPathNode(1, 2, { 1000, 0, 1000 }))
        .Node(qztest::KitPathNode(2, 3, { 1000, 0, 2000 }))
        .Node(qztest::KitPathNode(3, 0, { 1000, 0, 3000 }));
    for (int32_t camera = 11; camera <= 13; camera++) {
        kit->StaticCamera(camera, kFarCamera, { 0.0f, 180.0f, 0.0f });
    }
    return kit;
}

const ActorRecord* Quasbi() {
    return actor_find_by_id(kQuasbi);
}

TEST(DesertQuasbiLeavingTest, WalkingOffHeIsSeenFromTheScenesFarCamera) {
    worldtest::WorldRun world(Meeting(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { puzzlepiece_set(68, 1); });
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(worldtest::StateOf(kQuasbi), 2) << "waiting once piece 68 is collected";

    // The player walks up to him and pounds beside him until he launches.
    const Vec3f at = { static_cast<float>(kAt.x), 0.0f, static_cast<float>(kAt.z) };
    worldtest::PadPlay pad(world);
    for (int32_t tries = 0; tries < 4 && worldtest::StateOf(kQuasbi) == 2; tries++) {
        ASSERT_TRUE(pad.WalkTo({ at.x, 0.0f, at.z - 70.0f }, 20.0f, 900));
        ASSERT_TRUE(pad.Push(at, 3));
        pad.TryPound();
        ASSERT_TRUE(world.Step(3));
    }
    ASSERT_GT(worldtest::StateOf(kQuasbi), 2) << "the pound launched him";

    for (int32_t frame = 0; frame < 8 * 30 && worldtest::StateOf(kQuasbi) != kLeaving; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(worldtest::StateOf(kQuasbi), kLeaving);
    int32_t seen = 0;
    int32_t far = 0;
    for (int32_t frame = 0; frame < 45 && Quasbi() != nullptr && worldtest::StateOf(kQuasbi) == kLeaving; frame++) {
        ASSERT_TRUE(world.Step());
        const Vec3f p = Quasbi()->position;
        const float distance = std::hypot(p.x - kFarCamera.x, p.z - kFarCamera.z);
        if (distance > 6700.0f) {
            far++;
            seen += (Quasbi()->marker->kindWord & MARKER_SEEN) != 0 ? 1 : 0;
        }
    }
    ASSERT_GT(far, 20) << "he walked off beyond his kind's reach";
    EXPECT_EQ(seen, far) << "drawn every frame from 7000 away";
}

} // namespace

}  // namespace desert_quasbi_leaving_test
