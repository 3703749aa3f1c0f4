#include "libquillon/bridge/windowbridge.h"

#include "corran/Context.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/interpreter.h"

namespace {

std::shared_ptr<Corran::Window> ContextWindow() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetWindow() : nullptr;
}

// What a Window function answers before the window exists (or after it is gone).
template <typename T, typename F> T AskWindow(F ask) {
    const auto window = ContextWindow();
    return window != nullptr ? ask(*window) : T {};
}

std::shared_ptr<Yarro::Yarro3dWindow> GameWindow() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context != nullptr ? std::dynamic_pointer_cast<Yarro::Yarro3dWindow>(context->GetWindow()) : nullptr;
}

} // namespace

uint32_t WindowGetWidth(void) {
    return AskWindow<uint32_t>([](Corran::Window& window) { return window.GetWidth(); });
}

uint32_t WindowGetHeight(void) {
    return AskWindow<uint32_t>([](Corran::Window& window) { return window.GetHeight(); });
}

float WindowGetAspectRatio(void) {
    return AskWindow<float>([](Corran::Window& window) { return window.GetAspectRatio(); });
}

int32_t WindowGetPosX(void) {
    return AskWindow<int32_t>([](Corran::Window& window) { return window.GetPosX(); });
}

int32_t WindowGetPosY(void) {
    return AskWindow<int32_t>([](Corran::Window& window) { return window.GetPosY(); });
}

bool WindowIsFullscreen(void) {
    return AskWindow<bool>([](Corran::Window& window) { return window.IsFullscreen(); });
}

bool WindowIsRunning(void) {
    return AskWindow<bool>([](Corran::Window& window) { return window.IsRunning(); });
}

uint16_t GfxGetPixelDepth(float x, float y) {
    const auto window = GameWindow();
    return window != nullptr ? window->GetPixelDepth(x, y) : 0;
}

void GfxGetPixelDepthPrepare(float x, float y) {
    if (const auto window = GameWindow()) {
        window->GetPixelDepthPrepare(x, y);
    }
}

void GfxSetNativeDimensions(uint32_t width, uint32_t height) {
    const auto window = GameWindow();
    if (const auto interpreter = window != nullptr ? window->GetInterpreterWeak().lock() : nullptr) {
        interpreter->SetNativeDimensions(static_cast<float>(width), static_cast<float>(height));
    }
}
