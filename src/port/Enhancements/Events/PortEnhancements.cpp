// The behaviour hook and the registration of the port's event names.
#include "port/Enhancements/Events/PortEnhancements.h"

#include "libquillon/bridge/eventbridge.h"

namespace {

// The hook's own location, shown as the raiser of every behaviour question.
constexpr const char* kHookSource = "port/Enhancements/Events/PortEnhancements";
// The same number ends kHookLocation; change the two together.
constexpr int32_t kHookLine = 169;
constexpr const char* kHookLocation = "port/Enhancements/Events/PortEnhancements:169";

} // namespace

bool PortEnhancements_VanillaBehaviorSlots(int32_t behaviourId, int32_t defaultAnswer, const uint64_t* extras,
                                           int32_t extraCount) {
    bool answer = defaultAnswer != 0;
    // With the count at 0, the PortEnhancements_Extra readers return 0 or null instead of reading
    // through a null array.
    if (extras == nullptr || extraCount < 0) {
        extraCount = 0;
    }
    VanillaBehaviorArgs args = {};
    args.behaviourId = behaviourId;
    // Listeners write straight into this local, so the pointer is valid only until the call
    // returns.
    args.result = &answer;
    args.args = extras;
    args.argCount = extraCount;
    EventSystemCallEvent(PortEventIds::VanillaBehavior, &args, kHookSource, kHookLine, kHookLocation);
    return answer;
}

void PortEnhancements_RegisterEventNames(void) {
    const PortEventEntry* table = PortEvents_Table();
    for (int32_t k = 0; k < PORT_EVENT_COUNT; k++) {
        *table[k].id = EventSystemRegisterEvent(table[k].name);
    }
}

void PortEnhancements_RegisterEvents(void) {
    PortEnhancements_RegisterEventNames();
}
