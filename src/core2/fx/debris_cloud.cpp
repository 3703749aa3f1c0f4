// Debris clouds: pieces that burst out of a point, spin, fall and settle into a small
// dust burst each; the cloud goes once no piece is left to draw.
#include "core1/heap.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/frametime.h"
#include "core2/fx/bursts.h"
#include "core2/fx/effects.h"
#include "core2/fx/fx_actors.h"
#include "core2/map/mapmodel.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <cstring>

namespace {

// A piece only moves downwards through these: flying, landed, gone.
enum PieceState { kGone = 0, kLanded = 1, kFlying = 2 };

constexpr float kGravity = 1000.0f;
// Taken off the height on each update, not scaled by the frame time.
constexpr float kSink = 2.0f;
constexpr int32_t kLandingBurst = 1;

struct Range {
    float low, high;
};

// One recipe for a cloud. The two models may be equal when there is no choice to make, and the
// colour is that of the landing dust rather than of the piece.
struct DebrisKind {
    int32_t count;
    int32_t models[2];
    Range size;
    int32_t colour[4];
    // Overrides of the common ranges; a zero range keeps the common one.
    Range sideVelocity;
    Range upVelocity;
    Range offset;
};

// The rows are picked by position: effect_actor_create_1 to effect_actor_create_6 use rows 0 to 5,
// so a new row belongs at the end.
const DebrisKind kKinds[] = {
    { 15, { 743, 743 }, { 18, 18 }, { 250, 250, 250, 120 }, { 125, 175 }, { 400, 600 }, {} },
    { 25, { 721, 741 }, { 5, 12 }, { 250, 250, 250, 120 }, {}, {}, {} },
    { 25, { 782, 782 }, { 9, 15 }, { 250, 250, 250, 120 }, {}, {}, {} },
    { 15, { 836, 836 }, { 2, 2 }, { 149, 85, 43, 155 }, {}, {}, {} },
    { 25, { 837, 837 }, { 1, 1 }, { 149, 85, 43, 155 }, { 20, 100 }, { 400, 740 }, { 0, 30 } },
    { 15, { 2210, 2210 }, { 2, 2 }, { 200, 200, 160, 155 }, {}, {}, {} },
};

constexpr Range kSideVelocity = { 100, 250 };
constexpr Range kUpVelocity = { 500, 750 };
constexpr Range kOffset = { 50, 150 };

struct DebrisPiece {
    int32_t state;
    void* model;
    Vec3f position;
    Vec3f rotation;
    Vec3f spin;
    float size;
    Vec3f velocity;
    int32_t burstKind;
    int32_t colour[4];
    float groundHeight;
};

// The array is declared with one piece but allocated with count of them, so the struct must not be
// copied or created by value.
struct DebrisCloud {
    int32_t count;
    DebrisPiece pieces[1];
};

// The cloud's pieces live in the actor's first two local words.
DebrisCloud* CloudOf(const ActorRecord* actor) {
    DebrisCloud* cloud;
    // Copied as bytes because the local area is an array of words, not a pointer object.
    std::memcpy(&cloud, actor->local, sizeof(cloud));
    return cloud;
}

void CloudSet(ActorRecord* actor, DebrisCloud* cloud) {
    std::memcpy(actor->local, &cloud, sizeof(cloud));
}

// For example, a side velocity of { 20, 100 } is used as it is, while an empty one falls back to
// 100 to 250.
float Draw(const Range& common, const Range& kind) {
    const Range& r = kind.low == 0.0f && kind.high == 0.0f ? common : kind;
    return rand_range(r.low, r.high);
}

void MakePiece(DebrisPiece& piece, const DebrisKind& kind, const Vec3f& origin) {
    const float yaw = rand_range(0.0f, 360.0f);
    piece.state = kFlying;
    std::memcpy(piece.colour, kind.colour, sizeof(piece.colour));
    Vec3f velocity = { rand_range(kSideVelocity.low, kSideVelocity.high), rand_range(kUpVelocity.low, kUpVelocity.high),
                       rand_range(kSideVelocity.low, kSideVelocity.high) };
    // The offset lies along x only and is turned by the yaw below, which spreads the pieces over a
    // ring around the origin.
    Vec3f offset = { rand_range(kOffset.low, kOffset.high), 0.0f, 0.0f };
    // A random number is drawn only if the kind has two different models.
    const int32_t model = kind.models[0] == kind.models[1] ? kind.models[0] : kind.models[rand_unit() < 0.5f ? 0 : 1];
    piece.model = asset_fetch_model(model);
    piece.size = rand_range(kind.size.low, kind.size.high);
    // The side velocity decides whether the velocity is drawn again, so a kind that sets only
    // upVelocity would keep the common range.
    if (kind.sideVelocity.high != 0.0f) {
        velocity = { Draw(kSideVelocity, kind.sideVelocity), Draw(kUpVelocity, kind.upVelocity),
                     Draw(kSideVelocity, kind.sideVelocity) };
    }
    if (kind.offset.high != 0.0f) {
        offset.x = Draw(kOffset, kind.offset);
    }
    const Vec3f below = { origin.x + velocity.x * 3.0f, origin.y, origin.z };
    // The ground is looked up once for each piece; landing is later tested against this stored
    // height.
    piece.groundHeight = mapmodel_surface_height_at(&below);
    piece.rotation = { 0.0f, 0.0f, 0.0f };
    piece.spin = { rand_range(0.05f, 0.4f), rand_range(0.05f, 0.4f), rand_range(0.05f, 0.4f) };
    Vec3f turned;
    vec3f_rotate_y_deg(&turned, &offset, yaw);
    piece.position = { origin.x + turned.x, origin.y + turned.y, origin.z + turned.z };
    // The velocity gets a further turn of its own, so pieces that start in the same direction
    // still part.
    vec3f_rotate_y_deg(&piece.velocity, &velocity, yaw + rand_range(15.0f, 90.0f));
    piece.burstKind = 0;
}

void UpdatePiece(DebrisPiece& piece, float dt) {
    if (piece.state == kFlying) {
        // Gravity is applied before the move. A piece thrown up at 600 slows to a stop after about
        // 0.6 seconds, some 180 units up.
        piece.velocity.y -= kGravity * dt;
        // The spin is divided by the frame time; a frame of no time adds none.
        if (dt > 0.0f) {
            piece.rotation.x += piece.spin.x / dt;
            piece.rotation.y += piece.spin.y / dt;
            piece.rotation.z += piece.spin.z / dt;
        }
        piece.position.x += piece.velocity.x * dt;
        piece.position.y += piece.velocity.y * dt;
        piece.position.z += piece.velocity.z * dt;
        // Landing happens once, since the state leaves kFlying here, so each piece makes a single
        // burst.
        if (piece.position.y <= piece.groundHeight) {
            piece.state = kLanded;
            piece.burstKind = kLandingBurst;
            fx_burst_spawn(&piece.position, nullptr, piece.colour, true, 0.5f, 30.0f, 150, 25, kLandingBurst);
        }
    } else if (piece.state == kLanded) {
        piece.position.y -= kSink;
        // The question is asked by burst kind, which is the same for every landed piece, so they
        // share one answer. Until it is no longer busy the piece keeps sinking and is still drawn.
        if (!fx_burst_is_busy(piece.burstKind)) {
            piece.state = kGone;
        }
    }
}

ActorRecord* Create(int32_t kindIndex, const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor,
                    uint32_t flags) {
    const DebrisKind& kind = kKinds[kindIndex];
    // DebrisCloud already holds one piece, so only count - 1 more are added. The memory is taken
    // before the actor, so a failure here leaves no actor to undo.
    auto* cloud = static_cast<DebrisCloud*>(
        heap_calloc(sizeof(DebrisCloud) + sizeof(DebrisPiece) * static_cast<size_t>(kind.count - 1)));
    if (cloud == nullptr) {
        return nullptr;
    }
    ActorRecord* actor = actor_new(position, yaw, descriptor, flags);
    if (actor == nullptr) {
        // The actor does not own the cloud yet, so it has to be freed here.
        heap_free(cloud);
        return nullptr;
    }
    marker_collidable_clear(actor);
    cloud->count = kind.count;
    for (int32_t i = 0; i < kind.count; i++) {
        MakePiece(cloud->pieces[i], kind, actor->position);
    }
    // From here the cloud belongs to the actor, and debris_free releases it.
    CloudSet(actor, cloud);
    marker_free_callback_set(actor->marker, debris_free);
    return actor;
}

} // namespace

void debris_update(ActorRecord* actor) {
    DebrisCloud* cloud = CloudOf(actor);
    if (cloud == nullptr) {
        return;
    }
    const float dt = frametime_delta();
    for (int32_t i = 0; i < cloud->count; i++) {
        UpdatePiece(cloud->pieces[i], dt);
    }
}

// Drawing also decides the cloud's end: an actor with nothing left to draw removes itself. That
// covers a missing cloud and one whose models could not be fetched.
void debris_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    DebrisCloud* cloud = CloudOf(actor);
    bool drawn = false;
    for (int32_t i = 0; cloud != nullptr && i < cloud->count; i++) {
        const DebrisPiece& piece = cloud->pieces[i];
        if (piece.state == kGone || piece.model == nullptr) {
            continue;
        }
        // The index names the piece for interpolation, so it keeps its identity from frame to
        // frame even when pieces before it are gone and skipped.
        FrameInterpolation_RecordOpenChild("debris", static_cast<uint64_t>(i));
        model_draw_mode_set(1);
        // The size is stored in tenths of the scale: 18 draws at 1.8.
        model_draw(gfx, mtx, &piece.position, &piece.rotation, piece.size / 10.0f, nullptr, piece.model);
        FrameInterpolation_RecordCloseChild();
        drawn = true;
    }
    if (!drawn) {
        actor_remove(marker);
    }
}

void debris_free(ActorRecord* actor) {
    heap_free(CloudOf(actor));
    // With the pointer cleared, a later update finds no cloud and returns at once instead of using
    // freed memory.
    CloudSet(actor, nullptr);
}

// The creators differ only in the recipe row. The descriptor comes from the caller, so nothing
// here ties an actor id to a row.
ActorRecord* effect_actor_create_1(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(0, p, yaw, d, flags);
}

ActorRecord* effect_actor_create_2(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(1, p, yaw, d, flags);
}

ActorRecord* effect_actor_create_3(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(2, p, yaw, d, flags);
}

ActorRecord* effect_actor_create_4(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(3, p, yaw, d, flags);
}

ActorRecord* effect_actor_create_5(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(4, p, yaw, d, flags);
}

ActorRecord* effect_actor_create_6(const Vec3i* p, int32_t yaw, const ActorDescriptor* d, uint32_t flags) {
    return Create(5, p, yaw, d, flags);
}

#define DEBRIS_KIND(id)                                                                                                \
    const ActorDescriptor gSharedKind##id = {                                                                          \
        0, id, 0, 1, nullptr, debris_update, nullptr, debris_draw, 0, 0, 0.0f, 0                                       \
    };
DEBRIS_KIND(74)
DEBRIS_KIND(75)
DEBRIS_KIND(13)
DEBRIS_KIND(287)
DEBRIS_KIND(335)
DEBRIS_KIND(941)
#undef DEBRIS_KIND
