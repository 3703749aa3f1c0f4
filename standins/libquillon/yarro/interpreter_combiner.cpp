// Stand-in for the colour registers and the combiner: no colour, combiner or custom
// shader is kept.
#include "yarro/ShaderIds.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

namespace Yarro {

// The handlers here leave the command pointer where it is, so they consume no slot beyond the
// command's own, and they neither read the command nor keep its values.
bool gfx_set_combine_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_fill_color_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_fog_color_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_blend_color_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_prim_color_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_env_color_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_key_gb_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_key_r_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_convert_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_grayscale_handler_custom(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_intensity_handler_custom(Gfx**, Gfx*) {
    return false;
}

// Push and pop both do nothing, so an unbalanced pair in a command list has no effect and no stack
// can overflow or run empty.
bool gfx_push_shader_handler_custom(Gfx**, Gfx*) {
    return false;
}

bool gfx_pop_shader_handler_custom(Gfx**, Gfx*) {
    return false;
}

void Interpreter::ClearColorCombiners() {}

void Interpreter::ClearCustomShaderStack() {}

// An empty optional, not an empty string, tells the caller that the id has no shader, whatever id
// is asked for.
std::optional<std::string> gfx_get_custom_shader_name(int16_t) {
    return std::nullopt;
}

} // namespace Yarro
