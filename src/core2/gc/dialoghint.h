#pragma once
/* Hint texts shown once: each bound to a global flag (for the run) or a progress flag
 * (saved with the game), which marks it shown once its dialog was accepted. Each
 * answers the flag's value after the call. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

bool dialog_hint_global_once(int32_t flag, int32_t dialogFlags);
/* With dialog flags 0; 4 (queued behind an open dialog); 14 (speed-up, queued,
 * holding the player). */
bool dialog_hint_global(int32_t flag);
bool dialog_hint_global_queued(int32_t flag);
bool dialog_hint_global_flags14(int32_t flag);

bool dialog_hint_progress_once(int32_t flag, int32_t dialogFlags);
/* With dialog flags 0; 4 (queued behind an open dialog). */
bool dialog_hint_progress(int32_t flag);
bool dialog_hint_progress_queued(int32_t flag);

#ifdef __cplusplus
}
#endif
