// Stand-in for rectangles and backgrounds: nothing is drawn; a longer command only
// consumes its slots.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

namespace Yarro {

bool gfx_tex_rect_handler_qdp(Gfx** cmd0, Gfx*) {
    *cmd0 += 2;
    return false;
}

bool gfx_tex_rect_wide_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 2;
    return false;
}

bool gfx_fill_rect_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_fill_wide_rect_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 1;
    return false;
}

bool gfx_image_rect_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 2;
    return false;
}

bool gfx_obj_rectangle_handler_sprite(Gfx**, Gfx*) {
    return false;
}

bool gfx_bg_1cyc_handler_sprite(Gfx**, Gfx*) {
    return false;
}

bool gfx_bg_copy_handler_sprite(Gfx**, Gfx*) {
    return false;
}

} // namespace Yarro
