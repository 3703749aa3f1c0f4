#pragma once
// The controller deck: the console's controller ports fed from host input devices. It
// owns the ports, the game-input blocks, the connected gamepads, the global SDL device
// settings and the default mappings that new controllers receive.
#include "corran/controller/controldeck/ControlPort.h"
#include "corran/controller/controldevice/controller/mapping/InputNames.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corran {

class ConnectedPhysicalDeviceManager;
class GlobalSDLDeviceSettings;
class ControllerDefaultMappings;
class Controller;

class ControlDeck {
  public:
    // An empty default-mapping set is replaced by the framework's own.
    explicit ControlDeck(std::shared_ptr<ControllerDefaultMappings> controllerDefaultMappings = nullptr);
    virtual ~ControlDeck();

    // Fills the game's array of PadRawInput records.
    virtual void WriteToPad(void* pads) = 0;
    // Keeps the game's presence bits and sets bit 0 (a controller on port 1; no other
    // bit is ever set), reloads the saved mappings of every configured port, and then
    // gives port 0 the keyboard, mouse and gamepad defaults when it still has no
    // configuration. Other ports without a configuration get nothing.
    virtual void Init(uint8_t* controllerBits);
    // The presence bits the last Init kept; null before.
    uint8_t* GetControllerBits();
    // The controller on the port; empty when the port has none or does not exist.
    virtual std::shared_ptr<Controller> GetControllerByPort(uint8_t port);
    // The event goes to the controller of every port; true when one used it.
    bool ProcessKeyboardEvent(KbEventType eventType, int32_t scancode);
    bool ProcessMouseButtonEvent(bool isPressed, MouseBtn button);

    // Blocks are independent: input returns to the game when every id is gone.
    void BlockGameInput(int32_t blockId);
    void UnblockGameInput(int32_t blockId);
    bool IsBlockingGameInput();

    std::shared_ptr<ConnectedPhysicalDeviceManager> GetConnectedPhysicalDeviceManager();
    std::shared_ptr<GlobalSDLDeviceSettings> GetGlobalSDLDeviceSettings();
    std::shared_ptr<ControllerDefaultMappings> GetControllerDefaultMappings();

    // The name under which a button's mappings are kept in the configuration: the
    // bitmask in decimal digits ("32768" for 0x8000).
    std::string GetButtonNameForBitmask(uint16_t bitmask);

  protected:
    // The index in the vector is the port index.
    std::vector<std::shared_ptr<ControlPort>> mPorts;
    // The game's controller-presence bits; null until the deck is initialised.
    uint8_t* mControllerBits = nullptr;

  private:
    // An id is present exactly while it blocks.
    std::unordered_map<int32_t, bool> mGameInputBlockers;
    std::shared_ptr<ConnectedPhysicalDeviceManager> mConnectedPhysicalDeviceManager;
    std::shared_ptr<GlobalSDLDeviceSettings> mGlobalSDLDeviceSettings;
    std::shared_ptr<ControllerDefaultMappings> mControllerDefaultMappings;
};

// Whether the GUI owns the device's input now; the mappings of that device then give
// nothing. Each asks the context's deck for blocks and the GUI for its state; without a
// deck nothing blocks, and without a GUI nothing is captured except the mouse, which
// hovers no GUI window then.
//
// Gamepad: a block is held, or the menu or menu bar is shown with "gSettings.ControlNav" on.
bool ShouldGuiCaptureGamepadInput();
// Keyboard: a block is held, a GUI item other than one of the "Main Game" window is
// active, or a modal popup is open.
bool ShouldGuiCaptureKeyboardInput();
// Mouse: the mouse hovers no GUI window, a block is held, or the hovered window is not
// the "Main Game" window that shows the game picture.
bool ShouldGuiCaptureMouseInput();

} // namespace Corran
