// The hopper battle: the real player entering the arena hears the intro and the battle
// music; at most two battlers are out at once; the player's pounds throw them all out
// and the piece is paid once; leaving the arena stops the releases and drops the music
// to 18000; the intro is told once per save; the whole battle won by the pad.
#include "PadPlay.h"
#include "SwampWorld.h"

#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace swamp_battle_test {

namespace {

using swamptest::kSwampMap;

constexpr int32_t kController = 310;
constexpr int32_t kBattler = 311;
constexpr Vec3f kOutside = { -1700.0f, 0.0f, -1700.0f };
constexpr Vec3f kInside = { 0.0f, 0.0f, 300.0f };

std::shared_ptr<qztest::WorldKitMap> Arena(int32_t battlers) {
    auto kit = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    kit->Node(qztest::KitEntryPoint(1, { -1700, 0, -1700 }, 0));
    // The arena: overlapping circles of one volume (a circle's radius has 9 bits).
    for (const Vec3i& at :
         { Vec3i { 0, 0, 0 }, Vec3i { 450, 0, 0 }, Vec3i { -450, 0, 0 }, Vec3i { 0, 0, 450 }, Vec3i { 0, 0, -450 } }) {
        kit->Volume(3, at, 500);
    }
    kit->Spawn(kController, { 0, 0, 0 });
    for (int32_t i = 0; i < battlers; i++) {
        kit->Spawn(kBattler, { -600 + 400 * i, 0, -400 });
    }
    return kit;
}

int32_t ControllerState() {
    const ActorRecord* controller = actor_find_by_id(kController);
    return controller != nullptr ? actor_state_get(controller) : 0;
}

// Battlers out of hiding: appeared and not yet thrown.
std::vector<ActorRecord*> Out() {
    std::vector<ActorRecord*> out;
    for (ActorRecord* actor : worldtest::LiveActors(kBattler)) {
        const int32_t state = actor_state_get(actor);
        if (state >= 2 && state <= 8) {
            out.push_back(actor);
        }
    }
    return out;
}

// The player reads any open text away and walks to the point by the pad.
void GoTo(worldtest::WorldRun& world, Vec3f at) {
    worldtest::PadPlay pad(world);
    for (int32_t frame = 0; frame < 300 && dialog_is_open(); frame++) {
        ASSERT_TRUE(pad.Hold(frame % 6 < 2 ? PAD_BIT_A : 0, 1));
    }
    ASSERT_TRUE(pad.WalkTo(at, 40.0f, 900));
}

// Battlers not yet thrown out, hidden or out (a thrown one lands, fades and goes).
int32_t Left() {
    int32_t left = 0;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        left += actor != nullptr && actor_id_of(actor) == kBattler && !actor_removal_pending(actor) &&
                        actor_state_get(actor) < 9
                    ? 1
                    : 0;
    }
    return left;
}

class SwampBattleTest : public testing::Test {
  protected:
    void Enter(int32_t battlers) {
        world = std::make_unique<worldtest::WorldRun>(Arena(battlers), kSwampMap);
        ASSERT_TRUE(world->Boot());
        ASSERT_TRUE(world->Step(5));
        ASSERT_EQ(ControllerState(), 1);
        world->ClearTrace();
        world->game.OnGameThread([] {
            ability_learn_all();
            ability_hints_show_all();
        });
        GoTo(*world, kInside);
        ASSERT_TRUE(world->Step(5));
    }

    // The player runs up to the first battler out and pounds beside it, until it is
    // thrown.
    bool PoundOne() {
        worldtest::PadPlay pad(*world);
        for (int32_t frame = 0; frame < 900; frame++) {
            const auto out = Out();
            if (out.empty() || dialog_is_open()) {
                if (!pad.Hold(dialog_is_open() && frame % 6 < 2 ? PAD_BIT_A : 0, 1)) {
                    return false;
                }
                continue;
            }
            const ActorMarker* target = out.front()->marker;
            const Vec3f to = out.front()->position;
            const Vec3f at = worldtest::PadPlay::Position();
            if (std::hypot(to.x - at.x, to.z - at.z) > 100.0f) {
                pad.StickToward(vec3f_yaw_to(&at, &to), 1.0f);
                if (!world->Step()) {
                    return false;
                }
                continue;
            }
            pad.TryPound();
            for (int32_t after = 0; after < 20; after++) {
                if (!pad.Idle(1)) {
                    return false;
                }
                const ActorRecord* battler = marker_get_actor(const_cast<ActorMarker*>(target));
                if (battler == nullptr || actor_state_get(battler) >= 9) {
                    return true;
                }
            }
        }
        return false;
    }

    std::unique_ptr<worldtest::WorldRun> world;
};

TEST_F(SwampBattleTest, ThePlayerThrowsEveryBattlerOutTwoAtMostAtOnceAndThePieceIsPaidOnce) {
    Enter(4);
    EXPECT_EQ(world->TraceOf("dialog"), std::vector<std::string> { "dialog(3201)" });
    EXPECT_EQ(world->TraceOf("track"), std::vector<std::string> { "track(114)" });
    size_t mostOut = 0;
    // A pound throws every battler within its reach: two out side by side go together.
    for (int32_t pounds = 0; pounds < 4 && Left() > 0; pounds++) {
        for (int32_t frame = 0; frame < 30 && Out().size() < 2; frame++) {
            ASSERT_TRUE(world->Step());
            mostOut = std::max(mostOut, Out().size());
        }
        mostOut = std::max(mostOut, Out().size());
        ASSERT_TRUE(PoundOne()) << "pound " << pounds;
        if (Left() > 0) {
            EXPECT_NE(ControllerState(), 6) << "won with " << Left() << " left";
        }
    }
    EXPECT_EQ(Left(), 0);
    for (int32_t frame = 0; frame < 200 && ControllerState() != 6; frame++) {
        ASSERT_TRUE(world->Step());
    }
    EXPECT_EQ(mostOut, 2u);
    EXPECT_EQ(ControllerState(), 6);
    const auto dialogs = world->TraceOf("dialog");
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3202)"), 1);
    ASSERT_TRUE(world->Step(30));
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(36)" });
    EXPECT_EQ(world->TraceOf("camera"), std::vector<std::string> { "camera(39)" });
}

TEST_F(SwampBattleTest, LeavingTheArenaStopsReleasesAndDropsTheMusicTo18000) {
    Enter(4);
    ASSERT_TRUE(world->Step(30));
    const size_t outBefore = Out().size();
    ASSERT_GE(outBefore, 1u);
    GoTo(*world, kOutside);
    ASSERT_TRUE(world->Step(5));
    EXPECT_EQ(ControllerState(), 1);
    EXPECT_EQ(qztest::SeamLog::Count("fade(114, 18000, 100)"), 1u);
    EXPECT_FALSE(flags_map_get(18)) << "no battler is let out";
    ASSERT_TRUE(world->Step(120));
    EXPECT_LE(Out().size(), outBefore) << "hidden battlers stay hidden";
    EXPECT_NE(ControllerState(), 4) << "not won while battlers are left";
}

TEST_F(SwampBattleTest, BattlersThatHidAgainStillCountTowardsTheWin) {
    Enter(4);
    for (int32_t frame = 0; frame < 60 && Out().size() < 2; frame++) {
        ASSERT_TRUE(world->Step());
    }
    ASSERT_EQ(Out().size(), 2u);
    // The player leaves: the two out go back into hiding.
    GoTo(*world, kOutside);
    for (int32_t frame = 0; frame < 600 && !Out().empty(); frame++) {
        ASSERT_TRUE(world->Step());
    }
    ASSERT_TRUE(Out().empty()) << "both hid again";
    GoTo(*world, kInside);
    for (int32_t pounds = 0; pounds < 4 && Left() > 0; pounds++) {
        for (int32_t frame = 0; frame < 60 && Out().size() < 2; frame++) {
            ASSERT_TRUE(world->Step());
        }
        ASSERT_TRUE(PoundOne()) << "pound " << pounds;
        if (Left() > 0) {
            ASSERT_TRUE(world->Step(30));
            EXPECT_NE(ControllerState(), 4) << "won with " << Left() << " left";
            EXPECT_NE(ControllerState(), 6) << "won with " << Left() << " left";
        }
    }
    EXPECT_EQ(Left(), 0);
    for (int32_t frame = 0; frame < 200 && ControllerState() != 6; frame++) {
        ASSERT_TRUE(world->Step());
    }
    EXPECT_EQ(ControllerState(), 6);
    ASSERT_TRUE(world->Step(30));
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(36)" });
}

TEST_F(SwampBattleTest, TheIntroIsToldOncePerSave) {
    Enter(2);
    ASSERT_TRUE(world->Step(30));
    GoTo(*world, kOutside);
    ASSERT_TRUE(world->Step(10));
    GoTo(*world, kInside);
    ASSERT_TRUE(world->Step(10));
    // Back in, the battle goes on without the intro (with the short text 3203 when the
    // battlers hid meanwhile).
    const auto dialogs = world->TraceOf("dialog");
    EXPECT_EQ(std::count(dialogs.begin(), dialogs.end(), "dialog(3201)"), 1) << testing::PrintToString(dialogs);
    EXPECT_TRUE(flags_progress_get(27));
}

// The whole battle by the pad: the player walks into the arena, reads the intro away and
// pounds where he stands whenever a battler hops within reach; the battle counts each
// throw once, is won only with the last one out and pays the piece once.
TEST(SwampBattlePadTest, ThePlayersOwnPoundsThrowEveryBattlerOutAndWinTheBattle) {
    constexpr int32_t kBattlers = 3;
    worldtest::WorldRun world(Arena(kBattlers), kSwampMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(5));
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(kInside, 40.0f, 900));
    ASSERT_TRUE(worldtest::ReadAway(world));
    for (int32_t frame = 0; frame < 3000 && ControllerState() != 6; frame++) {
        const Vec3f at = worldtest::PadPlay::Position();
        const auto out = Out();
        const bool near = std::any_of(out.begin(), out.end(), [&at](const ActorRecord* battler) {
            return std::hypot(battler->position.x - at.x, battler->position.z - at.z) < 120.0f;
        });
        if (near) {
            pad.TryPound();
            ASSERT_TRUE(pad.Idle(20));
        } else {
            ASSERT_TRUE(dialog_is_open() ? pad.Press(PAD_BIT_A) : pad.Idle(1));
        }
        if (Left() > 0) {
            ASSERT_NE(ControllerState(), 4) << "won with " << Left() << " left";
            ASSERT_NE(ControllerState(), 6) << "won with " << Left() << " left";
        }
    }
    EXPECT_EQ(Left(), 0);
    ASSERT_EQ(ControllerState(), 6);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(qztest::SeamLog::Calls({ "piece" }), std::vector<std::string> { "piece(36)" });
}

} // namespace

}  // namespace swamp_battle_test
