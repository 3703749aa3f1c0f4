// The monkey Pibbo on his stump: he chatters, asks for an orange, and given one he
// thanks the player, pays puzzle piece 9 and walks off along his path, while the sunk
// stump rumbles up out of the ground into a platform.
#include "core2/zm/mountain.h"

#include "core1/init.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera_shake.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>

namespace {

// The numbers double as row indices of kPibboAnims in mountain_kinds.cpp, and kWaiting matches the
// initial state given there.
enum PibboState {
    kWaiting = 1,
    kFidgeting = 2,
    kLeaving = 3,
    kThanked = 4,
};

enum StumpState {
    kSunk = 1,
    kRising = 2,
    kRaised = 3,
};

constexpr int32_t kMap = 2;
// These map flags are the only link between the monkey and the stump: he sets the shake flag when
// he is sent off and the raised flag on his way, and the stump polls both without holding his
// marker.
constexpr int32_t kFlagStumpRaised = 0;
constexpr int32_t kFlagOrangeReturned = 2;
constexpr int32_t kFlagLeft = 3;
constexpr int32_t kFlagShake = 4;
constexpr int32_t kPiece = 9;
constexpr int32_t kItemHeld = 25;
constexpr int32_t kDialogAsk = 2879;
constexpr int32_t kDialogThanks = 2880;
constexpr int32_t kDialogFlags = 14;
constexpr int32_t kCarriedOrangeKind = 54;
constexpr int32_t kWantedCarryId = 41;
constexpr int32_t kStandNode = 198;
constexpr int32_t kHookChatter = 22;
constexpr int32_t kHookRumble = 21;

constexpr uint32_t kInitialised = 0x400u;
constexpr uint32_t kTalked = 0x80u;
constexpr uint16_t kPropActive = 0x1000u;
// Bits 19 to 22 of the stump's stateWord; a nonzero value there means the rumble has already been
// started.
constexpr uint32_t kRumbleShift = 19;
constexpr uint32_t kRumbleMask = 0xFu;
constexpr float kSunkDepth = 134.0f;
constexpr float kRiseStep = 2.5f;

// Frames until any Pibbo may chatter again.
int32_t sChatterCountdown = 0;

// The countdown moves only while the player is near, no dialog is open and the hook agrees. After
// a sound sets it to 6, six such calls bring it to 0 and the seventh to -1, the first with a
// chance to chatter again; from then on each call has a 20% chance.
void Chatter(ActorRecord* actor) {
    if (!actor_player_within_active(actor, 700.0f) || dialog_is_open() ||
        !PortEnhancements_VanillaBehavior(kHookChatter, true)) {
        return;
    }
    // Drawn before the countdown is tested, so a silent call uses up a random number too.
    const float a = rand_unit();
    sChatterCountdown--;
    if (sChatterCountdown < 0 && rand_unit() < 0.2f) {
        sChatterCountdown = 6;
        sfx_play_id_pitch_volume(a < 0.5f ? 88 : 89, 0.85f + rand_unit() * 0.25f,
                                 pibbo_chatter_volume(actor_player_distance_sq(actor)));
    }
}

// Takes the orange but leaves the state alone; Waiting reacts once the returned flag is set. It is
// called while he waits and while he fidgets, so a fidget does not block the hand-over.
void TakeOrange(ActorRecord* actor) {
    void* carried = nullptr;
    player_near_point_with_id2(&actor->position, 800.0f, kWantedCarryId, &carried);
    // The drop comes last in the chain because it acts on the player: it is tried only when he is
    // close enough and carries the right kind.
    if (actor_player_within(actor, 345.0f) && player_carried_marker_kind() == kCarriedOrangeKind &&
        player_interrupt_carry_drop()) {
        if (const NodeProp* node = nodeprop_find_near_actor(kStandNode, actor)) {
            Vec3i at;
            nodeprop_position_to_vec3i(node, &at);
            const Vec3f stand = { static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z) };
            player_node_pos_to_saved(kStandNode, &stand);
        }
        // Set before Waiting reaches its own test of this bit, so the request for an orange does
        // not open over the hand-over.
        actor->flagWord |= kTalked;
        delay_static_camera(1.2f, 15);
        // This lock is undone by the POP_LOCK in ThanksClosed.
        delay_player_control(1.2f, PLAYER_CONTROL_LOCK_2);
    }
}

void ThanksClosed(ActorMarker* speaker, int32_t textId, int8_t answer) {
    (void)textId;
    (void)answer;
    // Starts the stump rumbling while it is still sunk; it rises later, when Leaving sets the
    // raised flag.
    flags_map_set(kFlagShake, 1);
    ActorRecord* actor = marker_get_actor(speaker);
    actor_state_play(actor, kLeaving);
    delay_static_camera(2.3f, 18);
    // Taken from where he stands as the dialog closes. He is walking by the time the 2.9 delay
    // runs out, so the piece does not follow him.
    const Vec3f above = { actor->position.x, actor->position.y + 150.0f, actor->position.z };
    delay_piece_spawn(2.9f, kPiece, &above);
    delay_camera_reset(4.3f);
    delay_player_control(4.3f, PLAYER_CONTROL_POP_LOCK);
}

// Waiting: the orange (or a piece already known) sends him off; otherwise he asks.
bool Waiting(ActorRecord* actor) {
    // Both cases leave kWaiting at once, so this block runs a single time and the thanks are not
    // started twice. With the piece already known he skips the thanks, and with them the payment
    // made in ThanksClosed.
    if (flags_map_get(kFlagOrangeReturned) || puzzlepiece_is_known(kPiece)) {
        actor_state_play(actor, kThanked);
        if (puzzlepiece_is_known(kPiece)) {
            flags_map_set(kFlagShake, 1);
            actor_state_play(actor, kLeaving);
        } else {
            dialog_start(kDialogThanks, kDialogFlags, &actor->position.x, actor->marker, ThanksClosed, nullptr);
        }
        // False makes pibbo_update return before its fidget roll, which could otherwise replace
        // the state just chosen.
        return false;
    }
    TakeOrange(actor);
    // He asks inside a ring, from 150 out to 345 units, and once per actor because of the talked
    // bit.
    if (actor_player_within(actor, 345.0f) && !actor_player_within(actor, 150.0f) &&
        gamestate_item_get(kItemHeld) == 0 && !(actor->flagWord & kTalked)) {
        dialog_start(kDialogAsk, kDialogFlags, &actor->position.x, nullptr, nullptr, nullptr);
        actor->flagWord |= kTalked;
    }
    actor_anim_mode_loop(actor);
    return true;
}

void Leaving(ActorRecord* actor) {
    actor_path_step(actor);
    actor_anim_mode_loop(actor);
    // Compared with >= because a path step can jump past the exact value. The flags are then set
    // again on later updates, which changes nothing.
    if (actor->pathProgress >= 0.19f) {
        flags_map_set(kFlagStumpRaised, 1);
    }
    if (actor->pathProgress >= 0.24f) {
        flags_map_set(kFlagLeft, 1);
    }
    if (actor->pathProgress >= 0.99f) {
        actor_remove(actor->marker);
    }
}

void StumpShake(ActorRecord* actor) {
    if (!flags_map_get(kFlagShake)) {
        return;
    }
    // The field is marked before the hook is asked, so a refusal also counts as started and the
    // hook is not consulted again.
    if (((actor->stateWord >> kRumbleShift) & kRumbleMask) == 0) {
        actor->stateWord |= 1u << kRumbleShift;
        if (PortEnhancements_VanillaBehavior(kHookRumble, true)) {
            camera_shake_start(1, 3.0f, 1.0f);
            sfx_keyslot_play(0, 106, 32760, 0.2f);
        }
    }
    const int32_t frame = game_frame_count();
    auto x = static_cast<int32_t>(actor->position.x);
    auto z = static_cast<int32_t>(actor->position.z);
    // Flipping a bit moves the stump and later moves it back, so it does not drift: x goes from
    // 100 to 102 on one odd frame and back to 100 on the next. With one call a frame, both axes
    // are back in place after four frames.
    if (frame & 1) {
        x ^= 2;
    }
    if (frame & 2) {
        z ^= 4;
    }
    actor->position.x = static_cast<float>(x);
    actor->position.z = static_cast<float>(z);
}

} // namespace

int32_t pibbo_chatter_volume(int32_t distanceSq) {
    const float near = 1000000.0f;
    const float far = 343000000.0f;
    // The fall is even in the squared distance, not in the distance: 172,000,000, about 13,115
    // units away, gives t = 0.5 and a volume of 9000. The clamp covers both ends.
    const float t = (static_cast<float>(distanceSq) - near) / (far - near);
    return static_cast<int32_t>(18000.0f * (1.0f - std::clamp(t, 0.0f, 1.0f)));
}

void pibbo_update(ActorRecord* actor) {
    // The push keeps the player out of his body, since the next call turns his marker's collisions
    // off.
    player_push_from(&actor->position, 35.0f, 0.0f, 65.0f);
    marker_collidable_clear(actor);
    if (Prop* prop = actor->marker->prop) {
        prop->flags |= kPropActive;
    }
    // On any other map he only walks his path, with no chatter, dialog or states.
    if (map_current_id() != kMap) {
        actor_path_step(actor);
        return;
    }
    Chatter(actor);
    switch (actor_state_get(actor)) {
        case kWaiting:
            if (!Waiting(actor)) {
                return;
            }
            break;
        // The returned flag is read only in kWaiting, so an orange given during a fidget is
        // answered after the animation ends.
        case kFidgeting:
            TakeOrange(actor);
            actor_anim_mode_once(actor);
            if (actor_anim_crossed(actor, 0.99f)) {
                actor_state_play_at(actor, kWaiting, 0.0f, -1);
            }
            return;
        case kLeaving:
            Leaving(actor);
            return;
        // Covers kThanked: he idles here until ThanksClosed moves him on.
        default:
            actor_anim_mode_loop(actor);
            return;
    }
    // Reached only from kWaiting; at 2% an update, a fidget comes after 50 updates on average.
    actor_state_play_at_chance(actor, kFidgeting, 0.0f, -1, 0.02f);
}

void overlay6_stump_update(ActorRecord* actor) {
    if (!(actor->optionWord & kInitialised)) {
        marker_collidable_clear(actor);
        // The resting height has to be saved before the stump is lowered, because the rise ends at
        // it.
        actor->kindFloat = actor->position.y;
        actor->optionWord |= kInitialised;
        // If the stump was already raised it keeps its placed height and skips the rumble and the
        // rise.
        if (flags_map_get(kFlagStumpRaised)) {
            actor_state_set(actor, kRaised);
        } else {
            actor->position.y -= kSunkDepth;
        }
        if (Prop* prop = actor->marker->prop) {
            prop->flags |= kPropActive;
        }
    }
    switch (actor_state_get(actor)) {
        case kSunk:
            if (flags_map_get(kFlagStumpRaised)) {
                actor_state_set(actor, kRising);
            }
            StumpShake(actor);
            break;
        case kRising:
            StumpShake(actor);
            // 134 units at 2.5 an update take 54 updates; the last overshoots by 1 and is pulled
            // back to the saved height.
            actor->position.y += kRiseStep;
            if (actor->position.y >= actor->kindFloat) {
                actor->position.y = actor->kindFloat;
                actor_state_set(actor, kRaised);
                // The shake number 1 and key slot 0 must match those StumpShake started.
                camera_shake_stop(1);
                sfx_keyslot_stop(0);
            }
            if (game_frame_count() % 4 == 2) {
                fx_puff_ring(&actor->position, 40.0f);
            }
            break;
        default:
            break;
    }
}
