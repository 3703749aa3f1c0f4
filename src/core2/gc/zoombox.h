#pragma once
/* Zoom boxes: the framed boxes in which a character's portrait talks and its text is
 * typed out, used by dialogs, prompts, the pause menu and the quiz. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ZoomBox;
struct Gfx;
struct Mtx;

/* Notices a box sends its owner, once per entry into the condition. */
#define ZOOMBOX_NOTICE_SLID_IN 1
#define ZOOMBOX_NOTICE_SHOWN 2
#define ZOOMBOX_NOTICE_PAGE_SHOWN 3
#define ZOOMBOX_NOTICE_HIDDEN 4
#define ZOOMBOX_NOTICE_SLID_OUT 5
#define ZOOMBOX_NOTICE_FINISHED 6

/* Box kinds: a dialog box with speech sounds; a portrait animated in a loop without
 * sounds; no sounds and no talking; the quiz's question box, which speaks and talks as
 * a dialog box does. */
#define ZOOMBOX_KIND_DIALOG 0
#define ZOOMBOX_KIND_LOOP 1
#define ZOOMBOX_KIND_SILENT 2
#define ZOOMBOX_KIND_QUESTION 3

/* The number of portraits; an index outside 0 .. ZOOMBOX_PORTRAITS - 1 is clamped. */
#define ZOOMBOX_PORTRAITS 107

typedef void (*ZoomBoxNoticeFn)(int32_t portrait, int32_t notice);

/* A new box at y, off screen and waiting for a slide-in; mirrored boxes stand at the
 * top right. Null when the heap has no room. */
struct ZoomBox* zoombox_new(int32_t y, int32_t portrait, int32_t kind, bool mirrored, ZoomBoxNoticeFn notice);
/* Frees the box with its sounds, model, animation and portraits; nothing for null. */
void zoombox_free(struct ZoomBox* box);
/* Per frame; nothing for null. */
void zoombox_update(struct ZoomBox* box);
/* Draws the frame model, the portrait and the text; nothing for null. */
void zoombox_draw(struct ZoomBox* box, struct Gfx** gfx, struct Mtx** mtx);
/* Re-bases the animation controller (blocks never move here). */
void zoombox_relocate(struct ZoomBox* box);

/* Gives the box one text, or count lines (at most 8 are kept); false when text is
 * already given, the text is null or count is 0. The texts must live until shown. */
bool zoombox_set_text(struct ZoomBox* box, const char* text);
bool zoombox_set_lines(struct ZoomBox* box, int32_t count, const char** lines);
void zoombox_clear_text(struct ZoomBox* box);
/* Switches to another portrait; false when it is the current one or the box is busy
 * (states other than hidden, slid out, page shown and off screen). */
bool zoombox_set_portrait(struct ZoomBox* box, int32_t portrait);
/* Typing speed, pause after a line in frames, scroll speed, the frame model's
 * animation duration, whether A speeds the text up and whether the box reads the
 * unfiltered controller and frame time. */
void zoombox_set_motion(struct ZoomBox* box, float charactersPerSecond, int32_t linePause, int32_t scrollSpeed,
                        float animationSeconds, bool speedUp, bool rawInput);
void zoombox_set_layout(struct ZoomBox* box, int32_t x, float scale, float animationEnd, bool smallFont);
void zoombox_set_frame_rate(struct ZoomBox* box, float framesPerSecond);
void zoombox_set_speech_volume(struct ZoomBox* box, int32_t volume);
/* Plays one of the portrait's speech sounds once at a random pitch and volume a little
 * below its own (none for a portrait without speech or a looping sound); no box,
 * nothing. */
void zoombox_speech_sound(struct ZoomBox* box);
void zoombox_set_y(struct ZoomBox* box, int32_t y);
void zoombox_set_highlight(struct ZoomBox* box, bool on);
bool zoombox_is_highlighted(const struct ZoomBox* box);
void zoombox_set_sounds(struct ZoomBox* box, bool on);
/* Highlights (or not) the lines on screen as a chosen answer. */
void zoombox_set_answer(struct ZoomBox* box, bool on);

/* Requests the next update acts on. */
void zoombox_request_slide_in(struct ZoomBox* box);
void zoombox_request_show(struct ZoomBox* box);
void zoombox_request_hide(struct ZoomBox* box);
void zoombox_request_close(struct ZoomBox* box);
void zoombox_cancel_show(struct ZoomBox* box);
void zoombox_cancel_hide(struct ZoomBox* box);
void zoombox_clear_requests(struct ZoomBox* box);

/* Empties the box for new text; false when it cannot take text now. */
bool zoombox_reset(struct ZoomBox* box);
/* Starts hiding the portrait and drops the text; false when the box is gone, going or
 * already hidden. */
bool zoombox_begin_close(struct ZoomBox* box);
/* Hides, slides out and finishes; false when the box is gone or going. */
bool zoombox_close_now(struct ZoomBox* box);
/* The box exists and has finished. */
bool zoombox_is_finished(const struct ZoomBox* box);
/* Releases the portrait kept while cross-fading. */
void zoombox_free_sprite(struct ZoomBox* box);

/* The box's last notice (3 while its page stands complete). */
int32_t zoombox_display_state(const struct ZoomBox* box);
/* Shows the box's new lines at once, complete, as a page already typed. */
void zoombox_show_complete(struct ZoomBox* box);

#ifdef __cplusplus
}
#endif
