#pragma once
// Context entries that the OpenGL fragment and the Direct3D templates share.
#include "tamsel/Value.h"
#include "yarro/ShaderIds.h"

#include <vector>

namespace Yarro {

// "o_c", the ten option flags "o_alpha" .. "o_mip_lod", "o_textures", "o_masks",
// "o_blend", "o_clamp", "o_inputs", "o_do_mix", "o_do_single", "o_do_multiply" and
// "o_color_alpha_same"; the array views read features in place.
void AppendFeatureEntries(std::vector<tamsel::ContextEntry>& entries, const CCFeatures& features);
// "SHADER_0" .. "SHADER_LOD_FRAC" with their codes 0 .. 15.
void AppendShaderInputEntries(std::vector<tamsel::ContextEntry>& entries);

} // namespace Yarro
