// Stand-in for the display-list interpreter: nothing is drawn and no custom shader is
// registered.
#include "yarro/interpreter.h"

#include "yarro/ShaderIds.h"

namespace Yarro {

Interpreter::Interpreter() = default;

Interpreter::~Interpreter() = default;

void Interpreter::StartFrame() {}

void Interpreter::Run(Gfx*, const MtxReplacementMap*) {}

void Interpreter::EndFrame() {}

GfxRenderingAPI* Interpreter::GetCurrentRenderingAPI() {
    return nullptr;
}

void gfx_texture_cache_clear() {}

std::optional<std::string> gfx_get_custom_shader_name(int16_t) {
    return std::nullopt;
}

} // namespace Yarro
