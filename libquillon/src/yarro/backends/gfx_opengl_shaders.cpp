/*
 * Fills in the shader templates that yield GLSL fragment and vertex source for a given CCFeatures.
 * Each build gathers named values and callbacks into a template context, then runs a template
 * through it, either the stock one, a custom one found by name, or text passed in. The two
 * contexts differ in VERTEX_SHADER, so a single text can hold both stages. Vertex builds share
 * sVertexFloatCount, so its value must be read before the next vertex build replaces it.
 */
#include "yarro/backends/gfx_opengl_shaders.h"

#include "yarro/backends/gfx_shader_context.h"
#include "yarro/backends/gfx_shader_formula.h"
#include "yarro/backends/gfx_shader_template.h"

namespace Yarro {

namespace {

// Floats per vertex of the last vertex template processed.
int32_t sVertexFloatCount = 4;

// Registered under update_floats in the vertex context only, so a template can change the float
// count while it is being processed. The engine argument is not needed.
tamsel::Value* UpdateVertexFloats(tamsel::Engine*, std::span<tamsel::Value* const> arguments) {
    return UpdateFloats(sVertexFloatCount, arguments);
}

} // namespace

tamsel::Context MakeFragmentShaderContext(const CCFeatures& features, FilteringMode filter, bool srgbMode) {
    std::vector<tamsel::ContextEntry> entries;
    entries.emplace_back("VERTEX_SHADER", 0);
    AppendFeatureEntries(entries, features);
    entries.emplace_back("FILTER_THREE_POINT", static_cast<int32_t>(FILTER_THREE_POINT));
    entries.emplace_back("FILTER_LINEAR", static_cast<int32_t>(FILTER_LINEAR));
    entries.emplace_back("FILTER_NONE", static_cast<int32_t>(FILTER_NONE));
    entries.emplace_back("srgb_mode", srgbMode);
    AppendShaderInputEntries(entries);
    // The comparison is done here, so this entry is true for FILTER_THREE_POINT and false for both
    // other modes.
    entries.emplace_back("o_three_point_filtering", filter == FILTER_THREE_POINT);
    entries.emplace_back("append_formula", &AppendFormulaGLSL);
    entries.emplace_back("GLSL_VERSION", "#version 130");
    entries.emplace_back("attr", "varying");
    entries.emplace_back("opengles", 0);
    entries.emplace_back("core_opengl", 0);
    entries.emplace_back("texture", "texture2D");
    entries.emplace_back("vOutColor", "gl_FragColor");
    return tamsel::MakeContext(entries);
}

tamsel::Context MakeVertexShaderContext(const CCFeatures& features) {
    std::vector<tamsel::ContextEntry> entries;
    entries.emplace_back("VERTEX_SHADER", 1);
    entries.emplace_back("o_textures", tamsel::BoolArray { features.UsedTextures, { 2 } });
    // The 2 by 2 array is passed as a pointer to its first element plus its dimensions. Rows are
    // contiguous, so entry [1][0] is the third value, at offset 2.
    entries.emplace_back("o_clamp", tamsel::BoolArray { &features.Clamp[0][0], { 2, 2 } });
    entries.emplace_back("o_fog", features.OptFog);
    entries.emplace_back("o_grayscale", features.OptGrayscale);
    entries.emplace_back("o_alpha", features.OptAlpha);
    entries.emplace_back("o_inputs", features.NumInputs);
    entries.emplace_back("update_floats", &UpdateVertexFloats);
    entries.emplace_back("GLSL_VERSION", "#version 110");
    entries.emplace_back("attr", "attribute");
    entries.emplace_back("out", "varying");
    entries.emplace_back("opengles", 0);
    return tamsel::MakeContext(entries);
}

std::optional<std::string> BuildFsShader(const CCFeatures& features, FilteringMode filter, bool srgbMode,
                                         const std::optional<std::string>& customName, tamsel::IncludeLoader reader,
                                         std::vector<std::string>* read) {
    // The null pointer stands where the vertex build passes its counter: a fragment template has
    // no update_floats and leaves the vertex count alone.
    return ProcessShaderTemplate(MakeFragmentShaderContext(features, filter, srgbMode), kFragmentShaderTemplate,
                                 customName, reader, nullptr, read);
}

std::optional<std::string> BuildVsShader(const CCFeatures& features, const std::optional<std::string>& customName,
                                         tamsel::IncludeLoader reader, std::vector<std::string>* read) {
    return ProcessShaderTemplate(MakeVertexShaderContext(features), kVertexShaderTemplate, customName, reader,
                                 &sVertexFloatCount, read);
}

// Shorthand for the overload above, with the custom name looked up from the shader id and the
// standard include loader.
std::optional<std::string> BuildFsShader(const CCFeatures& features, FilteringMode filter, bool srgbMode) {
    return BuildFsShader(features, filter, srgbMode, gfx_get_custom_shader_name(features.ShaderId), &LoadShaderInclude);
}

std::optional<std::string> BuildVsShader(const CCFeatures& features) {
    return BuildVsShader(features, gfx_get_custom_shader_name(features.ShaderId), &LoadShaderInclude);
}

std::optional<GlslStages> BuildShadersFromText(const CCFeatures& features, FilteringMode filter, bool srgbMode,
                                               const std::string& path, const std::string& text, std::string& error) {
    auto fragment = ProcessShaderTemplateText(MakeFragmentShaderContext(features, filter, srgbMode), path, text,
                                              &LoadShaderInclude, nullptr, error);
    // The same text is run again as a vertex shader, but only if the fragment stage succeeded. A
    // fragment failure therefore keeps its own error message and gives an empty vertex result, so
    // the single test below covers both stages.
    auto vertex = fragment.has_value() ? ProcessShaderTemplateText(MakeVertexShaderContext(features), path, text,
                                                                   &LoadShaderInclude, &sVertexFloatCount, error)
                                       : std::nullopt;
    if (!vertex.has_value()) {
        return std::nullopt;
    }
    // The count is copied into the result here, so later vertex builds cannot change it for this
    // pair.
    return GlslStages { std::move(*fragment), std::move(*vertex), sVertexFloatCount };
}

int32_t GetVsShaderFloatCount() {
    return sVertexFloatCount;
}

} // namespace Yarro
