// The shaman: the price of a form, paid once; turning a transformed player back; the
// refusal when the player is short of tokens; the hut's form from the map's nodes.
#include "SharedActorWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/zorble.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/level/levelspecificflags.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerinput.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace shaman_test {

namespace {

std::vector<int32_t> sTransforms;

void TakeTransform() {
    if (movestate_interrupt_id() == 10) {
        sTransforms.push_back(player_transform_get());
        movestate_interrupt_result_set(MOVESTATE_HANDLED);
    }
}

class ShamanTest : public playertest::SharedActorWorld {
  protected:
    void SetUp() override {
        SharedActorWorld::SetUp();
        sTransforms.clear();
        movestate_interrupt_fn_set(movestate_current(), TakeTransform);
        // Met and explained already: no greeting dialogs.
        for (int32_t flag : { 17, 18, 220 }) {
            flags_progress_set(flag, 1);
        }
        shaman_hut_detect_kind();
    }

    // The shaman ready on his spot, with the player standing on it for a frame.
    ActorRecord* Ready() {
        ActorRecord* shaman = Make(&gSharedKind7);
        PlacePlayer({ 0.0f, 0.0f, -90.0f });
        shaman_hut_update(shaman);
        actor_state_play_loop(shaman, 4);
        Stand(shaman);
        return shaman;
    }
    // One frame in the game's order: the shaman (his claim of B), then the player's buttons.
    static void Stand(ActorRecord* shaman) {
        shaman_hut_update(shaman);
        player_buttons_update();
    }
    // One update with the animation moved from one phase to the next.
    static void Step(ActorRecord* shaman, float from, float to) {
        shaman->prevAnimPhase = from;
        anim_controller_phase_set(shaman->animator, to);
        shaman_hut_update(shaman);
    }
    static void Transformation(ActorRecord* shaman) {
        Step(shaman, 0.0f, 0.02f);
        Step(shaman, 0.99f, 0.9995f);
    }
};

TEST_F(ShamanTest, TheFormsCostTheirTokens) {
    const int32_t costs[][2] = { { 2, 5 }, { 3, 20 }, { 4, 15 }, { 5, 10 }, { 6, 25 }, { 1, 0 }, { 7, 0 } };
    for (const auto& cost : costs) {
        EXPECT_EQ(shaman_transform_cost(cost[0]), cost[1]) << cost[0];
    }
}

TEST_F(ShamanTest, TheFirstPurchasePaysAndTheSecondIsFree) {
    gamestate_item_set(ITEM_TOKENS, 7);
    ActorRecord* shaman = Ready();
    PressB();
    shaman_hut_update(shaman);
    EXPECT_EQ(actor_state_get(shaman), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), 2);
    ReleaseButtons();
    Transformation(shaman);
    EXPECT_EQ(sTransforms, std::vector<int32_t>{ 1 });
    EXPECT_EQ(player_pending_transform_get(), 2);
    EXPECT_TRUE(flags_progress_get(144));

    // Back in the normal form, the same form again: no tokens, no explanation.
    actor_state_play_loop(shaman, 4);
    gamestate_item_set(ITEM_TOKENS, 0);
    Stand(shaman);
    PressB();
    shaman_hut_update(shaman);
    EXPECT_EQ(actor_state_get(shaman), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), 0);
    ReleaseButtons();
    Transformation(shaman);
    EXPECT_EQ(sTransforms.size(), 2u);
    EXPECT_EQ(shaman->velocity.x, 1.0f);
}

TEST_F(ShamanTest, TooFewTokensRefuseAndExplainOncePerLevel) {
    gamestate_item_set(ITEM_TOKENS, 4);
    ActorRecord* shaman = Ready();
    PressB();
    shaman_hut_update(shaman);
    EXPECT_EQ(actor_state_get(shaman), 4);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), 4);
    EXPECT_TRUE(flags_level_get(62));
}

TEST_F(ShamanTest, BHeldLongerThanAFrameDoesNothing) {
    gamestate_item_set(ITEM_TOKENS, 30);
    ActorRecord* shaman = Ready();
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 2, 0, 0, 0, 0 };
    shaman_hut_update(shaman);
    EXPECT_EQ(actor_state_get(shaman), 4);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), 30);
}

// The player stands on the spot for a while before pressing B: each frame of waiting
// claims B, so the player's own update, which reads the controllers after the shaman,
// never sees the press, and the press buys the form the frame after.
TEST_F(ShamanTest, BPressedAfterStandingOnTheSpotBuysTheForm) {
    gamestate_item_set(ITEM_TOKENS, 30);
    ActorRecord* shaman = Ready();
    for (int32_t frame = 0; frame < 5; frame++) {
        Stand(shaman);
    }
    EXPECT_EQ(actor_state_get(shaman), 4);
    // The frame of the press, in the game's order: the shaman, then the player's update,
    // which reads the press.
    shaman_hut_update(shaman);
    PressB();
    player_buttons_update();
    EXPECT_EQ(player_button_state(PLAYER_BUTTON_B), 0) << "the player took the press as its own";
    // The next frame the shaman sees it.
    shaman_hut_update(shaman);
    EXPECT_EQ(actor_state_get(shaman), 5);
    EXPECT_EQ(gamestate_item_get(ITEM_TOKENS), 25);
}

TEST_F(ShamanTest, ATransformedPlayerIsTurnedBackForNothing) {
    gamestate_item_set(ITEM_TOKENS, 0);
    player_transform_set(4);
    ActorRecord* shaman = Ready();
    PressB();
    shaman_hut_update(shaman);
    EXPECT_EQ(actor_state_get(shaman), 5);
    ReleaseButtons();
    Transformation(shaman);
    EXPECT_EQ(player_pending_transform_get(), 1);
    EXPECT_FALSE(flags_progress_get(144));
}

TEST_F(ShamanTest, NothingIsPaidOnTheHub) {
    qztest::Seams().currentMap = 122;
    gamestate_item_set(ITEM_TOKENS, 0);
    ActorRecord* shaman = Make(&gSharedKind7);
    PlacePlayer({ 1090.0f, 0.0f, 0.0f });
    shaman_hut_update(shaman);
    actor_state_play_loop(shaman, 4);
    Stand(shaman);
    PressB();
    shaman_hut_update(shaman);
    EXPECT_EQ(actor_state_get(shaman), 5);
}

} // namespace

}  // namespace shaman_test
