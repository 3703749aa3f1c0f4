// The code words of the letter floor: after the prefix word, a list of fifty words whose
// effects open doors and worlds, complete pictures, give items, warp, or unlock hidden
// items. Codes from the penalty ranges count against the game file: the third asks
// whether to go on, and only a yes from the player erases the file.
#include "core2/jqc/letterfloor.h"
#include "core2/jqc/letterfloor_internal.h"

#include "core1/sfxplayer.h"
#include "core1/stopnjubb.h"
#include "core2/gc/dialog.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/pendingwarp.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/zv/playermodule.h"

#include <iterator>

namespace {

using letterfloor::State;

constexpr int32_t kPrefix = 0;
constexpr int32_t kFlagEffects = 20;
constexpr int32_t kCheatEntered = 101;
constexpr int32_t kPenaltyFlag = 253;
constexpr int32_t kPenaltyBits = 2;
constexpr int32_t kPenaltyFull = 3;
constexpr int32_t kPenaltyWarning = 4030;
constexpr int32_t kPenaltyQuestion = 3640;
constexpr int32_t kPenaltyTaken = 4031;
constexpr int32_t kCodeDialogFlags = DIALOG_QUEUE | DIALOG_HOLD_PLAYER;
constexpr int32_t kCodeSound = 43;

struct Range {
    int32_t first;
    int32_t last;
};
constexpr Range kPenaltyRanges[] = { { 122, 127 }, { 128, 134 }, { 145, 167 } };

struct Warp {
    int32_t map;
    int32_t entrance;
    int32_t kind;
};
// Effects 1 to 7.
constexpr Warp kWarps[] = {
    { 97, 131, 27 }, { 63, 132, 28 }, { 44, 133, 29 }, { 18, 134, 30 },
    { 7, 135, 31 },  { 29, 136, 32 }, { 127, 137, 33 },
};
constexpr float kWarpDelay = 1.0f;
constexpr int32_t kWarpReturnEntrance = 99;

struct Picture {
    int32_t first;
    uint32_t value;
    int32_t count;
};
// Effects 128 to 134 (world pictures completed), each with its progress flag 51 on.
constexpr int32_t kFirstPictureEffect = 128;
constexpr Picture kPictures[] = {
    { 96, 5, 3 }, { 99, 7, 3 }, { 102, 8, 4 }, { 106, 9, 4 }, { 110, 10, 4 }, { 114, 12, 4 }, { 118, 15, 4 },
};
constexpr int32_t kPictureDoneFlag = 51;

bool InPenaltyRange(int32_t effect) {
    for (const Range& range : kPenaltyRanges) {
        if (effect >= range.first && effect <= range.last) {
            return true;
        }
    }
    return false;
}

void SetPenalty(int32_t count) {
    flags_progress_write_bits(kPenaltyFlag, static_cast<uint32_t>(count), kPenaltyBits);
}

uint8_t NextLetter(const letterfloor::CodeEntry& entry) {
    return static_cast<uint8_t>(entry.word[entry.position]);
}

// A completed entry, by its effect; true (the letter was used).
bool Completed(int32_t entry) {
    const int32_t effect = State().codes[entry].effect;
    if (effect == 0) {
        return true;
    }
    if (effect >= kFlagEffects && flags_global_get(effect - kFlagEffects)) {
        cheat_entry_reset_matcher();
        return true;
    }
    if (effect < kFlagEffects || !InPenaltyRange(effect)) {
        cheat_entry_apply(entry);
        return true;
    }
    switch (cheat_entry_penalty_count()) {
        case 0:
            SetPenalty(1);
            cheat_entry_apply(entry);
            break;
        case 1:
            SetPenalty(2);
            cheat_entry_apply(entry);
            dialog_start(kPenaltyWarning, kCodeDialogFlags, nullptr, nullptr, nullptr, nullptr);
            break;
        default:
            State().pendingEntry = entry;
            if (!dialog_start(kPenaltyQuestion, kCodeDialogFlags, nullptr, nullptr, cheat_entry_penalty_answer,
                              nullptr)) {
                // A question that cannot be asked is a no.
                State().pendingEntry = 0;
                cheat_entry_reset_matcher();
            }
            break;
    }
    return true;
}

bool MatchIdle(uint8_t letter) {
    letterfloor::CodeEntry& prefix = State().codes[kPrefix];
    if (!letterfloor::PrefixDone()) {
        if (NextLetter(prefix) != letter) {
            State().codeState = LETTER_CODE_FAILED;
            return false;
        }
        sfx_play_id_pitch(kCodeSound, rand_range(0.6f, 0.7f));
        prefix.position++;
        return true;
    }
    bool advanced = false;
    for (int32_t n = kPrefix + 1; n < LETTER_FLOOR_CODES; n++) {
        letterfloor::CodeEntry& entry = State().codes[n];
        if (NextLetter(entry) == letter) {
            entry.position++;
            advanced = true;
        }
    }
    State().codeState = advanced ? LETTER_CODE_MATCHING : LETTER_CODE_FAILED;
    return advanced;
}

bool MatchStarted(uint8_t letter) {
    bool advanced = false;
    for (int32_t n = kPrefix + 1; n < LETTER_FLOOR_CODES; n++) {
        letterfloor::CodeEntry& entry = State().codes[n];
        if (entry.position == 0) {
            continue;
        }
        if (NextLetter(entry) != letter) {
            entry.position = 0;
            continue;
        }
        entry.position++;
        advanced = true;
        if (NextLetter(entry) == 0) {
            return Completed(n);
        }
    }
    if (!advanced) {
        State().codeState = LETTER_CODE_FAILED;
    }
    return advanced;
}

} // namespace

bool letterfloor::PrefixDone() {
    const CodeEntry& prefix = State().codes[kPrefix];
    return prefix.word[0] != 0 && NextLetter(prefix) == 0;
}

void letterfloor::BindCodes(Floor& floor) {
    for (int32_t n = 0; n < LETTER_FLOOR_CODES; n++) {
        // Entries 1 to 7 warp; 8 to 24 carry effects 122 to 138, 25 to 50 effects 145
        // to 170.
        const int32_t effect = n == kPrefix ? 0 : n <= 7 ? n : n <= 24 ? n + 114 : n + 120;
        floor.codes[n] = { floor.text.codeWords[n], 0, static_cast<uint8_t>(effect) };
    }
}

int32_t cheat_entry_penalty_count(void) {
    return static_cast<int32_t>(flags_progress_read_bits(kPenaltyFlag, kPenaltyBits));
}

int32_t cheat_entry_code_state(void) {
    return State().codeState;
}

void cheat_entry_reset_matcher(void) {
    for (letterfloor::CodeEntry& entry : State().codes) {
        entry.position = 0;
    }
    State().codeState = LETTER_CODE_IDLE;
}

bool cheat_entry_match_code(uint8_t letter) {
    if (letter == 0 || State().codeState == LETTER_CODE_FAILED || cheat_entry_penalty_count() == kPenaltyFull ||
        State().pendingEntry != 0) {
        return false;
    }
    return State().codeState == LETTER_CODE_IDLE ? MatchIdle(letter) : MatchStarted(letter);
}

void cheat_entry_apply(int32_t entry) {
    if (entry <= kPrefix || entry >= LETTER_FLOOR_CODES) {
        return;
    }
    const int32_t effect = State().codes[entry].effect;
    secretitem_set_and_store(effect, 1, 1);
    if (effect >= 1 && effect <= static_cast<int32_t>(std::size(kWarps))) {
        const Warp& warp = kWarps[effect - 1];
        warp_request(kWarpDelay, warp.map, warp.entrance, warp.kind, kWarpReturnEntrance, 0);
        player_pose_snapshot();
    }
    if (effect >= kFlagEffects) {
        sfx_play_id_pitch(kCodeSound, 1.5f);
        flags_global_set(kCheatEntered, 1);
        flags_global_set(effect - kFlagEffects, 1);
    }
    const int32_t picture = effect - kFirstPictureEffect;
    if (picture >= 0 && picture < static_cast<int32_t>(std::size(kPictures)) &&
        flags_global_get(effect - kFlagEffects)) {
        const Picture& bits = kPictures[picture];
        flags_progress_write_bits(bits.first, bits.value, bits.count);
        flags_progress_set(kPictureDoneFlag + picture, 1);
    }
    switch (effect) {
        case 168:
            gamestate_item_set(21, 8);
            break;
        case 139:
            gamestate_item_set(20, gamestate_item_get(21));
            break;
        case 169:
            gamestate_item_set(28, 99);
            break;
        case 149:
            flags_progress_set(83, 1);
            flags_progress_set(84, 1);
            break;
        default:
            break;
    }
    cheat_entry_reset_matcher();
}

void cheat_entry_penalty_answer(ActorMarker*, int32_t, int8_t answer) {
    const int32_t entry = State().pendingEntry;
    State().pendingEntry = 0;
    // Only the player's own yes to the pending question goes on: a demo's boxes answer by
    // themselves.
    if (entry == 0 || answer != 1 || cheat_entry_penalty_count() != kPenaltyFull - 1 || gameloop_mode_is_special()) {
        cheat_entry_reset_matcher();
        return;
    }
    SetPenalty(kPenaltyFull);
    cheat_entry_apply(entry);
    dialog_start(kPenaltyTaken, kCodeDialogFlags, nullptr, nullptr, nullptr, nullptr);
    const int32_t slot = fileselect_state_get();
    fileselect_slot_erase_file(slot);
    fileselect_state_set(-1);
}
