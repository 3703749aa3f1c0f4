// Dialogs opened by the player's approach, and the words that remember which were shown.
#include "port/Romhack/Shared/ProximityDialogs.h"

#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "port/Enhancements/GameServices.h"
#include "port/Romhack/Shared/HackListen.h"

#include <array>

namespace {

constexpr int32_t kPlayMode = 3;

std::array<uint16_t, PROXIMITY_SHOWN_WORDS> sShown {};
const ProximityDialogMap* sMaps = nullptr;
int32_t sMapCount = 0;
ListenerID sFrameListener = LISTENER_ID_NONE;

bool ValidWord(int32_t index) {
    return index >= 0 && index < PROXIMITY_SHOWN_WORDS;
}

// A mask of 0 hands the question to the token, so clearing the shown words does not bring such a
// spec back.
bool Shown(const ProximityDialogSpec& spec) {
    return spec.shownMask != 0 ? ProximityDialogs_IsShown(spec.shownWord, spec.shownMask)
                               : tokenscore_is_collected(spec.token);
}

// Judged anew on each check and not stored, so a spec held back by a flag can still open later,
// once the flag changes.
bool Excluded(const ProximityDialogSpec& spec) {
    const GameServices* game = GameServices_Get();
    return (spec.piece > 0 && puzzlepiece_is_collected(spec.piece)) ||
           (spec.requiredFlag > 0 && game->flagGet(GAME_FLAG_PROGRESS, spec.requiredFlag) == 0) ||
           (spec.forbiddenFlag > 0 && game->flagGet(GAME_FLAG_PROGRESS, spec.forbiddenFlag) != 0);
}

float DistanceSquared(const ProximityDialogSpec& spec, const Vec3f& player) {
    const float dx = spec.x - player.x;
    const float dy = spec.y - player.y;
    const float dz = spec.z - player.z;
    return dx * dx + dy * dy + dz * dz;
}

void OnFrame(void*) {
    ProximityDialogs_Update(sMaps, sMapCount);
}

} // namespace

void ProximityDialogs_Register(const ProximityDialogMap* maps, int32_t count) {
    sMaps = maps;
    sMapCount = maps != nullptr && count > 0 ? count : 0;
    // With no maps the listener is not switched on; one left from an earlier registration then
    // finds no entry to check.
    if (sMapCount > 0) {
        HackListen_On(&sFrameListener, PortEventIds::GameFrameUpdate, OnFrame, HACK_LISTENER_PRIORITY);
    }
}

void ProximityDialogs_Update(const ProximityDialogMap* maps, int32_t count) {
    const GameServices* game = GameServices_Get();
    if (maps == nullptr || game->gameMode() != kPlayMode || dialog_is_open()) {
        return;
    }
    const int32_t map = game->currentMap();
    const ProximityDialogMap* entry = nullptr;
    // The first entry for the map ends the search, so a second entry for the same map is not
    // reached.
    for (int32_t i = 0; i < count && entry == nullptr; i++) {
        entry = maps[i].map == map ? &maps[i] : nullptr;
    }
    if (entry == nullptr || (entry->condition != nullptr && !entry->condition())) {
        return;
    }
    Vec3f player;
    game->playerPosition(&player);
    for (int32_t i = 0; i < entry->count; i++) {
        const ProximityDialogSpec& spec = entry->specs[i];
        // Skipped specs let the loop go on, while one out of range ends it. The list's order is
        // therefore the order of showing: a second dialog within reach waits until the first was
        // shown or is excluded.
        if (Shown(spec) || Excluded(spec)) {
            continue;
        }
        // Squares spare the root. With a radius of 100 a distance of 99 opens the dialog and 100
        // does not; the negated test also counts a NaN distance as out of range.
        if (!(DistanceSquared(spec, player) < spec.radius * spec.radius)) {
            return;
        }
        dialog_start(spec.textId, spec.dialogFlags | DIALOG_B_CLOSES, spec.dialogPosition, nullptr, nullptr, nullptr);
        // Marked as soon as the dialog starts, or the spec would start again once it closes. A
        // mask of 0 changes no bit here.
        if (ValidWord(spec.shownWord)) {
            sShown[spec.shownWord] |= spec.shownMask;
        }
        if (spec.token >= 0) {
            tokenscore_set_collected(spec.token, true);
        }
    }
}

void ProximityDialogs_ClearShown(int32_t index, int32_t mask) {
    if (ValidWord(index)) {
        sShown[index] &= static_cast<uint16_t>(~mask);
    }
}

bool ProximityDialogs_IsShown(int32_t index, int32_t mask) {
    return ValidWord(index) && (sShown[index] & mask) != 0;
}

// The frame listener stays registered; without maps its update returns at once.
void ProximityDialogs_Forget(void) {
    sShown.fill(0);
    sMaps = nullptr;
    sMapCount = 0;
}
