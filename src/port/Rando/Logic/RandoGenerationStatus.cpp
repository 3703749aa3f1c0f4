#include "port/Rando/Logic/RandoGenerationStatus.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

#include <mutex>

namespace {

constexpr const char* kComplete = "Generation Complete";
// Abilities the simulation grants; 19, the first note door, is not one.
constexpr int32_t kLastAbility = 18;

// Set on the game thread, copied by the panel on the main thread.
std::mutex sStatusMutex;
RandoGenerationStatus sStatus {};

} // namespace

void Rando_SetGenerationStatus(const std::string& status) {
    const RandoGeneration& generation = Rando_Generation();
    RandoGenerationStatus next {};
    next.status = status;
    next.totalChecks = static_cast<int32_t>(generation.mainChecks.size()) - 1 +
                       static_cast<int32_t>(generation.molehillChecks.size());
    next.totalItems = static_cast<int32_t>(generation.mainItems.size()) - 1 +
                      static_cast<int32_t>(generation.molehillItems.size());
    next.complete = next.totalChecks > 0 && status == kComplete;

    const GameServices* game = GameServices_Get();
    for (const RandoLoadoutEntry& ability : Rando_LoadoutAbilities()) {
        if (ability.id <= kLastAbility && game->abilityKnown(ability.id) != 0) {
            next.abilities.emplace_back(ability.displayName);
        }
    }
    const RandoLogicState& logic = Rando_LogicState();
    for (const RandoRegionState& region : logic.regions) {
        if (region.reached) {
            next.regions.emplace_back(region.name != nullptr ? region.name : "");
        }
    }
    for (int32_t event = 0; event < kRandoEventCount; event++) {
        if (logic.events[event].set) {
            next.events.push_back(std::to_string(event));
        }
    }
    std::lock_guard lock(sStatusMutex);
    sStatus = std::move(next);
}

RandoGenerationStatus Rando_GetGenerationStatus(void) {
    std::lock_guard lock(sStatusMutex);
    return sStatus;
}

void Rando_MarkGenerationNotStarted(void) {
    Rando_SetGenerationStatus("Generation Not Started");
}
