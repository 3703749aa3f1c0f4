// The GUI's text drawing, watched on request: with CORRAN_GUI_TEXT_BOUNDS set in the
// environment, every text the GUI library lays out for a label, a line or a button is
// measured as the library measures it, and one drawn past its window's edge (the
// column's, inside a table or columns) or past the frame it is clipped to is logged
// once, as is one the library shortens to an ellipsis (a tab, a table's heading). A
// window that scrolls sideways shows the rest of its lines and is passed over. The
// link routes the library's own calls here (see libquillon/CMakeLists.txt).
#include "GuiBoundsWatch.h"

#include "corran/utils/LogText.h"

#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

void RealRenderText(ImVec2 position, const char* text, const char* end, bool hideAfterHashes) __asm__(
    "__real__ZN5ImGui10RenderTextE6ImVec2PKcS2_b");
void RealRenderTextWrapped(ImVec2 position, const char* text, const char* end, float wrapWidth) __asm__(
    "__real__ZN5ImGui17RenderTextWrappedE6ImVec2PKcS2_f");
void RealRenderTextClipped(const ImVec2& min, const ImVec2& max, const char* text, const char* end,
                           const ImVec2* knownSize, const ImVec2& align, const ImRect* clip) __asm__(
    "__real__ZN5ImGui17RenderTextClippedERK6ImVec2S2_PKcS4_PS1_S2_PK6ImRect");
void RealRenderTextEllipsis(ImDrawList* drawList, const ImVec2& min, const ImVec2& max, float clipRight,
                            float ellipsisRight, const char* text, const char* end, const ImVec2* knownSize) __asm__(
    "__real__ZN5ImGui18RenderTextEllipsisEP10ImDrawListRK6ImVec2S4_ffPKcS6_PS3_");

namespace Corran::GuiBoundsWatch {

bool Watching() {
    static const bool watching = [] {
        const char* value = std::getenv("CORRAN_GUI_TEXT_BOUNDS");
        const bool on = value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
        if (on) {
            SPDLOG_INFO("The GUI's text is watched for cut lines");
        }
        return on;
    }();
    return watching;
}

bool ScrollsSideways(const ImGuiWindow* window) {
    for (; window != nullptr; window = window->ParentWindow) {
        if (window->ScrollbarX) {
            return true;
        }
        if ((window->Flags & ImGuiWindowFlags_ChildWindow) == 0) {
            break;
        }
    }
    return false;
}

bool LaysOutUnseen(const ImGuiWindow* window) {
    return window->Hidden || window->SkipItems || window->HiddenFramesCanSkipItems > 0 ||
           window->HiddenFramesCannotSkipItems > 0;
}

} // namespace Corran::GuiBoundsWatch

namespace {

using Corran::GuiBoundsWatch::Watching;

// What the text shows, up to a "##" that hides the rest.
std::string Shown(const char* text, const char* end, bool hideAfterHashes) {
    const char* shownEnd = hideAfterHashes ? ImGui::FindRenderedTextEnd(text, end) : end;
    if (shownEnd == nullptr) {
        shownEnd = text + std::strlen(text);
    }
    return std::string(text, shownEnd);
}

// Whether the text is to be told for its window now: a window that fits itself to its
// text takes a frame to do so, so a line is told when two frames in a row cut it, and
// only once.
bool TellOnce(const ImGuiContext& context, const ImGuiWindow& window, const std::string& text) {
    struct Seen {
        int frame = -2;
        bool told = false;
    };
    static std::unordered_map<std::string, Seen> seen;
    Seen& line = seen[std::string(window.Name) + '\n' + text];
    if (line.told || (line.frame != context.FrameCount - 1 && line.frame != context.FrameCount)) {
        line.frame = std::max(line.frame, context.FrameCount);
        return false;
    }
    if (line.frame == context.FrameCount) {
        return false;
    }
    line.told = true;
    return true;
}

// The window the text is laid out in, when its text is watched now.
const ImGuiWindow* WatchedWindow(const std::string& text) {
    const ImGuiContext* context = ImGui::GetCurrentContext();
    const ImGuiWindow* window = context != nullptr ? context->CurrentWindow : nullptr;
    if (window == nullptr || text.empty() || Corran::GuiBoundsWatch::LaysOutUnseen(window)) {
        return nullptr;
    }
    return window;
}

// Logs the text once for its window when [left, right] leaves the window's clip rect,
// or leaves the frame [frameLeft, frameRight] it is clipped to.
void Check(float left, float right, float frameLeft, float frameRight, const std::string& text) {
    constexpr float kSlack = 1.0f;
    const ImGuiWindow* window = WatchedWindow(text);
    if (window == nullptr) {
        return;
    }
    const ImGuiContext& context = *ImGui::GetCurrentContext();
    ImRect clip = window->ClipRect;
    if (Corran::GuiBoundsWatch::ScrollsSideways(window)) {
        // Scrolling shows the rest of a line, but not what a table's column cuts.
        const ImGuiTable* table = context.CurrentTable;
        if (table == nullptr || table->InnerWindow != window || table->CurrentColumn < 0) {
            return;
        }
        const ImGuiTableColumn& column = table->Columns[table->CurrentColumn];
        clip.Min.x = column.MinX;
        clip.Max.x = column.MaxX;
    }
    const bool pastFrame = left < frameLeft - kSlack || right > frameRight + kSlack;
    const bool pastWindow = left < clip.Min.x - kSlack || right > clip.Max.x + kSlack;
    if ((!pastFrame && !pastWindow) || !TellOnce(context, *window, text)) {
        return;
    }
    SPDLOG_WARN("[GuiTextBounds] Text cut by {} in {} (drawn {:.0f} to {:.0f}, shown {:.0f} to {:.0f}): {}",
                pastFrame ? "its frame" : "the window's edge", Corran::EscapeForLog(window->Name), left, right,
                pastFrame ? frameLeft : clip.Min.x, pastFrame ? frameRight : clip.Max.x, Corran::EscapeForLog(text));
}

} // namespace

void WatchedRenderText(ImVec2 position, const char* text, const char* end, bool hideAfterHashes) __asm__(
    "__wrap__ZN5ImGui10RenderTextE6ImVec2PKcS2_b");
void WatchedRenderText(ImVec2 position, const char* text, const char* end, bool hideAfterHashes) {
    RealRenderText(position, text, end, hideAfterHashes);
    if (Watching()) {
        const float width = ImGui::CalcTextSize(text, end, hideAfterHashes).x;
        Check(position.x, position.x + width, position.x, position.x + width, Shown(text, end, hideAfterHashes));
    }
}

void WatchedRenderTextWrapped(ImVec2 position, const char* text, const char* end, float wrapWidth) __asm__(
    "__wrap__ZN5ImGui17RenderTextWrappedE6ImVec2PKcS2_f");
void WatchedRenderTextWrapped(ImVec2 position, const char* text, const char* end, float wrapWidth) {
    RealRenderTextWrapped(position, text, end, wrapWidth);
    if (Watching()) {
        const float width = ImGui::CalcTextSize(text, end, false, wrapWidth).x;
        Check(position.x, position.x + width, position.x, position.x + width, Shown(text, end, false));
    }
}

void WatchedRenderTextClipped(const ImVec2& min, const ImVec2& max, const char* text, const char* end,
                              const ImVec2* knownSize, const ImVec2& align, const ImRect* clip) __asm__(
    "__wrap__ZN5ImGui17RenderTextClippedERK6ImVec2S2_PKcS4_PS1_S2_PK6ImRect");
void WatchedRenderTextClipped(const ImVec2& min, const ImVec2& max, const char* text, const char* end,
                              const ImVec2* knownSize, const ImVec2& align, const ImRect* clip) {
    RealRenderTextClipped(min, max, text, end, knownSize, align, clip);
    if (Watching()) {
        // Placed as the library places it: aligned in the box, never left of it.
        const float width = knownSize != nullptr ? knownSize->x : ImGui::CalcTextSize(text, end, true).x;
        float left = min.x;
        if (align.x > 0.0f) {
            left = std::max(left, left + (max.x - min.x - width) * align.x);
        }
        const float frameLeft = clip != nullptr ? clip->Min.x : min.x;
        const float frameRight = clip != nullptr ? clip->Max.x : max.x;
        Check(left, left + width, frameLeft, frameRight, Shown(text, end, true));
    }
}

void WatchedRenderTextEllipsis(ImDrawList* drawList, const ImVec2& min, const ImVec2& max, float clipRight,
                               float ellipsisRight, const char* text, const char* end,
                               const ImVec2* knownSize) __asm__(
    "__wrap__ZN5ImGui18RenderTextEllipsisEP10ImDrawListRK6ImVec2S4_ffPKcS6_PS3_");
void WatchedRenderTextEllipsis(ImDrawList* drawList, const ImVec2& min, const ImVec2& max, float clipRight,
                               float ellipsisRight, const char* text, const char* end,
                               const ImVec2* knownSize) {
    RealRenderTextEllipsis(drawList, min, max, clipRight, ellipsisRight, text, end, knownSize);
    if (!Watching()) {
        return;
    }
    // The library ends a text wider than its box with an ellipsis instead of the rest.
    const float width = knownSize != nullptr ? knownSize->x : ImGui::CalcTextSize(text, end, false).x;
    const std::string shown = Shown(text, end, true);
    const ImGuiWindow* window = WatchedWindow(shown);
    if (width <= max.x - min.x || window == nullptr || !TellOnce(*ImGui::GetCurrentContext(), *window, shown)) {
        return;
    }
    SPDLOG_WARN("[GuiTextBounds] Text cut to an ellipsis in {} ({:.0f} wide in {:.0f}): {}",
                Corran::EscapeForLog(window->Name), width, max.x - min.x, Corran::EscapeForLog(shown));
}
