// The save editor's world table and the changes it posts to the game thread.
#include "SaveEditor.h"

#include "Enhancements/Events/PortEvents.h"
#include "Game.h"
#include "Network/Kelsto.h"
#include "Rando/CustomObject.h"
#include "Rando/RandoItems.h"
#include "Rando/RandoPublished.h"
#include "Rando/RandoRecord.h"
#include "Rando/RandoState.h"
#include "SaveEditorTables.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/abilityprogress.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <array>

namespace {

// Looks up which collectibles belong to each world and posts the editor's changes to the game
// thread. Toggles read the current state inside the task, not at the click, so queued clicks each
// act on the result of the one before. Changing a collectible takes two steps that must stay
// paired: its own collected flag and the held count of its item. Randomizer edits go further, from
// the saved record to the state of the running game and then to its published copy, and they do
// nothing once no randomizer file is loaded.
constexpr int32_t kDoubleHealthFlag = 185;
constexpr int32_t kHealthItem = 20;
constexpr int32_t kMaxHealthItem = 21;
constexpr int32_t kTokenItem = 28;
constexpr int32_t kPieceItem = 38;
constexpr int32_t kSingleHealth = 8;
// One past the table's last token id, 115, so it cannot be part of a world's consecutive range and
// is appended separately.
constexpr int32_t kExtraToken = 116;
constexpr int32_t kExtraTokenLevel = 10;

const std::array<SaveEditorWorldRow, 12> kWorldRows = { {
    { 1, 1, 10, 1, 2, 1, 5, true },
    { 2, 11, 10, 3, 2, 6, 10, true },
    { 3, 21, 10, 5, 2, 16, 5, true },
    { 4, 31, 10, 7, 2, 21, 10, true },
    { 5, 41, 10, 9, 2, 31, 10, true },
    { 6, 51, 10, 0, 0, 81, 10, false },
    { 7, 61, 10, 11, 2, 41, 10, true },
    { 8, 71, 10, 13, 2, 91, 25, true },
    { 9, 81, 10, 15, 2, 66, 15, true },
    { 10, 91, 10, 17, 2, 51, 15, true },
    { 11, 0, 0, 19, 6, 0, 0, false },
    { 12, 0, 0, 0, 0, 0, 0, false },
} };

// The loaded randomizer file's record, null when the file was closed (or never was
// a randomizer file) by the time a task runs.
SaveBuffer* LoadedRandoRecord() {
    return Rando_IsRandomizedSlot() ? Rando_CurrentSlotRecord() : nullptr;
}

// Applies an obtained box's new value to the game by the item the check gives.
void ApplyObtained(const RandoCheckState& entry, bool obtained) {
    const int32_t id = entry.sourceSubId;
    // Kinds not listed change only in the randomizer's data.
    switch (entry.itemId) {
    case RI_EMPTY_HONEYCOMB:
        bonuspiece_set(id, obtained);
        break;
    case RI_PLINKET:
        puzzlepiece_set(id, obtained);
        // Moves the held count by one to match the flag just written. Call this only when the
        // obtained state really flipped, or the count drifts from the flags.
        gamestate_item_add_quiet(kPieceItem, obtained ? 1 : -1);
        break;
    case RI_MOLEHILL:
        ability_set(id, obtained ? 1 : 0);
        break;
    case RI_ZORBLE_TOKEN:
        tokenscore_set_collected(id, obtained);
        gamestate_item_add_quiet(kTokenItem, obtained ? 1 : -1);
        break;
    default:
        break;
    }
}

} // namespace

// The pointer refers to the constant table and stays valid for the whole run. An unknown level
// gives null.
const SaveEditorWorldRow* SaveEditor_WorldRow(int32_t level) {
    for (const SaveEditorWorldRow& row : kWorldRows) {
        if (row.level == level) {
            return &row;
        }
    }
    return nullptr;
}

std::vector<int32_t> SaveEditor_ListedWorlds() {
    std::vector<int32_t> levels;
    // The display order decides the sequence, and levels without a row are left out.
    for (const int32_t level : WorldDisplayOrder) {
        if (SaveEditor_WorldRow(level) != nullptr) {
            levels.push_back(level);
        }
    }
    return levels;
}

std::vector<int32_t> SaveEditor_TokenIds(const SaveEditorWorldRow& row) {
    std::vector<int32_t> ids;
    // Ids are consecutive: level 10 starts at 51 with 15 tokens, giving 51..65, and 116 follows
    // when the setting is on.
    for (int32_t j = 0; j < row.tokenCount; ++j) {
        ids.push_back(row.firstToken + j);
    }
    if (row.level == kExtraTokenLevel && CVarGetInteger("gEnhancements.Fixes.ZorbleTokenZWM", 0) != 0) {
        ids.push_back(kExtraToken);
    }
    return ids;
}

int32_t SaveEditor_MaxHealthLimit() {
    // The limit is 16 with the double health flag set and 8 without it.
    return flags_progress_get(kDoubleHealthFlag) ? 2 * kSingleHealth : kSingleHealth;
}

void SaveEditor_PostDoubleHealthToggle() {
    Game_PostToGameThread([] {
        if (!flags_progress_get(kDoubleHealthFlag)) {
            flags_progress_set(kDoubleHealthFlag, 1);
            return;
        }
        flags_progress_set(kDoubleHealthFlag, 0);
        // Health that no longer fits is replaced by the value of the maximum health item. A value
        // of 8 or less is left alone.
        if (gamestate_item_get(kHealthItem) > kSingleHealth) {
            gamestate_item_set(kHealthItem, gamestate_item_get(kMaxHealthItem));
        }
    });
}

void SaveEditor_PostAmmoCapacityToggle(int32_t item, int32_t baseMaximum) {
    // The flag is looked up when the task is posted, but its state is tested when the task runs.
    Game_PostToGameThread([item, baseMaximum, flag = AmmoCapacityFlag(item)] {
        if (!flags_progress_get(flag)) {
            flags_progress_set(flag, 1);
            return;
        }
        flags_progress_set(flag, 0);
        // Only an excess is cut when the larger capacity is removed: with a base of 100, 150 held
        // becomes 100 and 80 stays 80.
        if (gamestate_item_get(item) > baseMaximum) {
            gamestate_item_set(item, baseMaximum);
        }
    });
}

void SaveEditor_PostPieceToggle(int32_t piece, int32_t level) {
    Game_PostToGameThread([piece, level] {
        // Read before anything changes. Both branches write one less or one more than this value
        // after the totals refresh, so the result does not depend on what the refresh does to the
        // item.
        const int32_t count = gamestate_item_get(kPieceItem);
        if (puzzlepiece_is_collected(piece)) {
            puzzlepiece_set(piece, 0);
            gamestate_level_totals_refresh();
            gamestate_item_set(kPieceItem, count - 1);
            // Requests the current map again at the same entrance, so that the world is rebuilt
            // with the piece uncollected. Pieces of other levels need no reload.
            if (level == map_current_level()) {
                gameloop_map_change_request_keep(map_current_id(), map_current_entrance(), 1);
            }
            return;
        }
        puzzlepiece_set(piece, 1);
        // A piece standing in the loaded map is removed, as it now counts as collected and must
        // not be picked up again. There may be no such actor.
        if (ActorMarker* marker = actor_find_marker_by_piece_id(piece); marker != nullptr) {
            actor_remove(marker);
        }
        // Without a client nothing is sent. Only collecting is reported; the branch that takes a
        // piece away sends no packet.
        if (Kelsto* client = Kelsto_GetInstance(); client != nullptr) {
            client->SendPacket_CollectItem(0, piece);
        }
        gamestate_level_totals_refresh();
        gamestate_item_set(kPieceItem, count + 1);
    });
}

void SaveEditor_PostTokenToggle(int32_t token) {
    Game_PostToGameThread([token] {
        // Count and flag are both read before either is written. With 12 held, a collected token
        // leaves 11 and an uncollected one makes 13.
        const int32_t held = gamestate_item_get(kTokenItem);
        const bool collected = tokenscore_is_collected(token);
        tokenscore_set_collected(token, !collected);
        gamestate_item_set(kTokenItem, collected ? held - 1 : held + 1);
    });
}

void SaveEditor_PostCheckUpdate(int32_t checkId, SaveEditorCheckToggles toggles) {
    Game_PostToGameThread([checkId, toggles] {
        SaveBuffer* record = LoadedRandoRecord();
        if (record == nullptr) {
            return;
        }
        RandoCheckState entry = RandoRecord_GetCheck(*record, checkId);
        // The toggles say which fields to flip, not their new values: true inverts a field and
        // false keeps it, whatever the record holds by now.
        entry.shuffled ^= toggles.shuffled;
        entry.obtained ^= toggles.obtained;
        entry.skipped ^= toggles.skipped;
        RandoRecord_SetCheck(*record, checkId, entry);
        if (entry.obtained) {
            CustomObject_Collect(checkId, false);
        }
        // Mirrors the record into the running game's state, where the first entry with this id is
        // the one updated. It has to happen before publishing, or the published copy would show
        // the old values.
        for (RandoCheckState& state : Rando_RunState()) {
            if (state.checkId == checkId) {
                state.shuffled = entry.shuffled;
                state.obtained = entry.obtained;
                state.skipped = entry.skipped;
                break;
            }
        }
        Rando_PublishRunState();
        // Guarded by the toggle, since ApplyObtained shifts the held counts by one on each call.
        if (toggles.obtained) {
            ApplyObtained(entry, entry.obtained);
        }
    });
}

void SaveEditor_PostInfFlagToggle(int32_t flag) {
    Game_PostToGameThread([flag] {
        const SaveBuffer* record = LoadedRandoRecord();
        if (record == nullptr) {
            return;
        }
        // The new value is sent as an event and the record is only read here. It is the opposite
        // of the stored one: 0 asks for 1, anything else for 0.
        RandoInfFlagArgs args {};
        args.handled = false;
        args.flag = flag;
        args.value = RandoRecord_GetFlag(*record, flag) == 0 ? 1 : 0;
        EventSystemCallEvent(PortEventIds::SetRandoInfFlag, &args, __FILE__, __LINE__, PORT_EVENT_HERE);
    });
}
