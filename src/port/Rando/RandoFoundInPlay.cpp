#include "port/Rando/RandoFoundInPlay.h"

#include "port/Rando/RandoObjectPaths.h"

#include <array>

namespace {

using FoundTable = std::array<bool, kRandoCheckCount>;

// A check is found when the finders answer it on every way the game makes its object,
// and no other object claims it: an item there comes wherever its object is made, and
// comes once.
FoundTable Survey(void) {
    std::array<int32_t, kRandoCheckCount> claims {};
    FoundTable answeredItself {};
    std::array<int32_t, kRandoCheckCount> pathCount {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        const std::vector<RandoObjectPath> paths = Rando_ObjectPathsOf(check);
        bool itself = !paths.empty();
        for (const RandoObjectPath& path : paths) {
            const int32_t answer = Rando_FinderAnswerOf(check, path);
            itself = itself && answer == check.id;
            if (answer > RC_UNKNOWN && answer < kRandoCheckCount) {
                claims[answer]++;
            }
        }
        answeredItself[check.id] = itself;
        pathCount[check.id] = static_cast<int32_t>(paths.size());
    }
    FoundTable found {};
    for (int32_t id = RC_UNKNOWN + 1; id < kRandoCheckCount; id++) {
        found[id] = answeredItself[id] && claims[id] == pathCount[id];
    }
    return found;
}

} // namespace

bool Rando_CheckIsFoundInPlay(int32_t checkId) {
    static const FoundTable kFound = Survey();
    return checkId > RC_UNKNOWN && checkId < kRandoCheckCount && kFound[checkId];
}

RandoFoundCount Rando_CountFoundInPlay(RandoItemKind kind) {
    RandoFoundCount count {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.id != RC_UNKNOWN && check.kind == kind) {
            count.total++;
            count.found += Rando_CheckIsFoundInPlay(check.id) ? 1 : 0;
        }
    }
    return count;
}
