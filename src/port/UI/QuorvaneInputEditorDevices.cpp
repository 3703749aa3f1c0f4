// The controller mapping editor's "Rumble", "Gyro" and "LEDs" sections: a port's
// output and gyro devices, added by pressing a control on the gamepad that should
// provide them, with the motor intensities, the gyro sensitivity and the LED colour.
#include "QuorvaneInputEditorWindow.h"
#include "UIWidgets.h"

#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerGyro.h"
#include "corran/controller/controldevice/controller/ControllerLED.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/controldevice/controller/mapping/ControllerGyroMapping.h"
#include "corran/controller/controldevice/controller/mapping/ControllerLEDMapping.h"
#include "corran/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

#include <algorithm>
#include <cstdio>

using namespace InputEditor;

namespace {

// A bullet text lined up with framed widgets, its words wrapped at the column's end.
void BulletLine(const char* text) {
    // Draws the device sections afresh from the controller's current mappings: a row per mapping
    // with its remove button, then an add button whose popup waits for a raw press. The gyro
    // section differs in that a port has one gyro mapping, so it shows either the add button or
    // the mapping. Settings aren't cached here: a widget edits a local copy read from the mapping
    // and writes it back on a change. The rumble test is the state that outlasts a frame, a
    // countdown and the mapping under test, shared by all rumble rows.
    ImGui::AlignTextToFramePadding();
    ImGui::Bullet();
    ImGui::SameLine();
    ImGui::PushTextWrapPos(0.0f);
    // Unformatted, because device names are passed in and a percent sign in one must not be read
    // as a format.
    ImGui::TextUnformatted(text);
    ImGui::PopTextWrapPos();
}

// A 20 by 20 glyph button with its text at the right, beside the last item where the
// column holds it there.
bool GlyphButton(const std::string& label) {
    // The room asked for is the button's own width, so this number and the button's size must
    // change together.
    UIWidgets::SameLineIfFits(Scaled(20.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_ButtonTextAlign, ImVec2(1.0f, 0.5f));
    const bool pressed = ImGui::Button(label.c_str(), ImVec2(Scaled(20.0f), Scaled(20.0f)));
    ImGui::PopStyleVar();
    return pressed;
}

// One motor's title and stepper row (0 to 100 %), with a reset while it is not 50 %;
// every change is saved at once. The small motor is the high-frequency one.
void DrawMotorIntensity(const std::string& id, const std::shared_ptr<Corran::ControllerRumbleMapping>& mapping,
                        const char* title, const char* resetName, bool highFrequency) {
    ImGui::TextWrapped("%s:", title);
    // The stepper edits this local copy; the mapping is touched only when the stepper reports a
    // change.
    int32_t value =
        highFrequency ? mapping->GetHighFrequencyIntensityPercentage() : mapping->GetLowFrequencyIntensityPercentage();
    // The three ids differ by their leading sign, and the title in them keeps the small and large
    // motor rows of one mapping apart. The range of 0 to 100 also keeps the casts to uint8_t below
    // free of loss.
    if (StepperRow(Format("-##%s%s", title, id.c_str()), Format("##%s%s", title, id.c_str()),
                   Format("+##%s%s", title, id.c_str()), 0, 100, "%d%%", &value)) {
        if (highFrequency) {
            mapping->SetHighFrequencyIntensity(static_cast<uint8_t>(value));
        } else {
            mapping->SetLowFrequencyIntensity(static_cast<uint8_t>(value));
        }
        mapping->SaveToConfig();
    }
    // Asked after the stepper has written, so the reset button can appear in the same frame as the
    // change that calls for it.
    if (highFrequency ? mapping->HighFrequencyIntensityIsDefault() : mapping->LowFrequencyIntensityIsDefault()) {
        return;
    }
    if (ResetToDefaultButton(Format("%s%s", resetName, id.c_str()))) {
        if (highFrequency) {
            mapping->ResetHighFrequencyIntensityToDefault();
        } else {
            mapping->ResetLowFrequencyIntensityToDefault();
        }
        mapping->SaveToConfig();
    }
}

} // namespace

void QuorvaneInputEditorWindow::DrawAddDeviceButton(const std::string& buttonLabel, const std::string& popupId,
                                                    const char* text, const std::function<bool()>& capture) {
    // OpenPopup only marks the popup as open. DrawCapturePopup therefore runs on every call and
    // not just on a click, and it must be given the same popup id.
    if (GlyphButton(buttonLabel)) {
        ImGui::OpenPopup(popupId.c_str());
    }
    DrawCapturePopup(popupId, text, capture);
}

void QuorvaneInputEditorWindow::DrawAddRumbleMappingButton(uint8_t port) {
    // The part after ### alone forms the button's id, so the glyph has no share in it and the port
    // keeps the ids of different ports apart. The lambda holds the port by reference and is valid
    // only during this call.
    DrawAddDeviceButton(Format("%s###addRumbleMapping%d", kGlyphAdd, port), Format("addRumbleMappingPopup##%d", port),
                        "Press any button\nor move any axis\nto add rumble device",
                        [&] { return ControllerOf(port)->GetRumble()->AddRumbleMappingFromRawPress(); });
}

void QuorvaneInputEditorWindow::DrawAddGyroMappingButton(uint8_t port) {
    // DrawGyroSection comes here only while the port has no gyro mapping, so the press sets the
    // port's one mapping and doesn't add to a list.
    DrawAddDeviceButton(Format("%s###addGyroMapping%d", kGlyphAdd, port), Format("addGyroMappingPopup##%d", port),
                        "Press any button\nor move any axis\nto add gyro device",
                        [&] { return ControllerOf(port)->GetGyro()->SetGyroMappingFromRawPress(); });
}

void QuorvaneInputEditorWindow::DrawAddLEDMappingButton(uint8_t port) {
    DrawAddDeviceButton(Format("%s###addLEDMapping%d", kGlyphAdd, port), Format("addLEDMappingPopup##%d", port),
                        "Press any button\nor move any axis\nto add LED device",
                        [&] { return ControllerOf(port)->GetLED()->AddLEDMappingFromRawPress(); });
}

void QuorvaneInputEditorWindow::DrawRemoveRumbleMappingButton(uint8_t port, const std::string& id) {
    if (GlyphButton(Format("%s###removeRumbleMapping%s", kGlyphRemove, id.c_str()))) {
        ControllerOf(port)->GetRumble()->ClearRumbleMapping(id);
    }
}

void QuorvaneInputEditorWindow::DrawRemoveGyroMappingButton(uint8_t port, const std::string& id) {
    if (GlyphButton(Format("%s###removeGyroMapping%s", kGlyphRemove, id.c_str()))) {
        // The id serves only to name the button; clearing needs none, since the port has a single
        // gyro mapping.
        ControllerOf(port)->GetGyro()->ClearGyroMapping();
    }
}

void QuorvaneInputEditorWindow::DrawRemoveLEDMappingButton(uint8_t port, const std::string& id) {
    if (GlyphButton(Format("%s###removeLEDMapping%s", kGlyphRemove, id.c_str()))) {
        ControllerOf(port)->GetLED()->ClearLEDMapping(id);
    }
}

void QuorvaneInputEditorWindow::DrawRumbleSection(uint8_t port) {
    for (const auto& [id, mapping] : ControllerOf(port)->GetRumble()->GetAllRumbleMappings()) {
        const std::string deviceName = mapping->GetPhysicalDeviceName();
        ImGui::AlignTextToFramePadding();
        // Applies to the next item only, so it has to come before the tree node. The node starts
        // open the first time it is seen and afterwards keeps the state the user gave it.
        ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
        // The node's own label is blank, one space for each byte of the device name (a name of 8
        // bytes gives 8 spaces), because the name itself is drawn over it as a coloured button.
        // The id after ### depends on the mapping alone.
        const std::string node = Format("%s###Rumble%s", std::string(deviceName.size(), ' ').c_str(), id.c_str());
        // With this flag an open node pushes nothing, so the row's buttons stay outside its scope.
        // The push is done by hand further down, past the early continue, so that a closed node
        // skips both the push and the pop.
        const bool open = ImGui::TreeNodeEx(node.c_str(), ImGuiTreeNodeFlags_NoTreePushOnOpen);
        ImGui::SameLine();
        ImGui::SetCursorPosX(Scaled(30.0f));
        InertButton(deviceName.c_str(), GetButtonColorsForDeviceType(mapping->GetPhysicalDeviceType()).button);
        DrawRemoveRumbleMappingButton(port, id);
        // There is one test for all rows: while it runs, every row's button reads Stop, and
        // pressing any of them stops the mapping under test, whichever row that is.
        const bool testing = mRumbleTestCountdown != kIdle;
        UIWidgets::SameLineIfItFits(testing ? "Stop" : "Test");
        // The visible word changes between Test and Stop, but the id after ### stays the same, so
        // ImGui sees one button throughout.
        if (ImGui::Button(Format("%s###rumbleTestButton%s", testing ? "Stop" : "Test", id.c_str()).c_str())) {
            if (testing) {
                mRumbleTestCountdown = kIdle;
                if (mRumbleMappingUnderTest != nullptr) {
                    mRumbleMappingUnderTest->StopRumble();
                }
                mRumbleMappingUnderTest = nullptr;
            } else {
                // ImGui's estimate of frames per second, cut to a whole number: 59.9 gives 59, so
                // the countdown starts at about one second's worth of frames.
                mRumbleTestCountdown = static_cast<int32_t>(ImGui::GetIO().Framerate);
                mRumbleMappingUnderTest = mapping;
            }
        }
        if (!open) {
            continue;
        }
        ImGui::TreePush(node.c_str());
        DrawMotorIntensity(id, mapping, "Small Motor Intensity", "resetHighFrequencyIntensity", true);
        DrawMotorIntensity(id, mapping, "Large Motor Intensity", "resetLowFrequencyIntensity", false);
        ImGui::Dummy(ImVec2(0.0f, Scaled(20.0f)));
        ImGui::TreePop();
    }
    BulletLine("Add rumble device");
    DrawAddRumbleMappingButton(port);
}

void QuorvaneInputEditorWindow::DrawGyroSection(uint8_t port) {
    const auto mapping = ControllerOf(port)->GetGyro()->GetGyroMapping();
    if (mapping == nullptr) {
        BulletLine("Add gyro device");
        DrawAddGyroMappingButton(port);
        return;
    }
    const std::string id = mapping->GetGyroMappingId();
    BulletLine(mapping->GetPhysicalDeviceName().c_str());
    // A press doesn't end the section; the rest of it is still drawn in this frame from the local
    // mapping.
    DrawRemoveGyroMappingButton(port, id);

    float x = 0.0f;
    float y = 0.0f;
    mapping->UpdatePad(x, y);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - Scaled(8.0f));
    // The axes are crossed: y moves the dot sideways and x moves it up and down. The factor turns
    // a reading of 21 into 85, which the preview places at the tip of its gate, and 10.5 into
    // 42.5, half way there.
    DrawAnalogPreview(Format("###GyroPreview%s", id.c_str()).c_str(), ImVec2(y * 85.0f / 21.0f, x * 85.0f / 21.0f),
                      0.0f, true);
    // The sensitivity stands beside the preview where its stepper has the room, else below.
    const float previewTop = ImGui::GetItemRectMin().y;
    // The room asked for includes the gap added below, so a stepper that just fits isn't pushed
    // over the edge by it.
    UIWidgets::SameLineIfFits(Scaled(8.0f) + StepperRowWidth());
    // A cursor still level with the preview's top, to within half a pixel, means the group stands
    // beside it and needs the gap; on a line of its own it starts at the left without one.
    const float gap = ImGui::GetCursorScreenPos().y <= previewTop + 0.5f ? Scaled(8.0f) : 0.0f;
    ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + gap, ImGui::GetCursorPosY() + Scaled(8.0f)));
    ImGui::BeginGroup();
    ImGui::TextUnformatted("Sensitivity:");
    int32_t sensitivity = mapping->GetSensitivityPercent();
    if (StepperRow(Format("-##GyroSensitivity%s", id.c_str()), Format("##GyroSensitivity%s", id.c_str()),
                   Format("+##GyroSensitivity%s", id.c_str()), 0, 100, "%d%%", &sensitivity)) {
        mapping->SetSensitivity(static_cast<uint8_t>(sensitivity));
        mapping->SaveToConfig();
    }
    if (!mapping->SensitivityIsDefault()) {
        if (ResetToDefaultButton(Format("resetGyroSensitivity%s", id.c_str()))) {
            mapping->ResetSensitivityToDefault();
        }
    }
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + Scaled(8.0f));
    if (ImGui::Button("Recalibrate")) {
        mapping->Recalibrate();
        mapping->SaveToConfig();
    }
    ImGui::EndGroup();
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() - Scaled(8.0f));
}

void QuorvaneInputEditorWindow::DrawLEDSection(uint8_t port) {
    for (const auto& [id, mapping] : ControllerOf(port)->GetLED()->GetAllLEDMappings()) {
        ImGui::AlignTextToFramePadding();
        ImGui::SetNextItemOpen(true, ImGuiCond_FirstUseEver);
        // With ## the device name counts towards the id as well, unlike the ### of the rumble
        // nodes, so the open state belongs to the name and the mapping id together.
        const std::string node = Format("%s##LED%s", mapping->GetPhysicalDeviceName().c_str(), id.c_str());
        const bool open = ImGui::TreeNodeEx(node.c_str(), ImGuiTreeNodeFlags_NoTreePushOnOpen);
        DrawRemoveLEDMappingButton(port, id);
        if (!open) {
            continue;
        }
        ImGui::TreePush(node.c_str());
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted("LED Color:");
        UIWidgets::SameLineIfFits(Scaled(80.0f));
        // Narrower where the column cannot hold its width below the name either.
        ImGui::SetNextItemWidth(std::min(Scaled(80.0f), ImGui::GetContentRegionAvail().x));
        int source = mapping->GetColorSource();
        // The chosen index is stored directly as the colour source, so the order of these entries
        // must follow the sources' numeric values.
        const char* sources[] = { "Off", "Set", "Game" };
        if (ImGui::Combo(Format("###ledColorSource%s", id.c_str()).c_str(), &source, sources, 3)) {
            mapping->SetColorSource(static_cast<uint8_t>(source));
        }
        // Read again after the combo, so a newly chosen source shows or hides the colour box in
        // the same frame.
        if (mapping->GetColorSource() == Corran::LED_COLOR_SOURCE_SET) {
            // Without inputs and label the colour editor is only a square of one frame's height,
            // and that is the room it needs.
            UIWidgets::SameLineIfFits(ImGui::GetFrameHeight());
            const ColorRGB saved = mapping->GetSavedColor();
            float color[3] = { saved.r / 255.0f, saved.g / 255.0f, saved.b / 255.0f };
            if (ImGui::ColorEdit3(Format("###ledSavedColor%s", id.c_str()).c_str(), color,
                                  ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel)) {
                // Back from the 0 to 1 range to bytes; the cast cuts the fraction, so 1.0 gives
                // 255 and 0.5 gives 127.
                mapping->SetSavedColor({ static_cast<uint8_t>(color[0] * 255.0f),
                                         static_cast<uint8_t>(color[1] * 255.0f),
                                         static_cast<uint8_t>(color[2] * 255.0f) });
            }
        }
        ImGui::TreePop();
    }
    // Drawn after the loop whatever it found, so a port without LED mappings still offers the add
    // button.
    BulletLine("Add LED device");
    DrawAddLEDMappingButton(port);
}
