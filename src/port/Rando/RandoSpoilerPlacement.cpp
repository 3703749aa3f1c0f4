/*
 * Judges a spoiler's check states in two passes and answers the first fault as text. The first
 * pass tests each state alone against the seed's options, then marks its check and its source in
 * two tables, so that a repeat shows up. The second walks the check table for pooled checks that
 * no state filled, which no single state can reveal.
 */
#include "port/Rando/RandoSpoilerPlacement.h"

#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoItems.h"

#include <algorithm>
#include <array>

namespace {

std::string Named(int32_t check) {
    return Rando_GetCheck(check).name;
}

bool InLoadout(std::span<const int32_t> abilities, int32_t ability) {
    return std::find(abilities.begin(), abilities.end(), ability) != abilities.end();
}

// The state's own fault, or empty.
std::string StateFault(const nlohmann::json& state, const RandoOptionValues& options) {
    const int32_t check = state[0].get<int32_t>();
    const int32_t item = state[1].get<int32_t>();
    const int32_t source = state[2].get<int32_t>();
    const bool shuffled = state[4].get<bool>();
    // Check 0 stands for the unshuffled content: its item and source are not looked at, only a
    // shuffled mark is a fault.
    if (check == RC_UNKNOWN) {
        return shuffled ? "the unshuffled state is marked shuffled" : "";
    }
    const RandoPoolGroup group = Rando_PoolGroupOf(Rando_GetCheck(check), options);
    if (group == RandoPoolGroup::None) {
        return "holds " + Named(check) +
               (Rando_CheckIsFoundInPlay(check) ? ", which the seed's options leave unshuffled"
                                                : ", which play cannot find and no seed shuffles");
    }
    if (!shuffled) {
        return Named(check) + " is not marked shuffled";
    }
    const RandoCheck& from = Rando_GetCheck(source);
    // A Main check may name check 0 as its source without the pool test. The item test below still
    // applies, so item and sub id must be those of check 0's table entry.
    const bool filler = source == RC_UNKNOWN && group == RandoPoolGroup::Main;
    if (!filler && Rando_PoolGroupOf(from, options) != group) {
        return Named(check) + " holds the item of " + Named(source) + ", which is not in its pool";
    }
    // The sub id may be a boolean or an integer: for a source with sub id 1, both true and 1
    // match.
    const bool subIdMatches = state[3].is_boolean() ? (state[3].get<bool>() ? 1 : 0) == from.subId
                                                    : state[3].get<int64_t>() == from.subId;
    if (item != Rando_GetItemForObject(from.objectId) || !subIdMatches) {
        return Named(check) + " holds an item that does not match its source " + Named(source);
    }
    return "";
}

} // namespace

std::string RandoSpoiler_PlacementFault(const nlohmann::json& checks, const RandoOptionValues& options,
                                        std::span<const int32_t> loadoutAbilities) {
    // Both tables are indexed straight by the ids in the states, so the ids must be range-checked
    // before the call.
    std::array<bool, kRandoCheckCount> held {};
    std::array<bool, kRandoCheckCount> given {};
    bool unshuffledSeen = false;
    for (const nlohmann::json& state : checks) {
        if (std::string fault = StateFault(state, options); !fault.empty()) {
            return fault;
        }
        const int32_t check = state[0].get<int32_t>();
        const int32_t source = state[2].get<int32_t>();
        if (check == RC_UNKNOWN) {
            if (unshuffledSeen) {
                return "holds the unshuffled state twice";
            }
            unshuffledSeen = true;
            continue;
        }
        if (held[check]) {
            return "holds " + Named(check) + " twice";
        }
        held[check] = true;
        if (given[source]) {
            return "puts the item of " + Named(source) + " on two checks";
        }
        given[source] = true;
    }
    int32_t missing = 0;
    int32_t pooled = 0;
    int32_t firstMissing = RC_UNKNOWN;
    for (const RandoCheck& check : Rando_CheckTable()) {
        const RandoPoolGroup group = Rando_PoolGroupOf(check, options);
        if (check.id == RC_UNKNOWN || group == RandoPoolGroup::None) {
            continue;
        }
        // A molehill's sub id is compared as an ability number: with ability 5 in the loadout, the
        // molehill of sub id 5 may be absent, and it stays out of the total even when a state
        // holds it.
        const bool leftOut = group == RandoPoolGroup::Molehill && InLoadout(loadoutAbilities, check.subId);
        pooled += leftOut ? 0 : 1;
        if (!held[check.id] && !leftOut) {
            missing++;
            // Keeps the earliest unfilled check in table order for the message.
            firstMissing = firstMissing == RC_UNKNOWN ? check.id : firstMissing;
        }
    }
    if (missing > 0) {
        return "lacks " + std::to_string(missing) + " of the seed's " + std::to_string(pooled) + " checks, " +
               Named(firstMissing) + " first";
    }
    return "";
}
