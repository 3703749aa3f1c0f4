// Drawing the gamepad mapper window: device selector, controller diagram, capture
// prompt and the action buttons.
#include "Controller/Mapper/MapperWindow.h"

#include "Controller/Mapper/UserMappingsFile.h"
#include "Engine.h"
#include "Resource/ContextResources.h"
#include "UI/UIWidgets.h"

#include "corran/Context.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/window/gui/VerbatimLabels.h"
#include "yarro/gui/Yarro3dGui.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace Mapper {

namespace {

// Where a control's pin sits on the controller picture, as fractions of its size.
struct DiagramRow {
    // Index into a BindingTable and the argument of ControlSlotLabel, so a row ties a pin to its
    // binding and its label.
    int32_t slot;
    float x;
    float y;
    // 0 puts the row in the left column, 1 in the right; it also indexes rowOnSide, so no other
    // value is allowed.
    int32_t side;
};

// Within a side, the order of entries is the order of rows from top to bottom, whatever the pin's
// y is. Both sides have twelve entries, which must agree with kRowsPerSide.
constexpr std::array<DiagramRow, 24> kDiagramRows = { {
    { 29, 0.081f, 0.11f, 0 },  { 9, 0.234f, 0.092f, 0 },  { 4, 0.426f, 0.408f, 0 },  { 23, 0.241f, 0.315f, 0 },
    { 21, 0.185f, 0.401f, 0 }, { 22, 0.297f, 0.401f, 0 }, { 24, 0.241f, 0.487f, 0 }, { 7, 0.241f, 0.401f, 0 },
    { 11, 0.368f, 0.54f, 0 },  { 13, 0.31f, 0.614f, 0 },  { 14, 0.416f, 0.614f, 0 }, { 12, 0.368f, 0.69f, 0 },
    { 30, 0.919f, 0.11f, 1 },  { 10, 0.766f, 0.092f, 1 }, { 6, 0.57f, 0.408f, 1 },   { 3, 0.752f, 0.328f, 1 },
    { 2, 0.689f, 0.412f, 1 },  { 1, 0.816f, 0.412f, 1 },  { 0, 0.752f, 0.497f, 1 },  { 27, 0.628f, 0.518f, 1 },
    { 25, 0.57f, 0.595f, 1 },  { 26, 0.686f, 0.595f, 1 }, { 28, 0.628f, 0.682f, 1 }, { 8, 0.628f, 0.595f, 1 },
} };
// Divides the diagram's height into bands, one for a row of either side. A side given a thirteenth
// entry would be drawn below the diagram unless this grows too.
constexpr int32_t kRowsPerSide = 12;
// The controller picture's width over its height while it is not loaded.
constexpr float kPictureAspect = 1.4208909f;
// The name the picture is filed under with the GUI; loading, measuring and drawing must use the
// same one to find it.
constexpr const char* kDiagramTexture = "Gamepad-Mapper-Diagram";
constexpr const char* kDiagramFile = "textures/mapping-xbox.png";

const ImVec4 kWarningColour(1.0f, 0.75f, 0.2f, 1.0f);
const ImVec4 kGoodColour(0.4f, 0.85f, 0.4f, 1.0f);

// An unbound control shows a dash, so its row still has something to read and aim at.
std::string RowText(const Binding& binding) {
    const std::string text = DescribeBinding(binding);
    return text.empty() ? "-" : text;
}

// Whether the joystick's input that binding names is being pressed now.
bool IsActive(SDL_Joystick* joystick, const Binding& binding) {
    if (joystick == nullptr) {
        return false;
    }
    switch (binding.kind) {
        case BindingKind::BUTTON:
            return SDL_JoystickGetButton(joystick, binding.index) != 0;
        case BindingKind::AXIS: {
            const int32_t value = SDL_JoystickGetAxis(joystick, binding.index);
            // A whole axis is judged by its distance from where it rested, since a trigger may
            // rest at one end. Resting at -32768 and pulled to 0, it has moved 32768, which is
            // over 16383, so it counts as pressed.
            if (IsFullAxisBinding(binding)) {
                // Stays 0 when SDL has no initial state to give, so the distance is then measured
                // from the centre.
                Sint16 rest = 0;
                SDL_JoystickGetAxisInitialState(joystick, binding.index, &rest);
                return std::abs(value - rest) > 16383;
            }
            // Half an axis counts as pressed from half way to its end: with to at -32768 the value
            // must be -16384 or lower, with to at 32767 it must be 16383 or higher.
            return binding.to < 0 ? value <= binding.to / 2 : value >= binding.to / 2;
        }
        case BindingKind::HAT:
            // For a hat, from holds the direction bits. Testing just those bits keeps a direction
            // lit on a diagonal: up-right reads 3, which still contains up (1) and right (2).
            return (SDL_JoystickGetHat(joystick, binding.index) & binding.from) == binding.from;
        default:
            return false;
    }
}

// Belongs to the item submitted last, so call it straight after the widget it explains.
void Tooltip(const char* text) {
    // Greyed-out items do not count as hovered by default; the flag lets a disabled button still
    // explain itself.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
        UIWidgets::WrappedTooltip(text);
    }
}

const ImVec2 kActionPadding(10.0f, 8.0f);

using UIWidgets::SameLineIfFits;

// Measures a button before it is drawn, so that SameLineIfFits can decide on the line break. Text
// after "##" is left out of the measure, and the padding counts on both sides: a label 80 wide
// gives 100.
float ActionButtonWidth(const char* label) {
    return ImGui::CalcTextSize(label, nullptr, true).x + 2.0f * kActionPadding.x;
}

// A button in the menu's style and the given theme colour that is greyed out and
// does nothing unless enabled; its words wrap in a line narrower than its label.
bool ActionButton(const char* label, bool enabled, int colour = UIWidgets::MenuThemeColor()) {
    UIWidgets::ButtonOptions options;
    options.size = ImVec2(0.0f, 0.0f);
    options.padding = kActionPadding;
    // The default colour is evaluated at each call, not once, so a button drawn without a colour
    // follows a change of the menu theme.
    options.color = colour;
    options.disabled = !enabled;
    return UIWidgets::Button(label, options) && enabled;
}

// The controller picture is filed with the GUI once per run, by the first window
// drawn on a GUI that can upload it, when the archives hold it.
void LoadDiagramOnce(const std::shared_ptr<Corran::Gui>& windowGui) {
    static bool sLoaded = false;
    const auto gui = std::dynamic_pointer_cast<Yarro::Yarro3dGui>(windowGui);
    // A GUI that is missing or of another type leaves sLoaded false, so the next frame tries
    // again.
    if (sLoaded || gui == nullptr) {
        return;
    }
    // Set before the archives are asked, so a missing picture is not searched for on every frame;
    // the placeholder then stays for the rest of the run.
    sLoaded = true;
    const auto archives = ContextResources_Archives();
    if (archives != nullptr && archives->HasFile(kDiagramFile)) {
        gui->LoadTextureFromRawImage(kDiagramTexture, kDiagramFile);
    }
}

// The picture's width over its height, from the loaded texture when it has a size.
float PictureAspect(const std::shared_ptr<Corran::Gui>& gui) {
    // No GUI gives a zero size, which falls back to the fixed aspect; the test also keeps the
    // division away from a zero height.
    const ImVec2 size = gui != nullptr ? gui->GetTextureSize(kDiagramTexture) : ImVec2(0.0f, 0.0f);
    return size.x > 0.0f && size.y > 0.0f ? size.x / size.y : kPictureAspect;
}

// The placeholder panel fills the same rectangle as the picture would, so pins and leader lines
// keep their places either way.
void DrawPicture(ImDrawList* draw, const std::shared_ptr<Corran::Gui>& gui, ImVec2 min, ImVec2 max) {
    if (gui != nullptr && gui->HasTexture(kDiagramTexture)) {
        draw->AddImage(gui->GetTextureId(kDiagramTexture), min, max);
        return;
    }
    draw->AddRectFilled(min, max, IM_COL32(40, 44, 52, 255), 12.0f);
    draw->AddRect(min, max, IM_COL32(90, 96, 110, 255), 12.0f, 0, 2.0f);
    const ImVec2 textSize = ImGui::CalcTextSize("controller image");
    // Centres the words: between 100 and 500 a text 120 wide starts at 240, leaving 140 on both
    // sides.
    draw->AddText(ImVec2((min.x + max.x - textSize.x) / 2.0f, (min.y + max.y - textSize.y) / 2.0f),
                  IM_COL32(120, 126, 140, 255), "controller image");
}

} // namespace

// Runs the parts in the order they appear. A device opened or a capture started by an earlier part
// is already seen by the later ones in the same frame, because they read the members afresh.
void MapperWindow::DrawElement() {
    LoadDiagramOnce(ContextGui());
    auto* engine = GameEngine::GetInstance();
    ImFont* font = engine != nullptr ? engine->fontMono20 : nullptr;
    // Pushed before anything is measured, since the diagram takes its columns and row heights from
    // the current font. The same pointer decides the pop, which keeps the font stack balanced.
    if (font != nullptr) {
        ImGui::PushFont(font);
    }
    DrawDeviceSelector();
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    DrawControllerDiagram();
    DrawCapturePrompt();
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    DrawActions();
    if (mUnsaved) {
        ImGui::TextColored(kWarningColour, "Unsaved changes.");
    }
    if (!mStatus.empty()) {
        // Passed as an argument rather than as the format, so a percent sign in the status is
        // printed as it is.
        ImGui::TextWrapped("%s", mStatus.c_str());
    }
    DrawMappingString();
    if (font != nullptr) {
        ImGui::PopFont();
    }
}

void MapperWindow::DrawMappingString() {
    // Without a joystick not even the header is drawn, and the line is built only while the header
    // is open.
    if (mJoystick == nullptr || !ImGui::CollapsingHeader("Mapping string")) {
        return;
    }
    const std::string line = CurrentMappingString();
    ImGui::TextWrapped("%s", line.c_str());
    if (ImGui::Button("Copy to Clipboard")) {
        ImGui::SetClipboardText(line.c_str());
        // The status has already been drawn at this point, so the message shows from the next
        // frame.
        mStatus = "Mapping string copied to the clipboard.";
    }
}

void MapperWindow::DrawDeviceSelector() {
    ImGui::TextUnformatted("Device");
    ImGui::SameLine();
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x * 0.6f);
    // Guards the indexing below against -1 and against an index past the end of the list.
    const bool hasSelection = mSelected >= 0 && mSelected < static_cast<int32_t>(mDevices.size());
    const char* preview = hasSelection ? mDevices[mSelected].name.c_str() : "No joysticks detected";
    // The pad cannot be switched while a capture walk is reading it, nor the list opened when it
    // is empty.
    ImGui::BeginDisabled(mCapture.capturing || mDevices.empty());
    UIWidgets::PushStyleCombobox(UIWidgets::MenuThemeColor());
    if (Corran::BeginComboVerbatim("##mapperDevice", preview)) {
        for (int32_t i = 0; i < static_cast<int32_t>(mDevices.size()); i++) {
            const DeviceEntry& entry = mDevices[i];
            // A user mapping takes precedence over the plain SDL one, which gets no suffix; a
            // device with neither is marked as unmapped.
            const char* suffix = entry.hasUserMapping ? " [user mapping]" : entry.hasSdlMapping ? "" : " [unmapped]";
            // Two pads of the same model have the same name; the index keeps their ImGui ids
            // apart.
            ImGui::PushID(i);
            const bool chosen = Corran::SelectableVerbatim(fmt::format("{}{}", entry.name, suffix), i == mSelected);
            ImGui::PopID();
            if (chosen) {
                OpenDevice(i);
            }
        }
        // Belongs inside the branch, as ImGui wants EndCombo only after a combo that opened; the
        // style and the disabled state are undone in either case.
        ImGui::EndCombo();
    }
    UIWidgets::PopStyleCombobox();
    ImGui::EndDisabled();

    if (!hasSelection) {
        // TextDisabled does not wrap by itself, so wrapped text is given the disabled colour
        // instead.
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        ImGui::TextWrapped("Connect a gamepad to get started.");
        ImGui::PopStyleColor();
        return;
    }
    const DeviceEntry& entry = mDevices[mSelected];
    ImGui::TextDisabled("GUID %s", entry.guidText.c_str());
    if (mJoystick != nullptr) {
        const std::string counts = fmt::format("| {} buttons, {} axes, {} hats", SDL_JoystickNumButtons(mJoystick),
                                               SDL_JoystickNumAxes(mJoystick), SDL_JoystickNumHats(mJoystick));
        SameLineIfFits(ImGui::CalcTextSize(counts.c_str()).x);
        ImGui::TextDisabled("%s", counts.c_str());
    }
    // Wrapped at the window's edge.
    ImGui::PushTextWrapPos(0.0f);
    // Two cases get a line here; a device mapped by SDL alone gets none.
    if (!entry.hasSdlMapping) {
        ImGui::TextColored(kWarningColour,
                           "This device has no SDL mapping, so the game cannot see it yet. Map it below.");
    } else if (entry.hasUserMapping) {
        ImGui::TextColored(kGoodColour, "Using a mapping from %s.", kUserMappingsFileName);
    }
    ImGui::PopTextWrapPos();
}

// Lays out two columns of rows around the picture, with an invisible button for input in each row
// and the visible parts painted through the draw list. Left-click starts a one-step capture,
// right-click clears the binding.
void MapperWindow::DrawControllerDiagram() {
    // During a walk the capture's own table is shown, so a new input appears at once although
    // mBindings changes only on commit.
    const BindingTable& shown = mCapture.capturing ? mCapture.bindings : mBindings;
    const float fs = ImGui::GetFontSize();
    // Both columns are as wide as their widest text over all rows, so the two sides mirror each
    // other; the binding column has a floor of six font sizes.
    float bindingColumn = 6.0f * fs;
    float labelColumn = 0.0f;
    for (const DiagramRow& row : kDiagramRows) {
        bindingColumn = std::max(bindingColumn, ImGui::CalcTextSize(RowText(shown[row.slot]).c_str()).x);
        labelColumn = std::max(labelColumn, ImGui::CalcTextSize(ControlSlotLabel(row.slot)).x);
    }
    const float gap = ImGui::CalcTextSize("  ").x;
    // With a font size of 20, columns of 120 and 100 and a gap of 20, one side takes 300 and both
    // take 600. In 800 available the width becomes 960, which scrolls, and the picture gets 360;
    // in 1400 available the picture gets 52 percent, 728.
    const float sides = (3.0f * fs + bindingColumn + labelColumn + gap) * 2.0f;
    const float available = ImGui::GetContentRegionAvail().x;
    const float width = std::max(sides + 360.0f, available);
    const float pictureWidth = std::min(0.52f * width, width - sides);
    const auto gui = ContextGui();
    const float pictureHeight = pictureWidth / PictureAspect(gui);
    // Whichever needs more room wins, the twelve rows or the picture, so rows do not overlap
    // beside a small picture.
    const float height = std::max(1.35f * ImGui::GetTextLineHeightWithSpacing() * kRowsPerSide, pictureHeight);

    // A column narrower than the diagram scrolls it sideways.
    const bool scrolls = width > available;
    if (scrolls) {
        // Applies to the next window begun, so it must come before BeginChild. The child is taller
        // by the scrollbar's size so that the bar does not cover the last rows.
        ImGui::SetNextWindowContentSize(ImVec2(width, height));
        ImGui::BeginChild("##mapperDiagram", ImVec2(available, height + ImGui::GetStyle().ScrollbarSize), false,
                          ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground);
    }
    // Taken after the child has begun, so that everything placed from it moves with the scrolling;
    // the draw list below is the child's as well and clips to it.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 pictureMin(origin.x + (width - pictureWidth) / 2.0f, origin.y + (height - pictureHeight) / 2.0f);
    const ImVec2 pictureMax(pictureMin.x + pictureWidth, pictureMin.y + pictureHeight);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    DrawPicture(draw, gui, pictureMin, pictureMax);

    // -1 matches no row. The value is fixed before the rows run, so a capture started by a click
    // is highlighted from the next frame.
    const int32_t currentSlot = mCapture.capturing ? mCapture.CurrentSlot() : -1;
    // Swings between 0.1 and 1.0 about once a second, which moves the green of the current row
    // between 20 and 200.
    const float pulse = 0.55f + 0.45f * std::sin(6.0f * static_cast<float>(ImGui::GetTime()));
    std::array<int32_t, 2> rowOnSide = { 0, 0 };
    for (size_t i = 0; i < kDiagramRows.size(); i++) {
        const DiagramRow& row = kDiagramRows[i];
        const Binding& binding = shown[row.slot];
        const bool bound = binding.kind != BindingKind::NONE;
        const bool left = row.side == 0;
        // Counts rows per side, so the table could mix left and right entries without disturbing
        // the layout.
        const int32_t r = rowOnSide[row.side]++;
        // The middle of the row's band: at a height of 480 a band is 40, so row 0 sits at 20 and
        // row 11 at 460.
        const float y = origin.y + height / kRowsPerSide * (static_cast<float>(r) + 0.5f);
        // The elbow of the leader line, just outside the picture. From the box it runs level to
        // this point, then straight to the pin.
        const float edge = left ? pictureMin.x - 0.6f * fs : pictureMax.x + 0.6f * fs;
        const float boxMinX = left ? edge - fs - gap - bindingColumn : edge + fs + gap;
        const ImVec2 boxMin(boxMinX, y - (fs + 4.0f) / 2.0f);
        const ImVec2 boxMax(boxMinX + bindingColumn, y + (fs + 4.0f) / 2.0f);

        ImGui::SetCursorScreenPos(boxMin);
        // The index makes the id unique. The right button has to be asked for, as an invisible
        // button answers to the left one alone by default.
        ImGui::InvisibleButton(fmt::format("##mapperRow{}", i).c_str(), ImVec2(bindingColumn, fs + 4.0f),
                               ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
        const bool hovered = ImGui::IsItemHovered();
        if (hovered && !mCapture.capturing && mJoystick != nullptr) {
            ImGui::SetTooltip("Click to map this control. Right-click to clear it.");
            if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
                StartCapture({ row.slot });
            } else if (ImGui::IsItemClicked(ImGuiMouseButton_Right) && bound) {
                mBindings[row.slot] = Binding {};
                mUnsaved = true;
            }
        }

        const bool current = row.slot == currentSlot;
        const bool active = IsActive(mJoystick, binding);
        // The first match wins: the control being captured, then one pressed now, then a bound
        // one, then an unbound one.
        const ImU32 colour = current  ? IM_COL32(255, static_cast<int>(pulse * 200.0f), 60, 255)
                             : active ? IM_COL32(110, 220, 110, 255)
                             : bound  ? IM_COL32(215, 220, 230, 255)
                                      : IM_COL32(130, 135, 145, 255);
        if (hovered) {
            draw->AddRectFilled(boxMin, boxMax, IM_COL32(255, 255, 255, 24), 3.0f);
        }
        const ImVec2 pin(pictureMin.x + pictureWidth * row.x, pictureMin.y + pictureHeight * row.y);
        const ImU32 leader = current ? colour : bound ? IM_COL32(150, 156, 168, 255) : IM_COL32(90, 94, 104, 255);
        const float leaderStart = left ? boxMax.x + gap : boxMin.x - gap;
        draw->AddLine(ImVec2(leaderStart, y), ImVec2(edge, y), leader, 1.5f);
        draw->AddLine(ImVec2(edge, y), pin, leader, 1.5f);
        draw->AddCircleFilled(pin, current || active ? 5.0f : 3.5f, colour);

        const std::string text = RowText(binding);
        const ImVec2 textSize = ImGui::CalcTextSize(text.c_str());
        // Text on the left ends at its box's right edge and text on the right starts at its left
        // edge, so both sit next to their leader lines.
        const float textX = left ? boxMax.x - textSize.x : boxMin.x;
        draw->AddText(ImVec2(textX, y - textSize.y / 2.0f), colour, text.c_str());
        const char* label = ControlSlotLabel(row.slot);
        const ImVec2 labelSize = ImGui::CalcTextSize(label);
        const float labelX = left ? origin.x + 4.0f : origin.x + width - 4.0f - labelSize.x;
        draw->AddText(ImVec2(labelX, y - labelSize.y / 2.0f), IM_COL32(138, 144, 156, 255), label);
    }
    // The rows left the cursor at their own boxes. It goes to the bottom of the diagram, and the
    // empty item makes the layout count that height.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + height));
    ImGui::Dummy(ImVec2(1.0f, 0.0f));
    if (scrolls) {
        // Needed whenever BeginChild was called, whatever it returned, hence the same condition.
        ImGui::EndChild();
    }
    if (mIncludeExtraButtons) {
        DrawExtraButtons(shown, currentSlot);
    }
}

// Draws the extra controls as buttons, since they have no pin on the picture. A click captures
// that one control, as in the diagram rows.
void MapperWindow::DrawExtraButtons(const BindingTable& shown, int32_t currentSlot) {
    ImGui::Separator();
    ImGui::TextUnformatted("Extra buttons");
    for (size_t i = 0; i < kExtraButtonSteps.size(); i++) {
        const int32_t slot = kExtraButtonSteps[i];
        // The "##extra" part is hidden but keeps the ids distinct when two labels read the same.
        const std::string label = fmt::format("{}: {}##extra{}", ControlSlotLabel(slot), RowText(shown[slot]), i);
        // Starts a new line at buttons 0, 3, 6 and so on; the others also wrap when the line is
        // too narrow.
        if (i % 3 != 0) {
            SameLineIfFits(ActionButtonWidth(label.c_str()));
        }
        const bool current = mCapture.capturing && slot == currentSlot;
        if (ActionButton(label.c_str(), !mCapture.capturing && mJoystick != nullptr,
                         current ? ThemeColorId::Orange : UIWidgets::MenuThemeColor())) {
            StartCapture({ slot });
        }
    }
}

// Shows the step being captured and gathers Skip, Back and Cancel from buttons and keys, acting on
// them once the panel is closed.
void MapperWindow::DrawCapturePrompt() {
    if (!mCapture.capturing) {
        return;
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    // The panel has a fixed height: its padding, two lines of text and one row of buttons.
    const float height = style.WindowPadding.y * 2.0f + ImGui::GetTextLineHeightWithSpacing() * 2.0f +
                         ImGui::GetFrameHeightWithSpacing();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0.16f, 0.14f, 0.06f, 1.0f));
    ImGui::BeginChild("##mapperPrompt", ImVec2(0.0f, height), true);
    ImGui::Text("Press or move: %s", ControlSlotLabel(mCapture.CurrentSlot()));
    // The counter is left out for a single control. currentStep counts from 0, so the first of 24
    // steps reads "(1 / 24)".
    if (mCapture.steps.size() > 1) {
        ImGui::SameLine();
        ImGui::TextDisabled("(%d / %d)", mCapture.currentStep + 1, static_cast<int32_t>(mCapture.steps.size()));
    }
    ImGui::TextDisabled("Sticks and triggers: push all the way, then let go. Space skips, Escape cancels.");
    // The button must stand on the left of the "or": the other way round, a key press would skip
    // drawing it. The false turns key repeat off, so holding Space skips one step.
    const bool skip = ImGui::Button("Skip") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Space), false);
    ImGui::SameLine();
    const bool back = ActionButton("Back", mCapture.currentStep > 0);
    ImGui::SameLine();
    const bool cancel = ImGui::Button("Cancel") || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    // Handled after the child and its colour are closed, so the panel is drawn from one state. At
    // most one action runs per frame, with Cancel before Back before Skip.
    if (cancel) {
        CancelCapture();
    } else if (back) {
        BackStep();
    } else if (skip) {
        SkipStep();
    }
}

// Everything here is locked while a capture runs, so nothing replaces the bindings or the device
// under the walk.
void MapperWindow::DrawActions() {
    const bool idle = !mCapture.capturing;
    const bool open = mJoystick != nullptr;
    const int theme = UIWidgets::MenuThemeColor();

    std::array<char, 128> name {};
    // copy adds no terminator; the zero-filled array and the one byte held back supply it. A
    // longer name shows its first 127 bytes, and mControllerName itself changes only on an edit.
    mControllerName.copy(name.data(), name.size() - 1);
    // The field's name above it: beside it, a narrow column would push it out.
    ImGui::TextWrapped("Controller Name");
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x);
    ImGui::BeginDisabled(!open || !idle);
    UIWidgets::PushStyleInput(theme);
    if (ImGui::InputText("##Controller Name", name.data(), name.size())) {
        SetControllerName(name.data());
    }
    UIWidgets::PopStyleInput();
    ImGui::EndDisabled();
    Tooltip("Name saved into usergamepadmappings.txt for this device. Commas are replaced with spaces.");

    if (ActionButton("Map All", open && idle)) {
        StartCapture(MapAllSteps());
    }
    Tooltip(open ? "Walks every control on the pad, asking for one input at a time." : "Select a device first.");
    SameLineIfFits(ActionButtonWidth("Save Mapping"));
    if (ActionButton("Save Mapping", open && mUnsaved && idle)) {
        SaveMapping();
    }
    SameLineIfFits(ActionButtonWidth("Revert"));
    if (ActionButton("Revert", open && idle)) {
        RevertMapping();
    }
    Tooltip("Discards unsaved changes and reloads the mapping SDL is using for this device.");
    SameLineIfFits(ActionButtonWidth("Clear All Bindings"));
    if (ActionButton("Clear All Bindings", open && idle)) {
        ClearAllBindings();
    }

    // Looks at the selected list entry rather than the open joystick, so a saved line can be
    // deleted even when the pad is not open.
    const bool hasUserMapping =
        mSelected >= 0 && mSelected < static_cast<int32_t>(mDevices.size()) && mDevices[mSelected].hasUserMapping;
    if (ActionButton("Delete Saved Mapping", hasUserMapping && idle, ThemeColorId::DarkRed)) {
        DeleteSavedMapping();
    }
    Tooltip("SDL keeps the mapping in memory until the game restarts, so the device stays usable this session.");
    SameLineIfFits(ActionButtonWidth("Reload From File"));
    // Needs no open joystick, unlike Revert, because it concerns the file and not one pad.
    if (ActionButton("Reload From File", idle)) {
        ReloadFromFile();
    }
    UIWidgets::CheckboxOptions extras;
    extras.tooltip = "Adds Guide, Misc and paddle/touchpad buttons - which most pads do not have - to the diagram and "
                     "the Map All walk.";
    extras.disabled = !idle;
    extras.color = theme;
    // The box, a spacing and the label.
    SameLineIfFits(ImGui::GetFontSize() + 2.0f * extras.padding.y + ImGui::GetStyle().ItemInnerSpacing.x +
                   ImGui::CalcTextSize("Include extra buttons").x + 2.0f * extras.padding.x);
    // Writes the member directly; the diagram above is already drawn, so its extra buttons appear
    // or vanish on the next frame.
    UIWidgets::Checkbox("Include extra buttons", &mIncludeExtraButtons, extras);
}

} // namespace Mapper
