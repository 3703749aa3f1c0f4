// Command handlers of the triangle stage: the triangle layouts of every dialect, the
// other-mode commands and the primitive depth. Mode changes are compared with what
// was sent at the next triangle, so none of them draws.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

namespace Yarro {

namespace {

Interpreter* Interp() {
    return Interpreter::GetInstance().get();
}

// Masking after the shift keeps seven bits, so the result is 0 to 127. With shift 17 the byte 0x0A
// at bits 16-23 yields 5, because bit 16 is dropped.
uint8_t Index7(uint64_t word, int shift) {
    return static_cast<uint8_t>((word >> shift) & 0x7F);
}

// Three 7-bit indices at bits 17-23, 9-15 and 1-7.
void Triangle7(Interpreter* interpreter, uint64_t word) {
    interpreter->GfxSpTri1(Index7(word, 17), Index7(word, 9), Index7(word, 1), false);
}

// Replaces length bits of the other mode from position on by bits.
void SetOtherModeField(uint32_t position, uint32_t length, uint64_t bits) {
    // The modulo keeps both shift counts below 64, even when the subtraction in a y3dex2 handler
    // wraps below zero. Length 2 at position 20 gives the mask 0x300000. The new bits are ORed in
    // unmasked, so callers pass them already shifted to their place.
    const uint64_t mask = ((uint64_t { 1 } << (length % 64)) - 1) << (position % 64);
    uint64_t& mode = Interp()->Qdp.OtherMode;
    mode = (mode & ~mask) | bits;
}

uint32_t Shift(const Gfx* cmd) {
    return static_cast<uint32_t>((cmd->w0 >> 8) & 0xFF);
}

uint32_t Length(const Gfx* cmd) {
    return static_cast<uint32_t>(cmd->w0 & 0xFF);
}

} // namespace

bool gfx_tri1_handler_y3d(Gfx**, Gfx* cmd) {
    const uint64_t w1 = cmd->w1;
    // This dialect stores each index multiplied by ten, one per byte: a byte of 30 names vertex 3.
    Interp()->GfxSpTri1(static_cast<uint8_t>(((w1 >> 16) & 0xFF) / 10), static_cast<uint8_t>(((w1 >> 8) & 0xFF) / 10),
                        static_cast<uint8_t>((w1 & 0xFF) / 10), false);
    return false;
}

bool gfx_tri1_handler_y3dex(Gfx**, Gfx* cmd) {
    Triangle7(Interp(), cmd->w1);
    return false;
}

bool gfx_tri1_handler_y3dex2(Gfx**, Gfx* cmd) {
    Triangle7(Interp(), cmd->w0);
    return false;
}

bool gfx_tri1_vrk_handler_custom(Gfx**, Gfx* cmd) {
    // The first index is the low byte of word 0, the others are bits 16-23 and 0-7 of word 1. The
    // casts keep all eight bits, so indices up to 255 pass.
    Interp()->GfxSpTri1(static_cast<uint8_t>(cmd->w0), static_cast<uint8_t>(cmd->w1 >> 16),
                        static_cast<uint8_t>(cmd->w1), false);
    return false;
}

bool gfx_tri2_handler(Gfx**, Gfx* cmd) {
    Interpreter* interpreter = Interp();
    Triangle7(interpreter, cmd->w0);
    Triangle7(interpreter, cmd->w1);
    return false;
}

bool gfx_quad_handler_y3dex(Gfx**, Gfx* cmd) {
    const uint64_t w1 = cmd->w1;
    const uint8_t a = Index7(w1, 25);
    const uint8_t b = Index7(w1, 17);
    const uint8_t c = Index7(w1, 9);
    const uint8_t d = Index7(w1, 1);
    Interpreter* interpreter = Interp();
    // Both triangles share the diagonal b-d and keep the winding of a, b, c, d.
    interpreter->GfxSpTri1(b, c, d, false);
    interpreter->GfxSpTri1(b, d, a, false);
    return false;
}

bool gfx_othermode_l_handler_y3d(Gfx**, Gfx* cmd) {
    SetOtherModeField(Shift(cmd), Length(cmd), cmd->w1);
    return false;
}

bool gfx_othermode_h_handler_y3d(Gfx**, Gfx* cmd) {
    SetOtherModeField(Shift(cmd) + 32, Length(cmd), cmd->w1 << 32);
    return false;
}

bool gfx_othermode_l_handler_y3dex2(Gfx**, Gfx* cmd) {
    // Here the length byte holds the length minus one, and the shift counts down from the top of
    // the word. Shift 10 with length byte 1 gives position 20 and length 2.
    SetOtherModeField(31 - Shift(cmd) - Length(cmd), Length(cmd) + 1, cmd->w1);
    return false;
}

bool gfx_othermode_h_handler_y3dex2(Gfx**, Gfx* cmd) {
    SetOtherModeField(63 - Shift(cmd) - Length(cmd), Length(cmd) + 1, cmd->w1 << 32);
    return false;
}

bool gfx_set_other_mode_handler_qdp(Gfx**, Gfx* cmd) {
    // The whole mode is replaced: 24 bits of word 0 land in bits 32-55, and bits 56-63 become
    // zero.
    Interp()->Qdp.OtherMode = (cmd->w0 & 0xFFFFFF) << 32 | (cmd->w1 & 0xFFFFFFFF);
    return false;
}

bool gfx_set_prim_depth_handler_qdp(Gfx**, Gfx* cmd) {
    Interp()->Qdp.PrimDepth = static_cast<uint16_t>((cmd->w1 >> 16) & 0x7FFF);
    return false;
}

} // namespace Yarro
