#include "gfx_sdl2_display_loss.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/window/Window.h"

#include <SDL2/SDL_syswm.h>
#include <spdlog/async_logger.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Yarro {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
std::atomic<bool> sDisplayLost = false;
constexpr auto kLogDrainTime = std::chrono::milliseconds(200);

// The display is gone while the renderer may still be mid-frame into it: going back
// into the frame would have it draw into a drawable it can no longer size. So the
// program closes from here: the window's state and the configuration are saved, the
// log (opened now if start-up had not yet) is written out, and the process ends
// without the static destructors, under which the game thread would still run. Save
// files need nothing: each is complete on disk once written.
[[noreturn]] void CloseForLostDisplay() {
    Corran::Context* context = Corran::Context::GetInstance();
    if (context != nullptr && context->GetLogger() == nullptr) {
        context->InitLogging(spdlog::get_level());
    }
    SPDLOG_ERROR("The connection to the display was lost; closing");
    if (context != nullptr) {
        const auto config = context->GetConfig();
        if (const auto window = context->GetWindow(); window != nullptr && config != nullptr) {
            window->SaveWindowToConfig();
        }
        if (config != nullptr) {
            config->Save();
        }
        SPDLOG_INFO("Closed for the lost display; the configuration is saved");
        if (const auto logger = context->GetLogger()) {
            // The logging thread writes the queue in order, the flush last: a bounded
            // wait lets it get there before the process ends.
            logger->flush();
            std::this_thread::sleep_for(kLogDrainTime);
        }
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

// Called first, for any connection: the default would print and exit.
int NoteLostDisplay(Display*) {
    if (!sDisplayLost.exchange(true)) {
        CloseForLostDisplay();
    }
    return 0;
}

// Only reached for a second lost connection while the first one's close runs.
void KeepRunning(Display*, void*) {}

// A request the server refused (the server being shut down destroys the window's
// drawables before the connection goes): logged, and the program goes on, where
// Xlib's own handler would end the process.
int ReportRefusedRequest(Display*, XErrorEvent* error) {
    SPDLOG_WARN("The display refused a request (error {}, request {}.{})", static_cast<int>(error->error_code),
                static_cast<int>(error->request_code), static_cast<int>(error->minor_code));
    return 0;
}
#endif

} // namespace

void gfx_sdl2_watch_display(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    XSetErrorHandler(ReportRefusedRequest);
    XSetIOErrorHandler(NoteLostDisplay);
    XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
#else
    (void)window;
#endif
}


} // namespace Yarro
