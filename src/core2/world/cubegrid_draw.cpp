// Drawing the cube grid's props back to front, and the linked cubes: cubes that stand
// for a room seen through a passage and are drawn whenever the camera stands in one
// of their partner cubes.
#include "core2/world/cubegrid_internal.h"

#include "core1/heap.h"
#include "core1/viewport.h"
#include "core2/world/cubeprop.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Once per frame the camera's cell and angles are turned into a box of cells, which is trimmed,
// walked from far to near and drawn cube by cube. The walk functions only produce an order; a
// visitor decides whether a cell is drawn and sets its bit in the grid's visible array. The linked
// pass comes last because it reads those bits to leave out cubes the walk has drawn. Its table has
// to be built beforehand, once the cubes hold their node props, since it stores cube indices found
// by scanning them.
constexpr const char* kSourceFile = "cubegrid.c";
constexpr int32_t kDrawRangeLine = 444;
constexpr int32_t kCubeWidthLine = 449;
constexpr int32_t kLinkedKind = 6;

// Actor ids of the paired nodes: the cube of an id of list A is drawn while the
// camera stands in a cube holding the id at the same place of list B.
constexpr int32_t kLinkedA[] = { 617, 619, 621, 623, 625, 627, 629, 631, 633 };
constexpr int32_t kLinkedB[] = { 616, 618, 620, 622, 624, 626, 628, 630, 632 };
// Counted from list A alone, so list B must keep the same length: the table builder indexes both
// with one pair number.
constexpr int32_t kLinkedPairs = sizeof(kLinkedA) / sizeof(kLinkedA[0]);

struct DrawBuffers {
    Gfx** gfx;
    Mtx** mtx;
    Vtx** vtx;
};

// fmod keeps the sign of the angle, so a negative remainder gets one full turn added: -90 becomes
// 270, while 450 becomes 90. The range tests on pitch and yaw rely on this.
float WrapDegrees(float angle) {
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped;
}

bool Within(float v, float lo, float hi) {
    return v >= lo && v <= hi;
}

// The index must already be known to lie in the array, as nothing is checked here. Index 37 sets
// bit 5 of word 1.
void MarkDrawn(int32_t index) {
    gCubeGrid.visible[index / 32] |= 1u << (index % 32);
}

// The cells of one axis in walk order: from lo up to below c, then from hi down to c.
std::vector<int32_t> AxisOrder(int32_t lo, int32_t hi, int32_t c) {
    // With lo 0, hi 5 and c 3 the order is 0, 1, 2, 5, 4, 3: both sides close in on the camera's
    // cell, which comes last. Each index comes exactly once as long as c lies within lo..hi.
    std::vector<int32_t> order;
    for (int32_t i = lo; i < c; i++) {
        order.push_back(i);
    }
    for (int32_t i = hi; i >= c; i--) {
        order.push_back(i);
    }
    return order;
}

void DrawCubeIfSeen(int32_t x, int32_t y, int32_t z, void* context) {
    // This test must come first, because cubegrid_cube_rel leaves it to its caller to stay inside
    // the grid.
    if (!cubegrid_cell_inside(x, y, z)) {
        return;
    }
    Cube* cube = cubegrid_cube_rel(x, y, z);
    if (cube->propCount == 0 || !viewport_cube_in_frustum(cube->word & CUBE_COORDS_MASK)) {
        return;
    }
    // Only cubes that pass both tests are marked, so a clear bit can also mean an empty cube or
    // one outside the frustum.
    MarkDrawn(cubegrid_cube_index_of(cube));
    auto* buffers = static_cast<DrawBuffers*>(context);
    cube_draw_props(cube, buffers->gfx, buffers->mtx, buffers->vtx);
}

// Cuts the half of the grid that lies behind the camera.
void CutBehindCamera(float pitch, float yaw, const int32_t c[3], int32_t lo[3], int32_t hi[3]) {
    // When the camera looks almost straight down, the lower x or z bound keeps one more cube
    // behind the camera. With c[0] = 5, yaw 270 and pitch 270, lo[0] becomes 4 instead of 5.
    const bool steep = pitch > 250.0f && pitch < 290.0f;
    const int32_t back = steep ? 1 : 0;
    // Yaw picks the horizontal axis to cut and the side that goes. The ranges include their ends,
    // so at exactly 45 degrees both x and z are cut. A pitch near level leaves y whole.
    if (Within(yaw, 225.0f, 315.0f)) {
        lo[0] = c[0] <= 0 ? 0 : c[0] - back;
    } else if (Within(yaw, 45.0f, 135.0f)) {
        hi[0] = c[0];
    }
    if (Within(pitch, 45.0f, 135.0f)) {
        lo[1] = c[1];
    } else if (Within(pitch, 225.0f, 315.0f)) {
        hi[1] = c[1];
    }
    if (Within(yaw, 135.0f, 225.0f)) {
        lo[2] = c[2] <= 0 ? 0 : c[2] - back;
    } else if (yaw >= 315.0f || yaw <= 45.0f) {
        hi[2] = c[2];
    }
}

bool IsLinkedNode(const NodeProp* node, int32_t actorId) {
    return nodeprop_kind_get(node) == kLinkedKind && node->actorId == actorId;
}

// Stops at the first match, so a cube is listed once as a partner however many matching nodes it
// holds. Unlike the list A nodes, these count whether or not they are active.
bool CubeHoldsLinkedNode(const Cube* cube, int32_t actorId) {
    for (int32_t n = 0; n < cube->nodePropCount; n++) {
        if (IsLinkedNode(&cube->nodeProps[n], actorId)) {
            return true;
        }
    }
    return false;
}

// Unlike the main walk, this does not clamp the camera to the grid. Outside it the answer is -1,
// which equals no stored partner index, so no linked cube is drawn.
int32_t CameraCubeIndex(void) {
    Vec3f position;
    viewport_position_get(&position);
    const int32_t x = cubegrid_cube_index_f(position.x) - gCubeGrid.min.x;
    const int32_t y = cubegrid_cube_index_f(position.y) - gCubeGrid.min.y;
    const int32_t z = cubegrid_cube_index_f(position.z) - gCubeGrid.min.z;
    if (!cubegrid_cell_inside(x, y, z)) {
        return -1;
    }
    return cubegrid_cube_index_of(cubegrid_cube_rel(x, y, z));
}

} // namespace

bool cubegrid_cube_drawn(int32_t i) {
    // The range test also covers an empty grid: with a total of 0 it returns before the bit array
    // is read.
    if (i < 0 || i >= gCubeGrid.total) {
        return false;
    }
    return (gCubeGrid.visible[i / 32] >> (i % 32)) & 1u;
}

void cubegrid_draw_order_a(const int32_t lo[3], const int32_t hi[3], const int32_t c[3], CubeVisitFn visit,
                           void* context) {
    // The x and z orders are built once and reused for every y layer. Here z changes fastest, so a
    // whole row of z is visited before x moves on.
    const std::vector<int32_t> xs = AxisOrder(lo[0], hi[0], c[0]);
    const std::vector<int32_t> zs = AxisOrder(lo[2], hi[2], c[2]);
    for (int32_t y : AxisOrder(lo[1], hi[1], c[1])) {
        for (int32_t x : xs) {
            for (int32_t z : zs) {
                visit(x, y, z, context);
            }
        }
    }
}

void cubegrid_draw_order_b(const int32_t lo[3], const int32_t hi[3], const int32_t c[3], CubeVisitFn visit,
                           void* context) {
    const std::vector<int32_t> xs = AxisOrder(lo[0], hi[0], c[0]);
    const std::vector<int32_t> zs = AxisOrder(lo[2], hi[2], c[2]);
    for (int32_t y : AxisOrder(lo[1], hi[1], c[1])) {
        for (int32_t z : zs) {
            for (int32_t x : xs) {
                visit(x, y, z, context);
            }
        }
    }
}

void cubegrid_draw_visible(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    // Done before the grid check, so the lists are emptied even when there is no grid to draw.
    marker_draw_lists_clear();
    if (!cubegrid_ready()) {
        return;
    }
    Vec3f position;
    Vec3f rotation;
    viewport_position_get(&position);
    viewport_rotation_get(&rotation);
    const float pitch = WrapDegrees(rotation.x);
    const float yaw = WrapDegrees(rotation.y);

    // Converting a float beyond the int32_t range is undefined, so each coordinate is first held
    // within 2.0e9 either way, just under the limit of 2147483647.
    const Vec3i at = { static_cast<int32_t>(std::fmax(std::fmin(position.x, 2.0e9f), -2.0e9f)),
                       static_cast<int32_t>(std::fmax(std::fmin(position.y, 2.0e9f), -2.0e9f)),
                       static_cast<int32_t>(std::fmax(std::fmin(position.z, 2.0e9f), -2.0e9f)) };
    int32_t c[3];
    cubegrid_clamped_cell(&at, c);
    // Rounded up to whole words: 33 cubes clear two. This must precede the walk, or cubes drawn
    // last frame would still count as drawn.
    std::memset(gCubeGrid.visible, 0, sizeof(uint32_t) * ((gCubeGrid.total + 31) / 32));

    int32_t lo[3] = { 0, 0, 0 };
    int32_t hi[3] = { gCubeGrid.count[0] - 1, gCubeGrid.count[1] - 1, gCubeGrid.count[2] - 1 };
    CutBehindCamera(pitch, yaw, c, lo, hi);

    CubeDrawRangeArgs range = {};
    range.gridSize = gCubeGrid.count;
    range.minCube = lo;
    range.maxCube = hi;
    // Listeners receive the box itself, after the cut behind the camera and before the width
    // limit, so whatever they leave in lo and hi is still narrowed below.
    EventSystemCallEvent(PortEventIds::CubeDrawRange, &range, kSourceFile, kDrawRangeLine, "cubegrid.c:444");
    for (int axis = 0; axis < 3; axis++) {
        // Set afresh for each axis, so a width changed by a listener for one axis does not carry
        // over to the next. With c = 10 and width 4 the axis keeps at most cells 6 to 14.
        int32_t width = CUBEGRID_DRAW_WIDTH;
        DrawDistanceCubeWidthArgs args = {};
        args.gridSize = gCubeGrid.count[axis];
        args.width = &width;
        EventSystemCallEvent(PortEventIds::DrawDistanceCubeWidth, &args, kSourceFile, kCubeWidthLine, "cubegrid.c:449");
        if (lo[axis] < c[axis] - width) {
            lo[axis] = c[axis] - width;
        }
        if (hi[axis] > c[axis] + width) {
            hi[axis] = c[axis] + width;
        }
        // Listeners may ask for more than the grid holds.
        if (lo[axis] < 0) {
            lo[axis] = 0;
        }
        if (hi[axis] > gCubeGrid.count[axis] - 1) {
            hi[axis] = gCubeGrid.count[axis] - 1;
        }
    }

    // These two cubes have no place in the array, so they are drawn without a frustum test or a
    // visible bit.
    cube_draw_props(&gCubeGrid.outside, gfx, mtx, vtx);
    cube_draw_props(&gCubeGrid.global, gfx, mtx, vtx);
    DrawBuffers buffers = { gfx, mtx, vtx };
    // These are the yaw ranges in which the view runs mainly along x. Order A then makes x the
    // slower axis, so whole x slices go from far to near; order B does the same for z.
    if (Within(yaw, 45.0f, 135.0f) || Within(yaw, 225.0f, 315.0f)) {
        cubegrid_draw_order_a(lo, hi, c, DrawCubeIfSeen, &buffers);
    } else {
        cubegrid_draw_order_b(lo, hi, c, DrawCubeIfSeen, &buffers);
    }
    cubegrid_draw_linked_cubes(gfx, mtx, vtx);
}

void cubegrid_build_linked_cubes(void) {
    // The pointer and length are reset together first, so both an empty result and a failed
    // allocation leave a table of length 0 that the drawing loop skips.
    heap_free(gCubeGrid.linked);
    gCubeGrid.linked = nullptr;
    gCubeGrid.linkedLength = 0;
    std::vector<int32_t> table;
    for (int32_t i = 0; i < gCubeGrid.total; i++) {
        const Cube* cube = &gCubeGrid.cubes[i];
        for (int32_t n = 0; n < cube->nodePropCount; n++) {
            const NodeProp* node = &cube->nodeProps[n];
            if (node->flags & NODEPROP_FLAG_ACTIVE) {
                continue;
            }
            for (int32_t pair = 0; pair < kLinkedPairs; pair++) {
                if (!IsLinkedNode(node, kLinkedA[pair])) {
                    continue;
                }
                table.push_back(i);
                // Kept as an index because push_back may move the vector's storage. If cube 12 has
                // partners 3 and 7, the entry ends up as {12, 2, 3, 7}.
                const size_t countAt = table.size();
                table.push_back(0);
                for (int32_t j = 0; j < gCubeGrid.total; j++) {
                    if (CubeHoldsLinkedNode(&gCubeGrid.cubes[j], kLinkedB[pair])) {
                        table.push_back(j);
                        table[countAt]++;
                    }
                }
            }
        }
    }
    if (table.empty()) {
        return;
    }
    gCubeGrid.linked = static_cast<int32_t*>(heap_calloc(sizeof(int32_t) * table.size()));
    if (gCubeGrid.linked != nullptr) {
        std::memcpy(gCubeGrid.linked, table.data(), sizeof(int32_t) * table.size());
        gCubeGrid.linkedLength = static_cast<int32_t>(table.size());
    }
}

void cubegrid_linked_table_get(const int32_t** table, int32_t* length) {
    *table = gCubeGrid.linked;
    *length = gCubeGrid.linkedLength;
}

void cubegrid_draw_linked_cubes(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (!cubegrid_ready()) {
        return;
    }
    // Stays set for this pass only. The loop leaves entries with continue or break, never return,
    // so the reset at the end is always reached.
    marker_draw_distance_flag_set(true);
    const int32_t camera = CameraCubeIndex();
    for (int32_t at = 0; at + 1 < gCubeGrid.linkedLength;) {
        const int32_t a = gCubeGrid.linked[at];
        const int32_t n = gCubeGrid.linked[at + 1];
        const int32_t* partners = &gCubeGrid.linked[at + 2];
        // Advanced before any continue, since entries vary in length: {12, 2, 3, 7} moves it by 4.
        at += 2 + n;
        Cube* cube = cubegrid_cube_at_index(a);
        if (cube == nullptr || cubegrid_cube_drawn(a) || !viewport_cube_in_frustum(cube->word & CUBE_COORDS_MASK)) {
            continue;
        }
        for (int32_t k = 0; k < n; k++) {
            if (partners[k] == camera) {
                // A cube with several list A nodes has several entries; marking it here keeps a
                // later one from drawing it again.
                MarkDrawn(a);
                cube_draw_props(cube, gfx, mtx, vtx);
                break;
            }
        }
    }
    marker_draw_distance_flag_set(false);
}
