#pragma once
// The records the display-list interpreter keeps between commands: the vertex stage
// (matrices, lights, fog, loaded vertices), the display-processor state, the
// rectangles that map the console screen onto framebuffer pixels and the offscreen
// framebuffers the port registers. Plain data; the interpreter owns one of each.
#include "yarro/Gfx.h"
#include "yarro/interpreter_texture_state.h"

#include <cstdint>

namespace Yarro {

constexpr int kModelviewStackSize = 11;
constexpr int kLightRecordCount = 33;
// Lights 0..31 may be directional or point lights; the ambient light is the record at
// index light count - 1, so the light count runs from 1 to 33.
constexpr int kTransformedLightCount = 32;
constexpr int kMaxLightCount = kLightRecordCount;
// G_VTX fills entries 0..63; the rectangles use 64..67.
constexpr int kLoadableVertexCount = 64;
constexpr int kLoadedVertexCount = 68;
constexpr int kSegmentCount = 16;

// Geometry-mode bits the vertex stage reads (every dialect encodes them alike).
constexpr uint32_t kGeometryFog = 0x10000;
constexpr uint32_t kGeometryLighting = 0x20000;
constexpr uint32_t kGeometryTextureGen = 0x40000;
constexpr uint32_t kGeometryTextureGenLinear = 0x80000;
constexpr uint32_t kGeometryPositionalLighting = 0x400000;

// Extra geometry-mode bits.
constexpr uint32_t kExtraGeometryInvertCulling = 0x1;
constexpr uint32_t kExtraGeometryAlwaysBranchZ = 0x2;

// Clip flags of a loaded vertex.
constexpr uint8_t kClipNegativeX = 0x01;
constexpr uint8_t kClipPositiveX = 0x02;
constexpr uint8_t kClipNegativeY = 0x04;
constexpr uint8_t kClipPositiveY = 0x08;
constexpr uint8_t kClipFar = 0x20;

// One light as the display lists hold it (16 bytes). A point light (a non-zero constant
// attenuation with positional lighting on) reads bytes 8..13 as a signed 16-bit
// position; a directional light reads bytes 8..10 as a signed direction.
struct LightRecord {
    uint8_t Colour[3];
    uint8_t ConstantAttenuation;
    uint8_t ColourCopy[3];
    uint8_t LinearAttenuation;
    union {
        int8_t Dir[3];
        int16_t Pos[3];
    };
    uint8_t QuadraticAttenuation;
    uint8_t Unused;
};
static_assert(sizeof(LightRecord) == 16, "light records are 16 bytes");

// A transformed vertex: clip-space position, texture coordinates in 1/32 texel units,
// colour (or shade) and alpha (the fog factor when fog is on), clip flags.
struct LoadedVertex {
    float x, y, z, w;
    float u, v;
    uint8_t r, g, b, a;
    uint8_t ClipFlags;
};

// The vertex stage.
struct QspState {
    MtxF Modelview[kModelviewStackSize];
    // The top matrix is entry depth - 1; reset to 1 at the start of every run.
    uint8_t ModelviewDepth;
    // Top x P.
    MtxF MP;
    MtxF P;
    // Only the first 12 bytes of each look-at record are used.
    LightRecord LookAt[2];
    LightRecord Lights[kLightRecordCount];
    float LightDirs[kTransformedLightCount][3];
    float LookAtDirs[2][3];
    // Lights in use, the ambient light included.
    uint8_t LightCount;
    // The transformed directions must be recomputed before the next lit vertex.
    bool LightsChanged;
    uint32_t GeometryMode;
    int16_t FogMul;
    int16_t FogOffset;
    uint32_t ExtraGeometryMode;
    // 0.16 fixed point.
    uint16_t TextureScaleS;
    uint16_t TextureScaleT;
    uint8_t TextureMipLevels;
    LoadedVertex Vertices[kLoadedVertexCount];
};

// A rectangle in framebuffer pixels; y holds the lower edge (origin at the bottom).
struct GfxRect {
    int16_t x;
    int16_t y;
    uint32_t width;
    uint32_t height;

    bool operator==(const GfxRect&) const = default;
};

// A colour register: red, green, blue, alpha.
struct RGBA {
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    bool operator==(const RGBA&) const = default;
};

// Other-mode fields (bit positions in the 64-bit other mode: the low word L in bits
// 0-31, the high word H in bits 32-63).
constexpr uint64_t kOtherModeAlphaCompareMask = 0x3;
constexpr uint64_t kOtherModeAlphaCompareThreshold = 0x1;
constexpr uint64_t kOtherModeAlphaCompareDither = 0x3;
constexpr uint64_t kOtherModeDepthSourcePrim = 1ull << 2;
constexpr uint64_t kOtherModeDepthCompare = 1ull << 4;
constexpr uint64_t kOtherModeDepthUpdate = 1ull << 5;
constexpr uint64_t kOtherModeDepthModeDecal = 0xC00;
constexpr uint64_t kOtherModeCoverageTimesAlpha = 1ull << 12;
constexpr uint64_t kOtherModeTextureLod = 1ull << (32 + 16);
constexpr int kOtherModeTextureFilterShift = 32 + 12;
constexpr int kOtherModeTextureDetailShift = 32 + 17;
constexpr int kOtherModeCycleTypeShift = 32 + 20;
// Cycle type value of two-cycle mode.
constexpr uint64_t kCycleTypeTwoCycles = 1;

// The display-processor state the interpreter core reads and writes; the texture
// stage keeps its own beside it.
struct QdpState {
    GfxRect Viewport;
    GfxRect Scissor;
    // The viewport or the scissor must be sent again before the next draw.
    bool ViewportOrScissorChanged;
    // The first tile triangles sample (G_TEXTURE).
    uint8_t TextureTile;
    TileDescriptor Tiles[kTileCount];
    TmemSlot TmemSlots[kTmemSlotCount];
    // The texture of unit 0 or 1 must be imported again before its next use.
    bool TexturesChanged[2];
    // Resolved addresses of the depth and colour images (G_SETZIMG, G_SETCIMG).
    uintptr_t ZImage;
    uintptr_t ColorImage;

    // Render modes.
    uint64_t OtherMode;
    // 15-bit depth of primitives whose depth source is the primitive depth.
    uint16_t PrimDepth;

    // Colour registers, kept for the interpreter's life. CombineMode holds cycle 0's
    // selectors in bits 0-27 and cycle 1's in bits 28-55, each field from its lowest
    // bit: colour a (4 bits), b (4), c (5), d (3), alpha a (3), b (3), c (3), d (3).
    uint64_t CombineMode;
    bool GrayscaleEnabled;
    uint8_t PrimLodFraction;
    uint8_t PrimMinLevel;
    RGBA EnvColor;
    RGBA PrimColor;
    RGBA FogColor;
    RGBA BlendColor;
    RGBA FillColor;
    RGBA GrayscaleColor;
    // Red, green and blue of the colour key; alpha stays 0.
    RGBA KeyCenter;
    RGBA KeyScale;
    // Colour conversion factors K0 to K5 (9-bit signed values).
    int16_t ConvertK[6];
};

// The result of the mip-level detection and the state it was found for.
struct MipLevelCache {
    bool Valid;
    uint32_t StateGeneration;
    // The other mode masked to the texture level-of-detail, detail and cycle-type bits.
    uint64_t OtherModeBits;
    uint8_t TextureTile;
    uint8_t TextureMipLevels;
    uint32_t Count;
};

// An offscreen framebuffer registered by the port.
struct FramebufferRecord {
    uint32_t RequestedWidth;
    uint32_t RequestedHeight;
    uint32_t AppliedWidth;
    uint32_t AppliedHeight;
    uint32_t NativeWidth;
    uint32_t NativeHeight;
    bool ResizeWithWindow;
    // Vertices drawn into it skip the widescreen correction.
    bool NoAspectCorrection;
};

// The resolution the game picture is drawn at.
struct GameDimensions {
    float InternalMultiplier;
    uint32_t Width;
    uint32_t Height;
    float AspectRatio;

    bool operator==(const GameDimensions&) const = default;
};

struct NativeDimensions {
    uint32_t Width;
    uint32_t Height;

    bool operator==(const NativeDimensions&) const = default;
};

// Where in the window the game picture is shown; the GUI writes it before each frame.
struct GameWindowViewport {
    int16_t x;
    int16_t y;
    uint32_t width;
    uint32_t height;
};

} // namespace Yarro
