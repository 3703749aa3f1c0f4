#pragma once
// The name tables of XML display lists: each turns the text of a name attribute
// into the value it stands for, matching whole names case-sensitively.
#include <cstdint>
#include <span>
#include <string_view>

namespace Yarro {

struct NamedValue {
    std::string_view Name;
    uint32_t Value;
};

// The value of name in table, or fallback when the table does not hold it.
uint32_t LookUpName(std::span<const NamedValue> table, std::string_view name, uint32_t fallback);

// Image formats ("G_IM_FMT_CI" is 2); unknown names are 0.
std::span<const NamedValue> ImageFormatNames();
// Pixel sizes ("G_IM_SIZ_16b" is 2); unknown names are 3.
std::span<const NamedValue> PixelSizeNames();
// Matrix parameters ("G_MTX_PUSH" is 4); unknown names are 0.
std::span<const NamedValue> MatrixParamNames();
// Texture look-up table modes ("G_TT_RGBA16" is 0x8000); unknown names are 0.
std::span<const NamedValue> TextureLutNames();
// The two other-mode commands ("G_SETOTHERMODE_H" is 0xBA); unknown names are 0.
std::span<const NamedValue> OtherModeCommandNames();
// Texture clamp and mirror modes ("G_TX_CLAMP" is 2); unknown names are 0.
std::span<const NamedValue> TileModeNames();
// Combiner inputs in table order ("G_CCMUX_TEXEL0" is 1); unknown names are 6.
std::span<const NamedValue> CombinerInputNames();

// Flag tables: an element ORs the values of the flags it carries as attributes.
std::span<const NamedValue> GeometryModeFlags();
std::span<const NamedValue> OtherModeFlags();

// The render-mode value of name; 0 for a name the table does not hold.
uint32_t RenderModeValue(std::string_view name);

} // namespace Yarro
