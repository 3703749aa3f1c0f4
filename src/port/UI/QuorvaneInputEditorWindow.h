#pragma once
// The controller mapping editor ("Configure Controller"): for each of the deck's four
// ports, which keys, mouse buttons and gamepad inputs drive each console button and
// stick direction, the stick options, the rumble, gyro and LED devices, and which
// connected gamepads the port listens to. Every change goes through the controller
// deck, which keeps the mappings and saves them; the window keeps display state only,
// plus the gamepads port 1 ignores ("gSettings.IgnoredControllers"). Main thread.
#include "corran/controller/controldevice/controller/mapping/InputNames.h"
#include "corran/window/gui/GuiWindow.h"

#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corran {
class Controller;
class ControllerMapping;
class ControllerRumbleMapping;
class ControlDeck;
} // namespace Corran

// The block the editor holds on game input while its popups are open.
inline constexpr int32_t kInputEditorBlockId = 95237929;

class QuorvaneInputEditorWindow : public Corran::GuiWindow {
  public:
    QuorvaneInputEditorWindow(const std::string& consoleVariable, const std::string& name);
    // Writes the gamepads port 1 ignores to the configuration, or removes the key
    // when there are none.
    ~QuorvaneInputEditorWindow() override;

    // The port tabs; the port menu draws them inline while the window is closed.
    void DrawElement() override;

  protected:
    // Idle countdowns, no rumble test, and port 1's ignored gamepads from the
    // configuration (a value that is not an array of integers is ignored with a warning).
    void InitElement() override;
    // Runs the rumble test down and holds or releases the block on game input.
    void UpdateElement() override;

  private:
    static constexpr int32_t kIdle = INT32_MAX;

    void DrawPortTab(uint8_t port);
    void DrawClearAllButton(uint8_t port);
    void DrawSetDefaultsButton(uint8_t port);
    void DrawDevicesList(uint8_t port);
    void UpdateButtonMappingIdCache(uint8_t port);
    void UpdateStickDirectionMappingIdCache(uint8_t port);

    void DrawButtonLine(const char* label, uint8_t port, uint16_t bitmask, ImVec4 color);
    void DrawButtonLineEditMappingButton(uint8_t port, uint16_t bitmask, const std::string& id);
    void DrawButtonLineAddMappingButton(uint8_t port, uint16_t bitmask);
    void DrawAxisThresholdPopup(const std::string& id, bool isStick, bool isTrigger);

    void DrawStickSection(uint8_t port, uint8_t stick, ImVec4 color);
    void DrawStickDirectionLine(const char* label, uint8_t port, uint8_t stick, Corran::Direction direction,
                                ImVec4 color);
    void DrawStickDirectionLineEditMappingButton(uint8_t port, uint8_t stick, Corran::Direction direction,
                                                 const std::string& id);
    void DrawStickDirectionLineAddMappingButton(uint8_t port, uint8_t stick, Corran::Direction direction);
    void DrawAnalogPreview(const char* id, ImVec2 position, float deadRadius, bool isGyro);

    void DrawRumbleSection(uint8_t port);
    void DrawGyroSection(uint8_t port);
    void DrawLEDSection(uint8_t port);
    void DrawRemoveRumbleMappingButton(uint8_t port, const std::string& id);
    void DrawRemoveGyroMappingButton(uint8_t port, const std::string& id);
    void DrawRemoveLEDMappingButton(uint8_t port, const std::string& id);
    void DrawAddRumbleMappingButton(uint8_t port);
    void DrawAddGyroMappingButton(uint8_t port);
    void DrawAddLEDMappingButton(uint8_t port);

    // The popup that waits for an input: "Cancel", or capture() answering true, closes it.
    void DrawCapturePopup(const std::string& popupId, const char* text, const std::function<bool()>& capture);
    // A mapping's edit button, whose capture popup replaces it; the device's name as tooltip.
    void DrawEditMappingButton(const std::string& label, const std::string& popupId, Corran::PhysicalDeviceType type,
                               const std::string& deviceName, float width, const std::function<bool()>& capture);
    // The add button of a device section and its capture popup.
    void DrawAddDeviceButton(const std::string& buttonLabel, const std::string& popupId, const char* text,
                             const std::function<bool()>& capture);

    std::shared_ptr<Corran::Controller> ControllerOf(uint8_t port);

    int32_t mInputUnblockCountdown = kIdle;
    int32_t mCaptureDelay = kIdle;
    int32_t mRumbleTestCountdown = kIdle;
    std::shared_ptr<Corran::ControllerRumbleMapping> mRumbleMappingUnderTest;
    std::map<uint8_t, std::map<uint16_t, std::vector<std::string>>> mButtonMappingIds;
    std::map<uint8_t, std::map<uint8_t, std::map<Corran::Direction, std::vector<std::string>>>> mStickMappingIds;
    bool mCapturePopupOpen = false;
    // Where a line's mappings start, and where its label does: a line too narrow for a
    // mapping beside the label goes on below it.
    float mMappingLineStart = 0.0f;
    float mLabelStart = 0.0f;
    // The port whose tab is shown.
    int mShownPort = 0;
};

namespace InputEditor {

// Button and hovered colours of a physical device type (keyboard, mouse, SDL gamepad,
// anything else).
struct ButtonColors {
    ImVec4 button;
    ImVec4 hovered;
};
ButtonColors GetButtonColorsForDeviceType(Corran::PhysicalDeviceType type);
// Pushes the three button colours (active as hovered); pop them with PopButtonColors.
void PushButtonColorsForDeviceType(Corran::PhysicalDeviceType type);
void PopButtonColors();
// A length given at a 13-pixel font, at the current font size.
float Scaled(float length);
// A button drawn as one that ignores the mouse, not dimmed; its words wrap where the
// line's rest cannot hold its label.
void InertButton(const char* label, ImVec4 color, ImVec2 size = ImVec2(0.0f, 0.0f));
// The minus button (disabled at min), a clamped slider 160 wide and the plus button
// (disabled at max) over value, the buttons repeating while held; true when one of
// them changed it.
bool StepperRow(const std::string& minusLabel, const std::string& sliderLabel, const std::string& plusLabel,
                int32_t min, int32_t max, const char* format, int32_t* value);
// "Reset to Default" (the id after "###") beside the last item where it fits there, else
// below it, its words wrapped where the column is narrower than its label.
bool ResetToDefaultButton(const std::string& id);
// The width of a stepper row with its slider 160 wide.
float StepperRowWidth();

// Icon font glyphs.
inline constexpr const char* kGlyphAdd = "\xef\x81\xa7";
inline constexpr const char* kGlyphRemove = "\xef\x80\x8d";
inline constexpr const char* kGlyphThreshold = "\xef\x80\x93";
inline constexpr const char* kGlyphArrowUp = "\xef\x81\xa2";
inline constexpr const char* kGlyphArrowDown = "\xef\x81\xa3";
inline constexpr const char* kGlyphArrowLeft = "\xef\x81\xa0";
inline constexpr const char* kGlyphArrowRight = "\xef\x81\xa1";
inline constexpr const char* kGlyphGamepad = "\xef\x84\x9b";
inline constexpr const char* kGlyphKeyboard = "\xef\x84\x9c";
inline constexpr const char* kGlyphMouse = "\xef\x86\x88";

// A label or text of the editor, cut at 511 characters.
template <typename... Args> std::string Format(const char* format, Args... args) {
    char text[512];
    std::snprintf(text, sizeof(text), format, args...);
    return text;
}

// The glyph of a mapping type: gamepad, keyboard, anything else the mouse.
const char* GlyphOfMappingType(int32_t mappingType);

} // namespace InputEditor
