// The player's model and appearance: the draw through the model renderer with the
// appearance's selectors, the facing modes, the touch points and the delayed
// upper-body change.
#include "core2/zv/playermodel.h"
#include "core1/viewport.h"
#include "core2/actor/actors.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/model/modelrender.h"
#include "core2/zv/appearance.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "support/CachedAssets.h"
#include "support/GameLoopHarness.h"
#include "support/ModelImage.h"

#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace player_model_test {

namespace {

using qztest::Fields16;
using qztest::ModelImage;

constexpr int32_t kMap = 31; // not a low-detail map: the normal form draws model 846
constexpr int32_t kLoadDL = 3;
constexpr int32_t kReferencePoint = 10;
constexpr int32_t kSelector = 12;
constexpr int32_t kTurboSlot = 18;

// The camera sits at the origin and the player is in form 1 with a reset appearance. Tests that
// need the model call player_model_init themselves, after placing the bytes to be served.
class PlayerModelTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_reset();
        frametime_set_step(1.0f / 30.0f);
        viewport_init();
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
        model_render_init();
        heading_reset();
        player_pos_clear();
        player_transform_set(1);
        player_appearance_reset();
        qztest::Seams().currentMap = kMap;
    }

    // Also runs after tests that do not call player_model_init, so player_model_free must accept a
    // player with no model.
    void TearDown() override {
        player_model_free();
        model_render_free();
    }

    // A model whose turbo selector picks one of three display lists and whose reference
    // point fills node 7 at (1, 0, 0) from the model's origin.
    static ModelImage PlayerImage() {
        ModelImage image(100, 100, 4, { 0, 0, 0 });
        const uint32_t first = image.Node(kLoadDL, Fields16({ 0, 0 }));
        // The first two fields are the child count 3 and the slot that chooses among the children.
        // The six zeros reserve room for three 32-bit child offsets, which the loop writes at
        // bytes 12, 16 and 20.
        const uint32_t selector = image.Node(kSelector, Fields16({ 3, kTurboSlot, 0, 0, 0, 0, 0, 0 }));
        image.Link(first, selector);
        std::vector<uint8_t> pointFields(16, 0);
        const uint32_t point = image.Node(kReferencePoint, pointFields);
        // Byte 8 holds the node number that player_model_node_point_get is asked for, and byte 12
        // the point's x; y and z stay zero from pointFields.
        image.Put<int16_t>(point, 8, 7);
        image.Put<float>(point, 12, 1.0f);
        image.Link(selector, point);
        image.Link(point, 0);
        image.Geometry(first);
        for (int32_t i = 0; i < 3; i++) {
            // The children are not linked into the chain, so the selector alone leads to them.
            // Child i loads list i + 1: selector value 2 means i = 1 and therefore list 2.
            const uint32_t child = image.Node(kLoadDL, Fields16({ static_cast<int16_t>(i + 1), 0 }));
            image.Put<int32_t>(selector, 12 + 4 * i, static_cast<int32_t>(child - selector));
        }
        return image;
    }

    // Draws the player and answers the display lists called.
    std::vector<uint64_t> Draw() {
        // Each draw starts again at the front of the buffers. player_draw_model moves gfx past
        // what it wrote and the loop stops there, so commands left by an earlier draw are not
        // counted.
        Gfx* gfx = mGfx;
        Mtx* mtx = mMtx;
        Vtx* vtx = nullptr;
        // With the frustum test off, an empty result means that the player drew nothing, not that
        // it lay out of view.
        model_draw_frustum_test_set(false);
        player_draw_model(&gfx, &mtx, &vtx);
        std::vector<uint64_t> calls;
        for (const Gfx* g = mGfx; g < gfx; g++) {
            if (g->w0 == 0x06000000) {
                calls.push_back(g->w1);
            }
        }
        return calls;
    }

    Gfx mGfx[512] = {};
    Mtx mMtx[32] = {};
};

TEST_F(PlayerModelTest, TheDrawRunsTheSelectorChildTheAppearanceChoosesAndFillsTheNodes) {
    ModelImage image = PlayerImage();
    qztest::Seams().emptyModel = image.Bytes();
    const Vec3f position = { 0.0f, 0.0f, -300.0f };
    player_pos_and_prev_set(&position);
    player_model_init();
    ASSERT_EQ(player_model_asset_id_get(), 846);
    // The model as the game fetched it: the asset cache's copy.
    const auto* model = static_cast<const uint8_t*>(qztest::ServeModel(846, qztest::Seams().emptyModel));
    // The drawn commands point into the served copy, so the expected addresses are worked out from
    // its base and not from the local image.
    auto list = [&](int32_t i) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(image.List(model, i))); };

    player_ripsy_turbos_set(1); // selector value 2
    std::vector<uint64_t> calls = Draw();
    EXPECT_NE(std::find(calls.begin(), calls.end(), list(2)), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), list(1)), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), list(3)), calls.end());

    Vec3f node;
    player_model_node_point_get(7, &node);
    EXPECT_NEAR(node.x, 1.0f, 0.01f);
    EXPECT_NEAR(node.y, 2.0f, 0.01f); // drawn 2 above the player
    EXPECT_NEAR(node.z, -300.0f, 0.01f);

    player_model_mode_set(0);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(PlayerModelTest, TheNormalModelsSelectorsFollowTheAppearanceAndTheEyelids) {
    player_ripsy_upper_set(1);
    player_ripsy_boots_set(2);
    player_eye_left_set(1.0f);
    player_eye_right_set(0.5f);
    // The asset id is passed in directly, so no model has to be loaded. Boots 2 gives 3 in slot
    // 41; eyelids at 1.0 and 0.5 give 8 and 4.
    player_appearance_selectors_apply(845);
    EXPECT_EQ(model_draw_selector_get(15), 1);
    EXPECT_EQ(model_draw_selector_get(16), 0);
    EXPECT_EQ(model_draw_selector_get(25), 1); // turbos 0 shows child 1
    EXPECT_EQ(model_draw_selector_get(41), 3);
    EXPECT_EQ(model_draw_selector_get(33), 8);
    EXPECT_EQ(model_draw_selector_get(32), 4);
    player_appearance_selectors_apply(857);
    // Slot 41 held 3 after the call for 845 and reads 0 now: a choice made for one model must not
    // leak into the next.
    EXPECT_EQ(model_draw_selector_get(41), 0);
    EXPECT_EQ(model_draw_selector_get(27), 6);
    player_appearance_selectors_apply(854);
    EXPECT_EQ(model_draw_selector_get(1), 2);
    EXPECT_EQ(model_draw_selector_get(27), 0);
}

TEST_F(PlayerModelTest, OnlyFacingChangesToOrFromTheBackTurnTheHeading) {
    player_model_init();
    heading_set_current(10.0f);
    heading_set_target(10.0f);
    player_model_facing_mode_set(PLAYER_MODEL_FACING_FROZEN); // 1 to 3
    EXPECT_FLOAT_EQ(heading_current(), 10.0f);
    player_model_facing_mode_set(PLAYER_MODEL_FACING_BACK); // 3 to 2
    EXPECT_FLOAT_EQ(heading_current(), 190.0f);
    player_model_facing_mode_set(PLAYER_MODEL_FACING_BACK);
    EXPECT_FLOAT_EQ(heading_current(), 190.0f);
    // A second half turn brings 190 to 370, which wraps to 10.
    player_model_facing_mode_set(PLAYER_MODEL_FACING_HEADING); // 2 to 1
    EXPECT_FLOAT_EQ(heading_current(), 10.0f);
}

TEST_F(PlayerModelTest, AnInvisibleOrUndrawnPlayerTouchesAroundItsPosition) {
    player_model_init();
    const Vec3f position = { 10.0f, 20.0f, 30.0f };
    player_pos_and_prev_set(&position);
    Vec3f point;
    // No draw has happened, so the answer comes from the position: y 20 gives 95 for index 0, 75
    // up, and 53 for index 1, 33 up.
    player_touch_point_get(&point, 0);
    EXPECT_FLOAT_EQ(point.y, 95.0f);
    player_touch_point_get(&point, 1);
    EXPECT_FLOAT_EQ(point.y, 53.0f);
    EXPECT_FLOAT_EQ(point.x, 10.0f);
}

TEST_F(PlayerModelTest, ADelayedUpperBodyChangeAppliesOnceItsTimeHasPassed) {
    player_ripsy_upper_set_delayed(3, 0.0f);
    EXPECT_EQ(player_ripsy_upper_get(), 3);
    player_ripsy_upper_set_delayed(5, 0.1f);
    // Steps of 0.04 reach 0.08 after two calls and 0.12 after three, clearly past the 0.1 delay.
    // Steps of 1/30 would land on 0.1 itself, where rounding decides.
    frametime_set_step(0.04f);
    player_appearance_step();
    player_appearance_step();
    EXPECT_EQ(player_ripsy_upper_get(), 3);
    player_appearance_step();
    EXPECT_EQ(player_ripsy_upper_get(), 5);
    EXPECT_TRUE(player_ripsy_upper_shown());
}

} // namespace

}  // namespace player_model_test
