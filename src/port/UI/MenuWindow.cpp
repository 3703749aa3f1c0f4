// The menu window, one frame at a time: over the whole work area with a block in
// its middle, or popped out as a free window. The block holds the header tabs with
// the search box and the icon buttons, the selected header's sidebar, and the
// selected sidebar entry's entries in columns (or the search results).
#include "Menu.h"
#include "QuorvaneMenu.h"
#include "QuorvaneModalWindow.h"

#include "Engine.h"
#include "EngineVersion.h"
#include "corran/Context.h"
#include "corran/window/Window.h"
#include "corran/window/gui/ConsoleWindow.h"
#include "corran/window/gui/Gui.h"
#include "corran/window/gui/ImGuiCompat.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/UI/BoundedSettings.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corran {

namespace {

constexpr const char* kIconAbout = "\xef\x81\x99";
constexpr const char* kIconQuit = "\xef\x80\x91";
constexpr const char* kIconReset = "\xef\x83\xa2";
constexpr const char* kIconClose = "\xef\x81\x97";
// Shared by the buttons' drawing and by MenuButtonsWidth's measuring. Two separate values would
// let the icon buttons miss the block's right edge.
const ImVec2 kButtonPadding = { 10.0f, 8.0f };
const ImVec4 kFaintText = { 1.0f, 1.0f, 1.0f, 0.4f };

// Null when there is no context, window or GUI; callers have to check before using it.
std::shared_ptr<Gui> ContextGui() {
    auto* context = Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    return window != nullptr ? window->GetGui() : nullptr;
}

// The engine's GUI fonts; null (the GUI's default font) while there is no engine.
ImFont* LargestProportionalFont() {
    const GameEngine* engine = GameEngine::GetInstance();
    return engine != nullptr ? engine->fontRegular24 : nullptr;
}

ImFont* LargestMonospaceFont() {
    const GameEngine* engine = GameEngine::GetInstance();
    return engine != nullptr ? engine->fontMono24 : nullptr;
}

// While this is on, DrawElement draws no search box in the header row, leaves room for none and
// does not clear the search when a tab or sidebar entry is pressed.
bool SidebarSearchOn() {
    return CVarGetInteger("gSettings.Menu.SidebarSearch", 0) != 0;
}

bool SearchAutofocusOn() {
    return CVarGetInteger("gSettings.Menu.SearchAutofocus", 0) != 0;
}

// The header or sidebar button's colours: only the selected one has a background.
void PushSelectableButtonStyle(int themeIndex, bool selected) {
    UIWidgets::PushStyleButton(themeIndex, kButtonPadding);
    if (!selected) {
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

// Undoes the pushes in reverse order. It needs the same selected value as the matching push, or
// the colour stack ends up one off; the callers therefore keep it in a const taken before the
// button is drawn.
void PopSelectableButtonStyle(bool selected) {
    if (!selected) {
        ImGui::PopStyleColor();
    }
    UIWidgets::PopStyleButton();
}

bool IconButton(const char* icon, const char* tooltip, int color) {
    UIWidgets::ButtonOptions options;
    options.size = { 0.0f, 0.0f };
    options.padding = kButtonPadding;
    options.color = color;
    options.tooltip = tooltip;
    return UIWidgets::Button(icon, options);
}

// The block's size in a menu window whose inner rectangle is that big: at most 90 %
// of each side of a large window, and no wider than 1.77 times its height.
ImVec2 BlockSize(float width, float height) {
    ImVec2 block = { width, height };
    // A 1920 by 1080 window gives min(1728, 1911.6) = 1728 by 972. At 3440 by 1440 the ratio
    // decides: min(3096, 2548.8) = 2548.8. The ratio uses the window's full height, not the
    // reduced one.
    if (width > 1280.0f) {
        block.x = std::min(0.9f * width, 1.77f * height);
    }
    if (height > 800.0f) {
        block.y = 0.9f * height;
    }
    return block;
}

struct Placement {
    ImVec2 size;
    ImVec2 position;
};

// The free window's size and position brought within the viewport's work area.
Placement PlaceInside(ImVec2 size, ImVec2 position, const ImGuiViewport* viewport) {
    const ImVec2 work = viewport->WorkSize;
    const ImVec2 origin = viewport->WorkPos;
    // The size is cut first, so the upper bound of each clamp below can't fall under its lower
    // bound, which std::clamp does not allow. With a work area 1280 wide from x = 0, a window 1600
    // wide at x = 300 becomes 1280 wide at x = 0.
    size = { std::min(size.x, work.x), std::min(size.y, work.y) };
    position = { std::clamp(position.x, origin.x, origin.x + work.x - size.x),
                 std::clamp(position.y, origin.y, origin.y + work.y - size.y) };
    return { size, position };
}

// The about, quit, reset and close buttons side by side, each its icon and padding.
float MenuButtonsWidth(float spacing) {
    // Four buttons have three gaps. The icons are measured in the current font, so this has to be
    // called with the font the buttons are drawn in.
    float width = 3.0f * spacing;
    for (const char* icon : { kIconAbout, kIconQuit, kIconReset, kIconClose }) {
        width += ImGui::CalcTextSize(icon).x + 2.0f * kButtonPadding.x;
    }
    return width;
}

ImU32 White() {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(1.0f, 1.0f, 1.0f, 1.0f));
}

// The sidebar's width in a block that wide: a fixed width, a share of a wide block,
// and wider where an entry's longest word needs it (its names wrap between words), up
// to half the block.
float SidebarWidth(const MenuHeader* header, float blockWidth) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // A block 1728 wide gets 259.2; one of 1600 or less gets 245 less one item spacing.
    float width = blockWidth > 1600.0f ? 0.15f * blockWidth : 245.0f - style.ItemSpacing.x;
    if (header != nullptr) {
        for (const std::string& name : header->sidebarOrder) {
            width = std::max(width, UIWidgets::LongestWordWidth(name.c_str()) +
                                        2.0f * (style.FramePadding.x + style.WindowPadding.x) + style.ScrollbarSize);
        }
    }
    // Applied last, so the limit wins over the longest word and the entries keep at least half of
    // a narrow block.
    return std::min(width, 0.5f * blockWidth);
}

} // namespace

// Lays out and draws the whole frame from top to bottom. Each part's position comes from the sizes
// worked out before it, so the steps can't be reordered freely. Pushes and pops of styles are
// spread over the function and DrawMenuButtons, and the early return for a closed window has to
// balance its own.
void Menu::DrawElement() {
    // Done before any entry is drawn, so all entries of the frame go by the same answers. Each
    // reason needs an evaluation function: calling an empty one throws std::bad_function_call.
    for (auto& [option, info] : disabledMap) {
        info.active = info.evaluation(info);
    }
    mRaceLockout = CVarGetInteger("gSettings.DisableChanges", 0) != 0;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    // A first value only: a newly placed free window replaces it with its own size, and the inner
    // rectangle replaces it once the window has begun.
    menuSize.width = viewport->WorkSize.x;
    menuSize.height = viewport->WorkSize.y;

    const bool wantPopped = CVarGetInteger("gSettings.Menu.Popout", 0) != 0 && allowPopout;
    // Size and position are forced only on the frame where the mode changes or a placement is
    // requested. Forcing them each frame would keep the user from moving or resizing the free
    // window.
    if (wantPopped != popped || (wantPopped && mPlacePoppedWindow)) {
        if (wantPopped) {
            const auto [size, position] = PlaceInside(poppedSize, poppedPos, viewport);
            menuSize.width = size.x;
            menuSize.height = size.y;
            ImGui::SetNextWindowSize(size, ImGuiCond_Always);
            ImGui::SetNextWindowPos(position, ImGuiCond_Always, ImVec2(0.0f, 0.0f));
        } else {
            // Going back to the full window stores the size last recorded while popped out; the
            // position is not written here.
            CVarSetFloat("gSettings.Menu.PoppedWidth", poppedSize.x);
            CVarSetFloat("gSettings.Menu.PoppedHeight", poppedSize.y);
            CVarSave();
        }
        popped = wantPopped;
        mPlacePoppedWindow = false;
    }
    if (!popped) {
        ImGui::SetNextWindowSize(viewport->WorkSize, ImGuiCond_Always);
        ImGui::SetNextWindowPos(
            ImVec2(viewport->Pos.x + viewport->Size.x * 0.5f, viewport->Pos.y + viewport->Size.y * 0.5f),
            ImGuiCond_Always, ImVec2(0.5f, 0.5f));
        // Two style variables are pushed for the full window. The padding is popped right after
        // Begin, the border size only at the end of the frame or in the early return.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
        // Without padding the window clips none of the block, which fills it.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    }
    ImGui::PushStyleColor(
        ImGuiCol_WindowBg,
        ImVec4(0.0f, 0.0f, 0.0f, QuorvaneGui::BoundedCVarFloat("gSettings.Menu.BackgroundOpacity", 0.85f, 0.0f, 1.0f)));
    const ImGuiWindowFlags windowFlags = popped ? ImGuiWindowFlags_NoScrollbar | ImGuiCompat::WindowFlags_NoDocking
                                                : ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                                      ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                                      ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    // False when the window is collapsed or entirely clipped. ImGui wants End called in that case
    // too.
    const bool open = ImGui::Begin("Main Menu", nullptr, windowFlags);
    if (!popped) {
        // The popups and tooltips opened inside keep their padding.
        ImGui::PopStyleVar();
    }
    if (!open) {
        if (!popped) {
            ImGui::PopStyleVar();
        }
        // Remembered for the next frame that draws the contents, so the search box can take the
        // focus when the window opens up again.
        mFocusSearch = true;
        ImGui::PopStyleColor();
        ImGui::End();
        return;
    }
    ImGui::PopStyleColor();
    ImGuiWindow* menuWindow = ImGui::GetCurrentWindow();
    const ImVec2 innerSize = menuWindow->InnerRect.GetSize();
    menuSize.width = innerSize.x;
    menuSize.height = innerSize.y;
    // What the window shows of its inside: a free window clips a margin of its padding.
    const ImRect shown = menuWindow->InnerClipRect;
    ImDrawList* drawList = ImGui::GetWindowDrawList();

    // Pushed before anything is measured: the widths and heights of the header row below hold only
    // for the font its buttons are drawn in.
    ImGui::PushFont(LargestProportionalFont());
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, kButtonPadding);
    const ImGuiStyle& style = ImGui::GetStyle();

    std::string activeHeader = CVarGetString("gSettings.Menu.ActiveHeader", "");
    // An empty or unknown name falls back to the first header. With no headers at all the name is
    // "Settings", the lookup further down finds nothing, and header stays null.
    if (!headers.contains(activeHeader)) {
        activeHeader = headerOrder.empty() ? "Settings" : headerOrder.front();
        CVarSetString("gSettings.Menu.ActiveHeader", activeHeader.c_str());
    }
    const bool sidebarSearch = SidebarSearchOn();

    // The width the tabs and the search box want, later also the limit of the row and the base of
    // the hint's position. With an item spacing of 8 and a padding of 10, one active tab with 60
    // pixels of text gives 28 + 218 + 80 + 8 = 334.
    float rowWidth = style.ItemSpacing.x + 20.0f;
    if (!sidebarSearch) {
        rowWidth += style.ItemSpacing.x + 200.0f + style.FramePadding.x;
    }
    for (const std::string& name : headerOrder) {
        rowWidth += 2.0f * style.FramePadding.x + ImGui::CalcTextSize(name.c_str()).x;
        if (name == activeHeader) {
            rowWidth += style.ItemSpacing.x;
        }
    }

    const ImVec2 block = BlockSize(shown.GetWidth(), shown.GetHeight());
    // Centred in what the window shows: a free window's title bar covers no header.
    const float x0 = shown.Min.x + (shown.GetWidth() - block.x) / 2.0f;
    const float y0 = shown.Min.y + (shown.GetHeight() - block.y) / 2.0f;
    ImGui::SetNextWindowPos(ImVec2(x0, y0), ImGuiCond_Always, ImVec2(0.0f, 0.0f));
    ImGui::BeginChild("Menu Block", block, false, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoScrollbar);

    // The header row: tabs, then the search box, scrolling sideways when too narrow.
    float rowHeight =
        2.0f * style.FramePadding.y + ImGui::CalcTextSize(headerOrder.empty() ? "" : headerOrder.front().c_str()).y;
    // The buttons end at the block's right edge; the header row stops a spacing short of them.
    const float buttonsWidth = MenuButtonsWidth(style.ItemSpacing.x);
    const float rowAvailable = block.x - buttonsWidth - style.ItemSpacing.x;
    // The horizontal scrollbar takes its height from inside the child, so the row grows by that
    // much to keep the tabs uncovered. All that lies below is placed from rowHeight and moves down
    // with it.
    if (rowWidth > rowAvailable) {
        rowHeight += style.ScrollbarSize;
    }
    // Caps the width asked for below: the row takes all the available room only when its contents
    // need it.
    ImGui::SetNextWindowSizeConstraints(ImVec2(0.0f, rowHeight), ImVec2(rowWidth, rowHeight));
    ImGui::BeginChild("Header Selection", ImVec2(rowAvailable, rowHeight), false,
                      ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_HorizontalScrollbar);
    for (size_t i = 0; i < headerOrder.size(); i++) {
        const std::string& name = headerOrder[i];
        if (i > 0) {
            ImGui::SameLine();
        }
        const bool selected = name == activeHeader;
        PushSelectableButtonStyle(menuThemeIndex, selected);
        if (DrawHeaderButton(name)) {
            // Search results replace the page, so a search left in place would hide the header
            // just chosen.
            if (!sidebarSearch) {
                ClearSearch();
            }
            // activeHeader is a copy and keeps its value, so the rest of this frame still draws
            // the old header; the new one appears on the next frame.
            CVarSetString("gSettings.Menu.ActiveHeader", name.c_str());
            CVarSave();
        }
        PopSelectableButtonStyle(selected);
    }
    std::string searchText;
    if (!sidebarSearch) {
        ImGui::SameLine();
        // The focus call applies to the next widget, so it must stay directly before the search
        // box. mFocusSearch is cleared at the end of a drawn frame, which keeps the box from
        // taking the focus again and again.
        if (SearchAutofocusOn() && mFocusSearch) {
            ImGui::SetKeyboardFocusHere();
        }
        // A copy, so the lower opacity does not reach the theme's own colour.
        ImVec4 frame = UIWidgets::ThemeColors().at(menuThemeIndex);
        frame.w = 0.6f;
        ImGui::PushStyleColor(ImGuiCol_FrameBg, frame);
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 3.0f);
        searchFilter.Draw("##search", 200.0f);
        searchText = searchFilter.InputBuf;
        // Only the copy loses its spaces. A search of nothing but spaces thus counts as empty and
        // leaves the page visible, and "frame rate" is looked up as "framerate".
        std::erase(searchText, ' ');
        if (searchText.empty()) {
            // Moves back over the box just drawn, so the hint appears inside it.
            ImGui::SameLine(rowWidth - 200.0f + style.ItemSpacing.x);
            ImGui::TextColored(kFaintText, "Search...");
        }
        ImGui::PopStyleVar();
        ImGui::PopStyleColor();
    }
    ImGui::EndChild();

    // This call also pops the FramePadding pushed above. As style is a reference, reads of
    // style.FramePadding from here on give the outer value, no longer kButtonPadding.
    DrawMenuButtons(block.x - buttonsWidth);

    const float barTop = y0 + rowHeight + style.ItemSpacing.y;
    // Drawn through the outer window's list in screen coordinates, which is why x0 and y0 are
    // added by hand.
    drawList->AddRectFilled(ImVec2(x0, barTop), ImVec2(x0 + block.x, barTop + 4.0f), White(), style.WindowRounding);
    const float sidebarTop = barTop + style.ItemSpacing.y;

    // The sidebar of the header shown this frame.
    const float contentHeight = block.y - rowHeight - 4.0f - 2.0f * style.ItemSpacing.y;
    const float scrollHeight = contentHeight - 4.0f * style.ItemSpacing.y;
    MenuHeader* header = nullptr;
    if (const auto found = headers.find(activeHeader); found != headers.end()) {
        header = &found->second;
    }
    const float sidebarWidth = SidebarWidth(header, block.x);
    ImGui::SetNextWindowPos(ImVec2(x0 + 2.0f * style.ItemSpacing.x, sidebarTop + 2.0f * style.ItemSpacing.y));
    // Equal minimum and maximum fix the width. The height asked for below is three times too large
    // on purpose: this limit cuts it to scrollHeight.
    ImGui::SetNextWindowSizeConstraints(ImVec2(sidebarWidth, 0.0f), ImVec2(sidebarWidth, scrollHeight));
    ImGui::BeginChild((activeHeader + " Section").c_str(), ImVec2(sidebarWidth, 3.0f * scrollHeight), false,
                      ImGuiWindowFlags_NoTitleBar);
    std::string sidebar;
    if (header != nullptr && !header->sidebarOrder.empty()) {
        const char* remembered = header->sidebarCvar != nullptr ? CVarGetString(header->sidebarCvar, "") : "";
        // Copied into a string before the loop may write the same console variable. An unset or
        // unknown name selects the first entry.
        sidebar = header->sidebars.contains(remembered) ? remembered : header->sidebarOrder.front();
        for (const std::string& name : header->sidebarOrder) {
            const bool selected = name == sidebar;
            PushSelectableButtonStyle(menuThemeIndex, selected);
            if (DrawSidebarButton(name)) {
                if (!sidebarSearch) {
                    ClearSearch();
                }
                if (header->sidebarCvar != nullptr) {
                    CVarSetString(header->sidebarCvar, name.c_str());
                    CVarSave();
                }
                // Unlike a header tab, a pressed sidebar entry shows its page in this same frame;
                // only the highlight follows on the next. The console variable is what carries the
                // choice over to later frames.
                sidebar = name;
            }
            PopSelectableButtonStyle(selected);
        }
    }
    ImGui::EndChild();
    // Ends the large font for the header row and sidebar; the entries are drawn in the font that
    // was current before.
    ImGui::PopFont();

    const float barLeft = x0 + 2.0f * style.ItemSpacing.x + sidebarWidth;
    const float barTopLeft = sidebarTop + 2.0f * style.ItemSpacing.y;
    drawList->AddRectFilled(ImVec2(barLeft, barTopLeft),
                            ImVec2(barLeft + 4.0f, barTopLeft + contentHeight - 2.0f * style.FramePadding.y), White(),
                            style.WindowRounding);
    ImGui::SetNextWindowPos(ImVec2(barLeft + 4.0f + 2.0f * style.ItemSpacing.x, barTopLeft + style.ItemSpacing.y));

    // The selected entry's columns, or the search results.
    SidebarEntry* entry = nullptr;
    if (header != nullptr) {
        if (const auto found = header->sidebars.find(sidebar); found != header->sidebars.end()) {
            entry = &found->second;
        }
    }
    // The four spacings are two before the sidebar and two after the 4 pixel bar. A block of 1728
    // with a sidebar of 259.2 and a spacing of 8 leaves 1432.8, so three columns get (1432.8 - 24)
    // / 3 = 469.6 each.
    const float contentWidth = block.x - sidebarWidth - 4.0f - 4.0f * style.ItemSpacing.x;
    // A count of zero is raised to one, as the column width is divided by it.
    const uint32_t columnCount = entry != nullptr ? std::max<uint32_t>(entry->columnCount, 1) : 1;
    // In a window narrower than 800 the columns are stacked in a single one, in their usual order.
    const uint32_t shownColumns = menuSize.width < 800.0f ? 1 : columnCount;
    const float columnWidth =
        (contentWidth - static_cast<float>(shownColumns) * style.ItemSpacing.x) / static_cast<float>(shownColumns);
    // Several columns each open a child of their own. A single column and the search results open
    // none, so they need this one to scroll in.
    const bool contentChild = shownColumns == 1 || !searchText.empty();
    // Pages of two headers may share a name ("General"): each has windows of its own,
    // which keep its own scrolling.
    ImGui::PushID(activeHeader.c_str());
    if (contentChild) {
        ImGui::SameLine();
        ImGui::SetNextWindowSizeConstraints(ImVec2(contentWidth, 0.0f), ImVec2(contentWidth, scrollHeight));
        ImGui::BeginChild((sidebar + " Settings").c_str(), ImVec2(contentWidth, 4.0f * menuSize.height), false,
                          ImGuiWindowFlags_NoTitleBar);
    }
    if (!searchText.empty()) {
        DrawHeaderSearchResults(searchText);
    } else if (entry != nullptr) {
        // Run just before the page's entries, so what they change is seen in the same frame. They
        // do not run while search results are shown.
        const auto& updates = MenuUpdateFunctions();
        if (const auto byHeader = updates.find(activeHeader); byHeader != updates.end()) {
            if (const auto bySidebar = byHeader->second.find(sidebar); bySidebar != byHeader->second.end()) {
                for (const auto& update : bySidebar->second) {
                    update();
                }
            }
        }
        // Goes over the lists present, not over the column count. With a count of 2 and three
        // lists, the first is followed by SameLine and the second is not, so the third starts
        // below them.
        for (size_t i = 0; i < entry->columnWidgets.size(); i++) {
            if (shownColumns > 1) {
                ImGui::SetNextWindowSizeConstraints(ImVec2(columnWidth, 0.0f), ImVec2(columnWidth, scrollHeight));
                ImGui::BeginChild(fmt::format("{} Column {}", sidebar + " Settings", i).c_str(),
                                  ImVec2(columnWidth, 4.0f * menuSize.height), false, ImGuiWindowFlags_NoTitleBar);
            }
            for (WidgetInfo& widget : entry->columnWidgets[i]) {
                MenuDrawItem(widget, menuThemeIndex);
            }
            if (shownColumns > 1) {
                ImGui::EndChild();
                if (i + 1 < shownColumns) {
                    ImGui::SameLine();
                }
            }
        }
    }
    // Must test the same value as the BeginChild above, or the window stack is left unbalanced.
    if (contentChild) {
        ImGui::EndChild();
    }
    ImGui::PopID();

    if (popped) {
        ImGui::EndChild();
        // Read after EndChild, when the current window is the menu window again; before it, this
        // would record the block's size. The values serve the next placement and the sizes saved
        // when the window is no longer popped out.
        poppedSize = ImGui::GetWindowSize();
        poppedPos = ImGui::GetWindowPos();
    } else {
        // Removes the border size pushed for the full window; a free window pushed none.
        ImGui::PopStyleVar();
        ImGui::EndChild();
    }
    mFocusSearch = false;
    ImGui::End();
}

// Continues the header row at left, an offset inside the block, so it has to follow directly after
// the row's child. The caller must have FramePadding as its topmost pushed style variable, because
// it is popped in here.
void Menu::DrawMenuButtons(float left) {
    ImGui::SameLine(left);
    const std::string about = fmt::format("About Quorvane \n- Version: {}\n- Branch:  {}\n- Commit:  {}",
                                          EngineVersion_Text(), EngineVersion_Branch(), EngineVersion_Commit());
    // The result is ignored: this button is there for its tooltip.
    IconButton(kIconAbout, about.c_str(), ThemeColorId::Gray);
    ImGui::SameLine();
    if (IconButton(kIconQuit, "Quit Quorvane", ThemeColorId::Red)) {
        // The callback runs when the user confirms, on a later frame. It captures this, so the
        // menu has to outlive the popup, and it reads popped as it is at that moment.
        QuorvaneModalWindow::RegisterPopup("Quit Quorvane", "Are you sure you want to quit Quorvane?", "Quit", "Cancel",
                                           [this] {
                                               if (!popped) {
                                                   ToggleVisibility();
                                               }
                                               GameEngine::Quit();
                                           });
    }
    // Matches the FramePadding push in DrawElement, not one in this function.
    ImGui::PopStyleVar();
    ImGui::SameLine();
    const auto gui = ContextGui();
    // The button comes first in the condition, so it is still drawn when there is no GUI.
    if (IconButton(kIconReset, "Reset (Ctrl+R)", ThemeColorId::Red) && gui != nullptr) {
        // The cast gives null when no window has that name or it is of another type; the press
        // then does nothing.
        if (const auto console = std::dynamic_pointer_cast<ConsoleWindow>(gui->GetGuiWindow("Console"));
            console != nullptr) {
            console->Dispatch("reset");
        }
    }
    ImGui::SameLine();
    if (IconButton(kIconClose, "Close Menu (Esc)", ThemeColorId::Gray)) {
        ToggleVisibility();
        if (gui != nullptr) {
            // Asked after the toggle, so gamepad navigation is kept up only if a menu or menu bar
            // is still visible then and the setting is on.
            if (CVarGetInteger("gSettings.ControlNav", 0) != 0 && gui->IsMenuOrMenuBarVisible()) {
                gui->UpdateGamepadNavigation();
            } else {
                gui->DisableGamepadNavigation();
            }
        }
    }
}

// Draws into the content child the caller has opened. It expects the text already stripped of
// spaces and not empty.
void Menu::DrawHeaderSearchResults(const std::string& searchText) {
    ImGui::AlignTextToFramePadding();
    ImGui::PushFont(LargestMonospaceFont());
    ImGui::Text("Search Results");
    ImGui::PopFont();
    ImGui::SameLine();
    UIWidgets::ButtonOptions clear;
    clear.size = { 0.0f, 0.0f };
    clear.padding = kButtonPadding;
    clear.color = ThemeColorId::Gray;
    if (UIWidgets::Button("Clear Search", clear)) {
        // searchText is a separate copy, so the results are still drawn in this frame and the page
        // returns on the next.
        ClearSearch();
    }
    ImGui::BeginChild("searchSeparator", ImVec2(ImGui::GetContentRegionAvail().x / 2.0f, 20.0f), false,
                      ImGuiWindowFlags_AlwaysAutoResize);
    UIWidgets::PaddedSeparator(true, true, 0.0f, 10.0f);
    ImGui::EndChild();
    // Draws the results and returns their number, so the message below appears only when nothing
    // was drawn.
    if (DrawSearchResults(searchText) == 0) {
        const char* none = "No results found";
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - ImGui::CalcTextSize(none).x) / 2.0f);
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 10.0f);
        ImGui::TextColored(kFaintText, "%s", none);
    }
}

namespace {

// The name's lines wrapped in room, each centred on centreTop's x below its y.
void RenderCentredLines(ImVec2 centreTop, const std::string& name, float room) {
    ImFont* font = ImGui::GetFont();
    // The wrapping call takes a factor relative to the font's own size, not a size in pixels.
    const float scale = ImGui::GetFontSize() / font->FontSize;
    const char* end = name.c_str() + name.size();
    float y = centreTop.y;
    for (const char* line = name.c_str(); line < end;) {
        // Advances by at least one byte. If room is too narrow for even one character, the wrap
        // position may be the line's start, and the loop would never end.
        const char* lineEnd = std::max(font->CalcWordWrapPositionA(scale, line, end, room), line + 1);
        const float width = ImGui::CalcTextSize(line, lineEnd).x;
        UIWidgets::RenderText(ImVec2(centreTop.x - width / 2.0f, y), line, lineEnd, false);
        y += ImGui::GetTextLineHeight();
        line = lineEnd;
        // Drops the spaces at the break; kept, they would count in the next line's width and shift
        // it off centre.
        while (line < end && *line == ' ') {
            line++;
        }
    }
}

// A tab or sidebar button over the box, its text at textPosition (or, where it wraps in
// room, its lines centred below it); true when pressed.
bool BoxButton(ImGuiWindow* window, ImGuiID id, const ImRect& box, ImVec2 textPosition, const std::string& name,
               float room) {
    // The space is claimed before the clipping test, so a button scrolled out of view still holds
    // its place and the ones after it don't move.
    ImGui::ItemSize(box.GetSize(), ImGui::GetStyle().FramePadding.y);
    if (!ImGui::ItemAdd(box, id)) {
        return false;
    }
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(box, id, &hovered, &held, 0);
    // Held with the pointer dragged off the button shows the normal colour, which for an
    // unselected one is the transparent colour pushed by PushSelectableButtonStyle.
    const ImGuiCol fill = hovered && held ? ImGuiCol_ButtonActive : hovered ? ImGuiCol_ButtonHovered : ImGuiCol_Button;
    window->DrawList->AddRectFilled(box.Min, box.Max, ImGui::GetColorU32(fill), 3.0f);
    // A room of zero, as the header tabs pass, means a single line starting at textPosition;
    // otherwise textPosition is the top centre of the text.
    if (room > 0.0f) {
        RenderCentredLines(textPosition, name, room);
    } else {
        UIWidgets::RenderText(textPosition, name.c_str(), nullptr, true);
    }
    return pressed;
}

} // namespace

bool Menu::DrawHeaderButton(std::string name) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) {
        return false;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    // The suffix is part of the id, so a tab and a sidebar entry of the same name have different
    // ids even in the same window.
    const ImGuiID id = window->GetID((name + "##Header").c_str());
    const ImVec2 textSize = ImGui::CalcTextSize(name.c_str(), nullptr, true);
    const ImVec2 position = window->DC.CursorPos;
    const ImRect box(position, ImVec2(position.x + textSize.x + 2.0f * style.FramePadding.x,
                                      position.y + textSize.y + 2.0f * style.FramePadding.y));
    return BoxButton(window, id, box, ImVec2(position.x + style.FramePadding.x, position.y + style.FramePadding.y),
                     name, 0.0f);
}

bool Menu::DrawSidebarButton(std::string name) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) {
        return false;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    const ImGuiID id = window->GetID((name + "##Sidebar").c_str());
    // A name wider than the sidebar wraps between its words, each line centred.
    const float room = std::max(window->WorkRect.GetWidth() - 2.0f * style.FramePadding.x, 1.0f);
    const ImVec2 textSize = ImGui::CalcTextSize(name.c_str(), nullptr, true, room);
    const float centre = (window->InnerRect.Min.x + window->InnerRect.Max.x) / 2.0f;
    const float top = window->DC.CursorPos.y;
    // The box fits the wrapped text, not the sidebar, so only that part reacts to the pointer. In
    // a sidebar from x = 100 to 340 the centre is 220; text 80 wide with a padding of 10 gives a
    // box from 170 to 270.
    const ImRect box(
        ImVec2(centre - textSize.x / 2.0f - style.FramePadding.x, top),
        ImVec2(centre + textSize.x / 2.0f + style.FramePadding.x, top + textSize.y + 2.0f * style.FramePadding.y));
    const bool pressed = BoxButton(window, id, box, ImVec2(centre, top + style.FramePadding.y), name, room);
    if (pressed) {
        ImGui::MarkItemEdited(id);
    }
    return pressed;
}

} // namespace Corran
