/*
 * Repeats the region rules until a pass finds nothing new. Marks in the logic state only go from
 * false to true during a walk, so the passes must come to an end. A single evaluation and the full
 * walk share one helper, which writes each result straight into the state that later rules read.
 */
#include "port/Rando/RandoLogicReach.h"

#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"

#include <bitset>

namespace {

// Evaluates the region's rules into logic; answers whether anything new was marked.
// open counts what the region holds that is still unmarked.
bool EvaluateRules(const RandoRegion& region, RandoLogicState& logic, int32_t& open) {
    bool changed = false;
    // Targets and ids outside the state's arrays are never counted, so they cannot keep a region
    // open.
    open = 0;
    for (const auto& [target, exit] : region.exits) {
        if (target >= 0 && target < kRandoRegionCount && !logic.regions[target].reached) {
            logic.regions[target].reached = exit.rule();
            changed = changed || logic.regions[target].reached;
            open += logic.regions[target].reached ? 0 : 1;
        }
    }
    for (const RandoEventRule& event : region.events) {
        if (event.event >= 0 && event.event < kRandoEventCount && !logic.events[event.event].set) {
            logic.events[event.event].set = event.rule();
            changed = changed || logic.events[event.event].set;
            open += logic.events[event.event].set ? 0 : 1;
        }
    }
    for (const auto& [check, location] : region.locations) {
        if (check > 0 && check < kRandoCheckCount && !logic.checks[check].reachable) {
            logic.checks[check].reachable = location.rule();
            changed = changed || logic.checks[check].reachable;
            open += logic.checks[check].reachable ? 0 : 1;
        }
    }
    return changed;
}

} // namespace

bool RandoLogic_EvaluateRegion(int32_t id, RandoLogicState& logic) {
    const RandoRegionTable& table = Rando_RegionTable();
    const auto found = table.find(id);
    int32_t open = 0;
    // The region is evaluated whether or not it is marked reached; an id the table lacks answers
    // false.
    return found != table.end() && EvaluateRules(found->second, logic, open);
}

void RandoLogic_Walk(RandoLogicState& logic) {
    // The table keeps its regions in ascending id. A region with nothing left unmarked
    // has nothing more to mark, and the passes after pass it by.
    const RandoRegionTable& table = Rando_RegionTable();
    // Lives for one walk only, so a later walk looks at every reached region again.
    std::bitset<kRandoRegionCount> settled;
    bool changed = true;
    while (changed) {
        changed = false;
        // If region 3 reaches region 7, 7 is evaluated in the same pass; if 7 reaches 3, region 3
        // waits for the next one.
        for (const auto& [id, region] : table) {
            if (id >= 0 && id < kRandoRegionCount && logic.regions[id].reached && !settled[id]) {
                int32_t open = 0;
                // The call stands left of the || so that it runs even when changed is already
                // true; the other way round, the rest of the pass would be skipped.
                changed = EvaluateRules(region, logic, open) || changed;
                settled[id] = open == 0;
            }
        }
    }
}

void RandoLogic_ReachFrom(std::span<const int32_t> startRegions) {
    // The reset has to come before the start regions are marked, since it clears every reached
    // flag.
    Rando_ResetLogicState();
    RandoLogicState& logic = Rando_LogicState();
    for (const auto& [id, region] : Rando_RegionTable()) {
        if (id >= 0 && id < kRandoRegionCount) {
            logic.regions[id].name = region.name;
        }
    }
    for (const int32_t start : startRegions) {
        if (start >= 0 && start < kRandoRegionCount) {
            logic.regions[start].reached = true;
        }
    }
    RandoLogic_Walk(logic);
}
