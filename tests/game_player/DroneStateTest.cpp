// The normal form's drone state (152) on the flat map: each of its handlers runs the
// handler of the pending drone command, and the first-person request from standing
// takes the player into it with the look pending.
#include "PlayerMap.h"
#include "core1/moverequest.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace drone_state_test {

namespace {

using qztest::SeamLog;

constexpr MoveStateId kDrone = 152;

class DroneStateTest : public playertest::PlayerMapTest {
  protected:
    void EnterFlat() {
        EnterFlatMap();
        Tick();
        ASSERT_EQ(movestate_current(), 1);
    }
    static std::vector<std::string> DroneCalls() {
        std::vector<std::string> calls;
        for (const std::string& call : SeamLog::Calls()) {
            if (call.rfind("drone_", 0) == 0) {
                calls.push_back(call);
            }
        }
        return calls;
    }
};

struct CommandCase {
    const char* name;
    std::function<int32_t()> raise;
    // The handlers' name between "drone_" and "_enter".
    const char* handlers;
};

class DroneDispatchTest : public DroneStateTest, public testing::WithParamInterface<CommandCase> {};

// The command raised answers the drone state; entering it, a frame in it and leaving it
// run the command's enter, update and exit, and no other command's.
TEST_P(DroneDispatchTest, TheDroneStateRunsThePendingCommandsHandlers) {
    EnterFlat();
    const int32_t state = GetParam().raise();
    EXPECT_EQ(state, kDrone);
    SeamLog::Clear();
    movestate_set(state);
    Tick();
    movestate_set(1);
    const std::string h = GetParam().handlers;
    EXPECT_EQ(DroneCalls(),
              (std::vector<std::string> { "drone_" + h + "_enter", "drone_" + h + "_update", "drone_" + h + "_exit" }));
}

const Vec3f kGoal = { 100.0f, 0.0f, 200.0f };

INSTANTIATE_TEST_SUITE_P(
    Commands, DroneDispatchTest,
    testing::Values(CommandCase { "GoTo", [] { return player_interrupt_move_to(&kGoal, 2.0f, nullptr, nullptr); },
                                  "goto" },
                    CommandCase { "Look", player_interrupt_2, "look" },
                    // Command 3 has no handlers of its own: it runs those of command 1.
                    CommandCase { "Three", player_interrupt_3, "goto" },
                    CommandCase { "Transform", player_interrupt_4, "transform" },
                    CommandCase { "Appear", player_interrupt_5, "appear" },
                    CommandCase { "Vanish", player_interrupt_6, "vanish" }),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The look answers interrupts as most states do (a hit at health 1 leads to state 65);
// the go-to answers none and the player stays.
TEST_F(DroneStateTest, TheLookAnswersInterruptsAndTheGoToAnswersNone) {
    EnterFlat();
    gamestate_item_set(ITEM_HEALTH_MAX, 8);
    gamestate_item_set(ITEM_HEALTH, 1);
    for (MoveStateId s : { 14, 65 }) {
        movestate_enter_fn_set(s, nullptr);
        movestate_update_fn_set(s, nullptr);
        movestate_exit_fn_set(s, nullptr);
    }
    movestate_set(player_interrupt_move_to(&kGoal, 2.0f, nullptr, nullptr));
    EXPECT_EQ(player_interrupt(46), MOVESTATE_NO_HANDLER);
    EXPECT_EQ(movestate_current(), kDrone);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 1);

    movestate_set(player_interrupt_2());
    EXPECT_EQ(player_interrupt(46), MOVESTATE_HANDLED);
    EXPECT_EQ(movestate_current(), 65);
}

// C-up pressed while standing: the look becomes the pending command and the player
// enters the drone state, which starts the look.
TEST_F(DroneStateTest, CUpFromStandingStartsTheLook) {
    EnterFlat();
    SeamLog::Clear();
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 0, 0, 0, 1, 0 };
    Tick();
    EXPECT_EQ(movestate_current(), kDrone);
    EXPECT_EQ(player_interrupt_code_get(), 2);
    const auto calls = DroneCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "drone_look_enter");
}

} // namespace

}  // namespace drone_state_test
