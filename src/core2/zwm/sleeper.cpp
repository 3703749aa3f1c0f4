// The sleeping ghost of Lumbry's room (map 38): it sleeps over piece 93, which the
// player may take while it sleeps. The room's creaking floor wakes it: it then guards
// the piece and scares a player in front of it. Once the piece is taken it notices,
// speaks and drifts away along its path.
#include "core2/zwm/mansion.h"
#include "core2/zwm/mansion_internal.h"

#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/rand.h"
#include "core2/world/collision_mesh.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>

using namespace mansion;

namespace {

// Runs a room script and a ghost actor that meet in sRoom. The room update watches for the piece
// being collected or for the player treading on flagged floor, and records either in sRoom; the
// ghost's update reads it and changes state through overlay3_sleeper_set_state. Closing the speech
// about the taken piece sets mayLeave, which lets the noticing ghost go. The room's init has to
// run before the updates of a visit, since it clears what an earlier visit left behind. Timers and
// the eye state live in the actor's local words.
enum GhostState {
    kUnplaced = 0,
    kAsleep = 1,
    kWatching = 2,
    kNoticing = 3,
    kLeaving = 4,
    kScaring = 5,
};

constexpr int32_t kRoomMap = 38;
constexpr int32_t kPiece = 93;
constexpr int32_t kPieceActor = 70;
constexpr uint32_t kCreakingFloor = 0x8000000u;
constexpr int32_t kWokenFlag = 27;
constexpr int32_t kHookPieceFollows = 44;
constexpr int32_t kHookScareSound = 127;
constexpr int32_t kScareSound = 1013;
constexpr int32_t kGlobalWake = 31;

// The room script: 0 not the room, 1 quiet (the piece there, the ghost asleep), 2
// otherwise.
struct Room {
    int32_t state = 0;
    // Also keeps the speech about the taken piece from being queued again every frame.
    bool rewardScheduled = false;
    bool mayLeave = false;
};
Room sRoom;

// Local words: time in state, look-around timer, blink timer, eyes open. The piece is
// found again each frame: a record restored on a later visit holds no pointers of the
// visit before.
constexpr int32_t kLocalTime = 0;
constexpr int32_t kLocalLook = 1;
constexpr int32_t kLocalBlink = 2;
// Kept at 0 or 1, because the draw uses both this value and 1 minus it as selectors.
constexpr int32_t kLocalEyes = 3;
constexpr int32_t kLocalBits = 4;
constexpr uint32_t kTalked = 0x1u;

ActorRecord* Piece(const ActorRecord*) {
    return actor_find_by_id(kPieceActor);
}

void PieceCollidable(ActorRecord* actor, bool on) {
    if (ActorRecord* piece = Piece(actor)) {
        on ? (void)marker_collidable_set(piece) : (void)marker_collidable_clear(piece);
    }
}

// Undoes the lock and the static camera that overlay3_map38_update sets for a speech; without it
// the player would stay locked after the text closes.
void Restore(uint64_t) {
    delay_camera_reset(0.0f);
    delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
}

void ScareSoundLater(int32_t sound) {
    delay_sfx_play(0.1f, sound, 1.0f, 30000);
}

// The talked bit is set only if dialog_start accepts the text, so a refused speech is tried again
// at the next touch.
void Touch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && (actor->local[kLocalBits] & kTalked) == 0 &&
        dialog_start(2776, 0, nullptr, nullptr, nullptr, nullptr)) {
        actor->local[kLocalBits] |= kTalked;
    }
}

// Counts the current eye position down, then flips it and draws the next length: 1.5 to 5 seconds
// open, 0.1 to 0.2 closed.
void Blink(ActorRecord* actor, float dt) {
    const float timer = LocalFloat(actor, kLocalBlink) - dt;
    if (timer > 0.0f) {
        LocalFloatSet(actor, kLocalBlink, timer);
        return;
    }
    actor->local[kLocalEyes] ^= 1u;
    LocalFloatSet(actor, kLocalBlink, actor->local[kLocalEyes] ? rand_range(1.5f, 5.0f) : rand_range(0.1f, 0.2f));
}

// The piece kept 5 beyond the ghost on the line from the camera through the ghost.
void CarryPiece(ActorRecord* actor) {
    ActorRecord* piece = Piece(actor);
    if (piece == nullptr || !PortEnhancements_VanillaBehavior(kHookPieceFollows, true)) {
        return;
    }
    Vec3f camera;
    viewport_position_get(&camera);
    // With the ghost at the origin and the camera at z = 200, d is (0, 0, -200) and the piece goes
    // to z = -5, on the far side of the ghost as the camera sees it.
    Vec3f d = { actor->position.x - camera.x, actor->position.y - camera.y, actor->position.z - camera.z };
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A camera exactly on the ghost gives no direction and would divide by zero; the piece then
    // stays where it is.
    if (length > 0.0f) {
        piece->position = { actor->position.x + d.x / length * 5.0f, actor->position.y + d.y / length * 5.0f,
                            actor->position.z + d.z / length * 5.0f };
    }
}

// Whether the animation wrapped round this frame.
bool Wrapped(ActorRecord* actor) {
    const SkeletalAnimPlayer* player = creature::Skeletal(actor);
    if (player == nullptr) {
        return false;
    }
    float previous, now;
    skel_anim_times_get(player, &previous, &now);
    return now < previous;
}

// In front means a larger world z than the ghost's; its yaw plays no part.
bool PlayerInFrontWithin(const ActorRecord* actor, float reach) {
    Vec3f player;
    player_pos_get(&player);
    return player.z > actor->position.z && actor_player_within(actor, reach);
}

} // namespace

bool overlay3_sleeper_piece_taken(void) {
    return sRoom.rewardScheduled;
}

bool overlay3_sleeper_room_quiet(void) {
    return sRoom.state == 1;
}

bool overlay3_sleeper_may_leave(void) {
    return sRoom.mayLeave;
}

void overlay3_sleeper_room_set(bool quiet) {
    sRoom.state = quiet ? 1 : 2;
}

// Both speeches of the room update end here, told apart by text id: 2775 is the waking speech and
// leads to the scare sound, the other releases the ghost. Either way camera and control come back
// after 1.5 seconds.
void overlay3_sleeper_dialog_closed(ActorMarker*, int32_t textId, int8_t) {
    if (textId == 2775) {
        int32_t sound = kScareSound;
        // The hook gets the address of the sound, so the value is used only after the call; the
        // hook's answer is ignored.
        PortEnhancements_VanillaBehavior(kHookScareSound, true, reinterpret_cast<uintptr_t>(&sound));
        ScareSoundLater(sound);
    } else {
        sRoom.mayLeave = true;
    }
    delay_call_1(1.5f, Restore, 0);
}

void overlay3_map38_init(void) {
    sRoom.rewardScheduled = false;
    sRoom.mayLeave = false;
    // State 0 switches the room update off on other maps. A piece collected earlier gives 2, so
    // that the update does not take it for one collected just now.
    sRoom.state = map_current_id() != kRoomMap ? 0 : (puzzlepiece_is_collected(kPiece) ? 2 : 1);
}

void overlay3_map38_update(void) {
    if (sRoom.state == 0) {
        return;
    }
    // Init gives state 1 only while the piece is uncollected, so collected here means taken during
    // this visit.
    if (!sRoom.rewardScheduled && sRoom.state == 1 && puzzlepiece_is_collected(kPiece)) {
        sRoom.rewardScheduled = true;
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.2f, 1);
        delay_dialog_start(0.2f, 2777, 6, nullptr, nullptr, overlay3_sleeper_dialog_closed, nullptr);
    }
    if (sRoom.state != 1) {
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    // The probe reaches from 10 above the player's position to 10 below it, so a player higher in
    // the air finds no floor and wakes nothing.
    const Vec3f from = { player.x, player.y + 10.0f, player.z };
    Vec3f to = { player.x, player.y - 10.0f, player.z };
    Vec3f normal;
    const QZCollisionTri* floor = mapmodel_collision_line(&from, &to, &normal, 0);
    if (floor == nullptr || (floor->flags & kCreakingFloor) == 0) {
        return;
    }
    sfx_play_packed(creature::Packed(107, 32736 / 32, 1432));
    // Leaving state 1 wakes the ghost at its next sleeping update and also ends the floor test, so
    // the creak sounds once per wake.
    sRoom.state = 2;
    // The level flag limits the speech, and the lock that goes with it, to the first wake; a later
    // one has only the creak.
    if (!flags_level_get(kWokenFlag)) {
        delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
        delay_static_camera(0.0f, 0);
        dialog_start(2775, 6, nullptr, nullptr, overlay3_sleeper_dialog_closed, nullptr);
        flags_level_set(kWokenFlag, 1);
    }
}

// Every change starts from the same base: piece collidable, ghost not, state time zero. Watching
// and scaring then reverse both collision settings, which is how the piece is guarded. Code that
// sets the state directly would skip this.
void overlay3_sleeper_set_state(ActorRecord* actor, int32_t state) {
    PieceCollidable(actor, true);
    LocalFloatSet(actor, kLocalTime, 0.0f);
    marker_collidable_clear(actor);
    switch (state) {
        case kAsleep:
            creature::SkelSwitch(actor, 163, 0.2f, 2.5f);
            break;
        case kWatching:
            creature::SkelSwitch(actor, 164, 0.2f, 5.0f);
            marker_collidable_set(actor);
            PieceCollidable(actor, false);
            LocalFloatSet(actor, kLocalLook, rand_range(2.0f, 6.0f));
            break;
        case kNoticing:
            creature::SkelSwitch(actor, 165, 0.2f, 1.5f);
            creature::SkelMode(actor, 2);
            sfx_play_id(65);
            break;
        case kLeaving:
            sfx_play_id(12);
            // The room stops counting as quiet once the ghost sets off, even if the floor never
            // creaked.
            sRoom.state = 2;
            break;
        case kScaring:
            creature::SkelSwitch(actor, 166, 2.0f, 4.0f);
            marker_collidable_set(actor);
            PieceCollidable(actor, false);
            break;
        default:
            break;
    }
    actor_state_set(actor, state);
}

void overlay3_sleeper_update(ActorRecord* actor) {
    const float dt = FrameStep();
    if (FirstFrame(actor)) {
        actor_scale_set(actor, 0.5f);
        marker_collision_callbacks_set(actor->marker, Touch, nullptr, nullptr);
        actor->local[kLocalEyes] = 1;
        LocalFloatSet(actor, kLocalTime, 0.0f);
        LocalFloatSet(actor, kLocalLook, 0.0f);
        LocalFloatSet(actor, kLocalBlink, 1.0f);
    }
    // Placement needs the piece actor's position, since the ghost starts 50 below it. With no
    // piece actor the ghost removes itself.
    if (actor_state_get(actor) == kUnplaced) {
        ActorRecord* piece = actor_find_by_id(kPieceActor);
        if (piece == nullptr) {
            actor_remove(actor->marker);
            return;
        }
        actor->position = { piece->position.x, piece->position.y - 50.0f, piece->position.z };
        overlay3_sleeper_set_state(actor, kAsleep);
        return;
    }
    const int32_t state = actor_state_get(actor);
    LocalFloatSet(actor, kLocalTime, LocalFloat(actor, kLocalTime) + dt);
    // The blink timer stands still during sleep, so the first blink comes about a second after
    // waking.
    if (state != kAsleep) {
        Blink(actor, dt);
    }
    if (state != kLeaving) {
        CarryPiece(actor);
    }
    switch (state) {
        case kAsleep:
            if (Wrapped(actor)) {
                sfx_play_id_pitch_volume(94, 0.8f, 10976);
            }
            if (creature::SkelPassed(actor, 0.5f)) {
                sfx_play_id_pitch_volume(93, 0.8f, 10976);
            }
            // This test and the next can both pass in one frame; noticing is set second and wins,
            // which makes the piece collidable again.
            if (sRoom.state != 1) {
                overlay3_sleeper_set_state(actor, kWatching);
            }
            if (sRoom.rewardScheduled || flags_global_get(kGlobalWake)) {
                overlay3_sleeper_set_state(actor, kNoticing);
            }
            break;
        case kWatching: {
            const float look = LocalFloat(actor, kLocalLook) - dt;
            LocalFloatSet(actor, kLocalLook, look);
            // The first look comes 2 to 6 seconds after entering the state; with nobody in front,
            // the next follows after 1 to 2.
            if (look <= 0.0f) {
                if (PlayerInFrontWithin(actor, 600.0f)) {
                    overlay3_sleeper_set_state(actor, kScaring);
                } else {
                    LocalFloatSet(actor, kLocalLook, rand_range(1.0f, 2.0f));
                }
            }
            break;
        }
        case kScaring:
            if (LocalFloat(actor, kLocalTime) >= 4.0f) {
                overlay3_sleeper_set_state(actor, kWatching);
            } else if (creature::SkelPassed(actor, 0.35f) && !dialog_is_open()) {
                sfx_play_id_pitch_volume(kScareSound, rand_range(0.9f, 1.1f), 32767);
            }
            break;
        case kNoticing:
            // The state outlasts its own animation: the ghost goes over to the one used for
            // watching and waits for mayLeave. Woken by global flag 31 alone, it stays here until
            // a speech sets that.
            if (creature::SkelEnded(actor)) {
                creature::SkelSwitch(actor, 164, 1.0f, 5.0f);
                creature::SkelMode(actor, 1);
            }
            if (sRoom.mayLeave) {
                overlay3_sleeper_set_state(actor, kLeaving);
            }
            break;
        case kLeaving:
            actor_path_follow_update(actor);
            if (actor->pathProgress >= 0.99f) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

void overlay3_sleeper_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr) {
        return;
    }
    // Exactly one of selectors 1, 2 and 3 is on: 1 asleep, 2 with the eyes open, 3 with them
    // closed.
    if (actor_state_get(actor) == kAsleep) {
        model_draw_selector_set(1, 1);
        model_draw_selector_set(2, 0);
        model_draw_selector_set(3, 0);
        actor_alpha_set(actor, 128);
    } else {
        const int32_t open = static_cast<int32_t>(actor->local[kLocalEyes]);
        model_draw_selector_set(1, 0);
        model_draw_selector_set(2, open);
        model_draw_selector_set(3, 1 - open);
        actor_alpha_set(actor, 220);
    }
    actor_draw(marker, gfx, mtx, vtx);
}
