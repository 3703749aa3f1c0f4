// The extraction flow's frame: the GUI alone over a cleared screen, with the progress
// popup while a run is active.
#include "Extractor/ExtractionFlow.h"
#include "Extractor/ExtractionText.h"

#include "UI/UIWidgets.h"
#include "corran/utils/StopRequest.h"
#include "corran/window/Window.h"
#include "corran/window/gui/FileBrowserWindow.h"
#include "corran/window/gui/Gui.h"

#include <imgui.h>
#include <spdlog/spdlog.h>

namespace {

// Also the popup's ImGui identity: the open test, OpenPopup and BeginPopupModal must be given the
// same string.
constexpr const char* kPopupTitle = "ROM Extraction";
constexpr float kProgressBarWidth = 600.0f;
constexpr float kProgressBarHeight = 50.0f;
constexpr int kModalDimColor = ThemeColorId::DarkGray;

// The menu's theme colour; a value outside the table takes the default theme's.
ImVec4 MenuThemeRgba() {
    return UIWidgets::ThemeColors().at(UIWidgets::MenuThemeColor());
}

ImVec4 WithAlpha(ImVec4 color, float alpha) {
    color.w = alpha;
    return color;
}

} // namespace

// Draws one frame and paces the flow's loop. A closed window ends the process here, so the call
// may not return.
void ExtractionFlow::DrawFrame() {
    if (!mWindow->IsRunning()) {
        if (Corran::IsStopRequested()) {
            SPDLOG_INFO("Start-up was stopped by a termination signal");
        }
        EndProcess(0);
    }
    mWindow->HandleEvents();
    // Leaving here is harmless to ImGui's style stack because nothing has been pushed yet.
    if (!mWindow->StartFrame()) {
        return;
    }
    // Read once, so that the pushes here and the pops at the end are decided by the same value.
    const bool hasGui = ImGui::GetCurrentContext() != nullptr;
    if (hasGui) {
        ImGui::PushStyleColor(ImGuiCol_TitleBgActive, MenuThemeRgba());
        ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, UIWidgets::ThemeColors().at(kModalDimColor));
    }
    const auto gui = mWindow->GetGui();
    if (gui != nullptr) {
        gui->StartFrame();
    }
    mWindow->SetupFrame();
    mWindow->RenderClearedFrame();
    // While the modified-code question waits for its answer the extraction still counts as
    // running; the popup gives way so that the question can be seen and answered. It has to be
    // drawn between the GUI's StartFrame and EndFrame.
    if (hasGui && mExtracting && !CustomCodePromptPending) {
        DrawProgressPopup();
    }
    if (gui != nullptr) {
        gui->EndFrame();
    }
    mWindow->EndFrame();
    if (hasGui) {
        ImGui::PopStyleColor(2);
    }
}

void ExtractionFlow::DrawProgressPopup() {
    // Opened on the first frame of a run; later frames find it open and just draw it.
    if (!ImGui::IsPopupOpen(kPopupTitle)) {
        ImGui::OpenPopup(kPopupTitle);
    }
    const ImVec4 theme = MenuThemeRgba();
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(10.0f, 8.0f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, WithAlpha(theme, 0.6f));
    ImGui::PushStyleColor(ImGuiCol_PlotHistogram, WithAlpha(theme, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.3f));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    if (ImGui::BeginPopupModal(kPopupTitle, nullptr, flags)) {
        const int step = ExtractionStep;
        // The worker keeps changing the counters, so they are copied once; the percentage and the
        // bar's label then agree within a frame.
        const uint64_t current = mCurrent;
        const uint64_t total = mTotal;
        const float percentage = ExtractionText_Percentage(step, current, total);
        const std::string line =
            ExtractionText_StepLine(step, std::filesystem::path(mCurrentRomPath).filename().string());
        ImGui::TextUnformatted(line.c_str());
        if (step > 0 && step != 3) {
            const std::string status = GameExtractor_RunStatusText();
            if (!status.empty()) {
                // The status is cut to the bar's width less the padding on both sides: with a
                // padding of 8 that is 600 - 16 = 584.
                const float room = kProgressBarWidth - 2.0f * ImGui::GetStyle().WindowPadding.x;
                ImGui::TextUnformatted(Corran::FileBrowserWindow::FitLabel(status, room).c_str());
            }
        }
        const std::string label = ExtractionText_BarLabel(step, current, total, percentage);
        // ImGui expects a fraction, so 45 percent is passed as 0.45.
        ImGui::ProgressBar(percentage / 100.0f, ImVec2(kProgressBarWidth, kProgressBarHeight), label.c_str());
        ImGui::EndPopup();
    }
    // The pops stand outside the block because the three colours and two variables were pushed
    // whether or not the popup was shown; EndPopup, in contrast, belongs to a successful
    // BeginPopupModal.
    ImGui::PopStyleColor(3);
    ImGui::PopStyleVar(2);
}
