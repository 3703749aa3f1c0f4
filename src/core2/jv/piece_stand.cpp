// The two stands behind Jorrum's teeth: each shows open once its tooth's level flag is
// set, and the second then offers piece 27 — where the player stands behind the teeth
// it appears with its jingle, elsewhere quietly lower down, where the port may keep
// it from appearing.
#include "core2/jv/cavern.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/fx/piecelist.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/world/cube.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

enum StandState {
    kStart = 0,
    kClosed = 1,
    kOpen = 2,
};

struct Stand {
    int32_t actorId;
    Vec3f position;
    int32_t levelFlag;
    int32_t piece;
    int32_t openModel;
    int32_t closedModel;
    Vec3f piecePoint;
};
constexpr Stand kStands[] = {
    { 257, { 522.9976f, 1135.8192f, 5503.4834f }, 0, 0, 2193, 2194, { 540.0f, 1627.0f, 6641.0f } },
    { 258, { -713.4896f, 1135.8192f, 5152.913f }, 1, 27, 2195, 2196, { -700.0f, 1536.0f, 6268.0f } },
};

constexpr uint32_t kInitialised = 0x400u;
constexpr float kPlacementScale = 1.25f;
constexpr float kLowPieceHeight = 1470.0f;
// Behaviour asked whether the piece appears at its low point.
constexpr int32_t kHookLowPiece = 39;

const Stand* StandOf(int32_t actorId) {
    for (const Stand& stand : kStands) {
        if (stand.actorId == actorId) {
            return &stand;
        }
    }
    return nullptr;
}

void Show(ActorRecord* actor, const Stand& stand) {
    const bool open = flags_level_get(stand.levelFlag) != 0;
    actor_state_set(actor, open ? kOpen : kClosed);
    marker_model_id_set(actor->marker, open ? stand.openModel : stand.closedModel);
}

void OfferPiece(const Stand& stand) {
    Vec3f player;
    player_pos_get(&player);
    if (player.x < 0.0f && player.z > 5400.0f) {
        fx_piece_set_kind_a(stand.piece);
        fx_piece_spawn(stand.piece, &stand.piecePoint);
        return;
    }
    const Vec3f low = { stand.piecePoint.x, kLowPieceHeight, stand.piecePoint.z };
    fx_piece_set_kind_b(stand.piece);
    // The quiet spawn does not look for a piece already out.
    if (!fx_piece_is_spawned(stand.piece) && PortEnhancements_VanillaBehavior(kHookLowPiece, true, stand.piece, &low)) {
        fx_piece_spawn_quiet(stand.piece, &low);
    }
}

} // namespace

void overlay2_piece_stand_update(ActorRecord* actor) {
    const Stand* stand = StandOf(actor_id_of(actor));
    if (stand == nullptr) {
        return;
    }
    if (!(actor->optionWord & kInitialised)) {
        actor->optionWord |= kInitialised;
        actor->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        actor->position = { stand->position.x * kPlacementScale, stand->position.y * kPlacementScale,
                            stand->position.z * kPlacementScale };
    }
    switch (actor_state_get(actor)) {
        case kStart:
        case kClosed:
            Show(actor, *stand);
            break;
        case kOpen:
            if (stand->piece != 0 && !puzzlepiece_is_known(stand->piece)) {
                OfferPiece(*stand);
            }
            break;
        default:
            break;
    }
}
