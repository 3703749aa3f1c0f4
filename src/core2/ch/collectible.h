#pragma once
/* The consumable collectibles' collect routines: each answers whether the item was
 * taken. Game thread. */
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Prop Prop;

bool collectible_collect_a(Prop* prop);
bool collectible_collect_b(Prop* prop);
bool collectible_collect_c(Prop* prop);

#ifdef __cplusplus
}
#endif
