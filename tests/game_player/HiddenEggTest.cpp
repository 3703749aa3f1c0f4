// A hidden-item egg in the running game: the player's touch bursts it in the colour of
// its variant, as the running romhack has set the egg colour table.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/fx/particle.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/zv/physics.h"
#include "core2/zv/playermodule.h"
#include "port/Romhack/HackRegistrations.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace hidden_egg_test {

namespace {

constexpr int32_t kEggKind = 1003;
constexpr int32_t kEggMarkerKind = 361;
// Drawn as a model (of the ids the sweeps test; the seams answer an empty one).
constexpr int32_t kEggModel = 900;
constexpr uint32_t kVariant = 2;

const ActorDescriptor kEggDescriptor = { kEggMarkerKind, kEggKind, kEggModel, 1, nullptr, nullptr,
                                         nullptr,        nullptr,  0,         0, 0.0f,    0 };

using Colour = std::array<int32_t, 4>;

void CollectColours(std::set<Colour>& seen) {
    for (int32_t i = 0; i < particle_emitters_count(); i++) {
        const ParticleEmitter* e = particle_emitters_get(i);
        seen.insert({ e->colour[0], e->colour[1], e->colour[2], e->alpha });
    }
}

TEST(HiddenEggTest, AFoundEggBurstsInTheColourTheHackGaveItsVariant) {
    qztest::GameLoopHarness game;
    qztest::Seams().kitMaps[31] = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    qztest::Seams().extraKinds = { { &kEggDescriptor, actor_new, 0 } };
    game.Boot();
    game.OnGameThread([] {
        Rimewhistle_Register();
        const Vec3f player = { 100.0f, 0.0f, 100.0f };
        player_pos_and_prev_set(&player);
        player_visible_set();
        camera_place_behind_player();
        const Vec3f at = { 100.0f, 40.0f, 110.0f };
        if (ActorRecord* egg = actor_spawn_at(kEggKind, &at, 0)) {
            egg->optionWord = kVariant << 23;
        }
    });
    ASSERT_TRUE(game.RunTurns(3));
    int32_t eggsLeft = -1;
    game.OnGameThread([&] { eggsLeft = actor_count_by_id(kEggKind); });
    // The four pairs go off over five and a half seconds.
    std::set<Colour> seen;
    for (int32_t turn = 0; turn < 400; turn++) {
        game.OnGameThread([&] { CollectColours(seen); });
        ASSERT_TRUE(game.RunTurns(1));
    }
    EXPECT_EQ(eggsLeft, 0);
    for (const int32_t alpha : { 170, 140, 110, 80 }) {
        EXPECT_TRUE(seen.count({ 159, 207, 255, alpha })) << alpha;
        EXPECT_TRUE(seen.count({ 255, 255, 255, alpha })) << alpha;
        EXPECT_FALSE(seen.count({ 80, 160, 255, alpha })) << alpha;
    }
}

} // namespace

}  // namespace hidden_egg_test
