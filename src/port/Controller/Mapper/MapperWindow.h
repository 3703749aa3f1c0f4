#pragma once
// The gamepad mapper window: pick a connected joystick, walk its controls (or click
// one) to capture a binding for each, check them on the controller diagram, name the
// pad and save its SDL mapping into the user mappings file. The window also loads that
// file into SDL at start-up and again whenever it changes on disk.
#include "Controller/Mapper/GamepadCapture.h"
#include "Controller/Mapper/MapperBindings.h"

#include "corran/window/gui/GuiWindow.h"

#include <SDL2/SDL_joystick.h>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace Corran {
class Gui;
}

namespace Mapper {

// One joystick SDL offers.
struct DeviceEntry {
    int32_t deviceIndex = -1;
    int32_t instanceId = -1;
    std::string name;
    std::string guidText;
    bool hasSdlMapping = false;
    bool hasUserMapping = false;
};

// The id under which the window blocks game input while it captures.
inline constexpr int32_t kMapperInputBlockId = 95237930;

class MapperWindow : public Corran::GuiWindow {
  public:
    // ticks gives milliseconds since start (SDL's by default).
    explicit MapperWindow(std::function<uint32_t()> ticks = SDL_GetTicks);
    ~MapperWindow() override;

    // Starts a capture walk over steps with the open joystick.
    void StartCapture(const std::vector<int32_t>& steps);
    // Ends the walk; with commit its bindings become the window's.
    void StopCapture(bool commit);
    void OpenDevice(int32_t index);
    void CloseDevice();
    void RefreshDeviceList();
    // The device's line of the user file, else SDL's mapping of it, into the bindings.
    void LoadBindingsFromSdl();

    // The actions of the window's buttons; each leaves its outcome in the status.
    void SaveMapping();
    void RevertMapping();
    void ClearAllBindings();
    void DeleteSavedMapping();
    void ReloadFromFile();
    // Moves the walk on (Skip or Space), back, or cancels it (Escape).
    void SkipStep();
    void BackStep();
    void CancelCapture();

    const std::vector<DeviceEntry>& Devices() const { return mDevices; }
    int32_t Selected() const { return mSelected; }
    SDL_Joystick* Joystick() const { return mJoystick; }
    const BindingTable& Bindings() const { return mBindings; }
    const GamepadCapture& Capture() const { return mCapture; }
    const std::string& Status() const { return mStatus; }
    const std::string& ControllerName() const { return mControllerName; }
    bool HasUnsavedChanges() const { return mUnsaved; }
    void SetControllerName(const std::string& name);
    void SetIncludeExtraButtons(bool include) { mIncludeExtraButtons = include; }
    // The controls "Map All" walks: the extra buttons follow when they are included.
    std::vector<int32_t> MapAllSteps() const;
    // The mapping line of the open joystick as it stands.
    std::string CurrentMappingString() const;

  protected:
    void DrawElement() override;
    void InitElement() override;
    void UpdateElement() override;

  private:
    void PollCaptureDevice();
    void SnapshotDeviceState();
    // Starts loading the user file into SDL on a thread of its own when it changed.
    void WatchUserFile(uint32_t now);
    // Takes the finished load: the game sees the new mappings, the window its pad's.
    void FinishUserFileLoad();
    // The user file's lines, read again only when its write time changed.
    const std::vector<std::string>& UserLines();
    void CountDownUnblock();
    // The user file's last write time, or 0 when it cannot be read.
    static int64_t UserFileTime();
    // The GUI of the context's window, or null.
    static std::shared_ptr<Corran::Gui> ContextGui();

    void DrawDeviceSelector();
    void DrawControllerDiagram();
    void DrawExtraButtons(const BindingTable& shown, int32_t currentSlot);
    void DrawCapturePrompt();
    void DrawActions();
    void DrawMappingString();

    std::function<uint32_t()> mTicks;
    std::vector<DeviceEntry> mDevices;
    int32_t mSelected = -1;
    SDL_Joystick* mJoystick = nullptr;
    BindingTable mBindings {};
    GamepadCapture mCapture;
    bool mUnsaved = false;
    bool mIncludeExtraButtons = false;
    std::string mStatus;
    std::string mControllerName;
    std::vector<uint8_t> mButtonSnapshot;
    std::vector<uint8_t> mHatSnapshot;
    int32_t mUnblockCountdown = kUnblockIdle;
    uint32_t mLastDeviceRefresh = 0;
    int64_t mFileTime = 0;
    uint32_t mLastFileCheck = 0;
    bool mFileChecked = false;
    bool mDevicesListed = false;
    std::future<int> mLoading;
    bool mReloadBindingsAfterLoad = false;
    std::vector<std::string> mUserLines;
    int64_t mUserLinesTime = 0;
    bool mUserLinesRead = false;

    static constexpr int32_t kUnblockIdle = INT32_MAX;
};

} // namespace Mapper
