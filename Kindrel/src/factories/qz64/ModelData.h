#pragma once
// One console model of the game as the model factory reads it: the header words, the
// tables that travel in the model's archive entry, and the display-list commands and
// texture data of the model's own blocks.
#include "factories/BaseFactory.h"

#include <array>
#include <cstdint>
#include <vector>

namespace QZ64 {

struct ModelTexture {
    uint16_t format;
    uint8_t width;
    uint8_t height;
    // Palette size in colours: 16 for CI4, 256 for CI8, else 0.
    uint16_t tlutColors;
    // Relative to the start of the texture data.
    uint32_t dataOffset;
};

struct QZBone {
    float x, y, z;
    uint16_t first, second;
};

struct QZGeoCube {
    uint16_t first, second;
};

struct QZCollisionTri {
    std::array<uint16_t, 3> group;
    uint16_t value;
    uint32_t flags;
};

// An entry of 16-bit values followed by bytes, carried unchanged.
template <size_t Halves, size_t Bytes> struct PackedEntry {
    std::array<uint16_t, Halves> halves;
    std::array<uint8_t, Bytes> bytes;
};

using ModelShapeLarge = PackedEntry<9, 6>;
using ModelShapeMedium = PackedEntry<5, 6>;
using ModelShapeSmall = PackedEntry<4, 4>;
using ModelCameraArea = PackedEntry<6, 2>;

struct QZEffect {
    uint16_t meshId;
    std::vector<uint16_t> values;
};

struct ModelVertexBoneEntry {
    uint16_t first, second, third;
    uint8_t fourth;
    std::vector<uint16_t> values;
};

struct QZAnimTexture {
    uint16_t frameSize;
    uint16_t frameCount;
    float speed;
};

// The collision block (the game's QZCollisionHeader with its cubes and triangles).
struct ModelCollision {
    std::array<int16_t, 3> minIndex;
    std::array<int16_t, 3> maxIndex;
    uint16_t yStride;
    uint16_t zStride;
    uint16_t geoCubeScale;
    std::vector<QZGeoCube> geoCubes;
    std::vector<QZCollisionTri> triangles;
};

class ModelData : public IParsedData {
  public:
    ModelData(uint16_t geoType, uint16_t triCount, uint16_t vertCount)
        : geoType(geoType), triCount(triCount), vertCount(vertCount) {}

    uint16_t geoType;
    uint16_t triCount;
    uint16_t vertCount;
    bool hasGeoLayout = false;

    bool hasVertices = false;
    // The eleventh value is the vertex count, as corrected.
    std::array<uint16_t, 12> vertexHeader {};

    bool hasDisplayList = false;
    uint32_t commandCount = 0;
    uint32_t displayListInfo = 0;
    uint32_t splitCount = 0;
    // Two words per command, in console order.
    std::vector<uint32_t> commandWords;

    std::vector<ModelTexture> textures;
    uint32_t textureDataSize = 0;
    // The texture data block, when it lies inside the model.
    std::vector<uint8_t> textureBytes;

    bool hasBones = false;
    float scalingFactor = 0;
    std::vector<QZBone> bones;

    bool hasCollision = false;
    ModelCollision collision {};

    bool hasShapes = false;
    uint16_t shapeInfo = 0;
    std::vector<ModelShapeLarge> shapesLarge;
    std::vector<ModelShapeMedium> shapesMedium;
    std::vector<ModelShapeSmall> shapesSmall;

    bool hasCameraAreas = false;
    std::vector<ModelCameraArea> cameraAreas;

    std::vector<QZEffect> meshes;

    bool hasVertexBoneMap = false;
    std::vector<ModelVertexBoneEntry> vertexBoneMap;

    std::vector<QZAnimTexture> animTextures;
};

} // namespace QZ64
