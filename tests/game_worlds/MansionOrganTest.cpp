// The church's organ duet (map 28): the ghost plays a verse on its organ, lighting the
// matching floor keys, and the player echoes each note by stepping on the keys; a
// wrong key knocks the player back and lets the ghost run ahead, three notes behind
// fails the verse, and verse 1 echoed brings the ghost's verse 2.
#include "MansionWorld.h"

#include "../game_world/CollisionMeshBuilder.h"
#include "core2/ch/propobjects.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/playervalues.h"
#include "core2/zwm/mansion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mansion_organ_test {

namespace {

using mansiontest::kChurchMap;
using qztest::Seams;

constexpr int32_t kGhost = 58;
constexpr Vec3i kGhostHome = { 0, 1500, -2700 };
constexpr Vec3f kBesideGhost = { 0.0f, 1460.0f, -2050.0f };
constexpr float kKeyTop = 10.0f;
constexpr int32_t kVerse1[] = { 7, 14, 13, 9, 17 };

// The key models' tops (flat keys wider than the raised ones), served once the run's
// seams are in place.
void KeyModels() {
    for (int32_t kind = 1; kind <= 7; kind++) {
        const float half = kind == 2 || kind == 4 ? 30.0f : 45.0f;
        auto top = std::make_shared<qztest::CollisionMeshBuilder>(0);
        top->Floor(-half, -half, half, half, kKeyTop);
        top->Build();
        Seams().meshModels[2180 + kind] = top;
    }
}

// The church: a floor below the keyboard and a platform beside the ghost's organ.
std::shared_ptr<qztest::WorldKitMap> Church() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, 0, -4 }, Vec3i { 3, 2, 1 });
    kit->Floor(-3000.0f, -4000.0f, 4000.0f, 1000.0f, 1000.0f);
    kit->Floor(-300.0f, -2150.0f, 300.0f, -1950.0f, kBesideGhost.y);
    kit->Node(qztest::KitEntryPoint(1, { 0, 1000, 500 }));
    kit->Spawn(kGhost, kGhostHome);
    return kit;
}

// The player's step onto floor key n: the ground probe finds the key's top under the
// player, who stands there when the next frame begins.
bool StepOn(worldtest::WorldRun& world, int32_t key) {
    world.game.OnGameThread([key] {
        Vec3f at;
        overlay3_organ_floor_key_position(key, &at);
        const Vec3f from = { at.x, at.y + 300.0f, at.z };
        Vec3f to = { at.x, at.y - 100.0f, at.z };
        Vec3f normal;
        Seams().groundProbeBusy = true;
        collision_query_all_tri(&from, &to, &normal, 0);
        Seams().groundProbeBusy = false;
        player_pos_set(&to);
    });
    return world.Step();
}

// Runs until the ghost has played one note more than the lag counts now; the key
// under the ghost then, or -1 when it did not come within frames.
int32_t NextGhostNote(worldtest::WorldRun& world, int32_t frames = 400) {
    const int32_t lag = overlay3_organ_lag();
    for (int32_t frame = 0; frame < frames; frame++) {
        if (!world.Step()) {
            return -1;
        }
        if (overlay3_organ_lag() > lag) {
            const ActorRecord* ghost = actor_find_by_id(kGhost);
            for (int32_t key = 0; ghost != nullptr && key < 24; key++) {
                Vec3f offset;
                overlay3_organ_key_offset(key, &offset);
                const Vec3f at = { kGhostHome.x + offset.x, kGhostHome.y + offset.y, kGhostHome.z + offset.z };
                if (vec3f_distance(&at, &ghost->position) < 5.0f) {
                    return key;
                }
            }
            return -2;
        }
    }
    return -1;
}

// The kit's dialogs have no text: each closes as it opens, and its close callback runs.
class MansionOrganTest : public testing::Test {
  protected:
    // Boots into the church and walks up to the ghost, who explains and starts verse 1.
    void Approach() {
        KeyModels();
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(3));
        ASSERT_EQ(propobject_count(), 24) << "the floor keys";
        EXPECT_EQ(overlay3_organ_stage(), 1);
        world.ClearTrace();
        worldtest::PutPlayer(world, kBesideGhost);
        ASSERT_TRUE(world.Step(2));
    }

    worldtest::WorldRun world { Church(), kChurchMap };
};

TEST_F(MansionOrganTest, ThePlayerEchoesVerse1AndTheGhostAnswersWithVerse2) {
    Approach();
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2771)" });
    EXPECT_EQ(overlay3_organ_stage(), 3);
    EXPECT_EQ(overlay3_organ_verse(), 1);
    EXPECT_EQ(player_value_table_get(1), 1) << "the player's notes are expected";
    world.ClearTrace();
    for (int32_t note : kVerse1) {
        ASSERT_EQ(NextGhostNote(world), note) << "the ghost plays the verse on its keyboard";
        EXPECT_EQ(overlay3_organ_expected_key(), note);
        ASSERT_TRUE(StepOn(world, note));
    }
    const auto trace = world.Trace();
    EXPECT_GE(worldtest::CountOf(trace, "sound(1011)"), 10u) << "the ghost's five notes and the player's five";
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2772)" });
    EXPECT_FALSE(worldtest::Seen(trace, "track(44)")) << "no wrong key";
    EXPECT_EQ(overlay3_organ_verse(), 2);
    EXPECT_EQ(overlay3_organ_stage(), 3) << "the verse 2 duet, once dialog 2772 closed";
    EXPECT_EQ(NextGhostNote(world), 10) << "verse 2 begins";
    EXPECT_EQ(overlay3_organ_expected_key(), 10);
}

TEST_F(MansionOrganTest, AWrongKeyLightsRedKnocksBackAndKeepsTheExpectedNote) {
    Approach();
    ASSERT_EQ(NextGhostNote(world), 7);
    world.ClearTrace();
    ASSERT_TRUE(StepOn(world, 8));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(44)" });
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("sound"), "sound(1011)")) << "a wrong key plays no note";
    EXPECT_EQ(overlay3_organ_expected_key(), 7);
    EXPECT_EQ(overlay3_organ_lag(), 1);
}

TEST_F(MansionOrganTest, ThreeNotesBehindFailsTheVerseAndTheNextApproachExplainsAgain) {
    Approach();
    world.ClearTrace();
    for (int32_t n = 0; n < 3; n++) {
        ASSERT_GE(NextGhostNote(world), 0);
    }
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2781)" });
    EXPECT_EQ(overlay3_organ_stage(), 1) << "back to waiting once dialog 2781 closed";
    EXPECT_EQ(player_value_table_get(1), 0) << "no more notes expected";
    worldtest::PutPlayer(world, { 2000.0f, 1000.0f, 0.0f });
    for (int32_t frame = 0; frame < 400 && worldtest::StateOf(kGhost) != 1; frame++) {
        ASSERT_TRUE(world.Step());
    }
    world.ClearTrace();
    worldtest::PutPlayer(world, kBesideGhost);
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2774)" });
}

TEST_F(MansionOrganTest, AKeyOutsideTheDuetPlaysItsNoteAndLightsNothing) {
    KeyModels();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.ClearTrace();
    ASSERT_TRUE(StepOn(world, 3));
    EXPECT_EQ(world.TraceOf("sound"), std::vector<std::string> { "sound(1011)" });
    EXPECT_TRUE(world.TraceOf("track").empty());
    EXPECT_EQ(overlay3_organ_stage(), 1);
}

TEST(MansionOrganLayoutTest, FlatKeysStepBy170AndRaisedKeysSitBetween) {
    struct Case {
        int32_t key;
        Vec3f floor;
        Vec3f ghost;
    };
    // Key 0 is the first flat key, 1 the first raised one (kinds 1 and 2).
    const Case cases[] = {
        { 0, { -1175.0f, 1150.0f, -2300.0f }, { 25.0f, 0.0f, 0.0f } },
        { 1, { -1053.0f, 1162.5f, -2300.0f }, { 92.0f, 12.5f, -230.0f } },
        { 2, { -1005.0f, 1150.0f, -2300.0f }, { 195.0f, 0.0f, 0.0f } },
        { 23, { -1345.0f + 170.0f * 14, 1150.0f, -2300.0f }, { -145.0f + 170.0f * 14, 0.0f, 0.0f } },
    };
    for (const Case& c : cases) {
        Vec3f floor, ghost;
        overlay3_organ_floor_key_position(c.key, &floor);
        overlay3_organ_key_offset(c.key, &ghost);
        EXPECT_FLOAT_EQ(floor.x, c.floor.x) << c.key;
        EXPECT_FLOAT_EQ(floor.y, c.floor.y) << c.key;
        EXPECT_FLOAT_EQ(floor.z, c.floor.z) << c.key;
        EXPECT_FLOAT_EQ(ghost.x, c.ghost.x) << c.key;
        EXPECT_FLOAT_EQ(ghost.y, c.ghost.y) << c.key;
        EXPECT_FLOAT_EQ(ghost.z, c.ghost.z) << c.key;
    }
}

} // namespace

}  // namespace mansion_organ_test
