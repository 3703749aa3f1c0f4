// Small shared world operations: the HUD countdown, sound sources attached to actors,
// flag-bound visibility, the level-visited flags and the hub's quiz portraits.
#include "core2/level/worldutil.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/quiz/quiz.h"
#include "core2/hud/text_menus_hud.h"

namespace {

constexpr int32_t kCountdownItem = 0;
constexpr int32_t kAttachedVolume = 32000;
constexpr float kAttachedHold = 1000000000.0f;
constexpr int32_t kStateShown = 2;
constexpr int32_t kStateHidden = 3;
constexpr int32_t kStateRevealed = 8;
constexpr uint16_t kPropFlagVisibility = 0x1000;
constexpr int32_t kQuizMap = 142;

struct VisitFlag {
    int16_t map;
    int16_t flag;
};

constexpr VisitFlag kVisitFlags[] = {
    { 2, 176 }, { 7, 178 }, { 11, 184 }, { 13, 177 }, { 18, 179 }, { 27, 183 }, { 39, 182 }, { 49, 180 }, { 64, 181 },
};

const VisitFlag* visit_row(int32_t map) {
    for (const VisitFlag& row : kVisitFlags) {
        if (row.map == map) {
            return &row;
        }
    }
    return nullptr;
}

// A word with both kind bits names no flag: it reads as neither set nor clear.
enum class FlagValue { Clear, Set, Neither };

FlagValue flag_word_get(int32_t word) {
    const bool progress = (word & FLAG_WORD_PROGRESS) != 0;
    const bool global = (word & FLAG_WORD_GLOBAL) != 0;
    bool value = false;
    if (progress && global) {
        return FlagValue::Neither;
    }
    if (progress) {
        value = flags_progress_get(word - FLAG_WORD_PROGRESS);
    } else if (global) {
        value = flags_global_get(word - FLAG_WORD_GLOBAL);
    } else {
        value = flags_map_get(word);
    }
    return value ? FlagValue::Set : FlagValue::Clear;
}

void flag_word_set(int32_t word) {
    const bool progress = (word & FLAG_WORD_PROGRESS) != 0;
    const bool global = (word & FLAG_WORD_GLOBAL) != 0;
    if (progress && !global) {
        flags_progress_set(word - FLAG_WORD_PROGRESS, 1);
    } else if (global && !progress) {
        flags_global_set(word - FLAG_WORD_GLOBAL, 1);
    }
}

void enter_state_once(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0f, 1);
    actor_anim_mode_once(actor);
}

int32_t sound_source_of(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->idWord & ACTOR_SOUND_SLOT_MASK);
}

} // namespace

void hud_timer_set_seconds(int32_t seconds) {
    gamestate_item_set(kCountdownItem, seconds * 60 - 1);
}

void sfx_source_attach(ActorRecord* actor, int32_t sound, float pitch) {
    if (actor == nullptr || sound_source_of(actor) != 0) {
        return;
    }
    const int32_t source = sfx_source_new(sound);
    actor->idWord = (actor->idWord & ~ACTOR_SOUND_SLOT_MASK) | (static_cast<uint32_t>(source) & ACTOR_SOUND_SLOT_MASK);
    sfx_source_set_volumes(source, kAttachedVolume, kAttachedVolume, 0);
    sfx_source_set_pitch_range(source, pitch, pitch, 0.0f);
    sfx_source_set_envelope(source, 0.0f, kAttachedHold, 0.0f);
}

void sfx_source_detach(ActorRecord* actor) {
    const int32_t source = sound_source_of(actor);
    if (source != 0) {
        sfx_source_stop(source);
        actor->idWord &= ~ACTOR_SOUND_SLOT_MASK;
    }
}

void actor_visibility_from_flag_pair(ActorRecord* actor, int32_t flagWord, int32_t stateShown, int32_t stateHidden) {
    if (actor->marker != nullptr && actor->marker->prop != nullptr) {
        actor->marker->prop->flags |= kPropFlagVisibility;
    }
    const FlagValue value = flag_word_get(flagWord);
    const int32_t state = actor_state_get(actor);
    if (value == FlagValue::Set && state != stateShown) {
        enter_state_once(actor, stateShown);
    } else if (value == FlagValue::Clear && state == stateShown) {
        enter_state_once(actor, stateHidden);
    }
}

void actor_visibility_from_flag(ActorRecord* actor, int32_t flagWord) {
    actor_visibility_from_flag_pair(actor, flagWord, kStateShown, kStateHidden);
}

void actor_visibility_from_flags(ActorRecord* actor, int32_t flagWord, int32_t triggerFlag) {
    const bool triggered = flags_progress_get(triggerFlag);
    if (triggered) {
        flag_word_set(flagWord);
    }
    if (triggered && flag_word_get(flagWord) == FlagValue::Set && actor->animator == nullptr) {
        enter_state_once(actor, kStateRevealed);
    }
    actor_visibility_from_flag(actor, flagWord);
}

void level_visit_flag_set(void) {
    const VisitFlag* row = visit_row(map_current_id());
    if (row != nullptr) {
        flags_progress_set(row->flag, 1);
    }
}

bool level_visit_flag_get(int32_t map) {
    const VisitFlag* row = visit_row(map);
    return row != nullptr && flags_progress_get(row->flag);
}

void hub_overlay_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (flags_global_get(1) && map_current_id() != kQuizMap) {
        quiz_for_each_portrait(gfx, mtx, vtx);
    }
}
