// Stand-in for the display-list interpreter: nothing is drawn.
#include "yarro/interpreter.h"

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

} // namespace Yarro
