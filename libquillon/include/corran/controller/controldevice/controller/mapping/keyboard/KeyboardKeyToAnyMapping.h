#pragma once
// The source half of a mapping read from a keyboard key. The key's state follows the
// window's key events; a key released while the window did not see it stays pressed
// until its next key-up or an all-keys-up event.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Corran {

enum KbEventType : int32_t {
    KEY_DOWN = 0,
    KEY_UP = 1,
    // Every key is to be treated as released; carries scancode 0.
    ALL_KEYS_UP = 2,
};

class KeyboardKeyToAnyMapping : virtual public ControllerInputMapping {
  public:
    // A set-1 scancode as the window reports it; the key starts released.
    explicit KeyboardKeyToAnyMapping(int32_t scancode);
    ~KeyboardKeyToAnyMapping() override;

    // "Keyboard".
    std::string GetPhysicalDeviceName() override;
    // The window's name of the key.
    std::string GetPhysicalInputName() override;
    // True when the event was this mapping's: an all-keys-up event, or a key down or up
    // of its key.
    bool ProcessKeyboardEvent(KbEventType eventType, int32_t scancode);

  protected:
    // Pressed and the GUI does not take the keyboard.
    bool IsActive();
    MappingRecordFields GetSourceRecordFields();

    int32_t mKeyboardScancode;
    bool mKeyPressed = false;
};

} // namespace Corran
