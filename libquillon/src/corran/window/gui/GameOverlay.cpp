/*
 * Draws short notifications in the bottom right corner of the main viewport, on a transparent
 * window that takes no input. TextDrawNotification stores a formatted text with its lifetime, and
 * each Draw call paints the live ones, lowers their fadeTime and stacks them upwards. Init
 * registers the font factory with the resource loader, and CurrentFont supplies the font used for
 * measuring.
 */
#include "corran/window/gui/GameOverlay.h"

#include "corran/Context.h"
#include "corran/resource/ResourceLoader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/factory/FontFactory.h"

#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace Corran {

namespace {

constexpr int kNotificationType = 2;
constexpr float kFadeStep = 0.05f;
constexpr float kEdgeMargin = 40.0f;
constexpr float kLineSpacing = 30.0f;
// "FONT" with the first letter most significant.
constexpr uint32_t kFontType = 0x464F4E54;
constexpr const char* kOverlayWindow = "GameOverlay";

ImGuiID sOverlayWindowId = 0;

} // namespace

GameOverlay::GameOverlay() = default;

GameOverlay::~GameOverlay() {
    SPDLOG_TRACE("destruct game overlay");
}

// Does nothing when the context, resource manager or loader does not exist yet; there is no retry,
// so those must be set up before this call.
void GameOverlay::Init() {
    auto* context = Context::GetInstance();
    const auto resources = context != nullptr ? context->GetResourceManager() : nullptr;
    const auto loader = resources != nullptr ? resources->GetResourceLoader() : nullptr;
    if (loader != nullptr) {
        loader->RegisterResourceFactory(std::make_shared<ResourceFactoryBinaryFontV0>(), ResourceFormat::Binary,
                                        "Font", kFontType, 0);
    }
}

// Formats into a fixed buffer, so text beyond 1023 bytes is cut off. The unnamed bool has no
// effect. The two equal durations are the remaining and the full lifetime, whose ratio later gives
// the opacity.
void GameOverlay::TextDrawNotification(float duration, bool, const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof(text), fmt, args);
    va_end(args);

    char key[64];
    std::snprintf(key, sizeof(key), "NotificationID:%d%zu", std::rand(), mOverlays.size());
    mOverlays[key] = { kNotificationType, text, duration, duration };
    // Cleanup is requested by a new notification, not by an expiry: faded entries stay in the map,
    // undrawn, until the first Draw after the next post.
    mNeedsCleanup = true;
}

ImFont* GameOverlay::CurrentFont() {
    if (mCurrentFont == "Default") {
        return ImGui::GetFont();
    }
    // Looking up an unknown name inserts a null entry, which is why the result is tested before
    // use.
    ImFont* font = mFonts[mCurrentFont];
    return font != nullptr ? font : ImGui::GetFont();
}

void GameOverlay::Draw() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos, ImGuiCond_Always);
    ImGui::SetNextWindowSize(viewport->Size, ImGuiCond_Always);
    // The overlay only shows text: it never takes the keyboard focus from a window.
    ImGui::Begin(kOverlayWindow, nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoNavInputs | ImGuiWindowFlags_NoNavFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing);

    if (mNeedsCleanup) {
        std::erase_if(mOverlays, [](const auto& entry) { return entry.second.fadeTime <= 0.0f; });
        mNeedsCleanup = false;
    }

    float offset = 0.0f;
    for (auto& [key, overlay] : mOverlays) {
        // Skipped entries take up no line. The test also keeps a zero duration away from the
        // division below.
        if (overlay.type != kNotificationType || overlay.fadeTime <= 0.0f) {
            continue;
        }
        const float alpha = overlay.fadeTime / overlay.duration;
        ImFont* font = CurrentFont();
        const ImVec2 extent = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, overlay.value.c_str());
        // Rounds the width up to whole pixels, so 199.3 becomes 200. In a 1920 by 1080 viewport
        // that text starts at x = 1680, y = 1040, and the next one is placed at y = 1010.
        const float width = static_cast<float>(static_cast<int>(extent.x + 0.99999f));
        const float x = viewport->Size.x - width - kEdgeMargin;
        const float y = viewport->Size.y - kEdgeMargin - offset;
        TextDraw(x, y, ImVec4(1.0f, 1.0f, 1.0f, alpha), overlay.value);
        offset += kLineSpacing;
        // The lifetime runs in Draw calls, not seconds: a duration of 1.0 loses 0.05 per call and
        // fades out in about twenty frames.
        overlay.fadeTime -= kFadeStep;
    }
    ImGui::End();
}

// The text goes through as it stands, never as a format.
void GameOverlay::TextDraw(float x, float y, const ImVec4& colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImFont* font = mFonts[mCurrentFont];
    // A null font makes ImGui push its default font, so a name without a loaded font still draws.
    ImGui::PushFont(font);
    // The black copy, one pixel down and right, goes first so that the coloured text covers it. It
    // shares the text's alpha and fades along with it.
    ImGui::SetCursorPos(ImVec2(x + 1.0f, y + 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.0f, 0.0f, 0.0f, colour.w));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
    ImGui::SetCursorPos(ImVec2(x, y));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopFont();
    ImGui::PopStyleColor();
}

// Returns 0 until the overlay window has been created by a first Draw. The search is repeated
// until it succeeds, and the ID is then kept.
ImGuiID GameOverlay::GetOverlayWindowId() {
    if (sOverlayWindowId == 0 && ImGui::GetCurrentContext() != nullptr) {
        if (const ImGuiWindow* found = ImGui::FindWindowByName(kOverlayWindow); found != nullptr) {
            sOverlayWindowId = found->ID;
        }
    }
    return sOverlayWindowId;
}

} // namespace Corran
