/*
 * Describes a player with no special state: flags and abilities are false, wall info is written as
 * 0, floor height is 0, and standing is refused everywhere.
 */
#include "core2/zv/player.h"
#include "core2/zv/playersound.h"

bool player_flag_2964_get(void) {
    return false;
}
bool player_is_carry_kind(int32_t) {
    return false;
}
void player_wall_info_get(uint32_t* out) {
    *out = 0;
}
bool player_can_stand_here(void) {
    return false;
}
bool player_button_ability12(void) {
    return false;
}
float player_floor_height_get(void) {
    return 0.0f;
}
void player_sound_source_play(void) {}
