#pragma once
/* Drawing of model actors: the draw callbacks kinds put into their descriptors, the
 * renderer hooks that pose the model and mark the marker seen, the eye-blink draw
 * hooks and the actor's private vertex copies. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct ActorMarker ActorMarker;
typedef struct ActorRecord ActorRecord;

/* The model draws, as descriptors' draw callbacks: the default, with draw mode 1,
 * and far (distance 30000, distance scale 2, draw mode 1). */
void actor_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void actor_draw_mode1(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void actor_draw_far(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The renderer's pre-draw hook: pose, matrices, alpha, draw mode, nodes, vertex copy
 * and the kind's draw hook. */
void actor_model_predraw(ActorRecord* actor);
/* The renderer's post-draw hook: marks the marker seen. */
void actor_visibility_hook(ActorMarker* marker);
/* The model id, radius and view extent of the draw by id. */
void actor_model_extent_update(ActorMarker* marker);
/* Draw callback of invisible collidable kinds: keeps their collision model cached. */
void marker_model_draw_if_loaded(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The sprite draws: a quad turned with the view and the actor's roll, and one facing
 * the viewport; both in the actor's fade, 16 units higher with a partner. */
void actor_sprite_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void actor_sprite_draw_alt(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Eye-blink draw hooks: the random blink, and eyes held at frame 4. */
void actor_blink_fixed(ActorRecord* actor);
/* The actor's two vertex copies of its model (actors made with two copies), and
 * their release with the marker's matrix list. */
void actor_vertex_copies_alloc(ActorRecord* actor);
void actor_vertex_copies_free(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
