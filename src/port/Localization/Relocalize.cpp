/*
 * Brings open dialogs, quiz questions and the pause menu into a newly chosen language. The dialog
 * and quiz listeners each compare the language generation with their own tracker and act once per
 * change, while the pause menu is polled and its rebuild is left to the caller. A dialog's place
 * is carried over by counting shown lines, a quiz slot's content by its tag byte. Both must be
 * taken from the old text before the new one is loaded.
 */
#include "Relocalize.h"

#include "HookListen.h"
#include "core2/model/assetfetch.h"
#include "core2/gc/dialog.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/text_menus_hud.h"
#include "port/InitRegistry.h"
#include "port/ResourceHelpers.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <utility>

namespace {

// The trackers are int64_t, so -1 cannot coincide with a generation that fits in 32 unsigned bits.
constexpr int64_t kUnset = -1;
constexpr int32_t kDialogShowing = 3;
constexpr int32_t kDialogTyping = 2;
constexpr int32_t kBoxComplete = 3;
constexpr int32_t kQuizStarting = 1;
constexpr int32_t kPauseMainPage = 1;
constexpr const char* kReturnToLairCVar = "gEnhancements.Gameplay.ReturnToLair";
// Where a question asset's table of language sections starts.
constexpr size_t kQuizSectionTable = 3;
constexpr int32_t kDialogBoxes = 2;
constexpr int32_t kQuizBoxes = 4;

// Game thread only.
int64_t sDialogGeneration = kUnset;
int64_t sQuizGeneration = kUnset;
// A separate flag, because every value of the unsigned sPauseGeneration may be a real generation.
bool sPauseRecorded = false;
uint32_t sPauseGeneration = 0;
int32_t sPauseReturnToLair = 0;

// Lines of type 0 and up, and of types -8 and -9, are not counted, so two languages may differ in
// how many of those they have without shifting the dialog's place.
bool IsShownLine(const DialogLine& line) {
    return line.type < 0 && line.type != -8 && line.type != -9;
}

// True when the language changed since tracker was last updated and it was set
// before: the first event after start-up only records.
bool LanguageChangedSince(int64_t& tracker) {
    const int64_t generation = ResourceHelpers_GetLanguageGeneration();
    if (generation == tracker) {
        return false;
    }
    return std::exchange(tracker, generation) != kUnset;
}

void RelocalizeDialog(void* event) {
    auto* args = static_cast<DialogUpdateArgs*>(event);
    // The tracker is updated before the other tests, so a change that arrives with no dialog open
    // is used up here and does not reload a dialog opened later.
    if (!LanguageChangedSince(sDialogGeneration) || args->textId == -1 || args->boxStringLists == nullptr ||
        args->stringCounts == nullptr || args->currentIndices == nullptr || args->boxStringLists[0] == nullptr) {
        return;
    }
    // Counted while the old lists still exist; the lists and counts are read from args again after
    // the reload.
    int32_t shown[kDialogBoxes] = {};
    for (int32_t k = 0; k < kDialogBoxes; k++) {
        shown[k] = Relocalize_CountShownLines(args->boxStringLists[k], args->stringCounts[k], args->currentIndices[k]);
    }
    dialog_free_text();
    dialog_reload_text(args->textId);
    for (int32_t k = 0; k < kDialogBoxes; k++) {
        const DialogLine* lines = args->boxStringLists[k];
        const int32_t count = lines != nullptr ? args->stringCounts[k] : 0;
        const int32_t index = Relocalize_LineAfterShown(lines, count, shown[k]);
        args->currentIndices[k] = static_cast<uint8_t>(index);
        if (index < count) {
            if (args->currentCodes != nullptr) {
                // Keeps the low byte of a negative type: -4 becomes 252.
                args->currentCodes[k] = static_cast<uint8_t>(lines[index].type & 0xFF);
            }
            if (args->currentTexts != nullptr) {
                args->currentTexts[k] = lines[index].text;
            }
        }
    }
    if (args->stateFlag != nullptr) {
        *args->stateFlag = 0;
    }
    const int32_t box = std::clamp(args->activeBox, 0, kDialogBoxes - 1);
    // Only a dialog that was showing goes back to typing, and only if its box could be reset.
    if (args->state == kDialogShowing && args->boxes != nullptr && zoombox_reset(args->boxes[box])) {
        dialog_set_state(kDialogTyping);
    }
}

// Shows a text slot's new lines in a box, keeping a complete box complete.
void ShowQuizSlot(ZoomBox* box, const char** lines, uint8_t count) {
    if (box == nullptr) {
        return;
    }
    // Asked before the reset, so that it describes the box as the player saw it.
    const bool complete = zoombox_display_state(box) == kBoxComplete;
    if (zoombox_reset(box) && zoombox_set_lines(box, count, lines) && complete) {
        zoombox_show_complete(box);
    }
}

void RelocalizeQuiz(void* event) {
    auto* args = static_cast<QuizUpdateArgs*>(event);
    if (!LanguageChangedSince(sQuizGeneration) || args->questionFlag == 0 || args->category == -1 ||
        args->lines == nullptr || args->lineCount == nullptr) {
        return;
    }
    QuizSlotTags tags;
    for (int32_t k = 0; k < QUIZ_TEXT_SLOTS; k++) {
        if (args->lineCount[k] > 0 && args->lines[k][0] != nullptr) {
            // A line's text directly follows its tag and length bytes in the asset (see
            // Relocalize_ReadQuizLines), so the tag lies two bytes before the text. It is read
            // before the slot is refilled.
            tags[k] = static_cast<uint8_t>(args->lines[k][0][-2]);
        }
        // The reader appends at lineCount, so it has to start from 0. If the fetch below fails,
        // the slots stay empty.
        args->lineCount[k] = 0;
    }
    void* asset = asset_fetch(args->textBankId);
    if (args->bankText != nullptr) {
        *args->bankText = asset;
    }
    if (asset == nullptr) {
        return;
    }
    const uint32_t id = static_cast<uint32_t>(args->textBankId);
    const size_t size = ResourceHelpers_GetCachedAssetSize(id);
    const int32_t languageSlot = ResourceHelpers_GetAssetLanguageSlot(id, dialog_language_get());
    // The slots receive pointers into the asset, not copies, so the asset must outlive the lines.
    Relocalize_ReadQuizLines(static_cast<const uint8_t*>(asset), size, languageSlot, tags, args->lines,
                             args->lineCount);
    if (args->boxes == nullptr) {
        return;
    }
    ShowQuizSlot(args->boxes[0], args->lines[0], args->lineCount[0]);
    // Box 0 has slot 0, the question. Box 1 takes the slot named by answerOrder[0], box 2 that of
    // answerOrder[1] and so on; a box without a valid slot is left as it is.
    for (int32_t box = 1; box < kQuizBoxes; box++) {
        const int32_t slot = args->answerOrder != nullptr ? args->answerOrder[box - 1] : -1;
        if (slot >= 0 && slot < QUIZ_TEXT_SLOTS) {
            ShowQuizSlot(args->boxes[box], args->lines[slot], args->lineCount[slot]);
        }
    }
}

// A question shown after the quiz starts is already in the current language.
void NoteQuizState(void* event) {
    if (static_cast<QuizStateChangeArgs*>(event)->state == kQuizStarting) {
        // This also ends the unset state, so a language change after the start already counts at
        // the next quiz update.
        sQuizGeneration = ResourceHelpers_GetLanguageGeneration();
    }
}

RegisterInitFunc sRegisterHooks(Relocalize_RegisterHooks, {});

} // namespace

int32_t Relocalize_CountShownLines(const DialogLine* lines, int32_t count, int32_t before) {
    int32_t shown = 0;
    for (int32_t i = 0; lines != nullptr && i < std::min(before, count); i++) {
        shown += IsShownLine(lines[i]) ? 1 : 0;
    }
    return shown;
}

// With old lines shown, other, shown and index 2, one shown line has passed. In a new list other,
// shown, shown, the walk stops at index 2, directly behind the first shown line. With shown at 0
// the answer is index 0.
int32_t Relocalize_LineAfterShown(const DialogLine* lines, int32_t count, int32_t shown) {
    int32_t index = 0;
    for (int32_t passed = 0; lines != nullptr && passed < shown && index < count; index++) {
        passed += IsShownLine(lines[index]) ? 1 : 0;
    }
    return lines != nullptr ? index : count;
}

void Relocalize_ReadQuizLines(const uint8_t* asset, size_t size, int32_t languageSlot, const QuizSlotTags& tags,
                              const char* (*lines)[QUIZ_SLOT_LINES], uint8_t* lineCounts) {
    // Each language has a two-byte offset, low byte first: slot 2 reads bytes 7 and 8, and 0x34
    // 0x12 there means offset 0x1234. A negative slot falls back to the first section.
    const size_t table = kQuizSectionTable + 2 * static_cast<size_t>(std::max(languageSlot, 0));
    if (asset == nullptr || table + 2 > size) {
        return;
    }
    size_t at = static_cast<size_t>(asset[table]) | static_cast<size_t>(asset[table + 1]) << 8;
    if (at >= size) {
        return;
    }
    const uint8_t entries = asset[at++];
    for (uint8_t entry = 0; entry < entries && at + 2 <= size; entry++) {
        const uint8_t tag = asset[at];
        const size_t length = asset[at + 1];
        const char* text = reinterpret_cast<const char*>(asset + at + 2);
        // An entry that would run past the end stops the reading, and the lines found so far stay.
        // At offset 16 of a 20-byte asset, a length of 3 would need 21 bytes.
        if (at + 2 + length > size) {
            return;
        }
        at += 2 + length;
        for (int32_t k = 0; k < QUIZ_TEXT_SLOTS; k++) {
            // An empty slot has no tag and so matches no entry. Lines beyond QUIZ_SLOT_LINES are
            // dropped.
            if (tags[k] == tag && lineCounts[k] < QUIZ_SLOT_LINES) {
                lines[k][lineCounts[k]++] = text;
            }
        }
    }
}

void Relocalize_RegisterHooks() {
    Localization_Listen(PortEventIds::OnDialogUpdate, "OnDialogUpdate", RelocalizeDialog);
    Localization_Listen(PortEventIds::OnQuizUpdate, "OnQuizUpdate", RelocalizeQuiz);
    Localization_Listen(PortEventIds::OnQuizStateChange, "OnQuizStateChange", NoteQuizState);
}

int32_t Relocalize_PauseMenuNeedsRebuild(void) {
    const uint32_t generation = ResourceHelpers_GetLanguageGeneration();
    const int32_t returnToLair = CVarGetInteger(kReturnToLairCVar, 0);
    const bool changed = sPauseRecorded && (generation != sPauseGeneration || returnToLair != sPauseReturnToLair);
    // The values are recorded on every call, so a change is reported once and the caller has to
    // act on that answer.
    sPauseRecorded = true;
    sPauseGeneration = generation;
    sPauseReturnToLair = returnToLair;
    return changed ? 1 : 0;
}

void Relocalize_ReloadMenus(void) {
    // The old boxes are released before their replacements are made, and the page is set last,
    // when the new boxes exist.
    pausemenu_free_zoomboxes();
    pausemenu_create_zoomboxes();
    pausemenu_set_page(kPauseMainPage);
}
