/*
 * Makes gyro mappings for a port, either from a stored record or from a gamepad in use that has a
 * gyro sensor. A stored mapping gets its neutral angles from the record, while a new one starts at
 * zero and is recalibrated before it is returned.
 */
#include "corran/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGamepadQueries.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroSensor.h"

#include "corran/utils/LogText.h"
#include <spdlog/spdlog.h>

namespace Corran {

std::shared_ptr<ControllerGyroMapping> CreateGyroMappingFromConfig(uint8_t portIndex, const std::string& id) {
    if (!IsUsableMappingId(id)) {
        return nullptr;
    }
    MappingRecord record(kGyroMappingGroup, id);
    const std::string className = record.GetString("GyroMappingClass", "");
    // The default lies outside the valid range, so a record without it is invalid.
    const float sensitivity = record.GetFloat("Sensitivity", 2.0f);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 0 and
    // 1 are accepted. This comes before the class check, so a bad sensitivity drops the record
    // whatever its class.
    if (!(sensitivity >= 0.0f && sensitivity <= 1.0f)) {
        record.Drop({ "GyroMappingClass", "Sensitivity", "NeutralPitch", "NeutralYaw", "NeutralRoll" },
                    "its sensitivity is missing or outside 0 to 1");
        return nullptr;
    }
    // An unknown class is logged but the record is kept.
    if (className != "SDLGyroMapping") {
        SPDLOG_WARN("Controller mapping record {} has no known gyro mapping class (\"{}\")",
                    Corran::EscapeForLog(record.GetName()), Corran::EscapeForLog(className));
        return nullptr;
    }
    return std::make_shared<SDLGyroMapping>(portIndex, sensitivity, record.GetFloat("NeutralPitch", 0.0f),
                                            record.GetFloat("NeutralYaw", 0.0f), record.GetFloat("NeutralRoll", 0.0f));
}

std::shared_ptr<ControllerGyroMapping> CreateGyroMappingFromSDLInput(uint8_t portIndex) {
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(portIndex)) {
        // A gamepad without a gyro is passed over even while it shows a press, so the search goes
        // on to the port's next one.
        if (!GetSDLGyroSensorCalls().HasSensor(gamepad, SDL_SENSOR_GYRO) || !GamepadShowsPress(gamepad)) {
            continue;
        }
        auto mapping = std::make_shared<SDLGyroMapping>(portIndex, 1.0f, 0.0f, 0.0f, 0.0f);
        // The gamepad served to choose the moment; the mapping itself is given the port, not the
        // gamepad.
        mapping->Recalibrate();
        return mapping;
    }
    return nullptr;
}

} // namespace Corran
