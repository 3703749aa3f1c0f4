#include "port/Rando/RandoLogicReach.h"

#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"

namespace {

bool EvaluateRules(const RandoRegion& region, RandoLogicState& logic) {
    bool changed = false;
    for (const auto& [target, exit] : region.exits) {
        if (target >= 0 && target < kRandoRegionCount && !logic.regions[target].reached && exit.rule()) {
            logic.regions[target].reached = true;
            changed = true;
        }
    }
    for (const RandoEventRule& event : region.events) {
        if (event.event >= 0 && event.event < kRandoEventCount && !logic.events[event.event].set && event.rule()) {
            logic.events[event.event].set = true;
            changed = true;
        }
    }
    for (const auto& [check, location] : region.locations) {
        if (check > 0 && check < kRandoCheckCount && !logic.checks[check].reachable && location.rule()) {
            logic.checks[check].reachable = true;
            changed = true;
        }
    }
    return changed;
}

} // namespace

bool RandoLogic_EvaluateRegion(int32_t id, RandoLogicState& logic) {
    const RandoRegionTable& table = Rando_RegionTable();
    const auto found = table.find(id);
    return found != table.end() && EvaluateRules(found->second, logic);
}

void RandoLogic_Walk(RandoLogicState& logic) {
    // The table keeps its regions in ascending id.
    const RandoRegionTable& table = Rando_RegionTable();
    bool changed = true;
    while (changed) {
        changed = false;
        for (const auto& [id, region] : table) {
            if (id >= 0 && id < kRandoRegionCount && logic.regions[id].reached) {
                changed = EvaluateRules(region, logic) || changed;
            }
        }
    }
}

void RandoLogic_ReachFrom(std::span<const int32_t> startRegions) {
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
