#pragma once
// The creatures' tests: the actor fixture with the game's random generator seeded,
// frames of 1/30 s, the player standing at the origin and the sound log emptied; the
// particle emitters a test left (a defeat's bursts) end with it.
#include "ActorFixture.h"
#include "SoundLog.h"

#include "core1/math_trig.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/particle.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/zv/physics.h"

namespace qztest {

class CreatureTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        rand_seed_reset();
        math_asin_table_init();
        frametime_set_step(1.0f / 30.0f);
        PlayerAt({ 0.0f, 0.0f, 0.0f });
        SoundLog().clear();
    }
    void TearDown() override {
        PlayerAt({ 0.0f, 0.0f, 0.0f });
        frametime_reset();
        particle_emitters_free_all();
        ActorTest::TearDown();
    }
    static void PlayerAt(Vec3f at) { player_pos_set(&at); }
    static ActorRecord* New(const ActorDescriptor& kind, Vec3i at, int32_t yaw = 0) {
        return actor_new(&at, yaw, &kind, 0);
    }
    static void PhaseSet(ActorRecord* actor, float phase) {
        ASSERT_NE(actor->animator, nullptr);
        anim_controller_phase_set(actor->animator, phase);
    }
};

} // namespace qztest
