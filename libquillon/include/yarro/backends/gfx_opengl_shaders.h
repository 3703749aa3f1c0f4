#pragma once
// GLSL sources for the OpenGL back-end, generated from the template
// "shaders/opengl/default.shader.glsl" (or a custom shader's name followed by
// ".glsl"), which yields the fragment shader with VERTEX_SHADER 0 and the vertex
// shader with VERTEX_SHADER 1. Main thread only: the vertex float count is process-wide.
#include "tamsel/Engine.h"
#include "yarro/ShaderIds.h"
#include "yarro/backends/gfx_rendering_api.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Yarro {

// The fragment template's context (49 entries). Its array views read features in
// place, so the record must outlive the context.
tamsel::Context MakeFragmentShaderContext(const CCFeatures& features, FilteringMode filter, bool srgbMode);
// The vertex template's context (12 entries), likewise over features.
tamsel::Context MakeVertexShaderContext(const CCFeatures& features);

// The fragment shader for features under the back-end's filter mode and sRGB switch;
// nothing when no template could be processed (logged).
std::optional<std::string> BuildFsShader(const CCFeatures& features, FilteringMode filter, bool srgbMode);
// The vertex shader for features; the template's vertex size is then GetVsShaderFloatCount.
std::optional<std::string> BuildVsShader(const CCFeatures& features);
// The same with the custom shader's name given and the templates read with reader;
// read, when given, gets the paths read (ProcessShaderTemplate).
std::optional<std::string> BuildFsShader(const CCFeatures& features, FilteringMode filter, bool srgbMode,
                                         const std::optional<std::string>& customName, tamsel::IncludeLoader reader,
                                         std::vector<std::string>* read = nullptr);
std::optional<std::string> BuildVsShader(const CCFeatures& features, const std::optional<std::string>& customName,
                                         tamsel::IncludeLoader reader, std::vector<std::string>* read = nullptr);
// Both stages from the text of the template at path, read already, its includes read
// through the resources, and the floats per vertex its vertex stage declares; nothing,
// with error saying why, when it does not process. Logs nothing.
struct GlslStages {
    std::string fragment;
    std::string vertex;
    int32_t floats = 0;
};
std::optional<GlslStages> BuildShadersFromText(const CCFeatures& features, FilteringMode filter, bool srgbMode,
                                               const std::string& path, const std::string& text, std::string& error);
// Floats per vertex in the layout the last vertex template declared (4 for the
// position plus every "update_floats" call).
int32_t GetVsShaderFloatCount();

} // namespace Yarro
