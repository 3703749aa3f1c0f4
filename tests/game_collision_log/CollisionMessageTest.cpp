// The collision messages are counted over the whole run of the program, so each
// message is checked once, in this executable of its own.
#include "../game_world/CollisionMeshBuilder.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace collision_message_test {

namespace {

using qztest::CollisionMeshBuilder;

// Checks that two collision log messages are capped at eight lines each for the whole process.
// Both tests build a small mesh, run queries that hit a faulty or oversized case, and count exact
// matches of the debug line in a LogCapture. The caps are never reset here, so each message
// belongs to one test, and an earlier query raising the same message would use up part of its
// eight.
TEST(CollisionMessages, TheBadIndexMessageIsLoggedEightTimesInAllQueries) {
    qztest::LogCapture log;
    CollisionMeshBuilder mesh(100);
    int32_t a = mesh.Vertex(-50, 0, -50), b = mesh.Vertex(-50, 0, 50);
    // Only vertices 0 and 1 exist, so index 9 lies outside the pool of 2.
    mesh.Tri(a, b, 9);
    mesh.Build();
    Vec3f normal;
    // Five rounds of three query kinds make 15 queries, yet the count stops at 8, so line, sphere
    // and swept sphere share one limit.
    for (int i = 0; i < 5; i++) {
        Vec3f start = { -40, 10, 30 }, end = { -40, -10, 30 };
        EXPECT_EQ(collision_mesh_line(mesh.Header(), mesh.VertexList(), &start, &end, &normal, 0), nullptr);
        Vec3f centre = { -40, 2, 30 };
        EXPECT_EQ(collision_mesh_sphere(mesh.Header(), mesh.VertexList(), &centre, 5, &normal, 0), nullptr);
        Vec3f from = { -40, 20, 30 }, to = { -40, 0, 30 };
        EXPECT_EQ(collision_mesh_swept_sphere(mesh.Header(), mesh.VertexList(), &from, &to, 5, &normal, 4, 0), nullptr);
    }
    EXPECT_EQ(log.Count(spdlog::level::debug,
                        "[collision] map 0x00: triangle indexes 0/1/9 outside vertex pool of 2 - skipped"),
              8u);
}

TEST(CollisionMessages, TheFullScratchListMessageIsLoggedOncePerQueryUpToEight) {
    qztest::LogCapture log;
    CollisionMeshBuilder mesh(10);
    mesh.Vertex(-1, -1, -1);
    mesh.Vertex(69, 69, 69);
    mesh.Build();
    Vec3f lo = { -1, -1, -1 }, hi = { 69, 69, 69 };
    const QZGeoCube** begin;
    const QZGeoCube** end;
    collision_grid_cells_box(mesh.Header(), &lo, &hi, &begin, &end);
    const std::string text = "[collision] geometry scratch list full (100 cells) - query truncated";
    EXPECT_EQ(log.Count(spdlog::level::debug, text), 1u);
    // With the query above this makes 11 truncated queries, of which the first 8 are logged.
    for (int i = 0; i < 10; i++) {
        collision_grid_cells_box(mesh.Header(), &lo, &hi, &begin, &end);
    }
    EXPECT_EQ(log.Count(spdlog::level::debug, text), 8u);
}

} // namespace

}  // namespace collision_message_test
