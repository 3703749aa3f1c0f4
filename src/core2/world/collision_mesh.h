#pragma once
/* Collision blocks of models and the queries on them: a segment test (nearest hit),
 * a sphere test and a swept-sphere test with bisection, each also for a model placed
 * in the world with a position, a rotation (degrees) and a uniform scale.
 *
 * A collision block is a header, a uniform grid of cubes and a triangle array; the
 * triangles index the model's vertex list. Counts are unsigned 16-bit numbers. Its
 * owner checks a block once with collision_block_validate before any query reads
 * it. Queries still check every index and count read from the block against the
 * block's own counts and the vertex list's vertex count; triangles and cubes that
 * fail are skipped with a debug message (each kind of message at most 8 times while
 * the program runs), and a query visits at most COLLISION_SCRATCH_CUBES grid places,
 * skipped ones included. A triangle whose surface flags share a bit with a query's
 * mask is ignored.
 *
 * The cube scratch list, the swept-sphere candidate list and the last-hit store are
 * shared by all queries: read a query's results before the next one. No query
 * allocates. Game thread only. */
#include "core1/vec3.h"

#include <stddef.h>
#include <stdint.h>

/* Surface flag of a triangle that is solid from both sides. */
#define COLLISION_TRI_TWO_SIDED 0x10000u
/* Capacity of the cube scratch list and of the swept-sphere candidate list. */
#define COLLISION_SCRATCH_CUBES 100
#define COLLISION_SWEPT_CANDIDATES 100

typedef struct QZCollisionHeader {
    int16_t minIndex[3];
    int16_t maxIndex[3];
    int16_t yStride;
    int16_t zStride;
    uint16_t geoCubeCount;
    /* Edge length of a cube; 0 makes the block one single cube. */
    int16_t geoCubeScale;
    uint16_t triCount;
    uint8_t reserved[2];
    /* QZGeoCube[geoCubeCount], then QZCollisionTri[triCount] follow. */
} QZCollisionHeader;

typedef struct QZGeoCube {
    uint16_t firstTri;
    uint16_t triCount;
} QZGeoCube;

typedef struct QZCollisionTri {
    int16_t index[3];
    int16_t unused;
    uint32_t flags;
} QZCollisionTri;

/* A model vertex as collision and the vertex effects read and write it. */
typedef struct QZVertex {
    float x, y, z;
    int16_t unused;
    int16_t s, t;
    uint8_t r, g, b, a;
    int16_t pad;
} QZVertex;

/* A model's vertex list: this header, then vertexCount QZVertex records. extent is
 * the half edge of the origin-centred cube that holds every vertex. */
typedef struct QZVertexList {
    uint8_t reserved[20];
    uint16_t vertexCount;
    int16_t extent;
} QZVertexList;

/* One swept-sphere candidate: edges b - a and c - a, unit normal facing the motion,
 * the triangle and its three vertex positions. */
typedef struct CollisionCandidate {
    Vec3f edge1;
    Vec3f edge2;
    Vec3f normal;
    const QZCollisionTri* tri;
    Vec3f vertex[3];
} CollisionCandidate;

/* Whether the queries may read the block of size bytes: its header, cubes and
 * triangles lie inside those bytes, every place of the grid box (minIndex..maxIndex
 * on each axis, through the strides) is a cube of the block, and every cube's
 * triangles lie inside the triangle array. False, with one error line naming what is
 * wrong, for any other block: its owner then gives the model no collision. */
bool collision_block_validate(const QZCollisionHeader* header, size_t size);

/* Vertex i of a list; the caller has checked i against the count. */
const QZVertex* collision_vertex_at(const QZVertexList* vertices, int32_t i);
/* The block's cubes and triangles. */
const QZGeoCube* collision_cubes(const QZCollisionHeader* header);
const QZCollisionTri* collision_tris(const QZCollisionHeader* header);

/* Nearest triangle crossed by the segment from start to *end, or null. On a hit *end
 * becomes the hit point and *normal the unit normal (facing the start for a two-sided
 * triangle; as wound for a one-sided one, which is hit from both sides). A segment
 * that only touches a plane does not hit it. */
const QZCollisionTri* collision_mesh_line(const QZCollisionHeader* header, const QZVertexList* vertices,
                                          const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
/* Last triangle the sphere touches, or null; *normal is the unit sum of the normals
 * of all triangles touched. */
const QZCollisionTri* collision_mesh_sphere(const QZCollisionHeader* header, const QZVertexList* vertices,
                                            const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);
/* Sphere moved from start to *end: null with *end unchanged when the end position is
 * free; otherwise the triangle of the last contact, with *end the farthest free
 * position that steps bisections found (start itself with 0 steps). */
const QZCollisionTri* collision_mesh_swept_sphere(const QZCollisionHeader* header, const QZVertexList* vertices,
                                                  const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                  int32_t steps, uint32_t mask);
/* Fills the candidate list with the triangles near the segment that face the motion
 * direction; true when it holds at least one. */
bool collision_mesh_swept_candidates(const QZCollisionHeader* header, const QZVertexList* vertices, const Vec3f* start,
                                     const Vec3f* end, const Vec3f* direction, float gatherRadius, uint32_t mask);
/* The candidate list as the last gathering left it. */
void collision_candidates_get(const CollisionCandidate** begin, const CollisionCandidate** end);
/* Last candidate of [begin, end) touched by the sphere at position, or null;
 * *normalSum is the sum of the normals of those touched (zero when none). */
const QZCollisionTri* collision_mesh_swept_resolve(const CollisionCandidate* begin, const CollisionCandidate* end,
                                                   const Vec3f* position, float radius, Vec3f* normalSum);

/* The three queries for the model placed at position with rotation and scale, in
 * world space. They build their transforms on the matrix stack and leave its current
 * matrix changed. A scale of 0 finds nothing. */
const QZCollisionTri* collision_mesh_line_transformed(const QZCollisionHeader* header, const QZVertexList* vertices,
                                                      const Vec3f* position, const Vec3f* rotation, float scale,
                                                      const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
const QZCollisionTri* collision_mesh_swept_sphere_transformed(const QZCollisionHeader* header,
                                                              const QZVertexList* vertices, const Vec3f* position,
                                                              const Vec3f* rotation, float scale, const Vec3f* start,
                                                              Vec3f* end, float radius, Vec3f* normal, int32_t steps,
                                                              uint32_t mask);
const QZCollisionTri* collision_mesh_sphere_transformed(const QZCollisionHeader* header, const QZVertexList* vertices,
                                                        const Vec3f* position, const Vec3f* rotation, float scale,
                                                        Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);

/* Whether the segment may come within radius of centre. */
bool collision_segment_near_sphere(const Vec3f* centre, float radius, const Vec3f* start, const Vec3f* end);

/* Gathers the cubes of the grid that the box overlaps, z outermost, then y, then x;
 * *begin and *end delimit the scratch list. The walk stops after
 * COLLISION_SCRATCH_CUBES grid places, places outside the cube array (skipped)
 * included. */
void collision_grid_cells_box(const QZCollisionHeader* header, const Vec3f* boxMin, const Vec3f* boxMax,
                              const QZGeoCube*** begin, const QZGeoCube*** end);
void collision_grid_cells_box_int(const QZCollisionHeader* header, const Vec3i* boxMin, const Vec3i* boxMax,
                                  const QZGeoCube*** begin, const QZGeoCube*** end);

/* Whether all three vertex indexes lie below the vertex count; logs the index
 * message when not. */
bool collision_triangle_valid(const QZCollisionTri* tri, const QZVertexList* vertices);
/* Keeps the triangle's vertices as the last hit when it is valid. */
void collision_store_hit_triangle(const QZCollisionTri* tri, const QZVertexList* vertices);
/* The last hit's three vertices, x, y, z each. */
void collision_last_triangle_get(float out[9]);
