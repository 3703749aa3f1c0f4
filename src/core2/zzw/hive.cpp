// The hive of the bees Droniel: the summer hive's breakable door, the controller that
// holds puzzle piece 76 before the camera and runs the mini-game (bees rise out of the
// floor and dive at the player, at most 3 alive and 10 in all; ten kills win), inside
// the quiz board game as well, and the wandering bees of the spring and autumn hives.
#include "core2/zzw/wood.h"
#include "core2/zzw/wood_internal.h"

#include "core1/math_scalar.h"
#include "core1/music.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/spawnqueue.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <cmath>
#include <cstddef>

using namespace wood;

namespace {

constexpr int32_t kHeldPieceActor = 70;
constexpr int32_t kController = 665;
constexpr int32_t kBee = 667;
constexpr int32_t kPiece = 76;
constexpr int32_t kHiveMap = 90;
constexpr int32_t kDoorBroken = 16;
constexpr int32_t kInQuiz = 2;
constexpr int32_t kQuizRun = 3;
constexpr int32_t kQuizWon = 5;
constexpr int32_t kSeenRules = 181;
constexpr int32_t kMostAlive = 3;
constexpr int32_t kKillsToWin = 10;
constexpr int32_t kCountdown = 0;
constexpr int32_t kTimedEvent = 6;
// Taken off the height of both the controller and the piece in the quiz, so the two keep their
// relative height.
constexpr float kQuizLowering = 300.0f;

enum GameState { kWaiting = 1, kAsking = 2, kPlaying = 3, kWon = 4 };
enum BeeState { kRisingBee = 1, kDiving = 2, kBounced = 3, kFalling = 4, kLanded = 5, kBeeGone = 6, kLeft = 7 };

// Lives in the controller actor's local block through GameOf, so it must fit there; the assertion
// below covers alignment only. held has three meanings: 1 is not looked up yet, null is no piece
// to hold, anything else is the piece's marker.
struct Game {
    ActorMarker* held; // 1 until looked up
    int32_t alive;
    int32_t killed;
    float timer;
};
static_assert(offsetof(ActorRecord, local) % alignof(Game) == 0, "the controller's block is aligned");

// direction is fixed when a dive or fall begins, not updated in flight. speed restarts from zero
// at each BeeEnter, while topSpeed is set once, when the bee finds its controller.
struct Bee {
    uint32_t slot;
    ActorMarker* controller;
    Vec3f direction;
    float topSpeed;
    float speed;
};
static_assert(offsetof(ActorRecord, local) % alignof(Bee) == 0, "the bee's block is aligned");

struct Wanderer {
    uint32_t slot;
    const struct WanderRow* row;
    float speed;
    Vec3f target;
    Vec3f velocity;
};

// mapFlag records that the bee's greeting has been dealt with on that map. A piece number other
// than 0 withholds the text once that piece is collected.
struct WanderRow {
    int32_t map;
    int32_t mapFlag;
    int32_t piece; // 0: none
    int32_t text;
};

// The row with map 0 ends the table and must stay last: the search in droniel_wander_update stops
// there, and a bee on an unlisted map then flies without speaking.
const WanderRow kWanderRows[] = { { 91, 7, 76, 3297 }, { 92, 8, 0, 3301 }, { 0, 0, 0, 0 } };

Game& GameOf(ActorRecord* actor) {
    return *reinterpret_cast<Game*>(actor->local);
}

Bee& BeeOf(ActorRecord* actor) {
    return *reinterpret_cast<Bee*>(actor->local);
}

Wanderer& WandererOf(ActorRecord* actor) {
    return *reinterpret_cast<Wanderer*>(actor->local);
}

// Not a real address, so test held against this value as well as null before passing it to
// marker_get_actor.
ActorMarker* const kToLookUp = reinterpret_cast<ActorMarker*>(1);

bool InQuiz() {
    return flags_global_get(kInQuiz);
}

float Length(const Vec3f& v) {
    return sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The unit vector from a to b; straight down when they coincide.
Vec3f Toward(const Vec3f& a, const Vec3f& b) {
    const Vec3f d = { b.x - a.x, b.y - a.y, b.z - a.z };
    const float length = Length(d);
    // The zero-length case avoids a division by zero and still gives a bee a direction to move in.
    return length > 0.0f ? Vec3f { d.x / length, d.y / length, d.z / length } : Vec3f { 0.0f, -1.0f, 0.0f };
}

void GameEnter(ActorRecord* game, int32_t state);

void GameDialogClosed(ActorMarker* marker, int32_t, int8_t) {
    if (ActorRecord* game = marker_get_actor(marker)) {
        GameEnter(game, kPlaying);
    }
}

void RewardShown(uint64_t word) {
    ActorRecord* game = marker_get_actor(reinterpret_cast<ActorMarker*>(word));
    if (game == nullptr) {
        return;
    }
    // Sets the whole alpha field of the controller. This runs two seconds after the win, together
    // with the camera change.
    game->fadeWord |= ACTOR_ALPHA_MASK << ACTOR_ALPHA_SHIFT;
    Game& g = GameOf(game);
    if (g.held != nullptr && g.held != kToLookUp) {
        if (ActorRecord* piece = marker_get_actor(g.held)) {
            // LookUpPiece made the piece untouchable for the length of the game; from here on the
            // player can collide with it.
            Collidable(piece, true);
        }
    }
    music_track_play(61, 28000);
}

void GameEnter(ActorRecord* game, int32_t state) {
    Game& g = GameOf(game);
    g.timer = 0.0f;
    switch (state) {
        case kAsking:
            // flags_global_set_old sets the flag and returns its former value. On a repeat visit a
            // different text is shown and play starts without waiting for it to close; the return
            // keeps the StateSet below from putting the state back to kAsking. On the first visit
            // GameDialogClosed starts play.
            if (flags_global_set_old(kSeenRules, 1)) {
                dialog_start(3299, 4, nullptr, nullptr, nullptr, nullptr);
                GameEnter(game, kPlaying);
                return;
            }
            dialog_start(3298, 4, nullptr, game->marker, GameDialogClosed, nullptr);
            break;
        case kPlaying:
            // The first bee is due a tenth of a second after play starts; later ones follow at the
            // random interval set in hive_game_update.
            g.timer = 0.1f;
            music_main_fade(0, 4000);
            music_track_play(75, 30000);
            break;
        case kWon:
            if (InQuiz()) {
                // A quiz win is reported through global flags alone. The break skips the dialog,
                // the music and the camera work but still reaches StateSet, so no more bees spawn.
                gamestate_item_set(kTimedEvent, 0);
                flags_global_set(kQuizRun, 0);
                flags_global_set(kQuizWon, 1);
                break;
            }
            dialog_start(3300, 4, nullptr, nullptr, nullptr, nullptr);
            music_main_fade(32767, 400);
            music_track_fade_to(75, 0, 400);
            music_track_release(75);
            music_track_play(45, 28000);
            // The win scene runs on delays: control is locked now, the camera changes and the
            // reward is shown at 2 s, and at 4 s the camera is reset and control returns. The lock
            // and its release have to stay paired.
            delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
            delay_static_camera(2.0f, 4);
            delay_call_1(2.0f, RewardShown, reinterpret_cast<uintptr_t>(game->marker));
            delay_camera_reset(4.0f);
            delay_player_control(4.0f, PLAYER_CONTROL_POP_LOCK);
            break;
        default:
            break;
    }
    StateSet(game, state);
}

void SpawnBee(ActorRecord* game) {
    Vec3f player;
    player_pos_get(&player);
    Vec3f at = game->position;
    // Looks for a spot at least 400 from the controller, far enough from the player and in view at
    // floor height. The first ten draws ask for 500 from the player, the next ten for 200. If all
    // twenty fail, the last spot drawn is used as it is, so a bee is queued in any case.
    for (int32_t draw = 0; draw < 20; draw++) {
        at = { rand_range(-500.0f, 500.0f), -100.0f, rand_range(-500.0f, 900.0f) };
        const Vec3f fromGame = { at.x - game->position.x, at.y - game->position.y, at.z - game->position.z };
        if (Length(fromGame) < 400.0f) {
            continue;
        }
        const Vec3f fromPlayer = { at.x - player.x, at.y - player.y, at.z - player.z };
        const float spacing = draw < 10 ? 500.0f : 200.0f;
        if (Length(fromPlayer) >= spacing && viewport_xyz_in_frustum(at.x, 0.0f, at.z)) {
            break;
        }
    }
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(kBee), spawnqueue_float_word(at.x),
                    spawnqueue_float_word(at.y), spawnqueue_float_word(at.z));
    // Counted when queued, not when the bee first updates, so the cap of three also covers bees
    // still waiting to appear.
    GameOf(game).alive++;
}

void LookUpPiece(ActorRecord* game) {
    Game& g = GameOf(game);
    ActorRecord* piece = actor_find_by_id(kHeldPieceActor);
    if (InQuiz()) {
        // Null replaces the value 1, so the lookup runs only once and HoldPiece leaves the quiz's
        // piece where it is.
        g.held = nullptr;
        if (piece != nullptr) {
            Collidable(piece, false);
            piece->position.y -= kQuizLowering;
        }
        return;
    }
    if (piece != nullptr) {
        g.held = piece->marker;
        Collidable(piece, false);
        // Only an uncollected piece keeps the controller alive outside the quiz. If the piece was
        // collected or its actor is not found, the controller removes itself and no game can
        // start.
        if (!puzzlepiece_is_collected(kPiece)) {
            return;
        }
        actor_remove(piece->marker);
    }
    actor_remove(game->marker);
}

void HoldPiece(ActorRecord* game) {
    Game& g = GameOf(game);
    if (g.held == nullptr || g.held == kToLookUp) {
        return;
    }
    ActorRecord* piece = marker_get_actor(g.held);
    if (piece == nullptr) {
        return;
    }
    Vec3f camera;
    viewport_position_get(&camera);
    // Height is ignored, so the piece moves only sideways toward the camera. With the camera 300
    // away in x and 400 in z, the length is 500 and the piece sits 12 and 16 from the controller.
    // With the camera straight above or below, it stays at the controller's position.
    Vec3f toward = { camera.x - game->position.x, 0.0f, camera.z - game->position.z };
    const float length = Length(toward);
    piece->position = game->position;
    if (length > 0.0f) {
        piece->position.x += toward.x / length * 20.0f;
        piece->position.z += toward.z / length * 20.0f;
    }
}

// ---- Bees ----

void BeeFree(ActorRecord* bee) {
    creature::SlotRelease(bee);
}

void BeeEnter(ActorRecord* bee, int32_t state);

// A bee still in flight (rising, diving or bounced) takes a touch or a strike; one
// already struck is out of the game, so a second touch or strike in the same pass
// neither counts it twice nor sends it off the arena as a bee that got away.
bool InFlight(const ActorRecord* bee) {
    // The range test depends on the order of BeeState: rising, diving and bounced must stay next
    // to each other.
    return bee != nullptr && State(bee) >= kRisingBee && State(bee) <= kBounced;
}

void BeeTouched(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* bee = marker_get_actor(marker);
    if (InFlight(bee)) {
        BeeEnter(bee, kBounced);
    }
}

void BeeStruck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* bee = marker_get_actor(marker);
    if (InFlight(bee)) {
        BeeEnter(bee, kFalling);
    }
}

void HitSound(ActorRecord* bee) {
    // The last word packs two distances, 500 in the low half and 3000 in the high half, the same
    // pair given to the delayed sounds in BeeEnter.
    sfx_play_packed_at(creature::Packed(31, 32192 / 32, static_cast<uint32_t>(1.1994f * 1023.0f)), &bee->position,
                       500u | (3000u << 16));
}

void BeeEnter(ActorRecord* bee, int32_t state) {
    Bee& b = BeeOf(bee);
    // Every state entered here starts from rest. The first rise needs a starting speed, which is
    // why hive_bee_update sets that state directly instead of calling this.
    b.speed = 0.0f;
    Vec3f player;
    player_pos_get(&player);
    const Vec3f raised = { player.x, player.y + 50.0f, player.z };
    switch (state) {
        case kDiving:
            Anim(bee, 368, 0.1f, 0.65f);
            // Aimed once, at a point 50 above the player's position. The bee does not turn during
            // the dive, so a player who moves away can dodge it.
            b.direction = Toward(bee->position, raised);
            break;
        case kBounced:
            HitSound(bee);
            delay_sfx_at(rand_range(0.1f, 0.4f), 1020, rand_range(0.95f, 1.1f), 32000, &bee->position, 500.0f,
                         3000.0f);
            Collidable(bee, false);
            break;
        case kFalling:
            Anim(bee, 369, 0.1f, 0.2f);
            HitSound(bee);
            delay_sfx_at(0.1f, 102, rand_range(1.6f, 1.7f), 32000, &bee->position, 500.0f, 3000.0f);
            // The kill counts at the strike, not at the landing, so the tenth strike wins while
            // that bee is still falling. kBeeGone therefore does no counting of its own.
            hive_game_bee_killed(b.controller);
            Collidable(bee, false);
            // Points from the player to the bee, so the bee is knocked away. BeeStep uses only x
            // and z of it while falling.
            b.direction = Toward(raised, bee->position);
            break;
        case kLanded:
            SoundAt(bee, 10, rand_range(0.85f, 0.95f), 18000, 500.0f, 3000.0f);
            Anim(bee, 370, 0.0f, 1.0f, SKEL_ANIM_ONCE);
            break;
        case kBeeGone:
            actor_remove(bee->marker);
            break;
        case kLeft:
            // Gives up the bee's place among the living without a kill, so the controller can send
            // a replacement.
            hive_game_bee_gone(b.controller);
            actor_remove(bee->marker);
            break;
        default:
            break;
    }
    // Also runs after a removal; hive_bee_update reads the resulting kBeeGone or kLeft to stop
    // working on the bee.
    StateSet(bee, state);
}

bool InArena(const Vec3f& p) {
    // Diving and bounced bees are checked against this box. A dive that misses usually leaves
    // through the bottom at -100, and a bounced bee, which only climbs, through the top at 1300.
    return p.x >= -1500.0f && p.x <= 1500.0f && p.y >= -100.0f && p.y <= 1300.0f && p.z >= -1200.0f &&
           p.z <= 2000.0f;
}

void Buzz(ActorRecord* bee, float low, float high, float volume) {
    const uint8_t slot = creature::Slot(bee);
    // TakeBuzz stores 0 when no sound slot was free; such a bee flies without a buzz.
    if (slot == 0) {
        return;
    }
    sfx_slot_pitch_step_toward(slot, low, high, 0.05f);
    sfx_slot_set_distances(slot, 500.0f, 1500.0f);
    sfx_slot_set_position(slot, &bee->position);
    sfx_slot_play(slot);
    sfx_slot_set_volume(slot, static_cast<int32_t>(volume));
}

void TakeBuzz(ActorRecord* bee) {
    const uint8_t slot = sfx_slot_alloc_sound(1018, 2);
    if (slot != 0) {
        sfx_slot_set_pitch(slot, 0.9f);
        sfx_slot_set_volume(slot, 0);
    }
    creature::SlotSet(bee, slot);
    // Ties the slot's release to the marker being freed, so the individual removal paths need not
    // release it.
    marker_free_callback_set(bee->marker, BeeFree);
}

void BeeStep(ActorRecord* bee, float dt) {
    Bee& b = BeeOf(bee);
    switch (State(bee)) {
        case kRisingBee: {
            const float before = bee->position.y;
            bee->position.x += 0.1f * dt;
            bee->position.y += b.speed * dt;
            // True only in the step that crosses floor level, so the sound plays once as the bee
            // comes up from -100.
            if (before < 0.0f && bee->position.y >= 0.0f) {
                SoundAt(bee, 10, rand_range(1.0f, 1.1f), 18000, 500.0f, 3000.0f);
            }
            bee->yaw += 360.0f * PlayerSide(bee) * dt;
            // Above 150 the bee brakes by 2000 a second. From 800 that takes 0.4 s and about 160
            // units more, so the dive begins at a height of roughly 310.
            if (bee->position.y > 150.0f) {
                b.speed -= 2000.0f * dt;
                if (b.speed < 0.0f) {
                    BeeEnter(bee, kDiving);
                }
            }
            break;
        }
        case kDiving:
            if (b.speed < b.topSpeed) {
                // Reaches top speed in about a quarter of a second, whatever that speed is. The
                // test comes before the addition, so the last step can overshoot slightly.
                b.speed += 4.0f * b.topSpeed * dt;
            }
            bee->position.x += b.direction.x * b.speed * dt;
            bee->position.y += b.direction.y * b.speed * dt;
            bee->position.z += b.direction.z * b.speed * dt;
            if (!InArena(bee->position)) {
                BeeEnter(bee, kLeft);
            }
            break;
        case kBounced:
            // Only the height changes: the bee accelerates straight up from rest until it leaves
            // the arena.
            bee->position.y += b.speed * dt;
            if (b.speed < b.topSpeed) {
                b.speed += 2000.0f * dt;
            }
            if (!InArena(bee->position)) {
                BeeEnter(bee, kLeft);
            }
            break;
        case kFalling:
            bee->position.x += b.direction.x * 1000.0f * dt;
            bee->position.z += b.direction.z * 1000.0f * dt;
            bee->position.y -= b.speed * dt;
            if (b.speed < b.topSpeed) {
                b.speed += 1000.0f * dt;
            }
            // Clamped to the floor so that the sinking in kLanded starts from zero: 200 units at
            // 300 a second, about two thirds of a second before the bee is removed.
            if (bee->position.y <= 0.0f) {
                bee->position.y = 0.0f;
                BeeEnter(bee, kLanded);
            }
            break;
        case kLanded:
            bee->position.y -= 300.0f * dt;
            if (bee->position.y < -200.0f) {
                BeeEnter(bee, kBeeGone);
            }
            break;
        default:
            break;
    }
}

void WanderTarget(ActorRecord* bee) {
    Wanderer& w = WandererOf(bee);
    if (AnimId(bee) != 367) {
        Anim(bee, 367, 0.1f, 0.65f);
    }
    // Up to ten draws for a target more than 800 away; if none qualifies, the last one is kept.
    // The drawn speed is at least 500, which droniel_wander_update relies on when it divides by
    // it.
    for (int32_t draw = 0; draw < 10; draw++) {
        w.target = { rand_range(-500.0f, 500.0f), rand_range(400.0f, 900.0f), rand_range(-400.0f, 700.0f) };
        const Vec3f d = { w.target.x - bee->position.x, w.target.y - bee->position.y, w.target.z - bee->position.z };
        if (Length(d) > 800.0f) {
            break;
        }
    }
    w.speed = rand_range(500.0f, 1000.0f);
    StateSet(bee, 1);
}

} // namespace

void hive_game_bee_gone(ActorMarker* controller) {
    if (ActorRecord* game = controller != nullptr ? marker_get_actor(controller) : nullptr) {
        GameOf(game).alive--;
    }
}

void hive_game_bee_killed(ActorMarker* controller) {
    ActorRecord* game = controller != nullptr ? marker_get_actor(controller) : nullptr;
    if (game == nullptr) {
        return;
    }
    Game& g = GameOf(game);
    g.alive--;
    g.killed++;
    // The state test lets the win happen only during play, and GameEnter then leaves kPlaying, so
    // it cannot fire twice.
    if (g.killed == kKillsToWin && State(game) == kPlaying) {
        GameEnter(game, kWon);
    }
}

void hive_game_progress_get(ActorMarker* controller, int32_t* killed, int32_t* target) {
    ActorRecord* game = controller != nullptr ? marker_get_actor(controller) : nullptr;
    *killed = game != nullptr ? GameOf(game).killed : 0;
    *target = kKillsToWin;
}

void hive_door_struck(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* door = marker_get_actor(marker);
    // State 1 is set by hive_door_update, so a strike before the door's first update does nothing.
    if (door == nullptr || State(door) != 1 || Map() != kSummer) {
        return;
    }
    sfx_play_packed_at(creature::Packed(47, 1000, 1023), &door->position, 500u | (3000u << 16));
    flags_level_set(kDoorBroken, 1);
    actor_remove(door->marker);
}

void hive_door_update(ActorRecord* door) {
    if (!FirstFrame(door)) {
        return;
    }
    PropActive(door, true);
    door->marker->collision2 = hive_door_struck;
    StateSet(door, 1);
    // The level flag outlives the door actor: a door created again after being broken removes
    // itself on its first update.
    if (flags_level_get(kDoorBroken)) {
        actor_remove(door->marker);
    }
}

void hive_game_update(ActorRecord* game) {
    Game& g = GameOf(game);
    if (FirstFrame(game)) {
        PropActive(game, true);
        g = { kToLookUp, 0, 0, 0.0f };
        if (InQuiz()) {
            game->position.y -= kQuizLowering;
        }
        StateSet(game, kWaiting);
        return;
    }
    // Waits for the second update, since the first one returns after setup. LookUpPiece may remove
    // the controller, so nothing more is done with it in this update.
    if (g.held == kToLookUp) {
        LookUpPiece(game);
        return;
    }
    HoldPiece(game);
    if (State(game) == kPlaying && timer_countdown_step(&g.timer, frametime_delta())) {
        // Living bees count as possible kills, so no more are sent than can still be needed. With
        // 8 killed and 2 alive the sum is 10 and nothing spawns; if one of them gets away it is 9
        // and another follows. The timer restarts either way.
        if (g.alive < kMostAlive && g.alive + g.killed < kKillsToWin) {
            SpawnBee(game);
        }
        g.timer = rand_range(0.5f, 1.0f);
    }
    switch (State(game)) {
        case kWaiting:
            if (InQuiz()) {
                // In the quiz the run flag starts play, with no question and no distance test.
                // Outside it the player must be on the hive map, within 300 of the controller and
                // in transformation 1.
                if (flags_global_get(kQuizRun)) {
                    gamestate_item_set(kTimedEvent, 1);
                    gamestate_item_set(kCountdown, 1799);
                    GameEnter(game, kPlaying);
                }
            } else if (g.held != nullptr && Map() == kHiveMap && actor_player_within(game, 300.0f) &&
                       player_transform_get() == 1) {
                GameEnter(game, kAsking);
            }
            break;
        case kPlaying:
            // The countdown ran out while play was still on, so the run is recorded as not won.
            if (InQuiz() && gamestate_item_get(kCountdown) == 0) {
                gamestate_item_set(kTimedEvent, 0);
                flags_global_set(kQuizRun, 0);
                flags_global_set(kQuizWon, 0);
            }
            break;
        default:
            break;
    }
}

void hive_bee_update(ActorRecord* bee) {
    Bee& b = BeeOf(bee);
    if (FirstFrame(bee)) {
        TakeBuzz(bee);
        b.controller = nullptr;
        b.topSpeed = 1000.0f;
        bee->marker->collision0 = BeeTouched;
        bee->marker->collision2 = BeeStruck;
        Anim(bee, 367, 0.0f, 0.65f);
        StateSet(bee, kRisingBee);
        // Must come after the setup above, and goes with a plain StateSet because BeeEnter would
        // zero the speed.
        b.speed = 800.0f;
    }
    if (b.controller == nullptr) {
        ActorRecord* game = actor_find_by_id(kController);
        // Without a controller there is no game to count the bee, so it goes without touching any
        // tally.
        if (game == nullptr) {
            actor_remove(bee->marker);
            return;
        }
        b.controller = game->marker;
        // Later bees are faster: 1000 with no kills, 1400 after four, 1900 after nine. The value
        // is read once, so kills made during a bee's life do not speed it up.
        b.topSpeed = static_cast<float>(GameOf(game).killed) / 10.0f * 1000.0f + 1000.0f;
    }
    BeeStep(bee, frametime_delta());
    // The step may have removed the bee, in which case its sound slot must not be driven any more.
    if (State(bee) >= kBeeGone) {
        return;
    }
    const bool diving = State(bee) == kDiving;
    // Volume follows speed: a bee rising at 800 with a top speed of 1000 gets 8000, and a landed
    // one gets 0.
    Buzz(bee, diving ? 1.0f : 0.8f, diving ? 1.1f : 0.9f, b.speed / b.topSpeed * 10000.0f);
}

void droniel_wander_update(ActorRecord* bee) {
    Wanderer& w = WandererOf(bee);
    const float dt = frametime_delta();
    if (FirstFrame(bee)) {
        TakeBuzz(bee);
        w.row = kWanderRows;
        while (w.row->map != 0 && w.row->map != Map()) {
            w.row++;
        }
        w.velocity = { 0.0f, 0.0f, 0.0f };
        WanderTarget(bee);
    }
    const Vec3f to = { w.target.x - bee->position.x, w.target.y - bee->position.y, w.target.z - bee->position.z };
    const float distance = Length(to);
    if (distance > 0.0f) {
        // Dividing by distance makes the force depend on w.speed alone. At speed 600 and distance
        // 1000 the pull is 1.2 and the force 1200; inside 500 the force is 4800, which turns the
        // bee in to its target instead of letting it circle.
        const float pull = (distance < 500.0f ? 8.0f : 2.0f) * w.speed / distance;
        const Vec3f force = { to.x * pull, to.y * pull, to.z * pull };
        bee->position.x += w.velocity.x * dt + force.x * dt * dt;
        bee->position.y += w.velocity.y * dt + force.y * dt * dt;
        bee->position.z += w.velocity.z * dt + force.z * dt * dt;
        w.velocity = { w.velocity.x + force.x * dt, w.velocity.y + force.y * dt, w.velocity.z + force.z * dt };
        const float speed = Length(w.velocity);
        // Scales the velocity back to the chosen speed but keeps its direction, since the force
        // would otherwise build it up without limit.
        if (speed > w.speed) {
            const float scale = w.speed / speed;
            w.velocity = { w.velocity.x * scale, w.velocity.y * scale, w.velocity.z * scale };
        }
    }
    float side = 0.0f;
    float forward = 0.0f;
    float flat = 0.0f;
    vec3f_relative_heading(&bee->position, bee->yaw - 90.0f, &w.target, &flat, &forward, &side);
    bee->yaw += 140.0f * side * dt;
    if (distance < 100.0f) {
        WanderTarget(bee);
    }
    Buzz(bee, 0.8f, 0.9f, Length(w.velocity) / w.speed * 8000.0f + 2000.0f);
    Vec3f player;
    player_pos_get(&player);
    // Runs once per map, when the player is past z -600. The flag is set even when the text is
    // withheld because the piece is already collected, so the test is not repeated.
    if (w.row->map != 0 && !flags_map_get(w.row->mapFlag) && player.z > -600.0f) {
        if (w.row->piece == 0 || !puzzlepiece_is_collected(w.row->piece)) {
            dialog_start(w.row->text, 4, nullptr, nullptr, nullptr, nullptr);
        }
        flags_map_set(w.row->mapFlag, 1);
    }
}
