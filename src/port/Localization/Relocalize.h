#pragma once
// Texts already open when the dialog language changes are brought into the new
// language in place: an open dialog keeps its position, a quiz question on screen is
// read again and the pause menu rebuilds its boxes. Game thread.
#include "port/Enhancements/Events/PortEvents.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the language or "gEnhancements.Gameplay.ReturnToLair" changed since the
 * previous call (the first call only records them), else 0. */
int32_t Relocalize_PauseMenuNeedsRebuild(void);
/* Makes the pause menu's boxes again and shows its first page. */
void Relocalize_ReloadMenus(void);

#ifdef __cplusplus
}

#include <array>
#include <optional>

// Registers the dialog and quiz listeners; filed to run once at start-up.
void Relocalize_RegisterHooks();
// How many shown text lines lie among the first `before` lines (at most count).
int32_t Relocalize_CountShownLines(const DialogLine* lines, int32_t count, int32_t before);
// The index reached after passing `shown` shown text lines from the first line;
// count when the list ends first.
int32_t Relocalize_LineAfterShown(const DialogLine* lines, int32_t count, int32_t shown);

// The tag of each quiz text slot's lines; none for an empty slot.
using QuizSlotTags = std::array<std::optional<uint8_t>, QUIZ_TEXT_SLOTS>;
// Fills the text slots from a question asset's section for a language slot: each
// entry's text goes to every slot of its tag that has room. lineCounts must be 0 on
// entry. Nothing is read outside the size bytes of asset.
void Relocalize_ReadQuizLines(const uint8_t* asset, size_t size, int32_t languageSlot, const QuizSlotTags& tags,
                              const char* (*lines)[QUIZ_SLOT_LINES], uint8_t* lineCounts);
#endif
