#pragma once
/* A romhack's storybook: the scene its game files open with instead of the start
 * warp. Game thread. */

typedef void (*StorybookCallback)(void);

/* The storybook's entry while the active romhack has one; null otherwise. */
StorybookCallback Storybook_GetDrawCallback(void);
