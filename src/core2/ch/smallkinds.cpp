// Small actor kinds beside the bundle spawner: the idle objects that show whether
// Plinket 46 has been taken, the prop that waits for bit 8 of the map's flag word,
// and the small item kept at three sevenths of its size; with their kinds.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/sharedkinds.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/anim/skelanim.h"
#include "core2/lair/lair.h"
#include "core2/level/world_actors.h"

namespace {

constexpr int32_t kMarkerPiece = 46;
constexpr uint32_t kAnimFrameBits = 0x3FF;
constexpr uint32_t kAnimFrameBitsAboveFirst = 0x3FE;
constexpr float kSmallItemScale = 3.0f / 7.0f;

// The map-flag prop: where it stands, what it waits for and what it plays.
constexpr Vec3f kFlagPropPosition = { -5100.0f, -2600.0f, 1460.0f };
constexpr int32_t kFlagPropPiece = 83;
constexpr int32_t kFlagPropMapFlag = 8;
constexpr int32_t kFlagPropIdleAnim = 321;
constexpr float kFlagPropIdleDuration = 5.5f;
constexpr int32_t kFlagPropOpenAnim = 322;
constexpr float kFlagPropOpenDuration = 8.0f;
constexpr int32_t kFlagPropWaiting = 1;
constexpr int32_t kFlagPropOpened = 2;

constexpr uint16_t kPieceMarkerRadius = 2500;
constexpr float kPieceMarkerShadow = 1.2f;

// The three Plinket 46 objects differ only in their kind, id and model.
constexpr ActorDescriptor PieceMarkerKind(int16_t markerKind, int16_t actorId, int16_t modelId) {
    return { .markerKind = markerKind,
             .actorId = actorId,
             .modelId = modelId,
             .initialState = 0,
             .stateAnims = nullptr,
             .update = piece46_marker_update,
             .pathUpdate = actor_path_step,
             .draw = piece46_marker_draw,
             .updateRadius = kPieceMarkerRadius,
             .drawScale = 0,
             .carryFollow = kPieceMarkerShadow,
             .removeFlag = 0 };
}

void FlagPropPlace(ActorRecord* actor, SkeletalAnimPlayer* player) {
    actor->position = kFlagPropPosition;
    actor->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
    actor->yaw = 0.0f;
    if (player != nullptr) {
        skel_anim_switch(player, kFlagPropIdleAnim, 0.0f, kFlagPropIdleDuration);
    }
    actor_state_set(actor, kFlagPropWaiting);
}

} // namespace

void piece46_marker_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // Drawn only while its counter (animWord bits 0-9) is 0: once Plinket 46 is collected.
    actor_draw_if_counter_zero(marker, gfx, mtx, vtx);
}

void piece46_marker_update(ActorRecord* actor) {
    if (actor_once_flag_take(actor)) {
        return;
    }
    ActorMarker* marker = actor->marker;
    marker->slotWord &= ~MARKER_COLLIDABLE;
    if (puzzlepiece_is_collected(kMarkerPiece)) {
        actor->animWord &= ~kAnimFrameBits;
        marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        if (actor->animator != nullptr) {
            anim_controller_phase_set(actor->animator, rand_unit());
        }
    } else {
        actor->animWord = (actor->animWord & ~kAnimFrameBitsAboveFirst) | 1u;
        marker->prop->flags &= ~PROP_FLAG_MESH_COLLISION;
    }
}

void flag8_prop_update(ActorRecord* actor) {
    auto* player = static_cast<SkeletalAnimPlayer*>(actor->skeletal);
    if (!actor_once_flag_take(actor)) {
        FlagPropPlace(actor, player);
        if (puzzlepiece_is_known(kFlagPropPiece)) {
            actor_remove(actor->marker);
        }
        return;
    }
    if (actor_state_get(actor) == kFlagPropWaiting && flags_map_get(kFlagPropMapFlag)) {
        if (player != nullptr) {
            skel_anim_switch(player, kFlagPropOpenAnim, 0.0f, kFlagPropOpenDuration);
            skel_anim_mode_set(player, SKEL_ANIM_ONCE);
        }
        actor_state_set(actor, kFlagPropOpened);
    }
}

void small_item_update(ActorRecord* actor) {
    actor->scale = kSmallItemScale;
}

const ActorDescriptor gSharedKind81 = {
    95, 81, 1750, 0, nullptr, small_item_update, actor_path_step, actor_sprite_draw_alt, 0, 0, 0.0f, 0
};
const ActorDescriptor gPiece46Marker826 = PieceMarkerKind(520, 826, 1151);
const ActorDescriptor gPiece46Marker827 = PieceMarkerKind(521, 827, 1152);
const ActorDescriptor gPiece46Marker828 = PieceMarkerKind(522, 828, 1153);
const ActorDescriptor gFlag8Prop = { 49, 457, 1053, 0, nullptr, flag8_prop_update, nullptr, actor_draw, 0, 0, 0.0f, 0 };
