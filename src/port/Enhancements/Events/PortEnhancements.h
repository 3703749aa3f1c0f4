#pragma once
/* The behaviour hook: the game asks the port whether to run a piece of its own
 * behaviour, or lets it change a value it is about to use, by raising
 * "VanillaBehavior" with a behaviour id (0 to 131), its default answer and the
 * extras a listener needs.
 *
 * Extras. Each extra travels in one 64-bit slot of an array on the caller's stack,
 * in call order, on every platform: an integer of up to 32 bits sign- or
 * zero-extended (a listener reads the low 32 bits), a pointer as its address, a
 * float promoted to a double as its bits. A listener reads an extra by its index
 * and never consumes it, so every listener of one raise sees them all. Pointer
 * extras point at the caller's own variables, preset to their defaults and read
 * back after the call: they are valid during the raise only.
 *
 * Answers. Listeners run in ascending priority and, among equal priorities, newest
 * first; the last one that writes *result decides. A listener tests behaviourId
 * first and returns at once for any id it does not handle. With no listener every
 * call returns its default.
 *
 * The hook owns nothing and allocates nothing; it keeps no state and takes no lock
 * of its own. It never fails: before the names are registered, or with the event
 * system gone, the default comes back. Called from the game thread (id 99 also
 * from the GUI thread). */
#include "port/Enhancements/Events/PortEvents.h"

#include <stdint.h>
#include <string.h>

/* The most extras any behaviour passes. */
#define PORT_BEHAVIOUR_MAX_EXTRAS 8

/* Raises "VanillaBehavior" with the answer preset to defaultAnswer != 0 and the
 * extraCount slots of extras (a null array or a negative count passes none), and
 * returns the answer the listeners leave. The caller owns extras. */
bool PortEnhancements_VanillaBehaviorSlots(int32_t behaviourId, int32_t defaultAnswer, const uint64_t* extras,
                                           int32_t extraCount);

/* Registers the PORT_EVENT_COUNT event names in the order of PortEvents_Table and
 * stores each id in its global. Main thread, once the framework's event system
 * exists and before any listener is registered; calling it again with a new event
 * system numbers the events afresh. Without an event system every id stays
 * EVENT_ID_NONE. */
void PortEnhancements_RegisterEventNames(void);

/* Start-up's registration: the event names. Called once by the engine. */
void PortEnhancements_RegisterEvents(void);

/* The extra at index as a 32-bit integer (its slot's low 32 bits); 0 when the call
 * passed fewer extras. */
static inline int32_t PortEnhancements_ExtraInt(const VanillaBehaviorArgs* args, int32_t index) {
    return index >= 0 && index < args->argCount ? (int32_t)(uint32_t)args->args[index] : 0;
}

/* The extra at index as a pointer; null when the call passed fewer extras. */
static inline void* PortEnhancements_ExtraPointer(const VanillaBehaviorArgs* args, int32_t index) {
    return index >= 0 && index < args->argCount ? (void*)(uintptr_t)args->args[index] : NULL;
}

/* The extra at index as a double (a float the caller passed, promoted); 0 when the
 * call passed fewer extras. */
static inline double PortEnhancements_ExtraDouble(const VanillaBehaviorArgs* args, int32_t index) {
    double value = 0.0;
    if (index >= 0 && index < args->argCount) {
        memcpy(&value, &args->args[index], sizeof value);
    }
    return value;
}

#ifdef __cplusplus
#include <type_traits>

/* One extra in its slot. Integers wider than 64 bits, records and the like do not
 * compile. */
template <typename Extra> inline uint64_t PortEnhancements_ExtraSlot(Extra extra) {
    if constexpr (std::is_null_pointer_v<Extra>) {
        return 0;
    } else if constexpr (std::is_pointer_v<Extra>) {
        return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(extra));
    } else if constexpr (std::is_floating_point_v<Extra>) {
        const double promoted = static_cast<double>(extra);
        uint64_t bits;
        memcpy(&bits, &promoted, sizeof bits);
        return bits;
    } else if constexpr (std::is_enum_v<Extra>) {
        return PortEnhancements_ExtraSlot(static_cast<std::underlying_type_t<Extra>>(extra));
    } else {
        static_assert(std::is_integral_v<Extra> && sizeof(Extra) <= sizeof(uint64_t),
                      "a behaviour extra is an integer, an enumeration, a float or a pointer");
        if constexpr (std::is_signed_v<Extra>) {
            return static_cast<uint64_t>(static_cast<int64_t>(extra));
        } else {
            return static_cast<uint64_t>(extra);
        }
    }
}

/* The game's question: packs the extras into slots on the stack and asks. */
template <typename... Extras>
inline bool PortEnhancements_VanillaBehavior(int32_t behaviourId, int32_t defaultAnswer, Extras... extras) {
    static_assert(sizeof...(Extras) <= PORT_BEHAVIOUR_MAX_EXTRAS, "too many behaviour extras");
    if constexpr (sizeof...(Extras) == 0) {
        return PortEnhancements_VanillaBehaviorSlots(behaviourId, defaultAnswer, nullptr, 0);
    } else {
        const uint64_t slots[] = { PortEnhancements_ExtraSlot(extras)... };
        return PortEnhancements_VanillaBehaviorSlots(behaviourId, defaultAnswer, slots,
                                                     static_cast<int32_t>(sizeof...(Extras)));
    }
}
#endif
