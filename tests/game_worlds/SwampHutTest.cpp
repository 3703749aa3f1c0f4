// The swamp's huts and nested eggs: the player dropping onto each hut's roof pays the
// loot of its height; huts a partner broke before the map loaded stand destroyed and
// offer only their ordinary bundles; the real player's pounds break the five shells to
// one piece 33, a new shell cannot be struck in its first 5 frames, and shells a
// partner broke replay without being reported again.
#include "CoopFake.h"
#include "PadPlay.h"
#include "SwampWorld.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_hits.h"
#include "core2/actor/actor_ops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace swamp_hut_test {

namespace {

using swamptest::kSwampMap;

constexpr int32_t kHut = 12;
constexpr int32_t kHuts = 6;
constexpr int32_t kDestroyed = 3;
constexpr int32_t kFirstEgg = 91;
constexpr int32_t kLastEgg = 240;
constexpr Vec3i kEggAt = { 500, 0, 500 };

Vec3i HutAt(int32_t i) {
    return { -1500 + 500 * i, 600 + 430 * i, -800 };
}

// Huts up to 2750 high: cubes up to 2999.
std::shared_ptr<qztest::WorldKitMap> Huts() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 1, 2, 1 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    for (int32_t i = 0; i < kHuts; i++) {
        kit->Spawn(kHut, HutAt(i));
    }
    return kit;
}

ActorRecord* HutNear(int32_t i) {
    const Vec3f at = { static_cast<float>(HutAt(i).x), static_cast<float>(HutAt(i).y), static_cast<float>(HutAt(i).z) };
    float distance = 0.0f;
    ActorRecord* hut = actor_find_closest_by_id(&at, kHut, -1, &distance);
    return hut != nullptr && distance < 100.0f ? hut : nullptr;
}

// The loot paid so far, bundles and pieces in order. A piece comes out of a bundle of
// its own, which is no loot.
std::vector<std::string> Loot() {
    std::vector<std::string> loot;
    bool pieceComing = false;
    for (const std::string& line : qztest::SeamLog::Calls({ "piece", "bundle" })) {
        if (line.rfind("piece(", 0) == 0) {
            loot.push_back(line);
            pieceComing = true;
        } else {
            if (!pieceComing) {
                loot.push_back(line);
            }
            pieceComing = false;
        }
    }
    return loot;
}

// One frame with the player 200 over hut i pounding on its roof; then the player's
// own answers again. For the loot by height and the smash test's reach; the pad plays
// a smash in SwampHutPadTest.
bool DropOnto(worldtest::WorldRun& world, int32_t i) {
    const Vec3i at = HutAt(i);
    qztest::Seams().playerPosition = Vec3f { static_cast<float>(at.x), at.y + 200.0f, static_cast<float>(at.z) };
    worldtest::Override().attackKind = 1;
    worldtest::Override().landed = true;
    const bool stepped = world.Step();
    qztest::Seams().playerPosition.reset();
    worldtest::Override() = {};
    return stepped && world.Step(15);
}

TEST(SwampHutTest, EachHutPaysTheLootOfItsHeight) {
    worldtest::WorldRun world(Huts(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    qztest::SeamLog::Clear();
    for (int32_t i = 0; i < kHuts; i++) {
        ASSERT_TRUE(DropOnto(world, i)) << i;
    }
    EXPECT_EQ(Loot(), (std::vector<std::string> { "bundle(10)", "bundle(10)", "bundle(11)", "bundle(10)", "bundle(10)",
                                                  "piece(35)" }));
    for (int32_t i = 0; i < kHuts; i++) {
        ASSERT_NE(HutNear(i), nullptr) << i;
        EXPECT_EQ(actor_state_get(HutNear(i)), kDestroyed) << i;
    }
}

// Beside SwampHutPadTest.APoundOnItsRoofBreaksTheHutAPlainJumpDoesNot/PoundFromAHundredAbove,
// the player's place and his pound's landing are put in place by hand.
TEST(SwampHutTest, AHutIsNotBrokenFromBesideIt) {
    worldtest::WorldRun world(Huts(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    qztest::SeamLog::Clear();
    const Vec3i at = HutAt(0);
    qztest::Seams().playerPosition = Vec3f { at.x + 100.0f, at.y + 100.0f, static_cast<float>(at.z) };
    worldtest::Override().attackKind = 1;
    worldtest::Override().landed = true;
    ASSERT_TRUE(world.Step());
    qztest::Seams().playerPosition.reset();
    worldtest::Override() = {};
    ASSERT_TRUE(world.Step(10));
    EXPECT_TRUE(Loot().empty());
    EXPECT_EQ(actor_state_get(HutNear(0)), 1);
}

// The lowest hut sunk under a floor the player walks on, 300 ahead of his entry:
// standing over its roof, he jumps (a plain jump or one with a pound). A pound breaks it
// only from more than 150 above.
struct RoofCase {
    const char* name;
    bool pound;
    int32_t depth;
    bool breaks;
};

class SwampHutPadTest : public testing::TestWithParam<RoofCase> {};

TEST_P(SwampHutPadTest, APoundOnItsRoofBreaksTheHutAPlainJumpDoesNot) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Spawn(kHut, { 0, -GetParam().depth, -300 });
    worldtest::WorldRun world(kit, kSwampMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { ability_learn_all(); });
    ASSERT_TRUE(world.Step(3));
    qztest::SeamLog::Clear();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, -300.0f }, 30.0f));
    ASSERT_TRUE(GetParam().pound ? pad.Pound() : pad.Jump());
    ASSERT_TRUE(pad.Idle(15));
    const Vec3f at = { 0.0f, static_cast<float>(-GetParam().depth), -300.0f };
    float distance = 0.0f;
    ActorRecord* hut = actor_find_closest_by_id(&at, kHut, -1, &distance);
    ASSERT_NE(hut, nullptr);
    EXPECT_EQ(actor_state_get(hut) != 1, GetParam().breaks) << "state " << actor_state_get(hut);
    EXPECT_EQ(Loot(), GetParam().breaks ? std::vector<std::string> { "bundle(10)" } : std::vector<std::string> {});
}

INSTANTIATE_TEST_SUITE_P(Moves, SwampHutPadTest,
                         testing::Values(RoofCase { "Pound", true, 200, true }, RoofCase { "Jump", false, 200, false },
                                         RoofCase { "PoundFromAHundredAbove", true, 100, false }),
                         [](const testing::TestParamInfo<RoofCase>& info) { return std::string(info.param.name); });

TEST(SwampHutTest, HutsAPartnerBrokeStandDestroyedOfferingOnlyTheirOrdinaryBundles) {
    worldtest::CoopFake team;
    for (int32_t i = 0; i < kHuts; i++) {
        team.huts[{ kSwampMap, HutAt(i).x, HutAt(i).y, HutAt(i).z }] = i;
    }
    worldtest::WorldRun world(Huts(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(Loot(), std::vector<std::string>(4, "bundle(10)"));
    for (int32_t i = 0; i < kHuts; i++) {
        ASSERT_NE(HutNear(i), nullptr) << i;
        EXPECT_EQ(actor_state_get(HutNear(i)), kDestroyed) << i;
    }
    EXPECT_TRUE(team.sent.empty());
}

std::shared_ptr<qztest::WorldKitMap> Egg() {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    kit->Spawn(kFirstEgg, kEggAt);
    return kit;
}

// The standing shell, if any.
ActorRecord* Shell() {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        const int32_t id = actor != nullptr ? actor_id_of(actor) : 0;
        if ((id == kFirstEgg || (id >= 237 && id <= kLastEgg)) && !actor_removal_pending(actor) &&
            actor_state_get(actor) != 3) {
            return actor;
        }
    }
    return nullptr;
}

// The player walks up beside the eggs by the pad and pounds there (his moves learned
// and their hints seen, as a save reaching the swamp has them).
bool Pound(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        ability_learn_all();
        ability_hints_show_all();
    });
    worldtest::PadPlay pad(world);
    return pad.WalkTo({ static_cast<float>(kEggAt.x) - 60.0f, 0.0f, static_cast<float>(kEggAt.z) }, 25.0f) &&
           pad.Pound() && pad.Idle(25);
}

TEST(SwampEggTest, ThePlayersPoundsBreakTheFiveShellsToOnePiece) {
    worldtest::WorldRun world(Egg(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    qztest::SeamLog::Clear();
    std::vector<int32_t> shells;
    for (int32_t n = 0; n < 5; n++) {
        ASSERT_NE(Shell(), nullptr) << n;
        shells.push_back(actor_id_of(Shell()));
        ASSERT_TRUE(Pound(world)) << n;
    }
    EXPECT_EQ(shells, (std::vector<int32_t> { 91, 237, 238, 239, 240 }));
    EXPECT_EQ(Shell(), nullptr);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(33)" });
}

// A broken shell fades out; from the frame its alpha falls below 96 it is drawn in
// the second transparency mode (bit 23 of its alpha word set, bit 22 clear).
TEST(SwampEggTest, AFadingShellTakesTheSecondTransparencyModeBelowAlpha96) {
    constexpr uint32_t kModes = 3u << 22;
    constexpr uint32_t kSecondMode = 2u << 22;
    worldtest::WorldRun world(Egg(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(actor_find_by_id(kFirstEgg), nullptr);
    ASSERT_TRUE(Pound(world));
    bool fadedAbove96 = false;
    bool switched = false;
    for (int32_t frame = 0; frame < 300; frame++) {
        ActorRecord* broken = actor_find_by_id(kFirstEgg);
        if (broken == nullptr) {
            break;
        }
        const auto alpha = static_cast<int32_t>(actor_alpha_get(broken));
        const bool second = (broken->fadeWord & kModes) == kSecondMode;
        if (alpha < 255 && alpha >= 96) {
            fadedAbove96 = true;
            EXPECT_FALSE(second) << "alpha " << alpha;
        }
        if (alpha < 96) {
            switched = switched || second;
        }
        ASSERT_TRUE(world.Step());
    }
    EXPECT_TRUE(fadedAbove96);
    EXPECT_TRUE(switched);
}

TEST(SwampEggTest, ANewShellCannotBeStruckInItsFirstFiveFrames) {
    worldtest::WorldRun world(Egg(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    const auto hit = [&world] {
        world.game.OnGameThread([] {
            const Vec3f at = { static_cast<float>(kEggAt.x), 0.0f, static_cast<float>(kEggAt.z) };
            actor_area_hit_anon(&at, 150.0f, 2, nullptr);
        });
        return world.Step();
    };
    ASSERT_TRUE(hit());
    ASSERT_TRUE(world.Step());
    ASSERT_NE(Shell(), nullptr);
    ASSERT_EQ(actor_id_of(Shell()), 237);
    for (int32_t frame = 0; frame < 3; frame++) {
        ASSERT_TRUE(hit());
        ASSERT_NE(Shell(), nullptr) << frame;
        EXPECT_EQ(actor_id_of(Shell()), 237) << "struck in frame " << frame;
    }
    ASSERT_TRUE(world.Step(3));
    ASSERT_TRUE(hit());
    ASSERT_TRUE(world.Step());
    ASSERT_NE(Shell(), nullptr);
    EXPECT_EQ(actor_id_of(Shell()), 238) << "solid after its 5 frames";
}

TEST(SwampEggTest, ShellsAPartnerBrokeReplayQuietlyAndThePieceIsPaidOnce) {
    worldtest::CoopFake team;
    team.puzzleBits[{ kSwampMap, 3 }] = 0b111;
    worldtest::WorldRun world(Egg(), kSwampMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(40));
    ASSERT_NE(Shell(), nullptr);
    EXPECT_EQ(actor_id_of(Shell()), 239);
    EXPECT_TRUE(team.sent.empty()) << "a replay reports nothing";
    ASSERT_TRUE(Pound(world));
    ASSERT_TRUE(Pound(world));
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Shell(), nullptr);
    EXPECT_EQ(team.sent, (std::vector<std::string> { "PUZZLE_STEP(3, 15, 0)", "PUZZLE_STEP(3, 31, 0)" }));
    EXPECT_EQ(qztest::SeamLog::Count("piece(33)"), 1u);
}

} // namespace

}  // namespace swamp_hut_test
