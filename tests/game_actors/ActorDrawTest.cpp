#include "ActorFixture.h"

#include "core2/actor_draw.h"
#include "core2/actors.h"
#include "core2/markers.h"
#include "core2/model/modelrender.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

namespace qztest {
namespace {

constexpr uint32_t kBlinkPhaseShift = 26;

class ActorDrawTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        model_render_init();
    }
    void TearDown() override {
        model_render_free();
        ActorTest::TearDown();
    }
};

TEST_F(ActorDrawTest, BlinkClosesOverThreeFramesAndOpensAgain) {
    ActorRecord* actor = Spawn(142, { 0, 0, 0 }, ACTOR_SPAWN_BLINK);
    ASSERT_EQ(actor->drawHook, actor_blink_frame_update);
    // Start the closing phase rather than wait for the random start.
    actor->fadeWord |= 1u << kBlinkPhaseShift;
    std::vector<int32_t> shown;
    for (int i = 0; i < 7; i++) {
        actor_blink_frame_update(actor);
        shown.push_back(model_draw_selector_get(1));
        EXPECT_EQ(model_draw_selector_get(2), shown.back());
    }
    EXPECT_EQ(shown, (std::vector<int32_t> { 2, 3, 4, 4, 3, 2, 1 }));
    EXPECT_EQ((actor->fadeWord >> kBlinkPhaseShift) & 3u, 0u);
    actor_blink_fixed(actor);
    EXPECT_EQ(model_draw_selector_get(1), 4);
    EXPECT_EQ(model_draw_selector_get(2), 4);
}

TEST_F(ActorDrawTest, PredrawAlternatesTheVertexCopies) {
    ActorRecord* actor = Spawn(300, { 0, 0, 0 }, ACTOR_SPAWN_TWO_COPIES);
    ASSERT_TRUE(actor->optionWord & ACTOR_OPTION_TWO_COPIES);
    const uint32_t before = actor->optionWord & ACTOR_OPTION_COPY_SELECT;
    actor_model_predraw(actor);
    EXPECT_NE(actor->optionWord & ACTOR_OPTION_COPY_SELECT, before);
    actor_model_predraw(actor);
    EXPECT_EQ(actor->optionWord & ACTOR_OPTION_COPY_SELECT, before);
}

TEST_F(ActorDrawTest, VisibilityHookMarksTheMarkerAtFourByThree) {
    ActorRecord* actor = Spawn(300);
    actor->marker->kindWord &= ~MARKER_SEEN;
    // Without a window the aspect ratio is 4:3.
    actor_visibility_hook(actor->marker);
    EXPECT_TRUE(actor->marker->kindWord & MARKER_SEEN);
}

TEST_F(ActorDrawTest, ASpriteActorWithoutItsSpriteDrawsNothingAndKeepsItsPlace) {
    ActorRecord* actor = Spawn(300, { 10, 20, 30 });
    actor->partnerMarker = actor->marker;
    Gfx commands[8] = {};
    Gfx* gfx = commands;
    Mtx* mtx = nullptr;
    Vtx* vtx = nullptr;
    actor_sprite_draw(actor->marker, &gfx, &mtx, &vtx);
    actor_sprite_draw_alt(actor->marker, &gfx, &mtx, &vtx);
    EXPECT_EQ(gfx, commands);
    EXPECT_FLOAT_EQ(actor->position.y, 20.0f);
    actor->partnerMarker = nullptr;
}

} // namespace
} // namespace qztest
