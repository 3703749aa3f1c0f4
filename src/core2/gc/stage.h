#pragma once
/* Stage actors beyond the game core's entry points (core2/hud/text_menus_hud.h): the
 * arrival hint, the cutscene figures' callbacks and the bonus puzzle's tray. Each
 * figure is made once through the spawn queue, keeps its marker until freed and is
 * drawn before a fixed camera. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;
typedef struct ActorMarker ActorMarker;
struct Gfx;
struct Mtx;
struct Vtx;

/* Fades figure c out when it exists. */
void cutscene_actor_c_remove(void);
/* Spawns the bonus puzzle's tray when absent (the puzzle's set-up). */
void bonus_tray_spawn(void);
/* The tray's draw over the grabbed frame (the puzzle's draw). */
void bonus_tray_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

void stage_hint_update(ActorRecord* actor);
void stage_figure_a_update(ActorRecord* actor);
void stage_figure_a_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void stage_figure_b_update(ActorRecord* actor);
void stage_figure_cd_update(ActorRecord* actor);
void stage_figure_c_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void stage_figure_d_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void bonus_tray_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
