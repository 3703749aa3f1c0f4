// Cheaper equivalents of hot game routines, each giving the game's own result: the
// props of a cube sorted by insertion, bounding boxes culled against cached planes,
// map lights tested on squared distances, snow turned with cached sines; and the two
// prop-grid warnings, each logged a limited number of times.
#include "port/Patches/PerfPatches.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/init.h"
#include "core1/math_internal.h"
#include "core1/mtxstack.h"
#include "core1/vec3.h"
#include "core1/viewport.h"
#include "core2/map/maplights.h"
#include "core2/model/modelrender.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/cube.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

namespace {

// The ids that VanillaBehavior events carry for the routines replaced below. A handler answers to
// one of them and leaves events about others untouched.
enum : int32_t {
    kBehaviourPropSort = 53,
    kBehaviourMapLights = 54,
    kBehaviourSnowRotation = 55,
    kBehaviourBoxCull = 59,
};

// Depth components of the unrotated side planes. Divided by a recorded frustum value they give the
// tangent of the view's half angle, and RebuildPlanes uses them again as the planes' own z.
constexpr float kHorizontalZ = 45.168514f;
constexpr float kVerticalZ = 34.20201f;
constexpr float kCullMargin = 25.0f;
// Kept below 90 degrees, where the tangent taken in RebuildPlanes would run to infinity and then
// turn negative, flipping the planes.
constexpr float kMaxHalfAngle = 88.0f;
constexpr int32_t kWarningLimit = 20;
constexpr float kRadiusSlackAbove = 1.0001f;
constexpr float kRadiusSlackBelow = 0.9999f;

// Returns the arguments when the event asks about this id, else null. The cast is unchecked, so
// only listeners of VanillaBehavior may call it.
VanillaBehaviorArgs* AskedAbout(void* event, int32_t id) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    return args->behaviourId == id ? args : nullptr;
}

// --- Prop sort ---

void SortProps(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourPropSort);
    if (args == nullptr) {
        return;
    }
    // The event passes the cube first and its distance keys second. When either is absent the
    // handler returns with the event's result as it came.
    auto* cube = static_cast<Cube*>(PortEnhancements_ExtraPointer(args, 0));
    auto* keys = static_cast<uint64_t*>(PortEnhancements_ExtraPointer(args, 1));
    if (cube == nullptr || keys == nullptr) {
        return;
    }
    // keys must hold at least propCount entries, since both arrays are shifted together.
    PerfPatches_SortPropsDescending(cube->props, keys, cube->propCount);
    *args->result = false;
}

ListenerID sPropSort = LISTENER_ID_NONE;
// The switch is given a constant true, so the patch depends on no setting. The id lives outside
// the function, so a repeated init hands over the same listener.
void PropSortPatch_Init() {
    PortFeature_Switch(&sPropSort, PortEventIds::VanillaBehavior, SortProps, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sPropSortInit(PropSortPatch_Init, {});

// --- Box cull ---

struct BoxCull {
    // Starting values for the time before the first frustum event; RecordFrustum replaces them as
    // a pair or not at all.
    float horizontal = kHorizontalZ / 0.5062728f;
    float vertical = kVerticalZ / 0.3639702f;
    // Set by RecordFrustum and cleared by RebuildPlanes, so the planes are worked out at the first
    // box tested after a frustum event, not for each box.
    bool dirty = true;
    // Unit normals in world space that point out of the view: a point p lies outside plane i when
    // dot(normals[i], p) + distances[i] is zero or more.
    Vec3f normals[4] {};
    float distances[4] {};
};
BoxCull sBoxCull;

void RecordFrustum(void* event) {
    const auto* args = static_cast<const ViewportFrustumUpdateArgs*>(event);
    if (args->horizontal != nullptr && args->vertical != nullptr) {
        sBoxCull.horizontal = *args->horizontal;
        sBoxCull.vertical = *args->vertical;
    }
    // Set even when the event brings no values, because the planes also depend on the viewport's
    // rotation and position, which are read at the rebuild.
    sBoxCull.dirty = true;
}

float Degrees(float radians) {
    return radians * 180.0f / 3.14159265358979f;
}

// Turns the recorded values into half angles, widens them by the margin and makes planes through
// the camera. With the starting vertical value, atan(34.20 / 93.97) is 20 degrees, the margin
// makes it 45, and rise becomes 34.20 / tan(45) = 34.20 instead of 93.97, which tilts the plane
// outwards.
void RebuildPlanes() {
    const float hh = std::min(Degrees(std::atan(kHorizontalZ / sBoxCull.horizontal)) + kCullMargin, kMaxHalfAngle);
    const float vv = std::min(Degrees(std::atan(kVerticalZ / sBoxCull.vertical)) + kCullMargin, kMaxHalfAngle);
    const float side = kHorizontalZ / std::tan(math_deg_to_rad(hh));
    const float rise = kVerticalZ / std::tan(math_deg_to_rad(vv));
    // In view space, facing away from the view towards negative x, positive x, positive y and
    // negative y. The z parts are positive because the view runs along negative z.
    const float planes[4][3] = {
        { -side, 0.0f, kHorizontalZ },
        { side, 0.0f, kHorizontalZ },
        { 0.0f, rise, kVerticalZ },
        { 0.0f, -rise, kVerticalZ },
    };
    Vec3f rotation;
    Vec3f position;
    viewport_rotation_get(&rotation);
    viewport_position_get(&position);
    for (int i = 0; i < 4; i++) {
        Vec3f& n = sBoxCull.normals[i];
        vec3f_rotate_pitch_yaw_deg(&n, rotation.x, rotation.y, planes[i][0], planes[i][1], planes[i][2]);
        vec3f_normalize(&n);
        // Shifts the plane from the origin to the camera. The normal has to be turned and
        // normalised before this, or the offset would belong to another plane.
        sBoxCull.distances[i] = -vec3f_dot(&n, &position);
    }
    sBoxCull.dirty = false;
}

void CullBox(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourBoxCull);
    if (args == nullptr) {
        return;
    }
    const auto* min = static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 0));
    const auto* max = static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 1));
    // In game state 0 no box is culled here, and the result stays as it came.
    if (min == nullptr || max == nullptr || game_state_get() == 0) {
        return;
    }
    if (sBoxCull.dirty) {
        RebuildPlanes();
    }
    // A box is rejected only when all eight corners lie outside the same plane. One whose corners
    // are outside different planes is kept, so the test may keep a hidden box but does not drop
    // one that reaches into the widened view.
    for (int i = 0; i < 4; i++) {
        const Vec3f& n = sBoxCull.normals[i];
        bool allOutside = true;
        for (int corner = 0; corner < 8 && allOutside; corner++) {
            // The bits of corner choose the ends: corner 5, binary 101, takes max x, min y and max
            // z.
            const Vec3f p = { (corner & 1) ? max->x : min->x, (corner & 2) ? max->y : min->y,
                              (corner & 4) ? max->z : min->z };
            allOutside = vec3f_dot(&n, &p) + sBoxCull.distances[i] >= 0.0f;
        }
        if (allOutside) {
            *args->result = false;
            return;
        }
    }
}

ListenerID sFrustum = LISTENER_ID_NONE;
ListenerID sBoxCullListener = LISTENER_ID_NONE;
// Both listeners belong together: without RecordFrustum nothing would mark the planes stale, and
// CullBox would go on testing against an old camera.
void BoxCullPatch_Init() {
    PortFeature_Switch(&sFrustum, PortEventIds::ViewportFrustumUpdate, RecordFrustum, EVENT_PRIORITY_LOW, true,
                       __FILE__, __LINE__);
    PortFeature_Switch(&sBoxCullListener, PortEventIds::VanillaBehavior, CullBox, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}
RegisterInitFunc sBoxCullInit(BoxCullPatch_Init, {});

// --- Map lights ---

void LightModel(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourMapLights);
    if (args == nullptr) {
        return;
    }
    // Pointers in the event's order: output vertices and their end, input vertices, then lights
    // and their end. The ends are exclusive, and the input has no end of its own, so it must be as
    // long as the output.
    auto* out = static_cast<QZVertex*>(PortEnhancements_ExtraPointer(args, 0));
    auto* outEnd = static_cast<QZVertex*>(PortEnhancements_ExtraPointer(args, 1));
    const auto* in = static_cast<const QZVertex*>(PortEnhancements_ExtraPointer(args, 2));
    auto* const* lights = static_cast<MapLight* const*>(PortEnhancements_ExtraPointer(args, 3));
    auto* const* lightsEnd = static_cast<MapLight* const*>(PortEnhancements_ExtraPointer(args, 4));
    // Equal start and end pass as an empty range. An end below its start is refused, as it would
    // give a negative count.
    if (out == nullptr || outEnd < out || in == nullptr || lights == nullptr || lightsEnd < lights) {
        return;
    }
    PerfPatches_LightVertices(out, static_cast<int32_t>(outEnd - out), in, lights,
                              static_cast<int32_t>(lightsEnd - lights));
    *args->result = false;
}

ListenerID sMapLights = LISTENER_ID_NONE;
void MapLightsPatch_Init() {
    PortFeature_Switch(&sMapLights, PortEventIds::VanillaBehavior, LightModel, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sMapLightsInit(MapLightsPatch_Init, {});

// --- Snow rotation ---

struct AngleCache {
    float angle = 0.0f;
    float sine = 0.0f;
    float cosine = 1.0f;
    bool valid = false;
};
// One entry for each axis, so that a yaw between two equal pitches does not push the pitch out.
AngleCache sPitch;
AngleCache sYaw;

const AngleCache& Cached(AngleCache& cache, float angle) {
    // Compared exactly: the sine and cosine are reused only for the very same angle, so the cache
    // adds no rounding of its own.
    if (!cache.valid || cache.angle != angle) {
        const float radians = math_deg_to_rad(angle);
        cache = { angle, sinf(radians), cosf(radians), true };
    }
    return cache;
}

// Rows a and b of the current matrix turned as the matrix stack turns them.
void TurnRows(int a, int b, const AngleCache& turn) {
    float* m = mtxstack_current()->m;
    for (int j = 0; j < 3; j++) {
        // Both old values are read before either is written, since each new row mixes the two. At
        // 90 degrees row a becomes the old b, and row b the old a negated. The fourth column is
        // left alone.
        const float ra = m[a * 4 + j];
        const float rb = m[b * 4 + j];
        m[a * 4 + j] = ra * turn.cosine + rb * turn.sine;
        m[b * 4 + j] = rb * turn.cosine - ra * turn.sine;
    }
}

void RotateSnow(void* event) {
    VanillaBehaviorArgs* args = AskedAbout(event, kBehaviourSnowRotation);
    if (args == nullptr) {
        return;
    }
    const auto* rotation = static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 0));
    if (rotation == nullptr) {
        return;
    }
    // Yaw comes before pitch, and the pitch then works on the row 2 that the yaw has already
    // turned; swapping them gives another orientation. A zero angle would change nothing and is
    // skipped.
    if (rotation->y != 0.0f) {
        TurnRows(2, 0, Cached(sYaw, rotation->y));
    }
    if (rotation->x != 0.0f) {
        TurnRows(1, 2, Cached(sPitch, rotation->x));
    }
    *args->result = false;
}

ListenerID sSnowRotation = LISTENER_ID_NONE;
void SnowRotationPatch_Init() {
    PortFeature_Switch(&sSnowRotation, PortEventIds::VanillaBehavior, RotateSnow, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}
RegisterInitFunc sSnowRotationInit(SnowRotationPatch_Init, {});

int32_t sNodePropSplitWarnings = 0;
int32_t sPropNotInCubeWarnings = 0;

} // namespace

// Insertion sort, cheap when the order has hardly changed. Keys 5, 9, 9, 7 become 9, 5, 9, 7, then
// 9, 9, 5, 7, then 9, 9, 7, 5. A count of 0 or 1 does nothing.
void PerfPatches_SortPropsDescending(Prop* props, uint64_t* keys, int32_t count) {
    for (int32_t i = 1; i < count; i++) {
        // Copied out first, because the shifting below overwrites slot i.
        const uint64_t key = keys[i];
        const Prop prop = props[i];
        int32_t j = i;
        // Past strictly smaller distances only: equal ones keep their order.
        while (j > 0 && keys[j - 1] < key) {
            keys[j] = keys[j - 1];
            props[j] = props[j - 1];
            j--;
        }
        keys[j] = key;
        props[j] = prop;
    }
}

void PerfPatches_LightVertices(QZVertex* out, int32_t count, const QZVertex* in, MapLight* const* lights,
                               int32_t lightCount) {
    for (int32_t v = 0; v < count; v++) {
        const Vec3f at = { in[v].x, in[v].y, in[v].z };
        // Contributions are summed over the lights and applied once at the end, so the vertex's
        // own colour does not enter the sum.
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        for (int32_t i = 0; i < lightCount; i++) {
            const MapLight* light = lights[i];
            const float dx = light->localPosition.x - at.x;
            const float dy = light->localPosition.y - at.y;
            const float dz = light->localPosition.z - at.z;
            const float squared = dx * dx + dy * dy + dz * dz;
            const float outer = light->localOuterRadius;
            const float inner = light->localInnerRadius;
            // Squared tests with a margin decide only where the answer is certain; near
            // either radius the distance itself decides, as in the game.
            if (!(outer > 0.0f) || !(squared <= outer * outer * kRadiusSlackAbove)) {
                continue;
            }
            float strength = 1.0f;
            // With radii 50 and 100, a squared distance above 10001 was dropped already and one
            // below 2499.75 keeps full strength without a root. In between the root decides: at
            // distance 75 the strength is 1 - 25 / 50 = 0.5.
            if (!(inner > 0.0f && squared < inner * inner * kRadiusSlackBelow &&
                  squared < outer * outer * kRadiusSlackBelow)) {
                const float d = sqrtf(squared);
                // A distance equal to the outer radius gives no light.
                if (!(d < outer)) {
                    continue;
                }
                // Here inner < d < outer holds, so the divisor is above zero even when the two
                // radii are almost equal.
                if (d > inner) {
                    strength = 1.0f - (d - inner) / (outer - inner);
                }
            }
            red += light->red * strength;
            green += light->green * strength;
            blue += light->blue * strength;
        }
        // Only the colour bytes are written; the output's other fields must already be filled by
        // the caller. Without lights the sums are zero.
        out[v].r = maplights_lit(in[v].r, red);
        out[v].g = maplights_lit(in[v].g, green);
        out[v].b = maplights_lit(in[v].b, blue);
    }
}

void port_warnNodePropSplit(int32_t split, int32_t count) {
    // The counter stops at the limit, so it cannot overflow however often the game calls this.
    if (sNodePropSplitWarnings < kWarningLimit) {
        sNodePropSplitWarnings++;
        SPDLOG_WARN("cube node-prop split {} of {} exceeds the old 31 limit", split, count);
    }
}

void port_warnPropNotInCube(int32_t index, int32_t count) {
    if (sPropNotInCubeWarnings < kWarningLimit) {
        sPropNotInCubeWarnings++;
        SPDLOG_WARN("cube_removeProp: prop not in cube (index {}, cnt {})", index, count);
    }
}
