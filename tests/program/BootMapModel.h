#pragma once
// Models written by the tests for a game archive, apart from the extractor's model
// writer: the boot map's model as one display list that fills a rectangle of the
// screen with one colour, whatever the camera; and models drawn in world space,
// coloured triangles that may also be the model's collision. Their bounds claim a
// sphere large enough that the renderer never culls them.
#include "WindowPicture.h"

#include "support/ZipFixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qztest {

// The opaque model asset of the boot map.
constexpr uint32_t kBootMapModelId = 5278;
// The frame model of the zoom boxes that menus show their items in.
constexpr uint32_t kZoomBoxFrameModelId = 2205;

struct FillRectangle {
    // Native screen pixels, both corners included.
    int32_t left, top, right, bottom;
    // Channels of 0 or 255 come through the 5-bit fill colour unchanged.
    uint8_t r, g, b;
};

// The model entry at path with its "_GEO" and "_VTX" parts.
std::vector<ZipEntry> BootMapModelEntries(const std::string& path, const FillRectangle& fill);

// A model drawn in world space: coloured triangles through the matrices the game sets
// for it, unlit, unfogged, both faces, no depth test (later draws cover earlier ones).
struct WorldVertex {
    int16_t x, y, z;
    Rgb colour;
};
struct WorldModel {
    std::vector<WorldVertex> vertices;
    // Vertex indexes, three per triangle.
    std::vector<uint16_t> triangles;
    // Whether the triangles are also the model's collision, as solid ground.
    bool solid = false;
    // Whether its geometry layout reaches the triangles through cull commands (a
    // distance range and a sphere in view, both drawing).
    bool cullCommands = false;
};

// A square floor of tiles at height 0 centred on the origin: tiles of edge tile in
// rows and columns of count, alternating between the two colours; solid ground.
WorldModel CheckeredFloor(int16_t tile, int count, Rgb light, Rgb dark);
// A block of one colour from (x0, 0, z0) to (x1, height, z1), not solid.
WorldModel Block(int16_t x0, int16_t z0, int16_t x1, int16_t z1, int16_t height, Rgb colour);

// An upright rectangle of one colour in the plane z = 0, from (x0, y0) to (x1, y1).
WorldModel Panel(int16_t x0, int16_t y0, int16_t x1, int16_t y1, Rgb colour);

// The model entry at path with its "_GEO" and "_VTX" parts: the model's bounds are
// its vertices' box.
std::vector<ZipEntry> WorldModelEntries(const std::string& path, const WorldModel& model);

} // namespace qztest
