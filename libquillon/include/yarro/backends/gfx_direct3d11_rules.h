#pragma once
// The decisions of the Direct3D 11 back-end as plain functions: the device check
// and its messages, state descriptions, the input layout, the vertex-shader cut,
// coordinate flips, sample-count reduction, the vertex ring and the read-back
// conversions. No device calls; they build on every host.
#include "yarro/ShaderIds.h"
#include "yarro/backends/d3d11_host/platform.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/backends/gfx_shader_trial_protocol.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Yarro {

// The dynamic vertex buffer every draw streams through (8 MiB).
constexpr size_t kD3D11VertexRingSize = 0x800000;
// The frame counter the shaders see runs 0..150.
constexpr uint32_t kD3D11FrameCounterLast = 150;

// What the device check decided for one creation attempt.
struct D3D11DeviceVerdict {
    bool accepted;
    // Logged at warning level when not empty.
    std::string warning;
    // Shown in a "Warning" box when the device is refused.
    std::string boxText;
};
// Judges a creation attempt (hardware or software) from its result, the feature
// level reached, the compute-shader support at 10_x and the adapter's name.
D3D11DeviceVerdict D3D11JudgeDevice(bool software, HRESULT result, D3D_FEATURE_LEVEL level, bool computeShaders,
                                    const std::string& adapter);

// The vertex shader's part of a generated source: everything up to the brace that
// closes "VSMain"'s body; the whole source when that cannot be found.
std::string_view D3D11VertexShaderText(std::string_view source);

// The input elements of a program, in order, all in slot 0 and appended.
std::vector<D3D11_INPUT_ELEMENT_DESC> D3D11InputElementsFor(const CCFeatures& features);

// What the trial of a program of source draws: its vertex shader's text, the whole
// source for the pixel shader, and its input elements as attributes, each named by its
// semantic and index ("TEXCOORD1").
ShaderTrialRequest D3D11TrialRequest(std::string_view source, const CCFeatures& features);

D3D11_BLEND_DESC D3D11BlendDescFor(bool optAlpha);
D3D11_DEPTH_STENCIL_DESC D3D11DepthStencilDescFor(bool depthTest, bool depthMask, bool decal);
// The slope-scaled bias a decal draw gets for "gSettings.ZFightingMode".
float D3D11DecalSlopeBias(int32_t zFightingMode, uint32_t currentHeight);
D3D11_RASTERIZER_DESC D3D11RasterizerDescFor(float slopeScaledBias);
// Wrap modes of a tile: bit 1 clamp, else bit 0 mirror, else wrap.
D3D11_TEXTURE_ADDRESS_MODE D3D11AddressMode(uint32_t cm);
D3D11_SAMPLER_DESC D3D11SamplerDescFor(bool linearFilter, FilteringMode mode, uint32_t cms, uint32_t cmt);
// The sampler of a framebuffer's colour texture.
D3D11_SAMPLER_DESC D3D11FramebufferSamplerDesc(FilteringMode mode);

// Bottom-left rectangles of the interpreter in the device's top-left space.
D3D11_VIEWPORT D3D11ViewportFor(int x, int y, int width, int height, uint32_t currentHeight);
D3D11_RECT D3D11ScissorFor(int x, int y, int width, int height, uint32_t currentHeight);

// The sample count a framebuffer gets: 1 below feature level 10_1, else the
// request lowered to the highest count the quality table (index = count - 1, 32
// entries) supports. Counts past the table count as unsupported; 0 means 1.
uint32_t D3D11ReduceSampleCount(uint32_t requested, bool belowLevel10_1, const uint32_t qualityLevels[32]);

// Where a draw of size bytes goes in the ring: behind the last write, aligned up to
// the stride, or at 0 with discard when that would pass the end. size must not
// exceed the capacity.
struct D3D11RingPlacement {
    size_t offset;
    bool discard;
};
D3D11RingPlacement D3D11PlaceInRing(size_t writePosition, size_t stride, size_t size, size_t capacity);
// How many whole triangles of a stride fit into one ring pass; 0 when not even one does.
size_t D3D11TrianglesPerRingPass(size_t stride, size_t capacity);

// A texel as a 16-bit RGBA 5-5-5-1 word.
uint16_t D3D11PackRgba5551(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// Reads width x height words from a mapped srcWidth x srcHeight RGBA8 image (row
// pitch in bytes), top row first, picking source pixels by integer scaling.
void D3D11ScaleReadback(const uint8_t* source, uint32_t rowPitch, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t width, uint32_t height, uint16_t* out);
// A depth of 0..1 as the 16-bit value the interpreter reads (values outside are clamped).
uint16_t D3D11DepthToU16(float depth);

// Whether the rectangles of a copy between framebuffers of different sizes lie
// inside both, with the source box (copied unscaled) fitting at the destination corner.
bool D3D11CopyRegionFits(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight, int srcX0,
                         int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1, int dstY1);

// The depth read-back compute shaders, single-sampled and multisampled.
extern const char* const kD3D11DepthReadShader;
extern const char* const kD3D11DepthReadShaderMS;

} // namespace Yarro
