#pragma once
// The copies of the randomizer's game-thread state that the main thread reads (the
// check tracker, the seed data panel, the save editor). The game thread publishes a
// copy after each change; the main thread never touches the live state, and asks the
// game thread to make the one change it makes (a check marked skipped).
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoSave.h"

#include <cstdint>
#include <memory>
#include <vector>

// Game thread: copies the run state (logic state) for the main thread.
void Rando_PublishRunState(void);
void Rando_PublishLogicState(void);

// Any thread: the last published copies; an empty run state and a cleared logic state
// before the first publication. The copies never change once handed out.
std::shared_ptr<const std::vector<RandoCheckState>> Rando_PublishedRunState(void);
std::shared_ptr<const RandoLogicState> Rando_PublishedLogicState(void);

// Any thread: queues for the game thread the marking of checkId's run-state entry as
// skipped (or not), which then publishes the run state. A check not in the run state
// by then is left alone.
void Rando_PostSkipped(int32_t checkId, bool skipped);
