// Stand-in: the reward behaviour is off; the shaman's change of form is the player's
// own transformation request.
#include "port/Romhack/ZorbleReward.h"

#include "core2/zv/player.h"

bool ZorbleReward_IsInactive(void) {
    return true;
}
int32_t ZorbleReward_GetDialogVariant(void) {
    return 7;
}
bool ZorbleReward_HandleTalk(int32_t form) {
    return player_interrupt_transform(form);
}
