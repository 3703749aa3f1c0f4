#pragma once
/* Shared actors: the operations the game core calls. */
#include "port/OS/OSCont.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Start of a play frame: puts the actor array into deferred removal. */
void spawnqueue_frame_begin(void);
/* End of a play frame: runs the queued calls in order, empties the queue, then removes
 * the actors marked during the frame. */
void spawnqueue_run(void);

/* The next frame of the demo recording into controller 0's record (stick x, stick y,
 * buttons) and its retraces; past the recording's end the neutral frame with 2
 * retraces. True while the recording has a further frame. */
bool demo_next_input(OSContPad* pad, int32_t* retraces);

#ifdef __cplusplus
}
#endif
