// Line, sphere and swept-sphere queries on a 10,000-triangle mesh through the cube
// grid, beside a brute-force loop over every triangle of the same mesh.
#include "game_world/CollisionMeshBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kSide = 50; // 50 x 50 quads of two triangles at 40 units: 5,000 quads, 10,000 triangles
constexpr float kStep = 40.0f;
constexpr int kQueries = 64;

// A wavy terrain of kSide x kSide quads and every query point over it.
struct Terrain {
    Terrain() : mesh(250) {
        auto height = [](int i, int j) { return std::sin(i * 0.3f) * 60.0f + std::cos(j * 0.2f) * 40.0f; };
        // Centres the terrain on the origin: -50 * 40 / 2 = -1000, so x and z run from -1000 to
        // 1000. Vertices are added row by row, 51 to a row, which the index arithmetic below
        // relies on.
        float origin = -kSide * kStep / 2;
        for (int j = 0; j <= kSide; j++) {
            for (int i = 0; i <= kSide; i++) {
                mesh.Vertex(origin + i * kStep, height(i, j), origin + j * kStep);
            }
        }
        for (int j = 0; j < kSide; j++) {
            for (int i = 0; i < kSide; i++) {
                // The corners of one quad: for i = 2, j = 1, a = 1 * 51 + 2 = 53, b = 54, c = 104
                // and d = 105. Both triangles share the diagonal a-d and have the same winding, so
                // their normals both point up.
                int a = j * (kSide + 1) + i, b = a + 1, c = a + kSide + 1, d = c + 1;
                mesh.Tri(a, c, d);
                mesh.Tri(a, d, b);
            }
        }
        // Must follow the last vertex and triangle, and precede any query on the mesh.
        mesh.Build();
        for (int q = 0; q < kQueries; q++) {
            // Fixed arithmetic spreads the points the same way on every run. Offsets stay below
            // 1900, so coordinates lie between -980 and 919, inside the terrain even after the
            // sweep's extra 30 in x. For q = 5, x is -980 + 45 = -935 and z is -980 + 1765 = 785.
            points[q] = { origin + 20 + (q * 389 % 1900), 0, origin + 20 + (q * 733 % 1900) };
        }
    }

    qztest::CollisionMeshBuilder mesh;
    Vec3f points[kQueries];
};

// Built once and shared, so every benchmark queries the same mesh. Each one calls this before its
// loop, which keeps the building out of the measured time.
Terrain& Mesh() {
    static Terrain terrain;
    return terrain;
}

// The nearest crossing of the segment by testing every triangle's plane and inside.
bool BruteForceLine(const QZVertexList* vertices, const QZCollisionTri* tris, int count, const Vec3f& start,
                    Vec3f* end) {
    bool hit = false;
    const QZVertex* v = collision_vertex_at(vertices, 0);
    for (int i = 0; i < count; i++) {
        const QZVertex& a = v[tris[i].index[0]];
        const QZVertex& b = v[tris[i].index[1]];
        const QZVertex& c = v[tris[i].index[2]];
        Vec3f e1 = { b.x - a.x, b.y - a.y, b.z - a.z }, e2 = { c.x - a.x, c.y - a.y, c.z - a.z };
        // Recomputed for every triangle because a hit moves *end. From y 500 to -500, a hit at y
        // 50 shortens the segment to 450; a later triangle at y 20 then gets t = 480 / 450 and is
        // refused, while one at y 80 gets 420 / 450 and replaces the hit. The last hit accepted is
        // therefore the nearest.
        Vec3f d = { end->x - start.x, end->y - start.y, end->z - start.z };
        Vec3f p = { d.y * e2.z - d.z * e2.y, d.z * e2.x - d.x * e2.z, d.x * e2.y - d.y * e2.x };
        float det = e1.x * p.x + e1.y * p.y + e1.z * p.z;
        // A determinant near zero means that the segment runs parallel to the triangle's plane,
        // and the divisions below would blow up. Taking the absolute value keeps triangles facing
        // either way.
        if (std::fabs(det) < 1e-9f) {
            continue;
        }
        Vec3f s = { start.x - a.x, start.y - a.y, start.z - a.z };
        float u = (s.x * p.x + s.y * p.y + s.z * p.z) / det;
        Vec3f q = { s.y * e1.z - s.z * e1.y, s.z * e1.x - s.x * e1.z, s.x * e1.y - s.y * e1.x };
        float w = (d.x * q.x + d.y * q.y + d.z * q.z) / det;
        float t = (e2.x * q.x + e2.y * q.y + e2.z * q.z) / det;
        // u and w are the weights of corners b and c. Their limits are inclusive, so a crossing on
        // a shared edge counts; those on t are strict, so a segment that merely ends on a triangle
        // does not.
        if (u >= 0 && w >= 0 && u + w <= 1 && t > 0 && t < 1) {
            *end = { start.x + t * d.x, start.y + t * d.y, start.z + t * d.z };
            hit = true;
        }
    }
    return hit;
}

// Sphere contact with any triangle by its closest point, over every triangle.
bool BruteForceSphere(const QZVertexList* vertices, const QZCollisionTri* tris, int count, const Vec3f& centre,
                      float radius) {
    const QZVertex* v = collision_vertex_at(vertices, 0);
    bool touched = false;
    for (int i = 0; i < count; i++) {
        const Vec3f tri[3] = { { v[tris[i].index[0]].x, v[tris[i].index[0]].y, v[tris[i].index[0]].z },
                               { v[tris[i].index[1]].x, v[tris[i].index[1]].y, v[tris[i].index[1]].z },
                               { v[tris[i].index[2]].x, v[tris[i].index[2]].y, v[tris[i].index[2]].z } };
        Vec3f plane;
        tri_project_point_to_plane(&plane, &centre, tri);
        if (vec3f_distance(&plane, &centre) < radius) {
            // The loop carries on after a contact, so a call costs the same wherever the first
            // contact lies.
            touched = true;
        }
    }
    return touched;
}

void BM_GridLine(benchmark::State& state) {
    Terrain& t = Mesh();
    Vec3f normal;
    int q = 0;
    for (auto _ : state) {
        // Both ends are rebuilt on each pass, since the query takes end by pointer. Heights stay
        // within 60 + 40 = 100 of zero, so a vertical segment from 500 to -500 spans the whole
        // range.
        Vec3f start = { t.points[q].x, 500, t.points[q].z }, end = { t.points[q].x, -500, t.points[q].z };
        benchmark::DoNotOptimize(collision_mesh_line(t.mesh.Header(), t.mesh.VertexList(), &start, &end, &normal, 0));
        q = (q + 1) % kQueries;
    }
}

void BM_BruteForceLine(benchmark::State& state) {
    Terrain& t = Mesh();
    int q = 0;
    for (auto _ : state) {
        // Must match the segment in BM_GridLine for the two times to be comparable; BruteForceLine
        // also overwrites end.
        Vec3f start = { t.points[q].x, 500, t.points[q].z }, end = { t.points[q].x, -500, t.points[q].z };
        benchmark::DoNotOptimize(BruteForceLine(t.mesh.VertexList(), t.mesh.Tris().data(),
                                                static_cast<int>(t.mesh.Tris().size()), start, &end));
        q = (q + 1) % kQueries;
    }
}

void BM_GridSphere(benchmark::State& state) {
    Terrain& t = Mesh();
    Vec3f normal;
    int q = 0;
    for (auto _ : state) {
        Vec3f centre = { t.points[q].x, 0, t.points[q].z };
        benchmark::DoNotOptimize(collision_mesh_sphere(t.mesh.Header(), t.mesh.VertexList(), &centre, 50, &normal, 0));
        q = (q + 1) % kQueries;
    }
}

void BM_BruteForceSphere(benchmark::State& state) {
    Terrain& t = Mesh();
    int q = 0;
    for (auto _ : state) {
        Vec3f centre = { t.points[q].x, 0, t.points[q].z };
        benchmark::DoNotOptimize(BruteForceSphere(t.mesh.VertexList(), t.mesh.Tris().data(),
                                                  static_cast<int>(t.mesh.Tris().size()), centre, 50));
        q = (q + 1) % kQueries;
    }
}

void BM_GridSweptSphere(benchmark::State& state) {
    Terrain& t = Mesh();
    Vec3f normal;
    int q = 0;
    for (auto _ : state) {
        // The sweep falls from y 200, above the highest possible ground at 100, to y -50 while
        // drifting 30 in x.
        Vec3f start = { t.points[q].x, 200, t.points[q].z }, end = { t.points[q].x + 30, -50, t.points[q].z };
        benchmark::DoNotOptimize(
            collision_mesh_swept_sphere(t.mesh.Header(), t.mesh.VertexList(), &start, &end, 20, &normal, 8, 0));
        q = (q + 1) % kQueries;
    }
}

// The swept test's brute-force counterpart: the same bisection with a sphere test
// over every triangle at each step.
void BM_BruteForceSweptSphere(benchmark::State& state) {
    Terrain& t = Mesh();
    int q = 0;
    for (auto _ : state) {
        Vec3f start = { t.points[q].x, 200, t.points[q].z }, end = { t.points[q].x + 30, -50, t.points[q].z };
        const QZCollisionTri* tris = t.mesh.Tris().data();
        int count = static_cast<int>(t.mesh.Tris().size());
        // Bisects only if the sphere touches at the end of the path, so a miss costs one pass over
        // the mesh and a contact costs nine.
        if (BruteForceSphere(t.mesh.VertexList(), tris, count, end, 20)) {
            float low = 0, high = 1;
            // low is the largest fraction found clear and high the smallest found touching; low
            // starts at 0 without a test. Eight halvings leave 1/256 of a path about 252 units
            // long, roughly one unit. Keep the count equal to the 8 passed in BM_GridSweptSphere.
            for (int i = 0; i < 8; i++) {
                float f = (low + high) / 2;
                Vec3f p = { start.x + f * (end.x - start.x), start.y + f * (end.y - start.y),
                            start.z + f * (end.z - start.z) };
                (BruteForceSphere(t.mesh.VertexList(), tris, count, p, 20) ? high : low) = f;
            }
            benchmark::DoNotOptimize(low);
        }
        q = (q + 1) % kQueries;
    }
}

// Registered in pairs, so that each grid query is listed beside its brute-force counterpart.
BENCHMARK(BM_GridLine);
BENCHMARK(BM_BruteForceLine);
BENCHMARK(BM_GridSphere);
BENCHMARK(BM_BruteForceSphere);
BENCHMARK(BM_GridSweptSphere);
BENCHMARK(BM_BruteForceSweptSphere);

} // namespace

BENCHMARK_MAIN();
