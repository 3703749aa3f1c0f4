// The burrowing creature, the sprite flashes and the splash actor.
#include "CreatureFixture.h"

#include "core1/viewport.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cube.h"
#include "core2/fx/effects.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/particle.h"
#include "core2/fx/splash.h"
#include "core2/nc/camera_shake.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"

#include <gtest/gtest.h>

#include <vector>

namespace effect_actors_test {

using namespace qztest;

namespace {

// Runs effect actors' update functions frame by frame and checks what they leave behind:
// positions, states, logged sounds, queued spawns and live particle emitters. Camera shakes go to
// a wrapped function that appends them to a list instead of moving a camera. That list and the
// emitters are shared by the whole program, so the fixture empties both before each test and the
// counts start from zero. Most tests create an actor, update it for a fixed number of frames and
// then ask whether it is gone.
struct ShakeCall {
    int32_t axis;
    float amplitude;
    float decay;
};
std::vector<ShakeCall> sShakes;

} // namespace

// With the linker's wrap option, calls to camera_shake_start land here. It needs C linkage for the
// exact symbol name, and it stands outside the unnamed namespaces because a function inside one
// would not be visible to the linker.
extern "C" void __wrap_camera_shake_start(int32_t axis, float amplitude, float decay) {
    sShakes.push_back({ axis, amplitude, decay });
}

namespace {

// Packs two values: the low 11 bits are the sound number, 27, and the next 10 bits are the volume
// in steps of 32, here 1023 * 32 = 32736.
constexpr uint32_t kDestroyedSound = 0x7FFFF81Bu;

class EffectActorsTest : public CreatureTest {
  protected:
    void SetUp() override {
        CreatureTest::SetUp();
        particle_emitters_init();
        sShakes.clear();
    }
    void TearDown() override {
        // The emitters go before the base fixture takes down the rest.
        particle_emitters_free_all();
        CreatureTest::TearDown();
    }
    // Removals are not deferred here: a removed actor is no longer found.
    static bool Gone(int32_t actorId) {
        const ActorRecord* actor = actor_find_by_id(actorId);
        return actor == nullptr || actor_removal_pending(actor);
    }
};

TEST_F(EffectActorsTest, TheBurrowerBobsHalfBuriedBelowTheGround) {
    // No map: the ground lies at 0, so the base point at -15.
    ActorRecord* burrower = New(gSharedKind86, { 3000, 40, 0 });
    // Both start outside the expected range, so the first frames replace them. The bob is 10
    // either way of -15, whatever the spawn height of 40.
    float lowest = 0.0f, highest = -100.0f;
    for (int frame = 0; frame < 60; frame++) {
        burrower_update(burrower);
        lowest = std::min(lowest, burrower->position.y);
        highest = std::max(highest, burrower->position.y);
    }
    EXPECT_NEAR(lowest, -25.0f, 0.1f);
    EXPECT_NEAR(highest, -5.0f, 0.1f);
    EXPECT_EQ(burrower->marker->collision2, burrower_destroyed);
    EXPECT_TRUE(burrower->flagWord & ACTOR_FLAG_ALT_HIT);
}

TEST_F(EffectActorsTest, TheBurrowerChirpsInAlternatingTonesFasterWithSpeed) {
    ActorRecord* burrower = New(gSharedKind86, { 3000, 0, 0 });
    // Speed 0: a chirp once the timer passes (12 - 0) / 12 = 1 s.
    for (int frame = 0; frame < 100; frame++) {
        burrower_update(burrower);
    }
    const std::vector<SoundRecord>& log = SoundLog();
    // The timer has to pass 1 s, which takes 31 frames of 1/30 s. Chirps fall on frames 31, 62 and
    // 93 of the 100, leaving 7 frames on the timer.
    ASSERT_EQ(log.size(), 3u);
    // Only the low 11 bits name the sound, so the tones alternate as 81, 42, 81.
    EXPECT_EQ(log[0].sound, 0x3FEBB851 & 0x7FF);
    EXPECT_EQ(log[1].sound, 0x3FEBB82A & 0x7FF);
    EXPECT_EQ(log[2].sound, 0x3FEBB851 & 0x7FF);

    // Fast: the interval never drops below a quarter second.
    SoundLog().clear();
    // (12 - 40) / 12 is negative, so the quarter-second floor decides; 8 frames are the first to
    // pass it.
    burrower->speed = 40.0f;
    for (int frame = 0; frame < 30; frame++) {
        burrower_update(burrower);
    }
    // The timer carried 7 frames over from the last slow chirp: frames 1, 9, 17, 25.
    EXPECT_EQ(SoundLog().size(), 4u);
}

TEST_F(EffectActorsTest, TheBurrowerAimsAtANearPlayerThenCharges) {
    ActorRecord* burrower = New(gSharedKind86, { 400, 0, 0 });
    // The player stands at the origin, 400 away, and the burrower has no volume.
    burrower_update(burrower);
    EXPECT_EQ(actor_state_get(burrower), 2);
    EXPECT_FLOAT_EQ(burrower->speed, 0.0f);
    // Stops at the first change of state; the cap of 100 ends the loop if the burrower never
    // leaves state 2.
    for (int frame = 0; frame < 100 && actor_state_get(burrower) == 2; frame++) {
        burrower_update(burrower);
    }
    EXPECT_EQ(actor_state_get(burrower), 3);
    // One sound for the whole move from aiming to charging, not one for each frame of it.
    EXPECT_EQ(SoundCount(0x4CBFF8C4 & 0x7FF), 1);
}

// The destruction callback's own effects: the player has no touch row that reaches it.
TEST_F(EffectActorsTest, DestroyingTheBurrowerShakesTheCameraAndLeavesASplash) {
    // The splash is made later from the spawn queue, so its kind is registered with its
    // constructor before the queue runs.
    spawnable_register(&gSharedKind243, actor_new, 0);
    ActorRecord* burrower = New(gSharedKind86, { 3000, 0, 500 });
    burrower_update(burrower);
    // Drops whatever the update logged, so the single entry expected below belongs to the
    // destruction.
    SoundLog().clear();
    burrower->marker->collision2(burrower->marker, nullptr, 0);

    ASSERT_EQ(sShakes.size(), 1u);
    EXPECT_EQ(sShakes[0].axis, 0);
    EXPECT_FLOAT_EQ(sShakes[0].amplitude, 60.0f);
    EXPECT_FLOAT_EQ(sShakes[0].decay, 0.9f);
    ASSERT_EQ(SoundLog().size(), 1u);
    EXPECT_EQ(SoundLog()[0].sound, static_cast<int32_t>(kDestroyedSound & 0x7FF));
    EXPECT_EQ(SoundLog()[0].volume, static_cast<int32_t>(((kDestroyedSound >> 11) & 0x3FF) * 32));
    // The flash, the chunks and three kinds of sprite debris.
    EXPECT_EQ(particle_emitters_count(), 5);
    EXPECT_TRUE(Gone(86));

    EXPECT_EQ(spawnqueue_count(), 1);
    // The callback only queues the splash; the actor exists once the queue has run.
    spawnqueue_run();
    ActorRecord* splash = actor_find_by_id(243);
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->position.x, 3000.0f);
    // The base height, ground 0 less 15, rather than the spawn height of 0.
    EXPECT_FLOAT_EQ(splash->position.y, -15.0f);
    EXPECT_FLOAT_EQ(splash->position.z, 500.0f);
}

TEST_F(EffectActorsTest, TheSplashActorGoesAfterTwoSeconds) {
    ActorRecord* splash = New(gSharedKind243, { 0, 0, 0 });
    frametime_set_step(0.05f);
    // 40 frames make 2 s, rounded either way.
    for (int frame = 0; frame < 39; frame++) {
        splash_actor_update(splash);
        ASSERT_FALSE(Gone(243)) << frame;
    }
    EXPECT_FLOAT_EQ(splash->pitch, 90.0f);
    EXPECT_FALSE(splash->marker->slotWord & MARKER_COLLIDABLE);
    // The 40th frame lands on 2 s, where a sum of floats can fall just short; the 41st is past it
    // for certain.
    splash_actor_update(splash);
    splash_actor_update(splash);
    EXPECT_TRUE(Gone(243));
}

TEST_F(EffectActorsTest, ASpriteFlashPlaysTwelveFramesAndGoes) {
    const struct {
        const ActorDescriptor* kind;
        float scale;
    } cases[] = { { &gSharedKind78, 0.35f }, { &gSharedKind79, 0.4f } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        ActorRecord* flash = New(*c.kind, { 0, 1000, 0 });
        // Read while the flash still exists, since the id is needed to look for it after its
        // removal.
        const int32_t id = actor_id_of(flash);
        Prop* prop = flash->marker->prop;
        ASSERT_NE(prop, nullptr);
        sprite_flash_update(flash);
        EXPECT_FLOAT_EQ(flash->scale, c.scale);
        // The flash is lifted by 100 times its scale: 1035 for the first kind, 1040 for the
        // second.
        EXPECT_FLOAT_EQ(flash->position.y, 1000.0f + 100.0f * c.scale);
        EXPECT_FALSE(flash->marker->slotWord & MARKER_COLLIDABLE);
        // The low five bits of the prop's flags hold the sprite frame. One update has already run,
        // so this entry and the ten from the loop make eleven.
        std::vector<int32_t> frames = { prop->flags & 0x1F };
        for (int frame = 1; frame < 11; frame++) {
            sprite_flash_update(flash);
            frames.push_back(prop->flags & 0x1F);
        }
        EXPECT_EQ(frames, (std::vector<int32_t> { 1, 0, 1, 0, 2, 0, 2, 0, 3, 0, 4 }));
        ASSERT_FALSE(Gone(id));
        // The twelfth frame (0) is the last: the flash goes with it.
        sprite_flash_update(flash);
        EXPECT_TRUE(Gone(id));
    }
}

TEST_F(EffectActorsTest, ADripPlacedWithYaw180DripsInAboutHalfTheFramesWhileThePlayerIsNear) {
    // The yaw acts as a chance out of 360: 0 never drips, 180 drips in about 100 of 200 frames,
    // 360 in all 200. The player at 4999 counts as near despite a height of 9000, so only
    // horizontal distance matters, and 5000 is already too far.
    const struct {
        int32_t yaw;
        Vec3f player;
        int low, high;
    } cases[] = {
        { 0, { 0, 0, 0 }, 0, 0 },      { 180, { 0, 0, 0 }, 80, 120 },  { 180, { 4999, 9000, 0 }, 80, 120 },
        { 180, { 5000, 0, 0 }, 0, 0 }, { 360, { 0, 0, 0 }, 200, 200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.yaw);
        // The emitter count is the measure, so each case starts again from none.
        particle_emitters_free_all();
        particle_emitters_init();
        PlayerAt(c.player);
        ActorRecord* drip = New(gSharedKind852, { 0, 500, 0 }, c.yaw);
        for (int frame = 0; frame < 200; frame++) {
            drip_emitter_update(drip);
        }
        EXPECT_GE(particle_emitters_count(), c.low);
        EXPECT_LE(particle_emitters_count(), c.high);
        EXPECT_FALSE(drip->marker->slotWord & MARKER_COLLIDABLE);
        actor_remove(drip->marker);
    }
}

TEST_F(EffectActorsTest, ARippleBurstSpreadsItsCountOfRipplesWithTheTimingGiven) {
    const Vec3f at = { 10.0f, -40.0f, 20.0f };
    const RippleBurstTimes times = { { 0.2f, 0.3f }, { 2.0f, 2.5f } };
    fx_model1804_burst(&at, &times, 3);
    ASSERT_EQ(particle_emitters_count(), 1);
    const ParticleEmitter* e = particle_emitters_get(0);
    // One emitter carries the whole burst; the space between its two pointers is the number of
    // ripples.
    EXPECT_EQ(e->limit - e->begin, 3);
    EXPECT_FLOAT_EQ(e->position.x, 10.0f);
    EXPECT_FLOAT_EQ(e->position.y, -40.0f);
    EXPECT_FLOAT_EQ(e->position.z, 20.0f);
    EXPECT_FLOAT_EQ(e->interval[0], 0.2f);
    EXPECT_FLOAT_EQ(e->interval[1], 0.3f);
    EXPECT_FLOAT_EQ(e->lifetime[0], 2.0f);
    EXPECT_FLOAT_EQ(e->lifetime[1], 2.5f);
    // The drips' ripple: water colour, growing from 0.1 to 1..1.4, fading out from half.
    EXPECT_EQ(e->colour[0], 255);
    EXPECT_EQ(e->colour[2], 254);
    EXPECT_FLOAT_EQ(e->startScale[0], 0.1f);
    EXPECT_FLOAT_EQ(e->endScale[1], 1.4f);
    EXPECT_FLOAT_EQ(e->fadeOutStart, 0.5f);
    // Nothing to spread: no emitter.
    fx_model1804_burst(&at, &times, 0);
    fx_model1804_burst(&at, nullptr, 3);
    // Still the emitter of the first burst: a count of zero and missing times both add nothing.
    EXPECT_EQ(particle_emitters_count(), 1);
}

TEST_F(EffectActorsTest, TheVentKeepsOneEmitterAndBlowsOnlyNearThePlayer) {
    ActorRecord* vent = New(gSharedKind485, { 0, 0, 0 });
    PlayerAt({ 700.0f, 0.0f, 0.0f });
    for (int frame = 0; frame < 50; frame++) {
        vent_emitter_update(vent);
    }
    ASSERT_EQ(particle_emitters_count(), 1);
    auto* emitter = static_cast<ParticleEmitter*>(vent->emitters[0]);
    ASSERT_NE(emitter, nullptr);
    // Kept while empty: the emitter is not freed by the list.
    EXPECT_FALSE(emitter->flags & PARTICLE_EMITTER_AUTO_FREE);
    PlayerAt({ 500.0f, 0.0f, 0.0f });
    for (int frame = 0; frame < 50; frame++) {
        vent_emitter_update(vent);
    }
    EXPECT_EQ(particle_emitters_count(), 1);
    // The same pointer as before the player came near, so the emitter was reused and not swapped
    // for a new one.
    EXPECT_EQ(vent->emitters[0], emitter);
}

// The general map effect emitter with effect n, in front of a camera at the origin.
ActorRecord* MapEffect(int32_t n, float scale = 1.0f) {
    viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    // The frustum is worked out from the camera's position and rotation, so this comes after both
    // are set.
    viewport_update_frustum();
    const Vec3i at = { 0, 0, -500 };
    ActorRecord* actor = actor_new(&at, 0, &gSharedKind487, 0);
    // The effect number travels in the option word's radius field. OR-ing it in relies on that
    // field still being zero in a new actor.
    actor->optionWord |= static_cast<uint32_t>(n) << ACTOR_OPTION_RADIUS_SHIFT;
    actor->scale = scale;
    return actor;
}

TEST_F(EffectActorsTest, AOneShotMapEffectWaitsTenTimesItsScaleInSecondsThenPlaysOnceAndGoes) {
    ActorRecord* effect = MapEffect(2, 0.1f);
    // One second at 1/30 s a frame: gone on the 31st update at the latest.
    int frames = 0;
    // Looks before each update, so an effect that has gone is not updated again.
    while (!Gone(487) && frames < 40) {
        map_effect_update(effect);
        frames++;
    }
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 32);
    EXPECT_TRUE(Gone(487));
    EXPECT_EQ(particle_emitters_count(), 1);
    EXPECT_EQ(SoundCount(0x4CBC507C & 0x7FF), 1);
}

TEST_F(EffectActorsTest, AMapEffectOfAnUnknownNumberGoesAtOnce) {
    for (int32_t n : { 0, 1, 4, 99 }) {
        SCOPED_TRACE(n);
        ActorRecord* effect = MapEffect(n);
        map_effect_update(effect);
        // The lookup is by kind id, so each pass also depends on the earlier effects having been
        // removed.
        EXPECT_TRUE(Gone(487));
    }
    EXPECT_EQ(particle_emitters_count(), 0);
}

TEST_F(EffectActorsTest, AContinuousMapEffectPuffsByItsChanceWhileInView) {
    ActorRecord* effect = MapEffect(19);
    for (int frame = 0; frame < 200; frame++) {
        map_effect_update(effect);
    }
    EXPECT_FALSE(Gone(487));
    // The bounds lie around 80 puffs in 200 frames, a chance of about two in five, with room for
    // the random draws.
    EXPECT_GE(particle_emitters_count(), 60);
    EXPECT_LE(particle_emitters_count(), 100);

    // Behind the camera nothing is made.
    particle_emitters_free_all();
    particle_emitters_init();
    // The unrotated camera looks along negative z, so positive z is behind it.
    effect->position.z = 500.0f;
    for (int frame = 0; frame < 50; frame++) {
        map_effect_update(effect);
    }
    EXPECT_EQ(particle_emitters_count(), 0);
}

TEST_F(EffectActorsTest, ACutscenePropFollowsItsPathHiddenAndGoesAtItsEnd) {
    ActorRecord* prop = New(gSharedKind756, { 0, 0, 0 });
    // Set by hand so that the update can be seen to clear it.
    prop->marker->slotWord |= MARKER_COLLIDABLE;
    cutscene_prop_update(prop);
    EXPECT_FALSE(prop->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_FALSE(Gone(756));
    // Progress is written directly instead of travelling the path: 0.999 must keep the prop, and
    // exactly 1 removes it.
    prop->pathProgress = 0.999f;
    cutscene_prop_update(prop);
    EXPECT_FALSE(Gone(756));
    prop->pathProgress = 1.0f;
    cutscene_prop_update(prop);
    EXPECT_TRUE(Gone(756));
}

} // namespace

}  // namespace effect_actors_test
