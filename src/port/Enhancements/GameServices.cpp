// The game's own answers to what the port's features ask of it.
#include "port/Enhancements/GameServices.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/ch/zorble.h"
#include "core2/gc/fileselect.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

namespace {

// Progress, global and map flags are reduced to 0 or 1 here, while a level flag is passed on
// exactly as its getter answers it.
int32_t FlagGet(GameFlagKind kind, int32_t index) {
    switch (kind) {
        case GAME_FLAG_PROGRESS:
            return flags_progress_get(index) ? 1 : 0;
        case GAME_FLAG_GLOBAL:
            return flags_global_get(index) ? 1 : 0;
        case GAME_FLAG_LEVEL:
            return flags_level_get(index);
        case GAME_FLAG_MAP:
            return flags_map_get(index) ? 1 : 0;
    }
    // Reached only by a kind outside the four families, which reads as 0.
    return 0;
}

void FlagSet(GameFlagKind kind, int32_t index, int32_t value) {
    switch (kind) {
        case GAME_FLAG_PROGRESS:
            flags_progress_set(index, value);
            break;
        case GAME_FLAG_GLOBAL:
            flags_global_set(index, value);
            break;
        case GAME_FLAG_LEVEL:
            flags_level_set(index, value);
            break;
        case GAME_FLAG_MAP:
            flags_map_set(index, value);
            break;
    }
}

// The entries are matched to the struct's fields by position, so their order must follow
// GameServices; itemSet and abilitySet share a signature, and swapping those two would still
// compile. Placed counts are asked for one number higher than the picture index (picture 0 asks
// for 1), while piece costs take the index unchanged.
const GameServices kGameOwn = {
    FlagGet,
    FlagSet,
    gamestate_item_get,
    gamestate_item_set,
    map_current_id,
    gameloop_mode_get,
    player_pos_get,
    player_pos_set,
    actor_array_count,
    actor_array_at,
    ability_set,
    gamestate_item_fill,
    fileselect_record_get,
    [](int32_t ability) { return ability_known(ability) ? 1 : 0; },
    player_transform_get_fwd,
    shaman_transform_cost,
    hub_picture_get_piece_cost,
    [](int32_t picture) { return hub_picture_placed_count(picture + 1); },
    gamestate_level_scores_total,
};

const GameServices* sServices = &kGameOwn;

} // namespace

const GameServices* GameServices_Get(void) {
    return sServices;
}

// Only the pointer is stored. A caller that kept the result of an earlier GameServices_Get goes on
// using the previous table.
void GameServices_Use(const GameServices* services) {
    sServices = services != nullptr ? services : &kGameOwn;
}
