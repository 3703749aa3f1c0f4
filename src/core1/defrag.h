#pragma once
/* The heap-compaction thread (console thread 2). The game still creates and signals
 * it, but its entry is never registered with the host, so no host thread runs it; its
 * two one-message queues are never opened, so a signal to a full one returns at once.
 * Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DEFRAG_THREAD_ID 2
#define DEFRAG_THREAD_PRIORITY 10

/* When a game starts: creates the start and stop queues and thread 2 at priority 10,
 * and starts it. */
void defrag_thread_start(void);
/* When a game ends: stops and destroys thread 2. */
void defrag_thread_stop(void);
/* While a game runs (core state 3): one message to the start or the stop queue. */
void defrag_signal_start(void);
void defrag_signal_stop(void);
/* While a game runs: thread 2's priority. */
void defrag_thread_priority_set(int32_t priority);

/* Thread 2's loop: on each start signal, compaction steps until the stop signal or no
 * further step is wanted. */
void defrag_thread_main(void* argument);

#ifdef __cplusplus
}
#endif
