#pragma once
/* Map events: behaviour bound to special node props of a map (START skips on the
 * intro and demo maps, a height trigger, music and reverb set-ups), and the map's
 * pace in retraces per frame from its pacing node props. Bound at every map load,
 * released at unload. Game thread. */
#include <stdint.h>
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Binds the map's event nodes and sets the minimum retraces per frame: 1 for node 25,
 * else 2 for 26, 3 for 27, 4 for 28, 5 for 29, and 2 without any. */
void mapevent_init(void);
/* Per frame: the bound events while map events are active. */
void mapevent_update(void);
void mapevent_free(void);
/* Map events are active exactly while the world state is 2. */
void mapevent_set_active(int32_t oldState, int32_t newState);

#ifdef __cplusplus
}
#endif
