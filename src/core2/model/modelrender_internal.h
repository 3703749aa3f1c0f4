#pragma once
// The model renderer's shared state and readers of the model asset, for its own
// modules only.
#include "core2/model/modelrender.h"
#include "yarro/Gfx.h"

#include <cstdint>
#include <cstring>

struct AnimMtxList;

namespace modelrender {

constexpr int32_t kSelectorSlots = 42;

// Header offsets of the model asset.
enum HeaderOffset : uint32_t {
    kGeometry = 4,
    kTextures = 8,
    kFlags = 10,
    kDisplayLists = 12,
    kVertices = 16,
    kCollision = 20,
    kBones = 24,
    kCollisionMesh = 28,
    kVolumes = 32,
    kMeshes = 36,
    kSkinning = 40,
    kAnimTextures = 44,
};

template <typename T> T Read(const void* base, uint32_t offset) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(T));
    return value;
}

inline const uint8_t* At(const void* base, int64_t offset) {
    return static_cast<const uint8_t*>(base) + offset;
}

// A header block; null for offset 0 or no model.
inline void* Block(void* model, HeaderOffset field) {
    if (model == nullptr) {
        return nullptr;
    }
    const int32_t offset = field == kTextures ? Read<int16_t>(model, field) : Read<int32_t>(model, field);
    return offset != 0 ? static_cast<uint8_t*>(model) + offset : nullptr;
}

struct DrawState {
    float maxDistance;
    float distanceScale;
    bool frustumTest;
    bool fade;
    int32_t colourMode;
    uint32_t twoColours[2][4];
    uint32_t colour[4];
    uint8_t alpha;
    int32_t drawMode;
    BonePose* pose;
    AnimMtxList* matrices;
    ModelNodeTable* nodes;
    void* dlistTable;
    void* textures;
    void* vertices;
    int32_t animTexture;
    ModelDrawHook predraw;
    void* predrawArgument;
    ModelDrawHook postdraw;
    void* postdrawArgument;
    bool viewOverride;
    Vec3f viewAngles;
    int32_t assetId;
    float assetFactor;
    float assetExtent;
    int32_t selectors[kSelectorSlots];
    bool visible;
};

// What the geometry commands read during a draw.
struct DrawContext {
    void* model;
    // The display-list block: list i is the command at + 8 + 16 i.
    void* dlists;
    Vec3f camera;
    Vec3f cameraRotation;
    float scale;
    Vec3f rotation;
    MtxF modelMatrix;
    AnimMtxList* matrices;
    void* volumes;
    // The geometry walk's nesting and the nodes it may still visit.
    int32_t geoDepth;
    int32_t geoNodesLeft;
};

DrawState& State();
DrawContext& Context();

// Command writers: one command at *gfx, which then moves on.
void EmitPushLoad(Gfx** gfx, const Mtx* matrix);
void EmitPop(Gfx** gfx);
void EmitCall(Gfx** gfx, const void* list);
// Exports the matrix stack's current matrix to the matrix cursor and loads it.
void ExportAndLoad(Gfx** gfx, Mtx** mtx);

// The fixed display lists.
const Gfx* ColourList(int32_t mode);
const Gfx* MipTileList(int32_t n);
const Gfx* RenderModeTable(int32_t drawMode, bool translucent);

} // namespace modelrender
