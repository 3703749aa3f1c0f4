// The frame pacer's host in the running program: the game's frame-pacing patches, the
// game host's loops, the retrace service, the graphics debugger, the name-tag overlay,
// the resource manager and the interpreter's texture cache.
#include "FramePacing.h"

#include "Game.h"
#include "Nametag/Nametag.h"
#include "OS/OSVI.h"
#include "Patches/FramePacingPatches.h"
#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "libquillon/bridge/gfxdebuggerbridge.h"
#include "yarro/interpreter.h"

namespace {

// Forwards the pacer's requests to the game's free functions and holds no state but the clock.
class GameFramePacerHost : public FramePacerHost {
  public:
    explicit GameFramePacerHost(std::shared_ptr<HostOs::Clock> clock) : mClock(std::move(clock)) {}

    // FramePacing_PlanGameFrame subtracts the last swap time from this value, so both must count
    // from the same origin.
    int64_t NowNs() override { return mClock->NowNs(); }
    uint32_t GetFrameCounter() override { return FramePacing_GetFrameCounter(); }
    // The pacer ignores the result and reads the counter again, so a timeout merely leads to
    // another round of its wait loop.
    bool WaitFrames(uint32_t seen, int32_t timeoutUs) override { return FramePacing_WaitFrames(seen, timeoutUs); }
    int32_t GetGameDivisor() override { return FramePacingPatches_GetGameDivisor(); }
    int32_t GetCutsceneSlowdown() override { return FramePacingPatches_GetCutsceneSlowdown(); }
    void DrainRenderService() override { Game_DrainRenderServiceFromPacing(); }
    void SignalTaskDone() override { Game_SignalRcpDone(); }
    int64_t GetLastSwapTime() override { return OS_VI_GetLastSwapTime(); }
    bool IsScreenBlack() override { return OS_VI_IsBlack(); }
    bool IsGfxDebugging() override { return GfxDebuggerIsDebugging(); }
    void SetNametagFraction(float fraction) override { Nametag_SetInterpolationFraction(fraction); }
    // The context is looked up on each call, and without a context or resource manager the request
    // is dropped.
    void SetAltAssetsEnabled(bool on) override {
        Corran::Context* context = Corran::Context::GetInstance();
        const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
        if (resources != nullptr) {
            resources->SetAltAssetsEnabled(on);
        }
    }
    // The pacer calls this right after switching the asset set, so that textures cached from the
    // previous set are not drawn again.
    void ClearTextureCache() override { Yarro::gfx_texture_cache_clear(); }

  private:
    std::shared_ptr<HostOs::Clock> mClock;
};

} // namespace

// The returned host shares ownership of the clock, which therefore lives at least as long as the
// host.
std::shared_ptr<FramePacerHost> FramePacing_CreateGameHost(std::shared_ptr<HostOs::Clock> clock) {
    return std::make_shared<GameFramePacerHost>(std::move(clock));
}
