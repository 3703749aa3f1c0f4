// The controller mapping editor: the port tabs, "Clear All", "Set Defaults", the
// device list, the id caches, the capture popups, the per-frame update and port 1's
// ignored gamepads in the configuration.
#include "QuorvaneInputEditorWindow.h"
#include "QuorvaneGui.h"
#include "UIWidgets.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"

#include <imgui_internal.h>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

constexpr const char* kIgnoredControllersKey = "CVars.gSettings.IgnoredControllers";

// Null when there is no context yet or any more. The callers here test for null, because the
// destructor and the update can run without a deck.
std::shared_ptr<Corran::ControlDeck> Deck() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetControlDeck() : nullptr;
}

std::shared_ptr<Corran::Gui> ContextGui() {
    auto* context = Corran::Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    return window != nullptr ? window->GetGui() : nullptr;
}

std::shared_ptr<Corran::Config> ContextConfig() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetConfig() : nullptr;
}

// "Clear All" and "Set Defaults" are twice as wide as their text where the column holds
// that; their words wrap where not.
float HeadButtonWidth(float textWidth) {
    // The frame height is the floor for a column with little or no room, so the width passed on
    // does not drop to zero or below. Text 60 wide gives 120 in a column of 200 and 90 in a column
    // of 90; a column of 5 with a frame height of 19 gives 19.
    return std::min(textWidth * 2.0f, std::max(ImGui::GetContentRegionAvail().x, ImGui::GetFrameHeight()));
}

// The GUI's measured frame rate / 3: frames in about a third of a second.
int32_t ThirdOfASecond() {
    // The cast drops the fraction: 60 frames a second give 20 frames, 50 give 16, and a rate below
    // 3 gives 0. The countdowns end on <= 0 rather than on exactly 0, so a start of 0 still ends.
    return static_cast<int32_t>(ImGui::GetIO().Framerate / 3.0f);
}

// Port 1's ignored gamepads as the configuration holds them.
void ApplyIgnoredControllers(const nlohmann::json& root) {
    // The order of these tests matters: contains() comes before [], which must not be used on a
    // const object with a missing key, and value() below throws on anything but an object.
    if (!root.is_object() || !root.contains("CVars") || !root["CVars"].is_object()) {
        return;
    }
    // value() returns a copy, which the reference keeps alive to the end of the function. A
    // missing gSettings becomes a null value and fails the is_object() test below.
    const nlohmann::json& settings = root["CVars"].value("gSettings", nlohmann::json());
    if (!settings.is_object() || !settings.contains("IgnoredControllers")) {
        return;
    }
    const nlohmann::json& ignored = settings["IgnoredControllers"];
    if (!ignored.is_array()) {
        SPDLOG_WARN("[InputEditor] gSettings.IgnoredControllers is not an array of gamepad ids; ignored");
        return;
    }
    const auto deck = Deck();
    bool skipped = false;
    for (const nlohmann::json& id : ignored) {
        // The type test comes first because get() throws on a value that is not a number. The
        // range is checked in 64 bits before the narrowing to int32_t: 3000000000 is skipped here
        // instead of wrapping to a negative id, and so are 1.5 and "2".
        if (!id.is_number_integer() || id.get<int64_t>() < INT32_MIN || id.get<int64_t>() > INT32_MAX) {
            skipped = true;
            continue;
        }
        // Without a deck the entries are still checked, so the warning about bad ones does not
        // depend on it.
        if (deck != nullptr) {
            deck->GetConnectedPhysicalDeviceManager()->IgnoreGamepadForPort(0, id.get<int32_t>());
        }
    }
    // One warning covers the whole array, however many entries were skipped.
    if (skipped) {
        SPDLOG_WARN("[InputEditor] gSettings.IgnoredControllers holds entries that are not gamepad ids; skipped");
    }
}

// Stores the array under the key, making the levels the configuration lacks.
void StoreIgnoredControllers(Corran::Config& config, nlohmann::json ids) {
    // The branches write at the deepest level that already exists, so neighbouring settings are
    // kept. With CVars.gSettings present only the array is set; with CVars alone a new gSettings
    // group is added; with neither, the whole CVars group is made. If CVars or gSettings exists
    // but is not an object, nothing is written, since that would replace the user's value.
    const nlohmann::json root = config.GetJsonRoot();
    const bool hasCVars = root.is_object() && root.contains("CVars") && root["CVars"].is_object();
    if (hasCVars && root["CVars"].contains("gSettings") && root["CVars"]["gSettings"].is_object()) {
        config.SetBlock(kIgnoredControllersKey, std::move(ids));
    } else if (hasCVars && !root["CVars"].contains("gSettings")) {
        config.SetBlock("CVars.gSettings", { { "IgnoredControllers", std::move(ids) } });
    } else if (!root.is_object() || !root.contains("CVars")) {
        config.SetBlock("CVars", { { "gSettings", { { "IgnoredControllers", std::move(ids) } } } });
    } else {
        SPDLOG_WARN("[InputEditor] CVars.gSettings is not a group; the ignored gamepads are not saved");
    }
}

} // namespace

namespace InputEditor {

// Each type has one colour at two strengths: half transparent at rest, opaque when hovered. The
// switch has no default label, so a compiler can warn about a new device type; until it gets a
// case, such a type takes the violet at the end.
ButtonColors GetButtonColorsForDeviceType(Corran::PhysicalDeviceType type) {
    switch (type) {
        case Corran::PhysicalDeviceType::Keyboard:
            return { { 0.651f, 0.482f, 0.357f, 0.5f }, { 0.651f, 0.482f, 0.357f, 1.0f } };
        case Corran::PhysicalDeviceType::Mouse:
            return { { 0.5f, 0.5f, 0.5f, 0.5f }, { 0.5f, 0.5f, 0.5f, 1.0f } };
        case Corran::PhysicalDeviceType::SDLGamepad:
            return { { 0.0f, 0.255f, 0.976f, 0.5f }, { 0.0f, 0.255f, 0.976f, 1.0f } };
    }
    return { { 0.431f, 0.369f, 0.706f, 0.5f }, { 0.431f, 0.369f, 0.706f, 1.0f } };
}

// Pushes three colours, so each call needs one PopButtonColors() after the buttons it is meant
// for. A pressed button looks like a hovered one.
void PushButtonColorsForDeviceType(Corran::PhysicalDeviceType type) {
    const ButtonColors colors = GetButtonColorsForDeviceType(type);
    ImGui::PushStyleColor(ImGuiCol_Button, colors.button);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colors.hovered);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, colors.hovered);
}

void PopButtonColors() {
    ImGui::PopStyleColor(3);
}

float Scaled(float length) {
    // Lengths are given for ImGui's default 13 pixel font and grow with the current one: 160 stays
    // 160 at size 13 and becomes 320 at size 26.
    return length * ImGui::GetFontSize() / 13.0f;
}

// Draws a label in the shape of a button. The item flag blocks clicks without the fading that
// BeginDisabled() adds, so the device colour stays at full strength, and the three equal colours
// rule out any hover effect.
void InertButton(const char* label, ImVec4 color, ImVec2 size) {
    ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
    ImGui::PushStyleColor(ImGuiCol_Button, color);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, color);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, color);
    UIWidgets::WrappingButton(label, size);
    ImGui::PopStyleColor(3);
    ImGui::PopItemFlag();
}

// ImGui takes the id only from the part after ###, so many of these buttons with the same text can
// stand in one window as long as each caller passes its own id.
bool ResetToDefaultButton(const std::string& id) {
    UIWidgets::SameLineIfItFits("Reset to Default");
    return UIWidgets::WrappingButton(Format("Reset to Default###%s", id.c_str()).c_str(), ImVec2(0.0f, 0.0f));
}

// The full width of a StepperRow() whose buttons read "-" and "+": both texts, the padding on
// either side of each, and the slider, with no gaps between. With glyphs 7 wide, padding 4 and
// font size 13 that is 7 + 7 + 16 + 160 = 190. A change to the layout of StepperRow() has to be
// made here too.
float StepperRowWidth() {
    const float padding = 2.0f * ImGui::GetStyle().FramePadding.x;
    return ImGui::CalcTextSize("-").x + ImGui::CalcTextSize("+").x + 2.0f * padding + Scaled(160.0f);
}

// Draws minus button, slider and plus button in one row and writes straight into *value. Returns
// true in a frame where one of the three acted, which tells the caller to apply or store the new
// value. The labels serve as ImGui ids and must differ between rows in the same id scope.
bool StepperRow(const std::string& minusLabel, const std::string& sliderLabel, const std::string& plusLabel,
                int32_t min, int32_t max, const char* format, int32_t* value) {
    bool changed = false;
    // While a step button is held down it fires repeatedly, so long distances need no repeated
    // clicks.
    ImGui::PushButtonRepeat(true);
    // At the lower end the button is disabled, which also ends the repeat there. BeginDisabled()
    // pushes its state even when the condition is false, so EndDisabled() has to follow in both
    // cases.
    ImGui::BeginDisabled(*value <= min);
    if (ImGui::Button(minusLabel.c_str())) {
        *value = std::max(min, *value - 1);
        changed = true;
    }
    ImGui::EndDisabled();
    ImGui::SameLine(0.0f, 0.0f);
    // As wide as the editor draws it, or what the line leaves beside the buttons.
    const float plus =
        ImGui::CalcTextSize(plusLabel.c_str(), nullptr, true).x + 2.0f * ImGui::GetStyle().FramePadding.x;
    // The room for the plus button is set aside first. With font size 13 and a plus button 15
    // wide, 300 left on the line gives a slider of 160 and 100 left gives 85; with 30 left the
    // slider stops at 20 and the row runs over the edge.
    ImGui::SetNextItemWidth(std::max(std::min(Scaled(160.0f), ImGui::GetContentRegionAvail().x - plus), Scaled(20.0f)));
    // The flag keeps values typed in with Ctrl+click within the limits as well; without it ImGui
    // clamps only dragging by default.
    if (ImGui::SliderScalar(sliderLabel.c_str(), ImGuiDataType_S32, value, &min, &max, format,
                            ImGuiSliderFlags_AlwaysClamp)) {
        *value = std::clamp(*value, min, max);
        changed = true;
    }
    ImGui::SameLine(0.0f, 0.0f);
    ImGui::BeginDisabled(*value >= max);
    if (ImGui::Button(plusLabel.c_str())) {
        *value = std::min(max, *value + 1);
        changed = true;
    }
    ImGui::EndDisabled();
    ImGui::PopButtonRepeat();
    return changed;
}

// Any type other than gamepad and keyboard gets the mouse glyph, including values that match no
// known mapping type.
const char* GlyphOfMappingType(int32_t mappingType) {
    switch (mappingType) {
        case Corran::MAPPING_TYPE_GAMEPAD:
            return kGlyphGamepad;
        case Corran::MAPPING_TYPE_KEYBOARD:
            return kGlyphKeyboard;
        default:
            return kGlyphMouse;
    }
}

} // namespace InputEditor

using namespace InputEditor;

QuorvaneInputEditorWindow::QuorvaneInputEditorWindow(const std::string& consoleVariable, const std::string& name)
    : Corran::GuiWindow(consoleVariable, name) {}

// The ignored gamepads reach the configuration only here, when the window is destroyed, and
// InitElement() reads them back. Deck and configuration must both still exist at that point,
// otherwise the stored list stays as it was.
QuorvaneInputEditorWindow::~QuorvaneInputEditorWindow() {
    const auto deck = Deck();
    const auto config = ContextConfig();
    if (deck == nullptr || config == nullptr) {
        return;
    }
    const auto ids = deck->GetConnectedPhysicalDeviceManager()->GetIgnoredInstanceIdsForPort(0);
    if (ids.empty()) {
        // An empty list removes the key, so an older list does not come back at the next start.
        config->EraseBlock(kIgnoredControllersKey);
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const int32_t id : ids) {
        list.push_back(id);
    }
    StoreIgnoredControllers(*config, std::move(list));
}

// Puts all countdowns at rest before the first update, then hands the stored ids to the device
// manager, where DrawDevicesList() looks them up.
void QuorvaneInputEditorWindow::InitElement() {
    mInputUnblockCountdown = kIdle;
    mCaptureDelay = kIdle;
    mRumbleTestCountdown = kIdle;
    mRumbleMappingUnderTest = nullptr;
    mCapturePopupOpen = false;
    if (const auto config = ContextConfig()) {
        ApplyIgnoredControllers(config->GetJsonRoot());
    }
}

void QuorvaneInputEditorWindow::UpdateElement() {
    // The rumble is started anew in each frame of the test and stopped in the last one. From a
    // countdown of 2, the first update starts it and leaves 1; the second starts it, reaches 0,
    // stops it and drops the mapping, so the window no longer holds on to it.
    if (mRumbleTestCountdown != kIdle) {
        mRumbleTestCountdown--;
        if (mRumbleMappingUnderTest != nullptr) {
            mRumbleMappingUnderTest->StartRumble();
        }
        if (mRumbleTestCountdown <= 0) {
            if (mRumbleMappingUnderTest != nullptr) {
                mRumbleMappingUnderTest->StopRumble();
            }
            mRumbleTestCountdown = kIdle;
            mRumbleMappingUnderTest = nullptr;
        }
    }

    const auto deck = Deck();
    const auto gui = ContextGui();
    // Both tests are needed. The flag alone stays set when ImGui closes the popup by itself, for
    // instance on a click outside, because DrawCapturePopup() then returns early without clearing
    // it.
    if (mCapturePopupOpen && ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) {
        if (deck != nullptr) {
            deck->BlockGameInput(kInputEditorBlockId);
        }
        // Set afresh in each frame with the popup open, so the countdown starts running only once
        // the popup has gone.
        mInputUnblockCountdown = ThirdOfASecond();
        if (mCaptureDelay != kIdle && --mCaptureDelay <= 0) {
            mCaptureDelay = kIdle;
        }
        // The gamepad press meant for the mapping would otherwise also move the focus or press a
        // button in the popup.
        if (gui != nullptr) {
            gui->DisableGamepadNavigation();
        }
        return;
    }
    // Game input stays blocked for about a third of a second after the popup closes, 20 frames at
    // 60 per second, so that the press just captured does not also act in the game.
    if (mInputUnblockCountdown != kIdle && --mInputUnblockCountdown <= 0) {
        if (deck != nullptr) {
            deck->UnblockGameInput(kInputEditorBlockId);
        }
        mInputUnblockCountdown = kIdle;
    }
    // Kept armed while no capture popup is open, so a popup opened by a gamepad press begins with
    // the full delay and does not capture that same press. Without gamepad navigation there is no
    // such press and capturing can begin at once.
    mCaptureDelay = gui != nullptr && gui->IsGamepadNavigationEnabled() ? ThirdOfASecond() : kIdle;
    if (gui != nullptr) {
        gui->UpdateGamepadNavigation();
    }
}

// Ports count from 0. The result is null without a deck, and the drawing code asks again each time
// instead of keeping the controller between frames.
std::shared_ptr<Corran::Controller> QuorvaneInputEditorWindow::ControllerOf(uint8_t port) {
    const auto deck = Deck();
    return deck != nullptr ? deck->GetControllerByPort(port) : nullptr;
}

void QuorvaneInputEditorWindow::DrawElement() {
    // The ports' tabs keep their names whole however narrow the window, and the port's
    // controls keep the ids a tab bar of the library gave them.
    constexpr std::array<const char*, 4> kPorts = { "Port 1###port0", "Port 2###port1", "Port 3###port2",
                                                    "Port 4###port3" };
    constexpr const char* kTabs = "##ControllerConfigPortTabs";
    mShownPort = UIWidgets::TabRow(kTabs, kPorts, mShownPort, QuorvaneGui::GetMenuThemeIndex());
    // Two levels of id, the row and then the port, keep equal labels on different ports apart.
    // Both pops below must match them.
    ImGui::PushID(kTabs);
    ImGui::PushID(kPorts[static_cast<size_t>(mShownPort)]);
    DrawPortTab(static_cast<uint8_t>(mShownPort));
    ImGui::PopID();
    ImGui::PopID();
}

void QuorvaneInputEditorWindow::DrawPortTab(uint8_t port) {
    // A deck without this port leaves the tab empty.
    if (ControllerOf(port) == nullptr) {
        return;
    }
    UIWidgets::PushStyleButton(QuorvaneGui::GetMenuThemeIndex(), ImVec2(10.0f, 8.0f));
    DrawClearAllButton(port);
    UIWidgets::SameLineIfFits(2.0f * ImGui::CalcTextSize("Set Defaults").x);
    DrawSetDefaultsButton(port);
    DrawDevicesList(port);
    UIWidgets::PopStyleButton();

    // Runs after "Clear All" and "Set Defaults", so mappings those added in this frame are in the
    // caches before the sections are drawn.
    UpdateButtonMappingIdCache(port);
    UpdateStickDirectionMappingIdCache(port);

    ImGui::PushStyleColor(ImGuiCol_Header, ImVec4(0.133f, 0.133f, 0.133f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_HeaderHovered, ImVec4(0.0f, 0.0f, 0.0f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_HeaderActive, ImVec4(0.0f, 0.0f, 0.0f, 1.0f));
    const ImVec4 gray(0.4f, 0.4f, 0.4f, 1.0f);
    const ImVec4 cColor(0.5f, 0.314f, 0.0f, 1.0f);
    if (UIWidgets::WrappingHeader("Buttons", true)) {
        // Each line passes a single bit that no other line uses, the same kind of bitmask that
        // keys the button id cache.
        DrawButtonLine("A", port, 0x8000, ImVec4(0.176f, 0.176f, 0.5f, 1.0f));
        DrawButtonLine("B", port, 0x4000, ImVec4(0.0f, 0.294f, 0.0f, 1.0f));
        DrawButtonLine("Start", port, 0x1000, ImVec4(0.392f, 0.0f, 0.0f, 1.0f));
        DrawButtonLine("L", port, 0x0020, gray);
        DrawButtonLine("R", port, 0x0010, gray);
        DrawButtonLine("Z", port, 0x2000, gray);
        DrawButtonLine(Format("C %s", kGlyphArrowUp).c_str(), port, 0x0008, cColor);
        DrawButtonLine(Format("C %s", kGlyphArrowDown).c_str(), port, 0x0004, cColor);
        DrawButtonLine(Format("C %s", kGlyphArrowLeft).c_str(), port, 0x0002, cColor);
        DrawButtonLine(Format("C %s", kGlyphArrowRight).c_str(), port, 0x0001, cColor);
    }
    if (UIWidgets::WrappingHeader("D-Pad", true)) {
        DrawButtonLine(Format("%s##DPad", kGlyphArrowUp).c_str(), port, 0x0800, gray);
        DrawButtonLine(Format("%s##DPad", kGlyphArrowDown).c_str(), port, 0x0400, gray);
        DrawButtonLine(Format("%s##DPad", kGlyphArrowLeft).c_str(), port, 0x0200, gray);
        DrawButtonLine(Format("%s##DPad", kGlyphArrowRight).c_str(), port, 0x0100, gray);
    }
    if (UIWidgets::WrappingHeader("Analog Stick", true)) {
        DrawStickSection(port, Corran::LEFT_STICK, gray);
    }
    if (UIWidgets::WrappingHeader("Additional (\"Right\") Stick", false)) {
        DrawStickSection(port, Corran::RIGHT_STICK, cColor);
    }
    if (UIWidgets::WrappingHeader("Rumble", false)) {
        DrawRumbleSection(port);
    }
    if (UIWidgets::WrappingHeader("Gyro", false)) {
        DrawGyroSection(port);
    }
    if (UIWidgets::WrappingHeader("LEDs", false)) {
        DrawLEDSection(port);
    }
    ImGui::PopStyleColor(3);
}

void QuorvaneInputEditorWindow::DrawClearAllButton(uint8_t port) {
    const ImVec2 text = ImGui::CalcTextSize("Clear All");
    if (UIWidgets::WrappingButton("Clear All", ImVec2(HeadButtonWidth(text.x), text.y * 2.0f))) {
        // The popup is found by its id, so this string must match the one in BeginPopupModal() and
        // both calls must be made at the same id level.
        ImGui::OpenPopup("Clear All##clearAllPopup");
    }
    if (ImGui::BeginPopupModal("Clear All##clearAllPopup", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("This will clear all mappings for port %d.\n\nContinue?", port + 1);
        if (ImGui::Button("Cancel")) {
            ImGui::CloseCurrentPopup();
        }
        // The focus starts on "Cancel", so confirming by keyboard or gamepad straight away deletes
        // nothing.
        ImGui::SetItemDefaultFocus();
        ImGui::SameLine();
        if (ImGui::Button("Clear All")) {
            if (const auto controller = ControllerOf(port)) {
                controller->ClearAllMappings();
            }
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
}

namespace {

// One device type's confirmation: "Set defaults" clears the port's mappings of the
// type and adds its defaults; either button closes the modal and the popup.
void SetDefaultsModal(const char* title, const char* deviceName, uint8_t port,
                      const std::shared_ptr<Corran::Controller>& controller, Corran::PhysicalDeviceType type) {
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        return;
    }
    ImGui::Text("This will clear all existing mappings for\n%s on port %d.\n\nContinue?", deviceName, port + 1);
    // Closing is put off until the contents are drawn, because it takes two steps on either side
    // of EndPopup().
    bool close = false;
    if (ImGui::Button("Cancel")) {
        close = true;
    }
    ImGui::SetItemDefaultFocus();
    ImGui::SameLine();
    if (ImGui::Button("Set defaults")) {
        if (controller != nullptr) {
            // Clearing has to come first, or it would remove the new defaults as well. Mappings of
            // other device types stay.
            controller->ClearAllMappingsForDeviceType(type);
            controller->AddDefaultMappings(type);
        }
        close = true;
    }
    if (close) {
        // Acts on the popup being drawn, which is the modal here. The same call after EndPopup()
        // acts on the popup around it, so one click closes both.
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
    if (close) {
        ImGui::CloseCurrentPopup();
    }
}

} // namespace

void QuorvaneInputEditorWindow::DrawSetDefaultsButton(uint8_t port) {
    const ImVec2 text = ImGui::CalcTextSize("Set Defaults");
    const std::string popupId = Format("setDefaultsPopup##%d", port);
    if (UIWidgets::WrappingButton(Format("Set Defaults##%d", port).c_str(),
                                  ImVec2(HeadButtonWidth(text.x), text.y * 2.0f))) {
        ImGui::OpenPopup(popupId.c_str());
    }
    if (!ImGui::BeginPopup(popupId.c_str())) {
        return;
    }
    const auto controller = ControllerOf(port);
    PushButtonColorsForDeviceType(Corran::PhysicalDeviceType::Keyboard);
    if (ImGui::Button(Format("%s Keyboard", kGlyphKeyboard).c_str())) {
        // The modal is opened and drawn inside this popup, which makes it a child of it.
        // SetDefaultsModal() therefore runs in each frame the popup is open, not just on the
        // click, and has to stay before EndPopup().
        ImGui::OpenPopup("Set Defaults for Keyboard");
    }
    // Popped before the modal is drawn, so its buttons do not take on the device colour.
    PopButtonColors();
    SetDefaultsModal("Set Defaults for Keyboard", "Keyboard", port, controller, Corran::PhysicalDeviceType::Keyboard);
    PushButtonColorsForDeviceType(Corran::PhysicalDeviceType::SDLGamepad);
    if (ImGui::Button(Format("%s %s", kGlyphGamepad, "Gamepad (SDL)").c_str())) {
        ImGui::OpenPopup("Set Defaults for Gamepad (SDL)");
    }
    PopButtonColors();
    SetDefaultsModal("Set Defaults for Gamepad (SDL)", "Gamepad (SDL)", port, controller,
                     Corran::PhysicalDeviceType::SDLGamepad);
    if (ImGui::Button("Cancel")) {
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void QuorvaneInputEditorWindow::DrawDevicesList(uint8_t port) {
    InertButton(Format("%s Keyboard", kGlyphKeyboard).c_str(),
                GetButtonColorsForDeviceType(Corran::PhysicalDeviceType::Keyboard).button);
    InertButton(Format("%s Mouse", kGlyphKeyboard).c_str(),
                GetButtonColorsForDeviceType(Corran::PhysicalDeviceType::Mouse).button);
    const auto deck = Deck();
    if (deck == nullptr) {
        return;
    }
    const auto devices = deck->GetConnectedPhysicalDeviceManager();
    const ImVec4 gamepad = GetButtonColorsForDeviceType(Corran::PhysicalDeviceType::SDLGamepad).button;
    // The checkbox shows the opposite of the manager's state: ticked means the port listens to the
    // gamepad. It changes only the local copy, so a click has to be passed on to the manager. The
    // instance id in the label keeps two gamepads of the same name apart. Changes apply per port,
    // but the destructor saves only those of port 1.
    for (const auto& [instanceId, name] : devices->GetConnectedSDLGamepadNames()) {
        bool listened = !devices->PortIsIgnoringInstanceId(port, instanceId);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, gamepad);
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, gamepad);
        ImGui::PushStyleColor(ImGuiCol_FrameBgActive, gamepad);
        if (ImGui::Checkbox(Format("###instanceId_%d", instanceId).c_str(), &listened)) {
            if (listened) {
                devices->UnignoreGamepadForPort(port, instanceId);
            } else {
                devices->IgnoreGamepadForPort(port, instanceId);
            }
        }
        ImGui::PopStyleColor(3);
        ImGui::SameLine();
        InertButton(Format("%s %s (SDL)", kGlyphGamepad, name.c_str()).c_str(), gamepad);
    }
}

// Adds ids that are new and removes none, so known mappings keep their place whatever order the
// controller lists them in. With b and c cached and a, b, c listed, the result is b, c, a. The
// port must have a controller.
void QuorvaneInputEditorWindow::UpdateButtonMappingIdCache(uint8_t port) {
    const auto controller = ControllerOf(port);
    for (const auto& [bitmask, button] : controller->GetAllButtons()) {
        auto& ids = mButtonMappingIds[port][bitmask];
        for (const auto& [id, mapping] : button->GetAllButtonMappings()) {
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                ids.push_back(id);
            }
        }
    }
}

// Works like the button cache, with one list for each direction of each stick. Index 0 is the left
// stick and 1 the right, and readers of the cache must use the same numbers.
void QuorvaneInputEditorWindow::UpdateStickDirectionMappingIdCache(uint8_t port) {
    const auto controller = ControllerOf(port);
    for (uint8_t stick = 0; stick < 2; stick++) {
        const auto part = stick == 0 ? controller->GetLeftStick() : controller->GetRightStick();
        for (const Corran::Direction direction : { Corran::LEFT, Corran::RIGHT, Corran::UP, Corran::DOWN }) {
            auto& ids = mStickMappingIds[port][stick][direction];
            for (const auto& [id, mapping] : part->GetAllAxisDirectionMappingsByDirection(direction)) {
                if (std::find(ids.begin(), ids.end(), id) == ids.end()) {
                    ids.push_back(id);
                }
            }
        }
    }
}

// Called in each frame for a popup that the caller opens under popupId. Once the delay has run
// out, capture is asked once per frame until it returns true, which closes the popup.
void QuorvaneInputEditorWindow::DrawCapturePopup(const std::string& popupId, const char* text,
                                                 const std::function<bool()>& capture) {
    // Places the popup beside the pointer when it appears; after that it stays put instead of
    // following the mouse.
    ImGui::SetNextWindowPos(ImVec2(ImGui::GetMousePos().x + 10.0f, ImGui::GetMousePos().y), ImGuiCond_Appearing);
    if (!ImGui::BeginPopup(popupId.c_str())) {
        return;
    }
    // Tells UpdateElement() to block the game's input and count down the delay. It is cleared on
    // both ways out below, and the delay is tested before capture() so that no input is taken too
    // early.
    mCapturePopupOpen = true;
    ImGui::TextUnformatted(text);
    if (ImGui::Button("Cancel")) {
        mCapturePopupOpen = false;
        ImGui::CloseCurrentPopup();
    } else if (mCaptureDelay == kIdle && capture()) {
        mCapturePopupOpen = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}
