// Commands that set the colour registers and the combine mode. None of them draws:
// triangles read the registers when they are appended, so a change applies from the
// next triangle on.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

namespace Yarro {

namespace {

QdpState& Qdp() {
    return Interpreter::GetInstance()->Qdp;
}

uint64_t Bits(uint64_t word, int low, int count) {
    return (word >> low) & ((1ull << count) - 1);
}

// Word 1's colour: red in bits 24-31 down to alpha in bits 0-7.
RGBA ColorOf(uint64_t word) {
    return { static_cast<uint8_t>(word >> 24), static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8),
             static_cast<uint8_t>(word) };
}

int16_t SignExtend9(uint64_t value) {
    const auto bits = static_cast<int16_t>(value & 0x1FF);
    return static_cast<int16_t>(bits >= 0x100 ? bits - 0x200 : bits);
}

// Moves a selector from its place in the command words to its place in the combine mode.
uint64_t Field(uint64_t word, int low, int count, int destination) {
    return Bits(word, low, count) << destination;
}

} // namespace

bool gfx_set_combine_handler_qdp(Gfx**, Gfx* cmd) {
    const uint64_t w0 = cmd->w0;
    const uint64_t w1 = cmd->w1;
    Qdp().CombineMode =
        // Cycle 0.
        Field(w0, 20, 4, 0) | Field(w1, 28, 4, 4) | Field(w0, 15, 5, 8) | Field(w1, 15, 3, 13) |
        Field(w0, 12, 3, 16) | Field(w1, 12, 3, 19) | Field(w0, 9, 3, 22) | Field(w1, 9, 3, 25) |
        // Cycle 1.
        Field(w0, 5, 4, 28) | Field(w1, 24, 4, 32) | Field(w0, 0, 5, 36) | Field(w1, 6, 3, 41) |
        Field(w1, 21, 3, 44) | Field(w1, 3, 3, 47) | Field(w1, 18, 3, 50) | Field(w1, 0, 3, 53);
    return false;
}

bool gfx_set_env_color_handler_qdp(Gfx**, Gfx* cmd) {
    Qdp().EnvColor = ColorOf(cmd->w1);
    return false;
}

bool gfx_set_prim_color_handler_qdp(Gfx**, Gfx* cmd) {
    QdpState& qdp = Qdp();
    qdp.PrimColor = ColorOf(cmd->w1);
    qdp.PrimMinLevel = static_cast<uint8_t>(cmd->w0 >> 8);
    qdp.PrimLodFraction = static_cast<uint8_t>(cmd->w0);
    return false;
}

bool gfx_set_fog_color_handler_qdp(Gfx**, Gfx* cmd) {
    Qdp().FogColor = ColorOf(cmd->w1);
    return false;
}

bool gfx_set_blend_color_handler_qdp(Gfx**, Gfx* cmd) {
    Qdp().BlendColor = ColorOf(cmd->w1);
    return false;
}

// The fill colour is a 5-5-5-1 pixel in the low 16 bits.
bool gfx_set_fill_color_handler_qdp(Gfx**, Gfx* cmd) {
    const auto pixel = static_cast<uint32_t>(cmd->w1 & 0xFFFF);
    Qdp().FillColor = { static_cast<uint8_t>((pixel >> 11) * 255 / 31),
                        static_cast<uint8_t>(((pixel >> 6) & 31) * 255 / 31),
                        static_cast<uint8_t>(((pixel >> 1) & 31) * 255 / 31),
                        static_cast<uint8_t>((pixel & 1) != 0 ? 255 : 0) };
    return false;
}

// The key widths are not kept.
bool gfx_set_key_r_handler_qdp(Gfx**, Gfx* cmd) {
    QdpState& qdp = Qdp();
    qdp.KeyCenter.r = static_cast<uint8_t>(cmd->w1 >> 8);
    qdp.KeyScale.r = static_cast<uint8_t>(cmd->w1);
    return false;
}

bool gfx_set_key_gb_handler_qdp(Gfx**, Gfx* cmd) {
    QdpState& qdp = Qdp();
    qdp.KeyCenter.g = static_cast<uint8_t>(cmd->w1 >> 24);
    qdp.KeyScale.g = static_cast<uint8_t>(cmd->w1 >> 16);
    qdp.KeyCenter.b = static_cast<uint8_t>(cmd->w1 >> 8);
    qdp.KeyScale.b = static_cast<uint8_t>(cmd->w1);
    return false;
}

bool gfx_set_convert_handler_qdp(Gfx**, Gfx* cmd) {
    const uint64_t w0 = cmd->w0;
    const uint64_t w1 = cmd->w1;
    int16_t* k = Qdp().ConvertK;
    k[0] = SignExtend9(Bits(w0, 13, 9));
    k[1] = SignExtend9(Bits(w0, 4, 9));
    k[2] = SignExtend9(Bits(w0, 0, 4) << 5 | Bits(w1, 27, 5));
    k[3] = SignExtend9(Bits(w1, 18, 9));
    k[4] = SignExtend9(Bits(w1, 9, 9));
    k[5] = SignExtend9(Bits(w1, 0, 9));
    return false;
}

bool gfx_set_grayscale_handler_custom(Gfx**, Gfx* cmd) {
    Qdp().GrayscaleEnabled = cmd->w1 != 0;
    return false;
}

bool gfx_set_intensity_handler_custom(Gfx**, Gfx* cmd) {
    Qdp().GrayscaleColor = ColorOf(cmd->w1);
    return false;
}

} // namespace Yarro
