#pragma once
/* The follow camera's init function, filed under "gEnhancements.Camera.Follow" (0 the
 * game's R held, 1 always, 2 toggled by R); clears the toggle. Game thread. */
void FollowCamera_Init(void);
