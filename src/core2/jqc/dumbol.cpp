// Dumbol walks the beach lamenting his lost gold: the player hands the gold to him at
// his drop point, and once all of it is back he thanks the player, gives him puzzle
// piece 20 and walks off along his path. Team mates' deliveries reach him through the
// bits of puzzle 8.
#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/piecelist.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/jqc/beach.h"
#include "core2/jqc/beach_internal.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"
#include "core2/state/delaycall.h"
#include "core2/state/gamestate.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/WormSync.h"
#include "port/Network/KelstoGame.h"

using namespace beach;

namespace {

// Drives Dumbol from two callbacks: the update handles team progress, dialog and the current
// state, and the path update carries him off and removes him at the end. Progress is kept in map
// flags, while per-actor details sit in his local words. Once the flag for all the gold is set, he
// faces the player, thanks him after a delay and waits for the dialog to close before he leaves.
// When the team finishes the gold instead, the talk is skipped and he goes straight to thanking
// and leaving.
enum State {
    kWalking = 1,
    kStanding = 2,
    kTalking = 3,
    kThanking = 4,
    kLeaving = 5,
};

// The numbers are not the order of events: kThanked is set when the closing scene begins, and
// kRewardShown a second later when its text starts.
enum DumbolFlag : int32_t {
    kFirstGold = 0,
    kAllGold = 1,
    kRewardShown = 2,
    kThanked = 3,
};

// Behaviour id of "VanillaBehavior" that decides whether Dumbol acts this frame.
constexpr int32_t kHookNear = 25;
constexpr int32_t kPuzzle = 8;
constexpr int32_t kGold = 24;
// The co-op room's record of gold picked up in this world.
constexpr int32_t kGoldWormKind = 10;
constexpr int32_t kRewardPiece = 20;
constexpr int32_t kHomeNode = 43;

// Local words 0-3 belong to the path attach; then home point (4-6), home radius (7),
// leave-gate (8), bits (9).
constexpr int32_t kHome = 4;
constexpr int32_t kHomeRadius = 7;
// Any value but 0 holds Dumbol in the thanking state. WalkSetUp closes the gate with 4, and the
// closing of a thank-you text or a team finish opens it.
constexpr int32_t kLeaveGate = 8;
constexpr int32_t kBits = 9;
// Keeps the opening lament from being said. Handing over gold sets it too, so a player who has
// already delivered does not hear it.
constexpr uint32_t kTalked = 0x2u;
constexpr uint32_t kFirstTextDone = 0x4u;
constexpr uint32_t kSetUp = 0x8u;
constexpr uint32_t kWalkSetUp = 0x10u;
constexpr uint32_t kStepToggle = 0x20u;

bool Bit(const ActorRecord* actor, uint32_t bit) {
    return (actor->local[kBits] & bit) != 0;
}

void BitSet(ActorRecord* actor, uint32_t bit) {
    actor->local[kBits] |= bit;
}

// Called with the two phases of a walk cycle at which a foot lands. The toggle alternates the
// sixth argument between 1 and 0, so successive steps differ.
void StepSound(ActorRecord* actor, float a, float b) {
    if (!actor_anim_crossed(actor, a) && !actor_anim_crossed(actor, b)) {
        return;
    }
    const bool useA = !Bit(actor, kStepToggle);
    actor->local[kBits] ^= kStepToggle;
    sfx_play_at_pitch_spread(38, 0.85f, 0.75f, 0.05f, 11000, useA ? 1 : 0, &actor->position);
}

// Text 2571 is the one that puts Dumbol in kTalking, which has no case in the update's switch, so
// this callback is what returns him to standing.
void TextClosed(ActorMarker* marker, int32_t text, int8_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    if (text == 2573 || text == 2602) {
        actor->local[kLeaveGate] = 0;
    } else {
        actor_state_play_at(actor, kStanding, 0.0f, 1);
    }
}

void Reward(ActorMarker* marker, int32_t, int8_t) {
    const ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // The position serves first as the search point for node 331 and is then overwritten with that
    // node's place, where the piece and actor 76 appear. Without the node there is no reward.
    Vec3f at = actor->position;
    const NodeProp* node = nodeprop_find_near_point(331, &at);
    if (node == nullptr) {
        return;
    }
    nodeprop_position_to_vec3f(node, &at);
    fx_piece_spawn(kRewardPiece, &at);
    QueueActor(76, at);
}

// Runs from a delayed call, so it gets the marker as a word and looks the actor up again; Dumbol
// may have gone in the meantime.
void Thank(uint64_t word) {
    ActorRecord* actor = marker_get_actor(reinterpret_cast<ActorMarker*>(word));
    if (actor == nullptr) {
        return;
    }
    actor_state_play_loop(actor, kThanking);
    actor->speed = 0.0f;
    if (!MapFlag(kRewardShown)) {
        // A player who already owns the piece hears 2602 instead of 2573. TextClosed must know
        // both numbers, or Dumbol would not leave.
        const int32_t text = puzzlepiece_is_collected(kRewardPiece) ? 2602 : 2573;
        dialog_start(text, 15, &actor->position.x, actor->marker, TextClosed, Reward);
        MapFlagSet(kRewardShown);
    }
}

// Starts the closing scene once. kThanked is set right away, so the updates during the one-second
// delay do not schedule it again.
void TalkOnFlags(ActorRecord* actor) {
    if (!MapFlag(kAllGold) || MapFlag(kThanked)) {
        return;
    }
    actor->targetYaw = static_cast<float>(actor_yaw_to_player_xz(actor));
    actor->yaw = actor->targetYaw;
    MapFlagSet(kThanked);
    // The player lock and the static camera last until dumbol_path_update releases them at the end
    // of the path.
    player_lock_push_or_pop(2);
    delay_static_camera(0.0f, 4);
    delay_call_1(1.0f, Thank, reinterpret_cast<uintptr_t>(actor->marker));
    // Walking makes the next update run WalkSetUp if it has not run yet, so the path is attached
    // before Thank is called.
    actor_state_play_at(actor, kWalking, 0.0f, 1);
}

void AcceptGold(ActorRecord* actor) {
    const Vec3f home = creature::LocalVec(actor, kHome);
    player_near_point_with_id(&home, creature::LocalFloat(actor, kHomeRadius), 100.0f, 100.0f, 42, nullptr);
    // The order matters: the carry is interrupted last, after distance and carried kind 55 are
    // confirmed, so other objects stay in the player's hands.
    if (actor_player_within(actor, 200.0f) && player_carried_marker_kind() == 55 && player_interrupt_carry_drop()) {
        // The first delivery uses node 329 and later ones node 330.
        player_node_pos_to_saved(MapFlag(kFirstGold) ? 330 : 329, &actor->position);
        BitSet(actor, kTalked);
    }
}

void WalkSetUp(ActorRecord* actor) {
    BitSet(actor, kWalkSetUp);
    marker_collidable_clear(actor);
    if (actor->animator != nullptr) {
        anim_controller_blend_time_set(actor->animator, 0.2f);
    }
    // Without node 43 the home point falls back to where Dumbol stands, with radius 0.
    Vec3f home = actor->position;
    float radius = 0.0f;
    if (const NodeProp* node = nodeprop_find_near_actor(kHomeNode, actor)) {
        nodeprop_position_to_vec3f(node, &home);
        radius = static_cast<float>(nodeprop_radius_get(node));
    }
    creature::LocalVecSet(actor, kHome, home);
    creature::LocalFloatSet(actor, kHomeRadius, radius);
    actor->local[kLeaveGate] = 4;
    actor_path_attach(actor, 332);
}

void Walk(ActorRecord* actor) {
    if (!Bit(actor, kWalkSetUp)) {
        WalkSetUp(actor);
    }
    AcceptGold(actor);
    // At 0.007 per update he stops on average after about 143 updates.
    if (actor_state_play_at_chance(actor, kStanding, 0.0f, 1, 0.007f)) {
        return;
    }
    actor_yaw_approach(actor, 3.0f);
    actor_movement_step(actor, 0);
    // A new direction is picked after a false return, and just once the last turn is complete, so
    // contact over several updates does not keep changing the target.
    if (!actor_collision_kind_blocked(actor, 0) && actor_yaw_at_target(actor)) {
        actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 120, 180);
    }
    StepSound(actor, 0.14f, 0.68f);
}

void Stand(ActorRecord* actor) {
    AcceptGold(actor);
    if (actor_anim_crossed(actor, 0.99f) && actor_state_play_at_chance(actor, kWalking, 0.0f, 1, 0.78f)) {
        actor->speed = 4.0f;
        return;
    }
    // Pitch and phase are paired by index, giving three falling notes per cycle, from 971 / 1023 =
    // 0.95 down to 0.91.
    const float pitches[3] = { 971.0f, 951.0f, 930.0f };
    const float phases[3] = { 0.3f, 0.53f, 0.72f };
    for (int32_t n = 0; n < 3; n++) {
        if (actor_anim_crossed(actor, phases[n])) {
            PlayAt(actor, 131, pitches[n] / 1023.0f, 16992, 1250.0f, 2500.0f);
        }
    }
}

void Thanking(ActorRecord* actor) {
    actor_yaw_approach(actor, 3.0f);
    // The gate is tested at the end of a cycle, so the thanking animation finishes before he walks
    // off.
    if (actor_anim_crossed(actor, 0.99f) && actor->local[kLeaveGate] == 0) {
        actor_state_set(actor, kLeaving);
        actor->speed = 8.0f;
    }
    if (actor_anim_crossed(actor, 0.3f) && !dialog_is_open()) {
        sfx_play_id_pitch_volume(140, 1.0f, 26976);
    }
    if (actor_anim_crossed(actor, 0.28f) || (actor_anim_crossed(actor, 0.78f) && !dialog_is_open())) {
        sfx_play_id_pitch_volume(128, 920.0f / 1023.0f, 12992);
    }
}

// The team's deliveries (puzzle 8, whose bits as the room held them go to *bits);
// false when Dumbol left for good.
bool ApplyTeam(ActorRecord* actor, int32_t* teamBits) {
    // Read before this player's own progress is added, because TopUpTeamGold needs the bits as the
    // room held them. Bit 1 stands for the first gold and bit 2 for all of it, so 3 reports both.
    const int32_t bits = PuzzleStep_GetBits(kPuzzle);
    *teamBits = bits;
    if (MapFlag(kFirstGold)) {
        PuzzleStep_AddBits(kPuzzle, 1);
    }
    if (MapFlag(kAllGold)) {
        PuzzleStep_AddBits(kPuzzle, 3);
    }
    // The team finished before this Dumbol was set up, so he is removed without a scene.
    if (!Bit(actor, kSetUp) && (bits & 2) != 0 && !MapFlag(kAllGold)) {
        actor_remove(actor->marker);
        return false;
    }
    if ((bits & 1) != 0 && !MapFlag(kFirstGold)) {
        MapFlagSet(kFirstGold);
        // Both bits are set so that neither the lament nor the text for the first gold opens for a
        // team mate's delivery.
        BitSet(actor, kTalked | kFirstTextDone);
    }
    // Waits for WalkSetUp, since leaving needs the attached path. Setting the reward and thanked
    // flags skips dialog, camera and piece, and the open gate lets him go after the current cycle.
    if (Bit(actor, kWalkSetUp) && (bits & 2) != 0 && !MapFlag(kAllGold)) {
        MapFlagSet(kAllGold);
        MapFlagSet(kRewardShown);
        MapFlagSet(kThanked);
        actor_state_play_loop(actor, kThanking);
        actor->speed = 0.0f;
        actor->local[kLeaveGate] = 0;
    }
    return true;
}

// The team's gold: what the room recorded picked up in this world, less one for each
// delivery bit the room holds, is carried by this player too.
void TopUpTeamGold(int32_t teamBits) {
    // With 2 recorded and bits 1 the result is 2 - 0 - 1 = 1; with bits 3 it is 0. Gold is added
    // but not taken away, so a negative result changes nothing.
    const int32_t carried = WormSync_CountForKind(kGoldWormKind) - ((teamBits & 2) != 0 ? 1 : 0) - (teamBits & 1);
    const int32_t held = gamestate_item_get(kGold);
    if (held < carried) {
        gamestate_item_add_quiet(kGold, carried - held);
    }
}

} // namespace

void dumbol_update(ActorRecord* actor) {
    actor->marker->prop->flags |= kPropCollisionActive;
    player_push_from(&actor->position, 90.0f, -10.0f, 110.0f);
    int32_t teamBits = 0;
    // Team progress is applied before the distance check, so it counts even when the player is far
    // away. On false the actor has been removed and must not be used further.
    if (!ApplyTeam(actor, &teamBits)) {
        return;
    }
    // Once all the gold is back the distance check is skipped, so the closing scene cannot stall
    // halfway.
    if (!MapFlag(kAllGold)) {
        const uint64_t extras[1] = { reinterpret_cast<uintptr_t>(actor) };
        if (!PortEnhancements_VanillaBehaviorSlots(kHookNear, actor_player_within_active(actor, 2500.0f) ? 1 : 0,
                                                   extras, 1)) {
            return;
        }
    }
    if (!Bit(actor, kSetUp)) {
        BitSet(actor, kSetUp);
        TopUpTeamGold(teamBits);
        // No dialog callback is pending at set-up to end a talking state, so he is put back to
        // standing.
        if (actor_state_get(actor) == kTalking) {
            actor_state_play_at(actor, kStanding, 0.0f, 1);
        }
    }
    // The lament needs the player between 80 and 250 away and without gold.
    if (actor_player_within(actor, 250.0f) && !actor_player_within(actor, 80.0f) && !Bit(actor, kTalked) &&
        gamestate_item_get(kGold) == 0) {
        dialog_start(2571, 14, &actor->position.x, actor->marker, TextClosed, nullptr);
        BitSet(actor, kTalked);
        actor_state_play_from_start(actor, kTalking);
    }
    if (MapFlag(kFirstGold) && !Bit(actor, kFirstTextDone)) {
        if (gamestate_item_get(kGold) == 0) {
            dialog_start(2572, DIALOG_QUEUE, nullptr, nullptr, nullptr, nullptr);
        }
        // Set even when the text was skipped because more gold is in hand, so it does not come up
        // later.
        BitSet(actor, kTalked | kFirstTextDone);
    }
    switch (actor_state_get(actor)) {
        case kWalking:
            Walk(actor);
            // Runs after Walk, which may itself change the state, so the closing scene has the
            // last word in this update.
            TalkOnFlags(actor);
            break;
        case kStanding:
            Stand(actor);
            TalkOnFlags(actor);
            break;
        case kThanking:
            Thanking(actor);
            break;
        case kLeaving:
            actor_path_set(actor, static_cast<int32_t>(actor->local[3] >> 16));
            break;
        default:
            break;
    }
}

void dumbol_path_update(ActorRecord* actor) {
    if (actor_state_get(actor) != kLeaving) {
        actor_path_follow_update(actor);
        return;
    }
    actor_path_step(actor);
    StepSound(actor, 0.5f, 0.97f);
    // The end counts from 0.99. Lock and camera are released before the removal, as no later
    // update of Dumbol could do it.
    if (actor->pathProgress >= 0.99f) {
        player_lock_push_or_pop(0);
        delay_camera_reset(0.0f);
        actor_remove(actor->marker);
    }
}

void dumbol_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // The selector must be set before actor_draw, which draws the model.
    model_draw_selector_set(4, 0);
    actor_draw(marker, gfx, mtx, vtx);
}
