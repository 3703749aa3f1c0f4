/*
 * Builds a seed in stages that must run in this order: check the settings, sort the check table
 * into a main and a molehill pool, shuffle the items by the seed text, place them by the logic
 * mode, then write the result out. The shared RandoGeneration carries the pools from stage to
 * stage, with checks and items as parallel lists paired by index. Each refusal returns before the
 * write-out, so the slot's record changes only once a placement stands. The reason for a refused
 * setting or a failed glitchless placement is kept as one line of text for later callers.
 */
#include "port/Rando/Logic/RandoGenerate.h"

#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/Logic/RandoSeed.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoPoolGroup.h"
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoRecord.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <string>

namespace {

constexpr int kGlitchlessAttempts = 10;
constexpr int32_t kLogicGlitchless = 0;
constexpr int32_t kLogicNone = 1;

// Emptied before the settings are checked, so an old reason does not outlive a later success.
std::string sFault;

// The first option no seed can be made with, in one line; empty when there is none.
std::string SettingsFault(const RandoOptionValues& options, int32_t logic) {
    for (const RandoOption& option : Rando_OptionTable()) {
        // The logic mode comes from the slot's record, the other options from the settings: the
        // value checked here is the one that later picks the placement.
        const int32_t value = option.id == RO_LOGIC ? logic : options[option.id];
        if (!Rando_IsOptionValueValid(option, value)) {
            // A refused value of 5 for an option whose maxValue is 3 reads "<name> is 5, not 0 to
            // 3".
            return std::string(option.name) + " is " + std::to_string(value) + ", not 0 to " +
                   std::to_string(option.maxValue);
        }
    }
    return "";
}

// Tries the fill up to ten times and changes the generation's pools only when an attempt succeeds.
bool PlaceGlitchless(RandoGeneration& generation) {
    // Seeded once, outside the loop: seeding again for each attempt would put the generator back
    // to the same start.
    Rando_SeedFillGenerator(generation.seedId);
    for (int attempt = 1; attempt <= kGlitchlessAttempts; attempt++) {
        // Each attempt gets fresh copies, so whatever a failed fill did to its lists is dropped
        // and the next one starts from the seeded shuffle again.
        std::vector<int32_t> mainChecks = generation.mainChecks;
        std::vector<RandoPoolEntry> mainItems = generation.mainItems;
        std::vector<int32_t> molehillChecks = generation.molehillChecks;
        std::vector<RandoPoolEntry> molehillItems = generation.molehillItems;
        if (Rando::Logic::GenerateGlitchlessLogicPool(mainChecks, mainItems, molehillChecks, molehillItems)) {
            // All four lists are taken over together, since a check and its item are matched only
            // by their index.
            generation.mainChecks = std::move(mainChecks);
            generation.mainItems = std::move(mainItems);
            generation.molehillChecks = std::move(molehillChecks);
            generation.molehillItems = std::move(molehillItems);
            return true;
        }
        SPDLOG_DEBUG("[Rando] Glitchless generation attempt {} of {} failed", attempt, kGlitchlessAttempts);
    }
    sFault =
        "none of " + std::to_string(kGlitchlessAttempts) + " placements worked, the last as " + Rando_FillFailure();
    SPDLOG_ERROR("[Rando] No seed can be made: {}", sFault);
    return false;
}

// Gives the check at index i the item at index i, stopping at the end of the shorter list, and
// stores each pair in both the run state and the record.
void WriteOut(SaveBuffer& record, const std::vector<int32_t>& checks, const std::vector<RandoPoolEntry>& items,
              bool molehills) {
    std::vector<RandoCheckState>& run = Rando_RunState();
    for (size_t i = 0; i < checks.size() && i < items.size(); i++) {
        const int32_t id = checks[i];
        RandoCheckState state {};
        state.name = Rando_GetCheck(id).name;
        state.checkId = id;
        state.itemId = Rando_GetItemForObject(items[i].objectId);
        // The source fields name the check the item was taken from in the check table, not the one
        // that now holds it.
        state.sourceCheckId = items[i].sourceCheckId;
        state.sourceSubId = items[i].sourceSubId;
        // In the main pool, id 0 is written out but not marked as shuffled; each molehill entry is
        // marked.
        state.shuffled = molehills || id != 0;
        run.push_back(state);
        RandoRecord_SetCheck(record, id, state);
    }
}

} // namespace

// Refers to the stored text itself, which the next generation overwrites; copy it to keep it.
const std::string& Rando_GenerationFault(void) {
    return sFault;
}

// Despite the name the pools stay apart: main items remain on main checks and molehill items on
// molehill checks.
void Rando_MergePoolsNoLogic(std::vector<RandoPoolEntry>& mainItems, std::vector<RandoPoolEntry>& molehillItems) {
    if (!mainItems.empty()) {
        Rando_ShufflePool("", mainItems);
    }
    if (!molehillItems.empty()) {
        Rando_ShufflePool("", molehillItems);
    }
}

namespace Rando::Logic {

bool GenerateShufflePool(SaveBuffer* record) {
    if (record == nullptr) {
        return false;
    }
    const RandoOptionValues options = Rando_OptionValuesOfSettings();
    const int32_t logic = RandoRecord_GetOption(*record, RO_LOGIC).value;
    sFault.clear();
    if (const std::string fault = SettingsFault(options, logic); !fault.empty()) {
        sFault = fault;
        SPDLOG_ERROR("[Rando] No seed can be made with these settings: {}", fault);
        // Set before the pools are cleared, so the status still counts the pools of the generation
        // before.
        Rando_SetGenerationStatus("Settings Refused: " + fault);
        return false;
    }
    RandoGeneration& generation = Rando_Generation();
    generation.mainChecks.clear();
    generation.mainItems.clear();
    generation.molehillChecks.clear();
    generation.molehillItems.clear();
    // The old run is dropped before placement, so a failed glitchless fill leaves the run state
    // empty while the record stays as it was.
    Rando_RunState().clear();

    for (const RandoCheck& check : Rando_CheckTable()) {
        // Each check enters with its own item at the same index; the shuffles below are handed
        // only the items, which is what moves them between checks.
        const RandoPoolEntry entry { check.id, check.subId, check.objectId };
        switch (Rando_PoolGroupOf(check, options)) {
            case RandoPoolGroup::Main:
                generation.mainChecks.push_back(check.id);
                generation.mainItems.push_back(entry);
                break;
            case RandoPoolGroup::Molehill:
                generation.molehillChecks.push_back(check.id);
                generation.molehillItems.push_back(entry);
                break;
            case RandoPoolGroup::None:
                break;
        }
    }

    const std::string seedText = CVarGetString("gRandoSettings.InputSeed", "");
    if (!generation.mainItems.empty()) {
        Rando_ShufflePool(seedText, generation.mainItems);
    }
    if (!generation.molehillItems.empty()) {
        Rando_ShufflePool(seedText, generation.molehillItems);
    }

    // With any other accepted logic value the seeded shuffle stands as the placement.
    if (logic == kLogicGlitchless) {
        if (!PlaceGlitchless(generation)) {
            return false;
        }
    } else if (logic == kLogicNone) {
        Rando_MergePoolsNoLogic(generation.mainItems, generation.molehillItems);
    }
    if (generation.mainChecks.size() != generation.mainItems.size()) {
        return false;
    }

    WriteOut(*record, generation.mainChecks, generation.mainItems, false);
    WriteOut(*record, generation.molehillChecks, generation.molehillItems, true);
    // Comes after both write-outs, so the published run holds the main checks and the molehills.
    Rando_PublishRunState();
    for (const RandoOption& option : Rando_OptionTable()) {
        RandoRecord_SetOption(*record, option.id, { option.name, CVarGetInteger(option.cvar, option.defaultValue) });
    }
    RandoRecord_SetSeedId(*record, static_cast<int32_t>(generation.seedId));
    return true;
}

} // namespace Rando::Logic
