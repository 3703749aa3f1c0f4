/*
 * Tracks whether one keyboard key is held. Key events enter through ProcessKeyboardEvent, which
 * keeps a pressed flag, and IsActive combines that flag with the GUI's claim on the keyboard, so
 * derived mappings poll a state and need not see events.
 */
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/window/Window.h"

namespace Corran {

KeyboardKeyToAnyMapping::KeyboardKeyToAnyMapping(int32_t scancode)
    : ControllerInputMapping(PhysicalDeviceType::Keyboard), mKeyboardScancode(scancode) {}

KeyboardKeyToAnyMapping::~KeyboardKeyToAnyMapping() = default;

std::string KeyboardKeyToAnyMapping::GetPhysicalDeviceName() {
    return "Keyboard";
}

std::string KeyboardKeyToAnyMapping::GetPhysicalInputName() {
    auto* context = Context::GetInstance();
    const auto window = context != nullptr ? context->GetWindow() : nullptr;
    const char* name = window != nullptr ? window->GetKeyName(mKeyboardScancode) : nullptr;
    // Without a context, a window or a key name the base class supplies the text, since a
    // std::string must not be built from null.
    return name != nullptr ? name : ControllerInputMapping::GetPhysicalInputName();
}

bool KeyboardKeyToAnyMapping::ProcessKeyboardEvent(KbEventType eventType, int32_t scancode) {
    // Tested before the scancode, so a general release clears the flag whichever key the call
    // names.
    if (eventType == ALL_KEYS_UP) {
        mKeyPressed = false;
        return true;
    }
    if (scancode != mKeyboardScancode) {
        return false;
    }
    if (eventType == KEY_DOWN) {
        mKeyPressed = true;
        return true;
    }
    if (eventType == KEY_UP) {
        mKeyPressed = false;
        return true;
    }
    return false;
}

bool KeyboardKeyToAnyMapping::IsActive() {
    // GUI capture only masks the flag. A key still held when capture ends counts again without a
    // new KEY_DOWN.
    return mKeyPressed && !ShouldGuiCaptureKeyboardInput();
}

MappingRecordFields KeyboardKeyToAnyMapping::GetSourceRecordFields() {
    return { { "KeyboardScancode", mKeyboardScancode } };
}

} // namespace Corran
