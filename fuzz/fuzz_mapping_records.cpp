// Controller mapping records: the input is the configuration file; every factory reads
// the records its ids name, and a button and a stick reload their lists of ids.
#include "FuzzSupport.h"

#include "corran/Context.h"
#include "corran/config/Config.h"
#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"

#include <nlohmann/json.hpp>

// Stores the input under the name the context is given, then sets up configuration and console
// variables from it. The JSON tree is walked for ids to feed the factories, and the button and
// stick reload afterwards. The context is destroyed last, so each input gets its own.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("quorvane.cfg.json", data, size);
    auto context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitConfiguration();
    context->InitConsoleVariables();
    // Every member name under each record group is tried as an id.
    const auto root = context->GetConfig()->GetJsonRoot();
    const nlohmann::json::json_pointer groups("/CVars/gSettings/Controllers");
    // The order matters: at() throws when the path is missing, so contains() has to pass first.
    if (root.is_object() && root.contains(groups) && root.at(groups).is_object()) {
        for (const auto& [group, records] : root.at(groups).items()) {
            // Without this, items() on an array would hand out its indexes as ids.
            if (!records.is_object()) {
                continue;
            }
            for (const auto& [id, record] : records.items()) {
                // Each id goes to all five factories whatever its group, so a button's record is
                // also read as an axis, rumble, gyro and LED one.
                Corran::CreateButtonMappingFromConfig(0, id);
                Corran::CreateAxisDirectionMappingFromConfig(0, Corran::LEFT_STICK, id);
                Corran::CreateRumbleMappingFromConfig(0, id);
                Corran::CreateGyroMappingFromConfig(0, id);
                Corran::CreateLEDMappingFromConfig(0, id);
            }
        }
    }
    // Outside the walk, so both reloads run even when the file has no record groups.
    Corran::ControllerButton(0, 0x8000).ReloadAllMappingsFromConfig();
    Corran::ControllerStick(0, Corran::LEFT_STICK).ReloadAllMappingsFromConfig();
    Corran::Context::DestroyInstance();
    return 0;
}
