// Stand-in for the converted-texture cache: it holds nothing.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

namespace Yarro {

bool gfx_invalidate_tex_cache_handler_custom(Gfx**, Gfx*) {
    return false;
}

bool gfx_register_blended_texture_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 1;
    return false;
}

void Interpreter::TextureCacheClear() {}

void Interpreter::ReserveTextureCache(size_t) {}

void gfx_texture_cache_clear() {}

} // namespace Yarro
