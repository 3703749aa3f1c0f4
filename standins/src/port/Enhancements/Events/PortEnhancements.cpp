#include "port/Enhancements/Events/PortEnhancements.h"

namespace PortEventIds {
EventID VanillaBehavior = EVENT_ID_NONE;
EventID OnGameFlagSet = EVENT_ID_NONE;
EventID OnItemCountChanged = EVENT_ID_NONE;
EventID OnSaveFileLoad = EVENT_ID_NONE;
EventID OnSaveClear = EVENT_ID_NONE;
EventID OnSaveLoad = EVENT_ID_NONE;
EventID OnGetLevelSpecificFlag = EVENT_ID_NONE;
} // namespace PortEventIds

bool PortEnhancements_VanillaBehavior(int32_t behaviourId, int32_t defaultAnswer, ...) {
    return defaultAnswer != 0;
}
