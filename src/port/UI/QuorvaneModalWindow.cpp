/*
 * Keeps one program-wide queue of popups and draws its front entry as a modal ImGui popup, centred
 * in the main viewport. RegisterPopup only appends; the popup is opened by a later DrawElement,
 * once it has reached the front. Pressing a button closes the popup, removes it from the queue and
 * then runs that button's callback, and the next entry follows on a later draw. The queue is
 * static and unlocked, so all callers must be on the thread that draws.
 */
#include "QuorvaneModalWindow.h"

#include "UIWidgets.h"
#include "port/Romhack/ModMenu.h"

#include <imgui_internal.h>

#include <algorithm>

namespace {

// The most of the window's width a message takes.
constexpr float kMessageShare = 0.9f;

std::vector<ModalPopup>& Popups() {
    // Built on first use, so a popup may be queued even while other static objects are still being
    // constructed.
    static std::vector<ModalPopup> popups;
    return popups;
}

// The answered popup leaves the queue before its callback runs, so a callback that
// queues another popup puts it behind the remaining ones.
void Answer(const std::function<void()>& callback) {
    // Must run between BeginPopupModal and EndPopup, since it closes the popup being drawn at that
    // moment. An empty callback just dismisses the popup.
    ImGui::CloseCurrentPopup();
    Popups().erase(Popups().begin());
    if (callback) {
        callback();
    }
}

} // namespace

void QuorvaneModalWindow::RegisterPopup(std::string title, std::string message, std::string button1,
                                        std::string button2, std::function<void()> button1Callback,
                                        std::function<void()> button2Callback) {
    Popups().push_back({ std::move(title), std::move(message), std::move(button1), std::move(button2),
                         std::move(button1Callback), std::move(button2Callback) });
}

size_t QuorvaneModalWindow::GetPopupCount() {
    return Popups().size();
}

std::vector<ModalPopup> QuorvaneModalWindow::GetPopups() {
    return Popups();
}

void QuorvaneModalWindow::ClearPopups() {
    Popups().clear();
}

void QuorvaneModalWindow::Draw() {
    // While the window is hidden, queued popups are kept and wait until it is visible again.
    if (!mIsVisible) {
        return;
    }
    DrawElement();
    SyncVisibilityConsoleVariable();
}

void QuorvaneModalWindow::DrawElement() {
    // Called ahead of the empty check, so it runs on each draw whether or not a popup is queued.
    DrawInlineModExtraction();
    if (Popups().empty()) {
        return;
    }
    // A copy, not a reference: Answer erases the front entry while its callback and the second
    // button's text are still needed below.
    const ModalPopup popup = Popups().front();
    // The title doubles as the ImGui id, and the popup is opened only when it is not open yet. The
    // position is the centre of the work area with a pivot of one half: (960, 540) for a 1920 by
    // 1080 area at the origin.
    if (!ImGui::IsPopupOpen(popup.title.c_str())) {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x + viewport->WorkSize.x * 0.5f,
                                       viewport->WorkPos.y + viewport->WorkSize.y * 0.5f),
                                ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        ImGui::OpenPopup(popup.title.c_str());
    }
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
    // EndPopup may only be called after a true result, hence the early return.
    if (!ImGui::BeginPopupModal(popup.title.c_str(), nullptr, flags)) {
        return;
    }
    if (ImGui::IsWindowAppearing()) {
        // Shows the navigation highlight from the first frame, so a keyboard or gamepad user sees
        // which button is focused.
        ImGui::GetCurrentContext()->NavDisableHighlight = false;
    }
    // A message wider than the window wraps inside it; a narrower one keeps its lines.
    const float room = ImGui::GetMainViewport()->WorkSize.x * kMessageShare - ImGui::GetStyle().WindowPadding.x * 2.0f;
    // One pixel spare so that a line exactly as wide as itself is never broken.
    const float wrap = std::min(ImGui::CalcTextSize(popup.message.c_str()).x + 1.0f, std::max(room, 1.0f));
    // The wrap position is measured from the window's left edge, so the cursor's offset is added.
    // With a work area 1280 wide and padding of 8 the room is 1136: a message 400 wide wraps at
    // 401 and so stays whole, one 2000 wide wraps at 1136.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    ImGui::TextUnformatted(popup.message.c_str());
    ImGui::PopTextWrapPos();
    UIWidgets::PushStyleButton(UIWidgets::MenuThemeColor());
    if (ImGui::Button(popup.button1.c_str())) {
        Answer(popup.button1Callback);
    }
    // Applies to the last item drawn, so it has to stay between the two buttons for the first to
    // be the default.
    ImGui::SetItemDefaultFocus();
    UIWidgets::PopStyleButton();
    if (!popup.button2.empty()) {
        ImGui::SameLine();
        UIWidgets::PushStyleButton(UIWidgets::MenuThemeColor());
        if (ImGui::Button(popup.button2.c_str())) {
            Answer(popup.button2Callback);
        }
        UIWidgets::PopStyleButton();
    }
    ImGui::EndPopup();
}
