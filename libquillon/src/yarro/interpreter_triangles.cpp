// The draw path: a triangle is rejected or culled, the render state it needs is sent
// (each change draws the buffered triangles first), and its three vertices are
// appended to the triangle buffer in the layout of the current shader program.
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"
#include "yarro/interpreter_texture_units.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Yarro {

namespace {

constexpr size_t kTrianglesPerBatch = 256;
constexpr uint32_t kGeometryZBuffer = 0x1;

uint32_t Low(uint64_t otherMode) {
    return static_cast<uint32_t>(otherMode);
}

uint32_t High(uint64_t otherMode) {
    return static_cast<uint32_t>(otherMode >> 32);
}

// Reads the two-bit field whose lowest bit is `low`, so Field2(0x00400000, 22) is 1. A `low` of 32
// or more would be an undefined shift.
uint32_t Field2(uint32_t word, int low) {
    return (word >> low) & 3;
}

// Whether the triangle faces away from what the geometry mode culls.
bool IsCulled(const LoadedVertex& v1, const LoadedVertex& v2, const LoadedVertex& v3, uint32_t geometryMode,
              uint32_t extraGeometryMode) {
    // The cull bits come from the active constants, not from fixed masks. With neither bit set
    // nothing is culled here, and with both set the winding does not matter.
    const UcodeConstants& ucode = gfx_ucode_constants();
    const uint32_t cull = geometryMode & ucode.CullBoth;
    if (cull == 0) {
        return false;
    }
    if (cull == ucode.CullBoth) {
        return true;
    }
    const float x1 = v1.x / v1.w, y1 = v1.y / v1.w;
    const float x2 = v2.x / v2.w, y2 = v2.y / v2.w;
    const float x3 = v3.x / v3.w, y3 = v3.y / v3.w;
    // The sign of the cross product gives the winding after the divide by w. With w of 1, the
    // points (0,0), (1,0), (0,1) give (0-1)*(1-0) - (0-0)*(0-1) = -1, which CullFront drops and
    // back culling keeps.
    float cross = (x1 - x2) * (y3 - y2) - (y1 - y2) * (x3 - x2);
    // Each division by a negative w flips the sign of the area, so an odd number of them reverses
    // the apparent winding and an even number cancels out.
    const int negativeW = (v1.w < 0.0f) + (v2.w < 0.0f) + (v3.w < 0.0f);
    if (negativeW % 2 == 1) {
        cross = -cross;
    }
    if ((extraGeometryMode & kExtraGeometryInvertCulling) != 0) {
        cross = -cross;
    }
    // Both comparisons include zero, so a triangle without area is dropped whichever side is
    // culled.
    return cull == ucode.CullFront ? cross <= 0.0f : cross >= 0.0f;
}

// Builds the option half of the combiner key from the render state. GfxSpTri1 also reads the alpha
// and fog bits back to choose the vertex layout, so an option changed here can change how many
// floats a vertex has.
uint64_t ShaderOptions(const QdpState& qdp, uint32_t mipLevels, const std::deque<int64_t>& shaderStack) {
    const uint32_t l = Low(qdp.OtherMode);
    const uint32_t h = High(qdp.OtherMode);
    // A blender cycle that mixes with memory by one minus alpha.
    const bool blending = (Field2(l, 22) == 1 && Field2(l, 18) == 0) || (Field2(l, 20) == 1 && Field2(l, 16) == 0);
    const bool coverageTimesAlpha = (l & kOtherModeCoverageTimesAlpha) != 0;
    uint64_t options = 0;
    // Blending alone sets only the alpha option. Coverage times alpha without blending adds the
    // texture edge option, and both together add the alpha threshold option further down.
    if (blending || coverageTimesAlpha) {
        options |= SHADER_OPT_ALPHA;
    }
    if (Field2(l, 30) >= 2) {
        options |= SHADER_OPT_FOG;
    }
    if (coverageTimesAlpha && !blending) {
        options |= SHADER_OPT_TEXTURE_EDGE;
    }
    if ((l & kOtherModeAlphaCompareMask) == kOtherModeAlphaCompareDither) {
        options |= SHADER_OPT_NOISE;
    }
    if (Field2(h, 20) == kCycleTypeTwoCycles) {
        options |= SHADER_OPT_2CYC;
    }
    if ((l & kOtherModeAlphaCompareMask) == kOtherModeAlphaCompareThreshold || (coverageTimesAlpha && blending)) {
        options |= SHADER_OPT_ALPHA_THRESHOLD;
    }
    // In the second blender cycle an alpha factor of 3 means zero and a second colour of 1 means
    // memory, so the triangle's own colour contributes nothing.
    if (Field2(l, 24) == 3 && Field2(l, 20) == 1) {
        options |= SHADER_OPT_INVISIBLE;
    }
    if (qdp.GrayscaleEnabled) {
        options |= SHADER_OPT_GRAYSCALE;
    }
    if (qdp.TmemSlots[0].Masked) {
        options |= SHADER_OPT_TEXEL0_MASK;
    }
    if (qdp.TmemSlots[1].Masked) {
        options |= SHADER_OPT_TEXEL1_MASK;
    }
    if (qdp.TmemSlots[0].Blended) {
        options |= SHADER_OPT_TEXEL0_BLEND;
    }
    if (qdp.TmemSlots[1].Blended) {
        options |= SHADER_OPT_TEXEL1_BLEND;
    }
    if ((l & kOtherModeDepthSourcePrim) != 0) {
        options |= SHADER_OPT_PRIM_DEPTH;
    }
    if (mipLevels != 0) {
        options |= SHADER_OPT_MIP_LOD;
    }
    // Only the shader on top of the stack counts; the entries under it have no effect until it is
    // popped.
    options |= shaderStack.empty() ? kShaderNoCustomShader
                                   : static_cast<uint64_t>(shaderStack.back()) << kShaderCustomIdShift;
    return options;
}

// The colour bytes a shader input reads.
struct InputBytes {
    uint8_t r, g, b;
};

// Resolves one combiner input to bytes. Single-value sources are spread over all three channels,
// and a source not listed gives black.
InputBytes ColourSource(uint8_t source, const QdpState& qdp, const LoadedVertex& v, uint8_t lodFraction) {
    auto grey = [](uint8_t value) { return InputBytes { value, value, value }; };
    switch (source) {
        case CC_SOURCE_PRIMITIVE:
            return { qdp.PrimColor.r, qdp.PrimColor.g, qdp.PrimColor.b };
        case CC_SOURCE_SHADE:
            return { v.r, v.g, v.b };
        case CC_SOURCE_ENVIRONMENT:
            return { qdp.EnvColor.r, qdp.EnvColor.g, qdp.EnvColor.b };
        case CC_SOURCE_PRIMITIVE_ALPHA:
            return grey(qdp.PrimColor.a);
        case CC_SOURCE_ENV_ALPHA:
            return grey(qdp.EnvColor.a);
        case CC_SOURCE_LOD_FRACTION:
            return grey(lodFraction);
        case CC_SOURCE_PRIM_LOD_FRAC:
            return grey(qdp.PrimLodFraction);
        case CC_SOURCE_KEY_CENTER:
            return { qdp.KeyCenter.r, qdp.KeyCenter.g, qdp.KeyCenter.b };
        case CC_SOURCE_KEY_SCALE:
            return { qdp.KeyScale.r, qdp.KeyScale.g, qdp.KeyScale.b };
        case CC_SOURCE_K4:
            // The cast keeps the low eight bits, so a coefficient of 300 would read as 44.
            return grey(static_cast<uint8_t>(qdp.ConvertK[4]));
        case CC_SOURCE_K5:
            return grey(static_cast<uint8_t>(qdp.ConvertK[5]));
        default:
            return { 0, 0, 0 };
    }
}

// The alpha counterpart of ColourSource, with its own set of sources and 0 for one not listed.
// `opaqueShade` is set when the vertex alpha carries the fog factor, which must not leak into the
// combiner as opacity.
uint8_t AlphaSource(uint8_t source, const QdpState& qdp, const LoadedVertex& v, uint8_t lodFraction,
                    bool opaqueShade) {
    switch (source) {
        case CC_SOURCE_PRIMITIVE:
            return qdp.PrimColor.a;
        case CC_SOURCE_SHADE:
            return opaqueShade ? 255 : v.a;
        case CC_SOURCE_ENVIRONMENT:
            return qdp.EnvColor.a;
        case CC_SOURCE_PRIM_LOD_FRAC_ALPHA:
            return qdp.PrimLodFraction;
        case CC_SOURCE_LOD_FRACTION:
            return lodFraction;
        case CC_SOURCE_KEY_CENTER:
            return qdp.KeyCenter.a;
        case CC_SOURCE_KEY_SCALE:
            return qdp.KeyScale.a;
        default:
            return 0;
    }
}

// Maps a byte to 0 to 1 with both ends exact: 255 gives 1.0 and 51 gives 0.2.
float Unit(uint8_t value) {
    return value / 255.0f;
}

} // namespace

// The steps depend on each other in this order: the mip count feeds the options, the options pick
// the combiner, the texture units yield the clamp bits, those pick the program, and the program
// fixes the vertex layout. Vertices are written last, after every possible Flush, because a Flush
// resets the position in the buffer.
void Interpreter::GfxSpTri1(uint8_t index1, uint8_t index2, uint8_t index3, bool isRect) {
    if (index1 >= kLoadedVertexCount || index2 >= kLoadedVertexCount || index3 >= kLoadedVertexCount) {
        SPDLOG_WARN("Triangle ({}, {}, {}) names a vertex past the {} loaded ones, skipped", index1, index2, index3,
                    kLoadedVertexCount);
        return;
    }
    const LoadedVertex* vertices[3] = { &Qsp.Vertices[index1], &Qsp.Vertices[index2], &Qsp.Vertices[index3] };
    // A bit survives the AND only if all three vertices lie outside the same plane. One vertex off
    // to the left and two off to the right give 0, and the triangle is kept because it may cross
    // the view.
    if ((vertices[0]->ClipFlags & vertices[1]->ClipFlags & vertices[2]->ClipFlags) != 0) {
        return;
    }
    if (IsCulled(*vertices[0], *vertices[1], *vertices[2], Qsp.GeometryMode, Qsp.ExtraGeometryMode)) {
        return;
    }

    const uint32_t l = Low(Qdp.OtherMode);
    const uint32_t h = High(Qdp.OtherMode);

    // Testing needs the compare bit and also a depth to compare, either from the geometry's
    // z-buffer mode or from the primitive depth.
    const bool depthTest = ((Qsp.GeometryMode & kGeometryZBuffer) != 0 || (l & kOtherModeDepthSourcePrim) != 0) &&
                           (l & kOtherModeDepthCompare) != 0;
    const bool depthUpdate = (l & kOtherModeDepthUpdate) != 0;
    // Packs both switches into one value to compare: updating without testing is 2, both together
    // are 3.
    const uint8_t depthSwitches = static_cast<uint8_t>((depthUpdate ? 2 : 0) | (depthTest ? 1 : 0));
    // The Sent values mirror what the renderer was last given. Code that changes the renderer's
    // state elsewhere has to keep them in step, or a needed change would be skipped here.
    if (depthSwitches != SentDepthSwitches) {
        Flush();
        RenderingApi->SetDepthTestAndMask(depthTest, depthUpdate);
        SentDepthSwitches = depthSwitches;
    }

    const bool decal = (l & kOtherModeDepthModeDecal) == kOtherModeDepthModeDecal;
    if (decal != SentDecal) {
        Flush();
        RenderingApi->SetZmodeDecal(decal);
        SentDecal = decal;
    }

    // The flag avoids comparing rectangles for each triangle, and the comparisons avoid a Flush
    // when the same rectangle was set again. Triangles rejected above leave the flag set for the
    // next one.
    if (Qdp.ViewportOrScissorChanged) {
        if (Qdp.Viewport != SentViewport) {
            Flush();
            RenderingApi->SetViewport(Qdp.Viewport.x, Qdp.Viewport.y, static_cast<int>(Qdp.Viewport.width),
                                      static_cast<int>(Qdp.Viewport.height));
            SentViewport = Qdp.Viewport;
        }
        if (Qdp.Scissor != SentScissor) {
            Flush();
            RenderingApi->SetScissor(Qdp.Scissor.x, Qdp.Scissor.y, static_cast<int>(Qdp.Scissor.width),
                                     static_cast<int>(Qdp.Scissor.height));
            SentScissor = Qdp.Scissor;
        }
        Qdp.ViewportOrScissorChanged = false;
    }

    // The key of the cached mip count, with the count itself still 0. The mask keeps bits 16, 20
    // and 21 of the high word; the last two are the cycle type that ShaderOptions reads. If
    // DetectMipLevels comes to depend on more state, that state has to join this key.
    const MipLevelCache wanted { true, StateGeneration, Qdp.OtherMode & (uint64_t { 0x310000 } << 32),
                                 Qdp.TextureTile, Qsp.TextureMipLevels, 0 };
    if (!MipLevels.Valid || MipLevels.StateGeneration != wanted.StateGeneration ||
        MipLevels.OtherModeBits != wanted.OtherModeBits || MipLevels.TextureTile != wanted.TextureTile ||
        MipLevels.TextureMipLevels != wanted.TextureMipLevels) {
        MipLevels = wanted;
        MipLevels.Count = DetectMipLevels(Qdp.TextureTile);
    }
    const uint32_t mipLevels = MipLevels.Count;

    const uint64_t options = ShaderOptions(Qdp, mipLevels, ShaderStack);
    ColorCombiner* combiner = LookupOrCreateColorCombiner({ Qdp.CombineMode, options });

    // Sizes stay 0 for a unit the combiner does not use; the vertex loop raises them to 1 before
    // dividing.
    TextureUnitSizes sizes[2] {};
    uint32_t shaderClamp = 0;
    const bool linear = ((h >> 12) & 3) != 0;
    for (int unit = 0; unit < 2; unit++) {
        if (combiner->UsedTextures[unit]) {
            // Each unit contributes two clamp bits, S at bit 2 * unit and T at the bit above. A
            // value of 6 (binary 0110) clamps T on unit 0 and S on unit 1.
            shaderClamp |= PrepareTextureUnit(unit, mipLevels, linear, &sizes[unit]);
        }
    }

    // One combiner can need several programs, since the clamp bits are part of the shader id (from
    // bit 8 of the second word). The array remembers each one, so the renderer is asked only the
    // first time.
    ShaderProgram* program = combiner->Programs[shaderClamp];
    if (program == nullptr) {
        const uint64_t shaderId1 = combiner->ShaderId1 | static_cast<uint64_t>(shaderClamp) << 8;
        program = RenderingApi->LookupShader(combiner->ShaderId0, shaderId1);
        if (program == nullptr) {
            // The buffered triangles belong to the program that is current now.
            Flush();
            RenderingApi->UnloadShader(CurrentShaderProgram);
            program = RenderingApi->CreateAndLoadNewShader(combiner->ShaderId0, shaderId1);
            // The new program is already loaded, so recording it as current keeps the test below
            // from loading it a second time.
            CurrentShaderProgram = program;
        }
        combiner->Programs[shaderClamp] = program;
    }
    if (program != CurrentShaderProgram) {
        Flush();
        RenderingApi->UnloadShader(CurrentShaderProgram);
        RenderingApi->LoadShader(program);
        CurrentShaderProgram = program;
    }

    const bool useAlpha = (options & SHADER_OPT_ALPHA) != 0;
    if (useAlpha != SentUseAlpha) {
        Flush();
        RenderingApi->SetUseAlpha(useAlpha);
        SentUseAlpha = useAlpha;
    }

    if (mipLevels != 0) {
        // Texture sizes are scaled by the ratio of drawn to requested resolution. A custom
        // framebuffer uses its own: 720 applied rows for 240 requested give 3, and one that does
        // not follow the window uses 1.
        float scale = RenderScale();
        if (CustomFramebufferActive) {
            scale = CurrentFramebuffer != nullptr && CurrentFramebuffer->ResizeWithWindow &&
                            CurrentFramebuffer->RequestedHeight != 0
                        ? static_cast<float>(CurrentFramebuffer->AppliedHeight) /
                              static_cast<float>(CurrentFramebuffer->RequestedHeight)
                        : 1.0f;
        }
        const float block[4] = { sizes[0].Width * scale, sizes[0].Height * scale, Qdp.PrimMinLevel / 256.0f,
                                 static_cast<float>((h >> 17) & 3) };
        const auto lodMax = static_cast<float>(mipLevels);
        // The parameters apply to a whole draw call, so buffered triangles have to go out under
        // the old values before the new ones are stored and sent.
        if (!std::equal(block, block + 4, SentParameterBlock) || lodMax != SentLodMax) {
            Flush();
            std::copy(block, block + 4, SentParameterBlock);
            SentLodMax = lodMax;
            RenderingApi->SetParameterBlock(block, lodMax);
        }
    }

    uint8_t numInputs = 0;
    bool usedTextures[2] = { false, false };
    RenderingApi->ShaderGetInfo(CurrentShaderProgram, &numInputs, usedTextures);
    // The capped count both sizes the vertex and limits the loop that writes the inputs, so the
    // two agree.
    numInputs = std::min<uint8_t>(numInputs, kCombinerMaxInputs);
    const GfxClipParameters clip = RenderingApi->GetClipParameters();

    const bool fog = (options & SHADER_OPT_FOG) != 0;
    const bool fogFromBlend = Field2(l, 30) == 2;
    const bool grayscale = (options & SHADER_OPT_GRAYSCALE) != 0;
    const bool pointSampled = !linear;

    // Floats per vertex; the buffer is drawn before it could overflow.
    size_t vertexFloats = 4 + (fog ? 4 : 0) + (grayscale ? 4 : 0) + numInputs * (useAlpha ? 4u : 3u);
    // A textured unit takes two coordinates plus one limit per clamped axis. With fog, alpha, two
    // inputs and two unclamped textures a vertex has 4 + 4 + 2 * 4 + 2 + 2 = 20 floats, a triangle
    // 60. This sum has to match the writes below exactly.
    for (int unit = 0; unit < 2; unit++) {
        if (usedTextures[unit]) {
            vertexFloats += 2 + ((shaderClamp >> (2 * unit)) & 1) + ((shaderClamp >> (2 * unit + 1)) & 1);
        }
    }
    if (TriangleBufferLength + 3 * vertexFloats > kTriangleBufferFloats) {
        Flush();
    }

    uint8_t lodFraction = 255;
    // The fraction comes from the first vertex's w alone, so it is constant over the triangle: 0
    // up to w 3000, 255 from 6000, and 127 at 4500 (127.5 truncated).
    if ((l & (1u << 16)) != 0) {
        const float fraction = std::clamp((vertices[0]->w - 3000.0f) / 3000.0f, 0.0f, 1.0f);
        lodFraction = static_cast<uint8_t>(fraction * 255.0f);
    }
    const bool opaqueShade = fog && !fogFromBlend;

    float* out = TriangleBuffer.get() + TriangleBufferLength;
    // Writes position, textures, fog, grayscale and inputs in that order. For a renderer with
    // depth from zero to one, z moves from -w..w to 0..w: with w of 2, z of -2 becomes 0 and z of
    // 2 stays 2.
    for (const LoadedVertex* v : vertices) {
        *out++ = v->x;
        *out++ = clip.flip_y ? -v->y : v->y;
        *out++ = clip.depth_zero_to_one ? (v->z + v->w) / 2.0f : v->z;
        *out++ = v->w;

        for (int unit = 0; unit < 2; unit++) {
            if (!usedTextures[unit]) {
                continue;
            }
            const TileDescriptor& tile = Qdp.Tiles[TextureUnitTile(unit, Qdp.TextureTile)];
            const TextureUnitSizes& size = sizes[unit];
            // A unit sampled without an image (no rows loaded) reads texel 0, not infinity.
            const auto width = static_cast<float>(std::max<uint32_t>(size.Width, 1));
            const auto height = static_cast<float>(std::max<uint32_t>(size.Height, 1));
            // Vertex coordinates count 1/32 texel and tile origins 1/4 texel. If the shift changes
            // nothing, u of 1024 is texel 32, and an origin of 32 takes off 8, leaving 24.
            float u = ApplyTileShift(v->u / 32.0f, tile.ShiftS) - tile.Uls / 4.0f;
            float t = ApplyTileShift(v->v / 32.0f, tile.ShiftT) - tile.Ult / 4.0f;
            if (!pointSampled && !isRect) {
                u += 0.5f;
                t += 0.5f;
            }
            *out++ = u / width;
            *out++ = t / height;
            // The limit is the centre of the tile's last texel, in the same scale as the
            // coordinate: a tile 32 wide in an image 64 wide gives 31.5 / 64, about 0.492.
            if ((shaderClamp >> (2 * unit) & 1) != 0) {
                *out++ = (static_cast<float>(size.TileWidth) - 0.5f) / width;
            }
            if ((shaderClamp >> (2 * unit + 1) & 1) != 0) {
                *out++ = (static_cast<float>(size.TileHeight) - 0.5f) / height;
            }
        }

        if (fog) {
            // In blend-colour mode the factor is the fog colour's alpha, the same for all
            // vertices. Otherwise it is the vertex alpha, where GfxSpVertex stores the fog factor
            // when fog is on.
            const RGBA& rgb = fogFromBlend ? Qdp.BlendColor : Qdp.FogColor;
            *out++ = Unit(rgb.r);
            *out++ = Unit(rgb.g);
            *out++ = Unit(rgb.b);
            *out++ = Unit(fogFromBlend ? Qdp.FogColor.a : v->a);
        }
        if (grayscale) {
            *out++ = Unit(Qdp.GrayscaleColor.r);
            *out++ = Unit(Qdp.GrayscaleColor.g);
            *out++ = Unit(Qdp.GrayscaleColor.b);
            *out++ = Unit(Qdp.GrayscaleColor.a);
        }
        for (int input = 0; input < numInputs; input++) {
            const InputBytes colour = ColourSource(combiner->InputMapping[0][input], Qdp, *v, lodFraction);
            *out++ = Unit(colour.r);
            *out++ = Unit(colour.g);
            *out++ = Unit(colour.b);
            if (useAlpha) {
                *out++ = Unit(AlphaSource(combiner->InputMapping[1][input], Qdp, *v, lodFraction, opaqueShade));
            }
        }
    }
    TriangleBufferLength = static_cast<size_t>(out - TriangleBuffer.get());
    if (++TriangleCount == kTrianglesPerBatch) {
        Flush();
    }
}

// Draws what is buffered and empties the buffer. On an empty buffer it does nothing, so callers
// can flush before each state change without checking first.
void Interpreter::Flush() {
    if (TriangleBufferLength == 0) {
        return;
    }
    // The primitive depth is read when the batch is drawn, not when a triangle is added, so one
    // value covers the whole batch. 32767 maps to 1.0.
    RenderingApi->SetPrimitiveDepthParameter(Qdp.PrimDepth / 32767.0f);
    RenderingApi->DrawTriangles(TriangleBuffer.get(), TriangleBufferLength, TriangleCount);
    TriangleBufferLength = 0;
    TriangleCount = 0;
}

} // namespace Yarro
