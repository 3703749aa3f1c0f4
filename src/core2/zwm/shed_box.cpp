// The shed's rolling box (prop object kind 2 of map 36): the player standing on it
// rolls it with the stick, relative to the camera, over the lettered floor. It carries
// piece 98 along; once the word is spelled it speaks, fades within a second and frees
// the piece.
#include "core2/zwm/mansion.h"
#include "core2/zwm/shed_internal.h"

#include "core1/joy.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/world_actors.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/zv/player.h"

#include <cmath>
#include <numbers>

using namespace shed;

namespace {

// Moves, sounds and draws the box and takes it from rolling through speaking and fading to gone.
// Init binds the box to the challenge and finds the piece; each update first refreshes whether the
// player is riding, then acts on the state. The challenge reads the box through Ridden and IsGone
// and starts the ending with WordSpelled. The end of the closing dialog reaches the update through
// a map flag, since its callback is given no box.
constexpr int32_t kPiece = 98;
constexpr int32_t kPieceActor = 70;
constexpr int32_t kRollSound = 1004;
constexpr int32_t kRollMode = 3;
constexpr float kRollPitch = 0.6f;
constexpr float kRollVolume = 15000.0f;
constexpr float kTopSpeed = 400.0f;
constexpr float kPush = 2500.0f;
// Applied once per update without frame time: a speed of 400 falls to 280, then 196, then about
// 137.
constexpr float kDrag = 0.7f;
constexpr float kPieceBeyond = 20.0f;
constexpr float kOnBoxReach = 40.0f;
constexpr float kHintReach = 250.0f;
constexpr int32_t kHintFlag = 0;
constexpr int32_t kDialogClosedFlag = 1;
constexpr int32_t kRideInterrupt = 13;
constexpr int32_t kNormalForm = 1;

Box* BoxOf(void* data) {
    return static_cast<Box*>(data);
}

float HorizontalDistanceToPlayer(const PropObject* object) {
    Vec3f player;
    player_pos_get(&player);
    return std::hypot(player.x - object->position.x, player.z - object->position.z);
}

// Restarts the clock along with the state, so time always counts from the last change; the fade
// relies on that.
void Enter(Box* box, uint8_t state) {
    box->state = state;
    box->time = 0.0f;
}

// A hidden box draws nothing (its draw reads the gone state) and stops colliding.
void Hide(PropObject* object) {
    propobject_flags_add(object, PROPOBJECT_NO_COLLISION);
}

void WordDialogClosed(ActorMarker*, int32_t, int8_t) {
    flags_map_set(kDialogClosedFlag, 1);
}

// Works out the velocity from the stick, limits it, moves the box and then places the piece.
// Without a rider the stick is ignored and the box coasts to a stop.
void Roll(Box* box, PropObject* object, float dt) {
    float stick[2] = { 0.0f, 0.0f };
    pad_stick_get(0, stick);
    const bool riding = box->ridden != 0;
    if (riding) {
        player_interrupt(kRideInterrupt);
    }
    if (riding && (stick[0] != 0.0f || stick[1] != 0.0f)) {
        // Turns the stick by the camera's yaw, converted to radians. At yaw 0, stick up gives z =
        // -1 and pushes towards negative z; at yaw 90 the same stick pushes towards negative x.
        const float yaw = viewport_yaw_get() * std::numbers::pi_v<float> / 180.0f;
        const float x = stick[0];
        const float z = -stick[1];
        box->velocity.x += (x * std::cos(yaw) + z * std::sin(yaw)) * kPush * dt;
        box->velocity.z += (-x * std::sin(yaw) + z * std::cos(yaw)) * kPush * dt;
    } else {
        box->velocity.x *= kDrag;
        box->velocity.z *= kDrag;
    }
    const float speed = std::hypot(box->velocity.x, box->velocity.z);
    // Both parts are scaled by the same factor, which keeps the direction: a velocity of (300,
    // 400) has speed 500 and becomes (240, 320).
    if (speed > kTopSpeed) {
        box->velocity.x *= kTopSpeed / speed;
        box->velocity.z *= kTopSpeed / speed;
    }
    const Vec3f to = { object->position.x + box->velocity.x * dt, object->position.y,
                       object->position.z + box->velocity.z * dt };
    propobject_move_to(object, &to);
    ActorRecord* piece = box->piece != nullptr ? marker_get_actor(box->piece) : nullptr;
    if (piece != nullptr) {
        Vec3f camera;
        viewport_position_get(&camera);
        const float dx = object->position.x - camera.x;
        const float dz = object->position.z - camera.z;
        const float length = std::hypot(dx, dz);
        // The piece is kept 20 units behind the box as seen from the camera. With the camera at
        // (0, 0) and the box at (300, 400), the length is 500 and the offset (12, 16). A length of
        // 0 would divide by zero, so the piece then stays where it is.
        if (length > 0.0f) {
            piece->position.x = object->position.x + dx / length * kPieceBeyond;
            piece->position.z = object->position.z + dz / length * kPieceBeyond;
        }
    }
}

} // namespace

// Being above the box is not enough: the player must also be less than 40 units from its centre,
// in form 1 and in movement class 0.
bool shed::OnBox(PropObject* object) {
    return propobject_is_under_player(object) && HorizontalDistanceToPlayer(object) < kOnBoxReach &&
           player_transform_get_fwd() == kNormalForm && player_movement_class() == 0;
}

bool shed::Ridden(const Box* box) {
    return box->ridden != 0;
}

bool shed::IsGone(const Box* box) {
    return box->state == kGone;
}

// Called by the challenge when the last letter is reached. From here Roll is no longer called, so
// the box stands still while it speaks.
void shed::WordSpelled(Box* box) {
    dialog_start(2779, 4, nullptr, box->piece, WordDialogClosed, nullptr);
    Enter(box, kSpelled);
}

void overlay3_shed_box_init(void* data, PropObject* object) {
    Box* box = BoxOf(data);
    *box = {};
    BindBox(box, object);
    object->drawOverride = overlay3_shed_box_draw;
    if (const uint8_t slot = propobject_sound_slot(object)) {
        sfx_slot_set_sound(slot, kRollSound);
        sfx_slot_set_mode(slot, kRollMode);
        sfx_slot_set_pitch(slot, kRollPitch);
        // The sound starts silent and keeps playing; the update only changes its volume.
        sfx_slot_set_volume(slot, 0);
        sfx_slot_play(slot);
    }
    if (ActorRecord* piece = actor_find_closest_by_id(&object->position, kPieceActor, -1, nullptr)) {
        box->piece = piece->marker;
        // The piece cannot be touched while the box carries it; collision comes back when the box
        // has faded.
        marker_collidable_clear(piece);
    }
    // On a return after the piece was collected the box starts out gone, skipping the speech and
    // the fade.
    if (puzzlepiece_is_collected(kPiece)) {
        Hide(object);
        box->state = kGone;
    }
}

void overlay3_shed_box_update(void* data, PropObject* object, float dt) {
    Box* box = BoxOf(data);
    box->time += dt;
    // Refreshed before the switch because Roll depends on it.
    box->ridden = OnBox(object) ? 1 : 0;
    switch (box->state) {
        case kRolling:
            Roll(box, object, dt);
            break;
        case kSpelled:
            if (flags_map_get(kDialogClosedFlag)) {
                Enter(box, kFading);
                // The flag is cleared once used, so one closed dialog starts one fade.
                flags_map_set(kDialogClosedFlag, 0);
                sfx_play_packed_at(creature::Packed(283, 29984 / 32, 1023), &object->position, 500u | (2500u << 16));
            }
            break;
        case kFading:
            if (box->time > 1.0f) {
                Enter(box, kGone);
                if (ActorRecord* piece = box->piece != nullptr ? marker_get_actor(box->piece) : nullptr) {
                    marker_collidable_set(piece);
                }
                Hide(object);
            }
            // The box no longer moves here. The velocity left from rolling is only run down so
            // that the rolling sound dies away with it.
            box->velocity.x *= kDrag;
            box->velocity.z *= kDrag;
            break;
        default:
            break;
    }
    if (object->soundSlot != 0) {
        const float speed = std::hypot(box->velocity.x, box->velocity.z);
        // Volume follows speed: 200 of 400 gives 7500. While the box speaks the old velocity is
        // still stored, so silence has to be forced.
        sfx_slot_set_volume(object->soundSlot,
                            box->state == kSpelled ? 0 : static_cast<int32_t>(speed / kTopSpeed * kRollVolume));
    }
    // Starting the dialog is the last condition, so it is tried only when the others hold. If it
    // is refused the flag stays clear and the next update tries again.
    if (!flags_map_get(kHintFlag) && box->state == kRolling && HorizontalDistanceToPlayer(object) < kHintReach &&
        dialog_start(2778, 0, nullptr, nullptr, nullptr, nullptr)) {
        flags_map_set(kHintFlag, 1);
    }
}

void overlay3_shed_box_draw(PropObject* object, Gfx** gfx, Mtx** mtx, Vtx**) {
    const Box* box = BoxOf(object->data);
    if (box->state == kGone || object->model == nullptr) {
        return;
    }
    // Opacity falls evenly over one second: at 0.25 seconds it is 0.75 * 255, drawn as 191. The
    // limit on time keeps it from going negative.
    const float alpha = box->state == kFading ? (1.0f - std::min(box->time, 1.0f)) * 255.0f : 255.0f;
    model_draw_alpha_set(static_cast<int32_t>(alpha));
    model_draw_mode_set(1);
    model_draw(gfx, mtx, &object->position, &object->rotation, object->scale, nullptr, object->model);
}
