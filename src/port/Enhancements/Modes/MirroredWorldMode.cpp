// The mirrored world's switch: while "gEnhancements.Modes.MirroredWorld.Mode" is set,
// every frame turns the state variable on that the rendering, input and camera read;
// mode 0 turns it off.
#include "port/Enhancements/Modes/MirroredWorld.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr const char* kModeCVar = "gEnhancements.Modes.MirroredWorld.Mode";
constexpr const char* kStateCVar = "gEnhancements.Modes.MirroredWorld.State";

ListenerID sFrame = LISTENER_ID_NONE;

void OnFrame(void*) {
    CVarSetInteger(kStateCVar, 1);
}

} // namespace

void MirroredWorld_Init(void) {
    MirroredWorld_InstallDrawWrappers();
    const bool on = CVarGetInteger(kModeCVar, 0) != 0;
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, OnFrame, EVENT_PRIORITY_NORMAL, on, __FILE__, __LINE__);
    if (!on) {
        CVarClear(kStateCVar);
    }
}

namespace {

RegisterInitFunc sInit(MirroredWorld_Init, { kModeCVar });

} // namespace
