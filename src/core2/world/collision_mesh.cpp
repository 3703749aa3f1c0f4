/*
 * Tests segments, spheres and swept spheres against a model's triangles, which are grouped by a
 * grid of cubes. A query first gives up if its box misses the model's extent, then gathers the
 * cubes its box reaches into one scratch list and runs its own test on their triangles through
 * ForEachTri. The transformed forms carry the query into model space, run the plain form there and
 * bring a hit back to world space. The scratch list, the candidate list and the last-hit triangle
 * are shared by all queries, so each query overwrites what an earlier one left, and two must not
 * run at once.
 */
#include "core2/world/collision_mesh.h"

#include "core1/mtxstack.h"
#include "core2/map/gsworld.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstring>

namespace {

// Each of the three message counters stops at this number and is never reset, so a damaged model
// cannot flood the log.
constexpr int32_t kMessageLimit = 8;
// Components of an unnormalised normal grow with the square of the edge lengths. Edges of 1000
// along x and z give a y component of -1000000, which collision_mesh_line scales down to -10.
constexpr float kNormalLimit = 100000.0f;

// These point into the caller's collision block and own nothing. The count never exceeds
// sScratchVisited, which ScratchAdd stops at the array's size, so writes stay in bounds.
const QZGeoCube* sScratch[COLLISION_SCRATCH_CUBES];
int32_t sScratchCount;
// Grid places the current gathering has visited, skipped ones included.
int32_t sScratchVisited;
// Candidates hold copies of their vertices, so resolving them needs no vertex list, but their tri
// still points into the collision block.
CollisionCandidate sCandidates[COLLISION_SWEPT_CANDIDATES];
int32_t sCandidateCount;
// Three vertices as x, y, z triples. A miss leaves the triangle of an earlier hit in place.
float sLastHit[9];

int32_t sIndexMessages;
int32_t sScratchMessages;
int32_t sCubeMessages;

float Axis(const Vec3f& v, int32_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

int32_t AxisInt(const Vec3i& v, int32_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

Vec3f Sub(const Vec3f& a, const Vec3f& b) {
    return { a.x - b.x, a.y - b.y, a.z - b.z };
}

Vec3f Cross(const Vec3f& a, const Vec3f& b) {
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

float Dot(const Vec3f& a, const Vec3f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3f Position(const QZVertex* v) {
    return { v->x, v->y, v->z };
}

// Truncation toward zero kept well inside the 32-bit range; not-a-number gives 0.
int32_t TruncSaturate(float v) {
    // A billion fits both types exactly and leaves room for the 1 that SegmentBox and the cube
    // indexes add or take away.
    constexpr float kLimit = 1.0e9f;
    // Only not-a-number differs from itself. It would pass both range tests below and reach a cast
    // whose result is undefined.
    if (!(v == v)) {
        return 0;
    }
    if (v > kLimit) {
        return static_cast<int32_t>(kLimit);
    }
    if (v < -kLimit) {
        return -static_cast<int32_t>(kLimit);
    }
    return static_cast<int32_t>(v);
}

// Places outside the grid are pulled to its border cubes. With lo -2 and hi 3, cube -5 gives 0 and
// cube 10 gives 5.
int32_t Relative(int32_t cube, int32_t lo, int32_t hi) {
    if (cube < lo) {
        cube = lo;
    }
    if (cube > hi) {
        cube = hi;
    }
    return cube - lo;
}

// Cube index of a coordinate on one axis, relative to the grid's lowest index.
int32_t CubeIndex(float v, int32_t scale, int32_t lo, int32_t hi) {
    // Division truncates toward zero, so negative coordinates need one less to keep cubes on
    // either side of 0 apart. At scale 100, 250 gives cube 2 and -50 gives -1. The sign is taken
    // from v itself, because -0.5 has already become 0 in the truncated value. The scale must not
    // be 0, which GatherSingle sees to.
    int32_t cube = TruncSaturate(v) / scale;
    if (!(v >= 0.0f)) {
        cube -= 1;
    }
    return Relative(cube, lo, hi);
}

int32_t CubeIndexInt(int32_t v, int32_t scale, int32_t lo, int32_t hi) {
    int32_t clamped = v < -1000000000 ? -1000000000 : (v > 1000000000 ? 1000000000 : v);
    int32_t cube = clamped / scale;
    if (v < 0) {
        cube -= 1;
    }
    return Relative(cube, lo, hi);
}

// Must precede every gathering, since ScratchAdd appends to whatever is there.
void ScratchBegin() {
    sScratchCount = 0;
    sScratchVisited = 0;
}

// Adds the cube at grid offset; false once the query has visited as many places as
// the list holds, so that a grid whose places lie outside its cubes cannot keep a
// query walking.
bool ScratchAdd(const QZCollisionHeader* header, int64_t offset) {
    if (sScratchVisited >= COLLISION_SCRATCH_CUBES) {
        if (sScratchMessages < kMessageLimit) {
            sScratchMessages++;
            SPDLOG_DEBUG("[collision] geometry scratch list full ({} cells) - query truncated",
                         COLLISION_SCRATCH_CUBES);
        }
        return false;
    }
    sScratchVisited++;
    // A place outside the cubes is skipped but still returns true, so the walk goes on to the
    // remaining places; it has already been counted as visited.
    if (offset < 0 || offset >= header->geoCubeCount) {
        if (sCubeMessages < kMessageLimit) {
            sCubeMessages++;
            SPDLOG_DEBUG("[collision] map 0x{:02X}: cube {} outside grid of {} cubes - skipped", map_current_id(),
                         offset, header->geoCubeCount);
        }
        return true;
    }
    sScratch[sScratchCount++] = collision_cubes(header) + offset;
    return true;
}

// Neighbours on x are one cube apart. With a yStride of 4 and a zStride of 12, place 1, 2, 1 is
// cube 1 + 8 + 12 = 21. The sum is made in 64 bits so that odd strides cannot overflow before
// ScratchAdd checks the range.
int64_t GridOffset(const QZCollisionHeader* header, int64_t x, int64_t y, int64_t z) {
    return x + y * header->yStride + z * header->zStride;
}

// Visits the relative cube ranges z outermost, then y, then x.
void GatherRanges(const QZCollisionHeader* header, const int32_t lo[3], const int32_t hi[3]) {
    // Both ends are included, so a box within one cube still visits it. If lo exceeds hi on any
    // axis, nothing is gathered.
    for (int32_t z = lo[2]; z <= hi[2]; z++) {
        for (int32_t y = lo[1]; y <= hi[1]; y++) {
            for (int32_t x = lo[0]; x <= hi[0]; x++) {
                if (!ScratchAdd(header, GridOffset(header, x, y, z))) {
                    return;
                }
            }
        }
    }
}

// The single cube of a block without a grid scale.
bool GatherSingle(const QZCollisionHeader* header) {
    // True means the gathering is done and the caller must not compute cube indexes, which would
    // divide by the zero scale.
    if (header->geoCubeScale != 0) {
        return false;
    }
    ScratchAdd(header, 0);
    return true;
}

// The cube's triangles, or an empty range when they lie outside the triangle array.
bool CubeTris(const QZCollisionHeader* header, const QZGeoCube* cube, const QZCollisionTri** first,
              const QZCollisionTri** last) {
    const int32_t begin = cube->firstTri;
    const int32_t count = cube->triCount;
    if (begin + count > header->triCount) {
        if (sCubeMessages < kMessageLimit) {
            sCubeMessages++;
            SPDLOG_DEBUG("[collision] map 0x{:02X}: cube triangles {}+{} outside {} triangles - skipped",
                         map_current_id(), begin, count, header->triCount);
        }
        // The two outputs are not set in this case, so the caller has to skip the cube.
        return false;
    }
    *first = collision_tris(header) + begin;
    *last = *first + count;
    return true;
}

void TriVertices(const QZCollisionTri* tri, const QZVertexList* vertices, Vec3f out[3]) {
    for (int32_t i = 0; i < 3; i++) {
        // The index is read as unsigned, just as collision_triangle_valid reads it, so that the
        // value checked is the value used. The triangle must have passed that check first.
        out[i] = Position(collision_vertex_at(vertices, static_cast<uint16_t>(tri->index[i])));
    }
}

// Whether p - a = alpha (b - a) + beta (c - a) has 0 <= alpha, beta <= 1 and
// alpha + beta <= 1 on the two axes that remain when the normal's dominant one is
// dropped.
bool InsideTriangle(const Vec3f& p, const Vec3f v[3], const Vec3f& n) {
    // Dropping the axis where the normal is largest keeps the projected triangle as large as
    // possible, and det furthest from 0. When x and y tie, y is dropped; z is dropped only if it
    // is strictly larger.
    int32_t dominant = std::fabs(n.x) <= std::fabs(n.y) ? 1 : 0;
    if (std::fabs(n.z) > std::fabs(Axis(n, dominant))) {
        dominant = 2;
    }
    int32_t u = (dominant + 1) % 3;
    int32_t w = (dominant + 2) % 3;
    float e1u = Axis(v[1], u) - Axis(v[0], u);
    float e1w = Axis(v[1], w) - Axis(v[0], w);
    float e2u = Axis(v[2], u) - Axis(v[0], u);
    float e2w = Axis(v[2], w) - Axis(v[0], w);
    float pu = Axis(p, u) - Axis(v[0], u);
    float pw = Axis(p, w) - Axis(v[0], w);
    float det = e1u * e2w - e1w * e2u;
    // The triangle has no area in this projection, so alpha and beta have no solution.
    if (det == 0.0f) {
        return false;
    }
    // Solves the two equations by Cramer's rule. For edges (4, 0) and (0, 4) and p - a = (1, 2),
    // det is 16, alpha 4 / 16 = 0.25 and beta 8 / 16 = 0.5; their sum 0.75 puts the point inside.
    // Points exactly on an edge count as inside.
    float alpha = (pu * e2w - pw * e2u) / det;
    float beta = (e1u * pw - e1w * pu) / det;
    return alpha >= 0.0f && alpha <= 1.0f && beta >= 0.0f && beta <= 1.0f && alpha + beta <= 1.0f;
}

// Whether all three vertices lie below lo or all above hi on one axis.
bool OutsideOnAxis(const Vec3f v[3], int32_t axis, float lo, float hi) {
    // The comparisons are strict, so a vertex lying on the limit keeps the triangle. This is only
    // a coarse filter: a triangle passing by a corner of the box can survive it and is left to the
    // exact test.
    float a = Axis(v[0], axis), b = Axis(v[1], axis), c = Axis(v[2], axis);
    return (a < lo && b < lo && c < lo) || (a > hi && b > hi && c > hi);
}

// Gives the same answer as NoOverlap and differs only in testing z before y.
bool OutsideBox(const Vec3f v[3], const Vec3f& lo, const Vec3f& hi) {
    return OutsideOnAxis(v, 0, lo.x, hi.x) || OutsideOnAxis(v, 2, lo.z, hi.z) || OutsideOnAxis(v, 1, lo.y, hi.y);
}

// The triangle's box does not overlap the query box on x, y or z.
bool NoOverlap(const Vec3f v[3], const Vec3f& lo, const Vec3f& hi) {
    return OutsideOnAxis(v, 0, lo.x, hi.x) || OutsideOnAxis(v, 1, lo.y, hi.y) || OutsideOnAxis(v, 2, lo.z, hi.z);
}

// Whether the box lies wholly outside the model's extent cube on any axis.
bool OutsideExtent(const QZVertexList* vertices, const Vec3f& lo, const Vec3f& hi) {
    float extent = vertices->extent;
    for (int32_t axis = 0; axis < 3; axis++) {
        // The extent cube is centred on the model's origin, and mere touching counts as outside:
        // with extent 100, a box from 100 to 120 is dropped.
        if (-extent >= Axis(hi, axis) || extent <= Axis(lo, axis)) {
            return true;
        }
    }
    return false;
}

void SegmentBox(const Vec3f& start, const Vec3f& end, Vec3i* lo, Vec3i* hi) {
    int32_t l[3], h[3];
    for (int32_t axis = 0; axis < 3; axis++) {
        float a = Axis(start, axis), b = Axis(end, axis);
        // Truncation can move a bound inward by almost 1, and the extra 1 makes up for it. A
        // segment from 2.7 to -3.4 gives -4 to 3. It also gives thickness to the box of a segment
        // lying flat on an axis.
        l[axis] = TruncSaturate(a < b ? a : b) - 1;
        h[axis] = TruncSaturate(a < b ? b : a) + 1;
    }
    *lo = { l[0], l[1], l[2] };
    *hi = { h[0], h[1], h[2] };
}

Vec3f ToFloat(const Vec3i& v) {
    return { static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z) };
}

// The order of the vertices decides which way the normal points. Callers test the result for zero,
// because a triangle without area has no direction.
Vec3f UnitNormal(const Vec3f v[3]) {
    Vec3f n = Cross(Sub(v[1], v[0]), Sub(v[2], v[0]));
    vec3f_normalize(&n);
    return n;
}

// Contact of the sphere at p with radius r and the triangle v of unit normal n.
bool SphereTouches(const Vec3f& p, float r, const Vec3f v[3], const Vec3f& n) {
    Vec3f rel = Sub(p, v[0]);
    float d = Dot(rel, n);
    // The plane test is half a unit tighter than the radius: with r 10, a centre 9.6 from the
    // plane is no contact. The distance counts on both sides of the plane, and a radius of 0.5 or
    // less never touches.
    float band = r - 0.5f;
    if (!(-band < d && d < band)) {
        return false;
    }
    // Dividing by nn absorbs the rounding left in a unit normal. It needs a normal that is not
    // zero, which is why callers drop triangles without area beforehand.
    float nn = Dot(n, n);
    Vec3f projected = { p.x - d * n.x / nn, p.y - d * n.y / nn, p.z - d * n.z / nn };
    if (InsideTriangle(projected, v, n)) {
        return true;
    }
    // The centre projects outside the triangle, so only a corner or an edge can still be within
    // reach. These tests use the full radius.
    float r2 = r * r;
    for (int32_t i = 0; i < 3; i++) {
        Vec3f dv = Sub(p, v[i]);
        if (Dot(dv, dv) < r2) {
            return true;
        }
    }
    for (int32_t i = 0; i < 3; i++) {
        Vec3f edge = Sub(v[(i + 1) % 3], v[i]);
        float length2 = Dot(edge, edge);
        // Such an edge has no direction to normalise, and its end points were covered by the
        // vertex test above.
        if (length2 == 0.0f) {
            continue;
        }
        Vec3f e = edge;
        vec3f_normalize(&e);
        Vec3f dv = Sub(p, v[i]);
        // k is how far along the edge the point nearest the centre lies, and it must fall between
        // the edge's ends. By Pythagoras the rest is the squared distance: on an edge of length 10
        // with dv (4, 3), k is 4 and 25 - 16 = 9, so a radius above 3 touches.
        float k = Dot(dv, e);
        if (k >= 0.0f && k * k <= length2 && Dot(dv, dv) - k * k < r2) {
            return true;
        }
    }
    return false;
}

// Applies fn to every usable triangle of the gathered cubes: outside the mask,
// valid, with its vertices.
template <typename Fn>
void ForEachTri(const QZCollisionHeader* header, const QZVertexList* vertices, uint32_t mask, Fn&& fn) {
    // A triangle listed by two gathered cubes reaches fn twice, so fn must tolerate repeats.
    for (int32_t i = 0; i < sScratchCount; i++) {
        const QZCollisionTri* tri;
        const QZCollisionTri* last;
        if (!CubeTris(header, sScratch[i], &tri, &last)) {
            continue;
        }
        for (; tri < last; tri++) {
            // One bit shared with the mask is enough to skip a triangle, and a mask of 0 skips
            // none by flags. Validity is checked before TriVertices reads through the indexes.
            if ((tri->flags & mask) != 0 || !collision_triangle_valid(tri, vertices)) {
                continue;
            }
            Vec3f v[3];
            TriVertices(tri, vertices, v);
            fn(tri, v);
        }
    }
}

void SetMatrix(const Vec3f* position, const Vec3f* rotation, float scale, bool inverse) {
    // The reset keeps anything from an earlier transform out of this one, so callers cannot keep a
    // matrix of their own on the stack across a transformed query.
    mtxstack_reset();
    if (inverse) {
        mtxstack_apply_inverse_trs(position, rotation, scale, nullptr);
    } else {
        mtxstack_apply_trs(position, rotation, scale, nullptr);
    }
}

// After a transformed hit: the normal turned by the rotation alone, the last-hit
// vertices taken to world space.
void HitToWorld(const Vec3f* position, const Vec3f* rotation, float scale, Vec3f* normal) {
    // Runs in place on sLastHit, so it must be called exactly once, right after a model-space
    // query has stored its hit; a second call would transform the vertices again.
    SetMatrix(position, rotation, scale, false);
    for (int32_t i = 0; i < 3; i++) {
        Vec3f v = { sLastHit[i * 3], sLastHit[i * 3 + 1], sLastHit[i * 3 + 2] };
        mtxstack_transform_point(&v, &v);
        sLastHit[i * 3] = v.x;
        sLastHit[i * 3 + 1] = v.y;
        sLastHit[i * 3 + 2] = v.z;
    }
    // A direction must be neither moved nor stretched, hence no position and a scale of 1. The
    // stack is left holding this rotation, so callers transform their end point before coming
    // here.
    mtxstack_reset();
    mtxstack_apply_trs(nullptr, rotation, 1.0f, nullptr);
    mtxstack_transform_point(normal, normal);
}

} // namespace

// The vertices follow the list's header directly in memory. The index is not checked here.
const QZVertex* collision_vertex_at(const QZVertexList* vertices, int32_t i) {
    return reinterpret_cast<const QZVertex*>(vertices + 1) + i;
}

const QZGeoCube* collision_cubes(const QZCollisionHeader* header) {
    return reinterpret_cast<const QZGeoCube*>(header + 1);
}

// The block is laid out as header, cubes, triangles, so the start of the triangles depends on
// geoCubeCount.
const QZCollisionTri* collision_tris(const QZCollisionHeader* header) {
    return reinterpret_cast<const QZCollisionTri*>(collision_cubes(header) + header->geoCubeCount);
}

// The checks build on each other: the size must cover the header before its counts are read, and
// must cover the arrays before the cubes are read. Queries repeat the cube and triangle range
// checks for themselves.
bool collision_block_validate(const QZCollisionHeader* header, size_t size) {
    if (size < sizeof(QZCollisionHeader)) {
        SPDLOG_ERROR("[collision] block refused: {} bytes cannot hold its header", size);
        return false;
    }
    const size_t needed = sizeof(QZCollisionHeader) + size_t { header->geoCubeCount } * sizeof(QZGeoCube) +
                          size_t { header->triCount } * sizeof(QZCollisionTri);
    if (needed > size) {
        SPDLOG_ERROR("[collision] block refused: {} cubes and {} triangles need {} bytes, it has {}",
                     header->geoCubeCount, header->triCount, needed, size);
        return false;
    }
    if (header->geoCubeCount == 0) {
        SPDLOG_ERROR("[collision] block refused: it has no cubes");
        return false;
    }
    if (header->geoCubeScale != 0) {
        // The offsets of the grid box's places run from the sum of the negative stride
        // terms to the sum of the positive ones; both must fall inside the cubes.
        int64_t lowest = 0, highest = 0;
        const int64_t strides[3] = { 1, header->yStride, header->zStride };
        for (int32_t axis = 0; axis < 3; axis++) {
            const int64_t span = int64_t(header->maxIndex[axis]) - header->minIndex[axis];
            if (span < 0) {
                SPDLOG_ERROR("[collision] block refused: axis {} runs from {} down to {}", axis,
                             header->minIndex[axis], header->maxIndex[axis]);
                return false;
            }
            // Each axis adds its farthest step to one end of the range. Spans of 3, 2 and 1 with
            // strides 1, 4 and 12 give 3 + 8 + 12 = 23 as the highest offset, so the grid needs at
            // least 24 cubes.
            const int64_t term = span * strides[axis];
            (term < 0 ? lowest : highest) += term;
        }
        if (lowest < 0 || highest >= header->geoCubeCount) {
            SPDLOG_ERROR("[collision] block refused: its grid reaches cubes {}..{} of {} (strides {}, {})", lowest,
                         highest, header->geoCubeCount, header->yStride, header->zStride);
            return false;
        }
    }
    const QZGeoCube* cubes = collision_cubes(header);
    for (int32_t i = 0; i < header->geoCubeCount; i++) {
        if (int32_t(cubes[i].firstTri) + cubes[i].triCount > header->triCount) {
            SPDLOG_ERROR("[collision] block refused: cube {} lists triangles {}+{} of {}", i, cubes[i].firstTri,
                         cubes[i].triCount, header->triCount);
            return false;
        }
    }
    return true;
}

bool collision_triangle_valid(const QZCollisionTri* tri, const QZVertexList* vertices) {
    for (int32_t i = 0; i < 3; i++) {
        if (static_cast<uint16_t>(tri->index[i]) >= vertices->vertexCount) {
            if (sIndexMessages < kMessageLimit) {
                sIndexMessages++;
                SPDLOG_DEBUG("[collision] map 0x{:02X}: triangle indexes {}/{}/{} outside vertex pool of {} - skipped",
                             map_current_id(), tri->index[0], tri->index[1], tri->index[2], vertices->vertexCount);
            }
            return false;
        }
    }
    return true;
}

void collision_store_hit_triangle(const QZCollisionTri* tri, const QZVertexList* vertices) {
    // Queries may pass a null hit straight in; the triangle stored earlier then stays.
    if (tri == nullptr || !collision_triangle_valid(tri, vertices)) {
        return;
    }
    Vec3f v[3];
    TriVertices(tri, vertices, v);
    for (int32_t i = 0; i < 3; i++) {
        sLastHit[i * 3] = v[i].x;
        sLastHit[i * 3 + 1] = v[i].y;
        sLastHit[i * 3 + 2] = v[i].z;
    }
}

// The vertices are in world space after a hit by a transformed query, and in the mesh's own space
// after a plain one.
void collision_last_triangle_get(float out[9]) {
    std::memcpy(out, sLastHit, sizeof(sLastHit));
}

// The range handed back lies in the shared scratch list and holds only until the next gathering. A
// block without a scale yields its first cube whatever the box is.
void collision_grid_cells_box(const QZCollisionHeader* header, const Vec3f* boxMin, const Vec3f* boxMax,
                              const QZGeoCube*** begin, const QZGeoCube*** end) {
    ScratchBegin();
    if (!GatherSingle(header)) {
        int32_t lo[3], hi[3];
        for (int32_t axis = 0; axis < 3; axis++) {
            int32_t l = header->minIndex[axis], h = header->maxIndex[axis];
            lo[axis] = CubeIndex(Axis(*boxMin, axis), header->geoCubeScale, l, h);
            hi[axis] = CubeIndex(Axis(*boxMax, axis), header->geoCubeScale, l, h);
        }
        GatherRanges(header, lo, hi);
    }
    *begin = sScratch;
    *end = sScratch + sScratchCount;
}

void collision_grid_cells_box_int(const QZCollisionHeader* header, const Vec3i* boxMin, const Vec3i* boxMax,
                                  const QZGeoCube*** begin, const QZGeoCube*** end) {
    ScratchBegin();
    if (!GatherSingle(header)) {
        int32_t lo[3], hi[3];
        for (int32_t axis = 0; axis < 3; axis++) {
            int32_t l = header->minIndex[axis], h = header->maxIndex[axis];
            lo[axis] = CubeIndexInt(AxisInt(*boxMin, axis), header->geoCubeScale, l, h);
            hi[axis] = CubeIndexInt(AxisInt(*boxMax, axis), header->geoCubeScale, l, h);
        }
        GatherRanges(header, lo, hi);
    }
    *begin = sScratch;
    *end = sScratch + sScratchCount;
}

// Finds the hit nearest to start. Each accepted hit pulls end back to the point of contact, so a
// later triangle counts only if it crosses the shortened segment. On a miss end and normal are
// left untouched.
const QZCollisionTri* collision_mesh_line(const QZCollisionHeader* header, const QZVertexList* vertices,
                                          const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    Vec3i lo, hi;
    SegmentBox(*start, *end, &lo, &hi);
    if (OutsideExtent(vertices, ToFloat(lo), ToFloat(hi))) {
        return nullptr;
    }
    const QZGeoCube** first;
    const QZGeoCube** last;
    collision_grid_cells_box_int(header, &lo, &hi, &first, &last);

    Vec3f boxLo = ToFloat(lo), boxHi = ToFloat(hi);
    const QZCollisionTri* hit = nullptr;
    ForEachTri(header, vertices, mask, [&](const QZCollisionTri* tri, const Vec3f v[3]) {
        if (OutsideBox(v, boxLo, boxHi)) {
            return;
        }
        Vec3f n = Cross(Sub(v[1], v[0]), Sub(v[2], v[0]));
        // Only the length changes. The side tests below use the sign alone and t is a ratio, so
        // neither is affected.
        if (n.x > kNormalLimit || n.x < -kNormalLimit || n.y > kNormalLimit || n.y < -kNormalLimit ||
            n.z > kNormalLimit || n.z < -kNormalLimit) {
            vec3f_scale_inplace(&n, 1.0f / kNormalLimit);
        }
        float ds = Dot(Sub(*start, v[0]), n);
        float de = Dot(Sub(*end, v[0]), n);
        // Both ends on one side is a miss, and so is an end lying exactly on the plane or a
        // segment within it.
        if ((ds >= 0.0f && de >= 0.0f) || (ds <= 0.0f && de <= 0.0f)) {
            return;
        }
        // A two-sided triangle reports the normal facing start. Any other keeps the direction its
        // vertices give, even when the segment comes from behind, and is still hit.
        if ((tri->flags & COLLISION_TRI_TWO_SIDED) != 0 && ds < 0.0f) {
            vec3f_scale_inplace(&n, -1.0f);
        }
        Vec3f dir = Sub(*end, *start);
        float dn = Dot(n, dir);
        if (dn == 0.0f) {
            return;
        }
        // The share of the segment before the plane. With start 3 in front and end 1 behind, dn is
        // -4 and t is 3 / 4. The negated test below also turns away not-a-number.
        float t = -(Dot(n, *start) - Dot(n, v[0])) / dn;
        if (!(t > 0.0f && t < 1.0f)) {
            return;
        }
        Vec3f p = { start->x + t * dir.x, start->y + t * dir.y, start->z + t * dir.z };
        if (!InsideTriangle(p, v, n)) {
            return;
        }
        *end = p;
        hit = tri;
        vec3f_normalize_to(normal, &n);
        // Shrinking the box lets OutsideBox drop triangles beyond the new end cheaply. The
        // gathered cubes stay those of the full segment.
        SegmentBox(*start, *end, &lo, &hi);
        boxLo = ToFloat(lo);
        boxHi = ToFloat(hi);
    });
    collision_store_hit_triangle(hit, vertices);
    return hit;
}

const QZCollisionTri* collision_mesh_sphere(const QZCollisionHeader* header, const QZVertexList* vertices,
                                            const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask) {
    float grow = radius + 0.5f;
    Vec3f lo = { centre->x - grow, centre->y - grow, centre->z - grow };
    Vec3f hi = { centre->x + grow, centre->y + grow, centre->z + grow };
    if (OutsideExtent(vertices, lo, hi)) {
        return nullptr;
    }
    const QZGeoCube** first;
    const QZGeoCube** last;
    collision_grid_cells_box(header, &lo, &hi, &first, &last);

    Vec3f sum = { 0.0f, 0.0f, 0.0f };
    const QZCollisionTri* hit = nullptr;
    ForEachTri(header, vertices, mask, [&](const QZCollisionTri* tri, const Vec3f v[3]) {
        if (NoOverlap(v, lo, hi)) {
            return;
        }
        Vec3f n = UnitNormal(v);
        if (vec3f_is_zero(&n)) {
            return;
        }
        if (SphereTouches(*centre, radius, v, n)) {
            // The normals of all touched triangles add up, so a floor of (0, 1, 0) and a wall of
            // (1, 0, 0) give about (0.71, 0.71, 0). The triangle returned is merely the last one
            // touched.
            vec3f_add(&sum, &sum, &n);
            hit = tri;
        }
    });
    if (hit != nullptr) {
        vec3f_normalize_to(normal, &sum);
        collision_store_hit_triangle(hit, vertices);
    }
    return hit;
}

bool collision_mesh_swept_candidates(const QZCollisionHeader* header, const QZVertexList* vertices, const Vec3f* start,
                                     const Vec3f* end, const Vec3f* direction, float gatherRadius, uint32_t mask) {
    // Cleared before the early return, so that collision_candidates_get yields an empty range
    // after a miss.
    sCandidateCount = 0;
    Vec3f lo = { std::fmin(start->x, end->x) - gatherRadius, std::fmin(start->y, end->y) - gatherRadius,
                 std::fmin(start->z, end->z) - gatherRadius };
    Vec3f hi = { std::fmax(start->x, end->x) + gatherRadius, std::fmax(start->y, end->y) + gatherRadius,
                 std::fmax(start->z, end->z) + gatherRadius };
    if (OutsideExtent(vertices, lo, hi)) {
        return false;
    }
    const QZGeoCube** first;
    const QZGeoCube** last;
    collision_grid_cells_box(header, &lo, &hi, &first, &last);
    ForEachTri(header, vertices, mask, [&](const QZCollisionTri* tri, const Vec3f v[3]) {
        // Once the list is full, further triangles are dropped without a message.
        if (sCandidateCount >= COLLISION_SWEPT_CANDIDATES || NoOverlap(v, lo, hi)) {
            return;
        }
        Vec3f n = UnitNormal(v);
        if (vec3f_is_zero(&n)) {
            return;
        }
        // Two-sided triangles are kept with their normal turned toward start. Others are dropped
        // when the motion runs along their normal, that is, when they are met from behind; motion
        // parallel to the face keeps them.
        if ((tri->flags & COLLISION_TRI_TWO_SIDED) != 0) {
            if (Dot(Sub(*start, v[0]), n) < 0.0f) {
                vec3f_scale_inplace(&n, -1.0f);
            }
        } else if (Dot(*direction, n) > 0.0f) {
            return;
        }
        CollisionCandidate& candidate = sCandidates[sCandidateCount++];
        candidate.edge1 = Sub(v[1], v[0]);
        candidate.edge2 = Sub(v[2], v[0]);
        candidate.normal = n;
        candidate.tri = tri;
        for (int32_t i = 0; i < 3; i++) {
            candidate.vertex[i] = v[i];
        }
    });
    return sCandidateCount > 0;
}

void collision_candidates_get(const CollisionCandidate** begin, const CollisionCandidate** end) {
    *begin = sCandidates;
    *end = sCandidates + sCandidateCount;
}

const QZCollisionTri* collision_mesh_swept_resolve(const CollisionCandidate* begin, const CollisionCandidate* end,
                                                   const Vec3f* position, float radius, Vec3f* normalSum) {
    // The sum is cleared even when nothing is touched, and it is not normalised: the caller does
    // that once it has settled on a position.
    vec3f_clear(normalSum);
    const QZCollisionTri* hit = nullptr;
    for (const CollisionCandidate* c = begin; c < end; c++) {
        if (SphereTouches(*position, radius, c->vertex, c->normal)) {
            vec3f_add(normalSum, normalSum, &c->normal);
            hit = c->tri;
        }
    }
    return hit;
}

const QZCollisionTri* collision_mesh_swept_sphere(const QZCollisionHeader* header, const QZVertexList* vertices,
                                                  const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                  int32_t steps, uint32_t mask) {
    // Copied because end is rewritten below while the far position is still needed.
    Vec3f target = *end;
    Vec3f motion = Sub(target, *start);
    if (!collision_mesh_swept_candidates(header, vertices, start, &target, &motion, radius + 0.5f, mask)) {
        return nullptr;
    }
    const CollisionCandidate* first;
    const CollisionCandidate* last;
    collision_candidates_get(&first, &last);
    Vec3f sum;
    // Contact at the far end decides. If the sphere touches nothing there, the sweep is a miss
    // whatever lies along the way, and end and normal keep their values.
    const QZCollisionTri* hit = collision_mesh_swept_resolve(first, last, &target, radius, &sum);
    if (hit == nullptr) {
        return nullptr;
    }
    *normal = sum;
    *end = *start;
    // Bisects the motion: low is the last fraction found free and high the last found touching.
    // For a motion of 10 with contact from 6 on, three steps try 5 (free), 7.5 and 6.25 (both
    // touching) and leave end at 5. If no step finds a free place, end stays at start, which is
    // itself never tested.
    float low = 0.0f, high = 1.0f;
    for (int32_t i = 0; i < steps; i++) {
        float f = (low + high) * 0.5f;
        Vec3f position = { start->x + f * motion.x, start->y + f * motion.y, start->z + f * motion.z };
        const QZCollisionTri* touched = collision_mesh_swept_resolve(first, last, &position, radius, &sum);
        if (touched != nullptr) {
            *normal = sum;
            hit = touched;
            high = f;
        } else {
            *end = position;
            low = f;
        }
    }
    vec3f_normalize(normal);
    collision_store_hit_triangle(hit, vertices);
    return hit;
}

const QZCollisionTri* collision_mesh_line_transformed(const QZCollisionHeader* header, const QZVertexList* vertices,
                                                      const Vec3f* position, const Vec3f* rotation, float scale,
                                                      const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    if (scale == 0.0f) {
        return nullptr;
    }
    float reach = vertices->extent * scale;
    // Cheap rejections in world space, ahead of the matrix work. The line must come within reach
    // of the model's position, and the middle of the segment within reach plus half its length:
    // with length 100 and reach 20, a middle 75 away is dropped.
    if (vec3f_distance_to_line(start, end, position) >= reach) {
        return nullptr;
    }
    Vec3f middle;
    vec3f_lerp(&middle, start, end, 0.5f);
    if (vec3f_distance(&middle, position) >= vec3f_distance(start, end) * 0.5f + reach) {
        return nullptr;
    }
    SetMatrix(position, rotation, scale, true);
    Vec3f localStart, localEnd;
    mtxstack_transform_point(&localStart, start);
    mtxstack_transform_point(&localEnd, end);
    // Works on local copies, so the caller's end changes only on a hit.
    const QZCollisionTri* hit = collision_mesh_line(header, vertices, &localStart, &localEnd, normal, mask);
    if (hit != nullptr) {
        SetMatrix(position, rotation, scale, false);
        mtxstack_transform_point(end, &localEnd);
        HitToWorld(position, rotation, scale, normal);
    }
    return hit;
}

const QZCollisionTri* collision_mesh_swept_sphere_transformed(const QZCollisionHeader* header,
                                                              const QZVertexList* vertices, const Vec3f* position,
                                                              const Vec3f* rotation, float scale, const Vec3f* start,
                                                              Vec3f* end, float radius, Vec3f* normal, int32_t steps,
                                                              uint32_t mask) {
    // Measuring from end alone is enough, because the plain sweep reports a hit only if the sphere
    // touches there. A scale of 0 has no inverse and would divide the radius by zero.
    if (scale == 0.0f || vertices->extent * scale <= vec3f_distance(position, end) - radius) {
        return nullptr;
    }
    SetMatrix(position, rotation, scale, true);
    Vec3f localStart, localEnd;
    mtxstack_transform_point(&localStart, start);
    mtxstack_transform_point(&localEnd, end);
    const QZCollisionTri* hit =
        collision_mesh_swept_sphere(header, vertices, &localStart, &localEnd, radius / scale, normal, steps, mask);
    if (hit != nullptr) {
        SetMatrix(position, rotation, scale, false);
        mtxstack_transform_point(end, &localEnd);
        HitToWorld(position, rotation, scale, normal);
    }
    return hit;
}

const QZCollisionTri* collision_mesh_sphere_transformed(const QZCollisionHeader* header, const QZVertexList* vertices,
                                                        const Vec3f* position, const Vec3f* rotation, float scale,
                                                        Vec3f* centre, float radius, Vec3f* normal, uint32_t mask) {
    if (scale == 0.0f || vertices->extent * scale <= vec3f_distance(position, centre) - radius) {
        return nullptr;
    }
    SetMatrix(position, rotation, scale, true);
    Vec3f local;
    mtxstack_transform_point(&local, centre);
    const QZCollisionTri* hit = collision_mesh_sphere(header, vertices, &local, radius / scale, normal, mask);
    if (hit != nullptr) {
        SetMatrix(position, rotation, scale, false);
        // The plain sphere query does not move its centre, so this returns the same place, apart
        // from rounding.
        mtxstack_transform_point(centre, &local);
        HitToWorld(position, rotation, scale, normal);
    }
    return hit;
}

// Uses the same two distance tests as collision_mesh_line_transformed, but needs no mesh. The
// middle's distance to start is half the segment's length, so a segment of 10 and a radius of 3
// need the middle closer than 8.
bool collision_segment_near_sphere(const Vec3f* centre, float radius, const Vec3f* start, const Vec3f* end) {
    if (vec3f_distance_to_line(start, end, centre) >= radius) {
        return false;
    }
    Vec3f middle;
    vec3f_lerp(&middle, start, end, 0.5f);
    return vec3f_distance(&middle, centre) < vec3f_distance(&middle, start) + radius;
}
