#pragma once
/* The depth buffer the frame's depth image points at. Enabled at start. Game thread. */

void zbuffer_enable(bool on);
/* The depth image: the first 64-byte-aligned address of the buffer while enabled,
 * null while disabled. */
void* zbuffer_get(void);
