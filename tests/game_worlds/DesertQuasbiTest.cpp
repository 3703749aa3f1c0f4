// Quasbi's meetings: under the boulder (the touch, the break and the revisit), the
// second meeting's scene when its dialog is kept away, and the third meeting's
// honeycomb drop 0.2 s after the attack, raised after the bundle is spawned.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/player.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace desert_quasbi_test {

namespace {

using deserttest::kValleyMap;
using qztest::SeamLog;
using worldtest::IndexOf;

constexpr int32_t kFirst = 302;
constexpr int32_t kLoad = 303;
constexpr int32_t kBoulder = 304;
constexpr int32_t kSecond = 305;
constexpr int32_t kWatcher = 306;
constexpr int32_t kThird = 309;
constexpr Vec3i kAt = { 1000, 0, 1000 };

// The camels spawned at the start of a path going away along z (their code runs from
// the path step alone); the other kinds beside it, off the path.
std::shared_ptr<qztest::WorldKitMap> OnPath(std::initializer_list<int32_t> ids) {
    auto kit = deserttest::Wide();
    for (const int32_t id : ids) {
        const bool camel = id == kFirst || id == kSecond || id == kThird;
        kit->Spawn(id, camel ? kAt : Vec3i { kAt.x + 400, 0, kAt.z - 400 });
        kit->Draw(id == kBoulder ? 996 : 992);
    }
    kit->Node(qztest::KitPathNode(1, 2, { 1000, 0, 1000 }))
        .Node(qztest::KitPathNode(2, 3, { 1000, 0, 2000 }))
        .Node(qztest::KitPathNode(3, 0, { 1000, 0, 3000 }));
    return kit;
}

class DesertQuasbiTest : public testing::Test {
  protected:
    void Boot(std::shared_ptr<qztest::WorldKitMap> kit) {
        world = std::make_unique<worldtest::WorldRun>(std::move(kit), kValleyMap);
        ASSERT_TRUE(world->Boot());
    }

    // The player walks up to the camel from the side away from his path, reads away
    // his greeting and pounds the ground beside him; played until the pound's slam has
    // launched him (his state 3), which it does before the pound's own impact.
    bool PoundBeside(int32_t id) {
        const ActorRecord* actor = actor_find_by_id(id);
        if (actor == nullptr) {
            return false;
        }
        const Vec3f beside = { actor->position.x, actor->position.y, actor->position.z - 50.0f };
        worldtest::PadPlay pad(*world);
        if (!pad.WalkTo(beside, 25.0f, 900) || !worldtest::ReadAway(*world) || !pad.WalkTo(beside, 15.0f) ||
            !pad.Idle(10) || !pad.Hold(PAD_BIT_A, 8) || !pad.Idle(4) || !pad.Press(PAD_BIT_Z)) {
            return false;
        }
        return worldtest::PlayUntil(
            *world, [id] { return worldtest::StateOf(id) == 3; }, 60, [](int32_t) {});
    }

    std::unique_ptr<worldtest::WorldRun> world;
};

TEST_F(DesertQuasbiTest, ALandingOnTheIdleCamelGivesTheComplaint) {
    Boot(OnPath({ kFirst }));
    ASSERT_TRUE(world->Step(2));
    ASSERT_EQ(worldtest::StateOf(kFirst), 1);
    // The player walks up to him and jumps beside him, falling back down against him;
    // he only minds it while idle, so a jump during his shrug is tried again.
    const Vec3f camel = { static_cast<float>(kAt.x), 0.0f, static_cast<float>(kAt.z) };
    worldtest::PadPlay pad(*world);
    ASSERT_TRUE(pad.WalkTo({ camel.x, 0.0f, camel.z - 60.0f }, 20.0f, 900));
    ASSERT_TRUE(pad.Idle(15));
    world->ClearTrace();
    const auto complaining = [] { return worldtest::StateOf(kFirst) == 6; };
    for (int32_t jump = 0; jump < 4 && !complaining(); jump++) {
        ASSERT_TRUE(pad.Hold(PAD_BIT_A, 4));
        // A light push toward him carries the jump against him.
        if (!worldtest::PlayUntil(*world, complaining, 40, [&pad, camel](int32_t) { pad.SteerAt(camel, 0.25f); })) {
            ASSERT_TRUE(pad.Idle(20));
        }
    }
    EXPECT_EQ(worldtest::StateOf(kFirst), 6) << "the complaint";
    ASSERT_TRUE(world->Step(30));
    EXPECT_EQ(worldtest::StateOf(kFirst), 1) << "back to idle after half a second";
}

TEST_F(DesertQuasbiTest, BreakingTheBoulderFreesTheCamelAndGivesThePieceLater) {
    Boot(OnPath({ kFirst, kLoad, kBoulder }));
    ASSERT_TRUE(world->Step(2));
    ASSERT_EQ(worldtest::StateOf(kBoulder), 1);
    // The player runs at the boulder and rolls into it.
    worldtest::LearnEveryMove(*world);
    const Vec3f boulder = actor_find_by_id(kBoulder)->position;
    ASSERT_TRUE(worldtest::PadPlay(*world).Roll(boulder, 250.0f));
    ASSERT_TRUE(worldtest::PlayUntil(
        *world, [] { return overlay4_boulder_is_breaking(); }, 30, [](int32_t) {}))
        << "the roll breaks it";
    EXPECT_TRUE(worldtest::Seen(world->TraceOf("track"), "track(45)"));
    ASSERT_TRUE(world->Step(3));
    EXPECT_EQ(worldtest::StateOf(kFirst), 3) << "freed";
    EXPECT_EQ(actor_find_by_id(kLoad), nullptr) << "the load falls off";
    const auto calls = SeamLog::Calls();
    const size_t start = calls.size();
    ASSERT_TRUE(world->Step(70));
    EXPECT_EQ(IndexOf(SeamLog::Calls(), "piece(68)", start), SeamLog::Calls().size()) << "not before 2.6 s";
    ASSERT_TRUE(world->Step(10));
    EXPECT_LT(IndexOf(SeamLog::Calls(), "piece(68)", start), SeamLog::Calls().size());
}

struct RevisitCase {
    const char* name;
    bool known;
    bool revisitFlag;
    bool stays;
};

class DesertQuasbiRevisitTest : public DesertQuasbiTest, public testing::WithParamInterface<RevisitCase> {};

TEST_P(DesertQuasbiRevisitTest, ARevisitWithThePieceKnownRemovesAllThree) {
    const RevisitCase& c = GetParam();
    Boot(deserttest::Wide());
    world->game.OnGameThread([&c] {
        puzzlepiece_visit_set(68, c.known ? 1 : 0);
        flags_global_set(1, c.revisitFlag ? 1 : 0);
    });
    qztest::Seams().kitMaps[deserttest::kChamberMap] = OnPath({ kFirst, kLoad, kBoulder });
    ASSERT_TRUE(world->ChangeMap(deserttest::kChamberMap));
    for (const int32_t id : { kFirst, kLoad, kBoulder }) {
        EXPECT_EQ(actor_find_by_id(id) != nullptr, c.stays) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DesertQuasbiRevisitTest,
                         testing::Values(RevisitCase { "Unknown", false, false, true },
                                         RevisitCase { "Known", true, false, false },
                                         RevisitCase { "KnownWithFlagOne", true, true, true }),
                         [](const testing::TestParamInfo<RevisitCase>& info) { return info.param.name; });

TEST_F(DesertQuasbiTest, TheSecondMeetingsSceneRunsAtOnceWhenItsDialogIsKeptAway) {
    Boot(OnPath({ kSecond, kWatcher }));
    world->game.OnGameThread([] { puzzlepiece_set(68, 1); });
    ASSERT_TRUE(world->Step(3));
    ASSERT_EQ(worldtest::StateOf(kSecond), 2) << "waiting once piece 68 is collected";
    worldtest::BehaviourAnswers keep({ { 131, true } });
    worldtest::LearnEveryMove(*world);
    const size_t start = SeamLog::Calls().size();
    ASSERT_TRUE(PoundBeside(kSecond)) << "launched by the pound";
    ASSERT_TRUE(world->Step(30));
    world->game.OnGameThread([] { EXPECT_TRUE(flags_map_get(12)); });
    EXPECT_EQ(worldtest::StateOf(kWatcher), 2) << "the watcher wakes";
    ASSERT_TRUE(world->Step(90));
    EXPECT_LT(IndexOf(SeamLog::Calls(), "piece(69)", start), SeamLog::Calls().size());
}

TEST_F(DesertQuasbiTest, TheThirdMeetingDropsTheHoneycombAfterTheAttack) {
    Boot(OnPath({ kThird }));
    ASSERT_TRUE(world->Step(2));
    EXPECT_EQ(worldtest::StateOf(kThird), 1) << "hidden until piece 69 is known";
    world->game.OnGameThread([] { puzzlepiece_visit_set(69, 1); });
    ASSERT_TRUE(world->Step(2));
    ASSERT_EQ(worldtest::StateOf(kThird), 2);
    worldtest::LearnEveryMove(*world);
    ASSERT_TRUE(PoundBeside(kThird)) << "launched by the pound";
    const size_t start = SeamLog::Calls().size();
    ASSERT_TRUE(world->Step(4));
    EXPECT_EQ(IndexOf(SeamLog::Calls(), "bundle(13)", start), SeamLog::Calls().size()) << "not before 0.2 s";
    ASSERT_TRUE(world->Step(4));
    const auto calls = SeamLog::Calls();
    const size_t bundle = IndexOf(calls, "bundle(13)", start);
    ASSERT_LT(bundle, calls.size());
    EXPECT_LT(IndexOf(calls, "event(OnHoneycombDropSpawn)", bundle), calls.size()) << "raised after the spawn";
    EXPECT_EQ(IndexOf(calls, "event(OnHoneycombDropSpawn)", start),
              IndexOf(calls, "event(OnHoneycombDropSpawn)", bundle));
}

TEST_F(DesertQuasbiTest, TheThirdMeetingIsNotThereWithTheHoneycombHeld) {
    Boot(deserttest::Wide());
    world->game.OnGameThread([] { bonuspiece_set(12, 1); });
    qztest::Seams().kitMaps[deserttest::kChamberMap] = OnPath({ kThird });
    ASSERT_TRUE(world->ChangeMap(deserttest::kChamberMap));
    EXPECT_EQ(actor_find_by_id(kThird), nullptr);
}

} // namespace

}  // namespace desert_quasbi_test
