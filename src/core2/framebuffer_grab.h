#pragma once
/* The grabbed frame shown under the bonus demo and intro modes. Game thread. */

#ifdef __cplusplus
extern "C" {
#endif

/* The grabbed-frame image (160 by 128 16-bit pixels); null while none exists. */
void* framebuffer_grab_get(void);
/* Sets the drawing rectangle to 0..160 by 0..128. */
void framebuffer_grab_viewport(void);

/* Grabs the current frame into the grabbed-frame image (game modes 8 and 10); frees it
 * and ends the mini-game drawn over it; draws it; one frame of that mini-game. */
void framebuffer_grab_alloc(void);
void framebuffer_grab_free(void);
void framebuffer_grab_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void framebuffer_minigame_update(void);
/* Waits until the frame buffer is free to be read. */
void framebuffer_wait(void);
/* Builds the transition texture of model from its texture block. */
void framebuffer_transition_build(void* model);

#ifdef __cplusplus
}
#endif
