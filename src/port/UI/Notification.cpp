#include "Notification.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/BoundedSettings.h"

#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace Notification {

namespace {

struct Queue {
    std::mutex mutex;
    std::vector<Options> notifications;
    int32_t nextId = 0;
    // The "+N more" line: N, and its seconds left.
    size_t folded = 0;
    float foldedTime = 0.0f;
    // How many of the notifications, oldest first, the last frame showed: the others
    // wait for room on the screen, and only the shown ones age.
    size_t shown = 0;
};

Queue& Process() {
    static Queue queue;
    return queue;
}

constexpr float kCornerMargin = 30.0f;
constexpr float kStackGap = 10.0f;
constexpr int32_t kHidden = 4;
// The id the "+N more" line is drawn with; emitted ones count up from 0.
constexpr int32_t kFoldLineId = -1;
// The ranges of the menu's sliders.
constexpr float kMinDuration = 3.0f;
constexpr float kMaxDuration = 30.0f;
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 5.0f;

} // namespace

void Emit(Options notification) {
    if (notification.remainingTime == 0.0f) {
        notification.remainingTime =
            QuorvaneGui::BoundedCVarFloat("gSettings.Notifications.Duration", 10.0f, kMinDuration, kMaxDuration);
    }
    std::lock_guard lock(Process().mutex);
    Queue& queue = Process();
    notification.id = queue.nextId++;
    if (queue.notifications.size() >= kMaxShown) {
        queue.notifications.erase(queue.notifications.begin());
        if (queue.folded++ == 0) {
            SPDLOG_WARN("[Notification] More than {} notifications at once; the oldest are folded into \"+N more\"",
                        kMaxShown);
        }
        queue.foldedTime = std::max(queue.foldedTime, notification.remainingTime);
    }
    queue.notifications.push_back(std::move(notification));
}

std::vector<Options> GetQueued() {
    std::lock_guard lock(Process().mutex);
    return Process().notifications;
}

size_t GetFolded() {
    std::lock_guard lock(Process().mutex);
    return Process().folded;
}

float FadeAlpha(float remainingTime) {
    return remainingTime < 4.0f ? (remainingTime - 1.0f) / 3.0f : 1.0f;
}

void Window::UpdateElement() {
    const float elapsed = ImGui::GetIO().DeltaTime;
    std::lock_guard lock(Process().mutex);
    auto& queue = Process().notifications;
    size_t aged = 0;
    for (auto it = queue.begin(); it != queue.end() && aged < Process().shown; aged++) {
        it->remainingTime -= elapsed;
        it = it->remainingTime <= 0.0f ? queue.erase(it) : it + 1;
    }
    if (Process().folded > 0) {
        Process().foldedTime -= elapsed;
        if (Process().foldedTime <= 0.0f) {
            Process().folded = 0;
        }
    }
}

void Window::Draw() {
    const int32_t corner = CVarGetInteger("gSettings.Notifications.Position", 3);
    if (corner == kHidden) {
        // Hidden notifications still go in their time.
        std::lock_guard lock(Process().mutex);
        Process().shown = Process().notifications.size();
        return;
    }
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const bool left = corner == 0 || corner == 2;
    const bool top = corner == 0 || corner == 1;
    const ImVec2 anchor(left ? viewport->Pos.x + kCornerMargin : viewport->Pos.x + viewport->Size.x - kCornerMargin,
                        top ? viewport->Pos.y + kCornerMargin : viewport->Pos.y + viewport->Size.y - kCornerMargin);
    const float scale = QuorvaneGui::BoundedCVarFloat("gSettings.Notifications.Size", 1.8f, kMinSize, kMaxSize);
    const float opacity = QuorvaneGui::BoundedCVarFloat("gSettings.Notifications.BgOpacity", 0.5f, 0.0f, 1.0f);

    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.0f, 0.0f, 0.0f, opacity));
    ImGui::PushStyleColor(ImGuiCol_Border, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 4.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8.0f * scale, 6.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8.0f * scale, 8.0f));

    std::vector<Options> queued;
    {
        std::lock_guard lock(Process().mutex);
        queued = Process().notifications;
        if (Process().folded > 0) {
            Options more;
            more.id = kFoldLineId;
            more.message = "+" + std::to_string(Process().folded) + " more";
            more.messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f);
            more.remainingTime = Process().foldedTime;
            queued.push_back(std::move(more));
        }
    }
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMouseInputs |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNavInputs |
                                   ImGuiWindowFlags_NoNavFocus;
    // Each notice stands past the ones before it, however many lines each wraps to; one
    // that would pass the screen's far edge waits, with the ones after it, until the
    // shown ones make room. Its height is the one it had when last drawn (none before
    // its first frame, which the GUI does not show).
    const float room = viewport->Size.y - 2.0f * kCornerMargin;
    float offset = 0.0f;
    size_t shown = 0;
    for (const Options& notification : queued) {
        const std::string name = notification.id == kFoldLineId ? std::string("notification#more")
                                                                : "notification#" + std::to_string(notification.id);
        const ImGuiWindow* drawn = ImGui::FindWindowByName(name.c_str());
        if (shown > 0 && drawn != nullptr && offset + drawn->SizeFull.y > room) {
            break;
        }
        shown++;
        // In its last second a notification is fully transparent.
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::max(FadeAlpha(notification.remainingTime), 0.0f));
        ImGui::Begin(name.c_str(), nullptr, flags);
        ImGui::SetWindowFontScale(scale);
        const ImVec2 size = ImGui::GetWindowSize();
        ImGui::SetWindowPos(ImVec2(left ? anchor.x : anchor.x - size.x,
                                   top ? anchor.y + offset : anchor.y - offset - size.y));
        ImGui::AlignTextToFramePadding();
        // Long texts (a failed save's reason) wrap inside the screen instead of running
        // past its edge.
        const float wrapWidth = std::max(viewport->Size.x - 2.0f * (kCornerMargin + 8.0f * scale), 1.0f);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrapWidth);
        if (notification.itemIcon != nullptr) {
            // GUI textures are not registered yet: the icon keeps its place empty.
            ImGui::Dummy(ImVec2(22.0f * scale, 22.0f * scale));
            ImGui::SameLine();
        }
        if (!notification.prefix.empty()) {
            ImGui::TextColored(notification.prefixColor, "%s", notification.prefix.c_str());
            ImGui::SameLine();
        }
        ImGui::TextColored(notification.messageColor, "%s", notification.message.c_str());
        if (!notification.suffix.empty()) {
            ImGui::SameLine();
            ImGui::TextColored(notification.suffixColor, "%s", notification.suffix.c_str());
        }
        ImGui::PopTextWrapPos();
        ImGui::End();
        ImGui::PopStyleVar();
        offset += size.y + kStackGap;
    }
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    std::lock_guard lock(Process().mutex);
    Process().shown = shown;
}

} // namespace Notification
