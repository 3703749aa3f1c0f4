// The shared enemies met in the running game on a world-kit map: a player who walks
// into one is hurt (a health, the hurt state, thrown back from it), and a roll into it
// beats it (its hurt or defeat, and the items it drops).
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/actors.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int32_t kHurtState = 14;
constexpr int32_t kRollState = 49;
constexpr int32_t kStartHealth = 5;
constexpr Vec3f kPlayerAt = { 0.0f, 0.0f, 0.0f };

struct EnemyCase {
    const char* name;
    const ActorDescriptor* kind;
    // The spawn flags of a kind the kit map does not register itself (0: it does).
    uint32_t spawnFlags;
    // Where it stands beside the player, ahead along +z.
    float ahead;
    float height;
    // Its states once beaten by one roll (empty: none is checked), and how many actors
    // of its id are left then (a spinner splits in two).
    std::vector<int32_t> beaten;
    int32_t left;
    // Whether a touch hurts the player, and whether items are seen to fly out of it.
    bool hurts = true;
    bool drops = true;
};

void PrintTo(const EnemyCase& c, std::ostream* os) {
    *os << c.name;
}

ActorRecord* Enemy(const EnemyCase& c) {
    return actor_find_by_id(c.kind->actorId);
}

// The player in play at the point, standing and facing +z, with the camera behind it.
void PlacePlayer(const Vec3f& point) {
    movestate_set(1);
    player_pos_and_prev_set(&point);
    heading_set_target(0.0f);
    heading_snap_to_target();
    player_visible_set();
    camera_place_behind_player();
}

float Distance(const Vec3f& a, const Vec3f& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class EnemyTouchTest : public testing::TestWithParam<EnemyCase> {
  protected:
    void Boot() {
        const EnemyCase& c = GetParam();
        auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        map->Draw(c.kind->modelId);
        qztest::Seams().kitMaps[31] = map;
        if (c.spawnFlags != 0) {
            qztest::Seams().extraKinds = { { c.kind, actor_new, c.spawnFlags } };
        }
        game.Boot();
        game.OnGameThread([] {
            gamestate_item_set(ITEM_HEALTH_MAX, 8);
            gamestate_item_set(ITEM_HEALTH, kStartHealth);
            PlacePlayer(kPlayerAt);
        });
        ASSERT_TRUE(game.RunTurns(2));
    }

    // Spawns the enemy at the point and runs up to frames turns until the player is hurt.
    void WalkInto(const Vec3f& at, int frames) {
        const EnemyCase& c = GetParam();
        game.OnGameThread([this, &c, at] {
            actor_spawn_at(c.kind->actorId, &at, 180);
            startState = movestate_current();
            hurtable = player_state_interruptible() && player_hurt_immunity_get() != PLAYER_HURT_IMMUNE &&
                       !player_locked();
        });
        for (int frame = 0; frame < frames && !hurt; frame++) {
            ASSERT_TRUE(game.RunTurns(1));
            game.OnGameThread([this] {
                hurt = movestate_current() == kHurtState;
                health = gamestate_item_get(ITEM_HEALTH);
            });
        }
        // The hurt throws the player: a few frames on it is farther from the enemy.
        ASSERT_TRUE(game.RunTurns(8));
        game.OnGameThread([this, at] {
            Vec3f now;
            player_pos_get(&now);
            thrownBack = Distance(now, at) > Distance(kPlayerAt, at) + 20.0f;
        });
        ASSERT_TRUE(game.RunTurns(1));
    }

    // Once the hurt is over, the player rolls into the enemy from 200 behind it.
    void RollInto(int frames) {
        const EnemyCase& c = GetParam();
        for (int wait = 0; wait < 120 && state != 1; wait++) {
            game.OnGameThread([this] { state = movestate_current(); });
            ASSERT_TRUE(game.RunTurns(1));
        }
        game.OnGameThread([this, &c] {
            ActorRecord* enemy = Enemy(c);
            ASSERT_NE(enemy, nullptr);
            before = actor_array_count();
            PlacePlayer({ enemy->position.x, 0.0f, enemy->position.z - 200.0f });
            movestate_set(kRollState);
        });
        for (int frame = 0; frame < frames; frame++) {
            ASSERT_TRUE(game.RunTurns(1));
            game.OnGameThread([this, &c] {
                ActorRecord* enemy = Enemy(c);
                enemyState = enemy != nullptr ? actor_state_get(enemy) : -1;
                left = actor_count_by_id(c.kind->actorId);
                after = actor_array_count();
            });
        }
        ASSERT_TRUE(game.RunTurns(1));
    }

    qztest::GameLoopHarness game;
    bool hurt = false;
    int32_t startState = -1;
    bool hurtable = false;
    int32_t health = -1;
    bool thrownBack = false;
    int32_t state = -1;
    int32_t enemyState = -1;
    int32_t left = -1;
    int32_t before = 0;
    int32_t after = 0;
};

TEST_P(EnemyTouchTest, WalkingIntoItHurtsAndARollBeatsIt) {
    const EnemyCase& c = GetParam();
    Boot();
    WalkInto({ kPlayerAt.x, kPlayerAt.y + c.height, kPlayerAt.z + c.ahead }, 90);
    EXPECT_TRUE(hurtable) << "state " << startState;
    EXPECT_EQ(hurt, c.hurts);
    EXPECT_EQ(health, c.hurts ? kStartHealth - 1 : kStartHealth);
    EXPECT_EQ(thrownBack, c.hurts);
    RollInto(20);
    if (!c.beaten.empty()) {
        EXPECT_NE(std::find(c.beaten.begin(), c.beaten.end(), enemyState), c.beaten.end())
            << "state " << enemyState;
    }
    EXPECT_EQ(left, c.left);
    // Items fly out of it: more actors than before, the beaten one's leaving counted.
    if (c.drops) {
        EXPECT_GT(after - c.left, before - 1) << "the blow drops items";
    }
}

INSTANTIATE_TEST_SUITE_P(Families, EnemyTouchTest,
                         testing::Values(EnemyCase { "Sleeper", &gSharedKind199, 0x2010001, 40.0f, 0.0f, { 6, 7 }, 1, true, false },
                                         EnemyCase { "Spinner", &gSharedKind928, 0, 40.0f, 0.0f, {}, 2 },
                                         // The hive hurts nobody; broken, it leaves two things.
                                         EnemyCase { "Hive", &gSharedKind18, 0, 40.0f, 0.0f, { 2 }, 1, false }),
                         [](const testing::TestParamInfo<EnemyCase>& info) { return std::string(info.param.name); });

// A thrower throws at a player it faces 1000 away only once it has been seen: drawn
// with a model the renderer draws, it is; with the empty model, never.
class ThrowerSightTest : public testing::TestWithParam<bool> {};

TEST_P(ThrowerSightTest, AThrowerThrowsOnceSeen) {
    const bool drawn = GetParam();
    constexpr int32_t kProjectileId = 0x125;
    qztest::GameLoopHarness game;
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    if (drawn) {
        map->Draw(gSharedKind292.modelId);
    }
    qztest::Seams().kitMaps[31] = map;
    qztest::Seams().extraKinds = { { &gSharedKind292, actor_new, 0x2000460 } };
    game.Boot();
    game.OnGameThread([] {
        PlacePlayer(kPlayerAt);
        const Vec3f at = { kPlayerAt.x, kPlayerAt.y, kPlayerAt.z + 1000.0f };
        actor_spawn_at(gSharedKind292.actorId, &at, 0);
    });
    bool seen = false;
    int32_t thrown = 0;
    for (int frame = 0; frame < 300 && thrown == 0; frame++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([&] {
            const ActorRecord* thrower = actor_find_by_id(gSharedKind292.actorId);
            seen = seen || (thrower != nullptr && (thrower->marker->kindWord & MARKER_SEEN) != 0);
            // The most in flight at once: a projectile may be gone by the next look.
            thrown = std::max(thrown, actor_count_by_id(kProjectileId));
        });
    }
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_EQ(seen, drawn);
    EXPECT_EQ(thrown > 0, drawn);
}

INSTANTIATE_TEST_SUITE_P(Models, ThrowerSightTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Drawn" : "Empty"; });

} // namespace
