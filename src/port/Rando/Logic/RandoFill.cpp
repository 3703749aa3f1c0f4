#include "port/Rando/Logic/RandoFill.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRegion.h"
#include "port/UI/Notification.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <unordered_set>
#include <vector>

namespace {

constexpr int32_t kStartRegion = 117;
constexpr int32_t kLairLobbyRegion = 62;
constexpr int32_t kGoalEvent = 20;
constexpr int32_t kMolehillKind = RIK_MOLEHILL;
constexpr int32_t kAnyObject = 1;

constexpr int32_t kTokenObject = 45;
constexpr int32_t kPlinketObject = 70;
constexpr int32_t kNoteObject = 81;
constexpr int32_t kMolehillObject = 300;

constexpr int32_t kNoteCounter = 12;
constexpr int32_t kPlinketCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;
constexpr int32_t kSimulatedCounters[] = { 12, 14, 28, 37, 38 };

// The token counts at which a transformation's cost counts as paid, and its flag.
constexpr std::array<std::pair<int32_t, int32_t>, 5> kPaidCostFlags { {
    { 5, 144 }, { 10, 147 }, { 15, 146 }, { 20, 145 }, { 25, 148 } } };
constexpr int32_t kFirstPaidFlag = 144;
constexpr int32_t kLastPaidFlag = 148;

// The game's own save blocks within a slot's record.
constexpr size_t kSimulatedSaveFirst = 2;
constexpr size_t kSimulatedSaveLast = 113;
constexpr int32_t kLastSimulatedAbility = 18;

// What the starting area teaches, in the order the game marks it.
constexpr int32_t kStartAreaAbilities[] = { 15, 4, 12, 11, 0, 10, 7, 8, 5, 3 };

struct ProgressionStep {
    int32_t event;
    int32_t notes;
    int32_t plinkets;
    int32_t tokens;
    std::vector<int32_t> abilities;
    std::vector<int32_t> grantsWhenUnshuffled;
    bool startArea;
};

const std::array<ProgressionStep, 7> kSteps { {
    { 22, 50, 1, 5, { 16, 8, 6 }, { 6, 16, 2 }, true },
    { 23, 180, 8, 0, { 2, 13, 15 }, { 13, 18, 9 }, false },
    { 24, 260, 15, 15, { 14, 5 }, { 14 }, false },
    { 26, 450, 32, 30, { 9 }, { 1, 17 }, false },
    { 27, 640, 54, 50, { 15 }, {}, false },
    { 28, 765, 69, 75, { 2 }, {}, false },
    { 29, 810, 94, 0, { 1 }, {}, false },
} };
constexpr int32_t kLastStep = 6;

struct Placement {
    int32_t objectId;
    int32_t subId;
    int32_t sourceCheckId;
};

enum class CheckFilter { NotMolehill, OnlyMolehill };

std::mt19937 sFillGenerator;
std::array<Placement, kRandoCheckCount> sPlacements {};
std::vector<int32_t> sWimbits;

uint32_t Draw(size_t count) {
    return sFillGenerator() % static_cast<uint32_t>(count);
}

bool ShuffleOptionIsOne(RandoOptionId option) {
    return CVarGetInteger(Rando_GetOption(option).cvar, 0) == 1;
}

bool EvaluateRegion(int32_t id, bool& changed) {
    // A region id the table lacks is added empty.
    const RandoRegion& region = Rando_RegionTable()[id];
    RandoLogicState& logic = Rando_LogicState();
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
        if (check >= 0 && check < kRandoCheckCount && !logic.checks[check].reachable && location.rule()) {
            logic.checks[check].reachable = true;
            changed = true;
        }
    }
    return changed;
}

int32_t PickCheck(CheckFilter filter, bool ignoreReachability) {
    const RandoLogicState& logic = Rando_LogicState();
    std::vector<int32_t> candidates;
    candidates.reserve(kRandoCheckCount);
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        const RandoCheckLogicState& check = logic.checks[id];
        if (!check.inPool || check.filled || (!ignoreReachability && !check.reachable)) {
            continue;
        }
        const bool molehill = Rando_GetCheck(id).kind == kMolehillKind;
        if (molehill == (filter == CheckFilter::OnlyMolehill)) {
            candidates.push_back(id);
        }
    }
    return candidates.empty() ? -1 : candidates[Draw(candidates.size())];
}

int32_t PickItem(const std::vector<RandoPoolEntry>& pool, int32_t objectId) {
    std::vector<int32_t> candidates;
    for (size_t i = 0; i < pool.size(); i++) {
        if (pool[i].sourceCheckId != 0 && (objectId == kAnyObject || pool[i].objectId == objectId)) {
            candidates.push_back(static_cast<int32_t>(i));
        }
    }
    return candidates.empty() ? -1 : candidates[Draw(candidates.size())];
}

void GrantAbility(int32_t ability) {
    const GameServices* game = GameServices_Get();
    game->abilitySet(ability, 1);
    if (ability == 8) {
        game->abilitySet(10, 1);
        game->abilitySet(7, 1);
    } else if (ability == 4) {
        game->abilitySet(12, 1);
        game->abilitySet(11, 1);
    }
}

void PlaceItem(int32_t checkId, int32_t index, RandoFillCounters& counters, std::vector<RandoPoolEntry>& pool) {
    if (checkId < 0 || index < 0) {
        return;
    }
    const RandoPoolEntry entry = pool[index];
    sPlacements[checkId] = { entry.objectId, entry.sourceSubId, entry.sourceCheckId };
    Rando_LogicState().checks[checkId].filled = true;
    switch (entry.objectId) {
        case kTokenObject:
            counters.tokens++;
            break;
        case kPlinketObject:
            counters.plinkets++;
            break;
        case kNoteObject:
            counters.notes++;
            break;
        case kMolehillObject:
            GrantAbility(entry.sourceSubId);
            break;
        default:
            pool.erase(pool.begin() + index);
            return;
    }
    Rando_ApplyCounters(counters);
    pool.erase(pool.begin() + index);
}

bool AbilityKnown(int32_t ability) {
    return GameServices_Get()->abilityKnown(ability) != 0;
}

void ResetSimulatedState(void) {
    const GameServices* game = GameServices_Get();
    if (SaveBuffer* record = Rando_CurrentSlotRecord()) {
        std::memset(record->game + kSimulatedSaveFirst, 0, kSimulatedSaveLast - kSimulatedSaveFirst + 1);
    }
    for (int32_t ability = 0; ability <= kLastSimulatedAbility; ability++) {
        game->abilitySet(ability, 0);
    }
    for (int32_t flag = kFirstPaidFlag; flag <= kLastPaidFlag; flag++) {
        game->flagSet(GAME_FLAG_PROGRESS, flag, 0);
    }
    for (const int32_t counter : kSimulatedCounters) {
        game->itemSet(counter, 0);
    }
}

void ResetAttemptLogic(void) {
    Rando_ResetLogicState();
    RandoLogicState& logic = Rando_LogicState();
    for (const auto& [id, region] : Rando_RegionTable()) {
        if (id >= 0 && id < kRandoRegionCount) {
            logic.regions[id].name = region.name;
        }
    }
}

// Places the plinkets a level's wimbits give: the wimbits of a random level go to
// reachable checks, and one plinket to that level's reward check. Answers whether the
// branch applied.
bool PlaceWimbitLevel(const std::vector<int32_t>& mainChecks, std::vector<RandoPoolEntry>& mainItems,
                      RandoFillCounters& counters) {
    const int32_t chosen = sWimbits[Draw(sWimbits.size())];
    const int32_t level = Rando_GetCheck(chosen).level;
    std::vector<int32_t> sameLevel;
    for (const int32_t wimbit : sWimbits) {
        if (Rando_GetCheck(wimbit).level == level) {
            sameLevel.push_back(wimbit);
        }
    }
    for (const int32_t wimbit : sameLevel) {
        const int32_t check = PickCheck(CheckFilter::NotMolehill, false);
        const auto found = std::find_if(mainItems.begin(), mainItems.end(),
                                        [wimbit](const RandoPoolEntry& entry) { return entry.sourceCheckId == wimbit; });
        const int32_t index = found == mainItems.end() ? -1 : static_cast<int32_t>(found - mainItems.begin());
        PlaceItem(check, index, counters, mainItems);
    }
    std::erase_if(sWimbits, [&sameLevel](int32_t id) {
        return std::find(sameLevel.begin(), sameLevel.end(), id) != sameLevel.end();
    });
    int32_t reward = -1;
    const RandoLogicState& logic = Rando_LogicState();
    for (const int32_t id : mainChecks) {
        const RandoCheck& check = Rando_GetCheck(id);
        if (check.kind == RIK_PLINKET && check.subId == level * 10 - 9 && !logic.checks[id].filled) {
            reward = id;
            break;
        }
    }
    const int32_t piece = PickItem(mainItems, kPlinketObject);
    PlaceItem(reward, piece, counters, mainItems);
    return reward >= 0 && piece >= 0;
}

bool WimbitBranchApplies(std::vector<RandoPoolEntry>& mainItems) {
    int32_t open = 0;
    for (const RandoCheckLogicState& check : Rando_LogicState().checks) {
        open += check.reachable && !check.filled ? 1 : 0;
    }
    return open >= 6 && !sWimbits.empty() && PickItem(mainItems, kPlinketObject) >= 0;
}

// Places items of one object until count reaches target or nothing can be placed.
void PlaceUntil(int32_t& count, int32_t target, int32_t objectId, RandoFillCounters& counters,
                std::vector<RandoPoolEntry>& mainItems, bool& changed) {
    while (count < target) {
        const int32_t check = PickCheck(CheckFilter::NotMolehill, false);
        const int32_t item = PickItem(mainItems, objectId);
        PlaceItem(check, item, counters, mainItems);
        if (check < 0 || item < 0) {
            return;
        }
        changed = true;
    }
}

void PlaceRemaining(RandoFillCounters& counters, std::vector<RandoPoolEntry>& pool, CheckFilter filter) {
    while (!pool.empty()) {
        const int32_t check = PickCheck(filter, true);
        const int32_t item = PickItem(pool, kAnyObject);
        PlaceItem(check, item, counters, pool);
        if (check < 0 || item < 0) {
            return;
        }
    }
}

void RebuildPool(const std::vector<int32_t>& checks, std::vector<RandoPoolEntry>& pool) {
    pool.clear();
    for (const int32_t id : checks) {
        const Placement& placed = sPlacements[id];
        pool.push_back({ placed.sourceCheckId, placed.subId, placed.objectId });
    }
}

} // namespace

void Rando_ApplyCounters(const RandoFillCounters& counters) {
    const GameServices* game = GameServices_Get();
    game->itemSet(kNoteCounter, counters.notes);
    game->itemSet(kPlinketCounter, counters.plinkets);
    game->itemSet(kTokenCounter, counters.tokens);
    game->itemSet(kTokenCopyCounter, counters.tokens);
    for (const auto& [tokens, flag] : kPaidCostFlags) {
        if (counters.tokens == tokens) {
            game->flagSet(GAME_FLAG_PROGRESS, flag, 1);
        }
    }
}

void Rando_SeedFillGenerator(uint32_t seedId) {
    sFillGenerator.seed(seedId);
}

namespace Rando::Logic {

bool GenerateGlitchlessLogicPool(std::vector<int32_t>& mainChecks, std::vector<RandoPoolEntry>& mainItems,
                                 std::vector<int32_t>& molehillChecks, std::vector<RandoPoolEntry>& molehillItems) {
    sPlacements.fill({});
    RandoFillCounters counters {};
    sWimbits.clear();
    if (ShuffleOptionIsOne(RO_SHUFFLE_WIMBITS)) {
        for (const int32_t id : mainChecks) {
            if (Rando_GetCheck(id).kind == RIK_WIMBIT) {
                sWimbits.push_back(id);
            }
        }
    }
    ResetAttemptLogic();
    std::array<bool, kSteps.size()> stepDone {};
    bool stalled = false;
    int32_t lastStalledStep = -1;

    RandoLogicState& logic = Rando_LogicState();
    for (const int32_t id : mainChecks) {
        logic.checks[id].inPool = true;
    }
    for (const int32_t id : molehillChecks) {
        logic.checks[id].inPool = true;
    }
    logic.regions[kStartRegion].reached = true;

    Rando_ApplyLoadout();
    bool unused = false;
    for (const RandoLoadoutEntry& ability : Rando_LoadoutAbilities()) {
        if (CVarGetInteger(ability.cvar, 0) == 0) {
            continue;
        }
        const int32_t check = Rando_GetCheckForMolehill(ability.id);
        const auto found = std::find(molehillChecks.begin(), molehillChecks.end(), check);
        if (found == molehillChecks.end()) {
            continue;
        }
        molehillChecks.erase(found);
        logic.checks[check].inPool = false;
        const auto item = std::find_if(molehillItems.begin(), molehillItems.end(),
                                       [&ability](const RandoPoolEntry& entry) { return entry.sourceSubId == ability.id; });
        if (item != molehillItems.end()) {
            molehillItems.erase(item);
        }
        EvaluateRegion(kStartRegion, unused);
    }
    EvaluateRegion(kStartRegion, unused);

    const bool shufflePlinkets = ShuffleOptionIsOne(RO_SHUFFLE_PLINKETS);
    const bool shuffleTokens = ShuffleOptionIsOne(RO_SHUFFLE_ZORBLE_TOKENS);
    const bool shuffleNotes = ShuffleOptionIsOne(RO_SHUFFLE_MUSIC_NOTES);
    const bool shuffleMolehills = ShuffleOptionIsOne(RO_SHUFFLE_MOLEHILLS);
    int32_t step = 0;
    while (true) {
        bool changed = false;
        for (int32_t region = kRandoFirstRegion; region <= kRandoLastRegion; region++) {
            if (!logic.regions[region].reached) {
                continue;
            }
            EvaluateRegion(region, changed);
            if (region == kLairLobbyRegion && counters.plinkets == 0 && shufflePlinkets) {
                const int32_t check = PickCheck(CheckFilter::NotMolehill, false);
                const int32_t item = PickItem(mainItems, kPlinketObject);
                PlaceItem(check, item, counters, mainItems);
                if (check < 0 || item < 0) {
                    SPDLOG_WARN("[Rando] No checks left for the first plinket");
                    Rando_SetGenerationStatus("No Checks Available for First Plinket");
                } else {
                    changed = true;
                }
            }
        }
        if (logic.events[kGoalEvent].set) {
            break;
        }

        const ProgressionStep& current = kSteps[step];
        if (shuffleMolehills) {
            size_t learned = 0;
            for (const int32_t ability : current.abilities) {
                if (AbilityKnown(ability)) {
                    learned++;
                    continue;
                }
                for (size_t k = 0; k < molehillItems.size(); k++) {
                    if (molehillItems[k].sourceSubId != ability) {
                        continue;
                    }
                    const int32_t check = PickCheck(CheckFilter::OnlyMolehill, false);
                    PlaceItem(check, static_cast<int32_t>(k), counters, molehillItems);
                    if (check >= 0) {
                        learned++;
                        changed = true;
                    }
                }
            }
            stepDone[step] = stepDone[step] || learned == current.abilities.size();
        } else {
            if (current.startArea) {
                for (const int32_t ability : kStartAreaAbilities) {
                    GameServices_Get()->abilitySet(ability, 1);
                }
            }
            for (const int32_t ability : current.grantsWhenUnshuffled) {
                GrantAbility(ability);
            }
            for (const int32_t ability : current.abilities) {
                GrantAbility(ability);
            }
            stepDone[step] = true;
        }

        if (logic.events[current.event].set) {
            if (shufflePlinkets) {
                while (counters.plinkets < current.plinkets) {
                    const uint32_t roll = Draw(100);
                    if (roll >= 45 && WimbitBranchApplies(mainItems)) {
                        if (PlaceWimbitLevel(mainChecks, mainItems, counters)) {
                            changed = true;
                        }
                        continue;
                    }
                    const int32_t check = PickCheck(CheckFilter::NotMolehill, false);
                    const int32_t item = PickItem(mainItems, kPlinketObject);
                    PlaceItem(check, item, counters, mainItems);
                    if (check < 0 || item < 0) {
                        break;
                    }
                    changed = true;
                }
            } else {
                counters.plinkets = current.plinkets;
                Rando_ApplyCounters(counters);
            }
            if (shuffleTokens) {
                PlaceUntil(counters.tokens, current.tokens, kTokenObject, counters, mainItems, changed);
            } else {
                counters.tokens = current.tokens;
                Rando_ApplyCounters(counters);
            }
            if (shuffleNotes) {
                PlaceUntil(counters.notes, current.notes, kNoteObject, counters, mainItems, changed);
            } else {
                counters.notes = current.notes;
                Rando_ApplyCounters(counters);
            }
        }

        if (counters.notes >= current.notes && counters.plinkets >= current.plinkets &&
            counters.tokens >= current.tokens) {
            stepDone[step] = true;
            if (step != kLastStep) {
                step++;
            }
        }
        if (changed) {
            continue;
        }

        if (!stalled) {
            stalled = true;
            for (size_t k = 0; k < molehillItems.size(); k++) {
                if (AbilityKnown(molehillItems[k].sourceSubId)) {
                    continue;
                }
                const int32_t check = PickCheck(CheckFilter::OnlyMolehill, false);
                PlaceItem(check, static_cast<int32_t>(k), counters, molehillItems);
                if (check >= 0) {
                    stalled = false;
                    // The walk goes on from the second entry.
                    k = 0;
                }
            }
            continue;
        }
        if (step != lastStalledStep) {
            lastStalledStep = step;
            continue;
        }
        SPDLOG_WARN("[Rando] Glitchless placement stalled at progression step {}", step);
        Rando_SetGenerationStatus("Seed Failed to Generate");
        ResetSimulatedState();
        return false;
    }

    PlaceRemaining(counters, molehillItems, CheckFilter::OnlyMolehill);
    PlaceRemaining(counters, mainItems, CheckFilter::NotMolehill);
    RebuildPool(mainChecks, mainItems);
    RebuildPool(molehillChecks, molehillItems);
    Rando_SetGenerationStatus("Generation Complete");
    ResetSimulatedState();
    Notification::Options done {};
    done.prefixColor = ImVec4(0.5f, 0.5f, 1.0f, 1.0f);
    done.message = "Seed Generation completed!";
    done.messageColor = ImVec4(0.7f, 0.7f, 0.7f, 1.0f);
    done.suffixColor = ImVec4(1.0f, 0.5f, 0.5f, 1.0f);
    Notification::Emit(done);
    return true;
}

} // namespace Rando::Logic

void Rando_RefreshReachability(void) {
    const RandoRegionTable& table = Rando_RegionTable();
    std::unordered_set<int32_t> open;
    const int32_t map = GameServices_Get()->currentMap();
    for (const auto& [id, region] : table) {
        if (region.map == map) {
            open.insert(id);
        }
    }
    if (CVarGetInteger("gRandoSettings.GeneratingSeed", 0) != 0) {
        open.insert(kStartRegion);
    }

    RandoLogicState& logic = Rando_LogicState();
    std::array<bool, kRandoRegionCount> regions {};
    std::array<bool, kRandoEventCount> events {};
    std::array<bool, kRandoCheckCount> checks {};
    bool changed = true;
    while (changed) {
        changed = false;
        const std::vector<int32_t> snapshot(open.begin(), open.end());
        for (const int32_t id : snapshot) {
            if (id >= 0 && id < kRandoRegionCount) {
                regions[id] = true;
            }
            const auto found = table.find(id);
            if (found == table.end()) {
                continue;
            }
            for (const RandoEventRule& event : found->second.events) {
                if (event.event >= 0 && event.event < kRandoEventCount && !events[event.event] && event.rule()) {
                    events[event.event] = true;
                    changed = true;
                }
            }
            for (const auto& [target, exit] : found->second.exits) {
                if (!open.contains(target) && exit.rule()) {
                    open.insert(target);
                    changed = true;
                }
            }
        }
    }
    for (int32_t id = 0; id < kRandoRegionCount; id++) {
        const auto found = regions[id] ? table.find(id) : table.end();
        if (found == table.end()) {
            continue;
        }
        for (const auto& [check, location] : found->second.locations) {
            if (check >= 0 && check < kRandoCheckCount && location.rule()) {
                checks[check] = true;
            }
        }
    }
    for (int32_t id = 0; id < kRandoRegionCount; id++) {
        logic.regions[id].reached = regions[id];
    }
    for (int32_t id = 0; id < kRandoEventCount; id++) {
        logic.events[id].set = events[id];
    }
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        logic.checks[id].reachable = checks[id];
    }
}
