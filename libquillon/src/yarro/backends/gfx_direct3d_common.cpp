/*
 * Builds HLSL source from a shader template by handing it a context of feature flags, options and
 * two helper functions. While a template is processed, update_floats can change a counter shared
 * by the whole file, and each build function hands that counter back through numFloats before it
 * returns. The next build uses the same counter, so builds have to run one after another.
 */
#include "yarro/backends/gfx_direct3d_common.h"

#include "yarro/backends/gfx_shader_context.h"
#include "yarro/backends/gfx_shader_formula.h"
#include "yarro/backends/gfx_shader_template.h"

namespace Yarro {

namespace {

// Floats per vertex of the last template processed.
int32_t sDirectXFloatCount = 4;

tamsel::Value* UpdateDirectXFloats(tamsel::Engine*, std::span<tamsel::Value* const> arguments) {
    return UpdateFloats(sDirectXFloatCount, arguments);
}

// A template that declares a negative size declares nothing.
size_t DeclaredFloats() {
    // Without the sign check, -1 would turn into the largest size_t value.
    return sDirectXFloatCount > 0 ? static_cast<size_t>(sDirectXFloatCount) : 0;
}

} // namespace

// Each string is the name under which a template reaches the value, so renaming one here breaks
// the templates that use it.
tamsel::Context MakeDirectXShaderContext(const CCFeatures& features, bool withRootSignature, bool threePointFiltering,
                                         bool useSrgb) {
    std::vector<tamsel::ContextEntry> entries;
    AppendShaderInputEntries(entries);
    AppendFeatureEntries(entries, features);
    entries.emplace_back("o_root_signature", withRootSignature);
    entries.emplace_back("o_three_point_filtering", threePointFiltering);
    entries.emplace_back("srgb_mode", useSrgb);
    entries.emplace_back("append_formula", &AppendFormulaHLSL);
    entries.emplace_back("update_floats", &UpdateDirectXFloats);
    return tamsel::MakeContext(entries);
}

std::optional<std::string> gfx_direct3d_common_build_shader(size_t& numFloats, const CCFeatures& features,
                                                            bool withRootSignature, bool threePointFiltering,
                                                            bool useSrgb, const std::optional<std::string>& customName,
                                                            tamsel::IncludeLoader reader,
                                                            std::vector<std::string>* read) {
    auto source =
        ProcessShaderTemplate(MakeDirectXShaderContext(features, withRootSignature, threePointFiltering, useSrgb),
                              kDirectXShaderTemplate, customName, reader, &sDirectXFloatCount, read);
    // Has to follow the processing, which is what settles the counter. It is set even when source
    // holds no string.
    numFloats = DeclaredFloats();
    return source;
}

std::optional<std::string> gfx_direct3d_common_build_shader_from_text(size_t& numFloats, const CCFeatures& features,
                                                                      bool threePointFiltering, bool useSrgb,
                                                                      const std::string& path, const std::string& text,
                                                                      std::string& error) {
    // Text given by the caller takes the place of the built-in template, and the root signature
    // option is fixed to false on this path.
    auto source = ProcessShaderTemplateText(MakeDirectXShaderContext(features, false, threePointFiltering, useSrgb),
                                            path, text, &LoadShaderInclude, &sDirectXFloatCount, error);
    numFloats = DeclaredFloats();
    return source;
}

// Picks the custom shader name by features.ShaderId and resolves includes with LoadShaderInclude;
// read keeps its default value.
std::optional<std::string> gfx_direct3d_common_build_shader(size_t& numFloats, const CCFeatures& features,
                                                            bool withRootSignature, bool threePointFiltering,
                                                            bool useSrgb) {
    return gfx_direct3d_common_build_shader(numFloats, features, withRootSignature, threePointFiltering, useSrgb,
                                            gfx_get_custom_shader_name(features.ShaderId), &LoadShaderInclude);
}

} // namespace Yarro
