// The bay's egg tolls: eggs in, the toll's mover goes to the next stage's place in a
// short scene; eggs while it refuses or moves are lost; the team's stages start a toll
// further on or move it without the scene.
#include "BayWorld.h"
#include "CoopFake.h"

#include "core2/level/world_actors.h"
#include "core2/state/gamestate.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace bay_toll_test {

namespace {

using baytest::kBayMap;

constexpr int32_t kTollId = 370;
constexpr int32_t kTollModel = 1026;

// The id travels in the spawned actor's link word and names the toll in messages; the kind picks
// its mover, mesh 400 + kind. The two are unrelated numbers: toll 19 is kind 1 and moves mesh 401.
struct Toll {
    int32_t id;
    int32_t kind;
    Vec3i at;
};
constexpr Toll kTolls[] = {
    { 5, 0, { 1000, 0, 1000 } },
    { 19, 1, { 2000, 0, 1000 } },
    { 20, 2, { 3000, 0, 1000 } },
    { 11, 3, { 4000, 0, 1000 } },
};

std::shared_ptr<qztest::WorldKitMap> TollMap() {
    auto kit = baytest::Wide();
    for (const Toll& toll : kTolls) {
        kit->Node(baytest::SpawnWith(kTollId, toll.at, toll.id));
        const float x = static_cast<float>(toll.at.x);
        // Gives each toll a mover of its own, a 100 by 100 patch centred on the toll's x. For toll
        // 19 that is mesh 401, from x 1950 to 2050.
        kit->MeshFloor(400 + toll.kind, x - 50.0f, 3000.0f, x + 50.0f, 3100.0f, -500.0f);
    }
    return kit;
}

// All four tolls share one actor id, so the toll's own id is read out of the link word with the
// shift and mask. Returns null when no such toll is in the array.
ActorRecord* TollOf(int32_t id) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (actor_id_of(actor) == kTollId && ((actor->linkWord >> ACTOR_LINK_SHIFT) & ACTOR_LINK_MASK) == id) {
            return actor;
        }
    }
    return nullptr;
}

const EnvMover* MoverOf(int32_t kind) {
    return envobj_find_mover(400 + kind);
}

class BayTollTest : public testing::Test {
  protected:
    // Tests call this themselves, since some must first fill in the team's stages, which the tolls
    // read as they start. The trace is cleared last, so later checks see only what the test brings
    // about.
    void Boot() {
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(3));
        world.ClearTrace();
    }

    // count eggs into the toll within one frame, then frames more (the egg's hook called
    // by hand: beside these cases, ThePlayersOwnEggsPayTheTollAndItsMoverMoves plays it
    // from the pad).
    bool Eggs(int32_t id, int32_t count, int32_t frames = 5) {
        // All the eggs land in one call on the game thread, with no frame between them. The
        // default of five frames afterwards is long enough for the toll to accept again, so
        // repeated calls with one egg each all count.
        world.game.OnGameThread([id, count] {
            for (int32_t egg = 0; egg < count; egg++) {
                if (ActorRecord* toll = TollOf(id)) {
                    egg_hit_kind386(toll->marker);
                }
            }
        });
        return world.Step(frames);
    }

    std::vector<std::string> Stages(int32_t id) const {
        std::vector<std::string> sent;
        // The comma ends the id, so a search for toll 1 would not pick up tolls 11 or 19. The
        // messages keep the order in which they were sent.
        const std::string prefix = "EGG_TOLL(49, " + std::to_string(id) + ",";
        for (const std::string& line : team.sent) {
            if (line.rfind(prefix, 0) == 0) {
                sent.push_back(line);
            }
        }
        return sent;
    }

    // Must stay declared before the world: members are built in order and destroyed in reverse, so
    // the fake is there before the world is made and outlives it.
    worldtest::CoopFake team;
    worldtest::WorldRun world { TollMap(), kBayMap };
};

// The player walks up to the four-egg toll and shoots his eggs into it from the pad: the
// fourth pays its stage, and its scene moves the mover to its place.
TEST(BayTollPadTest, ThePlayersOwnEggsPayTheTollAndItsMoverMoves) {
    worldtest::CoopFake team;
    auto kit = TollMap();
    // Only this case asks for the toll's model, as its eggs are really shot; the others call the
    // hit hook by hand.
    kit->Draw(kTollModel);
    worldtest::WorldRun world(kit, kBayMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_EGGS, 50); });
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(TollOf(19), nullptr);
    const Vec3f toll = TollOf(19)->position;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ toll.x, toll.y, toll.z + 250.0f }, 20.0f, 900));
    ASSERT_TRUE(pad.TurnTo(toll));
    // Four eggs are the price, but a shot can be lost, so up to 16 are allowed. The loop stops as
    // soon as the toll leaves state 1, the state in which it takes eggs.
    for (int32_t shot = 0; shot < 16 && actor_state_get(TollOf(19)) == 1; shot++) {
        ASSERT_TRUE(pad.EggsForward(1));
    }
    EXPECT_EQ(actor_state_get(TollOf(19)), 3) << "paid: its scene runs";
    EXPECT_TRUE(worldtest::Seen(team.sent, "EGG_TOLL(49, 19, 1)"));
    // Five seconds at 30 frames a second, enough for the scene and the four-second move within it.
    ASSERT_TRUE(world.Step(5 * 30));
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(1)")) << "its scene";
    EXPECT_EQ(MoverOf(1)->endPosition.z, 0.0f) << "moved to its paid place";
    EXPECT_EQ(actor_state_get(TollOf(19)), 4);
    // Starting from 50, at least the four eggs that paid must be gone; lost shots may lower the
    // count further.
    EXPECT_LE(gamestate_item_get(ITEM_EGGS), 46) << "the player's own eggs";
}

struct PayCase {
    int32_t id;
    int32_t kind;
    int32_t firstEggs;
    // Zero means the toll has a single stage. The test uses this only to choose the state expected
    // after the move: 1, taking eggs again, or 4, finished.
    int32_t furtherEggs;
    float moveTime;
    float from;
    float to;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BayTollPayTest : public BayTollTest, public testing::WithParamInterface<PayCase> {};

TEST_P(BayTollPayTest, EnoughEggsMoveTheTollsMoverToItsNextPlace) {
    const PayCase& c = GetParam();
    Boot();
    EXPECT_EQ(overlay8_egg_toll_kind(c.id), c.kind);
    ASSERT_NE(MoverOf(c.kind), nullptr);
    EXPECT_EQ(MoverOf(c.kind)->endPosition.z, c.from) << "placed at stage 0 at once";
    // Counting from 1 pays all but the last egg: one for toll 5, seven for toll 11.
    for (int32_t egg = 1; egg < c.firstEggs; egg++) {
        ASSERT_TRUE(Eggs(c.id, 1));
    }
    EXPECT_TRUE(Stages(c.id).empty()) << "one egg short";
    // Only one frame is stepped after the paying egg, so that state 3 is seen while the scene
    // still runs.
    ASSERT_TRUE(Eggs(c.id, 1, 1));
    EXPECT_EQ(Stages(c.id), (std::vector<std::string> { "EGG_TOLL(49, " + std::to_string(c.id) + ", 1)" }));
    EXPECT_EQ(actor_state_get(TollOf(c.id)), 3);
    // The mover is not yet checked when the toll is paid; 35 frames later its move must be set up,
    // from the old place to the new one.
    ASSERT_TRUE(world.Step(35));
    EXPECT_EQ(MoverOf(c.kind)->startPosition.z, c.from);
    EXPECT_EQ(MoverOf(c.kind)->endPosition.z, c.to);
    EXPECT_NEAR(MoverOf(c.kind)->duration, c.moveTime, 0.001f);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(" + std::to_string(c.kind) + ")"));
    // Turns the move's seconds into frames: 90 for toll 5, 120 for the others. The 35 frames
    // already stepped cover the scene's lead-in.
    ASSERT_TRUE(world.Step(static_cast<int32_t>(c.moveTime * 30.0f)));
    EXPECT_EQ(actor_state_get(TollOf(c.id)), c.furtherEggs > 0 ? 1 : 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BayTollPayTest,
                         testing::Values(PayCase { 5, 0, 2, 4, 3.0f, 550.0f, 200.0f },
                                         PayCase { 19, 1, 4, 0, 4.0f, -600.0f, 0.0f },
                                         PayCase { 20, 2, 6, 0, 4.0f, -700.0f, 0.0f },
                                         PayCase { 11, 3, 8, 0, 4.0f, -1010.0f, 0.0f }),
                         [](const testing::TestParamInfo<PayCase>& info) {
                             return "Toll" + std::to_string(info.param.id);
                         });

TEST_F(BayTollTest, TheTwoStageTollTakesFourMoreEggsForItsSecondStage) {
    Boot();
    ASSERT_TRUE(Eggs(5, 1));
    // The second egg pays the first stage, and the 150 frames outlast its three-second move, so
    // the toll is back in state 1 before the next eggs.
    ASSERT_TRUE(Eggs(5, 1, 5 * 30));
    ASSERT_EQ(actor_state_get(TollOf(5)), 1);
    for (int32_t egg = 0; egg < 3; egg++) {
        ASSERT_TRUE(Eggs(5, 1));
    }
    EXPECT_EQ(Stages(5).size(), 1u);
    ASSERT_TRUE(Eggs(5, 1, 5 * 30));
    EXPECT_EQ(Stages(5), (std::vector<std::string> { "EGG_TOLL(49, 5, 1)", "EGG_TOLL(49, 5, 2)" }));
    // The second move starts where the first one ended, at 200, and not at the stage 0 place of
    // 550.
    EXPECT_EQ(MoverOf(0)->startPosition.z, 200.0f);
    EXPECT_EQ(MoverOf(0)->endPosition.z, -300.0f);
    EXPECT_EQ(actor_state_get(TollOf(5)), 4);
    ASSERT_TRUE(Eggs(5, 1));
    EXPECT_EQ(Stages(5).size(), 2u) << "a finished toll takes no more";
}

TEST_F(BayTollTest, EggsWhileTheTollRefusesOrMovesAreLost) {
    Boot();
    // Two eggs in one frame: the second meets the refusal.
    ASSERT_TRUE(Eggs(19, 2));
    // The first pair counted as one egg. This pair makes two and the single egg after it three,
    // one short of the price of four.
    ASSERT_TRUE(Eggs(19, 2));
    ASSERT_TRUE(Eggs(19, 1));
    EXPECT_TRUE(Stages(19).empty()) << "three eggs counted of five";
    ASSERT_TRUE(Eggs(19, 1, 1));
    EXPECT_EQ(Stages(19).size(), 1u);
    // During the first stage's scene every egg is lost.
    ASSERT_TRUE(Eggs(5, 1));
    ASSERT_TRUE(Eggs(5, 1, 1));
    ASSERT_EQ(actor_state_get(TollOf(5)), 3);
    // Six eggs at ten frames each fall within the 90-frame move. They are more than the four the
    // second stage costs, so if they counted, its message would show up below.
    for (int32_t egg = 0; egg < 6; egg++) {
        ASSERT_TRUE(Eggs(5, 1, 10));
    }
    ASSERT_TRUE(world.Step(4 * 30));
    ASSERT_EQ(actor_state_get(TollOf(5)), 1);
    EXPECT_EQ(Stages(5).size(), 1u);
    // Three eggs bring no second message, so none of the six lost ones was carried over.
    for (int32_t egg = 0; egg < 3; egg++) {
        ASSERT_TRUE(Eggs(5, 1));
    }
    EXPECT_EQ(Stages(5).size(), 1u) << "still four to pay";
}

TEST_F(BayTollTest, ATollStartsAtTheTeamsStageAndItsFinalPlaceTakesNoMoreEggs) {
    // Set before Boot, because the tolls take up the team's stage when the map loads.
    team.tolls[{ kBayMap, 5 }] = 2;
    team.tolls[{ kBayMap, 19 }] = 1;
    Boot();
    // Even when placed at once the mover is given the last leg, from stage 1's 200 to stage 2's
    // -300, only with next to no duration.
    EXPECT_EQ(MoverOf(0)->startPosition.z, 200.0f);
    EXPECT_EQ(MoverOf(0)->endPosition.z, -300.0f);
    EXPECT_LT(MoverOf(0)->duration, 0.001f) << "placed at once";
    EXPECT_EQ(MoverOf(1)->endPosition.z, 0.0f);
    // Ten eggs are more than either toll's whole price, six for toll 5 and four for toll 19, so a
    // toll still counting would send a stage.
    for (int32_t egg = 0; egg < 10; egg++) {
        ASSERT_TRUE(Eggs(5, 1));
        ASSERT_TRUE(Eggs(19, 1));
    }
    EXPECT_TRUE(team.sent.empty());
    EXPECT_TRUE(world.TraceOf("camera").empty());
}

TEST_F(BayTollTest, ATeamStageTheTollCannotHoldStartsItAtStageZero) {
    // Toll 19 has only stages 0 and 1. A team stage of 2 is not cut down to 1: the toll starts at
    // -600 and asks its full four eggs.
    team.tolls[{ kBayMap, 19 }] = 2;
    Boot();
    EXPECT_EQ(MoverOf(1)->endPosition.z, -600.0f);
    for (int32_t egg = 0; egg < 4; egg++) {
        ASSERT_TRUE(Eggs(19, 1));
    }
    EXPECT_EQ(Stages(19).size(), 1u);
}

TEST_F(BayTollTest, APartnersHigherStageMovesTheMoverWithoutTheScene) {
    Boot();
    world.game.OnGameThread([] { overlay8_set_egg_toll_stage(0, 5, 1); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(MoverOf(0)->endPosition.z, 200.0f);
    EXPECT_NEAR(MoverOf(0)->duration, 3.0f, 0.001f);
    // The toll stays in state 1 and never enters the scene's state 3, though its mover is under
    // way.
    EXPECT_EQ(actor_state_get(TollOf(5)), 1);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(43)"));
    ASSERT_TRUE(world.Step(4 * 30));
    EXPECT_TRUE(world.TraceOf("camera").empty());
    EXPECT_TRUE(team.sent.empty()) << "a partner's stage is not sent back";
    // Not higher: ignored; a stage the toll's table cannot hold: dropped.
    for (const auto& [id, stage] : std::vector<std::pair<int32_t, int32_t>> { { 5, 1 }, { 5, 0 }, { 5, 3 }, { 19, 2 },
                                                                               { 19, -1 }, { 7, 1 } }) {
        // The captures copy the pair's parts under their own names, since C++17 does not let a
        // lambda capture structured bindings directly. Toll 5 already stands at stage 1 and ends
        // at 2, toll 19 ends at 1, and the map has no toll 7, so all six calls must change
        // nothing.
        world.game.OnGameThread([id = id, stage = stage] { overlay8_set_egg_toll_stage(0, id, stage); });
        ASSERT_TRUE(world.Step());
    }
    EXPECT_EQ(MoverOf(0)->endPosition.z, 200.0f);
    EXPECT_EQ(MoverOf(1)->endPosition.z, -600.0f);
    // The four eggs left of the second stage.
    for (int32_t egg = 0; egg < 4; egg++) {
        ASSERT_TRUE(Eggs(5, 1));
    }
    // The partner's stage counts as paid here too: four eggs lead straight to stage 2, and no
    // message for stage 1 is sent.
    EXPECT_EQ(Stages(5), (std::vector<std::string> { "EGG_TOLL(49, 5, 2)" }));
}

} // namespace

}  // namespace bay_toll_test
