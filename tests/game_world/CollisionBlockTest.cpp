// Collision blocks as a mod may ship them: checked once before queries read them,
// and queries that stay bounded whatever the grid claims.
#include "CollisionMeshBuilder.h"
#include "core2/world/collision_mesh.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace collision_block_test {

namespace {

using qztest::CollisionMeshBuilder;

// A block of a given header and cube array, with triCount zeroed triangles after it.
class RawBlock {
  public:
    RawBlock(const QZCollisionHeader& header, const std::vector<QZGeoCube>& cubes) {
        const size_t bytes = sizeof(header) + cubes.size() * sizeof(QZGeoCube) + header.triCount * sizeof(QZCollisionTri);
        mWords.assign((bytes + 7) / 8, 0);
        auto* out = reinterpret_cast<uint8_t*>(mWords.data());
        std::memcpy(out, &header, sizeof(header));
        if (!cubes.empty()) {
            std::memcpy(out + sizeof(header), cubes.data(), cubes.size() * sizeof(QZGeoCube));
        }
    }

    const QZCollisionHeader* Header() const { return reinterpret_cast<const QZCollisionHeader*>(mWords.data()); }
    size_t Bytes() const { return mWords.size() * sizeof(mWords[0]); }

  private:
    std::vector<uint64_t> mWords;
};

// A grid of nx x ny x nz places at edge 10 from index 0, with count cubes of no triangles.
QZCollisionHeader Grid(int16_t nx, int16_t ny, int16_t nz, int16_t yStride, int16_t zStride, uint16_t count) {
    QZCollisionHeader header {};
    header.maxIndex[0] = static_cast<int16_t>(nx - 1);
    header.maxIndex[1] = static_cast<int16_t>(ny - 1);
    header.maxIndex[2] = static_cast<int16_t>(nz - 1);
    header.yStride = yStride;
    header.zStride = zStride;
    header.geoCubeCount = count;
    header.geoCubeScale = 10;
    return header;
}

struct HostileCase {
    const char* name;
    std::function<QZCollisionHeader()> header;
    std::vector<QZGeoCube> cubes;
    const char* message;
};

class HostileBlocks : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileBlocks, AreRefusedWithOneLine) {
    const HostileCase& c = GetParam();
    QZCollisionHeader header = c.header();
    std::vector<QZGeoCube> cubes = c.cubes;
    cubes.resize(header.geoCubeCount);
    RawBlock block(header, cubes);
    qztest::LogCapture log;
    EXPECT_FALSE(collision_block_validate(block.Header(), block.Bytes()));
    EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
    EXPECT_TRUE(log.HasPrefix(spdlog::level::err, c.message)) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    Registration, HostileBlocks,
    testing::Values(
        HostileCase { "NoCubes", [] { return Grid(1, 1, 1, 1, 1, 0); }, {},
                      "[collision] block refused: it has no cubes" },
        HostileCase { "StridesPastTheCubes", [] { return Grid(4, 4, 4, 4, 30000, 64); }, {},
                      "[collision] block refused: its grid reaches cubes 0..90015 of 64" },
        HostileCase { "NegativeStride", [] { return Grid(4, 4, 1, -4, 0, 16); }, {},
                      "[collision] block refused: its grid reaches cubes -12..3 of 16" },
        // Every place of a full 16-bit box: the offset sum leaves the 32-bit range.
        HostileCase { "OffsetSumBeyondThirtyTwoBits",
                      [] {
                          QZCollisionHeader header = Grid(1, 1, 1, 32767, 32767, 65535);
                          for (int axis = 0; axis < 3; axis++) {
                              header.minIndex[axis] = -32768;
                              header.maxIndex[axis] = 32767;
                          }
                          return header;
                      },
                      {}, "[collision] block refused: its grid reaches cubes 0..4294836225 of 65535" },
        HostileCase { "AxisRunningBackwards",
                      [] {
                          QZCollisionHeader header = Grid(2, 2, 2, 2, 4, 8);
                          header.minIndex[1] = 5;
                          return header;
                      },
                      {}, "[collision] block refused: axis 1 runs from 5 down to 1" },
        HostileCase { "CubeTrianglesPastTheArray",
                      [] {
                          QZCollisionHeader header = Grid(2, 1, 1, 2, 2, 2);
                          header.triCount = 3;
                          return header;
                      },
                      { { 0, 3 }, { 2, 2 } }, "[collision] block refused: cube 1 lists triangles 2+2 of 3" }),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// Blocks whose counts claim more than their bytes hold; the address sanitizer catches
// any read past the bytes given.
TEST(CollisionBlockValidation, CountsBeyondTheBlocksBytesAreRefusedUnread) {
    struct Case {
        size_t bytes;
        uint16_t cubes;
        uint16_t tris;
        const char* message;
    };
    for (const Case& c : {
             Case { 40, 65535, 0, "[collision] block refused: 65535 cubes and 0 triangles need 262164 bytes, it has 40" },
             Case { 40, 2, 2, "[collision] block refused: 2 cubes and 2 triangles need 56 bytes, it has 40" },
             Case { 12, 1, 0, "[collision] block refused: 12 bytes cannot hold its header" },
         }) {
        std::vector<uint8_t> bytes(c.bytes, 0);
        QZCollisionHeader header = Grid(1, 1, 1, 1, 1, c.cubes);
        header.triCount = c.tris;
        // A block too short for its header is not read at all.
        std::memcpy(bytes.data(), &header, std::min(sizeof(header), bytes.size()));
        qztest::LogCapture log;
        EXPECT_FALSE(collision_block_validate(reinterpret_cast<const QZCollisionHeader*>(bytes.data()), c.bytes));
        EXPECT_EQ(log.Messages().size(), 1u) << log.Text();
        EXPECT_TRUE(log.HasPrefix(spdlog::level::err, c.message)) << log.Text();
    }
}

TEST(CollisionBlockValidation, BuiltBlocksOfEveryShapeAreAccepted) {
    for (const int16_t scale : { 0, 100, 1000 }) {
        CollisionMeshBuilder mesh(scale);
        mesh.Floor(-2500, -400, 2500, 400, 0);
        mesh.Build();
        EXPECT_TRUE(collision_block_validate(mesh.Header(), mesh.Bytes())) << scale;
    }
}

TEST(CollisionBlockValidation, BlocksOfMoreThan32767TrianglesKeepTheirCollision) {
    CollisionMeshBuilder mesh(0);
    const int32_t a = mesh.Vertex(-50, 0, -50), b = mesh.Vertex(-50, 0, 50), c = mesh.Vertex(50, 0, 50);
    constexpr uint32_t kIgnored = 0x1;
    for (int32_t i = 0; i < 40000; i++) {
        mesh.Tri(a, b, c, kIgnored);
    }
    mesh.Floor(-50, -50, 50, 50, -5);
    mesh.Build();
    ASSERT_EQ(mesh.Header()->triCount, 40002);
    ASSERT_TRUE(collision_block_validate(mesh.Header(), mesh.Bytes()));

    Vec3f start = { 10, 10, 10 }, end = { 10, -10, 10 }, normal = {};
    const QZCollisionTri* hit = collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, kIgnored);
    ASSERT_NE(hit, nullptr);
    EXPECT_GE(hit - collision_tris(mesh.Header()), 40000);
    EXPECT_NEAR(end.y, -5, 1e-3f);
}

// The visit cap is observed through what it lets through: a grid whose rows hold one
// cube and forty-nine places outside the cubes, ten rows deep. Every place visited,
// skipped or not, counts toward the hundred, so two rows are walked, not ten.
TEST(CollisionBlockQueries, PlacesOutsideTheCubesCountTowardTheVisitCap) {
    RawBlock block(Grid(50, 10, 1, 0, 0, 1), { { 0, 0 } });
    Vec3f lo = { 0, 0, 0 }, hi = { 499, 99, 0 };
    const QZGeoCube** begin;
    const QZGeoCube** end;
    collision_grid_cells_box(block.Header(), &lo, &hi, &begin, &end);
    EXPECT_EQ(end - begin, 2);
}

// A full 16-bit box with strides that leave every place but a few outside the cubes:
// without the cap a query would walk 2^48 places.
TEST(CollisionBlockQueries, AFullSixteenBitGridEndsAfterTheCap) {
    QZCollisionHeader header = Grid(1, 1, 1, 32767, 32767, 4);
    for (int axis = 0; axis < 3; axis++) {
        header.minIndex[axis] = -32768;
        header.maxIndex[axis] = 32767;
    }
    RawBlock block(header, { { 0, 0 }, { 0, 0 }, { 0, 0 }, { 0, 0 } });
    Vec3f lo = { -400000, -400000, -400000 }, hi = { 400000, 400000, 400000 };
    const QZGeoCube** begin;
    const QZGeoCube** end;
    collision_grid_cells_box(block.Header(), &lo, &hi, &begin, &end);
    EXPECT_EQ(end - begin, 4);
    Vec3i loInt = { -400000, -400000, -400000 }, hiInt = { 400000, 400000, 400000 };
    collision_grid_cells_box_int(block.Header(), &loInt, &hiInt, &begin, &end);
    EXPECT_EQ(end - begin, 4);
}

} // namespace

}  // namespace collision_block_test
