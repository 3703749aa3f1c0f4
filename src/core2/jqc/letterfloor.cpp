// The sandcastle's letter floor: the level hooks of the beach world's maps, the tiles
// under the player and the floor words (the puzzle word with its countdown and rising
// floor, the refill, bonus and no-bonus words). The code words are in
// letterfloor_codes.cpp.
#include "core2/jqc/letterfloor.h"
#include "core2/jqc/letterfloor_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/ch/shared_actors.h"
#include "core2/gc/dialoghint.h"
#include "core2/gc/fileselect.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/world_actors.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/world/collision_mesh.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zv/playerquery.h"

#include <algorithm>
#include <cstring>

namespace {

using letterfloor::kBoardGame;

constexpr int32_t kBeachMap = 7;
constexpr int32_t kSandcastleMap = 10;
constexpr int32_t kRiseMesh = 60;
constexpr int32_t kRaisedPiece = 16;

// Global flags.
constexpr int32_t kBoardRun = 3;
constexpr int32_t kBoardWon = 5;
constexpr int32_t kNoBonus = 120;
constexpr int32_t kFirstBonus = 151;
constexpr int32_t kBonusHint = 194;
constexpr int32_t kLastBonusHint = 197;
// Progress flags.
constexpr int32_t kFirstRefillUnlocked = 173;
constexpr int32_t kRefillHintBase = 189;
constexpr int32_t kFloorRaised = 250;
// Level and map flags.
constexpr int32_t kCastleEntered = 2;
constexpr int32_t kCastleLeaving = 5;
constexpr int32_t kSolvedMapFlag = 1;

constexpr int32_t kCountdownItem = 0;
constexpr int32_t kCountdownShownItem = 6;
constexpr int32_t kCountdownFrames = 5999;
constexpr int32_t kBoardCountdownFrames = 2999;
constexpr int32_t kOutOfTimeInterrupt = 15;
constexpr float kRiseSeconds = 4.0f;
constexpr float kSettleSeconds = 0.5f;

constexpr int32_t kLetterTrack = 43;
constexpr int32_t kWrongTrack = 44;
constexpr int32_t kWordTrack = 45;

enum TimerMode { kTimerNone = 0, kTimerRunning = 1, kTimerEnded = 2 };

// Words 1 to 3: the item each fills, with the jingle its counter ticks to.
struct Refill {
    int32_t item;
    int32_t tickJingle;
};
constexpr Refill kRefills[] = { { 13, 12 }, { 15, 11 }, { 16, 20 } };

struct FloorWord {
    const char* text;
    int16_t mask;
    int16_t progress;
};

struct Board {
    ShedTile tiles[LETTER_FLOOR_TILES];
    FloorWord words[LETTER_FLOOR_WORDS];
    ModelMeshInstance* tileModel;
    ModelMeshInstance* riseModel;
    int32_t puzzleState;
    int32_t timerMode;
    float riseTimer;
    uint8_t riseSound;
    uint8_t doneSound;
    // The tile the player stands on, counted once until he leaves it; -1 for none.
    int32_t standingOn;
};
Board sBoard = {};

bool BoardGame() {
    return flags_global_get(kBoardGame);
}

void StartCountdown(int32_t frames) {
    gamestate_item_set(kCountdownItem, frames);
    gamestate_item_set(kCountdownShownItem, 1);
    sBoard.timerMode = kTimerRunning;
}

void EndCountdown() {
    if (sBoard.timerMode == kTimerRunning) {
        gamestate_item_set(kCountdownShownItem, 0);
    }
    sBoard.timerMode = kTimerEnded;
}

uint8_t NewSoundSlot(int32_t sound, float pitch, int32_t volume) {
    const uint8_t slot = sfx_slot_alloc();
    if (slot != 0) {
        sfx_slot_set_sound(slot, sound);
        sfx_slot_set_pitch(slot, pitch);
        sfx_slot_set_mode(slot, 3);
        sfx_slot_set_volume(slot, volume);
    }
    return slot;
}

void ReleaseSoundSlot(uint8_t& slot) {
    if (slot != 0) {
        sfx_slot_release(slot);
        slot = 0;
    }
}

int32_t Availability() {
    int32_t bits = sBoard.puzzleState == LETTER_PUZZLE_UNSOLVED ? 1 : 0;
    if (BoardGame()) {
        return bits;
    }
    for (int32_t n = 0; n < 3; n++) {
        bits |= flags_progress_get(kFirstRefillUnlocked + n) ? 1 << (1 + n) : 0;
    }
    for (int32_t n = 0; n < BONUS_PUZZLE_COUNT; n++) {
        bits |= bonus_completed[n] != 0 ? 1 << (4 + n) : 0;
    }
    bits |= flags_global_get(kNoBonus) ? 1 << 11 : 0;
    return bits;
}

void BonusChosen(const FloorWord& word, int32_t n) {
    dialog_hint_global(kBonusHint);
    if (n == 10) {
        dialog_hint_global_flags14(kLastBonusHint);
    }
    flags_global_set(kNoBonus, 0);
    for (int32_t bonus = 0; bonus < BONUS_PUZZLE_COUNT; bonus++) {
        const bool on = (word.mask & (1 << (4 + bonus))) != 0;
        flags_global_set(kFirstBonus + bonus, on ? 1 : 0);
        if (on) {
            flags_global_set(kNoBonus, 1);
        }
    }
}

void WordSpelled(const FloorWord& word, int32_t n) {
    music_track_play(kWordTrack, 32000);
    if (BoardGame()) {
        gamestate_item_set(kCountdownShownItem, 0);
        flags_global_set(kBoardRun, 0);
        flags_global_set(kBoardWon, 1);
        sBoard.timerMode = kTimerEnded;
        return;
    }
    if (n == 0) {
        sBoard.puzzleState = LETTER_PUZZLE_RISING;
        sBoard.riseTimer = 0.0f;
        flags_map_set(kSolvedMapFlag, 1);
        flags_progress_set(kFloorRaised, 1);
        if (sBoard.riseSound != 0) {
            sfx_slot_play(sBoard.riseSound);
        }
        EndCountdown();
        return;
    }
    if (n <= 3) {
        const Refill& refill = kRefills[n - 1];
        dialog_hint_progress(kRefillHintBase + n);
        hud_counter_set_tick_jingle(refill.item, refill.tickJingle);
        gamestate_item_fill(refill.item);
        return;
    }
    BonusChosen(word, n);
}

void Highlight(ShedTile& tile, int32_t n) {
    if (n == 0) {
        tile.state = LETTER_TILE_LIGHTING;
        tile.timer = 0.0f;
        return;
    }
    EndCountdown();
    if (tile.state != LETTER_TILE_LIGHTING) {
        tile.state = LETTER_TILE_HIGHLIGHTED;
        tile.timer = 0.0f;
    }
}

// The player stepped onto tile n; the first letter of an unsolved floor starts its
// countdown.
void Stepped(int32_t n) {
    cheat_entry_letter(n);
    if (sBoard.puzzleState == LETTER_PUZZLE_UNSOLVED && sBoard.timerMode == kTimerNone && !BoardGame()) {
        StartCountdown(kCountdownFrames);
    }
}

int32_t TileOfMesh(int32_t meshId) {
    for (int32_t n = 0; n < LETTER_FLOOR_TILES; n++) {
        if (sBoard.tiles[n].meshId == meshId) {
            return n;
        }
    }
    return -1;
}

// A stamp takes the tile under it on the frames its slam reaches the floor (the ground
// probe finds the floor while the player still moves down).
void TilesUnderPlayer() {
    const bool open = flags_level_get(kCastleEntered) || flags_global_get(kBoardRun);
    if (!open || player_attack_kind(nullptr) != 1 || !player_in_water_sinking()) {
        sBoard.standingOn = -1;
        return;
    }
    Vec3f at;
    player_pos_get(&at);
    const int32_t mesh = model_mesh_find_at_point(sBoard.tileModel, &at);
    const int32_t n = mesh != 0 ? TileOfMesh(mesh) : -1;
    if (n < 0 || n == sBoard.standingOn) {
        sBoard.standingOn = n;
        return;
    }
    sBoard.standingOn = n;
    if (sBoard.puzzleState == LETTER_PUZZLE_UNSOLVED && sBoard.tiles[n].state != LETTER_TILE_IDLE) {
        return;
    }
    Stepped(n);
}

void AnimateTiles(float dt) {
    for (ShedTile& tile : sBoard.tiles) {
        tile.timer += dt;
        switch (tile.state) {
            case LETTER_TILE_FLASHING:
                model_mesh_vertex_foreach(sBoard.tileModel, tile.meshId, overlay3_shed_tile_flash_step, &tile);
                break;
            case LETTER_TILE_LIGHTING:
                model_mesh_vertex_foreach(sBoard.tileModel, tile.meshId, overlay3_shed_tile_glow_step, &tile);
                break;
            case LETTER_TILE_HIGHLIGHTED:
                model_mesh_vertex_foreach(sBoard.tileModel, tile.meshId, cheat_entry_tile_settle, &tile);
                break;
            default:
                break;
        }
    }
}

void Countdown() {
    if (sBoard.timerMode == kTimerNone && BoardGame() && flags_global_get(kBoardRun)) {
        StartCountdown(kBoardCountdownFrames);
        return;
    }
    if (sBoard.timerMode != kTimerRunning || gamestate_item_get(kCountdownItem) > 0) {
        return;
    }
    gamestate_item_set(kCountdownShownItem, 0);
    sBoard.timerMode = kTimerEnded;
    if (BoardGame()) {
        flags_global_set(kBoardRun, 0);
        flags_global_set(kBoardWon, 0);
    } else {
        player_interrupt(kOutOfTimeInterrupt);
    }
}

void Rise(float dt) {
    sBoard.riseTimer += dt;
    if (sBoard.riseModel != nullptr) {
        model_mesh_vertex_foreach(sBoard.riseModel, kRiseMesh, cheat_entry_raise_step, nullptr);
    }
    if (sBoard.riseTimer > kRiseSeconds) {
        sBoard.puzzleState = LETTER_PUZZLE_SOLVED;
        if (sBoard.doneSound != 0) {
            sfx_slot_play(sBoard.doneSound);
        }
        if (sBoard.riseSound != 0) {
            sfx_slot_stop(sBoard.riseSound);
        }
    }
}

void EnvAnimation(int32_t object, int32_t height, float seconds) {
    if (EnvAnimated* animated = envobj_find_animated(object)) {
        envobj_anim_start(animated, height, seconds);
    }
}

void ReturnToBeach() {
    gameloop_map_change_request(kBeachMap, 1, 0);
}

// Leaving the castle (level flag 5): the door closes behind the player and he is taken
// back to the beach.
void LeaveCastle() {
    EnvAnimation(305, -500, 10.0f);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(0.0f, 1);
    delay_camera_reset(2.0f);
    delay_player_control(2.0f, PLAYER_CONTROL_POP_LOCK);
    music_map_suspend_location();
    delay_call(2.0f, ReturnToBeach);
}

void ResetFloor() {
    letterfloor::Floor& floor = letterfloor::State();
    for (int32_t n = 0; n < LETTER_FLOOR_TILES; n++) {
        sBoard.tiles[n] = { static_cast<int16_t>(2 * n + 2), floor.text.tileLetters[n], LETTER_TILE_IDLE, 0.0f };
    }
    const char* puzzleWord = floor.text.puzzleWords[BoardGame() ? 1 : 0];
    sBoard.words[0] = { puzzleWord, 1, 0 };
    for (int32_t n = 1; n < LETTER_FLOOR_WORDS; n++) {
        sBoard.words[n] = { floor.text.floorWords[n - 1], static_cast<int16_t>(1 << n), 0 };
    }
    letterfloor::BindCodes(floor);
    floor.pendingEntry = 0;
    cheat_entry_reset_matcher();
}

void SettleChannel(uint8_t own, float f, uint8_t& out) {
    out = static_cast<uint8_t>(std::clamp((own - 255.0f) * f + 255.0f, 0.0f, 255.0f));
}

} // namespace

letterfloor::Floor& letterfloor::State() {
    static Floor sFloor = {};
    // The code entries point into the floor's own text, so they are bound in place.
    static const bool sBound = [] {
        sFloor.text = *cheat_entry_default_text();
        BindCodes(sFloor);
        return true;
    }();
    (void)sBound;
    return sFloor;
}

void cheat_entry_text_set(const LetterFloorText* text) {
    letterfloor::Floor& floor = letterfloor::State();
    floor.text = text != nullptr ? *text : *cheat_entry_default_text();
    // Every stored word keeps its terminating 0, whatever the copy held.
    for (auto& word : floor.text.puzzleWords) {
        word[LETTER_FLOOR_WORD_MAX] = 0;
    }
    for (auto& word : floor.text.floorWords) {
        word[LETTER_FLOOR_WORD_MAX] = 0;
    }
    for (auto& word : floor.text.codeWords) {
        word[LETTER_FLOOR_WORD_MAX] = 0;
    }
    ResetFloor();
}

bool cheat_entry_is_active(void) {
    return sBoard.puzzleState > 1;
}

int32_t cheat_entry_puzzle_state(void) {
    return sBoard.puzzleState;
}

const ShedTile* cheat_entry_tile(int32_t tile) {
    return tile >= 0 && tile < LETTER_FLOOR_TILES ? &sBoard.tiles[tile] : nullptr;
}

void cheat_entry_init(void) {
    const int32_t map = map_current_id();
    if (map == kBeachMap && flags_level_get(kCastleEntered)) {
        EnvAnimation(300, -600, 0.0f);
    }
    sBoard.tileModel = nullptr;
    sBoard.riseModel = nullptr;
    sBoard.standingOn = -1;
    if (map != kSandcastleMap) {
        return;
    }
    if (flags_level_get(kCastleLeaving)) {
        LeaveCastle();
    } else {
        const bool castleDoor = flags_level_get(kCastleEntered) || BoardGame();
        EnvAnimation(castleDoor ? 305 : 300, -500, 0.0f);
    }
    sBoard.tileModel = static_cast<ModelMeshInstance*>(mapmodel_effects_get(0));
    sBoard.riseModel = static_cast<ModelMeshInstance*>(mapmodel_effects_get(1));
    sBoard.puzzleState = LETTER_PUZZLE_UNSOLVED;
    sBoard.timerMode = kTimerNone;
    sBoard.riseTimer = 0.0f;
    sBoard.riseSound = NewSoundSlot(1004, 0.1f, 28000);
    sBoard.doneSound = NewSoundSlot(3, 1.0f, 32767);
    flags_map_set(kSolvedMapFlag, 0);
    ResetFloor();
    if (puzzlepiece_is_collected(kRaisedPiece) && !BoardGame()) {
        if (sBoard.riseModel != nullptr) {
            model_mesh_vertex_foreach(sBoard.riseModel, kRiseMesh, cheat_entry_raise_once, nullptr);
        }
        sBoard.puzzleState = LETTER_PUZZLE_SOLVED;
    }
}

void cheat_entry_end(void) {
    if (sBoard.tileModel == nullptr) {
        return;
    }
    if (sBoard.timerMode == kTimerRunning) {
        gamestate_item_set(kCountdownShownItem, 0);
    }
    sBoard.timerMode = kTimerNone;
    ReleaseSoundSlot(sBoard.riseSound);
    ReleaseSoundSlot(sBoard.doneSound);
    sBoard.tileModel = nullptr;
    sBoard.riseModel = nullptr;
}

void cheat_entry_update(void) {
    if (cheat_entry_penalty_count() == 3) {
        fileselect_state_set(-1);
    }
    if (sBoard.tileModel == nullptr) {
        return;
    }
    const float dt = frametime_delta();
    AnimateTiles(dt);
    Countdown();
    if (sBoard.puzzleState == LETTER_PUZZLE_UNSOLVED || sBoard.puzzleState == LETTER_PUZZLE_SOLVED) {
        TilesUnderPlayer();
    } else if (sBoard.puzzleState == LETTER_PUZZLE_RISING) {
        Rise(dt);
    }
}

void cheat_entry_letter(int32_t n) {
    if (n < 0 || n >= LETTER_FLOOR_TILES) {
        return;
    }
    ShedTile& tile = sBoard.tiles[n];
    const uint8_t letter = tile.letter;
    bool used = cheat_entry_match_code(letter);
    const bool prefixDone = letterfloor::PrefixDone();
    const int32_t available = Availability();
    for (int32_t w = 0; w < LETTER_FLOOR_WORDS && sBoard.words[w].text != nullptr && sBoard.words[w].text[0] != 0;
         w++) {
        FloorWord& word = sBoard.words[w];
        if ((word.mask & available) == 0) {
            continue;
        }
        if (prefixDone && !BoardGame()) {
            word.progress = 0;
            EndCountdown();
        }
        if (letter == 0 || static_cast<uint8_t>(word.text[word.progress]) != letter) {
            word.progress = 0;
            continue;
        }
        word.progress++;
        used = true;
        if (prefixDone) {
            word.progress = 0;
            continue;
        }
        Highlight(tile, w);
        if (word.text[word.progress] != 0) {
            music_track_play(kLetterTrack, 28000);
        } else {
            WordSpelled(word, w);
        }
    }
    if (!prefixDone && !used && sBoard.puzzleState == LETTER_PUZZLE_UNSOLVED) {
        if (tile.state != LETTER_TILE_FLASHING) {
            music_track_play(kWrongTrack, 32000);
        }
        tile.state = LETTER_TILE_FLASHING;
        tile.timer = 0.0f;
    }
}

void cheat_entry_tile_settle(int32_t, const QZVertex* source, QZVertex* output, void* state) {
    ShedTile* tile = static_cast<ShedTile*>(state);
    if (tile->timer < kSettleSeconds) {
        const float f = tile->timer * 2.0f;
        SettleChannel(source->r, f, output->r);
        SettleChannel(source->g, f, output->g);
        output->b = static_cast<uint8_t>(std::clamp(source->b * f, 0.0f, 255.0f));
        return;
    }
    output->r = source->r;
    output->g = source->g;
    output->b = source->b;
    tile->state = LETTER_TILE_IDLE;
}

void cheat_entry_raise_once(int32_t, const QZVertex*, QZVertex* output, void*) {
    output->y += 240.0f;
}

void cheat_entry_raise_step(int32_t, const QZVertex*, QZVertex* output, void*) {
    output->y += 2.0f;
}
