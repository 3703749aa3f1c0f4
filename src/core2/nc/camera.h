#pragma once
/* The game camera. */
#include <stdint.h>

/* The camera mode: 1, 2 dynamic, 3 static, 4 random; other values none. */
int32_t camera_get_mode(void);
