#pragma once
/* Feature switching: a feature files an init function with the init-function
 * registry (InitRegistry.h) under the console variables that govern it; start-up
 * runs every filed function once, and each commit of one of those variables runs
 * the functions filed under it again. An init function reads the current values and
 * switches each of its listeners with PortFeature_Switch, so it may run any number
 * of times and leaves exactly one registration of each listener that is on:
 *
 *     static ListenerID sSlot = LISTENER_ID_NONE;
 *     static void MyFeature_Init() {
 *         PortFeature_Switch(&sSlot, PortEventIds::VanillaBehavior, MyFeature_OnBehaviour, EVENT_PRIORITY_NORMAL,
 *                            CVarGetInteger("gEnhancements.MyFeature", 0) != 0, __FILE__, __LINE__);
 *     }
 *     static RegisterInitFunc sInit(MyFeature_Init, { "gEnhancements.MyFeature" });
 *
 * A feature that is off has no listener and costs nothing per raise. */
#include "corran/events/EventTypes.h"

#include <stdint.h>

/* Removes the listener in *slot, if any, then registers callback on event when on
 * and stores its id in *slot (else LISTENER_ID_NONE). The slot belongs to the
 * feature's init function: two runs of one function at once are not guarded. file
 * must outlive the listener. An event that is not registered (EVENT_ID_NONE) gets
 * no listener, and the slot stays empty. */
void PortFeature_Switch(ListenerID* slot, EventID event, EventCallback callback, int32_t priority, bool on,
                        const char* file, int32_t line);

/* Start-up: every function filed under "*", then every function filed under
 * "BOOT". Main thread, after the configuration was read and the port's event names
 * were registered, so every function sees the loaded settings. */
void PortFeature_RunStartup(void);

/* A console variable was committed: runs the functions filed under its name, in
 * filing order. The registry's own keys "*" and "BOOT" are no variable names and
 * run nothing here, so no commit repeats the start-up runs. Game thread. */
void PortFeature_RunCommitted(const char* name);
