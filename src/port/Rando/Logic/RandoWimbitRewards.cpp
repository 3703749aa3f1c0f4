/*
 * Builds a table of the wimbit rewards on the first question, from level to check and from check
 * to yes or no, and answers from it afterwards. The static in Rewards is filled once, so the check
 * table must be ready before the first call.
 */
#include "port/Rando/Logic/RandoWimbitRewards.h"

#include "port/Rando/RandoCheck.h"

#include <algorithm>
#include <array>

namespace {

struct WimbitRewards {
    // One slot longer than the last level, so that a level indexes it directly; slot 0 stays
    // unused.
    std::array<int32_t, kRandoLastWimbitLevel + 1> byLevel {};
    std::array<bool, kRandoCheckCount> isReward {};
};

bool LevelHasWimbits(int32_t level) {
    const auto& table = Rando_CheckTable();
    return std::any_of(table.begin(), table.end(),
                       [level](const RandoCheck& check) { return check.kind == RIK_WIMBIT && check.level == level; });
}

const WimbitRewards& Rewards() {
    static const WimbitRewards rewards = [] {
        WimbitRewards found;
        for (int32_t level = kRandoFirstWimbitLevel; level <= kRandoLastWimbitLevel; level++) {
            const int32_t reward = Rando_GetWimbitPieceCheck(static_cast<int16_t>(level));
            // A level needs both a known reward check and a wimbit in the check table; otherwise
            // its slot keeps the initial 0.
            if (reward != RC_UNKNOWN && LevelHasWimbits(level)) {
                found.byLevel[level] = reward;
                found.isReward[reward] = true;
            }
        }
        return found;
    }();
    return rewards;
}

} // namespace

int32_t Rando_WimbitReward(int32_t level) {
    return level >= kRandoFirstWimbitLevel && level <= kRandoLastWimbitLevel ? Rewards().byLevel[level] : RC_UNKNOWN;
}

bool Rando_IsWimbitReward(int32_t check) {
    return check > 0 && check < kRandoCheckCount && Rewards().isReward[check];
}
