// The ape Tamkoo in his tree: he throws oranges at the player, beats his chest, and
// counts the hits he takes once the player has entered his arena; the third counted
// hit defeats him and he hands over puzzle piece 10. A player on his perch gets an
// orange back for each hit owed.
#include "core2/zm/mountain.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "core1/init.h"

namespace {

// The order matters: TooFar tests the range kThrowing to kThrowingBack, the numbers index
// kTamkooAnims, and tamkoo_orange.cpp keeps its own copy of kDefeated as 3.
enum State {
    kIdle = 1,
    kHurt = 2,
    kDefeated = 3,
    kThrowing = 4,
    kChestBeating = 5,
    kRearing = 6,
    kThrowingBack = 7,
    kDefeat = 8,
};

// Local words.
enum Local {
    // The throw point fills words 0 to 2 and the arena centre words 4 to 6, as x, y and z, so
    // neither range may be given to another value.
    kThrowPoint = 0,
    kHittable = 3,
    kArenaCentre = 4,
    kArenaRadius = 7,
    kTimer = 8,
    kPieceCountdown = 9,
    kHits = 10,
    kThrowsOwed = 11,
};

constexpr int32_t kMap = 2;
constexpr int32_t kOrangeId = 20;
constexpr int32_t kArenaNode = 336;
constexpr int32_t kCarriedOrangeKind = 54;
constexpr int32_t kPiece = 10;
constexpr int32_t kFlagArenaEntered = 10;
constexpr int32_t kFlagParade = 31;
constexpr int32_t kHitsToDefeat = 3;
constexpr int32_t kMaxThrowsOwed = 10;
constexpr int32_t kDialogArena = 2871;
constexpr int32_t kDialogDefeat = 2872;
constexpr int32_t kDialogFirstHit = 2873;
constexpr int32_t kDialogGreeting = 2876;
constexpr int32_t kDialogGreetingTermite = 2878;
// The greetings 2876 and 2878 are not listed, so he may throw while one is open. 2875 is the last
// tile's dialog, started in tamkoo_orange.cpp.
constexpr int32_t kBusyDialogs[] = { 2871, 2872, 2875, 2885, 2897 };
constexpr int32_t kTermite = 2;
constexpr int32_t kThrowNode = 5;

constexpr uint32_t kInitialised = 0x400u;
constexpr uint32_t kGreeted = 0x80u;
constexpr uint32_t kArenaTold = 0x100u;
constexpr uint32_t kHitFlashLow = 0x80000000u;
constexpr uint16_t kPropActive = 0x1000u;
constexpr int32_t kForward = 1;
constexpr int32_t kBackward = 0;

// Views a local word as an integer in place. The timer goes through creature::LocalFloat instead,
// and a word has to keep to one of the two views.
int32_t& Word(ActorRecord* actor, int32_t word) {
    return *reinterpret_cast<int32_t*>(&actor->local[word]);
}

bool DialogBusy() {
    const int32_t open = dialog_current_id();
    for (const int32_t id : kBusyDialogs) {
        if (open == id) {
            return true;
        }
    }
    return flags_global_get(kFlagParade);
}

void Grunt() {
    // The frame test passes once in 16 frames and the roll then succeeds 15% of the time, so a
    // grunt comes about every 107 frames on average.
    if (game_frame_count() % 16 == 11 && rand_unit() > 0.85f && !dialog_is_open()) {
        sfx_play_id_pitch(rand_unit() < 0.5f ? 34 : 35, 1.0f);
    }
}

void FacePlayer(ActorRecord* actor) {
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    actor_yaw_approach(actor, 3.0f);
}

// The perch is a fixed column around x -5011, z 5029, 230 units in radius and from 300 to 600 in
// height. It counts only while throws are owed; once the debt is paid, a player standing there is
// an ordinary target again.
bool PlayerOnPerch(ActorRecord* actor) {
    if (map_current_id() != kMap || Word(actor, kThrowsOwed) == 0) {
        return false;
    }
    Vec3f player;
    player_pos_get(&player);
    const float dx = player.x + 5011.0f;
    const float dz = player.z - 5029.0f;
    return player.y >= 300.0f && player.y <= 600.0f && dx * dx + dz * dz < 230.0f * 230.0f;
}

// Measured on x and z alone, so height does not matter; the stored y of the centre is not used.
bool PlayerInArena(ActorRecord* actor) {
    return actor_player_within_xz(Word(actor, kArenaCentre), Word(actor, kArenaCentre + 2),
                                  Word(actor, kArenaRadius));
}

void Play(ActorRecord* actor, int32_t state, float phase = 0.0f, int32_t direction = kForward) {
    actor_state_play_at(actor, state, phase, direction);
}

void FirstFrame(ActorRecord* actor) {
    actor->miscWord |= kHitFlashLow;
    actor->optionWord |= kInitialised;
    // He starts open to a hit. From here on tamkoo_struck clears this word and only certain states
    // in ByState set it again.
    Word(actor, kHittable) = 1;
    creature::LocalFloatSet(actor, kTimer, 0.0f);
    Word(actor, kPieceCountdown) = 0;
    if (const NodeProp* node = nodeprop_find_near_actor(kArenaNode, actor)) {
        Vec3i centre;
        nodeprop_position_to_vec3i(node, &centre);
        Word(actor, kArenaCentre) = centre.x;
        Word(actor, kArenaCentre + 1) = centre.y;
        Word(actor, kArenaCentre + 2) = centre.z;
        Word(actor, kArenaRadius) = nodeprop_radius_get(node);
    }
}

// Leaves the piece's marker on the ape as his partner. The ape travels as a marker, and his record
// is looked up at the moment of the call.
void PieceSpawned(ActorRecord* piece, void* apeMarker) {
    marker_get_actor(static_cast<ActorMarker*>(apeMarker))->partnerMarker = piece->marker;
}

void SpawnPiece(uintptr_t apeMarker) {
    auto* marker = reinterpret_cast<ActorMarker*>(apeMarker);
    const ActorRecord* ape = marker_get_actor(marker);
    bundle_set_angle(0.0f);
    const Vec3f at = { ape->position.x, ape->position.y + 60.0f, ape->position.z };
    fx_piece_spawn_with_callback(kPiece, &at, PieceSpawned, marker);
}

void DefeatDialogClosed(ActorMarker* speaker, int32_t textId, int8_t answer) {
    (void)textId;
    (void)answer;
    // tamkoo_update counts this down and queues the piece on the ninth update.
    Word(marker_get_actor(speaker), kPieceCountdown) = 9;
    delay_static_camera(0.0f, 17);
    delay_camera_reset(3.2f);
    // Gives back the control that tamkoo_struck locked when the third hit landed.
    delay_player_control(3.2f, PLAYER_CONTROL_POP_LOCK);
}

// Frames until an orange thrown with vertical speed v from height h falls through
// the player's height; the speed falls by 5 a frame, so the count is bounded.
int32_t FramesToFall(float h, float v, float playerY) {
    int32_t n = 0;
    // The speed drops before the height moves, the same order tamkoo_orange_update uses, so the
    // count matches the real flight. From height 100 at speed 30 towards a player at 100, the
    // eleventh step is back at 100 and the twelfth at 70, giving 12.
    while (!(h < playerY && v < 0.0f) && n < 100000) {
        v -= 5.0f;
        h += v;
        n++;
    }
    // At least 1, because Throw divides by the result.
    return n > 0 ? n : 1;
}

void Throw(uintptr_t apeMarker) {
    auto* marker = reinterpret_cast<ActorMarker*>(apeMarker);
    ActorRecord* ape = marker_get_actor(marker);
    // Read when the queued call runs, not when Release queued it, so the state at that moment
    // decides between a return throw and an attack.
    const bool back = actor_state_get(ape) == kThrowingBack;
    // Each return throw pays off one hit, and ByState keeps him in kThrowingBack until the debt is
    // 0: two owed hits mean two oranges.
    if (back && Word(ape, kThrowsOwed) > 0) {
        Word(ape, kThrowsOwed)--;
    }
    creature::LocalFloatSet(ape, kTimer, 2.0f);
    const Vec3i from = { Word(ape, kThrowPoint), Word(ape, kThrowPoint + 1), Word(ape, kThrowPoint + 2) };
    ActorRecord* orange = actor_spawn_at_int(kOrangeId, &from, static_cast<int32_t>(ape->yaw));
    if (orange == nullptr) {
        return;
    }
    // The record is fetched again through the marker, so nothing below relies on the pointer taken
    // before the spawn.
    ape = marker_get_actor(marker);
    Vec3f player;
    player_pos_get(&player);
    // x and z hold the whole distance for now and become speeds when divided by the frame count
    // below; y is already a launch speed, lower for a return throw.
    Vec3f v = { player.x - orange->position.x, back ? 30.0f : 60.0f, player.z - orange->position.z };
    Vec3i apeAt;
    marker_position_get(marker, &apeAt);
    const float dx = player.x - static_cast<float>(apeAt.x);
    const float dz = player.z - static_cast<float>(apeAt.z);
    // Within 200 units on the ground the aim is spoiled: each offset is stretched 2.4 to 4.4
    // times, with a random sign, and the orange goes up at 108 to 132.
    if (dx * dx + dz * dz < 40000.0f) {
        v.x *= rand_range(2.4f, 4.4f) * (rand_unit() < 0.5f ? 1.0f : -1.0f);
        v.z *= rand_range(2.4f, 4.4f) * (rand_unit() < 0.5f ? 1.0f : -1.0f);
        v.y = 60.0f * rand_range(1.8f, 2.2f);
    }
    // The orange is aimed at where the player stands now and does not home in. Thrown at 60 from
    // the player's own height it needs 24 frames, so a player 480 units away along x gives an x
    // speed of 20.
    const auto n = static_cast<float>(FramesToFall(orange->position.y, v.y, player.y));
    v.x /= n;
    v.z /= n;
    orange->velocity = v;
}

// Step 6: far from the player the ape rests; the hurt and defeat states go on.
bool TooFar(ActorRecord* actor) {
    if (actor_player_within_active(actor, 2100.0f)) {
        return false;
    }
    const int32_t state = actor_state_get(actor);
    // The defeat has to play out at any distance: its last frame opens the dialog whose closing
    // returns control to the player.
    if (state == kHurt || state == kDefeat) {
        return false;
    }
    if (state >= kThrowing && state <= kThrowingBack) {
        actor_anim_mode_loop(actor);
        Play(actor, kIdle, 0.76f);
    }
    return true;
}

void Idle(ActorRecord* actor, bool far) {
    actor_anim_mode_loop(actor);
    FacePlayer(actor);
    Grunt();
    // At two points of the cycle there is a 20% chance to reverse the playback, which keeps the
    // idle from looking regular.
    if ((actor_anim_crossed(actor, 0.0f) || actor_anim_crossed(actor, 0.45f)) && rand_unit() < 0.2f &&
        actor->animator != nullptr) {
        anim_controller_direction_set(actor->animator, anim_controller_direction_get(actor->animator) ? 0 : 1);
    }
    if (actor_anim_crossed(actor, 0.66f)) {
        actor_state_play_at_chance(actor, kRearing, 0.0f, kForward, 0.38f);
    }
    const bool onPerch = PlayerOnPerch(actor);
    const bool moving = player_movement_class() != 1;
    // This test and the next come after the rearing roll, so a throw replaces a rear chosen in the
    // same update. They exclude each other through onPerch. Between 1000 and 2100 units he stays
    // active but does not start an attack.
    if (!far && moving && !onPerch && delaycall_queue_empty() && !PlayerInArena(actor) && !DialogBusy()) {
        Play(actor, kThrowing);
    }
    if (moving && onPerch && Word(actor, kHits) != 0 && !DialogBusy()) {
        Play(actor, kThrowingBack);
    }
}

void ByState(ActorRecord* actor, bool far) {
    switch (actor_state_get(actor)) {
        case kIdle:
            Idle(actor, far);
            break;
        // The hittable word stays 0 through this state and back into idle. He has to rear, beat
        // his chest or finish his return throws before another hit can land.
        case kHurt:
            actor_anim_mode_once(actor);
            if (actor_anim_crossed(actor, 0.99f)) {
                Play(actor, kIdle);
            }
            break;
        case kDefeated:
            actor_anim_mode_loop(actor);
            if (puzzlepiece_is_collected(kPiece)) {
                Play(actor, kIdle);
            }
            break;
        // Nothing here waits for the animation to end, so he goes on throwing, one orange a cycle
        // from Release, until one of the conditions below sends him back to idle.
        case kThrowing:
            if (actor_anim_crossed(actor, 0.6f)) {
                sfx_play_id_pitch(2, 0.7f);
            }
            FacePlayer(actor);
            if (far || player_state_is_68() || PlayerOnPerch(actor) || !delaycall_queue_empty() || DialogBusy()) {
                Play(actor, kIdle);
            }
            break;
        case kChestBeating:
            Word(actor, kHittable) = 1;
            actor_anim_mode_loop(actor);
            Grunt();
            // He comes down by playing the rear backwards from 0.999: surely when the player is
            // within 1000 units, otherwise with a 40% chance at each pass, so he beats his chest
            // longer for a distant player.
            if (actor_anim_crossed(actor, 0.99f)) {
                actor_state_play_at_chance(actor, kRearing, 0.999f, kBackward, far ? 0.4f : 1.0f);
            }
            if (actor_anim_crossed(actor, 0.9f) || actor_anim_crossed(actor, 0.4f)) {
                sfx_play_id(1019);
            }
            break;
        case kRearing: {
            Word(actor, kHittable) = 1;
            actor_anim_mode_once(actor);
            Grunt();
            // One state serves both directions. Played forwards it leads up to the chest beating,
            // backwards it leads down to idle; a missing animator counts as backwards.
            const bool forward = actor->animator != nullptr && anim_controller_direction_get(actor->animator) != 0;
            if (forward && actor_anim_crossed(actor, 0.0f)) {
                Play(actor, kChestBeating);
            } else if (!forward && actor_anim_crossed(actor, 0.001f)) {
                Play(actor, kIdle, 0.76f);
            }
            break;
        }
        case kThrowingBack:
            // Waiting for 0.97 lets the last throw finish its swing after the debt reaches 0.
            if (Word(actor, kThrowsOwed) == 0 && actor_anim_crossed(actor, 0.97f)) {
                Word(actor, kHittable) = 1;
                Play(actor, kRearing);
            }
            break;
        case kDefeat:
            actor_anim_mode_once(actor);
            if (actor_anim_crossed(actor, 0.99f)) {
                Play(actor, kDefeated);
                // The marker goes along so that DefeatDialogClosed can find the ape and start the
                // piece countdown.
                dialog_start(kDialogDefeat, 14, &actor->position.x, actor->marker, DefeatDialogClosed, nullptr);
            }
            break;
        default:
            break;
    }
}

void Release(ActorRecord* actor) {
    const int32_t state = actor_state_get(actor);
    if (!((state == kThrowing && actor_anim_crossed(actor, 0.56f)) ||
          (state == kThrowingBack && actor_anim_crossed(actor, 0.468f)))) {
        return;
    }
    void* table = actor->marker->nodeTable;
    // Only a node table of his own gives the hand's position; without one the throw point of the
    // last release stays in use.
    if (table != nullptr && table != MARKER_SHARED_NODE_TABLE) {
        Vec3i at;
        model_node_position_int(static_cast<ModelNodeTable*>(table), kThrowNode, &at);
        // Stored as words because Throw runs later from the spawn queue and reads the point from
        // there.
        Word(actor, kThrowPoint) = at.x;
        Word(actor, kThrowPoint + 1) = at.y;
        Word(actor, kThrowPoint + 2) = at.z;
    }
    spawnqueue_add1(Throw, reinterpret_cast<uintptr_t>(actor->marker));
}

} // namespace

void tamkoo_update(ActorRecord* actor) {
    if (Prop* prop = actor->marker->prop) {
        // The active bit is on only while no delayed call is pending, so it goes off during the
        // timed camera and control steps.
        prop->flags = delaycall_queue_empty() ? (prop->flags | kPropActive) : (prop->flags & ~kPropActive);
    }
    if (!(actor->optionWord & kInitialised)) {
        FirstFrame(actor);
    }
    if (creature::LocalFloat(actor, kTimer) == 0.0f) {
        creature::LocalFloatSet(actor, kTimer, actor_find_by_marker_kind(kCarriedOrangeKind) != nullptr ? 2.0f : 1.0f);
    }
    // Placed before the distance check, so the piece arrives even if the player is far away by
    // then.
    if (Word(actor, kPieceCountdown) != 0 && --Word(actor, kPieceCountdown) == 0) {
        spawnqueue_add1(SpawnPiece, reinterpret_cast<uintptr_t>(actor->marker));
    }
    // Set ahead of the distance check as well, so a hit from far off still reaches tamkoo_struck.
    marker_collision_callbacks_set(actor->marker, nullptr, nullptr, tamkoo_struck);
    if (TooFar(actor)) {
        return;
    }
    const bool far = !actor_player_within(actor, 1000.0f);
    // dialog_start comes last, so the bit and the map flag are set only when the dialog was
    // accepted; a refusal is tried again on the next update. From then on tamkoo_struck counts
    // hits.
    if (PlayerInArena(actor) && !(actor->flagWord & kArenaTold) &&
        dialog_start(kDialogArena, 0, nullptr, nullptr, nullptr, nullptr)) {
        actor->flagWord |= kArenaTold;
        flags_map_set(kFlagArenaEntered, 1);
    }
    if (!far && !(actor->flagWord & kGreeted) &&
        dialog_start(player_transform_get() == kTermite ? kDialogGreetingTermite : kDialogGreeting, 0,
                     &actor->position.x, nullptr, nullptr, nullptr)) {
        actor->flagWord |= kGreeted;
    }
    ByState(actor, far);
    // Runs after ByState, so a throw cancelled in this very update is not released.
    Release(actor);
}

void tamkoo_struck(ActorMarker* marker, ActorMarker* other, int32_t flag) {
    (void)other;
    (void)flag;
    ActorRecord* actor = marker_get_actor(marker);
    // A hit is ignored while he is closed to hits or still owes oranges, so the player has to
    // collect the return throws before the next one counts.
    if (Word(actor, kHittable) != 1 || Word(actor, kThrowsOwed) != 0) {
        return;
    }
    Word(actor, kHittable) = 0;
    // Before the arena flag is set a hit still hurts him and closes him, but the count stays at 0
    // and nothing is owed.
    if (flags_map_get(kFlagArenaEntered)) {
        Word(actor, kHits)++;
    }
    const int32_t hits = Word(actor, kHits);
    if (hits > 9) {
        Word(actor, kThrowsOwed) = kMaxThrowsOwed;
    } else {
        // The debt equals the total count, not 1 a hit: the first hit owes one orange, the second
        // two. From the tenth on it stays at 10.
        Word(actor, kThrowsOwed) = hits;
        if (hits == kHitsToDefeat && !puzzlepiece_is_collected(kPiece)) {
            Play(actor, kDefeat);
            delay_static_camera(0.0f, 16);
            delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
            const uint32_t sound = creature::Packed(132, 32736 / 32, static_cast<uint32_t>(0.7996f * 1023.0f));
            sfx_play_packed(sound);
            sfx_play_packed(sound);
            // Returns here so that the hurt state below does not replace the defeat.
            return;
        }
    }
    const int32_t state = actor_state_get(actor);
    if (state != kDefeated && state != kDefeat) {
        Play(actor, kHurt);
        sfx_play_id_pitch(36, rand_range(0.9f, 1.1f));
        if (hits == 1) {
            dialog_start(kDialogFirstHit, 4, &actor->position.x, nullptr, nullptr, nullptr);
        }
    }
}
