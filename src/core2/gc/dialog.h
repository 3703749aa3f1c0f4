#pragma once
/* Dialog boxes: one conversation text at a time in a bottom and a top portrait box,
 * with a queue of four requests behind it. The per-frame entries and the map-load
 * ones are declared in core2/hud/text_menus_hud.h. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ActorMarker;

/* Request flags. */
#define DIALOG_B_CLOSES 0x01
#define DIALOG_SPEED_UP 0x02
#define DIALOG_QUEUE 0x04
#define DIALOG_HOLD_PLAYER 0x08
#define DIALOG_PRIORITY 0x20
#define DIALOG_RAW_INPUT 0x80

/* Called when the dialog closes, with the speaker, the text id and the answer (1 A,
 * 0 B, -1 none). */
typedef void (*DialogCloseCallback)(struct ActorMarker* speaker, int32_t textId, int8_t answer);
/* Called for an event line of the text, with its first byte. */
typedef void (*DialogEventCallback)(struct ActorMarker* speaker, int32_t textId, int8_t event);
/* Asked for the choice or the number a question line shows, with the line's index. */
typedef int32_t (*DialogChoiceCallback)(struct ActorMarker* speaker, int32_t textId, int32_t line);

/* Opens dialog text textId with the request flags, or queues it behind an open one
 * (DIALOG_QUEUE, DIALOG_PRIORITY); position (three floats), speaker and callbacks may
 * be null. Answers whether the dialog opened or was queued: a full queue refuses. */
bool dialog_start(int32_t textId, int32_t flags, const float* position, struct ActorMarker* speaker,
                  DialogCloseCallback onClose, DialogEventCallback onEvent);
/* The same with a choice callback; 1 opened or queued, 0 refused. */
int32_t dialog_start_ex(int32_t textId, int32_t flags, const float* position, struct ActorMarker* speaker,
                        DialogCloseCallback onClose, DialogEventCallback onEvent, DialogChoiceCallback onChoice);
/* Opens the dialog of a path event: text 3671 + textIndex typed at speed characters
 * a second with the line pause and scroll speed, its number lines showing number. */
void dialog_start_path_event(int32_t textIndex, int32_t speed, int32_t linePause, int32_t scrollSpeed,
                             int32_t number);
/* Closes the open dialog and empties the queue. */
void dialog_close(void);
/* Closes the dialog when textId is the one open. */
bool dialog_close_if(int32_t textId);
/* Whether a dialog box is open. */
bool dialog_is_open(void);
/* The open text id, -1 when none is open. */
int32_t dialog_current_id(void);
/* Whether dialogs started in the special game modes and the cast parade close at
 * once (on by default). */
void dialog_set_skip_in_special_modes(bool skip);
/* Slides both boxes away and back (the pause menu's totals page). */
void dialog_slide_away(void);
void dialog_slide_back(void);
/* Frees the open dialog's text and line lists, keeping the rest. */
void dialog_free_text(void);
/* Loads dialog text textId again into the open dialog (in the current language),
 * leaving the boxes as they are. */
void dialog_reload_text(int32_t textId);
/* Switches the open dialog to state (2 processes its current line). */
void dialog_set_state(int32_t state);
/* The notice callback of the dialog's boxes. */
void dialog_box_notice(int32_t portrait, int32_t notice);
/* Sets the same skip bit: while it is set, dialogs of the special modes and the
 * parade close unseen and leave the game camera where it is. */
void dialog_set_keep_camera(bool keep);

#ifdef __cplusplus
}
#endif
