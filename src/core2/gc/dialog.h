#pragma once
/* Dialog boxes. */
#include <stdint.h>

struct ActorMarker;

/* Called when the dialog closes, with the speaker, the text id and the answer. */
typedef void (*DialogCloseCallback)(struct ActorMarker* speaker, int32_t textId, int8_t answer);
/* Called for an event line of the text, with its first byte. */
typedef void (*DialogEventCallback)(struct ActorMarker* speaker, int32_t textId, int8_t event);

/* Opens dialog text textId with the request flags, or queues it behind an open
 * one (flags 4); position (three floats), speaker and callbacks may be null.
 * Answers whether the dialog opened or was queued. */
bool dialog_start(int32_t textId, int32_t flags, const float* position, struct ActorMarker* speaker,
                  DialogCloseCallback onClose, DialogEventCallback onEvent);
/* Whether a dialog box is open. */
bool dialog_is_open(void);
/* Frees the open dialog's text and line lists. */
void dialog_free_text(void);
/* Loads dialog text textId again into the open dialog (in the current language). */
void dialog_reload_text(int32_t textId);
/* Switches the open dialog to state (2 types its current line). */
void dialog_set_state(int32_t state);
/* Opens the dialog of a path event: text 3671 + index with its argument, speed and
 * option, numbers taken from numberSource. */
void dialog_start_path_event(int32_t textIndex, int32_t argument, int32_t speed, int32_t option,
                             int32_t numberSource);
