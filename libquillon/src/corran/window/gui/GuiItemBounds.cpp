// The GUI's items, watched with its text (GuiTextBounds.cpp, CORRAN_GUI_TEXT_BOUNDS):
// every label and control a window lays out is kept with the rows of it that a frame
// showed whole across, inside what the window shows. When the window closes (or the
// GUI ends), the items of its last layout that were never shown whole, then or in an
// earlier time it was open, are logged with the count of those it laid out: a name or
// a control pushed wholly out of view, which the library never draws, is told as a cut
// one is. A window scrolled down shows an item once scrolled to it; a window that
// scrolls sideways shows the rest of its lines. A tooltip holds one text after another,
// each judged when it goes by the frames its window was sized to it.
// The link routes the library's own calls here (see libquillon/CMakeLists.txt).
#include "GuiBoundsWatch.h"

#include "corran/utils/LogText.h"

#include <fmt/format.h>
#include <imgui_internal.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <compare>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

bool RealItemAdd(const ImRect& box, ImGuiID id, const ImRect* navBox, ImGuiItemFlags flags) __asm__(
    "__real__ZN5ImGui7ItemAddERK6ImRectjPS1_i");
ImGuiID RealGetId(ImGuiWindow* window, const char* text, const char* end) __asm__(
    "__real__ZN11ImGuiWindow5GetIDEPKcS1_");
ImVec2 RealCalcTextSize(const char* text, const char* end, bool hideAfterHashes, float wrapWidth) __asm__(
    "__real__ZN5ImGui12CalcTextSizeEPKcS1_bf");

namespace {

using Corran::GuiBoundsWatch::Watching;

// An item by what scrolling keeps of it: its id (0 for a text), how many items of that
// id its window laid out before it in the frame, its left edge in the window's content
// and its height. (Its rows are not kept: the library rounds them on the screen, so a
// window scrolled by a fraction of a pixel moves them in its content; nor its width: a
// text that counts something changes it.)
struct ItemPlace {
    ImGuiID id;
    int ordinal;
    int left, height;
    auto operator<=>(const ItemPlace&) const = default;
};

struct ItemSeen {
    std::string name;
    int lastFrame = 0;
    float height = 0.0f;
    // Shown in a window sized to it: a tooltip's window keeps the size of the text it
    // held before for a text's first frame.
    bool sized = false;
    // The part of its rows, from its top, that a frame showed whole across.
    float shownTop = FLT_MAX, shownBottom = -FLT_MAX;

    bool ShownWhole() const {
        constexpr float kSlack = 1.0f;
        return shownTop <= kSlack && shownBottom >= height - kSlack;
    }
};

struct WindowItems {
    std::string name;
    bool tooltip = false;
    // Shown now; a window closed was judged as it closed.
    bool open = true;
    // The last frame it was shown in.
    int lastFrame = 0;
    std::map<ItemPlace, ItemSeen> items;
    // The last frame it laid out, shown or not, the items of each id laid out so far in
    // it, and (a tooltip's) where they stand in it and in the frame before.
    int layoutFrame = 0;
    std::unordered_map<ImGuiID, int> laidOut;
    std::set<ItemPlace> placesNow, placesBefore;
};

// A text kept for the name of the item it belongs to.
struct KeptText {
    static constexpr size_t kLength = 96;
    std::array<char, kLength + 1> text {};

    void Keep(const char* begin, const char* end) {
        const size_t length = std::min(end != nullptr ? static_cast<size_t>(end - begin) : std::strlen(begin), kLength);
        std::memcpy(text.data(), begin, length);
        text[length] = '\0';
    }
    // What it shows, up to a "##" that hides the rest; all of it when that is nothing.
    std::string Shown() const {
        const char* end = ImGui::FindRenderedTextEnd(text.data());
        return end == text.data() ? std::string(text.data()) : std::string(text.data(), end);
    }
};

struct Watch {
    ImGuiContext* context = nullptr;
    std::unordered_map<ImGuiID, WindowItems> windows;
    // The last strings hashed into ids, newest at next - 1, and the last text measured.
    std::array<std::pair<ImGuiID, KeptText>, 8> hashed {};
    size_t next = 0;
    KeptText measured;
    ImVec2 measuredSize { -1.0f, -1.0f };
    // The lines logged in the context, each once.
    std::set<std::string> told;
};

Watch& TheWatch() {
    static Watch watch;
    return watch;
}

std::string NameOf(ImGuiID id, const ImRect& box) {
    Watch& watch = TheWatch();
    if (id != 0) {
        for (size_t i = 1; i <= watch.hashed.size(); i++) {
            const auto& [hashedId, text] = watch.hashed[(watch.next + watch.hashed.size() - i) % watch.hashed.size()];
            if (hashedId == id) {
                return text.Shown();
            }
        }
        return "a control";
    }
    // A text's box is the size the library measured for it just before.
    const bool measured = std::fabs(box.GetWidth() - watch.measuredSize.x) < 0.5f &&
                          std::fabs(box.GetHeight() - watch.measuredSize.y) < 0.5f;
    return measured ? watch.measured.Shown() : "a picture";
}

// Logs the items of the window that it laid out last (all of them, or those it laid
// out before its last frame) and that were never shown whole. A tooltip forgets the
// texts judged; another window keeps what it showed for the next time it opens.
void Judge(WindowItems& window, bool beforeLastFrame) {
    int laidOut = 0;
    std::string unseen;
    int unseenCount = 0;
    for (auto item = window.items.begin(); item != window.items.end();) {
        const ItemSeen& seen = item->second;
        const bool judged = beforeLastFrame ? seen.lastFrame < window.lastFrame : seen.lastFrame == window.lastFrame;
        // A tooltip's text gone before its window took its size was never shown as it is.
        if (judged && seen.sized) {
            laidOut++;
            if (!seen.ShownWhole()) {
                unseen += (unseenCount++ > 0 ? ", \"" : "\"") + Corran::EscapeForLog(seen.name) + "\"";
            }
        }
        if (window.tooltip && (judged || !beforeLastFrame)) {
            item = window.items.erase(item);
        } else {
            ++item;
        }
    }
    if (unseenCount == 0) {
        return;
    }
    std::string line = fmt::format("{} of {} items never shown whole in {}: {}", unseenCount, laidOut,
                                   Corran::EscapeForLog(window.name), unseen);
    if (TheWatch().told.insert(line).second) {
        SPDLOG_WARN("[GuiTextBounds] {}", line);
    }
}

// At each frame's start: the windows that were not shown the frame before are judged,
// and so are the texts that left a tooltip.
void AfterNewFrame(ImGuiContext*, ImGuiContextHook*) {
    for (auto& [id, window] : TheWatch().windows) {
        if (!window.open) {
            continue;
        }
        const ImGuiWindow* shown = ImGui::FindWindowByID(id);
        if (shown == nullptr || !shown->WasActive) {
            Judge(window, false);
            window.open = false;
        } else if (window.tooltip) {
            Judge(window, true);
        }
    }
}

void AtShutdown(ImGuiContext*, ImGuiContextHook*) {
    Watch& watch = TheWatch();
    for (auto& [id, window] : watch.windows) {
        if (window.open) {
            Judge(window, false);
        }
    }
    watch.windows.clear();
    watch.context = nullptr;
}

void FollowContext(ImGuiContext& context) {
    Watch& watch = TheWatch();
    if (watch.context == &context) {
        return;
    }
    watch.windows.clear();
    watch.told.clear();
    watch.context = &context;
    ImGuiContextHook hook;
    hook.Type = ImGuiContextHookType_NewFramePost;
    hook.Callback = AfterNewFrame;
    ImGui::AddContextHook(&context, &hook);
    hook.Type = ImGuiContextHookType_Shutdown;
    hook.Callback = AtShutdown;
    ImGui::AddContextHook(&context, &hook);
}

void Note(const ImRect& box, ImGuiID id) {
    ImGuiContext& context = *ImGui::GetCurrentContext();
    ImGuiWindow* window = context.CurrentWindow;
    // A separator or a spacer holds no name and no control, nor does a table's own box:
    // its cells are judged each.
    const ImGuiTable* table = context.CurrentTable;
    const bool tableBox = table != nullptr && table->OuterWindow == window && box.Min.x == table->OuterRect.Min.x &&
                          box.Min.y == table->OuterRect.Min.y && box.Max.x == table->OuterRect.Max.x &&
                          box.Max.y == table->OuterRect.Max.y;
    if (window == nullptr || box.GetWidth() < 1.0f || box.GetHeight() < context.FontSize * 0.5f || tableBox) {
        return;
    }
    // A tooltip's window laid out unseen takes the size of what it holds for its next
    // frame; another window's unseen layout says nothing.
    const bool tooltip = (window->Flags & ImGuiWindowFlags_Tooltip) != 0;
    const bool unseen = Corran::GuiBoundsWatch::LaysOutUnseen(window);
    if (unseen && !tooltip) {
        return;
    }
    FollowContext(context);
    WindowItems& items = TheWatch().windows[window->ID];
    if (items.name.empty()) {
        items.name = window->Name;
        items.tooltip = tooltip;
    }
    if (items.layoutFrame != context.FrameCount) {
        items.placesBefore.clear();
        if (items.layoutFrame == context.FrameCount - 1) {
            items.placesBefore.swap(items.placesNow);
        }
        items.placesNow.clear();
        items.laidOut.clear();
        items.layoutFrame = context.FrameCount;
    }
    const ItemPlace place { id, items.laidOut[id]++,
                            static_cast<int>(std::lround(box.Min.x - window->Pos.x + window->Scroll.x)),
                            static_cast<int>(std::lround(box.GetHeight())) };
    // The library sizes a tooltip's window to what it laid out the frame before.
    bool sized = true;
    if (tooltip) {
        items.placesNow.insert(place);
        sized = items.placesBefore.contains(place);
    }
    if (unseen) {
        return;
    }
    items.open = true;
    items.lastFrame = context.FrameCount;
    const auto [entry, added] = items.items.try_emplace(place);
    ItemSeen& seen = entry->second;
    if (added) {
        seen.name = NameOf(id, box);
        seen.height = box.GetHeight();
    }
    seen.lastFrame = context.FrameCount;
    if (!sized) {
        return;
    }
    seen.sized = true;
    // A table's cell lays its heading's and its selectables' boxes over its padding, and
    // those of its outer columns over the spacing at the table's edges too.
    const float slack =
        1.0f + (table != nullptr && table->InnerWindow == window
                    ? table->CellPaddingX + std::max(table->CellSpacingX1, table->CellSpacingX2)
                    : 0.0f);
    const ImRect& clip = window->ClipRect;
    const float top = std::max(box.Min.y, clip.Min.y);
    const float bottom = std::min(box.Max.y, clip.Max.y);
    const bool across = Corran::GuiBoundsWatch::ScrollsSideways(window) ||
                        (box.Min.x >= clip.Min.x - slack && box.Max.x <= clip.Max.x + slack);
    if (across && top < bottom) {
        seen.shownTop = std::min(seen.shownTop, top - box.Min.y);
        seen.shownBottom = std::max(seen.shownBottom, bottom - box.Min.y);
    }
}

} // namespace

bool WatchedItemAdd(const ImRect& box, ImGuiID id, const ImRect* navBox, ImGuiItemFlags flags) __asm__(
    "__wrap__ZN5ImGui7ItemAddERK6ImRectjPS1_i");
bool WatchedItemAdd(const ImRect& box, ImGuiID id, const ImRect* navBox, ImGuiItemFlags flags) {
    const bool added = RealItemAdd(box, id, navBox, flags);
    if (Watching()) {
        Note(box, id);
        // A measurement names only the item that follows it.
        TheWatch().measuredSize = ImVec2(-1.0f, -1.0f);
    }
    return added;
}

ImGuiID WatchedGetId(ImGuiWindow* window, const char* text, const char* end) __asm__(
    "__wrap__ZN11ImGuiWindow5GetIDEPKcS1_");
ImGuiID WatchedGetId(ImGuiWindow* window, const char* text, const char* end) {
    const ImGuiID id = RealGetId(window, text, end);
    if (Watching()) {
        Watch& watch = TheWatch();
        auto& [hashedId, kept] = watch.hashed[watch.next];
        hashedId = id;
        kept.Keep(text, end);
        watch.next = (watch.next + 1) % watch.hashed.size();
    }
    return id;
}

ImVec2 WatchedCalcTextSize(const char* text, const char* end, bool hideAfterHashes, float wrapWidth) __asm__(
    "__wrap__ZN5ImGui12CalcTextSizeEPKcS1_bf");
ImVec2 WatchedCalcTextSize(const char* text, const char* end, bool hideAfterHashes, float wrapWidth) {
    const ImVec2 size = RealCalcTextSize(text, end, hideAfterHashes, wrapWidth);
    if (Watching() && text != nullptr) {
        Watch& watch = TheWatch();
        watch.measured.Keep(text, end);
        watch.measuredSize = size;
    }
    return size;
}
