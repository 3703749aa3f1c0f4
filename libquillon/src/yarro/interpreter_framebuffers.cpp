// Framebuffer and screen commands: binding, copying and reading framebuffers, the
// viewport and scissor rectangles mapped from console coordinates to framebuffer
// pixels, and depth read-back at screen positions.
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include "yarro/backends/gfx_rendering_api.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

// The returned pointer holds no reference of its own, since the handle from GetInstance is gone
// when this returns, so an interpreter must exist for as long as a handler uses it.
Interpreter* Interp() {
    return Interpreter::GetInstance().get();
}

// Rounds an edge down to an even number, so 321 gives 320. An edge of 0 or 1 gives 0, which is why
// callers test the result before dividing by it.
double EvenEdge(uint32_t edge) {
    return 2.0 * (edge >> 1);
}

// Truncates toward zero and keeps the low bits, as 32-bit and 16-bit integer fields do.
uint32_t TruncU32(double value) {
    // The step through int64_t matters for negative values: converting a negative double straight
    // to an unsigned type is undefined, while this wraps, so -1.0 becomes 0xFFFFFFFF.
    return static_cast<uint32_t>(static_cast<int64_t>(value));
}

int16_t TruncI16(double value) {
    // A value outside the 16-bit range wraps instead of saturating: 70000.0 becomes 4464.
    return static_cast<int16_t>(static_cast<int64_t>(value));
}

} // namespace

bool Interpreter::RenderSizeIsViewportSize() const {
    return CurDimensions.Width == GameViewport.width && CurDimensions.Height == GameViewport.height;
}

// The game image sits at an offset inside the window when drawing goes straight to the window, or
// when a multisampled offscreen target has exactly the viewport's size. In other offscreen cases
// the image starts at the target's origin and nothing is added.
bool Interpreter::AddsViewportOffset() const {
    return !RenderingOffscreen || (MsaaLevel > 1 && RenderSizeIsViewportSize());
}

// Maps a console width or x to render pixels. With a native width of 320 and a render width of
// 1280, 100 becomes 400. A native width below 2 leaves the value unscaled.
double Interpreter::ScaleX(double value) const {
    const double even = EvenEdge(Native.Width);
    return even != 0.0 ? value * CurDimensions.Width / even : value;
}

double Interpreter::ScaleY(double value) const {
    const double even = EvenEdge(Native.Height);
    return even != 0.0 ? value * CurDimensions.Height / even : value;
}

// Converts a rectangle in place from console pixels to target pixels. On entry y must be the
// bottom edge measured downwards from the top, as SetScissor, CalcAndSetViewport and the rectangle
// code supply it. Running it twice on one rectangle would scale and offset it twice.
void Interpreter::AdjustViewportOrScissor(GfxRect* rect) {
    // A custom framebuffer whose id has no record is mapped like the screen, because there are no
    // requested and applied sizes to scale by.
    if (!CustomFramebufferActive || CurrentFramebuffer == nullptr) {
        // The y flip has to come before scaling, while y, height and Native.Height are all in
        // console pixels. For a full 240-line screen, y 240 and height 240 give 0 on both paths.
        if (RenderingApi->GetClipParameters().flip_y) {
            rect->y = static_cast<int16_t>(rect->y - rect->height);
        } else {
            rect->y = static_cast<int16_t>(Native.Height - rect->y);
        }
        rect->width = TruncU32(ScaleX(rect->width));
        rect->height = TruncU32(ScaleY(rect->height));
        rect->x = TruncI16(ScaleX(rect->x));
        rect->y = TruncI16(ScaleY(rect->y));
        if (AddsViewportOffset()) {
            rect->x = static_cast<int16_t>(rect->x + GameViewport.x);
            // Turns the viewport's distance from the top of the window into the one from the
            // bottom: a window 1080 high with a game area 960 high at y 20 adds 100.
            rect->y = static_cast<int16_t>(rect->y + (WindowHeight - GameViewport.height - GameViewport.y));
        }
        return;
    }
    const FramebufferRecord& fb = *CurrentFramebuffer;
    rect->y = static_cast<int16_t>(fb.RequestedHeight - rect->y);
    // Framebuffers that do not follow the window keep their requested size, so for them the flip
    // of y is the whole conversion.
    if (fb.ResizeWithWindow) {
        const double evenWidth = EvenEdge(fb.RequestedWidth);
        const double evenHeight = EvenEdge(fb.RequestedHeight);
        const double sx = evenWidth != 0.0 ? fb.AppliedWidth / evenWidth : 1.0;
        const double sy = evenHeight != 0.0 ? fb.AppliedHeight / evenHeight : 1.0;
        rect->width = TruncU32(rect->width * sx);
        rect->height = TruncU32(rect->height * sy);
        rect->x = TruncI16(rect->x * sx);
        rect->y = TruncI16(rect->y * sy);
    }
}

// Corners come in quarter pixels. The bottom edge lry is stored as y because
// AdjustViewportOrScissor flips from there: uly 0 and lry 960 give y 240 and height 240 before the
// mapping.
void Interpreter::SetScissor(uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry) {
    // A lower-right corner above or left of the upper-left one gives an empty rectangle.
    Qdp.Scissor = { static_cast<int16_t>(ulx / 4), static_cast<int16_t>(lry / 4), lrx > ulx ? (lrx - ulx) / 4 : 0,
                    lry > uly ? (lry - uly) / 4 : 0 };
    AdjustViewportOrScissor(&Qdp.Scissor);
    Qdp.ViewportOrScissorChanged = true;
}

// Scale is half the size and translation the centre, both in quarter pixels. Scale 640 and
// translation 640 give width 320 and x 0; vertically, 480 and 480 give height 240 and y 240, the
// bottom edge.
void Interpreter::CalcAndSetViewport(const Vp* viewport) {
    const float width = 2.0f * viewport->scale[0] / 4.0f;
    const float height = 2.0f * viewport->scale[1] / 4.0f;
    const float x = viewport->translation[0] / 4.0f - width / 2.0f;
    const float y = viewport->translation[1] / 4.0f + height / 2.0f;
    Qdp.Viewport = { TruncI16(x), TruncI16(y), TruncU32(width), TruncU32(height) };
    AdjustViewportOrScissor(&Qdp.Viewport);
    Qdp.ViewportOrScissorChanged = true;
}

void Interpreter::SetFramebuffer(int fbId) {
    // Flushing comes before the switch so that triangles still queued are drawn to the framebuffer
    // they were issued for.
    Flush();
    if (fbId != 0) {
        RenderingApi->StartDrawToFramebuffer(fbId, 1.0f);
        RenderingApi->ClearFramebuffer(false, true);
        const auto it = Framebuffers.find(fbId);
        // This points into the Framebuffers entry, so it is usable only while that entry stays in
        // place. An unknown id leaves it null although CustomFramebufferActive becomes true, so
        // users of the record test both.
        CurrentFramebuffer = it != Framebuffers.end() ? &it->second : nullptr;
        CustomFramebufferActive = true;
    } else {
        RenderingApi->StartDrawToFramebuffer(0, RenderScale());
        CustomFramebufferActive = false;
        CurrentFramebuffer = nullptr;
    }
}

void Interpreter::ResetFramebuffer() {
    Flush();
    CustomFramebufferActive = false;
    CurrentFramebuffer = nullptr;
    RenderingApi->StartDrawToFramebuffer(ScreenFramebuffer(), RenderScale());
    // The mapping depends on the bound target, so the viewport and scissor are marked as changed
    // and the remembered sent values are emptied.
    Qdp.ViewportOrScissorChanged = true;
    SentViewport = {};
    SentScissor = {};
}

// With once set, a nonzero byte at copied suppresses the copy. A null copied gives nowhere to
// remember it, so the copy is then made on every call.
void Interpreter::CopyFramebuffer(int dstId, int srcId, bool once, uint8_t* copied) {
    Flush();
    if (once && copied != nullptr && *copied != 0) {
        return;
    }
    // Offscreen, the game image lives in GameFramebufferId, so a request for framebuffer 0 is
    // redirected there. This must precede the choice of source area, which tests srcId again.
    if (srcId == 0 && RenderingOffscreen && GameFramebufferId != 0) {
        srcId = GameFramebufferId;
    }
    const int gameWidth = static_cast<int>(CurDimensions.Width);
    const int gameHeight = static_cast<int>(CurDimensions.Height);
    int srcX0 = 0, srcY0 = 0, srcX1 = gameWidth, srcY1 = gameHeight;
    // Here the source holds the game image at the viewport's offset, so that area is cut out. The
    // destination is always filled from its origin at the current render size.
    if (srcId == 0 || (MsaaLevel > 1 && RenderSizeIsViewportSize())) {
        srcX0 = GameViewport.x;
        srcY0 = GameViewport.y;
        srcX1 = GameViewport.x + static_cast<int>(GameViewport.width);
        srcY1 = GameViewport.y + static_cast<int>(GameViewport.height);
    }
    RenderingApi->CopyFramebuffer(dstId, srcId, srcX0, srcY0, srcX1, srcY1, 0, 0, gameWidth, gameHeight);
    if (copied != nullptr) {
        *copied = 1;
    }
}

// The destination must have room for width times height 16-bit pixels. Swapping happens in place
// after the read: 0x1234 becomes 0x3412.
void Interpreter::ReadFramebuffer(int fbId, bool swapBytes, uint16_t* destination, uint32_t width, uint32_t height) {
    Flush();
    if (destination == nullptr) {
        return;
    }
    RenderingApi->ReadFramebufferToCPU(fbId, width, height, destination);
    if (swapBytes) {
        // Widening before multiplying keeps the pixel count from wrapping at 32 bits on platforms
        // with a 64-bit size_t.
        const size_t count = static_cast<size_t>(width) * height;
        for (size_t i = 0; i < count; i++) {
            destination[i] = static_cast<uint16_t>((destination[i] << 8) | (destination[i] >> 8));
        }
    }
}

GfxPixelPosition Interpreter::AdjustPixelDepthCoordinates(float x, float y) const {
    const double gameWidth = CurDimensions.Width;
    double r, vertical;
    if (CustomFramebufferActive && CurrentFramebuffer != nullptr) {
        const double evenWidth = EvenEdge(CurrentFramebuffer->RequestedWidth);
        const double evenHeight = EvenEdge(CurrentFramebuffer->RequestedHeight);
        r = evenWidth != 0.0 ? CurrentFramebuffer->AppliedWidth / evenWidth : 1.0;
        vertical = evenHeight != 0.0 ? CurrentFramebuffer->AppliedHeight / evenHeight : 1.0;
    } else {
        const double evenWidth = EvenEdge(Native.Width);
        const double evenHeight = EvenEdge(Native.Height);
        r = evenWidth != 0.0 ? gameWidth / evenWidth : 1.0;
        vertical = evenHeight != 0.0 ? CurDimensions.Height / evenHeight : 1.0;
    }
    // Horizontal scaling is corrected about the centre. With a native width of 321 and a render
    // width of 1280, r is 4 and 4 * 321 exceeds 1280 by 4, so x shifts left by 2; an even native
    // width gives no shift on the screen path.
    double mappedX = x * r - (r * Native.Width - gameWidth) / 2.0;
    double mappedY = y * vertical;
    if (AddsViewportOffset()) {
        mappedX += GameViewport.x;
        mappedY += static_cast<double>(WindowHeight) - GameViewport.y - GameViewport.height;
    }
    return { static_cast<float>(mappedX), static_cast<float>(mappedY) };
}

// Queues a position without reading it, so that a later GetPixelDepth miss fetches all queued
// positions in one backend call.
void Interpreter::GetPixelDepthPrepare(float x, float y) {
    PendingDepthReads.insert(AdjustPixelDepthCoordinates(x, y));
}

// The key is the mapped position, so a prepared read is matched only if the framebuffer and
// viewport state map x and y to the same place as before. A known result is returned without
// touching the queue, and a position the backend does not report yields 0.
uint16_t Interpreter::GetPixelDepth(float x, float y) {
    const GfxPixelPosition position = AdjustPixelDepthCoordinates(x, y);
    if (const auto it = DepthResults.find(position); it != DepthResults.end()) {
        return it->second;
    }
    PendingDepthReads.insert(position);
    for (const auto& [where, depth] : RenderingApi->GetPixelDepth(ScreenFramebuffer(), PendingDepthReads)) {
        DepthResults[where] = depth;
    }
    PendingDepthReads.clear();
    const auto it = DepthResults.find(position);
    return it != DepthResults.end() ? it->second : 0;
}

bool gfx_set_fb_handler_custom(Gfx**, Gfx* cmd) {
    Interp()->SetFramebuffer(static_cast<int>(cmd->w1));
    return false;
}

bool gfx_reset_fb_handler_custom(Gfx**, Gfx*) {
    Interp()->ResetFramebuffer();
    return false;
}

namespace {

// Whether the command may write through the host address in its word 1: lists read
// from an archive may not name memory of the process.
bool MayWriteThrough(const Gfx* cmd, const char* name) {
    // A null address passes, because both callees test for it: CopyFramebuffer then keeps no flag
    // and ReadFramebuffer reads nothing.
    if (cmd->w1 == 0 || !gfx_running_list().FromArchive) {
        return true;
    }
    gfx_report_once(cmd, fmt::format("{} in a display list from an archive names host address 0x{:X} to write to; the "
                                     "command is skipped",
                                     name, cmd->w1));
    return false;
}

} // namespace

bool gfx_copy_fb_handler_custom(Gfx**, Gfx* cmd) {
    if (!MayWriteThrough(cmd, "G_COPYFB")) {
        return false;
    }
    // Bits 11 to 21 hold the destination, bits 0 to 10 the source and bit 22 the once flag:
    // 0x401800 in these bits copies framebuffer 0 to 3 once.
    Interp()->CopyFramebuffer(static_cast<int>((cmd->w0 >> 11) & 0x7FF), static_cast<int>(cmd->w0 & 0x7FF),
                              ((cmd->w0 >> 22) & 1) != 0, reinterpret_cast<uint8_t*>(cmd->w1));
    return false;
}

bool gfx_read_fb_handler_custom(Gfx** cmd0, Gfx* cmd) {
    // The advance comes before the refusal below, so a skipped command still consumes its second
    // slot and that slot is not run as a command.
    ++(*cmd0);
    if (!MayWriteThrough(cmd, "G_READFB")) {
        return false;
    }
    const Gfx* second = *cmd0;
    // The second slot packs the height above the width: 0x00F00140 asks for 320 by 240 pixels.
    Interp()->ReadFramebuffer(static_cast<int>(cmd->w0 & 0xFF), ((cmd->w0 >> 8) & 1) != 0,
                              reinterpret_cast<uint16_t*>(cmd->w1), static_cast<uint32_t>(second->w1 & 0xFFFF),
                              static_cast<uint32_t>((second->w1 >> 16) & 0xFFFF));
    return false;
}

bool gfx_set_scissor_handler_qdp(Gfx**, Gfx* cmd) {
    // Each corner packs x above y in 12-bit quarter pixels, so 0x500 is 1280 quarters or pixel
    // 320.
    Interp()->SetScissor(static_cast<uint32_t>((cmd->w0 >> 12) & 0xFFF), static_cast<uint32_t>(cmd->w0 & 0xFFF),
                         static_cast<uint32_t>((cmd->w1 >> 12) & 0xFFF), static_cast<uint32_t>(cmd->w1 & 0xFFF));
    return false;
}

bool gfx_set_z_img_handler_qdp(Gfx**, Gfx* cmd) {
    Interpreter* interpreter = Interp();
    // GfxDpFillRectangle compares this address with ColorImage to recognise depth clears, so both
    // must be resolved in the same way.
    interpreter->Qdp.ZImage = interpreter->SegAddr(cmd->w1);
    return false;
}

bool gfx_set_c_img_handler_qdp(Gfx**, Gfx* cmd) {
    Interpreter* interpreter = Interp();
    interpreter->Qdp.ColorImage = interpreter->SegAddr(cmd->w1);
    return false;
}

} // namespace Yarro
