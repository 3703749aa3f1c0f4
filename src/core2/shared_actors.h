#pragma once
/* Shared actors: the operations the game core calls. */

#ifdef __cplusplus
extern "C" {
#endif

/* Start of a play frame: puts the actor array into deferred removal. */
void spawnqueue_frame_begin(void);
/* End of a play frame: runs the queued calls in order, empties the queue, then removes
 * the actors marked during the frame. */
void spawnqueue_run(void);

#ifdef __cplusplus
}
#endif
