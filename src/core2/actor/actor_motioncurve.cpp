// "actor_motioncurve": what happens to the player from outside. The sender fills the
// current hit and sends an interrupt; busy states queue some interrupts for later in
// a queue of five, and most states share one handler that picks the hurt, knock-back,
// fall or frozen state the interrupt asks for.
#include "core2/actor/actor_motioncurve.h"

#include "core1/moverequest.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/dancepiece.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/util/heading.h"
#include "core2/map/mapmodel.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zk/dance.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerquery.h"
#include "core2/zv/playerstate.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cmath>

namespace {

// Turns an interrupt id and the shared hit record into an answer and a next movement state. The
// setters fill sHit, which has to happen before the interrupt is sent, because the handlers read
// it from there. motioncurve_player_interrupt passes the id to Handle and stores both results;
// player_interrupt_deferred instead copies sHit into a free slot of sQueue and refuses.
// motioncurve_queue_run later puts one stored hit back into sHit and sends its interrupt again.
constexpr int32_t kHealth = 20;
constexpr int32_t kQueueLength = 5;
constexpr float kAheadDistance = 100.0f;
// "VanillaBehavior" 10: interrupt 53 ends in a fall.
constexpr int32_t kBehaviourLevelCompleteFall = 10;

// The marker is a plain pointer, also in queued copies; nothing here keeps its target alive. The
// speeds are only stored and handed back, and do not affect the choice of a state in Handle.
struct Hit {
    float speedH;
    float speedV;
    Vec3f origin;
    ActorMarker* marker;
    int32_t argument;
};

// Only the interrupt id says whether a slot is in use; a freed slot keeps its old hit values until
// it is filled again.
struct PlayerHitQueueEntry {
    Hit hit;
    int32_t interrupt; // 0: free
};

Hit sHit;
PlayerHitQueueEntry sQueue[kQueueLength];

// kNormal and kSpecial have no case in the knock-back and hurt state choices and take the default
// branch there.
enum Transform : int32_t { kNormal = 1, kAnt = 2, kPumpkin = 3, kWalrus = 4, kCroc = 5, kBee = 6, kSpecial = 7 };
constexpr int32_t kMovementClassFlying = 10;
constexpr int32_t kMovementClassScripted = 6;
constexpr int32_t kMovementClassDrone = 9;
// "VanillaBehavior" 9: a collected Plinket is danced for; actor 90 dances with it.
constexpr int32_t kBehaviourDance = 9;
constexpr int32_t kDancingPiece = 90;

// These ids carry an effect besides the state change: in Handle, 19, 38, 44 and 48 empty the
// health, and 15 and 42 set a player flag. Waiting keeps that effect from being lost with the
// refusal.
bool Deferred(int32_t id) {
    switch (id) {
        case 15:
        case 19:
        case 38:
        case 42:
        case 44:
        case 48:
            return true;
        default:
            return false;
    }
}

void Queue(int32_t id) {
    // An id that already waits keeps its first hit; the values of the repeat are discarded.
    for (const PlayerHitQueueEntry& entry : sQueue) {
        if (entry.interrupt == id) {
            return;
        }
    }
    // Six ids can wait but there are five slots: with 15, 19, 38, 42 and 44 queued, 48 finds no
    // room and is dropped.
    for (PlayerHitQueueEntry& entry : sQueue) {
        if (entry.interrupt == 0) {
            entry = { sHit, id };
            return;
        }
    }
}

// A null marker yields the point 0, 0, 0, not the player's position.
Vec3f MarkerPosition(const ActorMarker* marker) {
    Vec3i at = {};
    if (marker != nullptr) {
        marker_position_get(marker, &at);
    }
    return { static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z) };
}

// The point 100 units from the player along yaw, at the player's height.
Vec3f Ahead(float yaw) {
    Vec3f at;
    player_pos_get_raw(&at);
    // Yaw is in degrees. Yaw 0 moves the point 100 along z, and yaw 90 moves it 100 along x.
    const float radians = yaw * static_cast<float>(M_PI) / 180.0f;
    at.x += kAheadDistance * std::sin(radians);
    at.z += kAheadDistance * std::cos(radians);
    return at;
}

// The origin becomes the hurt origin, health goes down by one and the player is hurt.
MoveStateId Hurt(const Vec3f& origin) {
    player_hurt_origin_set(&origin);
    // Health must go down before the state is chosen, because motioncurve_hurt_state reads it: a
    // hit at health 1 leaves 0 and gives the fatal state, 65 in the normal form.
    gamestate_item_decrement(kHealth);
    return motioncurve_hurt_state(0);
}

// Like Hurt, but takes no health.
MoveStateId KnockedFrom(const Vec3f& origin) {
    player_hurt_origin_set(&origin);
    return motioncurve_knockback_state();
}

// Flying is tested before water, and water before ground. The state is picked while the player
// still has the old speed; both target speed and velocity are cleared after that.
MoveStateId Stop() {
    MoveStateId next;
    if (movestate_is_flying(movestate_current())) {
        next = 36;
    } else {
        switch (player_water_mode()) {
            case 1:
                next = 45;
                break;
            case 2:
                next = 43;
                break;
            default:
                next = player_landed() ? movestate_idle_for_transform() : movestate_fall_for_transform();
                break;
        }
    }
    player_target_speed_set(0.0f);
    const Vec3f still = {};
    player_velocity_set(&still);
    return next;
}

// A collected Plinket (interrupt 9): counted during a dance; otherwise danced for on
// land in the normal form when the port allows, else awarded at once.
int32_t PlinketCollected(MoveStateId* next) {
    // Counts the reasons not to dance; only zero matters later. The scripted movement class is a
    // reason unless the argument is 62, and the drone class is one whatever the argument.
    int32_t elsewhere = player_transform_get() != kNormal || player_water_mode() != 0 ? 1 : 0;
    const int32_t movementClass = player_movement_class();
    if (movementClass == kMovementClassDrone || (movementClass == kMovementClassScripted && sHit.argument != 62)) {
        elsewhere++;
    }
    // This early return also skips player flag 7 and the award below.
    if (movestate_is_68(movestate_current())) {
        plinket_count_increment();
        return MOVESTATE_HANDLED;
    }
    player_flag_set(7);
    if (elsewhere == 0 && PortEnhancements_VanillaBehavior(kBehaviourDance, 1)) {
        // The casts cut off fractions, so 120.7 becomes 120, and the coordinates must fit in 16
        // bits.
        const Vec3s at = { static_cast<int16_t>(sHit.origin.x), static_cast<int16_t>(sHit.origin.y),
                           static_cast<int16_t>(sHit.origin.z) };
        if (ActorRecord* piece = actor_spawn_at_short(kDancingPiece, &at, 0); piece != nullptr) {
            dance_actor_command(piece, 3);
            movestate_dance_marker_set(actor_marker_get(piece));
            // Replaces the low ten bits of animWord with the argument and keeps the rest: 62 is
            // stored as 62, while 1025 would be stored as 1.
            piece->animWord = (piece->animWord & ~0x3FFu) | (static_cast<uint32_t>(sHit.argument) & 0x3FFu);
        }
        *next = movestate_fall_choice();
        return MOVESTATE_HANDLED;
    }
    plinket_award_undanced();
    // Reached with zero only when the port turned the dance down, so the event is not sent for a
    // Plinket collected in water or in another form. The position points into sHit itself, not at
    // a copy.
    if (elsewhere == 0) {
        DusklePlinketCollectArgs args = {};
        args.position = &sHit.origin;
        EventSystemCallEvent(PortEventIds::OnDusklePlinketCollect, &args, "actor_motioncurve", 68,
                             "actor_motioncurve:68");
    }
    return MOVESTATE_HANDLED;
}

// The answer and the next state of interrupt id; REFUSED leaves the state alone.
int32_t Handle(int32_t id, MoveStateId* next) {
    // Only 31, 32 and 33 look at this; the other hurting interrupts go through regardless.
    const bool immune = player_hurt_immunity_get() == PLAYER_HURT_IMMUNE;
    switch (id) {
        // 4 costs one health and hurts, while 5 costs none and knocks back. Health is taken before
        // the state is picked, so a last point lost here leads to the fatal state.
        case 4:
            motioncurve_respawn_point_set(1);
            *next = motioncurve_hurt_state(0);
            return MOVESTATE_HANDLED;
        case 5:
            motioncurve_respawn_point_set(0);
            *next = motioncurve_knockback_state();
            return MOVESTATE_HANDLED;
        case 10:
            if (player_landed()) {
                *next = player_interrupt_4();
            } else {
                player_flag_set(25);
                *next = movestate_fall_choice();
            }
            return MOVESTATE_HANDLED;
        // 19 is 11 with the health emptied first.
        case 19:
            gamestate_item_set(kHealth, 0);
            [[fallthrough]];
        case 11:
            *next = Hurt(Ahead(heading_current()));
            return MOVESTATE_HANDLED;
        // Accepted only in the air, with no lock held, with flag 15 clear and in form 1 or 7.
        case 12: {
            const int32_t transform = player_transform_get();
            if (player_lock_count() != 0 || (transform != kNormal && transform != kSpecial) ||
                player_flag_test(15) || player_landed()) {
                return MOVESTATE_REFUSED;
            }
            *next = 79;
            return MOVESTATE_HANDLED;
        }
        // 48 is 15 with the health emptied first.
        case 48:
            gamestate_item_set(kHealth, 0);
            [[fallthrough]];
        case 15:
            player_flag_set(6);
            *next = movestate_fall_choice();
            return MOVESTATE_HANDLED;
        case 17:
            *next = 84;
            return MOVESTATE_HANDLED;
        case 20:
            *next = 5;
            return MOVESTATE_HANDLED;
        case 21:
            *next = Stop();
            return MOVESTATE_HANDLED;
        case 23:
            player_minigame_value_set(sHit.argument);
            *next = 112;
            return MOVESTATE_HANDLED;
        // Leaves next at 0, as do 38, 44 and some paths of 9, 26 and 53; the interrupt still
        // counts as handled.
        case 24:
            movestate_croc_flag_set();
            return MOVESTATE_HANDLED;
        case 26:
            if (!movestate_is_trot(movestate_current())) {
                *next = movestate_fall_choice();
            }
            return MOVESTATE_HANDLED;
        case 25:
        case 27:
            *next = movestate_fall_choice();
            return MOVESTATE_HANDLED;
        // The three share one test of vulnerability and differ only in the state they pick for the
        // form.
        case 28:
        case 29:
        case 30:
            if (!player_is_vulnerable()) {
                return MOVESTATE_REFUSED;
            }
            *next = id == 29 ? movestate_by_form_d() : id == 30 ? movestate_by_form_b() : movestate_by_form_c();
            return MOVESTATE_HANDLED;
        case 31:
            if (immune || !player_collidable()) {
                return MOVESTATE_REFUSED;
            }
            *next = Hurt(Ahead(player_facing_get()));
            return MOVESTATE_HANDLED;
        // 46 is 32 without the immunity test, and 51 relates to 33 in the same way. The first pair
        // takes the hurt origin from the hit, the second from the marker's position.
        case 32:
        case 46:
            if (id == 32 && immune) {
                return MOVESTATE_REFUSED;
            }
            *next = Hurt(sHit.origin);
            return MOVESTATE_HANDLED;
        case 33:
        case 51:
            if (id == 33 && immune) {
                return MOVESTATE_REFUSED;
            }
            *next = Hurt(MarkerPosition(sHit.marker));
            return MOVESTATE_HANDLED;
        case 35:
        case 45:
            *next = KnockedFrom(sHit.origin);
            return MOVESTATE_HANDLED;
        case 36:
            *next = KnockedFrom(MarkerPosition(sHit.marker));
            return MOVESTATE_HANDLED;
        case 37:
            *next = movestate_by_form_c();
            return MOVESTATE_HANDLED;
        case 38:
            gamestate_item_set(kHealth, 0);
            dialog_close();
            player_death_respawn();
            return MOVESTATE_HANDLED;
        case 39:
            *next = 124;
            return MOVESTATE_HANDLED;
        case 41:
            if (player_transform_get() != kWalrus) {
                return MOVESTATE_REFUSED;
            }
            *next = 125;
            return MOVESTATE_HANDLED;
        // The fall is chosen before flag 20 is set, the reverse of the order in 15.
        case 42:
            *next = movestate_fall_choice();
            player_flag_set(20);
            return MOVESTATE_HANDLED;
        case 44:
            gamestate_item_set(kHealth, 0);
            map_player_effect_start(true);
            return MOVESTATE_HANDLED;
        case 47:
            *next = 64;
            return MOVESTATE_HANDLED;
        // The same hurt as 31, but with neither the immunity test nor the collidable test.
        case 49:
            *next = Hurt(Ahead(player_facing_get()));
            return MOVESTATE_HANDLED;
        case 52:
            *next = player_interrupt_3();
            return MOVESTATE_HANDLED;
        // Flag 26 is set even when the port turns the fall down.
        case 53:
            player_flag_set(26);
            if (PortEnhancements_VanillaBehavior(kBehaviourLevelCompleteFall, 1)) {
                *next = movestate_fall_choice();
            }
            return MOVESTATE_HANDLED;
        case 54:
            *next = 66;
            return MOVESTATE_HANDLED;
        case 55:
            *next = player_interrupt_6();
            return MOVESTATE_HANDLED;
        case 9:
            return PlinketCollected(next);
        // 50 ends here too: player_interrupt_deferred passes it on, but it has no case of its own.
        default:
            return MOVESTATE_REFUSED;
    }
}

} // namespace

float motioncurve_hit_speed_h(void) {
    return sHit.speedH;
}
void motioncurve_hit_speed_h_set(float speed) {
    sHit.speedH = speed;
}
float motioncurve_hit_speed_v(void) {
    return sHit.speedV;
}
void motioncurve_hit_speed_v_set(float speed) {
    sHit.speedV = speed;
}
void motioncurve_hit_origin_get(Vec3f* out) {
    *out = sHit.origin;
}
// The point is copied, so the caller's vector may go away afterwards.
void motioncurve_hit_origin_set(const Vec3f* origin) {
    sHit.origin = *origin;
}
ActorMarker* motioncurve_hit_marker(void) {
    return sHit.marker;
}
void motioncurve_hit_marker_set(ActorMarker* marker) {
    sHit.marker = marker;
}
int32_t motioncurve_hit_arg(void) {
    return sHit.argument;
}
void motioncurve_hit_arg_set(int32_t argument) {
    sHit.argument = argument;
}

// Clears the marker, argument and origin of the current hit and frees the slots. The two speeds
// keep their values.
void motioncurve_queue_reset(void) {
    sHit.argument = 0;
    sHit.marker = nullptr;
    sHit.origin = {};
    for (PlayerHitQueueEntry& entry : sQueue) {
        entry.interrupt = 0;
    }
}

// Sends at most one interrupt per call, from the lowest used slot. That need not be the oldest:
// once slot 0 is freed, a new arrival takes it and runs before the one in slot 1.
void motioncurve_queue_run(void) {
    for (PlayerHitQueueEntry& entry : sQueue) {
        if (entry.interrupt != 0) {
            const int32_t id = entry.interrupt;
            // The setters may have overwritten sHit since the id was queued, so its own values
            // return before the handler reads them.
            sHit = entry.hit;
            // The slot has to be free before the interrupt goes out. Should the handler defer the
            // id again, Queue would otherwise take it for a duplicate, and clearing the slot
            // afterwards would lose it.
            entry.interrupt = 0;
            movestate_interrupt(id);
            return;
        }
    }
}

int32_t motioncurve_queue_count(void) {
    int32_t count = 0;
    for (const PlayerHitQueueEntry& entry : sQueue) {
        count += entry.interrupt != 0 ? 1 : 0;
    }
    return count;
}

void player_interrupt_deferred(void) {
    const int32_t id = movestate_interrupt_id();
    if (id >= 49 && id <= 51) {
        motioncurve_player_interrupt();
        return;
    }
    if (Deferred(id)) {
        Queue(id);
    }
    // A queued interrupt is answered as refused too, so the sender cannot tell from the result
    // that it waits.
    movestate_interrupt_result_set(MOVESTATE_REFUSED);
    movestate_set(0);
}

void motioncurve_player_interrupt(void) {
    // Stays 0 unless Handle picks a state, the same value player_interrupt_deferred sets when it
    // refuses.
    MoveStateId next = 0;
    const int32_t result = Handle(movestate_interrupt_id(), &next);
    movestate_interrupt_result_set(result);
    movestate_set(next);
}

// The movement class matters only in the default branch: a flying player there gets 24, any other
// 86.
int32_t motioncurve_knockback_state(void) {
    switch (player_transform_get()) {
        case kAnt:
            return 159;
        case kPumpkin:
            return 160;
        case kWalrus:
            return 162;
        case kCroc:
            return 161;
        case kBee:
            return 163;
        default:
            return player_movement_class() == kMovementClassFlying ? 24 : 86;
    }
}

int32_t motioncurve_hurt_state(int32_t fatal) {
    // Either a nonzero fatal or empty health is enough: a bee with 3 health gets 137 for fatal 0
    // and 138 for fatal 1. The kCroc form gives 99 both ways.
    const bool alive = fatal == 0 && gamestate_item_get(kHealth) != 0;
    switch (player_transform_get()) {
        case kAnt:
            return alive ? 62 : 67;
        case kPumpkin:
            return alive ? 77 : 78;
        case kWalrus:
            return alive ? 108 : 109;
        case kCroc:
            return 99;
        case kBee:
            return alive ? 137 : 138;
        default:
            break;
    }
    if (!alive) {
        return 65;
    }
    // The order decides when several conditions hold: trotting wins over water mode 2, and that
    // over flying.
    if (movestate_is_trot(movestate_current())) {
        return 123;
    }
    if (player_water_mode() == 2) {
        return 127;
    }
    return player_movement_class() == kMovementClassFlying ? 145 : 14;
}

void motioncurve_respawn_point_set(int32_t loseHealth) {
    // Without a safe marker the hurt origin stays where it was.
    if (ActorMarker* safe = player_safe_marker_get(); safe != nullptr) {
        const Vec3f at = MarkerPosition(safe);
        player_hurt_origin_set(&at);
    }
    // Health is taken even when there is no safe marker.
    if (loseHealth != 0) {
        gamestate_item_decrement(kHealth);
    }
}
