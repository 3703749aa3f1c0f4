#include "port/Rando/Logic/RandoGenerationStatus.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

namespace {

constexpr const char* kComplete = "Generation Complete";
// Abilities the simulation grants; 19, the first note door, is not one.
constexpr int32_t kLastAbility = 18;

RandoGenerationStatus sStatus {};

} // namespace

void Rando_SetGenerationStatus(const std::string& status) {
    const RandoGeneration& generation = Rando_Generation();
    sStatus.status = status;
    sStatus.totalChecks = static_cast<int32_t>(generation.mainChecks.size()) - 1 +
                          static_cast<int32_t>(generation.molehillChecks.size());
    sStatus.totalItems = static_cast<int32_t>(generation.mainItems.size()) - 1 +
                         static_cast<int32_t>(generation.molehillItems.size());
    sStatus.complete = sStatus.totalChecks > 0 && status == kComplete;

    sStatus.abilities.clear();
    const GameServices* game = GameServices_Get();
    for (const RandoLoadoutEntry& ability : Rando_LoadoutAbilities()) {
        if (ability.id <= kLastAbility && game->abilityKnown(ability.id) != 0) {
            sStatus.abilities.emplace_back(ability.displayName);
        }
    }
    const RandoLogicState& logic = Rando_LogicState();
    sStatus.regions.clear();
    for (const RandoRegionState& region : logic.regions) {
        if (region.reached) {
            sStatus.regions.emplace_back(region.name != nullptr ? region.name : "");
        }
    }
    sStatus.events.clear();
    for (int32_t event = 0; event < kRandoEventCount; event++) {
        if (logic.events[event].set) {
            sStatus.events.push_back(std::to_string(event));
        }
    }
}

const RandoGenerationStatus& Rando_GetGenerationStatus(void) {
    return sStatus;
}

void Rando_MarkGenerationNotStarted(void) {
    Rando_SetGenerationStatus("Generation Not Started");
}
