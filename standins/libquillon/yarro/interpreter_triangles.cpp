// Stand-in for the triangle stage: nothing is drawn and render modes are not kept.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

namespace Yarro {

// The triangle and quad handlers share one result for the different microcodes: vertex indices go
// unread and the command pointer stays put.
bool gfx_tri1_handler_y3d(Gfx**, Gfx*) {
    return false;
}

bool gfx_tri1_handler_y3dex(Gfx**, Gfx*) {
    return false;
}

bool gfx_tri1_handler_y3dex2(Gfx**, Gfx*) {
    return false;
}

bool gfx_tri1_vrk_handler_custom(Gfx**, Gfx*) {
    return false;
}

bool gfx_tri2_handler(Gfx**, Gfx*) {
    return false;
}

bool gfx_quad_handler_y3dex(Gfx**, Gfx*) {
    return false;
}

// Mode bits are dropped in both the low and high halves, so later code can't rely on a mode set by
// these commands.
bool gfx_othermode_l_handler_y3d(Gfx**, Gfx*) {
    return false;
}

bool gfx_othermode_h_handler_y3d(Gfx**, Gfx*) {
    return false;
}

bool gfx_othermode_l_handler_y3dex2(Gfx**, Gfx*) {
    return false;
}

bool gfx_othermode_h_handler_y3dex2(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_other_mode_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_prim_depth_handler_qdp(Gfx**, Gfx*) {
    return false;
}

// Nothing is batched by the handlers above, so there is nothing to send.
void Interpreter::Flush() {}

} // namespace Yarro
