// The mini-game picture actor: spawned once however often it is asked for, idle at once
// when it comes back on the level of its last appearance, and finished on request.
#include "ActorFixture.h"
#include "support/CachedAssets.h"
#include "support/LogCapture.h"
#include "GameModeOverride.h"
#include "SentViews.h"

#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/pictureactor.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/gc/framebuffer_grab.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/gc/section.h"
#include "core2/map/world_reset.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace qztest {
namespace picture_actor_test {

namespace {

constexpr int32_t kPictureActor = 0x19B;
constexpr int32_t kDialogOpenAsked = 52;

// The texts dialogs were opened with: the dialog asks the port first, with the text.
std::vector<int32_t> sTexts;

void RecordText(void* record) {
    const auto* args = static_cast<VanillaBehaviorArgs*>(record);
    if (args->behaviourId == kDialogOpenAsked && args->argCount >= 1) {
        sTexts.push_back(static_cast<int32_t>(args->args[0]));
    }
}

class PictureActorTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        picture_actor_reset();
        delaycall_init();
        spawnable_register(&gSharedKind411, actor_new, 0x508604);
    }
    void TearDown() override {
        if (ActorRecord* actor = actor_find_by_id(kPictureActor)) {
            actor_remove(actor->marker);
        }
        GameModeOverrideSet(std::nullopt);
        framebuffer_grab_free();
        delaycall_free();
        ActorTest::TearDown();
        picture_actor_reset();
    }

    // Makes a map of level the current one, without the world's reset steps.
    static void EnterLevel(int32_t level) {
        int32_t map = 0;
        while (level != 0 && map < 256 && map_level_of(map) != level) {
            map++;
        }
        ASSERT_EQ(map_level_of(map), level);
        gameloop_world_reset_skip_set();
        world_reset(map);
    }

    ActorRecord* Appear() {
        minigame_actor_spawn();
        spawnqueue_run();
        ActorRecord* actor = actor_find_by_id(kPictureActor);
        EXPECT_NE(actor, nullptr);
        if (actor != nullptr) {
            picture_actor_update(actor);
        }
        return actor;
    }
};

TEST_F(PictureActorTest, ASecondSpawnWhileItExistsDoesNothing) {
    minigame_actor_spawn();
    minigame_actor_spawn();
    spawnqueue_run();
    EXPECT_EQ(actor_count_by_id(kPictureActor), 1);
    picture_actor_update(actor_find_by_id(kPictureActor));
    minigame_actor_spawn();
    spawnqueue_run();
    EXPECT_EQ(actor_count_by_id(kPictureActor), 1);
}

TEST_F(PictureActorTest, ComingBackOnTheSameLevelStartsIdle) {
    ActorRecord* first = Appear();
    ASSERT_NE(first, nullptr);
    actor_remove(first->marker);

    ActorRecord* again = Appear();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(actor_state_get(again), 2);
}

TEST_F(PictureActorTest, FinishingPlaysOutThenSetsTheDoneFlag) {
    ActorRecord* actor = Appear();
    ASSERT_NE(actor, nullptr);
    flags_global_set(195, 0);
    minigame_actor_finish();
    EXPECT_EQ(actor_state_get(actor), 3);
    picture_actor_update(actor);
    EXPECT_EQ(flags_global_get(195), 0) << "not while its animation runs";
    ASSERT_NE(actor->animator, nullptr);
    anim_controller_mode_set(actor->animator, ANIM_MODE_STOPPED);
    picture_actor_update(actor);
    EXPECT_EQ(actor_state_get(actor), 4);
    EXPECT_NE(flags_global_get(195), 0);
}

TEST_F(PictureActorTest, ARepeatAppearanceTalksLaterWithTheRepeatText) {
    sTexts.clear();
    EventSystemRegisterListener(PortEventIds::VanillaBehavior, RecordText, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    constexpr float kStep = 0.05f;
    frametime_set_step(kStep);
    // Seconds until the first text is asked for, a frame at a time.
    const auto talkAfter = [] {
        for (int32_t step = 1; step <= 60; step++) {
            delaycall_update();
            if (!sTexts.empty()) {
                return kStep * static_cast<float>(step);
            }
        }
        return -1.0f;
    };

    // The last appearance's level outlives the actor: this one is made on level 2,
    // where no other case shows it, so it is a first appearance there.
    EnterLevel(2);
    ActorRecord* first = Appear();
    ASSERT_NE(first, nullptr);
    const float firstDelay = talkAfter();
    ASSERT_EQ(sTexts.size(), 1u);
    const int32_t text = sTexts[0];
    EXPECT_NEAR(firstDelay, 0.75f, kStep * 1.5f);
    EXPECT_EQ(text, 3641);
    actor_remove(first->marker);

    sTexts.clear();
    delaycall_clear();
    ASSERT_NE(Appear(), nullptr);
    EXPECT_NEAR(talkAfter(), 1.5f, kStep * 1.5f);
    EXPECT_EQ(sTexts, std::vector<int32_t> { text + 1 });
    frametime_reset();
    EnterLevel(0);
}

// The picture's camera looks straight ahead, unlike the world's: the draw sends it
// before its models, and sends the world's back last for the dialog drawn after it.
TEST_F(PictureActorTest, TheDrawSendsThePictureViewThenTheRestoredOne) {
    ActorRecord* actor = Appear();
    ASSERT_NE(actor, nullptr);
    GameModeOverrideSet(GAME_MODE_INTRO);
    framebuffer_grab_alloc();
    ASSERT_NE(framebuffer_grab_get(), nullptr);
    viewport_init();
    viewport_position_set_xyz(100.0f, 200.0f, 300.0f);
    viewport_rotation_set_xyz(20.0f, 135.0f, 10.0f);
    viewport_update_frustum();

    std::vector<Gfx> commands(1024);
    std::vector<Mtx> matrices(256);
    Gfx* gfx = commands.data();
    Mtx* mtx = matrices.data();
    Vtx* vtx = nullptr;
    picture_actor_draw(actor->marker, &gfx, &mtx, &vtx);

    const long used = gfx - commands.data();
    const std::vector<SentView> views = SentViews(commands.data(), gfx);
    ASSERT_EQ(views.size(), 2u);
    // Viewport, normalisation, then the projection: nothing is drawn before it.
    EXPECT_EQ(views[0].at, 2);
    // Near 50 and far 2000: 131072 / 2050.
    EXPECT_EQ(views[0].perspNorm, 63u);
    ExpectViewRotation(views[0], 0.0f, 0.0f, 0.0f);
    // The rotations and the model-view load close the draw.
    EXPECT_EQ(views[1].at, used - 5);
    ExpectViewRotation(views[1], 20.0f, 135.0f, 10.0f);
    Vec3f position;
    viewport_position_get(&position);
    EXPECT_EQ(position.x, 100.0f);
    EXPECT_EQ(position.z, 300.0f);
}

// A background model the model check refuses is left out, and the refusal is said
// once however often the actor comes back.
TEST_F(PictureActorTest, ARefusedBackgroundIsLeftOutAndReportedOnce) {
    CacheAsset(1390, RefusedModelBytes(), true);
    LogCapture log;
    for (int32_t round = 0; round < 2; round++) {
        ActorRecord* actor = Appear();
        ASSERT_NE(actor, nullptr);
        actor_remove(actor->marker);
    }
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "Model asset 1390 is refused by the model check"), 1u)
        << log.Text();
    ClearCachedAssets();
}

} // namespace

}  // namespace picture_actor_test
} // namespace qztest
