// Stand-in for texture images, tiles and loads: no state is kept; a longer command
// only consumes its slots.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

namespace Yarro {

// A command that fits its own slot leaves the pointer alone; the image address in it is never
// read.
bool gfx_set_timg_handler_qdp(Gfx**, Gfx*) {
    return false;
}

// One further slot belongs to this command; without the step its data would be read as the next
// command.
bool gfx_set_timg_vrk_hash_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 1;
    return false;
}

bool gfx_set_timg_vrk_filepath_handler_custom(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_timg_fb_handler_custom(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_tile_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_tile_size_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_set_tile_size_interp_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 2;
    return false;
}

// The longest command here, with four slots after its own: if it sits at slot 10, the pointer
// moves on to slot 14, the last of its data.
bool gfx_set_tile_size_lerp_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 4;
    return false;
}

bool gfx_set_target_interp_index_handler_custom(Gfx**, Gfx*) {
    return false;
}

bool gfx_load_tlut_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_load_block_handler_qdp(Gfx**, Gfx*) {
    return false;
}

bool gfx_load_block_wide_handler_custom(Gfx** cmd0, Gfx*) {
    *cmd0 += 1;
    return false;
}

bool gfx_load_tile_handler_qdp(Gfx**, Gfx*) {
    return false;
}

void Interpreter::ImportTexture(int, int, bool, uint32_t) {}

void Interpreter::ImportTextureMask(int, int) {}

// Null for any address, as no load is recorded by the handlers above; a caller must test it before
// reading the record.
const TmemLoadRecord* Interpreter::FindTmemLoad(uint16_t) const {
    return nullptr;
}

void Interpreter::ReleaseTmemTextures() {}

void Interpreter::ClearTexturePathCache() {}

} // namespace Yarro
