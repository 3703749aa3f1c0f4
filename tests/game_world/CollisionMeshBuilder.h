/*
 * Collects vertices and triangles, then packs them into the two memory blocks that the collision
 * queries read. Vertex, Tri and Floor only append to lists; Build turns these into a block of
 * header, cubes and triangles, and a separate block of vertices. Header(), Bytes(), VertexList()
 * and Extent() describe the result of the last Build, so they are read after it. Another Build
 * refills both blocks, and pointers taken earlier must then be fetched again.
 */
#pragma once
// Builds collision blocks and vertex lists in memory: triangles are filed into every
// grid cube that their bounding box overlaps, the cubes' triangles laid out
// consecutively as the queries expect.
#include "core2/world/collision_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace qztest {

class CollisionMeshBuilder {
  public:
    // cubeScale 0 makes a single-cube block.
    explicit CollisionMeshBuilder(int16_t cubeScale) : mScale(cubeScale) {}

    int32_t Vertex(float x, float y, float z) {
        mVertices.push_back({ x, y, z });
        return static_cast<int32_t>(mVertices.size()) - 1;
    }

    // A triangle over three vertex indexes (not checked: bad ones are allowed).
    void Tri(int32_t a, int32_t b, int32_t c, uint32_t flags = 0) {
        // Indexes are cut to 16 bits and read back unsigned, so -1 is stored as 65535, which
        // serves as an index past the vertices.
        mTris.push_back({ { static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c) }, 0, flags });
    }

    // A horizontal square at height y from (x0, z0) to (x1, z1), facing +y; answers the
    // index of the first of its four vertices.
    int32_t Floor(float x0, float z0, float x1, float z1, float y, uint32_t flags = 0) {
        // The corner order a, b, c runs along +z and then +x, which makes the cross product point
        // to +y. This holds for x0 < x1 and z0 < z1; swapping one pair turns the floor over.
        int32_t a = Vertex(x0, y, z0), b = Vertex(x0, y, z1), c = Vertex(x1, y, z1), d = Vertex(x1, y, z0);
        Tri(a, b, c, flags);
        Tri(a, c, d, flags);
        return a;
    }

    void Build() {
        // Starting from -1..1 keeps the origin inside the bounds even for a mesh without vertices,
        // and gives a scaled grid at least cubes -1 and 0 on each axis.
        float lo[3] = { -1, -1, -1 }, hi[3] = { 1, 1, 1 };
        for (const Vec3f& v : mVertices) {
            const float c[3] = { v.x, v.y, v.z };
            for (int i = 0; i < 3; i++) {
                lo[i] = std::min(lo[i], c[i]);
                hi[i] = std::max(hi[i], c[i]);
            }
        }
        float extent = 0;
        for (int i = 0; i < 3; i++) {
            extent = std::max({ extent, std::fabs(lo[i]), std::fabs(hi[i]) });
        }
        // The extent is the largest absolute coordinate rounded up, plus one: vertices at up to 50
        // give 51. It is stored in 16 bits, so coordinates have to stay below that range.
        mExtent = static_cast<int16_t>(std::ceil(extent) + 1);

        QZCollisionHeader header {};
        std::vector<std::vector<QZCollisionTri>> cubes;
        // The header keeps its zeroed indexes and strides here, so the grid has one place, and
        // Cube() is not called with a scale of 0.
        if (mScale == 0) {
            cubes.resize(1);
            for (const QZCollisionTri& t : mTris) {
                cubes[0].push_back(t);
            }
        } else {
            int32_t n[3];
            for (int i = 0; i < 3; i++) {
                header.minIndex[i] = static_cast<int16_t>(Cube(lo[i]));
                header.maxIndex[i] = static_cast<int16_t>(Cube(hi[i]));
                n[i] = header.maxIndex[i] - header.minIndex[i] + 1;
            }
            // Cubes are laid out with x fastest, then y, then z. A grid of 2 x 3 x 4 cubes has a
            // yStride of 2 and a zStride of 6.
            header.yStride = static_cast<int16_t>(n[0]);
            header.zStride = static_cast<int16_t>(n[0] * n[1]);
            cubes.resize(n[0] * n[1] * n[2]);
            for (const QZCollisionTri& t : mTris) {
                int32_t cLo[3] = { INT32_MAX, INT32_MAX, INT32_MAX }, cHi[3] = { INT32_MIN, INT32_MIN, INT32_MIN };
                for (int k = 0; k < 3; k++) {
                    uint16_t index = static_cast<uint16_t>(t.index[k]);
                    // A bad index is filed as if it were vertex 0, so the triangle still lands in
                    // some cube while its record keeps the bad index. This needs at least one
                    // vertex in the mesh.
                    const Vec3f& v = index < mVertices.size() ? mVertices[index] : mVertices[0];
                    const float c[3] = { v.x, v.y, v.z };
                    for (int i = 0; i < 3; i++) {
                        cLo[i] = std::min(cLo[i], Cube(c[i]));
                        cHi[i] = std::max(cHi[i], Cube(c[i]));
                    }
                }
                for (int z = cLo[2]; z <= cHi[2]; z++) {
                    for (int y = cLo[1]; y <= cHi[1]; y++) {
                        for (int x = cLo[0]; x <= cHi[0]; x++) {
                            int32_t offset = (x - header.minIndex[0]) + (y - header.minIndex[1]) * header.yStride +
                                             (z - header.minIndex[2]) * header.zStride;
                            // A triangle is copied into each cube that its box overlaps, so the
                            // header's triCount can exceed Tris().size().
                            cubes[offset].push_back(t);
                        }
                    }
                }
            }
        }
        std::vector<QZGeoCube> cubeRecords;
        std::vector<QZCollisionTri> triRecords;
        for (const auto& cube : cubes) {
            // The first index is the number of records so far, taken before this cube's own are
            // appended. Counts are 16 bits wide, so the copies over all cubes must total at most
            // 65535.
            cubeRecords.push_back({ static_cast<uint16_t>(triRecords.size()), static_cast<uint16_t>(cube.size()) });
            triRecords.insert(triRecords.end(), cube.begin(), cube.end());
        }
        header.geoCubeCount = static_cast<uint16_t>(cubeRecords.size());
        header.geoCubeScale = mScale;
        header.triCount = static_cast<uint16_t>(triRecords.size());

        size_t bytes =
            sizeof(header) + cubeRecords.size() * sizeof(QZGeoCube) + triRecords.size() * sizeof(QZCollisionTri);
        // Whole 8-byte words keep the block aligned for the casts. One cube with two triangles
        // takes 24 + 4 + 24 = 52 bytes and is rounded up to 56.
        mBlock.assign((bytes + 7) / 8, 0);
        auto* out = reinterpret_cast<uint8_t*>(mBlock.data());
        std::memcpy(out, &header, sizeof(header));
        std::memcpy(out + sizeof(header), cubeRecords.data(), cubeRecords.size() * sizeof(QZGeoCube));
        if (!triRecords.empty()) {
            std::memcpy(out + sizeof(header) + cubeRecords.size() * sizeof(QZGeoCube), triRecords.data(),
                        triRecords.size() * sizeof(QZCollisionTri));
        }

        mVertexBlock.assign((sizeof(QZVertexList) + mVertices.size() * sizeof(QZVertex) + 7) / 8, 0);
        // Taken after the assign above, which may move the storage. The vertices follow directly
        // behind the list's header.
        QZVertexList* list = VertexList();
        list->vertexCount = static_cast<uint16_t>(mVertices.size());
        list->extent = mExtent;
        auto* vertex = reinterpret_cast<QZVertex*>(list + 1);
        for (size_t i = 0; i < mVertices.size(); i++) {
            vertex[i].x = mVertices[i].x;
            vertex[i].y = mVertices[i].y;
            vertex[i].z = mVertices[i].z;
        }
    }

    QZCollisionHeader* Header() { return reinterpret_cast<QZCollisionHeader*>(mBlock.data()); }
    // The block's size in bytes (rounded up to whole 8-byte words).
    size_t Bytes() const { return mBlock.size() * sizeof(mBlock[0]); }
    QZVertexList* VertexList() { return reinterpret_cast<QZVertexList*>(mVertexBlock.data()); }
    QZVertex* Vertices() { return reinterpret_cast<QZVertex*>(VertexList() + 1); }
    int16_t Extent() const { return mExtent; }
    // The triangles as given, before filing into cubes.
    const std::vector<QZCollisionTri>& Tris() const { return mTris; }

  private:
    // Truncates and then steps down below zero, which differs from a floor on exact multiples: at
    // scale 1000, -1000 gives -2 and -999.5 gives -1. The grid queries index the same way, so a
    // change here would file triangles where the queries do not look.
    int32_t Cube(float v) const {
        int32_t cube = static_cast<int32_t>(v) / mScale;
        return v >= 0 ? cube : cube - 1;
    }

    int16_t mScale;
    int16_t mExtent = 0;
    std::vector<Vec3f> mVertices;
    std::vector<QZCollisionTri> mTris;
    std::vector<uint64_t> mBlock;
    std::vector<uint64_t> mVertexBlock;
};

} // namespace qztest
