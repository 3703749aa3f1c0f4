#pragma once
/* Small routines of the game's audio library: the doubly linked list every listed
 * audio record starts with, a byte copy, and pitch offsets in cents as ratios. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The first two fields of every listed audio record. A list head is a node whose
 * next field points at the first element; the ends hold null. */
typedef struct AudioListNode {
    struct AudioListNode* next;
    struct AudioListNode* prev;
} AudioListNode;

/* Inserts node after `after`. */
void audio_list_link(AudioListNode* node, AudioListNode* after);
/* Joins the node's neighbours; the node's own links are left as they were. */
void audio_list_unlink(AudioListNode* node);

/* Copies n bytes, lowest address first; nothing for n <= 0. */
void audio_copy_bytes(const void* source, void* destination, int32_t n);

/* The frequency ratio of a pitch offset in cents, in single precision by repeated
 * squaring (0 cents gives exactly 1). */
float audio_cents_to_ratio(int32_t cents);

#ifdef __cplusplus
}
#endif
