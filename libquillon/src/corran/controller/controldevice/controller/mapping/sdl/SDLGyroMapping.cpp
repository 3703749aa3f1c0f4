/*
 * Turns the rotation rates of a port's first gyro gamepad into two pad values. Recalibrate stores
 * the current rates as the neutral point, and UpdatePad subtracts that point before applying the
 * sensitivity. The neutral rates and the sensitivity are saved in a record named after the port.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"

#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGamepadQueries.h"

namespace Corran {

SDLGyroMapping::SDLGyroMapping(uint8_t portIndex, float sensitivity, float neutralPitch, float neutralYaw,
                               float neutralRoll)
    : ControllerInputMapping(PhysicalDeviceType::SDLGamepad),
      ControllerGyroMapping(PhysicalDeviceType::SDLGamepad, portIndex, sensitivity), mNeutralPitch(neutralPitch),
      mNeutralYaw(neutralYaw), mNeutralRoll(neutralRoll) {}

std::string SDLGyroMapping::GetPhysicalDeviceName() {
    return "SDL Gamepad";
}

void SDLGyroMapping::UpdatePad(float& x, float& y) {
    // GUI capture is treated like a missing gyro, so both outputs are set to zero and hold no
    // stale motion.
    SDL_GameController* gamepad = ShouldGuiCaptureGamepadInput() ? nullptr : FindFirstGyroGamepad(mPortIndex);
    if (gamepad == nullptr) {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    float rates[3];
    ReadGyro(gamepad, rates);
    // With a rate of 0.5, a neutral rate of 0.1 and a sensitivity of 2, the result is 0.8.
    x = (rates[0] - mNeutralPitch) * mSensitivity;
    y = (rates[1] - mNeutralYaw) * mSensitivity;
}

// One reading becomes the neutral point, so the gamepad should lie still: any motion at that
// moment is subtracted from then on. GUI capture is not checked, so this also works from a menu.
// Only the members change; SaveToConfig makes the result last.
void SDLGyroMapping::Recalibrate() {
    SDL_GameController* gamepad = FindFirstGyroGamepad(mPortIndex);
    if (gamepad == nullptr) {
        // Without a gyro, the old offsets are dropped.
        mNeutralPitch = mNeutralYaw = mNeutralRoll = 0.0f;
        return;
    }
    float rates[3];
    ReadGyro(gamepad, rates);
    mNeutralPitch = rates[0];
    mNeutralYaw = rates[1];
    mNeutralRoll = rates[2];
}

void SDLGyroMapping::SaveToConfig() {
    MappingRecord record(kGyroMappingGroup, GetGyroMappingId());
    record.SetString("GyroMappingClass", "SDLGyroMapping");
    record.SetFloat("Sensitivity", mSensitivity);
    record.SetFloat("NeutralPitch", mNeutralPitch);
    record.SetFloat("NeutralYaw", mNeutralYaw);
    record.SetFloat("NeutralRoll", mNeutralRoll);
    record.Save();
}

void SDLGyroMapping::EraseFromConfig() {
    MappingRecord record(kGyroMappingGroup, GetGyroMappingId());
    // The keys must match those written by SaveToConfig, or a leftover value would stay in the
    // record.
    record.Clear("GyroMappingClass");
    record.Clear("Sensitivity");
    record.Clear("NeutralPitch");
    record.Clear("NeutralYaw");
    record.Clear("NeutralRoll");
    record.Save();
}

std::string SDLGyroMapping::GetGyroMappingId() {
    // Only the port is in the ID, so a port has one gyro record and a later save replaces it. Port
    // 0 gives "P0".
    return "P" + std::to_string(mPortIndex);
}

float SDLGyroMapping::GetNeutralPitch() {
    return mNeutralPitch;
}

float SDLGyroMapping::GetNeutralYaw() {
    return mNeutralYaw;
}

float SDLGyroMapping::GetNeutralRoll() {
    return mNeutralRoll;
}

} // namespace Corran
