#pragma once
/* The game host: the game thread's loop, the main thread's service loop, and where
 * the two meet — the one blocking call slot, the game-thread task list and the
 * graphics-task frame records. */
#include "OS/OSMesg.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Called by the game's scheduler with every message it sends itself; for a graphics
 * task record (a message of 100 or more whose first 32-bit word is 1 or 2) it records
 * how the main thread is to present the task. Game thread. */
void Game_RecordGfxTaskFrame(OSMesg message);
/* Posts the done events of the graphics task being presented, once per task (they
 * wait while the signal processor's hold bit is set). Main thread. */
void Game_SignalRcpDone(void);
/* Runs the call the game thread has posted to the main thread, if any. Main thread. */
void Game_DrainRenderServiceFromPacing(void);

/* The game's draw step: this turn produced a frame. Game thread. */
void Game_MarkFrameDrawn(void);
/* On the game thread, returns once the game's graphics pipeline is idle; elsewhere
 * does nothing. Also the "OnMapLoad" listener (the record is not read). */
void Game_WaitGfxIdleIfGameThread(void* event);

/* Runs call(argument) on the main thread. On the game thread this waits until the main
 * thread has run it (or the program stops); on any other thread it runs at once. */
void port_runOnRenderThread(void (*call)(void*), void* argument);
/* A call is posted to the main thread and not yet run. */
bool port_isRenderServicePending(void);
/* Main thread: runs the posted call, if any. */
void DrainRenderService(void);
/* Main thread: presents the pending graphics task if it can be presented now; true
 * when one was presented. */
bool ServiceQcp(void);
/* Runs the tasks queued for the game thread, in order. */
void Game_DrainGameThreadTasks(void);

#ifdef __cplusplus
}

#include <functional>
#include <string>

/* Queues work for the game thread's next turn; once the game thread has finished, runs
 * it at once on the calling thread. Any thread. */
void Game_PostToGameThread(std::function<void()> task);
/* Whether the word names an app mode to run instead of the game; none exists. */
bool Game_IsAppModeName(const std::string& word);
/* Init function: (re-)registers Game_WaitGfxIdleIfGameThread on "OnMapLoad". */
void Game_RegisterMapLoadListener();

/* Hands the OS services the game's thread entries and opens its queues; only
 * registered entries get host threads when the game starts its console threads. */
void Game_RegisterWithHost();
/* True on the game thread only. */
bool Game_IsGameThread();
/* The game thread's loop: one turn per game frame while the window runs. */
void Game_ThreadMain();
/* The main thread's loop: serves the window, the controllers, the call slot and the
 * graphics tasks while the window runs or the game thread has not finished. */
void Game_RunServiceLoop();
/* Enters the working directory: the one CORRAN_HOME names (made when missing), else
 * the folder of the file APPIMAGE names, else the executable's folder (unless that is
 * empty or "."). False, with the reason in error, when the CORRAN_HOME folder can be
 * neither made nor entered. */
bool Game_ChooseWorkingDirectory(std::string& error);
/* The whole process: start-up, both loops, the ordered exit. Answers the exit code. */
int Game_ProcessMain(int argc, char** argv);
#endif
