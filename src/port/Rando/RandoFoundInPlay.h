#pragma once
// Whether play finds a check: whether the game, spawning the check's object or giving
// its lesson, tells which check it is. A check play cannot tell apart never joins a
// shuffle (RandoPoolGroup.h): an item placed there would never be seen. Pure; any
// thread.
#include "port/Rando/RandoCheck.h"

#include <cstdint>
#include <vector>

// A check is found when, on every way the game makes its object (RandoObjectPaths.h),
// the in-play finders answer this check, and no other check's object is answered it:
// so plinkets, empty honeycombs, zorble tokens, secret items, wimbits and molehills
// wherever they stand, the switches' honeycombs by their pending numbers, the tokens
// the game numbers twice as a randomized file numbers them; any other only at a place
// the check table gives it.
// False for RC_UNKNOWN and ids the table lacks.
bool Rando_CheckIsFoundInPlay(int32_t checkId);

// The survey behind it, over answers[id]: the finders' answer on each way check id's
// object is made (id 0 stands for no check). A check is found when every way answers
// it and no way of another check does.
std::vector<bool> Rando_FoundOfAnswers(const std::vector<std::vector<int32_t>>& answers);

// How many checks of a kind the table holds, and how many of them play finds.
struct RandoFoundCount {
    int32_t found;
    int32_t total;
};
RandoFoundCount Rando_CountFoundInPlay(RandoItemKind kind);
