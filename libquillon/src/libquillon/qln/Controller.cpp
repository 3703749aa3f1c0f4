#include "libquillon/qln/Controller.h"

#include "corran/Context.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerGyro.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"

#include <algorithm>
#include <mutex>

namespace QLN {

namespace {

int32_t ReadSimulatedInputLag() {
    auto* context = Corran::Context::GetInstance();
    const auto cvars = context != nullptr ? context->GetConsoleVariables() : nullptr;
    return cvars != nullptr ? cvars->GetInteger("gSettings.SimulatedInputLag", 0) : 0;
}

} // namespace

Controller::Controller(uint8_t portIndex, std::vector<uint16_t> bitmasks)
    : Corran::Controller(portIndex, std::move(bitmasks)) {}

void Controller::ReadToPad(PadRawInput* pad) {
    PadRawInput sample {};
    {
        std::shared_lock lock(GetMappingLock());
        for (const auto& [bitmask, button] : mButtons) {
            button->UpdatePad(sample.buttons);
        }
        mLeftStick->UpdatePad(sample.stick_x, sample.stick_y);
        mRightStick->UpdatePad(sample.stick2_x, sample.stick2_y);
        mGyro->UpdatePad(sample.gyro_x, sample.gyro_y);
    }
    mPadBuffer.push_front(sample);

    if (pad != nullptr) {
        // A negative lag, taken unsigned, picks the oldest sample kept.
        const auto lag = static_cast<uint64_t>(static_cast<int64_t>(ReadSimulatedInputLag()));
        const PadRawInput& chosen = mPadBuffer[std::min<uint64_t>(lag, mPadBuffer.size() - 1)];
        pad->buttons |= chosen.buttons;
        if (pad->stick_x == 0) {
            pad->stick_x = chosen.stick_x;
        }
        if (pad->stick_y == 0) {
            pad->stick_y = chosen.stick_y;
        }
        if (pad->stick2_x == 0) {
            pad->stick2_x = chosen.stick2_x;
        }
        if (pad->stick2_y == 0) {
            pad->stick2_y = chosen.stick2_y;
        }
        if (pad->gyro_x == 0.0f) {
            pad->gyro_x = chosen.gyro_x;
        }
        if (pad->gyro_y == 0.0f) {
            pad->gyro_y = chosen.gyro_y;
        }
    }

    while (mPadBuffer.size() > kMaxSamples) {
        mPadBuffer.pop_back();
    }
}

} // namespace QLN
