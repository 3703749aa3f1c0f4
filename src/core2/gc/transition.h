#pragma once
/* Screen transitions beyond the game core's entry points (core2/hud/text_menus_hud.h):
 * the record a transition runs from, its kinds and the direct start. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum TransitionKind {
    TRANSITION_NONE = 0,
    TRANSITION_HOLD = 1,        /* hold screen (model 2002) */
    TRANSITION_FADE_IN = 2,     /* from black */
    TRANSITION_FADE_OUT = 3,    /* to black */
    TRANSITION_MODEL_CLOSE = 4, /* the captured picture's model closes in */
    TRANSITION_MODEL_OPEN = 5,  /* the captured picture's model opens out */
    TRANSITION_WHITE_HOLD = 6,  /* white hold screen (model 2003) */
    TRANSITION_WHITE_IN = 7,    /* from white */
    TRANSITION_WHITE_OUT = 8,   /* to white */
};

/* A transition: its id, kind, the kind started when it ends, its duration in seconds,
 * its model and animation assets (0 none) and the model's size factor. */
typedef struct TransitionRecord {
    uint8_t id;
    uint8_t kind;
    uint8_t next;
    uint8_t pad;
    float duration;
    int32_t model;
    int32_t animation;
    float size;
} TransitionRecord;

/* The transition record of id (1 to 21) the game plays, which a romhack may rewrite;
 * null for an unknown id. Game thread, before transitions run. */
TransitionRecord* transition_record_find(int32_t id);
/* Puts the game's own records back. */
void transition_records_restore(void);
/* Starts kind with record (null: the kind alone, as a follow-up), releasing the
 * running transition's model and animation. */
void transition_start(int32_t kind, const TransitionRecord* record);
/* True while any transition kind but none runs. */
bool transition_is_active(void);

#ifdef __cplusplus
}
#endif
