/*
 * Works out the values a Direct3D 11 renderer needs, without calling the device: texts judging a
 * created device, shader source, pipeline state descriptions, ring buffer offsets and pixel
 * conversions. The functions keep no state between calls, so a result depends on the arguments
 * alone. Some build on each other: the trial request combines the trimmed vertex source with the
 * input layout, both samplers share one builder, and readback scaling packs its texels through the
 * 5551 converter.
 */
#include "yarro/backends/gfx_direct3d11_rules.h"

#include <cstdio>

namespace Yarro {

// Each thread group handles one coordinate and writes one float at the same index, so the dispatch
// count has to match the number of coordinates. The 0 in the int3 selects mip level 0.
const char* const kD3D11DepthReadShader =
    "\nsampler my_sampler : register(s0);\nTexture2D<float> tex : register(t0);\n"
    "StructuredBuffer<int2> coord : register(t1);\nRWStructuredBuffer<float> output : register(u0);\n\n"
    "[numthreads(1, 1, 1)]\nvoid CSMain(uint3 DTid : SV_DispatchThreadID) {\n"
    "    output[DTid.x] = tex.Load(int3(coord[DTid.x], 0));\n}\n";

// Multisampled textures have no mip levels, so Load takes the plain coordinate, and its second
// argument picks sample 0.
const char* const kD3D11DepthReadShaderMS =
    "\nsampler my_sampler : register(s0);\nTexture2DMS<float, 2> tex : register(t0);\n"
    "StructuredBuffer<int2> coord : register(t1);\nRWStructuredBuffer<float> output : register(u0);\n\n"
    "[numthreads(1, 1, 1)]\nvoid CSMain(uint3 DTid : SV_DispatchThreadID) {\n"
    "    output[DTid.x] = tex.Load(coord[DTid.x], 0);\n}\n";

namespace {

constexpr const char* kHardwareTail =
    "\nUsing software renderer. Performance issues are to be expected.\n\nPlease check your preferred GPU in "
    "Windows graphics or GPU driver settings and make sure you have the correct GPU drivers installed."
    "\n\nOpenGL can be chosen instead by setting \"Window.Backend.Id\" to 2 in the configuration file "
    "(1 is Direct3D 11).";
constexpr const char* kSoftwareTail = "\nUsing software renderer failed.";

// The format must hold exactly two %s, first for the name and then for the tail. Longer output is
// cut at 511 characters, so an overlong name costs the end of the tail.
std::string Format(const char* format, const std::string& a, const char* tail) {
    char text[512];
    std::snprintf(text, sizeof(text), format, a.c_str(), tail);
    return text;
}

} // namespace

// Tests run from the most basic failure upwards, and the first match decides. A rejection carries
// a short text without the adapter name and a longer one with the name and the tail that suits the
// hardware or software attempt.
D3D11DeviceVerdict D3D11JudgeDevice(bool software, HRESULT result, D3D_FEATURE_LEVEL level, bool computeShaders,
                                    const std::string& adapter) {
    const char* tail = software ? kSoftwareTail : kHardwareTail;
    // Has to come first: the feature level describes a device only if creation succeeded.
    if (FAILED(result)) {
        char text[512];
        std::snprintf(text, sizeof(text), "Failed to create a D3D device on %s\nHRESULT: 0x%08X%s", adapter.c_str(),
                      static_cast<unsigned>(result), tail);
        char warning[64];
        std::snprintf(warning, sizeof(warning), "Failed to create a D3D device. HRESULT: 0x%08x",
                      static_cast<unsigned>(result));
        return { false, warning, text };
    }
    if (level < D3D_FEATURE_LEVEL_10_0) {
        return { false, "D3D adapter doesn't support D3D feature level 10_0 or greater.",
                 Format("%s doesn't support D3D feature level 10_0 or greater.%s", adapter, tail) };
    }
    // Lower levels have already returned, so equality is enough. The device is still accepted,
    // with a warning and an empty long text.
    if (level == D3D_FEATURE_LEVEL_10_0) {
        return { true, "D3D adapter doesn't support D3D feature level 10_1 or greater. MSAA setting will be ignored.",
                 "" };
    }
    if (!computeShaders) {
        return { false, "D3D adapter doesn't support compute shaders.",
                 Format("%s doesn't support compute shaders.%s", adapter, tail) };
    }
    return { true, "", "" };
}

// Cuts the source right after the closing brace of VSMain, keeping the declarations before it and
// dropping what follows. If the entry point or its matching brace isn't found, the whole source
// comes back. The result is a view into the caller's text, which must outlive it.
std::string_view D3D11VertexShaderText(std::string_view source) {
    if (source.size() < 7) {
        return source;
    }
    const size_t entry = source.find("VSMain(");
    if (entry == std::string_view::npos) {
        return source;
    }
    const size_t open = source.find('{', entry);
    if (open == std::string_view::npos) {
        return source;
    }
    // For "{ if (a) { b; } }" the depth goes 1, 2, 1, and the last brace is met at depth 1, which
    // ends the body. Braces inside comments count too, so they have to be balanced.
    int depth = 0;
    for (size_t i = open; i < source.size(); i++) {
        if (source[i] == '{') {
            depth++;
        } else if (source[i] == '}') {
            if (depth == 1) {
                return source.substr(0, i + 1);
            }
            depth--;
        }
    }
    return source;
}

// The order of the add calls is the vertex memory layout, since each element is appended after the
// previous one. With only texture 0 used, clamped on its first axis, and one input without alpha,
// the offsets are 0, 16, 24 and 28, for 40 bytes per vertex. Whatever fills the vertex buffer must
// follow the same order.
std::vector<D3D11_INPUT_ELEMENT_DESC> D3D11InputElementsFor(const CCFeatures& features) {
    std::vector<D3D11_INPUT_ELEMENT_DESC> elements;
    auto add = [&](const char* semantic, UINT index, DXGI_FORMAT format) {
        elements.push_back({ semantic, index, format, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0 });
    };
    add("POSITION", 0, DXGI_FORMAT_R32G32B32A32_FLOAT);
    for (UINT t = 0; t < 2; t++) {
        // An unused texture contributes no clamp values either, even if its clamp flags are set.
        if (!features.UsedTextures[t]) {
            continue;
        }
        add("TEXCOORD", t, DXGI_FORMAT_R32G32_FLOAT);
        if (features.Clamp[t][0]) {
            add("TEXCLAMPS", t, DXGI_FORMAT_R32_FLOAT);
        }
        if (features.Clamp[t][1]) {
            add("TEXCLAMPT", t, DXGI_FORMAT_R32_FLOAT);
        }
    }
    if (features.OptFog) {
        add("FOG", 0, DXGI_FORMAT_R32G32B32A32_FLOAT);
    }
    if (features.OptGrayscale) {
        add("GRAYSCALE", 0, DXGI_FORMAT_R32G32B32A32_FLOAT);
    }
    for (int32_t i = 0; i < features.NumInputs; i++) {
        add("INPUT", static_cast<UINT>(i),
            features.OptAlpha ? DXGI_FORMAT_R32G32B32A32_FLOAT : DXGI_FORMAT_R32G32B32_FLOAT);
    }
    return elements;
}

ShaderTrialRequest D3D11TrialRequest(std::string_view source, const CCFeatures& features) {
    ShaderTrialRequest request { std::string(D3D11VertexShaderText(source)), std::string(source), {} };
    for (const D3D11_INPUT_ELEMENT_DESC& element : D3D11InputElementsFor(features)) {
        // Formats not named here count as one float, so a new format in the layout also needs a
        // branch here.
        const uint8_t floats = element.Format == DXGI_FORMAT_R32G32B32A32_FLOAT ? 4
                               : element.Format == DXGI_FORMAT_R32G32B32_FLOAT  ? 3
                               : element.Format == DXGI_FORMAT_R32G32_FLOAT     ? 2
                                                                                : 1;
        request.attributes.push_back({ element.SemanticName + std::to_string(element.SemanticIndex), floats });
    }
    return request;
}

D3D11_BLEND_DESC D3D11BlendDescFor(bool optAlpha) {
    D3D11_BLEND_DESC desc {};
    auto& target = desc.RenderTarget[0];
    target.RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_ALL;
    if (optAlpha) {
        target.BlendEnable = TRUE;
        target.SrcBlend = D3D11_BLEND_SRC_ALPHA;
        target.DestBlend = D3D11_BLEND_INV_SRC_ALPHA;
        target.BlendOp = D3D11_BLEND_OP_ADD;
        // Zero times source plus one times destination leaves the target's alpha unchanged while
        // the colours blend.
        target.SrcBlendAlpha = D3D11_BLEND_ZERO;
        target.DestBlendAlpha = D3D11_BLEND_ONE;
        target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    } else {
        // The values a disabled target carries by default.
        target.BlendEnable = FALSE;
        target.SrcBlend = D3D11_BLEND_ONE;
        target.DestBlend = D3D11_BLEND_ZERO;
        target.BlendOp = D3D11_BLEND_OP_ADD;
        target.SrcBlendAlpha = D3D11_BLEND_ONE;
        target.DestBlendAlpha = D3D11_BLEND_ZERO;
        target.BlendOpAlpha = D3D11_BLEND_OP_ADD;
    }
    return desc;
}

D3D11_DEPTH_STENCIL_DESC D3D11DepthStencilDescFor(bool depthTest, bool depthMask, bool decal) {
    D3D11_DEPTH_STENCIL_DESC desc {};
    // Direct3D writes no depth while the depth test is disabled, so a write without a test enables
    // it and relies on the ALWAYS comparison below.
    desc.DepthEnable = depthTest || depthMask;
    desc.DepthWriteMask = depthMask ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
    // Decals also pass at equal depth, so they can show on a surface lying in the same plane.
    desc.DepthFunc = depthTest ? (decal ? D3D11_COMPARISON_LESS_EQUAL : D3D11_COMPARISON_LESS)
                               : D3D11_COMPARISON_ALWAYS;
    desc.StencilEnable = FALSE;
    return desc;
}

// The height is converted to float before negation, because negating the unsigned value would
// wrap. At height 480, mode 1 gives -4 and mode 2 gives -4.8.
float D3D11DecalSlopeBias(int32_t zFightingMode, uint32_t currentHeight) {
    switch (zFightingMode) {
        case 1:
            return -static_cast<float>(currentHeight) / 120.0f;
        case 2:
            return -static_cast<float>(currentHeight) / 100.0f;
        default:
            return -2.0f;
    }
}

D3D11_RASTERIZER_DESC D3D11RasterizerDescFor(float slopeScaledBias) {
    D3D11_RASTERIZER_DESC desc {};
    desc.FillMode = D3D11_FILL_SOLID;
    desc.CullMode = D3D11_CULL_NONE;
    desc.FrontCounterClockwise = FALSE;
    desc.DepthBias = 0;
    desc.DepthBiasClamp = 0.0f;
    desc.SlopeScaledDepthBias = slopeScaledBias;
    // Geometry beyond the near or far plane is not clipped away; its depth is clamped to the
    // viewport range.
    desc.DepthClipEnable = FALSE;
    // Drawing is limited to the scissor rectangle, so one has to be set before anything appears.
    desc.ScissorEnable = TRUE;
    desc.MultisampleEnable = FALSE;
    desc.AntialiasedLineEnable = FALSE;
    return desc;
}

// Bit 2 wins over bit 1: a value of 3 clamps, 1 mirrors and 0 wraps.
D3D11_TEXTURE_ADDRESS_MODE D3D11AddressMode(uint32_t cm) {
    if ((cm & 2) != 0) {
        return D3D11_TEXTURE_ADDRESS_CLAMP;
    }
    return (cm & 1) != 0 ? D3D11_TEXTURE_ADDRESS_MIRROR : D3D11_TEXTURE_ADDRESS_WRAP;
}

D3D11_SAMPLER_DESC D3D11SamplerDescFor(bool linearFilter, FilteringMode mode, uint32_t cms, uint32_t cmt) {
    D3D11_SAMPLER_DESC desc {};
    desc.Filter = linearFilter && mode == FILTER_LINEAR ? D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT
                                                        : D3D11_FILTER_MIN_MAG_MIP_POINT;
    desc.AddressU = D3D11AddressMode(cms);
    desc.AddressV = D3D11AddressMode(cmt);
    desc.AddressW = D3D11_TEXTURE_ADDRESS_WRAP;
    desc.MaxAnisotropy = 0;
    desc.ComparisonFunc = D3D11_COMPARISON_NEVER;
    desc.MinLOD = 0.0f;
    desc.MaxLOD = D3D11_FLOAT32_MAX;
    return desc;
}

D3D11_SAMPLER_DESC D3D11FramebufferSamplerDesc(FilteringMode mode) {
    // Passing true leaves the filter choice to the mode alone, and the zeros select wrapping on
    // both axes.
    D3D11_SAMPLER_DESC desc = D3D11SamplerDescFor(true, mode, 0, 0);
    return desc;
}

D3D11_VIEWPORT D3D11ViewportFor(int x, int y, int width, int height, uint32_t currentHeight) {
    D3D11_VIEWPORT viewport {};
    viewport.TopLeftX = static_cast<float>(x);
    // Flips y from a bottom origin to Direct3D's top origin: height 480, y 10 and a viewport 100
    // high give 370. Widening to a signed type keeps a negative result from wrapping.
    viewport.TopLeftY = static_cast<float>(static_cast<int64_t>(currentHeight) - y - height);
    viewport.Width = static_cast<float>(width);
    viewport.Height = static_cast<float>(height);
    viewport.MinDepth = 0.0f;
    viewport.MaxDepth = 1.0f;
    return viewport;
}

D3D11_RECT D3D11ScissorFor(int x, int y, int width, int height, uint32_t currentHeight) {
    const LONG top = static_cast<LONG>(currentHeight) - y - height;
    return { x, top, x + width, static_cast<LONG>(currentHeight) - y };
}

// Steps down from the requested count to the nearest one with a nonzero quality level, where entry
// n - 1 belongs to n samples. A request for 8 with entries 7 to 4 zero and entry 3 nonzero yields
// 4. The result is never below 1.
uint32_t D3D11ReduceSampleCount(uint32_t requested, bool belowLevel10_1, const uint32_t qualityLevels[32]) {
    uint32_t count = belowLevel10_1 || requested == 0 ? 1 : requested;
    // The test against 32 comes first so that the array isn't read past its end.
    while (count >= 2 && (count > 32 || qualityLevels[count - 1] == 0)) {
        count--;
    }
    return count;
}

// Rounds the write position up to a multiple of the stride, then restarts at 0 with the flag set
// if the data no longer fits. Position 100 with stride 32 becomes 128; in a capacity of 1024 that
// leaves 896 bytes, so a size of 900 restarts. The size itself must not exceed the capacity, as a
// restart doesn't check it.
D3D11RingPlacement D3D11PlaceInRing(size_t writePosition, size_t stride, size_t size, size_t capacity) {
    size_t offset = writePosition;
    if (stride != 0 && offset % stride != 0) {
        offset += stride - offset % stride;
    }
    // The first comparison protects the unsigned subtraction in the second from wrapping.
    if (offset <= capacity && size <= capacity - offset) {
        return { offset, false };
    }
    return { 0, true };
}

// Counts whole triangles of three vertices: stride 32 and capacity 1024 give 1024 / 96 = 10.
size_t D3D11TrianglesPerRingPass(size_t stride, size_t capacity) {
    return stride == 0 ? 0 : capacity / (3 * stride);
}

uint16_t D3D11PackRgba5551(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Adding 124 makes the division round to nearly the closest step instead of down: 4 gives 0, 5
    // gives 1, and 255 gives 31, the five-bit maximum.
    auto five = [](uint8_t value) { return static_cast<uint16_t>((value * 31u + 124u) / 255u); };
    return static_cast<uint16_t>(five(r) << 11 | five(g) << 6 | five(b) << 1 | (a != 0 ? 1 : 0));
}

// Picks the nearest source texel at or before each scaled position, without blending. Halving 480
// rows to 240 reads rows 0, 2, 4 and so on. The output needs room for width * height values; a
// zero width or height writes nothing and never reaches the divisions.
void D3D11ScaleReadback(const uint8_t* source, uint32_t rowPitch, uint32_t srcWidth, uint32_t srcHeight,
                        uint32_t width, uint32_t height, uint16_t* out) {
    for (uint32_t i = 0; i < height; i++) {
        const uint64_t row = static_cast<uint64_t>(i) * srcHeight / height;
        for (uint32_t j = 0; j < width; j++) {
            const uint64_t column = static_cast<uint64_t>(srcWidth) * j / width;
            // Rows are stepped by the pitch, as mapped rows may carry padding beyond four bytes
            // per texel.
            const uint8_t* texel = source + row * rowPitch + column * 4;
            out[static_cast<size_t>(width) * i + j] = D3D11PackRgba5551(texel[0], texel[1], texel[2], texel[3]);
        }
    }
}

uint16_t D3D11DepthToU16(float depth) {
    // A value outside 0..1 (or not a number) would not fit the conversion.
    if (!(depth > 0.0f)) {
        return 0;
    }
    // The fraction is cut off, so 0.5 becomes 32766, and 65532 is the largest result.
    return depth >= 1.0f ? 65532 : static_cast<uint16_t>(depth * 65532.0f);
}

// Right and bottom edges are exclusive, so a box may end exactly at the texture size, and an empty
// box passes. Widening the sizes to signed 64 bits keeps negative coordinates from being compared
// as huge unsigned values.
bool D3D11CopyRegionFits(uint32_t srcWidth, uint32_t srcHeight, uint32_t dstWidth, uint32_t dstHeight, int srcX0,
                         int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1, int dstY1) {
    return srcY1 <= static_cast<int64_t>(srcHeight) && srcX1 <= static_cast<int64_t>(srcWidth) && srcX0 >= 0 &&
           srcY0 >= 0 && dstY1 <= static_cast<int64_t>(dstHeight) && dstX1 <= static_cast<int64_t>(dstWidth) &&
           dstX0 >= 0 && dstY0 >= 0 && srcX1 >= srcX0 && srcY1 >= srcY0 &&
           // The box is copied unscaled: it must also fit behind the destination corner.
           static_cast<int64_t>(dstX0) + (srcX1 - srcX0) <= static_cast<int64_t>(dstWidth) &&
           static_cast<int64_t>(dstY0) + (srcY1 - srcY0) <= static_cast<int64_t>(dstHeight);
}

} // namespace Yarro
