// The beaver's boulder, pounded with the pad, bursts into six tinted rock chunks that
// drift up and grow, and thirty grains of dust that spin and fall about it.
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/fx/particle.h"

#include <gtest/gtest.h>

#include <vector>

namespace wood_boulder_dust_test {

namespace {

constexpr int32_t kBoulder = 684;
constexpr Vec3f kBoulderAt = { 0.0f, 0.0f, 0.0f };

// Gathers the emitters by index into a fresh list, so a count taken before the pound can be set
// against one taken after it.
std::vector<ParticleEmitter*> Emitters() {
    std::vector<ParticleEmitter*> emitters;
    for (int32_t n = 0; n < particle_emitters_count(); n++) {
        emitters.push_back(particle_emitters_get(n));
    }
    return emitters;
}

// Counts the slots between begin and limit, filled or not, so it tells emitters apart by the size
// they were made with.
int32_t Room(const ParticleEmitter* emitter) {
    return static_cast<int32_t>(emitter->limit - emitter->begin);
}

// Counts only the filled slots: end stands one past the last particle in use, and equals begin
// when there is none.
int32_t Live(const ParticleEmitter* emitter) {
    return static_cast<int32_t>(emitter->end - emitter->begin);
}

TEST(WoodBoulderDustTest, APoundedBoulderBurstsIntoChunksAndDust) {
    auto kit = woodtest::Wide(Vec3i { 0, 0, 250 });
    kit->Spawn(kBoulder, { 0, 0, 0 });
    worldtest::WorldRun world(kit, woodtest::kAutumn);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(5));
    const size_t before = Emitters().size();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 90.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Idle(15));
    ASSERT_TRUE(pad.Pound());
    // A single frame passes before the particles are read, far less than the shortest lifetime
    // accepted below (3), so both bursts should still be full.
    ASSERT_TRUE(world.Step());
    ASSERT_EQ(actor_find_by_id(kBoulder), nullptr) << "the pound broke it";

    const ParticleEmitter* chunks = nullptr;
    const ParticleEmitter* dust = nullptr;
    // Emitters carry no name here, so each is picked by its capacity plus one trait: the tint for
    // the chunks, the downward pull for the dust. If several match, the last one wins; if none
    // does, the pointer stays null and the assertions below stop the test before it is read.
    world.game.OnGameThread([&] {
        for (const ParticleEmitter* emitter : Emitters()) {
            if (Room(emitter) == 6 && emitter->colour[0] == 222 && emitter->colour[1] == 167 &&
                emitter->colour[2] == 113) {
                chunks = emitter;
            } else if (Room(emitter) == 30 && emitter->acceleration[1] == -800.0f) {
                dust = emitter;
            }
        }
    });
    // A lower bound, since other effects may add emitters of their own.
    EXPECT_GE(Emitters().size(), before + 2);
    ASSERT_NE(chunks, nullptr) << "no emitter of six rock-tinted chunks";
    ASSERT_NE(dust, nullptr) << "no emitter of thirty falling grains";
    EXPECT_EQ(Live(chunks), 6);
    EXPECT_EQ(Live(dust), 30);
    for (const Particle* p = chunks->begin; p != chunks->end; p++) {
        EXPECT_GE(p->startScale, 1.0f);
        EXPECT_LE(p->startScale, 2.0f);
        EXPECT_GE(p->velocity.y, 50.0f) << "chunks drift up";
        EXPECT_GE(p->lifetime, 3.0f);
        EXPECT_LE(p->lifetime, 4.0f);
        // With the foot at 0, this accepts heights from 99 up: 100, less 1 of slack.
        EXPECT_GE(p->position.y, kBoulderAt.y + 100.0f - 1.0f) << "from above the boulder's foot";
    }
    for (const Particle* p = dust->begin; p != dust->end; p++) {
        EXPECT_EQ(p->acceleration.y, -800.0f) << "grains fall";
        EXPECT_NEAR(p->lifetime, 10.0f, 0.01f);
        EXPECT_GE(p->startScale, 0.05f);
        EXPECT_LE(p->startScale, 0.3f);
        EXPECT_GE(p->spin.x, -600.0f);
        EXPECT_LE(p->spin.x, 600.0f);
    }
}

} // namespace

}  // namespace wood_boulder_dust_test
