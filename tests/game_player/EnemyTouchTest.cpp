// The shared enemies met in the running game on a world-kit map: a player who walks
// into one is hurt (a health, the hurt state, thrown back from it), and a roll into it
// beats it (its hurt or defeat, and the items it drops).
#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/abilityprogress.h"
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

namespace enemy_touch_test {

namespace {

constexpr int32_t kHurtState = 14;
// Hurt under water (water mode 2).
constexpr int32_t kUnderWaterHurtState = 127;
constexpr int32_t kRollState = 49;
// The controller's full throw on each axis and its dead zone.
constexpr int32_t kThrowX = 59;
constexpr int32_t kThrowY = 61;
constexpr int32_t kDeadZone = 7;
// The player backs off this far before a roll, runs at the enemy for at most the frames
// and presses B within the reach (a roll carries some 450).
constexpr float kRunUp = 350.0f;
constexpr int32_t kRunUpFrames = 90;
constexpr float kRollReach = 250.0f;
// A player meeting an enemy that comes at him runs this many frames, enough for running
// speed, and rolls once it is this near.
constexpr int32_t kRunFrames = 6;
constexpr float kMeetReach = 300.0f;
constexpr int32_t kStartHealth = 5;
constexpr Vec3f kPlayerAt = { 0.0f, 0.0f, 0.0f };
// The items a beaten enemy drops.
constexpr int32_t kDroppedItemId = 0x50;
// The state of an enemy that is gone, and one not looked at yet.
constexpr int32_t kGone = -1;
constexpr int32_t kNotSeen = -2;
// A count of enemies left that the case leaves unchecked (one that fades away).
constexpr int32_t kUnchecked = -1;

struct EnemyCase {
    const char* name;
    const ActorDescriptor* kind;
    // Where it stands beside the player, ahead along +z.
    float ahead;
    float height;
    // Its states once beaten by its blows (kGone: removed), and how many actors of its
    // id are left then (a spinner splits in two).
    std::vector<int32_t> beaten;
    int32_t left;
    // Whether a touch hurts the player, and whether the dropped items fly out of it.
    bool hurts = true;
    bool drops = true;
    // The rolls it takes to beat it, and the radius of the volume it lives in (0: none).
    int32_t blows = 1;
    int32_t volume = 0;
    // A flyer is rolled into once it comes down this low (above the floor).
    float reachable = 1000.0f;
    // The state in which it comes at the player (a diver's run, a lunge): it strikes a
    // player who runs at it before, so he waits for it and meets it with the roll then.
    // 0: rolled into at will.
    int32_t strikesIn = 0;
    // Whether it flies at the player (it is met once it moves).
    bool flies = false;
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

// Boots into water 800 deep over the whole map, with the kind's model drawn and a volume
// of radius around at for it to live in.
void BootInWater(qztest::GameLoopHarness& game, const ActorDescriptor& kind, Vec3i at, int32_t radius) {
    auto map = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -2, -2 }, Vec3i { 1, 0, 1 });
    map->Floor(-2000, -2000, 2000, 2000, -800).Water(-2000, -2000, 2000, 2000, 0).Draw(kind.modelId);
    map->Volume(1, at, radius);
    qztest::Seams().kitMaps[31] = map;
    game.Boot();
}

class EnemyTouchTest : public testing::TestWithParam<EnemyCase> {
  protected:
    void Boot() {
        const EnemyCase& c = GetParam();
        auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
        map->Draw(c.kind->modelId);
        if (c.volume != 0) {
            map->Volume(1, { 0, 0, 0 }, c.volume);
        }
        qztest::Seams().kitMaps[31] = map;
        game.Boot();
        game.OnGameThread([] {
            gamestate_item_set(ITEM_HEALTH_MAX, 8);
            gamestate_item_set(ITEM_HEALTH, kStartHealth);
            // A player who has been taught the roll.
            ability_learned_mask_set(0xFFFFFFFFu);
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
        game.OnGameThread([this, &c, at] {
            Vec3f now;
            player_pos_get(&now);
            const ActorRecord* enemy = Enemy(c);
            const Vec3f from = enemy != nullptr ? enemy->position : at;
            thrownBack = Distance(now, from) > Distance(kPlayerAt, from) + 20.0f;
        });
        ASSERT_TRUE(game.RunTurns(1));
    }

    bool Beaten(const EnemyCase& c) const {
        return std::find(c.beaten.begin(), c.beaten.end(), enemyState) != c.beaten.end();
    }

    // The stick pushed fully toward a world yaw, relative to the camera's view.
    void Stick(float yaw, uint16_t buttons) {
        const float screen = (yaw - viewport_yaw_get() - 90.0f) * static_cast<float>(M_PI) / 180.0f;
        game.deck->SetPad(0, buttons, Axis(std::cos(screen), kThrowX), Axis(std::sin(screen), kThrowY));
    }

    static int8_t Axis(float deflection, int32_t maximum) {
        const float raw = static_cast<float>(kDeadZone) + std::fabs(deflection) * static_cast<float>(maximum - kDeadZone);
        return static_cast<int8_t>(std::lround(deflection < 0.0f ? -raw : raw));
    }

    // Backs off from the enemy with the pad, and waits for a flyer to come down again.
    void PadRollApproach() {
        const EnemyCase& c = GetParam();
        // Backs off, away from it.
        bool away = false;
        for (int frame = 0; frame < 120 && !away; frame++) {
            game.OnGameThread([this, &c, &away] {
                const ActorRecord* enemy = Enemy(c);
                ASSERT_NE(enemy, nullptr);
                Vec3f at;
                player_pos_get(&at);
                away = Distance(at, enemy->position) >= kRunUp;
                Stick(vec3f_yaw_to(&enemy->position, &at), 0);
            });
            ASSERT_TRUE(game.RunTurns(1));
        }
        ASSERT_TRUE(away) << "backed off from it";
        // A flyer is run at once it is down within reach again.
        bool low = false;
        for (int wait = 0; wait < 600 && !low; wait++) {
            game.OnGameThread([&c, &low] {
                const ActorRecord* enemy = Enemy(c);
                low = enemy == nullptr || enemy->position.y <= c.reachable;
            });
            ASSERT_TRUE(game.RunTurns(1));
        }
    }

    // Once the player stands again (and a flyer has come down within reach), it backs
    // off from the enemy and runs at it with the pad, B once near at running speed: a
    // roll into it, until the enemy is beaten or has taken all the blows it should take.
    void RollInto(int frames) {
        const EnemyCase& c = GetParam();
        for (int blow = 0; blow < c.blows && !Beaten(c); blow++) {
            state = -1;
            bool low = false;
            for (int wait = 0; wait < 600 && (state != 1 || !low); wait++) {
                game.OnGameThread([this, &c, &low] {
                    state = movestate_current();
                    const ActorRecord* enemy = Enemy(c);
                    low = enemy == nullptr || enemy->position.y <= c.reachable;
                });
                ASSERT_TRUE(game.RunTurns(1));
            }
            int32_t pressedAt = -1;
            PadRollApproach();
            // Runs at it, rolls once near, and lets the roll play out for frames.
            for (int frame = 0; pressedAt < 0 ? frame < kRunUpFrames : frame < pressedAt + frames; frame++) {
                game.OnGameThread([this, &c, &pressedAt, frame] {
                    const ActorRecord* enemy = Enemy(c);
                    Vec3f at;
                    player_pos_get(&at);
                    const Vec3f to = enemy != nullptr ? enemy->position : at;
                    if (pressedAt < 0 && frame >= 10 && Distance(at, to) < kRollReach) {
                        pressedAt = frame;
                    }
                    const bool press = pressedAt >= 0 && frame < pressedAt + 3;
                    Stick(enemy != nullptr ? vec3f_yaw_to(&at, &to) : player_facing_get(), press ? PAD_BIT_B : 0);
                });
                ASSERT_TRUE(game.RunTurns(1));
                Observe(c);
            }
            game.deck->SetPad(0, 0);
        }
        ASSERT_TRUE(game.RunTurns(1));
    }

    // Notes after a turn whether the player rolled and what became of the enemy.
    void Observe(const EnemyCase& c) {
        game.OnGameThread([this, &c] {
            rolled = rolled || movestate_current() == kRollState;
            const ActorRecord* enemy = Enemy(c);
            enemyState = enemy != nullptr ? actor_state_get(enemy) : kGone;
            left = actor_count_by_id(c.kind->actorId);
            dropped = std::max(dropped, actor_count_by_id(kDroppedItemId));
        });
    }

    // The player waits where he stands until the enemy comes at him (in its state
    // strikesIn, on its way: a diver flying, a lunger in its lunge), then runs at it and
    // rolls once near; after a roll or a hurt he waits again, until it is beaten or the
    // frames run out.
    void MeetWithRolls(int frames) {
        const EnemyCase& c = GetParam();
        int32_t run = 0;
        int32_t pressed = 0;
        Vec3f last = {};
        for (int frame = 0; frame < frames && !Beaten(c); frame++) {
            game.OnGameThread([this, &c, &run, &pressed, &last] {
                const ActorRecord* enemy = Enemy(c);
                const int32_t state = movestate_current();
                const bool free = state >= 1 && state <= 4;
                const bool coming = enemy != nullptr && actor_state_get(enemy) == c.strikesIn &&
                                    (run > 0 || !c.flies || enemy->position.y != last.y);
                last = enemy != nullptr ? enemy->position : last;
                if (!free || !coming) {
                    run = 0;
                    pressed = 0;
                    game.deck->SetPad(0, 0);
                    return;
                }
                Vec3f at;
                player_pos_get(&at);
                // B once near at running speed, held for a few frames.
                const bool near = run >= kRunFrames && Distance(at, enemy->position) < kMeetReach;
                pressed = near || (pressed > 0 && pressed < 3) ? pressed + 1 : 0;
                Stick(vec3f_yaw_to(&at, &enemy->position), pressed > 0 ? PAD_BIT_B : 0);
                run++;
            });
            ASSERT_TRUE(game.RunTurns(1));
            Observe(c);
        }
        game.deck->SetPad(0, 0);
        ASSERT_TRUE(game.RunTurns(1));
    }

    qztest::GameLoopHarness game;
    bool hurt = false;
    int32_t startState = -1;
    bool hurtable = false;
    int32_t health = -1;
    bool thrownBack = false;
    int32_t state = -1;
    int32_t enemyState = kNotSeen;
    int32_t left = -1;
    int32_t dropped = 0;
    bool rolled = false;
};

TEST_P(EnemyTouchTest, WalkingIntoItHurtsAndARollBeatsIt) {
    const EnemyCase& c = GetParam();
    Boot();
    WalkInto({ kPlayerAt.x, kPlayerAt.y + c.height, kPlayerAt.z + c.ahead }, 150);
    EXPECT_TRUE(hurtable) << "state " << startState;
    EXPECT_EQ(hurt, c.hurts);
    EXPECT_EQ(health, c.hurts ? kStartHealth - 1 : kStartHealth);
    EXPECT_EQ(thrownBack, c.hurts);
    if (c.strikesIn != 0) {
        MeetWithRolls(900);
    } else {
        RollInto(30);
    }
    EXPECT_TRUE(rolled) << "B at running speed rolls";
    EXPECT_TRUE(Beaten(c)) << "state " << enemyState;
    if (c.left != kUnchecked) {
        EXPECT_EQ(left, c.left);
    }
    EXPECT_EQ(dropped > 0, c.drops) << "the blow that beats it makes items fly out";
}

INSTANTIATE_TEST_SUITE_P(
    Families, EnemyTouchTest,
    testing::Values(
        // The sleeper: a first blow stuns it, a second breaks it.
        EnemyCase { "Sleeper", &gSharedKind199, 40.0f, 0.0f, { 7 }, 1, true, true, 2 },
        // The spinner splits: its two children wait, or appear to the player near them.
        EnemyCase { "Spinner", &gSharedKind928, 40.0f, 0.0f, { 1, 2 }, 2 },
        // The hive hurts nobody; broken, it leaves things of its own.
        EnemyCase { "Hive", &gSharedKind18, 40.0f, 0.0f, { 2 }, 1, false, false },
        // The hoverer comes down to the player's height as it follows; one roll stuns it
        // and then bursts it, and it fades away.
        EnemyCase { "Hoverer", &gSharedKind202, 300.0f, 0.0f, { 6, kGone }, kUnchecked, true, true, 2 },
        EnemyCase { "Thrower", &gSharedKind292, 40.0f, 0.0f, { kGone }, 0 },
        // The darters dive at the player: a roll meets the dive and knocks one down, and
        // it vanishes.
        EnemyCase { "DarterA", &gSharedKind308, 400.0f, 100.0f, { 6, 7, kGone }, kUnchecked, true, true,
                    1, 500, 1000.0f, 3, true },
        EnemyCase { "DarterB", &gSharedKind896, 400.0f, 100.0f, { 6, 7, kGone }, kUnchecked, true, true,
                    1, 500, 1000.0f, 3, true },
        // The pop-up attacker hurts at the end of its lunge; a roll into it early in the
        // lunge knocks it out.
        EnemyCase { "PopUp", &gSharedKind671, 100.0f, 0.0f, { 5, 6 }, 1, true, true, 1, 0, 1000.0f, 4 },
        // The hopper flees a first blow; a second defeats it.
        EnemyCase { "Hopper", &gSharedKind315, 300.0f, 0.0f, { 8, kGone }, kUnchecked, true, true, 2,
                    500 },
        // A herd member charges a near player; a first blow stuns it, a second defeats it
        // and it leaves an item.
        EnemyCase { "HerdMember", &gSharedKind103, 300.0f, 0.0f, { kGone }, 0, true, true, 2 },
        // The grazer bursts at a blow, and its shock bundle flies out.
        EnemyCase { "Grazer", &gSharedKind5, 40.0f, 0.0f, { kGone }, 0 },
        // The beast charges a near player; the third roll knocks it over (each rebounds
        // the player), and it lies.
        EnemyCase { "Beast", &gSharedKind4, 300.0f, 0.0f, { 13, 14 }, 1, true, false, 3, 1500 },
        // The lurker springs out at a near player and is touchable only then; a blow
        // defeats it and it is gone for good.
        EnemyCase { "Lurker", &gSharedKind460, 40.0f, 0.0f, { 5, 6 }, 1, true, true, 1, 0, 1000.0f, 4 }),
    [](const testing::TestParamInfo<EnemyCase>& info) { return std::string(info.param.name); });

// The lurking swimmer waits in the water at its home and goes down for a player who swims
// well below it, keeping near the player's height: its touch hurts the player under water
// and makes it pause.
TEST(LurkingSwimmerTouchTest, ItDivesAtAPlayerSwimmingBelowAndHurtsIt) {
    constexpr int32_t kDiveAbility = 15;
    constexpr int32_t kTreadingWater = 45;
    constexpr int32_t kDivingDown = 48;
    // Ahead of the player, where his dive carries him down to the floor.
    constexpr Vec3f kSwimmerAt = { 0.0f, -300.0f, 800.0f };
    constexpr float kDeep = -600.0f;
    qztest::GameLoopHarness game;
    BootInWater(game, gSharedKind355, { 0, -300, 600 }, 500);
    // The player drops into the water and treads it at the surface.
    int32_t state = -1;
    game.OnGameThread([&] {
        ability_set_optional_event(kDiveAbility, 1, 0);
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, kStartHealth);
        PlacePlayer({ 0.0f, -70.0f, 0.0f });
        actor_spawn_at(gSharedKind355.actorId, &kSwimmerAt, 180);
    });
    for (int frame = 0; frame < 120 && state != kTreadingWater; frame++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([&] { state = movestate_current(); });
    }
    ASSERT_EQ(state, kTreadingWater);
    // B dives; held on, it strokes, the stick pushed forward tipping him nose down,
    // until he is deep, where he glides, until the swimmer's touch hurts him.
    bool dived = false;
    Vec3f at = { 0.0f, 0.0f, 0.0f };
    int32_t health = kStartHealth;
    for (int frame = 0; frame < 400 && health == kStartHealth; frame++) {
        if (at.y > kDeep) {
            game.deck->SetPad(0, PAD_BIT_B, 0, frame < 10 ? 0 : kThrowY);
        } else {
            game.deck->SetPad(0, 0);
        }
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([&] {
            state = movestate_current();
            dived = dived || state == kDivingDown;
            health = gamestate_item_get(ITEM_HEALTH);
            player_pos_get(&at);
        });
    }
    game.deck->SetPad(0, 0);
    // Touched, it pauses for 0.8 s: a few frames on it has not moved.
    Vec3f touchedAt = {};
    Vec3f later = {};
    game.OnGameThread([&] { touchedAt = actor_find_by_id(gSharedKind355.actorId)->position; });
    ASSERT_TRUE(game.RunTurns(10));
    game.OnGameThread([&] { later = actor_find_by_id(gSharedKind355.actorId)->position; });
    ASSERT_TRUE(game.RunTurns(1));
    EXPECT_TRUE(dived);
    EXPECT_LE(at.y, kSwimmerAt.y - 90.0f) << "hurt well below its home";
    EXPECT_EQ(health, kStartHealth - 1);
    EXPECT_EQ(state, kUnderWaterHurtState);
    EXPECT_LT(touchedAt.y, kSwimmerAt.y) << "it went down for the player";
    EXPECT_EQ(later.x, touchedAt.x);
    EXPECT_EQ(later.y, touchedAt.y);
    EXPECT_EQ(later.z, touchedAt.z);
}

// The small swimming creature chases a player swimming by in its water; its touch makes
// it turn and flee, and it leaves him alone awhile (no touch row hurts him).
TEST(SwimmingCreatureTouchTest, ItChasesASwimmingPlayerAndFleesOnceItTouchesHim) {
    constexpr int32_t kTreadingWater = 45;
    constexpr int32_t kFleeTurn = 3;
    constexpr int32_t kChaseTurn = 4;
    constexpr int32_t kChase = 5;
    constexpr int32_t kClose = 6;
    static constexpr Vec3f kCreatureAt = { 0.0f, -150.0f, 400.0f };
    qztest::GameLoopHarness game;
    BootInWater(game, gSharedKind10, { 0, -300, 200 }, 900);
    game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, kStartHealth);
        PlacePlayer({ 0.0f, -70.0f, 0.0f });
        actor_spawn_at(gSharedKind10.actorId, &kCreatureAt, 180);
    });
    int32_t state = -1;
    int32_t player = -1;
    const auto look = [&] {
        const ActorRecord* creature = actor_find_by_id(gSharedKind10.actorId);
        state = creature != nullptr ? actor_state_get(creature) : -1;
        player = movestate_current();
    };
    bool chased = false;
    bool fled = false;
    for (int frame = 0; frame < 900 && !fled; frame++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread(look);
        chased = chased || state == kChase || state == kClose;
        fled = chased && state == kFleeTurn;
    }
    ASSERT_TRUE(chased) << "state " << state << ", player " << player;
    ASSERT_TRUE(fled) << "state " << state;
    EXPECT_EQ(player, kTreadingWater);
    bool again = false;
    for (int frame = 0; frame < 100 && !again; frame++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread(look);
        again = state == kChaseTurn;
    }
    EXPECT_FALSE(again) << "it leaves the player alone awhile";
    int32_t health = 0;
    game.OnGameThread([&] { health = gamestate_item_get(ITEM_HEALTH); });
    EXPECT_EQ(health, kStartHealth);
}

// An air bubble rising from the floor under a player treading water reaches him and is
// taken at the touch, well before its ten seconds are out.
TEST(AirBubbleTouchTest, ABubbleRisingIntoAPlayerIsTakenAtTheTouch) {
    constexpr int32_t kTreadingWater = 45;
    constexpr int32_t kLifetimeFrames = 300;
    static constexpr Vec3f kBubbleAt = { 0.0f, -700.0f, 0.0f };
    qztest::GameLoopHarness game;
    BootInWater(game, gSharedKind231, { 0, -300, 0 }, 900);
    int32_t state = -1;
    game.OnGameThread([] { PlacePlayer({ 0.0f, -70.0f, 0.0f }); });
    for (int frame = 0; frame < 120 && state != kTreadingWater; frame++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([&] { state = movestate_current(); });
    }
    ASSERT_EQ(state, kTreadingWater);
    game.OnGameThread([] { actor_spawn_at(gSharedKind231.actorId, &kBubbleAt, 0); });
    bool present = true;
    int32_t frames = 0;
    for (; frames < kLifetimeFrames && present; frames++) {
        ASSERT_TRUE(game.RunTurns(1));
        game.OnGameThread([&] {
            const ActorRecord* bubble = actor_find_by_id(gSharedKind231.actorId);
            present = bubble != nullptr && !actor_removal_pending(bubble);
        });
    }
    EXPECT_FALSE(present);
    EXPECT_LT(frames, kLifetimeFrames - 60) << "taken at the touch, not gone at the end of its time";
}

// Under water the player has no attack: the lurking swimmer falls to the player's eggs,
// shot from where it waits. One egg knocks it out and it dies where it lands.
TEST(LurkingSwimmerTouchTest, AnEggKnocksItOut) {
    constexpr int32_t kEggAbility = 6;
    constexpr int32_t kKnockedOut = 7;
    constexpr int32_t kDying = 8;
    static constexpr Vec3f kSwimmerAt = { 0.0f, 0.0f, 250.0f };
    qztest::GameLoopHarness game;
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
    // The player enters at the point, facing +z.
    map->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    map->Draw(gSharedKind355.modelId);
    qztest::Seams().kitMaps[31] = map;
    game.Boot();
    game.OnGameThread([] {
        ability_set_optional_event(kEggAbility, 1, 0);
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 10);
        actor_spawn_at(gSharedKind355.actorId, &kSwimmerAt, 180);
    });
    ASSERT_TRUE(game.RunTurns(2));
    int32_t state = 0;
    bool knockedOut = false;
    // Crouched (Z held), the player shoots eggs forward with C-up until one knocks it out.
    for (int frame = 0; frame < 300 && state != kDying; frame++) {
        const bool shoot = !knockedOut && frame >= 8 && frame % 20 < 2;
        game.deck->SetPad(0, knockedOut ? 0 : PAD_BIT_Z | (shoot ? PAD_BIT_C_UP : 0));
        game.OnGameThread([&] {
            const ActorRecord* swimmer = actor_find_by_id(gSharedKind355.actorId);
            state = swimmer != nullptr ? actor_state_get(swimmer) : 0;
            knockedOut = knockedOut || state == kKnockedOut;
        });
        ASSERT_TRUE(game.RunTurns(1));
    }
    EXPECT_TRUE(knockedOut);
    EXPECT_EQ(state, kDying) << "it dies where it lands";
    int32_t eggsLeft = 0;
    game.OnGameThread([&] { eggsLeft = gamestate_item_get(ITEM_EGGS); });
    EXPECT_GE(eggsLeft, 7) << "one shot's eggs at most";
}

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

}  // namespace enemy_touch_test
