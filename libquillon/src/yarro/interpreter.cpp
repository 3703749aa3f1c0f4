// The interpreter object: creation, initialisation with the back-ends, settings and
// the resolution of segmented addresses.
#include "yarro/interpreter.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/backends/gfx_window_backend.h"
#include "yarro/gui/GameView.h"
#include "yarro/interpreter_handlers.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace Yarro {

namespace {

// Bounds the memory of the upload buffer: at four bytes a texel, 8192 x 8192 takes 268,435,456
// bytes.
constexpr size_t kLargestUploadEdge = 8192;
constexpr size_t kTextureCacheReserve = 1024;

// The weak reference does not keep the interpreter alive, and the function-local static is created
// on first use, whatever order other statics start in.
std::weak_ptr<Interpreter>& InstanceReference() {
    static std::weak_ptr<Interpreter> instance;
    return instance;
}

std::shared_ptr<Corran::ConsoleVariable> ConsoleVariables() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetConsoleVariables() : nullptr;
}

} // namespace

Interpreter::Interpreter() : TriangleBuffer(new float[kTriangleBufferFloats]) {}

Interpreter::~Interpreter() = default;

// Takes no ownership: the caller must hold a shared_ptr for as long as GetInstance is to find the
// object.
void Interpreter::SetInstance(std::weak_ptr<Interpreter> instance) {
    InstanceReference() = std::move(instance);
}

// Null before SetInstance and after the last owner has let go. The returned pointer keeps the
// object alive while the caller holds it.
std::shared_ptr<Interpreter> Interpreter::GetInstance() {
    return InstanceReference().lock();
}

// Both back-ends are used at once and must not be null. The window comes first, and the
// framebuffers are created only after the renderer's own Init.
void Interpreter::Init(GfxWindowBackend* windowBackend, GfxRenderingAPI* renderingApi, const char* title,
                       bool startFullscreen, uint32_t width, uint32_t height, int32_t posX, int32_t posY) {
    WindowBackend = windowBackend;
    RenderingApi = renderingApi;
    WindowBackend->Init(title, RenderingApi->GetName(), startFullscreen, width, height, posX, posY);
    if (!WindowBackend->IsRunning()) {
        // The window back-end has told why; without its render context there is
        // nothing to start the renderer on.
        SPDLOG_ERROR("The game window did not open; the renderer is not started");
        return;
    }
    RenderingApi->Init();
    RenderingApi->UpdateFramebufferParameters(0, width, height, 1, false, true, true, true);

    const auto cvars = ConsoleVariables();
    // The saved setting passes through the same bound as SetResolutionMultiplier. Without a
    // context the multiplier is 1.0.
    CurDimensions.InternalMultiplier =
        BoundResolutionMultiplier(cvars != nullptr ? cvars->GetFloat("gSettings.InternalResolution", 1.0f) : 1.0f);
    MsaaLevel = static_cast<uint32_t>(cvars != nullptr ? cvars->GetInteger("gSettings.MSAAValue", 1) : 1);
    CurDimensions.Width = width;
    CurDimensions.Height = height;

    GameFramebufferId = RenderingApi->CreateFramebuffer();
    MsaaResolveFramebufferId = RenderingApi->CreateFramebuffer();
    Native = { 320, 240 };
    // Zero marks a segment without a base, which SegAddr tests for.
    std::fill(std::begin(Segments), std::end(Segments), 0);

    if (TextureUploadBuffer == nullptr) {
        // A negative limit is raised to 0 before the cast, which would otherwise wrap it to a huge
        // size. A limit of 4096 gives 67,108,864 bytes; 16384 is cut to 8192.
        const size_t edge =
            std::min<size_t>(static_cast<size_t>(std::max(RenderingApi->GetMaxTextureSize(), 0)), kLargestUploadEdge);
        TextureUploadBufferSize = edge * edge * 4;
        TextureUploadBuffer.reset(new uint8_t[TextureUploadBufferSize]);
    }
    gfx_set_ucode(kInitialUcode);
    ReserveTextureCache(kTextureCacheReserve);
}

void Interpreter::Destroy() {
    TextureUploadBuffer.reset();
    // The size is cleared with the buffer so the two agree; the empty pointer makes a later Init
    // allocate again.
    TextureUploadBufferSize = 0;
    if (WindowBackend != nullptr) {
        WindowBackend->Destroy();
    }
    ClearTextureCache();
    ReleaseTmemTextures();
}

GfxRenderingAPI* Interpreter::GetCurrentRenderingAPI() {
    return RenderingApi;
}

void Interpreter::SetResolutionMultiplier(float multiplier) {
    CurDimensions.InternalMultiplier = BoundResolutionMultiplier(multiplier);
}

void Interpreter::SetMsaaLevel(uint32_t level) {
    MsaaLevel = level;
}

void Interpreter::SetNativeDimensions(float width, float height) {
    // The cast drops the fraction: 426.7 is stored as 426.
    Native.Width = static_cast<uint32_t>(width);
    Native.Height = static_cast<uint32_t>(height);
}

void Interpreter::SetMipmaps(uint8_t enabled) {
    // Only a real change clears the cache, so textures cached under the old setting are not reused
    // and repeating a value costs nothing.
    if (enabled != Mipmaps) {
        StateGeneration++;
        ClearTextureCache();
    }
    Mipmaps = enabled;
}

void Interpreter::SetHashLookupCaching(bool enabled) {
    HashLookupCaching = enabled;
    // Switching off also empties the path cache, so switching on again starts without old lookups.
    if (!enabled) {
        ClearTexturePathCache();
    }
}

void Interpreter::SetGfxDebugger(std::shared_ptr<GfxDebugger> debugger) {
    Debugger = std::move(debugger);
}

void Interpreter::SetTargetFps(int32_t fps) {
    // Without a window back-end the request is dropped, not kept for a later Init.
    if (WindowBackend != nullptr) {
        WindowBackend->SetTargetFps(fps);
    }
}

void Interpreter::SetMaxFrameLatency(int32_t latency) {
    if (WindowBackend != nullptr) {
        WindowBackend->SetMaxFrameLatency(latency);
    }
}

int32_t Interpreter::GetTargetFps() {
    return WindowBackend != nullptr ? WindowBackend->GetTargetFps() : 0;
}

std::pair<uint32_t, uint32_t> Interpreter::GetDimensions() const {
    return { CurDimensions.Width, CurDimensions.Height };
}

void Interpreter::ResetShaders() {
    ClearColorCombiners();
    // The current program must not outlast the renderer's shader cache, which is cleared next.
    CurrentShaderProgram = nullptr;
    if (RenderingApi != nullptr) {
        RenderingApi->ClearShaderCache();
    }
}

// Bit 0 marks a segmented address; an even word is returned unchanged. With Segments[6] at
// 0x80200000, 0x06001235 gives segment 6 and offset 0x1234, hence 0x80201234.
uintptr_t Interpreter::SegAddr(uint64_t word) {
    if ((word & 1) == 0) {
        return static_cast<uintptr_t>(word);
    }
    // Higher bits stay in the segment number: 0x106001235 gives 262, not 6.
    const uint32_t segment = static_cast<uint32_t>(word >> 24);
    if (segment >= kSegmentCount) {
        SPDLOG_WARN("Segment {} of address 0x{:X} out of range, command skipped", segment, word);
        return 0;
    }
    const uint64_t base = Segments[segment];
    // Without a base the word comes back still odd, and SegPointer recognises the failure by that.
    return static_cast<uintptr_t>(base != 0 ? base + (word & 0xFFFFFE) : word);
}

// Resolves a word or returns 0 for one to skip. An even word is a host address and must pass
// gfx_may_read_host_address. An out-of-range segment already comes back from SegAddr as 0, which
// is even, so it is not logged twice.
uintptr_t Interpreter::SegPointer(uint64_t word) {
    if ((word & 1) == 0 && !gfx_may_read_host_address(word)) {
        return 0;
    }
    const uintptr_t address = SegAddr(word);
    if ((address & 1) != 0) {
        SPDLOG_WARN("Segment {} of address 0x{:X} has no base, command skipped", static_cast<uint32_t>(word >> 24),
                    word);
        return 0;
    }
    return address;
}

int gfx_create_framebuffer(uint32_t width, uint32_t height, uint32_t nativeWidth, uint32_t nativeHeight, bool resize,
                           bool noAspectCorrection) {
    const auto interpreter = Interpreter::GetInstance();
    return interpreter != nullptr
               ? interpreter->CreateFrameBuffer(width, height, nativeWidth, nativeHeight, resize, noAspectCorrection)
               : 0;
}

void gfx_locked_call(uintptr_t address, int fbId) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        // A second call for the same address replaces the framebuffer id.
        interpreter->FramebufferTextureAddresses[address] = fbId;
    }
}

void gfx_release_framebuffer(int fbId) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->ReleaseFrameBuffer(fbId);
    }
}

} // namespace Yarro
