#pragma once
// Whether a spoiler file's check states make up a placement the seed can have: under
// the seed's options every pooled check holds exactly one item of its own pool, no item
// sits on two checks, and every item matches its source check. Pure; any thread.
#include "port/Rando/RandoPoolGroup.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>

// checks: the "checks" object, each member already a well-formed 7-element state.
// loadoutAbilities: the file's loadout; a molehill of a loadout ability may be left out.
// Answers the first fault found in one line naming the check, or empty when none.
std::string RandoSpoiler_PlacementFault(const nlohmann::json& checks, const RandoOptionValues& options,
                                        std::span<const int32_t> loadoutAbilities);
