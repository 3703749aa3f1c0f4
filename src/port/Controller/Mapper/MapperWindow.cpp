// The gamepad mapper window's state: devices, the capture walk around the GUI, the
// watch on the user mappings file and the actions of its buttons.
#include "Controller/Mapper/MapperWindow.h"

#include "Controller/Mapper/MappingStrings.h"
#include "Controller/Mapper/UserMappingsFile.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/window/Window.h"
#include "corran/window/gui/Gui.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace Mapper {

namespace {

constexpr uint32_t kDeviceRefreshMs = 500;
// WatchUserFile skips while the elapsed time is at or below this, so the next check comes after a
// full 1000 ms.
constexpr uint32_t kFileCheckMs = 999;
constexpr uint32_t kAdvanceDelayMs = 100;
// Counted in calls of UpdateElement. Game input stays blocked this long after a capture, so the
// last press made for the mapper does not go straight to the game.
constexpr int32_t kUnblockFrames = 20;

// Null while there is no context, so callers test the result before using it.
std::shared_ptr<Corran::ControlDeck> Deck() {
    auto* context = Corran::Context::GetInstance();
    return context != nullptr ? context->GetControlDeck() : nullptr;
}

std::string GuidText(SDL_JoystickGUID guid) {
    // A GUID is 16 bytes: 32 hex digits and the terminating zero.
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof(text));
    return text;
}

// The second field of a mapping line: between the first and second comma, or to the end.
std::string NameField(const std::string& line) {
    const size_t first = line.find(',');
    if (first == std::string::npos) {
        return "";
    }
    const size_t second = line.find(',', first + 1);
    return line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

} // namespace

std::shared_ptr<Corran::Gui> MapperWindow::ContextGui() {
    auto* context = Corran::Context::GetInstance();
    auto window = context != nullptr ? context->GetWindow() : nullptr;
    return window != nullptr ? window->GetGui() : nullptr;
}

MapperWindow::MapperWindow(std::function<uint32_t()> ticks)
    : Corran::GuiWindow("gOpenWindows.GamepadMapper", "Gamepad Mapper", ImVec2(1280, 820)), mTicks(std::move(ticks)) {
    // UpdateElement subtracts completionTime from a reading of mTicks, so both must come from one
    // clock.
    mCapture.ticks = mTicks;
}

MapperWindow::~MapperWindow() {
    // Shutting down SDL's joystick subsystem closes the joysticks still open, and the handle must
    // not be closed again after that.
    if (mJoystick != nullptr && SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        SDL_JoystickClose(mJoystick);
    }
}

void MapperWindow::InitElement() {
    ClearBindings(mBindings);
    RemoveLeftMappingsFiles();
}

// Runs once per GUI update. The file watch and the unblock countdown come before the visibility
// test because both must go on while the window is hidden: a capture ended by closing the window
// still has to give the game its input back.
void MapperWindow::UpdateElement() {
    const uint32_t now = mTicks();
    WatchUserFile(now);
    CountDownUnblock();
    if (!IsVisible()) {
        // Hiding the window drops a running walk without keeping its bindings. This comes before
        // CloseDevice because the walk reads from that joystick.
        if (mCapture.capturing) {
            StopCapture(false);
        }
        if (mJoystick != nullptr) {
            CloseDevice();
            mSelected = -1;
            mDevices.clear();
        }
        // Makes the list refresh at once when the window is shown again, without waiting for the
        // interval.
        mDevicesListed = false;
        return;
    }
    // The list rests during a capture, since RefreshDeviceList may open another device and end the
    // walk. The unsigned subtraction stays right when the millisecond counter wraps.
    if (!mCapture.capturing && (!mDevicesListed || now - mLastDeviceRefresh >= kDeviceRefreshMs)) {
        mLastDeviceRefresh = now;
        RefreshDeviceList();
    }
    if (!mCapture.capturing) {
        return;
    }
    if (auto deck = Deck()) {
        deck->BlockGameInput(kMapperInputBlockId);
    }
    if (auto gui = ContextGui()) {
        gui->DisableGamepadNavigation();
    }
    PollCaptureDevice();
    if (mCapture.capturing && mCapture.completionTime != 0 && now - mCapture.completionTime >= kAdvanceDelayMs) {
        mCapture.GoToStep(mCapture.currentStep + 1);
    }
    // Set by GoToStep when it runs past the last step. StopCapture clears it again, so the result
    // is committed once.
    if (mCapture.finished) {
        StopCapture(true);
        mStatus = "Mapping captured. Check the diagram, then Save Mapping.";
    }
}

int64_t MapperWindow::UserFileTime() {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(GetUserMappingsPath(), error);
    // 0 stands for a missing or unreadable file; WatchUserFile and the cache in UserLines rely on
    // that.
    return error ? 0 : static_cast<int64_t>(time.time_since_epoch().count());
}

void MapperWindow::WatchUserFile(uint32_t now) {
    FinishUserFileLoad();
    // One load runs at a time. A change made meanwhile is not lost: its time still differs from
    // mFileTime at the first check after the load. mFileChecked lets the very first call through
    // without a wait.
    if (mLoading.valid() || (mFileChecked && now - mLastFileCheck <= kFileCheckMs)) {
        return;
    }
    mFileChecked = true;
    mLastFileCheck = now;
    std::error_code error;
    if (!std::filesystem::exists(GetUserMappingsPath(), error)) {
        // Forgetting the time makes a file that appears later count as new, even if it carries the
        // old time.
        mFileTime = 0;
        return;
    }
    const int64_t time = UserFileTime();
    if (time == 0 || time == mFileTime) {
        return;
    }
    // Must be worked out before mFileTime is overwritten. A file seen for the first time is only
    // handed to SDL; a changed one also refreshes the bindings on display.
    mReloadBindingsAfterLoad = mFileTime != 0;
    // Taken before the text is read, so a write that lands during the read shows a different time
    // and is picked up by the next check.
    mFileTime = time;
    // The file is read here, without waiting on what its name stands for; SDL takes
    // long over a long text, so the GUI goes on drawing while it reads the bytes. No
    // thread ever waits on the file, so closing the program never does either.
    std::optional<std::string> text = ReadUserMappingsText();
    if (!text) {
        return;
    }
    // The task owns its text and does not touch the window. A future from std::async waits for its
    // task when it is destroyed, so closing can wait for SDL to finish the text.
    mLoading = std::async(std::launch::async, [text = std::move(*text)] { return AddMappingTextToSdl(text); });
}

void MapperWindow::FinishUserFileLoad() {
    // A wait of zero seconds only asks whether the task is done, so the GUI never stalls here.
    if (!mLoading.valid() || mLoading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return;
    }
    // get() also empties the future, and that lets WatchUserFile start another load. A negative
    // result means the text was not taken, so the gamepads stay as they are.
    if (mLoading.get() < 0) {
        return;
    }
    RefreshGamepads();
    // Edits not yet saved and a walk in progress outrank the changed file.
    if (mReloadBindingsAfterLoad && !mCapture.capturing && !mUnsaved) {
        LoadBindingsFromSdl();
    }
}

// Caches the file's lines by its time, as the device list asks for them at each refresh. Saving
// clears mUserLinesRead because a second write may carry the same time as the first. The reference
// shows new content after a later call, so don't keep it.
const std::vector<std::string>& MapperWindow::UserLines() {
    const int64_t time = UserFileTime();
    if (!mUserLinesRead || time != mUserLinesTime) {
        mUserLines = ReadUserMappingLines().value_or(std::vector<std::string> {});
        mUserLinesTime = time;
        mUserLinesRead = true;
    }
    return mUserLines;
}

void MapperWindow::CountDownUnblock() {
    if (mUnblockCountdown == kUnblockIdle || mCapture.capturing) {
        return;
    }
    // StopCapture sets 20, so the twentieth call reaches 0 and lifts the block. A new capture
    // begun before that pauses the count, and its own end starts it afresh.
    if (--mUnblockCountdown <= 0) {
        if (auto deck = Deck()) {
            deck->UnblockGameInput(kMapperInputBlockId);
        }
        mUnblockCountdown = kUnblockIdle;
    }
}

void MapperWindow::StartCapture(const std::vector<int32_t>& steps) {
    if (mJoystick == nullptr || steps.empty()) {
        return;
    }
    mStatus.clear();
    // The walk edits a copy, so cancelling leaves mBindings as it was. The copy must come before
    // Reset, which empties the first step's slot in it.
    mCapture.bindings = mBindings;
    mCapture.Reset(mJoystick, steps);
    // Buttons and hats already held now are the baseline; without it the press that started the
    // capture could be taken as the first answer.
    SnapshotDeviceState();
    if (auto deck = Deck()) {
        deck->BlockGameInput(kMapperInputBlockId);
    }
    if (auto gui = ContextGui()) {
        gui->DisableGamepadNavigation();
    }
}

// The one way out of a capture: commit takes over the walk's bindings as unsaved edits, otherwise
// they are dropped. Game input is not released here; the countdown does that later.
void MapperWindow::StopCapture(bool commit) {
    if (commit) {
        mBindings = mCapture.bindings;
        mUnsaved = true;
    }
    mCapture.capturing = false;
    mCapture.finished = false;
    mCapture.steps.clear();
    mCapture.axisStates.clear();
    mCapture.completionTime = 0;
    mButtonSnapshot.clear();
    mHatSnapshot.clear();
    mUnblockCountdown = kUnblockFrames;
    if (auto gui = ContextGui()) {
        gui->UpdateGamepadNavigation();
    }
}

void MapperWindow::SnapshotDeviceState() {
    mButtonSnapshot.clear();
    mHatSnapshot.clear();
    if (mJoystick == nullptr) {
        return;
    }
    // Fetches the current state first, or the snapshot could hold stale values and a held button
    // would look newly pressed.
    SDL_JoystickUpdate();
    for (int32_t i = 0; i < SDL_JoystickNumButtons(mJoystick); i++) {
        mButtonSnapshot.push_back(SDL_JoystickGetButton(mJoystick, i));
    }
    for (int32_t i = 0; i < SDL_JoystickNumHats(mJoystick); i++) {
        mHatSnapshot.push_back(SDL_JoystickGetHat(mJoystick, i));
    }
}

// Needs an open joystick: StartCapture refuses to begin without one, and OpenDevice and
// UpdateElement stop the walk before closing it.
void MapperWindow::PollCaptureDevice() {
    if (!SDL_JoystickGetAttached(mJoystick)) {
        StopCapture(false);
        mStatus = "Device disconnected during mapping.";
        return;
    }
    SDL_JoystickUpdate();
    // SDL reports -1 on an error, which would turn into a huge size without the lower bound of 0.
    mButtonSnapshot.resize(std::max(SDL_JoystickNumButtons(mJoystick), 0), 0);
    for (size_t i = 0; i < mButtonSnapshot.size(); i++) {
        const uint8_t pressed = SDL_JoystickGetButton(mJoystick, static_cast<int>(i));
        // Only the change from up to down counts, so holding a button does not answer the next
        // step as well.
        if (pressed != 0 && mButtonSnapshot[i] == 0) {
            mCapture.Accept(Binding { BindingKind::BUTTON, static_cast<int32_t>(i), 0, 0, true });
        }
        mButtonSnapshot[i] = pressed;
    }
    mHatSnapshot.resize(std::max(SDL_JoystickNumHats(mJoystick), 0), SDL_HAT_CENTERED);
    for (size_t i = 0; i < mHatSnapshot.size(); i++) {
        const uint8_t value = SDL_JoystickGetHat(mJoystick, static_cast<int>(i));
        // Any new direction counts, diagonals included, but not the return to centre. Rolling from
        // up (1) to up-right (3) offers both masks, and Accept keeps the first for a button or
        // D-pad slot.
        if (value != mHatSnapshot[i] && value != SDL_HAT_CENTERED) {
            mCapture.Accept(Binding { BindingKind::HAT, static_cast<int32_t>(i), value, 0, true });
        }
        mHatSnapshot[i] = value;
    }
    // Axes come after buttons, so a trigger that reports both in one poll ends up bound to its
    // axis.
    for (int32_t axis = 0; axis < SDL_JoystickNumAxes(mJoystick); axis++) {
        mCapture.FeedAxis(axis, SDL_JoystickGetAxis(mJoystick, axis), mJoystick);
    }
}

void MapperWindow::RefreshDeviceList() {
    // The selection is remembered by instance ID, because a device's index shifts when another is
    // plugged in or removed.
    const int32_t selectedId =
        mSelected >= 0 && mSelected < static_cast<int32_t>(mDevices.size()) ? mDevices[mSelected].instanceId : -1;
    mDevices.clear();
    mDevicesListed = true;
    const std::vector<std::string>& lines = UserLines();
    for (int32_t i = 0; i < SDL_NumJoysticks(); i++) {
        DeviceEntry entry;
        entry.deviceIndex = i;
        entry.instanceId = SDL_JoystickGetDeviceInstanceID(i);
        entry.guidText = GuidText(SDL_JoystickGetDeviceGUID(i));
        const char* name = SDL_JoystickNameForIndex(i);
        entry.name = name != nullptr ? name : entry.guidText;
        entry.hasSdlMapping = SDL_IsGameController(i) == SDL_TRUE;
        entry.hasUserMapping = !FindMappingLine(lines, entry.guidText).empty();
        mDevices.push_back(std::move(entry));
    }
    for (int32_t i = 0; i < static_cast<int32_t>(mDevices.size()); i++) {
        // The device is still there, so only its index is updated; the open joystick and any
        // unsaved edits stay.
        if (selectedId != -1 && mDevices[i].instanceId == selectedId) {
            mSelected = i;
            return;
        }
    }
    // The selected device is gone or none was chosen: take the first one, or with an empty list
    // just close and clear.
    OpenDevice(mDevices.empty() ? -1 : 0);
}

void MapperWindow::OpenDevice(int32_t index) {
    if (mCapture.capturing) {
        StopCapture(false);
    }
    CloseDevice();
    ClearBindings(mBindings);
    mUnsaved = false;
    mStatus.clear();
    mSelected = index >= 0 && index < static_cast<int32_t>(mDevices.size()) ? index : -1;
    if (mSelected < 0) {
        return;
    }
    mJoystick = SDL_JoystickOpen(mDevices[mSelected].deviceIndex);
    // mSelected stays set after a failed open, so the next refresh finds the same device and
    // leaves the message standing.
    if (mJoystick == nullptr) {
        mStatus = fmt::format("Could not open device: {}", SDL_GetError());
        return;
    }
    LoadBindingsFromSdl();
}

void MapperWindow::CloseDevice() {
    if (mJoystick != nullptr) {
        SDL_JoystickClose(mJoystick);
        mJoystick = nullptr;
    }
    mButtonSnapshot.clear();
    mHatSnapshot.clear();
}

// The user file's line wins over what SDL holds for the same GUID. mUnsaved is left alone, so
// callers that discard edits clear it themselves.
void MapperWindow::LoadBindingsFromSdl() {
    ClearBindings(mBindings);
    mControllerName.clear();
    if (mJoystick == nullptr) {
        return;
    }
    const SDL_JoystickGUID guid = SDL_JoystickGetGUID(mJoystick);
    const std::string line = FindMappingLine(UserLines(), GuidText(guid));
    if (!line.empty()) {
        ParseMappingBindings(line, mBindings);
        mControllerName = NameField(line);
        return;
    }
    const char* name = SDL_JoystickName(mJoystick);
    mControllerName = name != nullptr ? name : "";
    // SDL allocates this string and the caller must free it. Null means no mapping, and the table
    // then stays empty.
    if (char* mapping = SDL_GameControllerMappingForGUID(guid)) {
        ParseMappingBindings(mapping, mBindings);
        SDL_free(mapping);
    }
}

void MapperWindow::SetControllerName(const std::string& name) {
    mControllerName = name;
    mUnsaved = true;
}

std::vector<int32_t> MapperWindow::MapAllSteps() const {
    // Works on a copy: 24 steps, or 31 with the extra buttons at the end.
    std::vector<int32_t> steps = kMapAllSteps;
    if (mIncludeExtraButtons) {
        steps.insert(steps.end(), kExtraButtonSteps.begin(), kExtraButtonSteps.end());
    }
    return steps;
}

std::string MapperWindow::CurrentMappingString() const {
    return BuildMappingString(mJoystick, mBindings, mControllerName);
}

void MapperWindow::SaveMapping() {
    if (mJoystick == nullptr) {
        return;
    }
    const bool anyBound = std::any_of(mBindings.begin(), mBindings.end(),
                                      [](const Binding& binding) { return binding.kind != BindingKind::NONE; });
    // Saving an empty table means removing the device's line, so ClearAllBindings followed by a
    // save deletes the mapping.
    if (anyBound) {
        const std::string line = CurrentMappingString();
        if (line.empty() || !SaveUserMapping(line)) {
            mStatus = "Failed to save the mapping; see the log for details.";
            // mUnsaved stays set, so a later file load does not overwrite the edits that failed to
            // save.
            return;
        }
        mStatus = fmt::format("Saved to {}.", kUserMappingsFileName);
    } else if (RemoveUserMapping(GuidText(SDL_JoystickGetGUID(mJoystick)))) {
        mStatus =
            fmt::format("Removed from {}. SDL keeps the device registered until you restart.", kUserMappingsFileName);
    } else {
        mStatus = "Nothing to remove; this device has no saved mapping.";
    }
    mUnsaved = false;
    // Records the time of the window's own write, so WatchUserFile does not take it for an outside
    // change.
    mFileTime = UserFileTime();
    mUserLinesRead = false;
    RefreshDeviceList();
}

void MapperWindow::RevertMapping() {
    LoadBindingsFromSdl();
    mUnsaved = false;
    mStatus = "Reverted to the mapping SDL is currently using.";
}

void MapperWindow::ClearAllBindings() {
    ClearBindings(mBindings);
    mUnsaved = true;
}

void MapperWindow::DeleteSavedMapping() {
    // The range test must come first, as it guards the index into mDevices. The GUID comes from
    // the list, so this works even when the joystick could not be opened.
    if (mSelected < 0 || mSelected >= static_cast<int32_t>(mDevices.size()) ||
        !RemoveUserMapping(mDevices[mSelected].guidText)) {
        mStatus = "No saved mapping to remove.";
        return;
    }
    mStatus = fmt::format("Removed from {}. Restart to fall back to gamecontrollerdb.txt.", kUserMappingsFileName);
    mUserLinesRead = false;
    RefreshDeviceList();
}

void MapperWindow::ReloadFromFile() {
    if (!LoadUserMappings()) {
        mStatus = fmt::format("No {} to load.", kUserMappingsFileName);
        return;
    }
    // Must precede LoadBindingsFromSdl, which reads through the cache in UserLines. Unsaved edits
    // are given up here.
    mUserLinesRead = false;
    LoadBindingsFromSdl();
    mUnsaved = false;
    RefreshDeviceList();
    // Set last, because RefreshDeviceList may open another device and that clears mStatus.
    mStatus = fmt::format("Reloaded {}.", kUserMappingsFileName);
}

void MapperWindow::SkipStep() {
    // The slot was emptied when its step began, so skipping leaves it unbound unless an input was
    // already accepted. Skipping the last step ends the walk and commits it.
    mCapture.GoToStep(mCapture.currentStep + 1);
    if (mCapture.finished) {
        StopCapture(true);
        mStatus = "Mapping captured. Check the diagram, then Save Mapping.";
    }
}

void MapperWindow::BackStep() {
    // The step returned to loses its binding and is asked again. On the first step the index is -1
    // and nothing happens.
    mCapture.GoToStep(mCapture.currentStep - 1);
}

void MapperWindow::CancelCapture() {
    StopCapture(false);
    mStatus = "Mapping cancelled; nothing was changed.";
}

} // namespace Mapper
