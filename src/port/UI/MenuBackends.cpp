// The menu's start-up state: its popped-out geometry and theme from the
// configuration, and the window and audio back-ends the back-end boxes offer.
#include "Menu.h"

#include "corran/Context.h"
#include "corran/audio/Audio.h"
#include "corran/config/Config.h"
#include "corran/window/Window.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/BoundedSettings.h"

// RefreshAudioBackends looks names up with at(), so a back-end id without an entry here throws
// std::out_of_range. A new back-end needs its name added first.
const std::unordered_map<int32_t, const char*> AudioBackendNames = {
    { 0, "Windows Audio Session API" },
    { 1, "SDL" },
    { 2, "Core Audio" },
    { 3, "Null" },
};

// RefreshWindowBackends depends on this table in the same way.
const std::unordered_map<int32_t, const char*> WindowBackendNames = {
    { 1, "DirectX" },
    { 2, "OpenGL" },
    { 3, "Metal" },
};

namespace Corran {

void Menu::InitElement() {
    popped = CVarGetInteger("gSettings.Menu.Popout", 0) != 0;
    // The free window is placed at its first drawn frame, within the display then.
    mPlacePoppedWindow = popped;
    poppedSize = {
        QuorvaneGui::BoundedCVarFloat("gSettings.Menu.PoppedWidth", 1280.0f, kMinPoppedWidth, kMaxPoppedSide),
        QuorvaneGui::BoundedCVarFloat("gSettings.Menu.PoppedHeight", 800.0f, kMinPoppedHeight, kMaxPoppedSide)
    };
    // The lower bound is negative, so a position left of or above the origin can be restored.
    poppedPos = { QuorvaneGui::BoundedCVarFloat("gSettings.Menu.PoppedPos.x", 0.0f, -kMaxPoppedSide, kMaxPoppedSide),
                  QuorvaneGui::BoundedCVarFloat("gSettings.Menu.PoppedPos.y", 0.0f, -kMaxPoppedSide, kMaxPoppedSide) };
    ReadThemeIndex();
    RefreshWindowBackends();
    RefreshAudioBackends();
}

void Menu::RefreshWindowBackends() {
    auto* context = Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    // Without a window the earlier list and configured id stay as they were; before the first
    // successful call the list pointer is null.
    if (window == nullptr) {
        return;
    }
    const auto config = context->GetConfig();
    const int32_t saved = config != nullptr ? config->GetInt("Window.Backend.Id", -1) : -1;
    // A saved id that this window does not offer gives way to the running back-end. If 3 is saved
    // but only 1 and 2 are offered while 2 runs, the result is 2.
    configuredWindowBackend =
        window->IsAvailableWindowBackend(saved) ? saved : static_cast<int32_t>(window->GetWindowBackend());
    // A new vector is made on each call, so repeated calls add no duplicates, and a holder of the
    // old pointer keeps the old list.
    availableWindowBackends = std::make_shared<std::vector<int32_t>>();
    for (const WindowBackend backend : *window->GetAvailableWindowBackends()) {
        const auto id = static_cast<int32_t>(backend);
        availableWindowBackends->push_back(id);
        windowBackendNames[id] = WindowBackendNames.at(id);
    }
}

void Menu::RefreshAudioBackends() {
    auto* context = Context::GetInstance();
    const auto audio = context != nullptr ? context->GetAudio() : nullptr;
    if (audio == nullptr) {
        return;
    }
    // Rebuilt from scratch like the window list, while audioBackendNames is only added to.
    availableAudioBackends = std::make_shared<std::vector<int32_t>>();
    for (const AudioBackend backend : *audio->GetAvailableAudioBackends()) {
        const auto id = static_cast<int32_t>(backend);
        availableAudioBackends->push_back(id);
        audioBackendNames[id] = AudioBackendNames.at(id);
    }
}

} // namespace Corran
