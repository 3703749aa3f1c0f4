#pragma once
/* The grabbed frame shown under the bonus demo and intro modes. Game thread. */

/* The grabbed-frame image (160 by 128 16-bit pixels); null while none exists. */
void* framebuffer_grab_get(void);
/* Sets the drawing rectangle to 0..160 by 0..128. */
void framebuffer_grab_viewport(void);
