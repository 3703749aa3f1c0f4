#pragma once
/* Game text, menus and HUD: the operations the game core calls. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Boot: no screen transition runs and none holds a resource. */
void transition_init(void);
/* True while no screen transition runs. */
bool transition_is_idle(void);

/* 0 adds one pause-menu block, 1 removes one. */
void pausemenu_block_adjust(int32_t remove);

#ifdef __cplusplus
}
#endif
