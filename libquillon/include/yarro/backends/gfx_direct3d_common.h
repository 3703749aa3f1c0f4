#pragma once
// HLSL sources for the Direct3D back-end, generated from the template
// "shaders/directx/default.shader.hlsl" (or a custom shader's name followed by
// ".hlsl"). One source holds the vertex shader "VSMain" and, after it, the pixel
// shader "PSMain". Main thread only: the vertex float count is process-wide.
#include "tamsel/Engine.h"
#include "yarro/ShaderIds.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Yarro {

// The template's context (41 entries). Its array views read features in place, so
// the record must outlive the context.
tamsel::Context MakeDirectXShaderContext(const CCFeatures& features, bool withRootSignature, bool threePointFiltering,
                                         bool useSrgb);

// The HLSL source for features; numFloats receives the floats per vertex of the
// layout the template declared (4 for the position plus every "update_floats" call).
// Nothing when no template could be processed (logged).
std::optional<std::string> gfx_direct3d_common_build_shader(size_t& numFloats, const CCFeatures& features,
                                                            bool withRootSignature, bool threePointFiltering,
                                                            bool useSrgb);
// The same with the custom shader's name given and the templates read with reader;
// read, when given, gets the paths read (ProcessShaderTemplate).
std::optional<std::string> gfx_direct3d_common_build_shader(size_t& numFloats, const CCFeatures& features,
                                                            bool withRootSignature, bool threePointFiltering,
                                                            bool useSrgb, const std::optional<std::string>& customName,
                                                            tamsel::IncludeLoader reader,
                                                            std::vector<std::string>* read = nullptr);
// The source from the text of the template at path, read already, its includes read
// through the resources; nothing, with error saying why, when it does not process.
// Logs nothing.
std::optional<std::string> gfx_direct3d_common_build_shader_from_text(size_t& numFloats, const CCFeatures& features,
                                                                      bool threePointFiltering, bool useSrgb,
                                                                      const std::string& path, const std::string& text,
                                                                      std::string& error);

} // namespace Yarro
