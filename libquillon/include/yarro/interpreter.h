#pragma once
// The display-list interpreter: runs the console's display lists into draw calls of
// a rendering back-end. One interpreter exists; the game window owns it. Main thread.
#include "yarro/Gfx.h"

#include <cstdint>
#include <unordered_map>

namespace Yarro {

class GfxRenderingAPI;

// Matrices that stand in for a display list's own during one run, keyed by the
// address of the matrix the list names.
using MtxReplacementMap = std::unordered_map<const Mtx*, MtxF>;

class Interpreter {
  public:
    Interpreter();
    virtual ~Interpreter();

    // Per-frame set-up of sizes and framebuffers.
    virtual void StartFrame();
    // Runs one display list to its end; a matrix whose address is a key of
    // replacements is replaced by the mapped matrix. replacements may be null.
    virtual void Run(Gfx* commands, const MtxReplacementMap* replacements);
    // Ends the frame and presents it.
    virtual void EndFrame();
    // The rendering back-end; null before the window has opened.
    virtual GfxRenderingAPI* GetCurrentRenderingAPI();

    // The sub-frame being drawn of the current game frame: commands meant for one
    // sub-frame act only when their number equals it. The frame presenter sets it.
    uint32_t CurrentInterpIndex = 0;
    // Texture handle of the finished game picture shown by the GUI; 0 for none.
    uintptr_t GameFramebufferTexture = 0;
};

// Empties the converted-texture cache of the interpreter, if one exists.
void gfx_texture_cache_clear();

} // namespace Yarro
