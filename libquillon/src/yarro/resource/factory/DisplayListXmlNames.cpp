/*
 * Turns the names used in XML display lists into numbers. Most names live in small constant arrays
 * that are handed out as spans, and LookUpName walks such a span from front to back, with its
 * caller choosing the value for an unknown name. Render modes also have a hash map, which
 * RenderModeValue queries itself. The spans point at arrays with static storage and copy nothing,
 * so they stay valid for the whole run and can be read from several threads at once.
 */
#include "DisplayListXmlNames.h"

#include <string>
#include <unordered_map>

namespace Yarro {

namespace {

// The values run from 0 to 4 without a gap. With the fallback of 0 an unknown name reads as
// G_IM_FMT_RGBA.
constexpr NamedValue kImageFormats[] = {
    { "G_IM_FMT_RGBA", 0 }, { "G_IM_FMT_YUV", 1 }, { "G_IM_FMT_CI", 2 }, { "G_IM_FMT_IA", 3 }, { "G_IM_FMT_I", 4 },
};

// Several names share a value, so a number cannot be turned back into one name: both LOAD_BLOCK
// names give 2, the value of G_IM_SIZ_16b, and G_IM_SIZ_DD gives 1 like G_IM_SIZ_8b.
constexpr NamedValue kPixelSizes[] = {
    { "G_IM_SIZ_4b", 0 },  { "G_IM_SIZ_8b", 1 },
    { "G_IM_SIZ_16b", 2 }, { "G_IM_SIZ_32b", 3 },
    { "G_IM_SIZ_8b_LOAD_BLOCK", 2 }, { "G_IM_SIZ_16b_LOAD_BLOCK", 2 },
    { "G_IM_SIZ_DD", 1 },
};

// Three independent bits, each with a name for its clear state that adds nothing. Projection, load
// and push together make 1 | 2 | 4 = 7, while modelview, mul and nopush make 0.
constexpr NamedValue kMatrixParams[] = {
    { "G_MTX_MODELVIEW", 0 }, { "G_MTX_PROJECTION", 1 }, { "G_MTX_MUL", 0 },
    { "G_MTX_LOAD", 2 },      { "G_MTX_NOPUSH", 0 },     { "G_MTX_PUSH", 4 },
};

// G_TT_IA16 contains the bit of G_TT_RGBA16 (0xC000 is 0x8000 | 0x4000), so the two must be told
// apart by the whole value, not by testing 0x8000.
constexpr NamedValue kTextureLuts[] = {
    { "G_TT_NONE", 0 },
    { "G_TT_RGBA16", 0x8000 },
    { "G_TT_IA16", 0xC000 },
};

// Neither value is 0, so a fallback of 0 can be told from a match.
constexpr NamedValue kOtherModeCommands[] = {
    { "G_SETOTHERMODE_H", 0xBA },
    { "G_SETOTHERMODE_L", 0xB9 },
};

// Separate bits: mirror and clamp together make 3, and 0 means neither.
constexpr NamedValue kTileModes[] = {
    { "G_TX_MIRROR", 1 },
    { "G_TX_CLAMP", 2 },
};

// One table serves the colour (G_CCMUX) and alpha (G_ACMUX) inputs, whose numbers overlap: 6 is
// the value of G_CCMUX_1, G_CCMUX_CENTER, G_CCMUX_SCALE, G_ACMUX_1 and G_ACMUX_PRIM_LOD_FRAC. The
// prefix matters, since the same idea can have two numbers: G_CCMUX_0 is 31 but G_ACMUX_0 is 7.
constexpr NamedValue kCombinerInputs[] = {
    { "G_CCMUX_COMBINED", 0 },        { "G_CCMUX_TEXEL0", 1 },
    { "G_CCMUX_TEXEL1", 2 },          { "G_CCMUX_PRIMITIVE", 3 },
    { "G_CCMUX_SHADE", 4 },           { "G_CCMUX_ENVIRONMENT", 5 },
    { "G_CCMUX_1", 6 },               { "G_CCMUX_NOISE", 7 },
    { "G_CCMUX_0", 31 },              { "G_CCMUX_CENTER", 6 },
    { "G_CCMUX_K4", 7 },              { "G_CCMUX_SCALE", 6 },
    { "G_CCMUX_COMBINED_ALPHA", 7 },  { "G_CCMUX_TEXEL0_ALPHA", 8 },
    { "G_CCMUX_TEXEL1_ALPHA", 9 },    { "G_CCMUX_PRIMITIVE_ALPHA", 10 },
    { "G_CCMUX_SHADE_ALPHA", 11 },    { "G_CCMUX_ENV_ALPHA", 12 },
    { "G_CCMUX_LOD_FRACTION", 13 },   { "G_CCMUX_PRIM_LOD_FRAC", 14 },
    { "G_CCMUX_K5", 15 },             { "G_ACMUX_COMBINED", 0 },
    { "G_ACMUX_TEXEL0", 1 },          { "G_ACMUX_TEXEL1", 2 },
    { "G_ACMUX_PRIMITIVE", 3 },       { "G_ACMUX_SHADE", 4 },
    { "G_ACMUX_ENVIRONMENT", 5 },     { "G_ACMUX_1", 6 },
    { "G_ACMUX_0", 7 },               { "G_ACMUX_LOD_FRACTION", 0 },
    { "G_ACMUX_PRIM_LOD_FRAC", 6 },
};

// G_CULL_BOTH is the union of the front and back bits (0x1000 | 0x2000), so values must be
// combined with OR; adding them would carry into other bits when both and front are given
// together.
constexpr NamedValue kGeometryModeFlags[] = {
    { "G_ZBUFFER", 0x1 },          { "G_SHADE", 0x4 },
    { "G_SHADING_SMOOTH", 0x200 }, { "G_CULL_FRONT", 0x1000 },
    { "G_CULL_BACK", 0x2000 },     { "G_CULL_BOTH", 0x3000 },
    { "G_FOG", 0x10000 },          { "G_LIGHTING", 0x20000 },
    { "G_TEXTURE_GEN", 0x40000 },  { "G_TEXTURE_GEN_LINEAR", 0x80000 },
    { "G_CLIPPING", 0x800000 },
};

// Some fields are wider than one bit, so two names of one field merge into a third:
// G_AD_NOTPATTERN | G_AD_NOISE is 0x30, which is G_AD_DISABLE. Names with the value 0 add nothing
// and merely spell out a default. The render modes also reuse bits of the other groups:
// G_RM_AA_ZB_OPA_SURF (0x442078) already contains 0x40, the value of G_CD_BAYER, so one combined
// value cannot hold both kinds distinguishably. A render mode and its partner ending in 2 are
// meant to be ORed: 0x442078 | 0x112078 is 0x552078.
constexpr NamedValue kOtherModeFlags[] = {
    { "G_AD_PATTERN", 0 },
    { "G_AD_NOTPATTERN", 0x10 },
    { "G_AD_NOISE", 0x20 },
    { "G_AD_DISABLE", 0x30 },
    { "G_CD_MAGICSQ", 0 },
    { "G_CD_BAYER", 0x40 },
    { "G_CD_NOISE", 0x80 },
    { "G_CK_NONE", 0 },
    { "G_CK_KEY", 0x100 },
    { "G_TC_CONV", 0 },
    { "G_TC_FILTCONV", 0xA00 },
    { "G_TC_FILT", 0xC00 },
    { "G_TF_POINT", 0 },
    { "G_TF_BILERP", 0x2000 },
    { "G_TF_AVERAGE", 0x3000 },
    { "G_TL_TILE", 0 },
    { "G_TL_LOD", 0x10000 },
    { "G_TD_CLAMP", 0 },
    { "G_TD_SHARPEN", 0x20000 },
    { "G_TD_DETAIL", 0x40000 },
    { "G_TP_NONE", 0 },
    { "G_TP_PERSP", 0x80000 },
    { "G_CYC_1CYCLE", 0 },
    { "G_CYC_2CYCLE", 0x100000 },
    { "G_CYC_COPY", 0x200000 },
    { "G_CYC_FILL", 0x300000 },
    { "G_PM_NPRIMITIVE", 0 },
    { "G_PM_1PRIMITIVE", 0x800000 },
    { "G_ZS_PIXEL", 0 },
    { "G_ZS_PRIM", 0x4 },
    { "G_RM_FOG_SHADE_A", 0xC8000000 },
    { "G_RM_FOG_PRIM_A", 0xC4000000 },
    { "G_RM_PASS", 0x0C080000 },
    { "G_RM_AA_ZB_OPA_SURF", 0x442078 },
    { "G_RM_AA_ZB_OPA_SURF2", 0x112078 },
    { "G_RM_AA_ZB_XLU_SURF", 0x4049D8 },
    { "G_RM_AA_ZB_XLU_SURF2", 0x1049D8 },
    { "G_RM_AA_ZB_OPA_DECAL", 0x442D58 },
    { "G_RM_AA_ZB_OPA_DECAL2", 0x112D58 },
    { "G_RM_AA_ZB_XLU_DECAL", 0x404DD8 },
    { "G_RM_AA_ZB_XLU_DECAL2", 0x104DD8 },
    { "G_RM_AA_ZB_OPA_INTER", 0x442478 },
    { "G_RM_AA_ZB_OPA_INTER2", 0x112478 },
    { "G_RM_AA_ZB_XLU_INTER", 0x4045D8 },
    { "G_RM_AA_ZB_XLU_INTER2", 0x1045D8 },
    { "G_RM_AA_ZB_XLU_LINE", 0x407858 },
    { "G_RM_AA_ZB_XLU_LINE2", 0x107858 },
    { "G_RM_AA_ZB_DEC_LINE", 0x407F58 },
    { "G_RM_AA_ZB_DEC_LINE2", 0x107F58 },
    { "G_RM_AA_ZB_TEX_EDGE", 0x443078 },
    { "G_RM_AA_ZB_TEX_EDGE2", 0x113078 },
    { "G_RM_AA_ZB_TEX_INTER", 0x443478 },
    { "G_RM_AA_ZB_TEX_INTER2", 0x113478 },
    { "G_RM_AA_ZB_SUB_SURF", 0x442278 },
    { "G_RM_AA_ZB_SUB_SURF2", 0x112278 },
    { "G_RM_AA_ZB_PCL_SURF", 0x40007B },
    { "G_RM_AA_ZB_PCL_SURF2", 0x10007B },
    { "G_RM_AA_ZB_OPA_TERR", 0x402078 },
    { "G_RM_AA_ZB_OPA_TERR2", 0x102078 },
    { "G_RM_AA_ZB_TEX_TERR", 0x403078 },
    { "G_RM_AA_ZB_TEX_TERR2", 0x103078 },
    { "G_RM_AA_ZB_SUB_TERR", 0x402278 },
    { "G_RM_AA_ZB_SUB_TERR2", 0x102278 },
};

// Built before main runs and only read afterwards, by any loading thread.
const std::unordered_map<std::string, uint32_t> kRenderModes = {
    { "G_RM_NOOP", 0 },
    { "G_RM_PASS", 0x0C080000 },
    { "G_RM_FOG_SHADE_A", 0xC8000000 },
    { "G_RM_FOG_PRIM_A", 0xC4000000 },
    { "G_RM_ADD", 0x04484340 },
    { "G_RM_ADD2", 0x01124340 },
    { "G_RM_OPA_SURF", 0x0C084000 },
    { "G_RM_ZB_OPA_SURF", 0x442230 },
    { "G_RM_ZB_OPA_SURF2", 0x112230 },
    { "G_RM_ZB_OPA_DECAL", 0x442E10 },
    { "G_RM_ZB_OPA_DECAL2", 0x112E10 },
    { "G_RM_ZB_XLU_SURF", 0x404A50 },
    { "G_RM_ZB_XLU_SURF2", 0x104A50 },
    { "G_RM_ZB_XLU_DECAL", 0x404E50 },
    { "G_RM_ZB_XLU_DECAL2", 0x104E50 },
    { "G_RM_ZB_CLD_SURF", 0x404B50 },
    { "G_RM_ZB_CLD_SURF2", 0x104B50 },
    { "G_RM_AA_ZB_OPA_SURF", 0x442078 },
    { "G_RM_AA_ZB_OPA_SURF2", 0x112078 },
    { "G_RM_AA_ZB_OPA_DECAL", 0x442D58 },
    { "G_RM_AA_ZB_OPA_DECAL2", 0x112D58 },
    { "G_RM_AA_ZB_OPA_INTER", 0x442478 },
    { "G_RM_AA_ZB_OPA_INTER2", 0x112478 },
    { "G_RM_AA_ZB_TEX_EDGE", 0x443078 },
    { "G_RM_AA_ZB_TEX_EDGE2", 0x113078 },
    { "G_RM_AA_ZB_XLU_SURF", 0x4049D8 },
    { "G_RM_AA_ZB_XLU_SURF2", 0x1049D8 },
    { "G_RM_AA_ZB_XLU_DECAL", 0x404DD8 },
    { "G_RM_AA_ZB_XLU_DECAL2", 0x104DD8 },
    { "G_RM_AA_ZB_XLU_INTER", 0x4045D8 },
    { "G_RM_AA_ZB_XLU_INTER2", 0x1045D8 },
};

} // namespace

// The first match wins, so a duplicate name later in a table would have no effect. An empty table
// gives the fallback.
uint32_t LookUpName(std::span<const NamedValue> table, std::string_view name, uint32_t fallback) {
    for (const NamedValue& entry : table) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    // The fallback may equal a real entry, in which case the caller cannot see that the name was
    // unknown: with a fallback of 3, a misspelt pixel size reads as G_IM_SIZ_32b.
    return fallback;
}

std::span<const NamedValue> ImageFormatNames() {
    return kImageFormats;
}

std::span<const NamedValue> PixelSizeNames() {
    return kPixelSizes;
}

std::span<const NamedValue> MatrixParamNames() {
    return kMatrixParams;
}

std::span<const NamedValue> TextureLutNames() {
    return kTextureLuts;
}

std::span<const NamedValue> OtherModeCommandNames() {
    return kOtherModeCommands;
}

std::span<const NamedValue> TileModeNames() {
    return kTileModes;
}

std::span<const NamedValue> CombinerInputNames() {
    return kCombinerInputs;
}

std::span<const NamedValue> GeometryModeFlags() {
    return kGeometryModeFlags;
}

std::span<const NamedValue> OtherModeFlags() {
    return kOtherModeFlags;
}

// The map is keyed by std::string, so the view is copied into a temporary string for the search.
// The map is separate from kOtherModeFlags: a name added to one is not found through the other.
uint32_t RenderModeValue(std::string_view name) {
    const auto it = kRenderModes.find(std::string(name));
    // A miss looks the same as G_RM_NOOP, which is also 0.
    return it != kRenderModes.end() ? it->second : 0;
}

} // namespace Yarro
