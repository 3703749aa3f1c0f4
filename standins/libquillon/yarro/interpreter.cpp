#include "yarro/ShaderIds.h"

namespace Yarro {

// No interpreter exists yet, so no custom shader is registered.
std::optional<std::string> gfx_get_custom_shader_name(int16_t) {
    return std::nullopt;
}

} // namespace Yarro
