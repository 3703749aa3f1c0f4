// Brindlemoor: its collectible kind's update (the boost, the floor of map 28 that
// rises once item counter 38 reaches 2, the push boxes) and three kinds made with
// other marker kinds. Its credits pages are not known: map 19 shows none.
#include "port/Romhack/Specific/Brindlemoor.h"

#include "core1/joy.h"
#include "core2/actor/actor_patch.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/breakables.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/world/collision_mesh.h"
#include "core2/zv/appearance.h"
#include "core2/zv/physics.h"
#include "port/Enhancements/GameServices.h"
#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int16_t kCollectibleActor = 267;
constexpr int16_t kCollectibleMarker = 158;
// The high half of the boosted vertical speed's float (about 440).
constexpr uint32_t kBoostHigh = 0x43DC;
constexpr int32_t kFloorMap = 28;
constexpr int32_t kOpaqueLayer = 0;
constexpr int32_t kRaiseItem = 38;
constexpr int32_t kRaiseCount = 2;
// The alpha of a vertex marks it as part of the moving floor and picks its height: 201 goes to 768
// and 150 to 848. Low and high describe the heights, not the alphas.
constexpr uint8_t kLowAlpha = 201;
constexpr uint8_t kHighAlpha = 150;
constexpr float kLowRaised = 768.0f;
constexpr float kHighRaised = 848.0f;
constexpr float kPushLimit = 600.0f;

struct PushBox {
    int32_t map;
    Vec3f min;
    Vec3f max;
    Vec3f push;
};

// The second box's upward push is far above the limit, so a fall at -300 becomes 16974 and is cut
// to 600. The first box's push is small and builds up over calls.
constexpr PushBox kPushBoxes[] = {
    { 127, { -2700, -100, 300 }, { -30, 1000, 3700 }, { 66, 0, -101 } },
    { 69, { -39, 802, 1300 }, { 81, 1102, 1420 }, { 0, 17274, 0 } },
};

// The height is the vertex's y before any raising, kept so that the floor can go down again.
struct RaisedVertex {
    QZVertex* vertex;
    float height;
};

struct Floor {
    const void* model = nullptr;
    std::vector<RaisedVertex> vertices;
};

Floor sFloor;

// Only the collectible's entry names an update, and it keeps its marker kind. The other two
// entries just change the marker kind, to 84 and 95.
const ActorPatch kPatches[] = {
    { kCollectibleActor, kCollectibleMarker, ACTOR_PATCH_KEEP_MARKER, Brindlemoor_ActorUpdate, nullptr },
    { 109, 235, 84, nullptr, nullptr },
    { 575, 565, 95, nullptr, nullptr },
};

bool Inside(const PushBox& box, const Vec3f& p) {
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z &&
           p.z <= box.max.z;
}

// The limit applies even where the push is 0: in the box of map 127 a fall at -900 is slowed to
// -600.
float Pushed(float velocity, float push) {
    return std::clamp(velocity + push, -kPushLimit, kPushLimit);
}

void RaiseFloor() {
    void* model = mapmodel_get(kOpaqueLayer);
    if (model == nullptr) {
        return;
    }
    // The vertices are picked, and their heights stored, on the first call with a model, before
    // anything is written to it. Later calls go straight to the heights.
    if (model != sFloor.model) {
        sFloor.model = model;
        sFloor.vertices.clear();
        auto* list = static_cast<QZVertexList*>(model_vertex_block_get(model));
        auto* vertices = list != nullptr ? reinterpret_cast<QZVertex*>(list + 1) : nullptr;
        // The null test sits in the loop condition, so a model without a vertex block gives an
        // empty list and nothing moves.
        for (int32_t i = 0; list != nullptr && i < list->vertexCount; i++) {
            if (vertices[i].a == kLowAlpha || vertices[i].a == kHighAlpha) {
                sFloor.vertices.push_back({ &vertices[i], vertices[i].y });
            }
        }
    }
    // The counter is read on each call, so the floor sinks again if it falls below 2.
    const bool raised = GameServices_Get()->itemGet(kRaiseItem) >= kRaiseCount;
    for (const RaisedVertex& raisedVertex : sFloor.vertices) {
        QZVertex& vertex = *raisedVertex.vertex;
        vertex.y = !raised ? raisedVertex.height : vertex.a == kLowAlpha ? kLowRaised : kHighRaised;
    }
}

// With the turbos on, holding A keeps the player rising: the vertical speed's high
// half is replaced.
void Boost() {
    int32_t face[6] = {};
    pad_face_buttons_get(0, face);
    if (!player_ripsy_turbos_shown() || face[0] == 0) {
        return;
    }
    Vec3f velocity;
    player_velocity_get(&velocity);
    uint32_t bits = 0;
    std::memcpy(&bits, &velocity.y, sizeof(bits));
    // The high half holds the sign, the exponent and the top seven fraction bits, the low half
    // only the finest ones. The result therefore lies from 440 to just under 442: a speed of -100
    // (0xC2C80000) becomes exactly 440. memcpy gives access to the bits without breaking the
    // aliasing rules.
    bits = kBoostHigh << 16 | (bits & 0xFFFFu);
    std::memcpy(&velocity.y, &bits, sizeof(bits));
    player_velocity_set(&velocity);
}

} // namespace

// It changes only the velocity passed in and leaves the player alone, so the caller has to write
// it back. The search ends at the first match, so of two overlapping boxes on a map the earlier
// would win.
bool Brindlemoor_Push(int32_t map, const Vec3f* position, Vec3f* velocity) {
    for (const PushBox& box : kPushBoxes) {
        if (box.map == map && Inside(box, *position)) {
            velocity->x = Pushed(velocity->x, box.push.x);
            velocity->y = Pushed(velocity->y, box.push.y);
            velocity->z = Pushed(velocity->z, box.push.z);
            return true;
        }
    }
    return false;
}

void Brindlemoor_ActorUpdate(ActorRecord* actor) {
    actor_setup_collectible(actor);
    Boost();
    const int32_t map = GameServices_Get()->currentMap();
    if (map == kFloorMap) {
        RaiseFloor();
    }
    Vec3f position;
    GameServices_Get()->playerPosition(&position);
    Vec3f velocity;
    // The velocity is read after Boost has written its own, so the push is added to the boosted
    // speed. Reading it earlier would undo the boost when it is written back.
    player_velocity_get(&velocity);
    if (Brindlemoor_Push(map, &position, &velocity)) {
        player_velocity_set(&velocity);
    }
}

void Brindlemoor_Forget(void) {
    sFloor = Floor {};
}

void Brindlemoor_Register(void) {
    HackShared_PatchActors(kPatches, static_cast<int32_t>(std::size(kPatches)));
}
