#pragma once
// A member's colours as the room carries them and as the player colours wear them.
#include "port/Enhancements/Cosmetics/PlayerColors.h"
#include "port/Network/Kelsto/KelstoState.h"

PlayerColorBlock Kelsto_ColorBlock(const PlayerColorSet& colors);
PlayerColorSet Kelsto_ColorSet(const PlayerColorBlock& block);
