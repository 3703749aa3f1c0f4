// The slot being played and the summary of the selected slot: its game number, play
// time, pieces and notes, in the text language of the game.
#include "core2/gc/fileselect.h"
#include "core2/gc/gameselect_internal.h"

#include "core2/dialog/binload.h"
#include "core2/state/gamefile.h"
#include "core2/state/gamestate.h"
#include "core2/gc/pausemenu.h"
#include "core2/gc/zoombox.h"
#include "core2/hud/plinketscore.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"

#include <cstdio>
#include <string>

// Holds the screen's shared state and fills it for one slot at a time. Entering a slot resets the
// game state, loads the save if there is one, builds two text lines from the loaded values and
// shows them in the info box, raising events between these steps. The info lines therefore
// describe the slot entered last, while the prompt texts come straight from the language table.
GameSelectState gGameSelect;

namespace {

constexpr const char* kSource = "src/core2/gameSelect";
constexpr int32_t kLanguages = 3;
constexpr int32_t kLairLevel = 6;
// The slots as the player knows them: the screen shows slots 0, 1, 2 as these games.
constexpr int32_t kGameNumbers[GAMESELECT_SLOTS] = { 1, 3, 2 };

// Texts by language; the missing ones come from the port's localisation.
struct LanguageTexts {
    // The first three texts are null for languages 1 and 2, so callers of fileselect_prompt_line
    // and fileselect_erase_question must be ready for null.
    const char* promptLine1;
    const char* promptLine2;
    const char* eraseQuestion;
    // From here on the fragments bring their own spaces and punctuation, because BuildLines joins
    // them as they are.
    const char* game;
    const char* time;
    const char* pieces;
    const char* piecesPlural;
    const char* notes;
    const char* notesPlural;
    const char* empty;
};

constexpr LanguageTexts kTexts[kLanguages] = {
    { "USE THE CONTROL STICK TO SELECT A GAME.", "PRESS A TO PLAY THE GAME OR Z TO ERASE IT!",
      "ARE YOU SURE? PRESS A TO CONFIRM, OR B TO CANCEL.", "GAME ", ": TIME ", " JIGSAW", "S", " NOTE", "S",
      ": EMPTY" },
    { nullptr, nullptr, nullptr, "FICHIER ", ": TEMPS ", " PIcCE", "S", " NOTE", "S", ": VIDE" },
    { nullptr, nullptr, nullptr, "SPIEL ", ": ZEIT ", " PUZZLETEIL", "E", " NOTE", "N", ": LEER" },
};

const LanguageTexts& Texts() {
    const int32_t language = dialog_language_get();
    return kTexts[language >= 0 && language < kLanguages ? language : 0];
}

bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < GAMESELECT_SLOTS;
}

// Only 1 is singular: 0 gives "0 JIGSAWS", 1 gives "1 JIGSAW".
std::string Counted(int32_t count, const char* word, const char* plural) {
    return std::to_string(count) + word + (count == 1 ? "" : plural);
}

// Needs a valid slot, used as an index unchecked, and a game state that already holds this slot's
// save. An empty slot 1 gives "GAME 3: EMPTY" and a blank second line.
void BuildLines(int32_t slot, bool used) {
    const LanguageTexts& texts = Texts();
    std::string line1 = texts.game + std::to_string(kGameNumbers[slot]);
    std::string line2;
    if (used) {
        char time[24];
        pausemenu_format_time(gamestate_total_time(), time, sizeof(time));
        line1 += std::string(texts.time) + time + ",";
        line2 = Counted(puzzlepiece_total(), texts.pieces, texts.piecesPlural) + ", " +
                Counted(gamestate_level_scores_total(), texts.notes, texts.notesPlural) + ".";
    } else {
        line1 += texts.empty;
    }
    // Longer text is cut to 63 bytes plus the terminator.
    std::snprintf(gGameSelect.infoLines[0], GAMESELECT_LINE_SIZE, "%s", line1.c_str());
    std::snprintf(gGameSelect.infoLines[1], GAMESELECT_LINE_SIZE, "%s", line2.c_str());
}

template <typename Args>
void Raise(EventID id, Args* args, int32_t line) {
    // The string lives until this call returns, so a handler that keeps the location has to copy
    // it. The line is a label chosen by the caller.
    const std::string location = std::string(kSource) + ":" + std::to_string(line);
    EventSystemCallEvent(id, args, kSource, line, location.c_str());
}

} // namespace

int32_t fileselect_state_get(void) {
    return gGameSelect.currentSlot;
}

// Only records the slot: unlike fileselect_enter it neither checks the range nor loads anything.
void fileselect_state_set(int32_t slot) {
    gGameSelect.currentSlot = slot;
}

void fileselect_state_clear(void) {
    gGameSelect.currentSlot = -1;
}

void fileselect_screen_free(void) {
    // Nothing to free: the screen's boxes belong to the game-select actors, which free them.
}

bool gameselect_any_slot_flag(void) {
    for (uint8_t played : gGameSelect.lairPlayed) {
        if (played != 0) {
            return true;
        }
    }
    return false;
}

// Checks the index itself, without the fallback of Texts: language 3 gives null, not the texts of
// row 0.
const char* fileselect_prompt_line(int32_t line, int32_t languageIndex) {
    if (languageIndex < 0 || languageIndex >= kLanguages) {
        return nullptr;
    }
    const LanguageTexts& texts = kTexts[languageIndex];
    return line == 0 ? texts.promptLine1 : line == 1 ? texts.promptLine2 : nullptr;
}

const char* fileselect_erase_question(void) {
    return Texts().eraseQuestion;
}

struct ZoomBox* fileselect_prompt_box(void) {
    return gGameSelect.promptBox;
}

const char* fileselect_info_line(int32_t line) {
    return line == 0 || line == 1 ? gGameSelect.infoLines[line] : nullptr;
}

void fileselect_enter(int32_t slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    // Comes before the load, so nothing from the slot entered before remains when this one is
    // unused.
    gamestate_new_game_reset();
    gGameSelect.currentSlot = slot;
    PortEventArgs loading = {};
    Raise(PortEventIds::OnLoadFileSelect, &loading, 219);

    const bool used = fileselect_slot_used(slot);
    if (used) {
        fileselect_slot_load(slot);
    }
    // Reads the loaded save, so it has to follow fileselect_slot_load; an unused slot stores 0.
    gGameSelect.lairPlayed[slot] = used && gamestate_level_time_get(kLairLevel) != 0;
    BuildLines(slot, used);
    // Listeners get the shared buffers before the box is given them; the args are not read back.
    FileSelectInfoBuildArgs build = { false, slot, gGameSelect.infoLines[0], gGameSelect.infoLines[1] };
    Raise(PortEventIds::OnFileSelectInfoBuild, &build, 278);

    // Without a box the lines are still built and the events still raised.
    if (ZoomBox* box = gGameSelect.infoBox) {
        const char* lines[2] = { gGameSelect.infoLines[0], gGameSelect.infoLines[1] };
        zoombox_reset(box);
        zoombox_set_lines(box, 2, lines);
        zoombox_request_show(box);
        zoombox_cancel_hide(box);
    }
    FileSelectPortraitArgs portrait = { false, slot, gGameSelect.infoBox };
    Raise(PortEventIds::OnFileSelectPortrait, &portrait, 285);
}
