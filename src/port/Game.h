#pragma once
/* The game host's meeting points that the frame presenter uses. Main thread. */

#ifdef __cplusplus
extern "C" {
#endif

/* Posts the done events of the graphics task being presented, once per task (they
 * wait while the signal processor's hold bit is set). */
void Game_SignalRcpDone(void);
/* Runs the call the game thread has posted to the main thread, if any. */
void Game_DrainRenderServiceFromPacing(void);

#ifdef __cplusplus
}
#endif
