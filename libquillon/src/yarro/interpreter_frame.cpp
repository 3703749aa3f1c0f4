// The frame lifecycle: sizes and framebuffers at the start of a frame, the set-up and
// finish around a run of a display list (or a frame without one), and the present.
#include "yarro/debug/GfxDebugger.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/backends/gfx_window_backend.h"

#include <cmath>

namespace Yarro {

namespace {

// size x render / (native rounded down to even), rounded to nearest; 0 becomes 1.
uint32_t ScaleFramebufferEdge(uint32_t size, uint32_t render, uint32_t native) {
    // A native size of 0 or 1 rounds down to 0 and would divide by zero, so the size is then kept
    // unscaled. Otherwise, 64 at render 1080 and native 240 gives 288, and native 241 gives the
    // same.
    const uint32_t evenNative = 2 * (native >> 1);
    if (evenNative == 0) {
        return size != 0 ? size : 1;
    }
    // Converting to double before multiplying avoids overflow in 32 bits.
    const double scaled = std::round(static_cast<double>(size) * render / evenNative);
    return scaled < 1.0 ? 1 : static_cast<uint32_t>(scaled);
}

} // namespace

// Always scales from the requested size, so rounding does not build up over repeated window
// changes. The backend is called only for sizes that really change.
void Interpreter::ApplyFramebufferSizes() {
    for (auto& [id, fb] : Framebuffers) {
        uint32_t width = fb.RequestedWidth;
        uint32_t height = fb.RequestedHeight;
        if (fb.ResizeWithWindow) {
            width = ScaleFramebufferEdge(width, CurDimensions.Width, fb.NativeWidth);
            height = ScaleFramebufferEdge(height, CurDimensions.Height, fb.NativeHeight);
        }
        if (width != fb.AppliedWidth || height != fb.AppliedHeight) {
            RenderingApi->UpdateFramebufferParameters(id, width, height, 1, true, true, true, true);
            fb.AppliedWidth = width;
            fb.AppliedHeight = height;
        }
    }
}

int Interpreter::CreateFrameBuffer(uint32_t width, uint32_t height, uint32_t nativeWidth, uint32_t nativeHeight,
                                   bool resize, bool noAspectCorrection) {
    uint32_t appliedWidth = width;
    uint32_t appliedHeight = height;
    if (resize) {
        appliedWidth = ScaleFramebufferEdge(width, CurDimensions.Width, nativeWidth);
        appliedHeight = ScaleFramebufferEdge(height, CurDimensions.Height, nativeHeight);
    }
    int id = 0;
    // Released ids are reused, the latest first, before the backend is asked for a new
    // framebuffer.
    if (!ReleasedFramebuffers.empty()) {
        id = ReleasedFramebuffers.back();
        ReleasedFramebuffers.pop_back();
    } else {
        id = RenderingApi->CreateFramebuffer();
    }
    RenderingApi->UpdateFramebufferParameters(id, appliedWidth, appliedHeight, 1, true, true, true, true);
    Framebuffers.insert_or_assign(id, FramebufferRecord { width, height, appliedWidth, appliedHeight, nativeWidth,
                                                          nativeHeight, resize, noAspectCorrection });
    return id;
}

void Interpreter::ReleaseFrameBuffer(int fbId) {
    const auto it = Framebuffers.find(fbId);
    // Unknown ids and the interpreter's own two framebuffers are left alone.
    if (it == Framebuffers.end() || fbId == GameFramebufferId || fbId == MsaaResolveFramebufferId) {
        return;
    }
    // The pointer refers into the map and would dangle after the erase below.
    if (CurrentFramebuffer == &it->second) {
        CurrentFramebuffer = nullptr;
    }
    Framebuffers.erase(it);
    // The id may soon belong to another framebuffer, so addresses still mapped to it would find
    // the wrong picture.
    std::erase_if(FramebufferTextureAddresses, [fbId](const auto& entry) { return entry.second == fbId; });
    // The backend framebuffer is shrunk to 1x1 and kept for reuse instead of being destroyed.
    RenderingApi->UpdateFramebufferParameters(fbId, 1, 1, 1, true, true, true, true);
    ReleasedFramebuffers.push_back(fbId);
}

// Needs to run before Run or RenderClearedFrame, which rely on the sizes and the
// RenderingOffscreen choice made here.
void Interpreter::StartFrame() {
    if (WindowBackend == nullptr || RenderingApi == nullptr) {
        return;
    }
    WindowBackend->GetDimensions(WindowWidth, WindowHeight, WindowX, WindowY);
    // Keeps the aspect ratio below from dividing by zero.
    if (CurDimensions.Height == 0) {
        CurDimensions.Height = 1;
    }
    CurDimensions.AspectRatio = static_cast<float>(CurDimensions.Width) / static_cast<float>(CurDimensions.Height);

    if (CurDimensions.Width != PrevDimensions.Width || CurDimensions.Height != PrevDimensions.Height ||
        Native != PrevNative) {
        ApplyFramebufferSizes();
    }
    PrevDimensions = CurDimensions;
    PrevNative = Native;

    const bool viewportSized = CurDimensions.Width == GameViewport.width && CurDimensions.Height == GameViewport.height;
    // With matching sizes and no multisampling, the frame is drawn straight into framebuffer 0.
    if (viewportSized && MsaaLevel <= 1) {
        CustomFramebufferActive = false;
        RenderingOffscreen = false;
        return;
    }
    RenderingOffscreen = true;
    // A viewport-sized multisampled frame is later resolved straight into framebuffer 0, so it
    // takes the window's size.
    if (viewportSized) {
        RenderingApi->UpdateFramebufferParameters(GameFramebufferId, WindowWidth, WindowHeight, MsaaLevel, false, true,
                                                  true, true);
    } else {
        RenderingApi->UpdateFramebufferParameters(GameFramebufferId, CurDimensions.Width, CurDimensions.Height,
                                                  MsaaLevel, true, true, true, true);
    }
    // FinishDrawing chooses the resolve framebuffer by the same two conditions; they have to stay
    // in step.
    if (MsaaLevel > 1 && !viewportSized) {
        RenderingApi->UpdateFramebufferParameters(MsaaResolveFramebufferId, CurDimensions.Width, CurDimensions.Height,
                                                  1, false, false, false, false);
    }
    CustomFramebufferActive = false;
}

// Render height 1080 over native height 240 gives 4.5.
float Interpreter::RenderScale() const {
    return Native.Height != 0 ? static_cast<float>(CurDimensions.Height) / static_cast<float>(Native.Height) : 1.0f;
}

int Interpreter::ScreenFramebuffer() const {
    return RenderingOffscreen ? GameFramebufferId : 0;
}

void Interpreter::StartDrawing() {
    RenderingApi->UpdateFramebufferParameters(0, WindowWidth, WindowHeight, 1, false, true, true, !RenderingOffscreen);
    RenderingApi->StartFrame();
    RenderingApi->StartDrawToFramebuffer(ScreenFramebuffer(), RenderScale());
    RenderingApi->ClearFramebuffer(true, true);
    Qdp.ViewportOrScissorChanged = true;
    // Forgetting the values last sent, with the flag above, makes the first draw set viewport and
    // scissor again.
    SentViewport = {};
    SentScissor = {};
}

void Interpreter::FinishDrawing() {
    // Pending triangles belong to the current target, so they go out before any switch.
    Flush();
    // Stays 0 unless the frame ends up in a texture, so an earlier frame's texture is not shown.
    GameFramebufferTexture = 0;
    gfx_command_state().DirectoryStack = {};

    if (RenderingOffscreen) {
        const bool viewportSized =
            CurDimensions.Width == GameViewport.width && CurDimensions.Height == GameViewport.height;
        RenderingApi->StartDrawToFramebuffer(0, 1.0f);
        RenderingApi->ClearFramebuffer(true, true);
        // Level 4 at viewport size resolves into framebuffer 0 and leaves the texture at 0; level
        // 4 at another size resolves into a texture; level 1 uses the game framebuffer's texture
        // directly.
        if (MsaaLevel > 1 && viewportSized) {
            RenderingApi->ResolveMSAAColorBuffer(0, GameFramebufferId);
        } else if (MsaaLevel > 1) {
            RenderingApi->ResolveMSAAColorBuffer(MsaaResolveFramebufferId, GameFramebufferId);
            GameFramebufferTexture =
                reinterpret_cast<uintptr_t>(RenderingApi->GetFramebufferTextureId(MsaaResolveFramebufferId));
        } else {
            GameFramebufferTexture =
                reinterpret_cast<uintptr_t>(RenderingApi->GetFramebufferTextureId(GameFramebufferId));
        }
    } else if (CustomFramebufferActive) {
        CustomFramebufferActive = false;
        RenderingApi->StartDrawToFramebuffer(0, 1.0f);
    }
}

// The replacements are kept by pointer, so the map has to outlive the run.
void Interpreter::Run(Gfx* commands, const MtxReplacementMap* replacements) {
    if (RenderingApi == nullptr) {
        return;
    }
    ResetFrameState();
    PendingDepthReads.clear();
    DepthResults.clear();
    MatrixReplacements = replacements;
    StartDrawing();

    GfxCommandState& state = gfx_command_state();
    gfx_begin_run(commands);
    state.OpenMarkers.clear();
    while (!state.Stack.empty()) {
        if (Debugger != nullptr && Debugger->IsDebugging()) {
            // A breakpoint is matched against the chain of callers plus the current command, which
            // is added just for the test. On a hit it stays on the path, the rest of the list is
            // not drawn, and FinishDrawing still completes the frame.
            state.DebuggerPath.push_back(state.Stack.back());
            if (Debugger->HasBreakPoint(state.DebuggerPath)) {
                if (CustomFramebufferActive) {
                    CustomFramebufferActive = false;
                    RenderingApi->StartDrawToFramebuffer(ScreenFramebuffer(), 1.0f);
                }
                break;
            }
            state.DebuggerPath.pop_back();
        }
        gfx_step();
    }

    FinishDrawing();
}

// Gives a frame without a display list the same set-up and finish as Run, so the target is still
// cleared.
void Interpreter::RenderClearedFrame() {
    if (RenderingApi == nullptr) {
        return;
    }
    ResetFrameState();
    PendingDepthReads.clear();
    DepthResults.clear();
    StartDrawing();
    FinishDrawing();
}

void Interpreter::EndFrame() {
    if (WindowBackend == nullptr || RenderingApi == nullptr) {
        return;
    }
    RenderingApi->EndFrame();
    WindowBackend->SwapBuffersBegin();
    // Rendering is finished between the two halves of the buffer swap.
    RenderingApi->FinishRender();
    WindowBackend->SwapBuffersEnd();
}

} // namespace Yarro
