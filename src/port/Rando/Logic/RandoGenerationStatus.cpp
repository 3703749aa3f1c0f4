/*
 * Keeps one status snapshot that the game thread replaces and another thread may read. Both
 * setters build a complete new snapshot without the lock and then swap it in under the mutex, so a
 * reader gets either the old one or the new one, not a mix.
 */
#include "port/Rando/Logic/RandoGenerationStatus.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

#include <algorithm>
#include <mutex>

namespace {

// Compared as text with the status passed in, so the caller's wording must match exactly for the
// seed to count as complete.
constexpr const char* kComplete = "Generation Complete";
// Abilities the simulation grants; 19, the first note door, is not one.
constexpr int32_t kLastAbility = 18;

// Set on the game thread, copied by the panel on the main thread.
std::mutex sStatusMutex;
RandoGenerationStatus sStatus {};

// A pool's entries but the RC_UNKNOWN its main pools begin with.
template <typename Pool> int32_t Counted(const Pool& pool, int32_t leading) {
    // The size is made signed before the subtraction: an empty pool gives 0 - 1 = -1, clamped to
    // 0, where unsigned arithmetic would wrap to a huge count.
    return std::max(0, static_cast<int32_t>(pool.size()) - leading);
}

void Publish(RandoGenerationStatus next) {
    std::lock_guard lock(sStatusMutex);
    sStatus = std::move(next);
}

} // namespace

void Rando_SetGenerationStatus(const std::string& status) {
    const RandoGeneration& generation = Rando_Generation();
    RandoGenerationStatus next {};
    next.status = status;
    next.seedKnown = !generation.mainChecks.empty() || !generation.molehillChecks.empty();
    next.seedId = static_cast<int32_t>(generation.seedId);
    // With 101 main checks and 20 molehills this gives 100 + 20 = 120.
    next.totalChecks = Counted(generation.mainChecks, 1) + Counted(generation.molehillChecks, 0);
    next.totalItems = Counted(generation.mainItems, 1) + Counted(generation.molehillItems, 0);
    // A main pool holding just its leading entry counts 0, so such a seed is not complete even
    // with the right text.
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
            // A std::string cannot be built from a null pointer, so a nameless region is listed as
            // an empty string.
            next.regions.emplace_back(region.name != nullptr ? region.name : "");
        }
    }
    for (int32_t event = 0; event < kRandoEventCount; event++) {
        if (logic.events[event].set) {
            next.events.push_back(std::to_string(event));
        }
    }
    Publish(std::move(next));
}

void Rando_SetSpoilerStatus(const std::string& name, int32_t seedId, int32_t shuffledChecks) {
    // Starts from a blank snapshot, so abilities, regions and events from an earlier fill do not
    // linger beside a spoiler's seed.
    RandoGenerationStatus next {};
    next.status = "Loaded from spoiler " + name;
    next.seedKnown = true;
    next.seedId = seedId;
    next.totalChecks = shuffledChecks;
    next.totalItems = shuffledChecks;
    next.complete = true;
    Publish(std::move(next));
}

RandoGenerationStatus Rando_GetGenerationStatus(void) {
    // Held until the returned copy has been made.
    std::lock_guard lock(sStatusMutex);
    return sStatus;
}
