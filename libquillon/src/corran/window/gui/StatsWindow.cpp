/*
 * Draws the platform's name and the frame timing as text, with the border colour made transparent
 * meanwhile.
 */
#include "corran/window/gui/StatsWindow.h"

#include <spdlog/spdlog.h>

namespace Corran {

StatsWindow::~StatsWindow() {
    SPDLOG_TRACE("destruct stats window");
}

void StatsWindow::DrawElement() {
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
#if defined(_WIN32)
    ImGui::Text("Platform: Windows");
#else
    ImGui::Text("Platform: Linux");
#endif
    // DeltaTime is in seconds, so 0.02 shows as 20.000 ms.
    ImGui::TextWrapped("Status: %0.3f ms/frame (%0.1f FPS)", io.DeltaTime * 1000.0f, io.Framerate);
    ImGui::PopStyleColor();
}

} // namespace Corran
