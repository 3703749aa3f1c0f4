// The geometry command list of a model: a tree of nodes that emits the model's
// display lists under bone matrices, billboards, level-of-detail and visibility
// tests, variant selectors and reference points.
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "core2/anim/bonepose.h"
#include "core2/model/modelrender_internal.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Patches/GeoCull.h"
#include "port/Patches/GraphicsPatches.h"

#include <cmath>

namespace modelrender {

namespace {

constexpr int32_t kHookDrawDistance = 59;
// Valid indexes are 0 to 32; ReferencePoint checks this before it writes.
constexpr int32_t kNodeTablePositions = 33;

// These values are compared with the first word of each node, so they are fixed by the model data
// and cannot be renumbered. Every node holds its opcode at 0, the offset of the next node at 4 and
// its own fields from 8.
enum Opcode : int32_t {
    kBillboard = 0,
    kSort = 1,
    kBone = 2,
    kLoadDL = 3,
    kSkinning = 5,
    kBranch = 6,
    kLoadDL7 = 7,
    kLod = 8,
    kReferencePoint = 10,
    kSelector = 12,
    kDrawDistance = 13,
    kSphereCull = 14,
    kVolumeCull = 15,
    kMipTiles = 16,
};

const char* const kScopeBillboard = "billboard";
const char* const kScopeBone = "bone";
const char* const kScopeSkin = "skin";

Vec3f ReadVec3f(const void* node, uint32_t offset) {
    return { Read<float>(node, offset), Read<float>(node, offset + 4), Read<float>(node, offset + 8) };
}

// The child list at a node-relative offset; null for 0.
const void* Child(const void* node, int32_t offset) {
    return offset != 0 ? At(node, offset) : nullptr;
}

// Goes back through model_geo_run, so each nested list counts against the depth limit and the
// shared node budget.
void RunChild(Gfx** gfx, Mtx** mtx, const void* node, int32_t offset) {
    if (const void* child = Child(node, offset)) {
        model_geo_run(gfx, mtx, child);
    }
}

// The byte offset is 8 + 16 * index, so index 3 lies at 56. When the model is not visible nothing
// is emitted, but the walk goes on, and reference points are still recorded.
void CallList(Gfx** gfx, int32_t index) {
    if (State().visible) {
        EmitCall(gfx, At(Context().dlists, 8 + 16 * static_cast<int64_t>(index)));
    }
}

// Treats p as a row vector, with the translation in elements 12 to 14.
Vec3f Transform(const MtxF& m, const Vec3f& p) {
    return { p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
             p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14] };
}

// With row vectors the product applies a first and b second, so swapping the arguments changes the
// result.
MtxF Multiply(const MtxF& a, const MtxF& b) {
    MtxF r;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            r.m[i * 4 + j] = a.m[i * 4] * b.m[j] + a.m[i * 4 + 1] * b.m[4 + j] + a.m[i * 4 + 2] * b.m[8 + j] +
                             a.m[i * 4 + 3] * b.m[12 + j];
        }
    }
    return r;
}

// The bone's matrix composed with the model matrix (bone first).
MtxF BoneWorld(int32_t bone) {
    return Multiply(*animMtxList_get(Context().matrices, bone), Context().modelMatrix);
}

// Returns a copy, which stays valid when the stack is changed later.
MtxF CurrentMatrix() {
    MtxF m;
    mtxstack_get(m.m);
    return m;
}

void Billboard(Gfx** gfx, Mtx** mtx, const void* node) {
    // Leaving here, before the interpolation record is opened, keeps opens and closes paired.
    const int16_t child = Read<int16_t>(node, 8);
    if (child == 0) {
        return;
    }
    FrameInterpolation_RecordOpenChildIds(kScopeBillboard, reinterpret_cast<uintptr_t>(node), 0, 0);
    // The pivot has to be transformed before the push, while the parent's matrix is still current.
    const Vec3f pivot = ReadVec3f(node, 12);
    Vec3f at;
    mtxstack_transform_point(&at, &pivot);
    mtxstack_push_translation(at.x, at.y, at.z);
    mtxstack_rotate_y(Context().cameraRotation.y);
    // A zero here lets the child follow the camera's pitch as well; otherwise it turns about y
    // only and stays upright.
    if (Read<int16_t>(node, 10) == 0) {
        mtxstack_rotate_x(Context().cameraRotation.x);
    }
    mtxstack_scale_uniform(Context().scale);
    // Brings the pivot to the origin before scale and turn apply, so the pivot itself stays at the
    // place found above while the geometry turns around it.
    mtxstack_translate(-pivot.x, -pivot.y, -pivot.z);
    ExportAndLoad(gfx, mtx);
    RunChild(gfx, mtx, node, child);
    // The stack level and the matrix loaded by the display list are separate, so both have to be
    // popped.
    mtxstack_pop();
    EmitPop(gfx);
    FrameInterpolation_RecordCloseChild();
}

// Builds the plane through a with normal b - a and evaluates it at the origin, where the viewer
// is, as these matrices are relative to the camera. With a at z = -10 and b at z = -5, n.z is 5
// and d is 50, so the viewer is on b's side.
void Sort(Gfx** gfx, Mtx** mtx, const void* node) {
    const MtxF m = CurrentMatrix();
    const Vec3f a = Transform(m, ReadVec3f(node, 8));
    const Vec3f b = Transform(m, ReadVec3f(node, 20));
    const Vec3f n = { b.x - a.x, b.y - a.y, b.z - a.z };
    const float d = -(n.x * a.x + n.y * a.y + n.z * a.z);
    const int32_t first = Read<int16_t>(node, 34);
    const int32_t second = Read<int32_t>(node, 36);
    // With this bit set, only the child for the viewer's side is run: second when d is not
    // negative, first otherwise.
    if (Read<uint8_t>(node, 32) & 1) {
        RunChild(gfx, mtx, node, d >= 0.0f ? second : first);
        return;
    }
    // Both children run, the farther side first, so the nearer one is drawn over it.
    RunChild(gfx, mtx, node, d >= 0.0f ? first : second);
    RunChild(gfx, mtx, node, d >= 0.0f ? second : first);
}

void Bone(Gfx** gfx, Mtx** mtx, const void* node) {
    const int32_t bone = Read<int8_t>(node, 9);
    // An unsigned byte, so the child list starts at most 255 bytes after the node.
    const int32_t child = Read<uint8_t>(node, 8);
    FrameInterpolation_RecordOpenChildIds(kScopeBone, static_cast<uint64_t>(bone), reinterpret_cast<uintptr_t>(node),
                                          0);
    const bool withMatrices = Context().matrices != nullptr;
    if (withMatrices) {
        // A new level holding the bone's product alone.
        mtxstack_push_translation(0.0f, 0.0f, 0.0f);
        *mtxstack_current() = BoneWorld(bone);
        // The stack level is pushed even when the model is hidden, because nodes below read the
        // current matrix; only the emitted commands depend on visibility, and the pop below uses
        // the same test.
        if (State().visible) {
            ExportAndLoad(gfx, mtx);
        }
    }
    RunChild(gfx, mtx, node, child);
    if (withMatrices) {
        mtxstack_pop();
        if (State().visible) {
            EmitPop(gfx);
        }
    }
    FrameInterpolation_RecordCloseChild();
}

void Skinning(Gfx** gfx, Mtx** mtx, const void* node) {
    if (!State().visible) {
        return;
    }
    // The first list uses the matrix already loaded, and its index may be 0; from the second on,
    // an index of 0 ends the series.
    CallList(gfx, Read<int16_t>(node, 8));
    for (int32_t n = 1;; n++) {
        const int16_t index = Read<int16_t>(node, 8 + 2 * static_cast<uint32_t>(n));
        if (index == 0) {
            break;
        }
        FrameInterpolation_RecordOpenChildIds(kScopeSkin, static_cast<uint64_t>(n), 0, 0);
        // Loads the current matrix again before each further list.
        ExportAndLoad(gfx, mtx);
        CallList(gfx, index);
        FrameInterpolation_RecordCloseChild();
    }
}

void Lod(Gfx** gfx, Mtx** mtx, const void* node) {
    const int32_t child = Read<int32_t>(node, 28);
    if (child == 0) {
        return;
    }
    // With level of detail switched off the distance counts as 1, so the ranges that contain 1 are
    // chosen.
    float d = 1.0f;
    if (GraphicsPatches_GetDisableLod() == 0) {
        const Vec3f centre = Transform(CurrentMatrix(), ReadVec3f(node, 16));
        d = std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z);
    }
    const float max = Read<float>(node, 8);
    const float min = Read<float>(node, 12);
    // The range excludes min and includes max, so at distance 500 a node for 0 to 500 is chosen
    // and its neighbour for 500 to 1000 is not. GeoCull_Check receives this answer and its return
    // value decides.
    if (GeoCull_Check(GEOCULL_KIND_LOD, node, Context().model, d > min && d <= max, nullptr, 0,
                      static_cast<int32_t>(min), static_cast<int32_t>(max))) {
        RunChild(gfx, mtx, node, child);
    }
}

void ReferencePoint(const void* node) {
    ModelNodeTable* table = State().nodes;
    if (table == nullptr) {
        return;
    }
    const int32_t index = Read<int16_t>(node, 8);
    const Vec3f offset = ReadVec3f(node, 12);
    Vec3f at = Context().matrices != nullptr ? Transform(BoneWorld(Read<int16_t>(node, 10)), offset)
                                             : Transform(CurrentMatrix(), offset);
    // The matrices give positions relative to the camera; adding it back stores a world position
    // in the table.
    at.x += Context().camera.x;
    at.y += Context().camera.y;
    at.z += Context().camera.z;
    if (index >= 0 && index < kNodeTablePositions) {
        model_node_position_set(table, index, &at);
    }
}

// The slot's value picks the children: 0 draws none, a positive value draws one counted from 1,
// and a negative one is a bit mask once negated. Slot 0 draws nothing.
void Selector(Gfx** gfx, Mtx** mtx, const void* node) {
    const int32_t count = Read<int16_t>(node, 8);
    const int32_t slot = Read<int16_t>(node, 10);
    const int32_t value = model_draw_selector_get(slot);
    if (slot == 0 || value == 0) {
        return;
    }
    if (value > 0) {
        if (value <= count) {
            // Value 2 reads its offset at 12 + 4 = 16; values above count draw nothing.
            RunChild(gfx, mtx, node, Read<int32_t>(node, 12 + 4 * static_cast<uint32_t>(value - 1)));
        }
        return;
    }
    // A value of -5 gives mask 5, binary 101, which draws children 0 and 2 in that order.
    const uint32_t mask = static_cast<uint32_t>(-value);
    // The limit of 32 keeps the shift within the mask's width, as a larger shift would be
    // undefined.
    for (int32_t i = 0; i < count && i < 32; i++) {
        if (mask & (1u << i)) {
            RunChild(gfx, mtx, node, Read<int32_t>(node, 12 + 4 * static_cast<uint32_t>(i)));
        }
    }
}

void DrawDistance(Gfx** gfx, Mtx** mtx, const void* node) {
    const int32_t child = Read<int16_t>(node, 20);
    if (child == 0) {
        return;
    }
    const float scale = Context().scale;
    Vec3f min, max;
    float* corners[2] = { &min.x, &max.x };
    for (int k = 0; k < 2; k++) {
        for (int axis = 0; axis < 3; axis++) {
            // The six 16-bit values fill offsets 8 to 19, min first: the z of max is at 8 + 6 + 4
            // = 18. They are scaled but neither turned nor moved.
            corners[k][axis] = Read<int16_t>(node, 8 + 6 * k + 2 * axis) * scale;
        }
    }
    if (PortEnhancements_VanillaBehavior(kHookDrawDistance, 1, &min, &max)) {
        RunChild(gfx, mtx, node, child);
    }
}

void SphereCull(Gfx** gfx, Mtx** mtx, const void* node) {
    const float scale = Context().scale;
    const float radius = Read<int16_t>(node, 14) * scale;
    Vec3f centre = { Read<int16_t>(node, 8) * scale, Read<int16_t>(node, 10) * scale, Read<int16_t>(node, 12) * scale };
    const int16_t bone = Read<int16_t>(node, 18);
    // With a bone given, the centre goes unscaled through the matrix, which already carries the
    // model's scale, and the camera is added to reach world coordinates.
    if (bone != -1) {
        const Vec3f raw = { static_cast<float>(Read<int16_t>(node, 8)), static_cast<float>(Read<int16_t>(node, 10)),
                            static_cast<float>(Read<int16_t>(node, 12)) };
        centre =
            Context().matrices != nullptr ? Transform(BoneWorld(bone), raw) : Transform(Context().modelMatrix, raw);
        centre.x += Context().camera.x;
        centre.y += Context().camera.y;
        centre.z += Context().camera.z;
    }
    const int16_t child = Read<int16_t>(node, 16);
    // A missing child makes the answer false before GeoCull_Check sees it; should that still
    // return true, RunChild does nothing for an offset of 0.
    const bool answer = viewport_sphere_visible(&centre, radius) && child != 0;
    if (GeoCull_Check(GEOCULL_KIND_SPHERE, node, Context().model, answer, nullptr, 0, 0, 0)) {
        RunChild(gfx, mtx, node, child);
    }
}

void VolumeCull(Gfx** gfx, Mtx** mtx, const void* node) {
    const uint8_t count = Read<uint8_t>(node, 10);
    const uint8_t flags = Read<uint8_t>(node, 11);
    // A context without volumes counts as none flagged.
    const bool any = Context().volumes != nullptr &&
                     model_volume_any_flagged(Context().volumes, At(node, 12), static_cast<int32_t>(count));
    // Bit 1 of the flags is the answer when a listed volume is flagged, bit 0 when none is. Flags
    // of 3 therefore answer true in both cases and 0 in neither.
    const bool answer = any ? (flags & 2) != 0 : (flags & 1) != 0;
    if (GeoCull_Check(GEOCULL_KIND_VOLUMES, node, Context().model, answer, At(node, 12), count, flags, 0)) {
        RunChild(gfx, mtx, node, Read<int16_t>(node, 8));
    }
}

void RunNode(Gfx** gfx, Mtx** mtx, const void* node, int32_t opcode) {
    switch (opcode) {
        case kBillboard:
            Billboard(gfx, mtx, node);
            break;
        case kSort:
            Sort(gfx, mtx, node);
            break;
        case kBone:
            Bone(gfx, mtx, node);
            break;
        case kLoadDL:
            CallList(gfx, Read<int16_t>(node, 8));
            break;
        // Differs from kLoadDL only in where the index is stored, at 10 instead of 8.
        case kLoadDL7:
            CallList(gfx, Read<int16_t>(node, 10));
            break;
        case kSkinning:
            Skinning(gfx, mtx, node);
            break;
        case kBranch:
            RunChild(gfx, mtx, node, Read<int32_t>(node, 8));
            break;
        case kLod:
            Lod(gfx, mtx, node);
            break;
        case kReferencePoint:
            ReferencePoint(node);
            break;
        case kSelector:
            Selector(gfx, mtx, node);
            break;
        case kDrawDistance:
            DrawDistance(gfx, mtx, node);
            break;
        case kSphereCull:
            SphereCull(gfx, mtx, node);
            break;
        case kVolumeCull:
            VolumeCull(gfx, mtx, node);
            break;
        case kMipTiles: {
            const int32_t wrap = Read<int32_t>(node, 8);
            // Tested here because MipTileList would give its second list for any other value.
            if (wrap == 1 || wrap == 2) {
                EmitCall(gfx, MipTileList(wrap));
            }
            break;
        }
        default:
            // The no-operation nodes and opcodes beyond 16.
            break;
    }
}

} // namespace

} // namespace modelrender

// Runs a chain of sibling nodes, while RunNode comes back here for child lists. Depth and budget
// live in the context, so they hold for the whole tree and end the walk even if offsets form a
// loop.
void model_geo_run(Gfx** gfx, Mtx** mtx, const void* node) {
    using namespace modelrender;
    DrawContext& c = Context();
    // Only the outermost call refills the budget; nested calls draw on what is left.
    if (c.geoDepth == 0) {
        c.geoNodesLeft = MODEL_GEO_NODE_BUDGET;
    }
    // Returns before the depth is raised, so the count stays balanced; the list that is too deep
    // is skipped and its parent's siblings go on.
    if (c.geoDepth >= MODEL_GEO_DEPTH_LIMIT) {
        return;
    }
    c.geoDepth++;
    while (node != nullptr && c.geoNodesLeft > 0) {
        c.geoNodesLeft--;
        RunNode(gfx, mtx, node, Read<int32_t>(node, 0));
        // Relative to this node and signed, so the next node may lie before it; 0 ends the chain.
        const int32_t next = Read<int32_t>(node, 4);
        node = next != 0 ? At(node, next) : nullptr;
    }
    // Must be reached after every increment, or the next outermost call would not see depth 0 and
    // would not refill the budget.
    c.geoDepth--;
}
