// Where the game thread and the main thread meet: the call slot, the task list and the
// graphics-task records, with the flags the two loops share.
#include "Game.h"
#include "GameHostState.h"

#include "Enhancements/Events/PortEvents.h"
#include "GameThreadTasks.h"
#include "GfxTaskFrames.h"
#include "InitRegistry.h"
#include "RenderService.h"
#include "core1/graphics_thread.h"
#include "libquillon/bridge/eventbridge.h"

#include <atomic>

namespace {

constexpr int32_t kMapLoadListenerPriority = 2;
constexpr int32_t kMapLoadListenerLine = 319;

// One copy for each thread, false until GameHost_EnterGameThread sets it on the game thread, so it
// needs no lock.
thread_local bool tIsGameThread = false;
// Goes from false to true once and is not reset here.
std::atomic<bool> sGameThreadFinished { false };
std::atomic<bool> sFrameDrawn { false };
ListenerID sMapLoadListener = LISTENER_ID_NONE;

RegisterInitFunc sMapLoadInit(Game_RegisterMapLoadListener, {});

} // namespace

void GameHost_EnterGameThread() {
    tIsGameThread = true;
}

bool GameHost_MarkGameThreadFinished() {
    return sGameThreadFinished.exchange(true);
}

bool GameHost_IsGameThreadFinished() {
    return sGameThreadFinished.load();
}

void GameHost_ClearFrameDrawn() {
    sFrameDrawn.store(false);
}

bool GameHost_WasFrameDrawn() {
    return sFrameDrawn.load();
}

bool Game_IsGameThread() {
    return tIsGameThread;
}

// A task that passes the check just before the flag is set goes into the list, where the drain
// that follows the join in ExitProcess finds it. A task run directly is on the caller's thread, so
// it must not count on Game_IsGameThread.
void Game_PostToGameThread(std::function<void()> task) {
    if (sGameThreadFinished.load()) {
        task();
        return;
    }
    GameThreadTaskList::Process().Post(std::move(task));
}

void Game_DrainGameThreadTasks(void) {
    GameThreadTaskList::Process().Drain();
}

// Only the game thread posts. The main thread serves the slot, so if it posted and waited here it
// would wait for itself.
void port_runOnRenderThread(void (*call)(void*), void* argument) {
    if (!tIsGameThread) {
        call(argument);
        return;
    }
    RenderServiceSlot::Process().PostAndWait(call, argument);
}

bool port_isRenderServicePending(void) {
    return RenderServiceSlot::Process().IsPending();
}

void DrainRenderService(void) {
    RenderServiceSlot::Process().Drain();
}

void Game_DrainRenderServiceFromPacing(void) {
    DrainRenderService();
}

// The presenter is told whether the caller is the game thread, because the flag is private to this
// file.
void Game_RecordGfxTaskFrame(OSMesg message) {
    GfxTaskPresenter::Process().Record(message, tIsGameThread);
}

bool ServiceQcp(void) {
    return GfxTaskPresenter::Process().Service();
}

void Game_SignalRcpDone(void) {
    GfxTaskPresenter::Process().SignalDone();
}

// Stays set until the next turn clears it. Game_ThreadMain sleeps 33 ms after a game turn that
// left it unset, and steps the audio hold after one that set it.
void Game_MarkFrameDrawn(void) {
    sFrameDrawn.store(true);
}

void Game_WaitGfxIdleIfGameThread(void*) {
    if (tIsGameThread) {
        sched_wait_gfx_idle();
    }
}

// Drops the earlier listener first, so repeated calls leave one registered and a map load does not
// wait twice. The id is reset before the early return; otherwise a later call would unregister a
// listener that is already gone.
void Game_RegisterMapLoadListener() {
    if (sMapLoadListener != LISTENER_ID_NONE) {
        EventSystemUnregisterListener(PortEventIds::OnMapLoad, sMapLoadListener);
        sMapLoadListener = LISTENER_ID_NONE;
    }
    // Until the port's events are registered there is no map load to hear.
    if (PortEventIds::OnMapLoad == EVENT_ID_NONE) {
        return;
    }
    sMapLoadListener = EventSystemRegisterListener(PortEventIds::OnMapLoad, Game_WaitGfxIdleIfGameThread,
                                                   kMapLoadListenerPriority, "GameHost.cpp", kMapLoadListenerLine);
}

bool Game_IsAppModeName(const std::string&) {
    return false;
}
