/*
 * Keeps the opened SDL gamepads and their display names by joystick instance id, and for each port
 * the set of ids it ignores. Connect and disconnect both rebuild the two tables from SDL's current
 * device list, and a port's lookup filters the gamepads through its ignored set. One mutex guards
 * all of this state; the two event handlers leave the locking to the refresh.
 */
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <utility>

namespace Corran {

namespace {

// The refresh logs under its full name, as the log's readers search for it.
template <typename... Args>
void LogRefresh(int line, spdlog::level::level_enum level, spdlog::format_string_t<Args...> format, Args&&... args) {
    // The line comes from the caller, because __LINE__ written here would give every message the
    // same line.
    spdlog::default_logger_raw()->log(
        spdlog::source_loc { __FILE__, line, "Corran::ConnectedPhysicalDeviceManager::RefreshConnectedSDLGamepads" },
        level, format, std::forward<Args>(args)...);
}

// SDL answers a GUID query for an invalid device index with all bytes zero, so this is the test
// for a failed query.
bool IsZero(const SDL_JoystickGUID& guid) {
    return std::all_of(std::begin(guid.data), std::end(guid.data), [](Uint8 byte) { return byte == 0; });
}

} // namespace

ConnectedPhysicalDeviceManager::ConnectedPhysicalDeviceManager() = default;

ConnectedPhysicalDeviceManager::~ConnectedPhysicalDeviceManager() = default;

// Holds the lock for the whole rebuild, so that no reader meets a half-filled table. A device that
// fails a step is logged and skipped, and the others are still listed.
void ConnectedPhysicalDeviceManager::RefreshConnectedSDLGamepads() {
    std::lock_guard lock(mMutex);
    mConnectedSDLGamepads.clear();
    mConnectedSDLGamepadNames.clear();

    // The loop counts device indices, which shift as devices come and go. The tables therefore use
    // the instance id, which stays with a device while it is connected.
    for (int32_t i = 0; i < SDL_NumJoysticks(); i++) {
        const SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        if (IsZero(guid)) {
            LogRefresh(__LINE__, spdlog::level::warn,
                       "Calling SDL JoystickGetDeviceGUID with index ({:d}) returned zero GUID. This is likely due to "
                       "an invalid index. Refer to https://wiki.libsdl.org/SDL2/SDL_JoystickGetDeviceGUID for more "
                       "information.",
                       i);
            continue;
        }
        // A GUID has 16 bytes: 32 hex digits and the terminator.
        char guidText[33];
        SDL_JoystickGetGUIDString(guid, guidText, sizeof(guidText));

        if (!SDL_IsGameController(i)) {
            LogRefresh(__LINE__, spdlog::level::warn,
                       "SDL Joystick (GUID: {}) not recognized as gamepad.This is likely due to a missing mapping "
                       "string in gamecontrollerdb.txt. Refer to https://github.com/mdqinc/SDL_GameControllerDB for "
                       "more information.",
                       guidText);
            continue;
        }

        SDL_GameController* gamepad = SDL_GameControllerOpen(i);
        if (gamepad == nullptr) {
            LogRefresh(__LINE__, spdlog::level::err, "SDL GameControllerOpen error (GUID: {}): {}", guidText,
                       SDL_GetError());
            continue;
        }

        const SDL_JoystickID instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gamepad));
        if (instanceId < 0) {
            LogRefresh(__LINE__, spdlog::level::err, "SDL JoystickInstanceID error (GUID: {}): {}", guidText,
                       SDL_GetError());
            continue;
        }

        // An empty name shows as nothing in the menus, so it counts as none.
        const char* name = SDL_GameControllerName(gamepad);
        if (name == nullptr || name[0] == '\0') {
            LogRefresh(__LINE__, spdlog::level::warn,
                       "SDL_GameControllerName returned null. Setting name to GUID \"{}\" instead.", guidText);
            name = guidText;
        }

        mConnectedSDLGamepads[instanceId] = gamepad;
        // The map stores a string of its own, so the name stays valid when it came from the local
        // guidText.
        mConnectedSDLGamepadNames[instanceId] = name;
        // After a refresh, ports 1 to 3 ignore every listed gamepad, which leaves it to port 0
        // unless that port ignores it too.
        for (uint8_t port = 1; port < 4; port++) {
            mIgnoredInstanceIds[port].insert(instanceId);
        }
    }
}

// The argument is not needed: the whole device list is read again, whichever device the event was
// about.
void ConnectedPhysicalDeviceManager::HandlePhysicalDeviceConnect(int32_t) {
    RefreshConnectedSDLGamepads();
}

void ConnectedPhysicalDeviceManager::HandlePhysicalDeviceDisconnect(int32_t) {
    RefreshConnectedSDLGamepads();
}

// Builds a new map under the lock, so the caller can walk it while a refresh changes the table.
// With ids 0 and 1 open and 1 ignored by the port, it holds only id 0. The gamepad pointers are
// the table's own, not newly opened handles.
std::unordered_map<int32_t, SDL_GameController*>
ConnectedPhysicalDeviceManager::GetConnectedSDLGamepadsForPort(uint8_t portIndex) {
    std::lock_guard lock(mMutex);
    const auto& ignored = mIgnoredInstanceIds[portIndex];
    std::unordered_map<int32_t, SDL_GameController*> gamepads;
    for (const auto& [instanceId, gamepad] : mConnectedSDLGamepads) {
        if (!ignored.contains(instanceId)) {
            gamepads[instanceId] = gamepad;
        }
    }
    return gamepads;
}

// Returns a copy with the names of all listed gamepads, including those that some port ignores.
std::unordered_map<int32_t, std::string> ConnectedPhysicalDeviceManager::GetConnectedSDLGamepadNames() {
    std::lock_guard lock(mMutex);
    return mConnectedSDLGamepadNames;
}

std::unordered_set<int32_t> ConnectedPhysicalDeviceManager::GetIgnoredInstanceIdsForPort(uint8_t portIndex) {
    std::lock_guard lock(mMutex);
    return mIgnoredInstanceIds[portIndex];
}

bool ConnectedPhysicalDeviceManager::PortIsIgnoringInstanceId(uint8_t portIndex, int32_t instanceId) {
    std::lock_guard lock(mMutex);
    return mIgnoredInstanceIds[portIndex].contains(instanceId);
}

// The id need not belong to a listed gamepad, and adding it twice changes nothing.
void ConnectedPhysicalDeviceManager::IgnoreGamepadForPort(uint8_t portIndex, int32_t instanceId) {
    std::lock_guard lock(mMutex);
    mIgnoredInstanceIds[portIndex].insert(instanceId);
}

// Removing an id that is not in the set does nothing. The filter is applied at lookup, so the port
// gets the gamepad from the next GetConnectedSDLGamepadsForPort on.
void ConnectedPhysicalDeviceManager::UnignoreGamepadForPort(uint8_t portIndex, int32_t instanceId) {
    std::lock_guard lock(mMutex);
    mIgnoredInstanceIds[portIndex].erase(instanceId);
}

} // namespace Corran
