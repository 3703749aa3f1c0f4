// The bay's crane switch: a pound lifts the hook for a 16-second countdown, the hook
// comes down and waits for the player to leave its rest point, and a partner's stages
// play here without the cutscene.
#include "BayWorld.h"
#include "CoopFake.h"

#include "core2/state/gamestate.h"
#include "core2/xqb/bay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bay_crane_test {

namespace {

using baytest::kBayMap;
using baytest::kFrame;
using worldtest::StateOf;

// Harbour spawns the switch under this id, and StateOf looks it up by the same id, so the tests
// follow one actor.
constexpr int32_t kSwitchId = 371;
// Has to stay equal to the spawn point in Harbour, because Press aims its pound from here and
// would miss a switch placed elsewhere.
constexpr Vec3f kSwitchAt = { 1000.0f, 0.0f, 1000.0f };

// Floors 410, 412 and 413 are the movers the tests read through MoverEnd: 410 is the hook and the
// other two are the buttons. The middle of 410 is x -4900, z 0, and the player positions used
// further down are chosen by their distance from that point.
std::shared_ptr<qztest::WorldKitMap> Harbour() {
    auto kit = baytest::Wide();
    kit->Node(qztest::KitSpawn(kSwitchId, { 1000, 0, 1000 }));
    kit->MeshFloor(410, -5000.0f, -100.0f, -4800.0f, 100.0f, -500.0f);
    kit->MeshFloor(412, 3000.0f, 3000.0f, 3100.0f, 3100.0f, -500.0f);
    kit->MeshFloor(413, 3200.0f, 3000.0f, 3300.0f, 3100.0f, -500.0f);
    return kit;
}

// Where a mover is sent, once the game has found it.
Vec3f MoverEnd(int32_t id) {
    const EnvMover* mover = envobj_find_mover(id);
    // The fallback -1 matches none of the heights or depths expected here (450, 200, 0, -40), so a
    // mover that is not found fails the comparison instead of passing by chance.
    return mover != nullptr ? mover->endPosition : Vec3f { -1.0f, -1.0f, -1.0f };
}

// Frames until the switch is in state, at most limit.
int32_t FramesUntil(worldtest::WorldRun& world, int32_t state, int32_t limit) {
    int32_t frames = 0;
    // The state is read before each step, so a switch already in the wanted state gives 0. Running
    // out of frames gives exactly limit, which is why callers assert that the result is less than
    // limit.
    while (StateOf(kSwitchId) != state && frames < limit && world.Step()) {
        frames++;
    }
    return frames;
}

class BayCraneTest : public testing::Test {
  protected:
    // State 1 is the waiting state that each test starts from. Clearing the trace last removes the
    // lines written while the map came up, which the exact camera lists would otherwise have to
    // include.
    void SetUp() override {
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(3));
        ASSERT_EQ(StateOf(kSwitchId), 1);
        world.ClearTrace();
    }

    bool Press() { return baytest::Pound(world, { kSwitchAt.x, kSwitchAt.y + 10.0f, kSwitchAt.z }); }

    // The world and the partner fake are both constructed before SetUp runs, so the fake exists by
    // the time the game boots. They are destroyed in reverse order, the fake first.
    worldtest::WorldRun world { Harbour(), kBayMap };
    worldtest::CoopFake team;
};

// Follows one full round of the switch: state 1 waiting, 2 lifting, 3 raised with the countdown
// running, 4 lowering, and back to 1.
TEST_F(BayCraneTest, APressLiftsTheHookForSixteenSecondsThenItComesBack) {
    ASSERT_TRUE(Press());
    EXPECT_EQ(StateOf(kSwitchId), 2);
    EXPECT_EQ(team.sent, (std::vector<std::string> { "PIECE_CRANE(2)" }));
    EXPECT_EQ(MoverEnd(412).z, -40.0f) << "the buttons sink";
    EXPECT_EQ(MoverEnd(413).z, -40.0f);
    // The hook rises from 1.1 s for 4 s; the scene hands back and the countdown starts
    // 5 s after the lift began.
    const int32_t lifting = FramesUntil(world, 3, 400);
    // The expected 6.1 s is the 1.1 s before the hook moves plus the 5 s from the start of the
    // lift to the countdown.
    EXPECT_NEAR(lifting * kFrame, 6.1f, 0.15f);
    EXPECT_EQ(MoverEnd(410).y, 450.0f);
    // Item 6 is 1 while the countdown runs and 0 once it has ended; item 0 holds the time left.
    EXPECT_EQ(gamestate_item_get(6), 1);
    EXPECT_GT(gamestate_item_get(0), 900);
    const auto cameras = world.TraceOf("camera");
    EXPECT_EQ(cameras, (std::vector<std::string> { "camera(4)", "camera(5)" }));

    // At 30 frames a second 16 s is 480 frames, so the limit of 800 leaves room for a late end to
    // show up as a wrong time rather than a timeout.
    const int32_t raised = FramesUntil(world, 4, 800);
    EXPECT_NEAR(raised * kFrame, 16.0f, 0.5f);
    EXPECT_EQ(gamestate_item_get(6), 0);
    // The way down has two legs: the hook is first sent to 200, and goes on to 0 when the rest
    // point is clear.
    EXPECT_EQ(MoverEnd(410).y, 200.0f);
    EXPECT_EQ(team.sent.back(), "PIECE_CRANE(4)");

    const int32_t lowering = FramesUntil(world, 1, 400);
    EXPECT_NEAR(lowering * kFrame, 5.0f, 0.15f) << "4 s down to 200, 0.5 s to go, 0.5 s to rest";
    EXPECT_EQ(MoverEnd(410).y, 0.0f);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("camera"), "camera(6)"));
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(MoverEnd(412).z, 0.0f) << "the buttons rise";
}

TEST_F(BayCraneTest, APlayerAtTheRestPointHoldsTheHookAtTwoHundredUntilClear) {
    ASSERT_TRUE(Press());
    ASSERT_LT(FramesUntil(world, 3, 400), 400);
    // Leaves almost nothing on the countdown, so the game's own ending runs within 30 frames
    // instead of after 16 s.
    world.game.OnGameThread([] { gamestate_item_set(0, 2); });
    ASSERT_LT(FramesUntil(world, 4, 30), 30);
    // This is 100 and 200 off the middle of floor 410 on the two axes, about 224 away, near enough
    // to hold the hook.
    worldtest::PutPlayer(world, { -4800.0f, 0.0f, 200.0f });
    ASSERT_TRUE(world.Step(10 * 30));
    EXPECT_EQ(StateOf(kSwitchId), 4) << "ten seconds later the hook still waits";
    EXPECT_EQ(MoverEnd(410).y, 200.0f);
    // Now 900 from the middle of the floor, so the next try finds the rest point clear.
    worldtest::PutPlayer(world, { -4000.0f, 0.0f, 0.0f });
    // The player may step away just after a try or just before one. That adds between nothing and
    // a second to the last second of the descent, hence the bounds of roughly 1 and 2 s.
    const int32_t clearing = FramesUntil(world, 1, 200);
    EXPECT_LE(clearing * kFrame, 2.05f) << "tried again each second, then a second to rest";
    EXPECT_GE(clearing * kFrame, 0.95f);
}

TEST_F(BayCraneTest, APlayerFiveHundredAwayDoesNotHoldTheHook) {
    ASSERT_TRUE(Press());
    ASSERT_LT(FramesUntil(world, 3, 400), 400);
    world.game.OnGameThread([] { gamestate_item_set(0, 2); });
    ASSERT_LT(FramesUntil(world, 4, 30), 30);
    // Exactly 500 from the middle of floor 410, which already counts as clear: the descent takes
    // the same 5 s as with nobody near.
    worldtest::PutPlayer(world, { -4400.0f, 0.0f, 0.0f });
    EXPECT_NEAR(FramesUntil(world, 1, 400) * kFrame, 5.0f, 0.15f);
}

TEST_F(BayCraneTest, APressOutsideTheWaitingStateDoesNothing) {
    ASSERT_TRUE(Press());
    // One second into a lift of 6.1 s, so the second press lands in state 2. The third press,
    // below, lands in state 3.
    ASSERT_TRUE(world.Step(30));
    ASSERT_TRUE(Press());
    ASSERT_LT(FramesUntil(world, 3, 400), 400);
    ASSERT_TRUE(Press());
    EXPECT_EQ(StateOf(kSwitchId), 3);
    // The whole list is compared, so an ignored press that still told the partner would fail here.
    EXPECT_EQ(team.sent, (std::vector<std::string> { "PIECE_CRANE(2)" }));
}

TEST_F(BayCraneTest, APartnersStagesPlayWithoutTheSceneAndWaitForTheirPartner) {
    // Calls the stage setter directly, as a message from the partner would, with no pound by this
    // player.
    world.game.OnGameThread([] { overlay8_set_crane_stage(2); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(StateOf(kSwitchId), 2);
    ASSERT_LT(FramesUntil(world, 3, 400), 400);
    EXPECT_TRUE(world.TraceOf("camera").empty()) << "no camera for a partner's lift";
    EXPECT_EQ(MoverEnd(410).y, 450.0f);
    // The same write ends a countdown within 30 frames when this player made the lift. Here 60
    // frames pass and the switch stays in state 3 until stage 4 arrives.
    world.game.OnGameThread([] { gamestate_item_set(0, 2); });
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(StateOf(kSwitchId), 3) << "the partner's countdown ends it, not this one";
    world.game.OnGameThread([] { overlay8_set_crane_stage(4); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(StateOf(kSwitchId), 4);
    ASSERT_LT(FramesUntil(world, 1, 400), 400);
    EXPECT_TRUE(world.TraceOf("camera").empty());
    EXPECT_TRUE(team.sent.empty()) << "a partner's stage is not sent back";
}

// raiseFirst picks the state the stage arrives in: 3 after a press and a full lift, or 1 when the
// switch is left alone.
struct StageCase {
    const char* name;
    bool raiseFirst;
    int32_t stage;
};

// Takes SetUp, Press and the world from BayCraneTest and adds the parameter, so each case starts
// from a freshly booted map.
class BayCraneStageTest : public BayCraneTest, public testing::WithParamInterface<StageCase> {};

TEST_P(BayCraneStageTest, AStageThatDoesNotFitTheSwitchIsDropped) {
    const StageCase& c = GetParam();
    if (c.raiseFirst) {
        ASSERT_TRUE(Press());
        ASSERT_LT(FramesUntil(world, 3, 400), 400);
    }
    const int32_t before = StateOf(kSwitchId);
    world.game.OnGameThread([&c] { overlay8_set_crane_stage(c.stage); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(StateOf(kSwitchId), before);
}

// Stage 2 fits a waiting switch and stage 4 a raised one, so each is sent here in the other state.
// The remaining values are refused in the state given.
INSTANTIATE_TEST_SUITE_P(Stages, BayCraneStageTest,
                         testing::Values(StageCase { "TwoWhileRaised", true, 2 },
                                         StageCase { "FourWhileWaiting", false, 4 },
                                         StageCase { "Three", false, 3 }, StageCase { "One", true, 1 },
                                         StageCase { "Negative", false, -2 }),
                         [](const testing::TestParamInfo<StageCase>& info) { return std::string(info.param.name); });

TEST_F(BayCraneTest, LeavingTheMapDuringTheCountdownStopsTheTimedEvent) {
    // The run is built with the harbour alone; the map to leave for has to be registered before
    // ChangeMap asks for it.
    qztest::Seams().kitMaps[baytest::kEngineRoom] = baytest::Wide();
    ASSERT_TRUE(Press());
    ASSERT_LT(FramesUntil(world, 3, 400), 400);
    // Without this check the 0 expected after the map change could also mean that the event had
    // never started.
    ASSERT_EQ(gamestate_item_get(6), 1);
    ASSERT_TRUE(world.ChangeMap(baytest::kEngineRoom));
    EXPECT_EQ(gamestate_item_get(6), 0);
}

} // namespace

}  // namespace bay_crane_test
