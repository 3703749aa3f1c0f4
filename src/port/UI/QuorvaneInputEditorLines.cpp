// The controller mapping editor's button lines, stick sections and stick preview:
// each line lists a console button's (a stick direction's) mappings as buttons that
// edit or remove them, then an add button, each with its capture popup.
#include "QuorvaneInputEditorWindow.h"
#include "UIWidgets.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "corran/controller/physicaldevice/GlobalSDLDeviceSettings.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>

using namespace InputEditor;

namespace {

// The popup that opens next starts at the mouse pointer + (10, 0).
void PositionPopupAtPointer() {
    // Lays out mapping lines by hand so that they wrap in narrow columns. A line first records
    // where its label and its mappings start, then draws the buttons of each mapping id the window
    // holds for it, then the add button. Ahead of these buttons WrapToLineStart compares the width
    // needed with the room left, so both positions must be set before a line's first mapping.
    // Presses change the controller's own objects, and each popup is drawn right after the button
    // that opens it. The stick section passes the stick's reading to the analog preview, which the
    // gyro section uses as well.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetMousePos().x + 10.0f, ImGui::GetMousePos().y), ImGuiCond_Appearing);
}

constexpr const char* kCaptureAddText = "Press any button,\nmove any axis,\nor press any key\nto add mapping";
constexpr const char* kCaptureEditText = "Press any button,\nmove any axis,\nor press any key\nto edit mapping";

// Begins a new line when the buttons do not fit: at the mapping line start, or, where
// not even they fit there beside the line's label, at the label's start, where the
// line's next buttons start too.
void WrapToLineStart(float& lineStart, float labelStart, float needed) {
    // Enough room leaves the cursor and the line start untouched, so the next button simply
    // continues the line.
    if (ImGui::GetContentRegionAvail().x >= needed) {
        return;
    }
    ImGui::NewLine();
    // The room left depends on the cursor, so it has to be moved before the second measurement.
    // With a label at 32, mappings at 86 and a right edge at 200, a need of 130 doesn't fit in the
    // 114 left at 86, so the line falls back to 32, where 168 are left.
    ImGui::SetCursorPosX(lineStart);
    if (ImGui::GetContentRegionAvail().x < needed && lineStart > labelStart) {
        ImGui::SetCursorPosX(labelStart);
        // The reference leads to the window's member, so later wraps of the same line begin at the
        // label as well, until the next line sets it anew.
        lineStart = labelStart;
    }
}

// A mapping's edit button as wide as it wants, or as the line's rest leaves beside the
// buttons after it (its words then wrap); where that cannot hold the label's longest
// word, it takes the line's rest and the buttons after it go on below (WrapToLineStart).
float FittedWidth(const std::string& label, float wanted, float after) {
    // Measured after the caller's WrapToLineStart, so this is the room on the line the button will
    // really stand on.
    const float available = ImGui::GetContentRegionAvail().x;
    // The button insets its text on both sides, hence the padding counted twice.
    const float word = UIWidgets::LongestWordWidth(label.c_str()) + 2.0f * ImGui::GetStyle().FramePadding.x;
    // With 150 available, 30 needed after it, a longest word of 60 and a wanted width of 100, the
    // 120 left hold the word and the button gets its 100. With only 80 available the remaining 50
    // are too few, so the button takes all 80 and the others wrap.
    if (available - after >= std::max(word, Scaled(20.0f))) {
        return std::min(wanted, available - after);
    }
    // The lower bound keeps a usable button even where the room is tiny or negative.
    return std::max(std::min(wanted, available), Scaled(20.0f));
}

// The room beside a stick's preview that its direction lines need: a direction's
// button and a mapping's.
constexpr float kDirectionLinesEms = 12.0f;

// The least share of its size a stick's preview shrinks to in a narrow column: its gate
// still half as large as drawn.
constexpr float kLeastPreviewShare = 0.5f;

// A glyph button of a mapping in its device's colours, text at the right.
bool MappingGlyphButton(const std::string& label, Corran::PhysicalDeviceType type, float width) {
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(1.0f, 0.5f));
    PushButtonColorsForDeviceType(type);
    const bool pressed = ImGui::Button(label.c_str(), ImVec2(width, 0.0f));
    PopButtonColors();
    ImGui::PopStyleVar();
    return pressed;
}

} // namespace

void QuorvaneInputEditorWindow::DrawEditMappingButton(const std::string& label, const std::string& popupId,
                                                      Corran::PhysicalDeviceType type, const std::string& deviceName,
                                                      float width, const std::function<bool()>& capture) {
    // Input names are aligned left, unlike the glyph buttons, whose text is aligned right.
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(0.0f, 0.5f));
    PushButtonColorsForDeviceType(type);
    if (UIWidgets::WrappingButton(label.c_str(), ImVec2(width, 0.0f))) {
        ImGui::OpenPopup(popupId.c_str());
    }
    // The colours and the alignment are taken back before the tooltip and the popup, which would
    // otherwise be drawn with them.
    PopButtonColors();
    ImGui::PopStyleVar();
    // Asks about the last item drawn, so it has to stay ahead of the popup, which draws items of
    // its own.
    if (ImGui::IsItemHovered()) {
        ImGui::SetTooltip("%s", deviceName.c_str());
    }
    DrawCapturePopup(popupId, kCaptureEditText, capture);
    // No spacing, so the mapping's next button touches this one and they read as one control. It
    // also keeps the cursor on the line, where the caller measures the room left.
    ImGui::SameLine(0.0f, 0.0f);
}

void QuorvaneInputEditorWindow::DrawButtonLine(const char* label, uint8_t port, uint16_t bitmask, ImVec4 color) {
    ImGui::NewLine();
    // At scale 1 the label runs from 32 to 82 and the mappings start at 86, which leaves a gap of
    // 4.
    ImGui::SetCursorPosX(Scaled(32.0f));
    mLabelStart = ImGui::GetCursorPosX();
    // The button is only a coloured name plate; disabling it keeps it from reacting to clicks.
    ImGui::BeginDisabled();
    ImGui::PushStyleColor(ImGuiCol_Button, color);
    ImGui::Button(label, ImVec2(Scaled(50.0f), 0.0f));
    ImGui::PopStyleColor();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::SetCursorPosX(Scaled(86.0f));
    // Set again for every line, because wrapping may have moved it back to the label on the line
    // before.
    mMappingLineStart = ImGui::GetCursorPosX();
    for (const std::string& id : mButtonMappingIds[port][bitmask]) {
        DrawButtonLineEditMappingButton(port, bitmask, id);
    }
    DrawButtonLineAddMappingButton(port, bitmask);
}

void QuorvaneInputEditorWindow::DrawButtonLineEditMappingButton(uint8_t port, uint16_t bitmask, const std::string& id) {
    const auto controller = ControllerOf(port);
    const auto button = controller != nullptr ? controller->GetButton(bitmask) : nullptr;
    const auto mapping = button != nullptr ? button->GetButtonMappingById(id) : nullptr;
    // The id lists are held apart from the controller, so an id whose mapping has been cleared
    // finds nothing here and is passed over.
    if (mapping == nullptr) {
        return;
    }
    // Null for mappings that aren't an SDL axis direction, which then get no threshold button. The
    // raw pointer is valid only while the local mapping is held.
    auto* axis = dynamic_cast<Corran::SDLAxisDirectionToButtonMapping*>(mapping.get());
    const std::string label =
        Format("%s %s", GlyphOfMappingType(mapping->GetMappingType()), mapping->GetPhysicalInputName().c_str());
    const float wantedEditWidth = ImGui::CalcTextSize(label.c_str()).x + Scaled(12.0f);
    // Zero without an axis, so the sums below work for both kinds of mapping.
    const float thresholdWidth = axis != nullptr ? ImGui::CalcTextSize(kGlyphThreshold).x + Scaled(10.0f) : 0.0f;
    const float removeWidth = ImGui::CalcTextSize(kGlyphRemove).x + Scaled(10.0f);
    // First tries to keep the mapping's buttons together on one line. The wraps before the
    // threshold and remove buttons further down cover the case where the edit button had to take
    // the whole line.
    WrapToLineStart(mMappingLineStart, mLabelStart, wantedEditWidth + thresholdWidth + removeWidth);
    const float editWidth = FittedWidth(label, wantedEditWidth, thresholdWidth + removeWidth);

    const Corran::PhysicalDeviceType type = mapping->GetPhysicalDeviceType();
    // Passing the mapping's own id makes the press replace this mapping, where the add button
    // passes an empty one. The ids of button and popup rest on the mapping id, so a changed input
    // name doesn't disturb them.
    DrawEditMappingButton(Format("%s###editButtonMappingButton%s", label.c_str(), id.c_str()),
                          Format("editButtonMappingPopup##%s", id.c_str()), type, mapping->GetPhysicalDeviceName(),
                          editWidth, [&] { return button->AddOrEditButtonMappingFromRawPress(bitmask, id); });
    if (axis != nullptr) {
        WrapToLineStart(mMappingLineStart, mLabelStart, thresholdWidth);
        if (MappingGlyphButton(Format("%s###editAxisThresholdButton%s", kGlyphThreshold, id.c_str()), type,
                               thresholdWidth)) {
            ImGui::OpenPopup(Format("editAxisThresholdPopup##%s", id.c_str()).c_str());
        }
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip("Edit axis threshold");
        }
        // Called whether or not the button was pressed, since an open popup has to be drawn again
        // in every frame.
        DrawAxisThresholdPopup(id, axis->AxisIsStick(), axis->AxisIsTrigger());
        ImGui::SameLine(0.0f, 0.0f);
    }
    WrapToLineStart(mMappingLineStart, mLabelStart, removeWidth);
    if (MappingGlyphButton(Format("%s###removeButtonMappingButton%s", kGlyphRemove, id.c_str()), type, removeWidth)) {
        button->ClearButtonMapping(id);
    }
    // A small gap sets this mapping apart from the next button, which follows on the same line if
    // it fits.
    ImGui::SameLine(0.0f, Scaled(4.0f));
}

void QuorvaneInputEditorWindow::DrawAxisThresholdPopup(const std::string& id, bool isStick, bool isTrigger) {
    // Placed only as the popup appears, so it doesn't follow the pointer afterwards. While the
    // popup is closed, BeginPopup drops the request and no other window picks it up.
    PositionPopupAtPointer();
    if (!ImGui::BeginPopup(Format("editAxisThresholdPopup##%s", id.c_str()).c_str())) {
        return;
    }
    mCapturePopupOpen = true;
    ImGui::TextUnformatted("Axis Threshold\n\nThe extent to which the joystick\nmust be moved or the trigger\n"
                           "pressed to initiate the assigned\nbutton action.\n\n");
    auto* context = Corran::Context::GetInstance();
    const auto deck = context != nullptr ? context->GetControlDeck() : nullptr;
    // Null when any link of the chain is missing; the popup then shows just its text and the Close
    // button.
    const auto settings = deck != nullptr ? deck->GetGlobalSDLDeviceSettings() : nullptr;
    // The threshold lives in the global SDL settings, so changing it here affects more than the
    // mapping whose popup is open; the id only keeps the widgets apart. An axis that is neither a
    // stick nor a trigger gets no stepper.
    if (settings != nullptr && isStick) {
        ImGui::TextUnformatted("Stick axis threshold:");
        int32_t value = settings->GetStickAxisThresholdPercentage();
        if (StepperRow(Format("-##Stick Axis Threshold%s", id.c_str()), Format("##Stick Axis Threshold%s", id.c_str()),
                       Format("+##Stick Axis Threshold%s", id.c_str()), 0, 100, "%d%%", &value)) {
            settings->SetStickAxisThresholdPercentage(value);
            settings->SaveToConfig();
        }
    } else if (settings != nullptr && isTrigger) {
        ImGui::TextUnformatted("Trigger axis threshold:");
        int32_t value = settings->GetTriggerAxisThresholdPercentage();
        if (StepperRow(Format("-##Trigger Axis Threshold%s", id.c_str()),
                       Format("##Trigger Axis Threshold%s", id.c_str()),
                       Format("+##Trigger Axis Threshold%s", id.c_str()), 0, 100, "%d%%", &value)) {
            settings->SetTriggerAxisThresholdPercentage(value);
            settings->SaveToConfig();
        }
    }
    if (ImGui::Button("Close")) {
        mCapturePopupOpen = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void QuorvaneInputEditorWindow::DrawButtonLineAddMappingButton(uint8_t port, uint16_t bitmask) {
    WrapToLineStart(mMappingLineStart, mLabelStart, Scaled(20.0f));
    // There is no mapping id yet, so the port and the button's bitmask identify the popup.
    const std::string popupId = Format("addButtonMappingPopup##%d-%d", port, bitmask);
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(1.0f, 0.5f));
    if (ImGui::Button(Format("%s###addButtonMappingButton%d-%d", kGlyphAdd, port, bitmask).c_str(),
                      ImVec2(Scaled(20.0f), 0.0f))) {
        ImGui::OpenPopup(popupId.c_str());
    }
    ImGui::PopStyleVar();
    // The controller and the button are looked up when the capture runs, and a missing one counts
    // as nothing captured. The empty id asks for a new mapping.
    DrawCapturePopup(popupId, kCaptureAddText, [&] {
        const auto controller = ControllerOf(port);
        const auto button = controller != nullptr ? controller->GetButton(bitmask) : nullptr;
        return button != nullptr && button->AddOrEditButtonMappingFromRawPress(bitmask, "");
    });
}

void QuorvaneInputEditorWindow::DrawStickSection(uint8_t port, uint8_t stick, ImVec4 color) {
    const auto controller = ControllerOf(port);
    // Zero is the left stick and every other value the right one.
    const auto part = stick == 0 ? controller->GetLeftStick() : controller->GetRightStick();
    int8_t x = 0;
    int8_t y = 0;
    part->Process(x, y);
    // The dead radius of 0 means that any reading other than an exact zero moves the dot.
    DrawAnalogPreview(Format("##AnalogPreview%d", stick).c_str(), ImVec2(x, y), 0.0f, false);
    // The direction lines stand beside the preview where they have the room, else below.
    UIWidgets::SameLineIfFits(kDirectionLinesEms * ImGui::GetFontSize());
    // The group makes the four lines one item and sets the left edge to which new lines inside it
    // return, so they stay in their column beside the preview.
    ImGui::BeginGroup();
    DrawStickDirectionLine(Format("%s##%d", kGlyphArrowUp, stick).c_str(), port, stick, Corran::UP, color);
    DrawStickDirectionLine(Format("%s##%d", kGlyphArrowDown, stick).c_str(), port, stick, Corran::DOWN, color);
    DrawStickDirectionLine(Format("%s##%d", kGlyphArrowLeft, stick).c_str(), port, stick, Corran::LEFT, color);
    DrawStickDirectionLine(Format("%s##%d", kGlyphArrowRight, stick).c_str(), port, stick, Corran::RIGHT, color);
    ImGui::EndGroup();

    // A header that wraps its name where the column is narrow; its items keep the ids a
    // tree node of the library gave them.
    const std::string options = Format("Analog Stick Options##%d", stick);
    // The return for a closed header comes before PushID, which keeps the pushes and pops in
    // balance.
    if (!UIWidgets::WrappingHeader(options.c_str(), true)) {
        return;
    }
    ImGui::PushID(options.c_str());
    ImGui::TextWrapped("Sensitivity:");
    int32_t sensitivity = part->GetSensitivityPercentage();
    // The limit of 200 is the largest of the three steppers here and still fits the uint8_t it is
    // cast to, which ends at 255; a higher limit must respect that.
    if (StepperRow(Format("-##Sensitivity%d", stick), Format("##Sensitivity%d", stick),
                   Format("+##Sensitivity%d", stick), 0, 200, "%d%%", &sensitivity)) {
        part->SetSensitivity(static_cast<uint8_t>(sensitivity));
    }
    if (!part->SensitivityIsDefault()) {
        if (ResetToDefaultButton(Format("resetStickSensitivity%d", stick))) {
            part->ResetSensitivityToDefault();
        }
    }
    ImGui::TextWrapped("Deadzone:");
    int32_t deadzone = part->GetDeadzonePercentage();
    if (StepperRow(Format("-##Deadzone%d", stick), Format("##Deadzone%d", stick), Format("+##Deadzone%d", stick), 0,
                   100, "%d%%", &deadzone)) {
        part->SetDeadzone(static_cast<uint8_t>(deadzone));
    }
    if (!part->DeadzoneIsDefault()) {
        if (ResetToDefaultButton(Format("resetStickDeadzone%d", stick))) {
            part->ResetDeadzoneToDefault();
        }
    }
    ImGui::TextWrapped("Notch Snap Angle:");
    int32_t snap = part->GetNotchSnapAngle();
    // The two escaped bytes are the degree sign in UTF-8, so a value of 30 is shown as 30°.
    if (StepperRow(Format("-##NotchProximityThreshold%d", stick), Format("##NotchProximityThreshold%d", stick),
                   Format("+##NotchProximityThreshold%d", stick), 0, 45, "%d\xc2\xb0", &snap)) {
        part->SetNotchSnapAngle(static_cast<uint8_t>(snap));
    }
    if (!part->NotchSnapAngleIsDefault()) {
        if (ResetToDefaultButton(Format("resetStickSnap%d", stick))) {
            part->ResetNotchSnapAngleToDefault();
        }
    }
    ImGui::PopID();
}

void QuorvaneInputEditorWindow::DrawStickDirectionLine(const char* label, uint8_t port, uint8_t stick,
                                                       Corran::Direction direction, ImVec4 color) {
    ImGui::NewLine();
    // Inside the group of DrawStickSection a new line starts at the group's left edge, so the
    // label's position is read from the cursor instead of being a fixed number as in
    // DrawButtonLine.
    mLabelStart = ImGui::GetCursorPosX();
    ImGui::BeginDisabled();
    ImGui::PushStyleColor(ImGuiCol_Button, color);
    ImGui::Button(label, ImVec2(ImGui::GetFontSize() * 2.0f, 0.0f));
    ImGui::PopStyleColor();
    ImGui::EndDisabled();
    ImGui::SameLine(0.0f, Scaled(4.0f));
    // Follows the label's real width, which grows with the font, plus the gap of 4.
    mMappingLineStart = ImGui::GetCursorPosX();
    for (const std::string& id : mStickMappingIds[port][stick][direction]) {
        DrawStickDirectionLineEditMappingButton(port, stick, direction, id);
    }
    DrawStickDirectionLineAddMappingButton(port, stick, direction);
}

void QuorvaneInputEditorWindow::DrawStickDirectionLineEditMappingButton(uint8_t port, uint8_t stick,
                                                                        Corran::Direction direction,
                                                                        const std::string& id) {
    const auto controller = ControllerOf(port);
    const auto part = stick == 0 ? controller->GetLeftStick() : controller->GetRightStick();
    const auto mapping = part->GetAxisDirectionMappingById(direction, id);
    // As for button mappings, an id that no longer has a mapping draws nothing.
    if (mapping == nullptr) {
        return;
    }
    const std::string label =
        Format("%s %s", GlyphOfMappingType(mapping->GetMappingType()), mapping->GetPhysicalInputName().c_str());
    const float wantedEditWidth = ImGui::CalcTextSize(label.c_str()).x + Scaled(12.0f);
    const float removeWidth = ImGui::CalcTextSize(kGlyphRemove).x + Scaled(10.0f);
    // Stick directions have no threshold button, so just the edit and remove buttons have to fit.
    WrapToLineStart(mMappingLineStart, mLabelStart, wantedEditWidth + removeWidth);
    const float editWidth = FittedWidth(label, wantedEditWidth, removeWidth);

    const Corran::PhysicalDeviceType type = mapping->GetPhysicalDeviceType();
    DrawEditMappingButton(Format("%s###editStickDirectionMappingButton%s", label.c_str(), id.c_str()),
                          Format("editStickDirectionMappingPopup##%s", id.c_str()), type,
                          mapping->GetPhysicalDeviceName(), editWidth,
                          [&] { return part->AddOrEditAxisDirectionMappingFromRawPress(direction, id); });
    WrapToLineStart(mMappingLineStart, mLabelStart, removeWidth);
    if (MappingGlyphButton(Format("%s###removeStickDirectionMappingButton%s", kGlyphRemove, id.c_str()), type,
                           removeWidth)) {
        // Mappings are kept per direction, so the direction has to go along with the id.
        part->ClearAxisDirectionMapping(direction, id);
    }
    ImGui::SameLine(0.0f, Scaled(4.0f));
}

void QuorvaneInputEditorWindow::DrawStickDirectionLineAddMappingButton(uint8_t port, uint8_t stick,
                                                                       Corran::Direction direction) {
    WrapToLineStart(mMappingLineStart, mLabelStart, Scaled(20.0f));
    // Port, stick and direction together keep the popups of all direction lines apart.
    const std::string popupId = Format("addStickDirectionMappingPopup##%d-%d-%d", port, stick, direction);
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(1.0f, 0.5f));
    if (ImGui::Button(Format("%s###addStickDirectionMappingButton%d-%d-%d", kGlyphAdd, port, stick, direction).c_str(),
                      ImVec2(Scaled(20.0f), 0.0f))) {
        ImGui::OpenPopup(popupId.c_str());
    }
    ImGui::PopStyleVar();
    DrawCapturePopup(popupId, kCaptureAddText, [&] {
        const auto controller = ControllerOf(port);
        const auto part = stick == 0 ? controller->GetLeftStick() : controller->GetRightStick();
        return part->AddOrEditAxisDirectionMappingFromRawPress(direction, "");
    });
}

void QuorvaneInputEditorWindow::DrawAnalogPreview(const char* id, ImVec2 position, float deadRadius, bool isGyro) {
    // As large as drawn at its scale where the column holds that; smaller, down to
    // kLeastPreviewShare of it, where not. The coordinates keep the font's size and go
    // on two lines where one does not fit beside the margin.
    const ImVec2 wanted = isGyro ? ImVec2(Scaled(78.0f), Scaled(85.0f)) : ImVec2(Scaled(96.0f), Scaled(85.0f));
    // At scale 1 a stick's preview wants 96: a column of 72 gives a share of 0.75, while one of 30
    // would give 0.31 and is held at 0.5. The upper bound keeps a wide column from enlarging it.
    const float share = std::clamp(ImGui::GetContentRegionAvail().x / wanted.x, kLeastPreviewShare, 1.0f);
    // The lengths passed to this are in the drawing's own units, before the GUI scale and the
    // share, so the figures below can be read as one fixed sketch.
    const auto shrunk = [&](float length) { return Scaled(length) * share; };
    // Whole numbers for the text only, cut towards zero (-3.7 shows as -3); the dot uses the exact
    // position.
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    std::string coordinates = Format("X:%3d, Y:%3d", x, y);
    // The text doesn't shrink with the drawing, so its real width decides between one line and
    // two.
    if (shrunk(10.0f) + ImGui::CalcTextSize(coordinates.c_str()).x > wanted.x * share) {
        coordinates = Format("X:%3d\nY:%3d", x, y);
    }
    const float textTop = shrunk(72.0f);
    // A stick's height follows the text as finally broken, so two lines make the child taller
    // instead of being cut off. The gyro shows no coordinates and keeps its fixed proportions.
    const float height = isGyro ? wanted.y * share : textTop + ImGui::CalcTextSize(coordinates.c_str()).y;
    // Even broken in two the text can be wider than a shrunken drawing, and the child would clip
    // it without the larger width.
    const float width = isGyro ? wanted.x * share
                               : std::max(wanted.x * share, shrunk(10.0f) + ImGui::CalcTextSize(coordinates.c_str()).x);
    ImGui::BeginChild(id, ImVec2(width, height), false);
    ImGui::SetCursorPos(isGyro ? ImVec2(shrunk(10.0f), shrunk(10.0f)) : ImVec2(shrunk(18.0f), 0.0f));
    // Read after the cursor was inset, because the draw list works in screen coordinates and all
    // points below are counted from here. The frame reaches 67, so a stick's ends at 18 + 67 = 85
    // of 96 and the gyro's at 77 of 78.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    const auto at = [&](float px, float py) { return ImVec2(origin.x + shrunk(px), origin.y + shrunk(py)); };
    drawList->AddRect(at(2.0f, 2.0f), at(67.0f, 67.0f), ImGui::GetColorU32(ImVec4(0.392f, 0.392f, 0.392f, 1.0f)), 0.0f,
                      0, 1.5f);
    const ImVec2 centre = at(34.5f, 33.5f);
    const float axis = shrunk(22.5f);
    // The diagonal corners lie 18.265 off on both axes, about 25.8 from the centre and so further
    // out than the 22.5 of the axis corners. On the dot's scale that is a reading of about 69 on
    // each axis.
    const float diagonal = shrunk(18.265f);
    const ImU32 gate = ImGui::GetColorU32(ImVec4(130.0f / 255.0f, 130.0f / 255.0f, 130.0f / 255.0f, 1.0f));
    // Clockwise on the screen, starting at the right: even indices are axis corners and odd ones
    // diagonals. The loop below relies on this order.
    const ImVec2 corners[8] = {
        { centre.x + axis, centre.y }, { centre.x + diagonal, centre.y + diagonal },
        { centre.x, centre.y + axis }, { centre.x - diagonal, centre.y + diagonal },
        { centre.x - axis, centre.y }, { centre.x - diagonal, centre.y - diagonal },
        { centre.x, centre.y - axis }, { centre.x + diagonal, centre.y - diagonal },
    };
    // Four quadrilaterals from the centre, each through an axis corner and its two
    // diagonal neighbours.
    for (int corner = 0; corner < 8; corner += 2) {
        // Corner 0 joins 7, 0 and 1, and corner 6 joins 5, 6 and 7. Only the lower neighbour needs
        // the modulo, since the upper one never passes 7.
        drawList->AddQuadFilled(centre, corners[(corner + 7) % 8], corners[corner], corners[corner + 1], gate);
    }
    ImVec2 dot = centre;
    // Compares squares, which spares the root; a position within the dead radius leaves the dot at
    // the centre.
    if (position.x * position.x + position.y * position.y > deadRadius * deadRadius) {
        // A reading of 85 lands 22.5 units out, on an axis corner. The y part is subtracted
        // because screen coordinates grow downwards while a positive reading points up.
        dot = ImVec2(centre.x + position.x * axis / 85.0f, centre.y - position.y * axis / 85.0f);
    }
    // Drawn after the gate, because the draw list paints in order and the gate would cover it.
    drawList->AddCircleFilled(dot, shrunk(5.0f), ImGui::GetColorU32(ImVec4(0.133f, 0.2f, 0.298f, 1.0f)), 7);
    if (!isGyro) {
        // Uses the same text top as the height above, so the child ends exactly below the text.
        ImGui::SetCursorPos(ImVec2(shrunk(10.0f), textTop));
        ImGui::TextUnformatted(coordinates.c_str());
    }
    // ImGui wants this call for every BeginChild, whatever that returned, so no early return may
    // come between them.
    ImGui::EndChild();
}
