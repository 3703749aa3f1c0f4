// The engine's GUI services: the port's fonts, the GUI scale, the frame drawn while
// the game draws none, and the alternate-assets hotkey.
#include "Engine.h"

#include "corran/window/gui/IconFont.h"
#include "corran/Context.h"
#include "corran/resource/Resource.h"
#include "corran/resource/ResourceInitData.h"
#include "corran/resource/ResourceManager.h"
#include "corran/window/gui/Gui.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "yarro/Yarro3dWindow.h"

#include <imgui.h>

#include <algorithm>
#include <array>

namespace {

constexpr float kFontSizes[] = { 16.0f, 20.0f, 24.0f };
constexpr const char* kRegularFont = "fonts/Montserrat-Regular.ttf";
constexpr const char* kMonoFont = "fonts/Inconsolata-Regular.ttf";
// "FONT" with the first letter most significant.
constexpr Corran::ResourceType kFontType = 0x464F4E54;
constexpr int32_t kTabScancode = 15;
constexpr ImWchar kIconGlyphs[] = { 0xF000, 0xF2E0, 0 };
constexpr float kIconSizeShare = 2.0f / 3.0f;

constexpr std::array<float, 4> kGuiScales = { 0.75f, 1.0f, 1.5f, 2.0f };
constexpr int32_t kDefaultGuiScaleIndex = 1;

struct GuiScaleState {
    int32_t lastIndex = -1;
    // The style at scale 1, as it stood when a scale was first applied. Each scale is
    // made from it: the library rounds each size it scales down, so scaling the sizes
    // of another scale would leave them smaller than a start at that scale has.
    ImGuiStyle unscaled;
};
GuiScaleState sGuiScale;

} // namespace

ImFont* GameEngine::LoadFont(float size, const std::string& path) {
    // The fonts live in the GUI library's atlas; without a GUI there is none to fill.
    if (ImGui::GetCurrentContext() == nullptr) {
        return nullptr;
    }
    Corran::Context* context = Corran::Context::GetInstance();
    const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
    if (resources == nullptr) {
        return nullptr;
    }
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = path;
    initData->Type = kFontType;
    initData->ResourceVersion = 0;
    const auto font = resources->LoadResource(path, false, initData);
    if (font == nullptr || font->GetRawPointer() == nullptr || font->GetPointerSize() == 0) {
        return nullptr;
    }

    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ImFontConfig config;
    // The resource keeps the bytes; the atlas must not free them.
    config.FontDataOwnedByAtlas = false;
    ImFont* loaded =
        atlas->AddFontFromMemoryTTF(font->GetRawPointer(), static_cast<int>(font->GetPointerSize()), size, &config);

    const float iconSize = size * kIconSizeShare;
    ImFontConfig icons;
    icons.FontDataOwnedByAtlas = false;
    icons.MergeMode = true;
    icons.PixelSnapH = true;
    icons.GlyphMinAdvanceX = iconSize;
    atlas->AddFontFromMemoryTTF(const_cast<unsigned char*>(gIconFontData), static_cast<int>(gIconFontDataSize),
                                iconSize, &icons, kIconGlyphs);
    return loaded;
}

void GameEngine::LoadFonts() {
    ImFont** mono[] = { &fontMono16, &fontMono20, &fontMono24 };
    ImFont** regular[] = { &fontRegular16, &fontRegular20, &fontRegular24 };
    for (size_t i = 0; i < std::size(kFontSizes); i++) {
        *mono[i] = LoadFont(kFontSizes[i], kMonoFont);
    }
    for (size_t i = 0; i < std::size(kFontSizes); i++) {
        *regular[i] = LoadFont(kFontSizes[i], kRegularFont);
    }
    if (fontRegular20 != nullptr) {
        ImGui::GetIO().FontDefault = fontRegular20;
    }
}

void GameEngine::ApplyImGuiScale() {
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    // Values outside the table take the nearest entry.
    const int32_t index = std::clamp(CVarGetInteger("gSettings.ImGuiScale", kDefaultGuiScaleIndex), 0,
                                     static_cast<int32_t>(kGuiScales.size()) - 1);
    if (index == sGuiScale.lastIndex) {
        return;
    }
    const float factor = kGuiScales[static_cast<size_t>(index)];
    ImGuiStyle& style = ImGui::GetStyle();
    if (sGuiScale.lastIndex < 0) {
        sGuiScale.unscaled = style;
    }
    ImGuiStyle scaled = sGuiScale.unscaled;
    scaled.ScaleAllSizes(factor);
    std::copy(std::begin(style.Colors), std::end(style.Colors), std::begin(scaled.Colors));
    style = scaled;
    ImGui::GetIO().FontGlobalScale = factor;
    sGuiScale.lastIndex = index;
}

void GameEngine::ResetImGuiScale() {
    sGuiScale = {};
    ApplyImGuiScale();
}

void GameEngine::RenderGuiOnlyFrame() {
    const auto window = GetWindow();
    if (window == nullptr) {
        return;
    }
    window->HandleEvents();
    if (!window->StartFrame()) {
        return;
    }
    const auto gui = window->GetGui();
    if (gui != nullptr) {
        gui->StartFrame();
    }
    window->SetupFrame();
    window->RenderClearedFrame();
    if (gui != nullptr) {
        gui->EndFrame();
    }
    window->EndFrame();
}

void GameEngine::HandleAltAssetsHotkey() {
    const auto window = GetWindow();
    if (window == nullptr) {
        return;
    }
    const int32_t scancode = window->GetLastScancode();
    window->SetLastScancode(-1);
    if (scancode == kTabScancode) {
        CVarSetInteger("gSettings.Mods.AlternateAssets", CVarGetInteger("gSettings.Mods.AlternateAssets", 1) == 0);
    }
}
