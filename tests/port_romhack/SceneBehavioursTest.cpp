// The storybook and the shaman's reward scene, driven through the file select's and
// the shaman's questions and the frame event.
#include "RomhackFixture.h"

#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/nc/camera_dynamic_internal.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "support/FakeGameServices.h"

#include "libquillon/bridge/eventbridge.h"

#include <array>
#include <cmath>

namespace scene_behaviours_test {

namespace {

using qztest::Hack;
using Calls = std::vector<std::string>;

// One token index shared by the page, the book and the teardown, so meeting the page is what marks
// the book as read.
constexpr int32_t kBookToken = 18;
const ProximityDialogSpec kPages[] = { { -7500, 0, 0, 300, 2589, 138, 0, 0x8000, kBookToken, nullptr, 0, 0, 0 } };
const ProximityDialogMap kBookMaps[] = { { 55, kPages, 1, nullptr } };
// The destination packs the map in the high byte and the exit in the low one: 40 << 8 | 2 is
// 10242, which the continue callback unpacks into map_warp(40, 2).
const StorybookConfig kBook = { kBookMaps, 1, 40 << 8 | 2, kBookToken };

class SceneTest : public qztest::RomhackTest {
  protected:
    // The token and the pieces are game state that outlives a test, so they are cleared here;
    // otherwise a collected token would make the next test's book look finished.
    void TearDown() override {
        tokenscore_set_collected(kBookToken, false);
        puzzlepiece_clear_all();
        RomhackTest::TearDown();
    }
    // Puts a question to the registered hooks. The answer passed in is the game's own, which comes
    // back unless a hook overrides it, so tests pass the opposite of what an override should give.
    static bool Ask(int32_t id, bool answer, std::initializer_list<uint64_t> extras) {
        return PortEnhancements_VanillaBehaviorSlots(id, answer ? 1 : 0, extras.begin(),
                                                     static_cast<int32_t>(extras.size()));
    }
    // Runs the frame listeners once, synchronously. It does not advance the delayed calls, which
    // need delaycall_update.
    static void Frame() {
        PortEventArgs frame = {};
        EventSystemCallEvent(PortEventIds::GameFrameUpdate, &frame, __FILE__, __LINE__, "test");
    }

    qztest::FakeGameServices game;
};

TEST_F(SceneTest, AGameFileStartsInTheBookUntilItsTokenIsCollected) {
    EXPECT_EQ(Storybook_GetContinueCallback(), nullptr);
    Storybook_Register(&kBook);
    // A used slot would continue; the book starts it over.
    EXPECT_TRUE(Ask(108, false, { 1 }));
    game.map = 55;
    // 100 units from the page's centre at x -7500, inside its 300, so a single frame opens the
    // dialog and collects the token.
    game.player = { -7400, 0, 0 };
    Frame();
    EXPECT_EQ(Hack().calls, (Calls { "dialog_start(2589, 139)" }));
    EXPECT_TRUE(tokenscore_is_collected(kBookToken));
    // Same question and same inputs as before; only the token has changed, so the game's own
    // answer now stands.
    EXPECT_FALSE(Ask(108, false, { 1 }));
    // Continuing the file then warps to the book's continue destination.
    Hack().calls.clear();
    StorybookCallback resume = Storybook_GetContinueCallback();
    ASSERT_NE(resume, nullptr);
    resume();
    EXPECT_EQ(Hack().calls, (Calls { "map_warp(40, 2)" }));
}

TEST_F(SceneTest, TheShamanOffMap72ChangesThePlayersFormAsTheGameDoes) {
    ZorbleReward_Register();
    EXPECT_FALSE(ZorbleReward_IsInactive());
    EXPECT_EQ(ZorbleReward_GetDialogVariant(), 9);
    game.map = 71;
    // The handler returns whatever the transform call reports, so both outcomes are tried.
    Hack().transformTaken = true;
    EXPECT_TRUE(ZorbleReward_HandleTalk(3));
    Hack().transformTaken = false;
    EXPECT_FALSE(ZorbleReward_HandleTalk(4));
    EXPECT_EQ(Hack().calls, (Calls { "player_interrupt_transform(3)", "player_interrupt_transform(4)" }));
}

// Even on map 72 the talk goes to the ordinary transform when nothing is registered, and the
// dialog variant is 7 instead of 9.
TEST_F(SceneTest, WithoutTheSceneTheShamanIsTheGamesOwn) {
    EXPECT_TRUE(ZorbleReward_IsInactive());
    EXPECT_EQ(ZorbleReward_GetDialogVariant(), 7);
    game.map = 72;
    EXPECT_FALSE(ZorbleReward_HandleTalk(2));
    EXPECT_EQ(Hack().calls, (Calls { "player_interrupt_transform(2)" }));
}

TEST_F(SceneTest, OnMap72TheSceneTakesOverAndItsPieceEndsIt) {
    ZorbleReward_Register();
    ZorbleReward_DropHutDialogs();
    game.map = 72;
    EXPECT_TRUE(ZorbleReward_HandleTalk(2));
    EXPECT_TRUE(Hack().calls.empty());
    // The scene's dialog waits for the player to stand still.
    Hack().moveState = 32;
    Frame();
    EXPECT_TRUE(Hack().calls.empty());
    Hack().moveState = 1;
    Frame();
    EXPECT_EQ(Hack().calls, (Calls { "dialog_start(2686, 2)" }));
    // Before the piece is held the hut grants as usual and its closing dialogs play.
    EXPECT_TRUE(Ask(79, true, {}));
    EXPECT_FALSE(Ask(52, false, { 3498 }));
    // Holding the piece is what turns the next question 79 from a grant into the scene's ending,
    // with its closing dialog and both progress flags.
    puzzlepiece_set(3, 1);
    Hack().calls.clear();
    EXPECT_FALSE(Ask(79, true, {}));
    EXPECT_EQ(Hack().calls, (Calls { "dialog_start(2689, 2)" }));
    EXPECT_EQ((game.flags[{ GAME_FLAG_PROGRESS, 146 }]), 1);
    EXPECT_EQ((game.flags[{ GAME_FLAG_PROGRESS, 220 }]), 1);
    EXPECT_TRUE(Ask(52, false, { 3498 }));
    EXPECT_TRUE(Ask(52, false, { 3499 }));
    // Only 3498 and 3499 are suppressed; a neighbouring dialog still gets the game's answer.
    EXPECT_FALSE(Ask(52, false, { 3500 }));
}

using Point = std::array<float, 3>;

Point Of(const Vec3f& v) {
    return { v.x, v.y, v.z };
}

// Points are arrays so that EXPECT_EQ can compare them whole.
struct HeldCamera {
    Point position, previous, rotation;
    float motion;
};

HeldCamera Camera() {
    const DynamicCamera& cam = gDynamicCamera;
    // Absolute values keep opposite velocities from cancelling out. The values set by the camera
    // test would add up to at least 5 + 6 + 7 + 8 + 2 = 28, so a zero shows they were cleared.
    const float motion = std::fabs(cam.positionSpring.velocity.x) + std::fabs(cam.rotationSpring.velocity.y) +
                         std::fabs(cam.turn.velocity) + std::fabs(cam.turn.distanceVelocity) +
                         std::fabs(cam.swing.speed) + cam.blend.state;
    return { Of(cam.position), Of(cam.previousPosition), Of(cam.rotation), motion };
}

TEST_F(SceneTest, TheRewardHoldsTheCameraStillAndGivesItBack) {
    delaycall_init();
    frametime_set_step(0.05f);
    ZorbleReward_Register();
    game.map = 72;
    // A moving player keeps the scene's dialog waiting, leaving only the camera to observe.
    Hack().moveState = 32;
    const Vec3f away = { 10, 20, 30 };
    const Vec3f turned = { 1, 2, 3 };
    camera_position_set(&away);
    camera_rotation_set(&turned);
    gDynamicCamera.positionSpring.velocity = { 5, 5, 5 };
    gDynamicCamera.rotationSpring.velocity = { 6, 6, 6 };
    gDynamicCamera.turn.velocity = 7;
    gDynamicCamera.swing.speed = 8;
    gDynamicCamera.blend.state = 2;
    ASSERT_TRUE(ZorbleReward_HandleTalk(2));
    // 3.85 seconds on, the camera is held for 1.1 seconds.
    for (int32_t frame = 0; frame < 78; frame++) {
        delaycall_update();
    }
    Frame();
    const HeldCamera held = Camera();
    EXPECT_EQ(held.position, (Point { -250, 194, 147 }));
    EXPECT_EQ(held.previous, held.position);
    EXPECT_EQ(held.rotation, (Point { 35, 315, 0 }));
    EXPECT_EQ(held.motion, 0.0f);
    // Held for 1.1 seconds of frames, then put back as it was.
    for (int32_t frame = 0; frame < 20; frame++) {
        Frame();
    }
    EXPECT_EQ(Camera().position, (Point { -250, 194, 147 }));
    for (int32_t frame = 0; frame < 4; frame++) {
        Frame();
    }
    EXPECT_EQ(Camera().position, Of(away));
    EXPECT_EQ(Camera().rotation, Of(turned));
    delaycall_free();
    frametime_reset();
}

} // namespace

}  // namespace scene_behaviours_test
