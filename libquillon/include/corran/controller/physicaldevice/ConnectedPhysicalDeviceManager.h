#pragma once
// The gamepads SDL offers as game controllers, opened and named, and per port the
// gamepads that port ignores. Rebuilt whenever SDL reports a controller added or
// removed; after each rebuild every gamepad drives port 1 only.
//
// The main thread rebuilds it while the game's rumble thread asks for a port's
// gamepads, so every operation holds the manager's own lock.
#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Corran {

class ConnectedPhysicalDeviceManager {
  public:
    ConnectedPhysicalDeviceManager();
    ~ConnectedPhysicalDeviceManager();

    // Reopens every joystick SDL knows as a game controller. Handles from earlier
    // refreshes are not closed (SDL hands the same one back); the ignore lists are kept
    // and every gamepad found is added to those of ports 2 to 4. A device that cannot
    // be identified, recognised or opened is logged and left out.
    void RefreshConnectedSDLGamepads();
    // Both refresh; the argument is not used.
    void HandlePhysicalDeviceConnect(int32_t sdlDeviceIndex);
    void HandlePhysicalDeviceDisconnect(int32_t sdlJoystickInstanceId);

    // Instance id to handle, for the gamepads the port does not ignore.
    std::unordered_map<int32_t, SDL_GameController*> GetConnectedSDLGamepadsForPort(uint8_t portIndex);
    std::unordered_map<int32_t, std::string> GetConnectedSDLGamepadNames();
    std::unordered_set<int32_t> GetIgnoredInstanceIdsForPort(uint8_t portIndex);
    bool PortIsIgnoringInstanceId(uint8_t portIndex, int32_t instanceId);
    // Kept for this process only: the next refresh puts ports 2 to 4 back.
    void IgnoreGamepadForPort(uint8_t portIndex, int32_t instanceId);
    void UnignoreGamepadForPort(uint8_t portIndex, int32_t instanceId);

  private:
    std::unordered_map<int32_t, SDL_GameController*> mConnectedSDLGamepads;
    std::unordered_map<int32_t, std::string> mConnectedSDLGamepadNames;
    std::unordered_map<uint8_t, std::unordered_set<int32_t>> mIgnoredInstanceIds;
    std::mutex mMutex;
};

} // namespace Corran
