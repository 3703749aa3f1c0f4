#pragma once
// Turns a shader template into shader source: picks the template (a custom shader's
// or the default one), reads it from the resources and runs the template processor
// over a context the back-end built. A template that is missing or fails never ends
// the program: the failure is logged with the template's path, a custom template
// falls back on the default one, and a default one that fails gives no source.
#include "tamsel/Engine.h"
#include "yarro/ShaderIds.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Corran {
class Archive;
}

namespace Yarro {

// The resource type of shader templates, "SHAD".
constexpr uint32_t kShaderResourceType = 0x53484144;

// One kind of generated shader: the default template it falls back on and how its
// failures are named in the log.
struct ShaderTemplateKind {
    // "fragment", "vertex" or "directx".
    const char* name;
    const char* defaultPath;
    // Appended to a custom shader's resource name: ".glsl" or ".hlsl".
    const char* extension;
};

inline constexpr ShaderTemplateKind kFragmentShaderTemplate { "fragment", "shaders/opengl/default.shader.glsl",
                                                              ".glsl" };
inline constexpr ShaderTemplateKind kVertexShaderTemplate { "vertex", "shaders/opengl/default.shader.glsl", ".glsl" };
inline constexpr ShaderTemplateKind kDirectXShaderTemplate { "directx", "shaders/directx/default.shader.hlsl",
                                                             ".hlsl" };

// The text of the shader template resource at path (up to its first NUL byte), read
// through the framework context's resource manager; nothing when there is no
// manager or no archive holds it. The include loader of every shader template.
std::optional<std::string> LoadShaderInclude(const std::string& path);
// The same from the first archive mounted that holds path (the framework's own
// templates, mounted before any that override them), read past the resource cache.
std::optional<std::string> LoadFrameworkShaderInclude(const std::string& path);
// The text of the shader template at path in archive itself, past the resource cache.
std::optional<std::string> LoadShaderTextFrom(Corran::Archive& archive, const std::string& path);

// Processes the template for customName (its resource name followed by the kind's
// extension) or, without a name, the kind's default template, against a copy of
// context. Templates and their includes are read with reader. A template fails when
// the processor refuses it or its source is past the driver's budget
// (gfx_shader_budget.h). A custom template that is missing or fails is logged and the
// default one is processed instead;
// nothing comes back when the default one is missing or fails as well (also
// logged). floatCounter, when given, is set to 4 (the position) before each try. read,
// when given, gets the paths the reader was asked for in the try that gave the source:
// the template's, then its includes'.
std::optional<std::string> ProcessShaderTemplate(const tamsel::Context& context, const ShaderTemplateKind& kind,
                                                 const std::optional<std::string>& customName,
                                                 tamsel::IncludeLoader reader, int32_t* floatCounter,
                                                 std::vector<std::string>* read = nullptr);
// Processes the text of the template at path, read already, and measures its source as
// ProcessShaderTemplate does; nothing, with error saying why, when it fails. Logs
// nothing.
std::optional<std::string> ProcessShaderTemplateText(const tamsel::Context& context, const std::string& path,
                                                     const std::string& text, tamsel::IncludeLoader reader,
                                                     int32_t* floatCounter, std::string& error);

// Host function "update_floats" of a builder: (integer n) adds n to counter and
// yields no value; any other argument raises std::bad_variant_access.
tamsel::Value* UpdateFloats(int32_t& counter, std::span<tamsel::Value* const> arguments);

// Floats per vertex that the interpreter writes for a program of features: the
// position, then per used texture its coordinates and clamp flags, fog, grayscale and
// the combiner inputs. A program whose template declares another size is refused.
int32_t ExpectedVertexFloats(const CCFeatures& features);

} // namespace Yarro
