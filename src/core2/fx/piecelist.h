#pragma once
/* The collectible piece list: for each of the 100 plinkets how it is brought into the
 * world (a bundle or a piece actor through the spawn queue), the marker and position
 * of the spawned piece while it exists, and the per-frame update, draw and free of the
 * current level's ten pieces. The list owns no actor: a piece's marker is only
 * remembered until the actor goes away. An id outside 0 < id < level count x 10 is
 * replaced by 10; a full spawn queue or a bundle that yields no actor leaves the piece
 * absent without a message. Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PIECE_LIST_COUNT 100

struct ActorMarker;
struct ActorRecord;
struct Gfx;
struct Mtx;
struct Vtx;

/* Called with the created actor and the creation argument when a piece's actor is
 * made. */
typedef void (*PieceCreateFn)(struct ActorRecord* actor, void* argument);

/* What the four callbacks of an entry are handed. */
typedef struct PieceData {
    /* The bundle of the default kind; unused by the others. */
    int32_t parameter;
    /* The piece's actor while it exists: "spawned" means not null. */
    struct ActorMarker* marker;
    Vec3f position;
    PieceCreateFn onCreate;
    void* createArgument;
} PieceData;

typedef void (*PieceFn)(PieceData* data);
typedef void (*PieceDrawFn)(PieceData* data, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

typedef struct PieceListEntry {
    PieceFn spawn;
    PieceFn update;
    PieceDrawFn draw;
    PieceFn free;
    PieceData data;
} PieceListEntry;

/* Entry of piece id n (1 to 100); null for others. */
PieceListEntry* fx_piece_entry(int32_t n);
/* Puts the table back as the game starts it (every piece absent). */
void fx_piece_list_reset(void);

/* Spawns piece n at position unless it is spawned already; a piece not collected
 * before plays the piece jingle (not pieces 11 and 62). The port may take the spawn
 * over. */
void fx_piece_spawn(int32_t n, const Vec3f* position);
/* As fx_piece_spawn; the creation callback and argument are stored for piece n
 * whether or not the spawn happened. */
void fx_piece_spawn_with_callback(int32_t n, const Vec3f* position, PieceCreateFn onCreate, void* argument);
/* Spawns piece n at position even when it exists, without jingle or port question. */
void fx_piece_spawn_quiet(int32_t n, const Vec3f* position);
/* A piece a co-op partner made appear: as the quiet form, raising the spawn event only
 * when raiseEvent is not 0. An id outside the level count's range is dropped. */
void fx_piece_spawn_remote(int32_t n, const Vec3f* position, int32_t raiseEvent);
/* The quiet spawn of piece n at node prop nodeActorId, when map is the current map,
 * progress flag flag is set, the piece is not known and the node exists. */
void fx_piece_spawn_at_node(int32_t map, int32_t n, int32_t flag, int32_t nodeActorId);
/* Makes piece n (1 to 100) come as bundle 16 (A) or as a piece actor (B). */
void fx_piece_set_kind_a(int32_t n);
void fx_piece_set_kind_b(int32_t n);
/* Whether piece n is valid and its actor exists. */
bool fx_piece_is_spawned(int32_t n);
/* The piece whose object the list is spawning now (its actor or bundle member spawns
 * within), 0 at any other time. */
int32_t fx_piece_making(void);

/* Entering a section of map: the level's ten entries become the range, cleared. */
void fx_pieces_set_level_range(int32_t map);
/* Play starts: the live piece actors are linked to their entries. */
void fx_pieces_collect_existing(void);
void fx_pieces_update(void);
void fx_pieces_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* Leaving the level: frees the range's spawned entries. */
void fx_pieces_free_all(void);

/* The common end of every spawn: links actor to the entry of data. */
void fx_piece_on_create(PieceData* data, struct ActorRecord* actor);
/* The marker free callback of a piece's actor. */
void fx_piece_marker_freed(struct ActorRecord* actor);
/* The update of kinds A and B: owner sparkles while the actor's sparkle timer runs. */
void fx_piece_sparkle_update(PieceData* data);
/* The default kind: its queued bundle spawn and its scattered sparkles. */
void sprite_sparkle_queue(PieceData* data);
void sprite_sparkle_update(PieceData* data);

#ifdef __cplusplus
}
#endif
