#pragma once
/* The retrace manager (console thread 0): turns the host's 60 Hz retrace event into one
 * message per retrace for its clients, counts retraces and swaps the frame buffers
 * with a minimum number of retraces per frame. The swap runs on the game thread, the
 * retrace loop on its own thread. */
#include "port/OS/OSMesg.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VIMGR_THREAD_ID 0
#define VIMGR_THREAD_PRIORITY 80
#define VIMGR_CLIENT_SLOTS 8
#define VIMGR_MIN_RETRACES_DEFAULT 2

/* Boot: the host's retrace pulse, frame buffer 0 shown, the three queues opened, the
 * client table emptied, thread 0 started. */
void vimgr_init(void);
/* Thread 0's loop: one turn per host retrace event, until the host asks the game
 * threads to exit. */
void viMgr_entry(void* argument);
/* One retrace: counts it, posts it to the frame queue and to every client, never
 * waiting (a full queue loses the message). */
void viMgr_handleRetrace(void);

/* Files {queue, message} in the first empty client slot; ignored when all 8 are taken. */
void vimgr_register_client(MesgQueue* queue, OSMesg message);
/* Posts the swap token without waiting; a second token is dropped while one waits. */
void vimgr_signal_swap(void);
/* The same, in the form of a callback. */
void vimgr_request_swap_cb(void);

/* Waits (for the swap token when waitForToken is set, then for the minimum retraces),
 * flips the frame buffer being drawn and has the host show the new one. */
void vimgr_swap_buffers(int32_t waitForToken);
void vimgr_swap_buffers_wait(void);
void vimgr_swap_buffers_nowait(void);

/* Index (0 or 1) of the frame buffer being drawn, and of the other one. */
int32_t vimgr_fb_index(void);
int32_t vimgr_fb_index_other(void);
void vimgr_min_retraces_set(int32_t n);
/* The minimum plus the cutscene divisor of the port's frame pacing. */
int32_t vimgr_min_retraces_get(void);
/* Display retraces the last frame took (1 before the first swap). */
int32_t vimgr_last_frame_retraces(void);

/* The swap-token, host-retrace and per-retrace queues. */
MesgQueue* vimgr_swap_queue_get(void);
MesgQueue* vimgr_retrace_queue_get(void);
MesgQueue* vimgr_frame_queue_get(void);
/* Four values: the retrace count, then the message counts of the retrace, swap and
 * frame queues. */
void vimgr_debug_state_get(int32_t* record);

#ifdef __cplusplus
}
#endif
