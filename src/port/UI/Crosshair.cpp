/*
 * Advances a fade level once per game frame and draws a white octagonal reticle whose size and
 * opacity follow from that level. The frame listener does the stepping, while Window::Draw only
 * reads the level, so the speed of the fade depends on game frames and not on how often the GUI is
 * drawn. Draw turns the level into a side and an opacity, opens a bare window over the middle of
 * the main viewport and lets DrawReticle paint into it.
 */
#include "Crosshair.h"

#include "libquillon/bridge/eventbridge.h"
#include "port/CrosshairFade.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/InitRegistry.h"

#include <imgui.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <numbers>

namespace Crosshair {

namespace {

constexpr float kFullLevel = 5.0f;
// The reticle is drawn as on a 32-pixel picture: a ring four pixels wide whose
// outer edge touches the borders, with a notch inward at each straight side.
constexpr float kRingShare = 4.0f / 32.0f;
constexpr float kNotchShare = 4.0f / 32.0f;

void OnGameFrameUpdate(void*) {
    Crosshair_StepFade();
}

// Without the frame event the reticle stays at level 0.
void RegisterFrameListener() {
    if (PortEventIds::GameFrameUpdate == EVENT_ID_NONE) {
        SPDLOG_WARN("The game frame event is not registered: the crosshair does not fade");
        return;
    }
    EventSystemRegisterListener(PortEventIds::GameFrameUpdate, OnGameFrameUpdate, EVENT_PRIORITY_LOW, __FILE__,
                                __LINE__);
}

RegisterInitFunc sRegisterFrameListener(RegisterFrameListener, {});

// Draw lists take absolute screen coordinates, so centre must be a screen position, not one
// relative to the window. All other measures are shares of side, which keeps the proportions while
// the reticle shrinks.
void DrawReticle(ImDrawList* drawList, ImVec2 centre, float side) {
    // GetColorU32 multiplies in the style's current alpha. That is how the opacity pushed in
    // Window::Draw reaches these shapes.
    const ImU32 white = ImGui::GetColorU32(ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
    const float ring = side * kRingShare;
    // An octagon with flat sides facing up, down, left and right.
    const float apothem = side * 0.5f - ring * 0.5f;
    // A polyline's thickness is centred on its path, so the path runs half a ring inside the
    // border. For side 128 the ring is 16, the apothem 64 - 8 = 56 and the corner radius 56 /
    // cos(22.5°), about 60.6.
    const float radius = apothem / std::cos(std::numbers::pi_v<float> / 8.0f);
    ImVec2 corners[8];
    for (int i = 0; i < 8; i++) {
        // Starting at 22.5° puts two corners evenly about each axis, which is what turns flat
        // sides to the four directions.
        const float angle = std::numbers::pi_v<float> / 8.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 4.0f;
        corners[i] = ImVec2(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
    drawList->AddPolyline(corners, 8, white, ImDrawFlags_Closed, ring);
    // For side 128 each notch runs from 48 to 32 pixels off the centre and is 8 pixels wide, half
    // the ring's thickness.
    const float inner = side * 0.5f - ring;
    const float notch = side * kNotchShare;
    for (const ImVec2 direction : { ImVec2(0.0f, -1.0f), ImVec2(0.0f, 1.0f), ImVec2(-1.0f, 0.0f), ImVec2(1.0f, 0.0f) }) {
        drawList->AddLine(ImVec2(centre.x + direction.x * inner, centre.y + direction.y * inner),
                          ImVec2(centre.x + direction.x * (inner - notch), centre.y + direction.y * (inner - notch)),
                          white, ring * 0.5f);
    }
}

} // namespace

float SideFor(int32_t level) {
    // Falls in a straight line from 1024 at level 0 to 128 at level 5; level 1 gives (8 - 1.4) *
    // 128 = 844.8.
    const float f = static_cast<float>(level) / kFullLevel;
    return (8.0f - 7.0f * f) * 128.0f;
}

float AlphaFor(int32_t level) {
    // Level 5 gives 0.5, so the finished reticle is still half transparent; level 1 gives 0.1.
    return static_cast<float>(level) / kFullLevel * 0.5f;
}

void Window::Draw() {
    const int32_t level = Crosshair_GetFadeLevel();
    if (level <= 0) {
        return;
    }
    const float side = SideFor(level);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImVec2 centre(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f);
    // The pivot of one half puts the window's middle on centre. Position and size are set on each
    // draw because the side changes with the level.
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(side, side), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, AlphaFor(level));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMouseInputs |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNavInputs |
                                   ImGuiWindowFlags_NoNavFocus;
    if (ImGui::Begin("Crosshair", nullptr, flags)) {
        DrawReticle(ImGui::GetWindowDrawList(), centre, side);
        ImGui::Dummy(ImVec2(side, side));
    }
    // End must follow Begin whatever Begin returned, and the pops must match the one colour and
    // two variables pushed above.
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
}

} // namespace Crosshair
