// What the "Graphics" entries push into the game window and its interpreter at once.
#include "MenuSettingsActions.h"

#include "corran/Context.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "yarro/Yarro3dWindow.h"
#include "yarro/interpreter.h"

#include <algorithm>
#include <memory>

namespace QuorvaneGui {

namespace {

std::shared_ptr<Corran::Window> ContextWindow() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetWindow() : nullptr;
}

// The game window when it is one; other windows only store the setting.
std::shared_ptr<Yarro::Yarro3dWindow> GameWindow() {
    return std::dynamic_pointer_cast<Yarro::Yarro3dWindow>(ContextWindow());
}

} // namespace

void ToggleFullscreen() {
    if (const auto window = ContextWindow()) {
        window->ToggleFullscreen();
    }
}

void ApplyResolutionMultiplier() {
    if (const auto window = GameWindow()) {
        window->SetResolutionMultiplier(CVarGetFloat("gSettings.InternalResolution", 1.0f));
    }
}

void ApplyMsaaLevel() {
    if (const auto window = GameWindow()) {
        // A hand-edited count outside the slider's range is bounded to it.
        window->SetMsaaLevel(static_cast<uint32_t>(std::clamp(CVarGetInteger("gSettings.MSAAValue", 1), 1, 8)));
    }
}

void ApplyMipmaps() {
    const auto window = GameWindow();
    const auto interpreter = window != nullptr ? window->GetInterpreterWeak().lock() : nullptr;
    if (interpreter != nullptr) {
        interpreter->SetMipmaps(CVarGetInteger("gSettings.Mipmaps", 1) != 0 ? 1 : 0);
    }
}

void ApplyTextureFilter() {
    if (const auto window = GameWindow()) {
        window->SetTextureFilter(CVarGetInteger("gSettings.TextureFilter", 0));
    }
}

const char* FrameRateFormat(int32_t framesPerSecond, int32_t originalFramesPerSecond) {
    return framesPerSecond == originalFramesPerSecond ? "Original (%d)" : "%d";
}

} // namespace QuorvaneGui
