// logic-probe --start REGION [--start REGION]... [--abilities all|none|N,N...]
//             [--flags N,N...] [--counter ITEM=VALUE]... [--checks]
// logic-probe --help
//
// Builds the randomizer's logic tables and walks them from the start regions as a seed
// would, with the given abilities learned (numbers 0 to 31, decimal or 0x hex), progress
// flags set and item counters (12 notes, 14 plinkets, 28 shaman tokens) at the given
// values; everything else is clear and the shaman's and pictures' costs are the game's.
// Prints, per world with a reached region, the reached regions, the events set and
// how many of the world's checks are reachable, then the reached regions no world
// owns; --checks lists the reachable checks by name under each world. Exits 0 after a
// walk or --help (which prints the usage), 2 on bad arguments.
#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoRegion.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Answers what can be reached from given start regions by running the game's own logic against
// made-up game state. The command line is parsed in full into sProbe first. After that main builds
// the region tables, keeps the current game services in sGame and installs kProbeGame, whose
// functions answer from sProbe. The walk leaves its results in the shared logic state, and Report
// reads them there and prints them world by world. The order matters: without built tables there
// is nothing to walk, and without sGame the cost lookups have nothing to call.
constexpr int32_t kMaxAbility = 31;
constexpr int32_t kMaxFlag = 1023;
constexpr int32_t kMaxCounter = 255;

struct Probe {
    std::vector<int32_t> starts;
    std::set<int32_t> abilities;
    std::set<int32_t> flags;
    std::map<int32_t, int32_t> counters;
    bool listChecks = false;
};

Probe sProbe;
// Holds the services that were in use before the probe's own table. It must be set before the
// walk, because the two cost functions in kProbeGame call through it without a null check.
const GameServices* sGame = nullptr;

std::optional<int32_t> Number(const std::string& text, int32_t low, int32_t high) {
    // Without this test an empty text would pass as 0, since strtol would stop at once on the
    // terminator.
    if (text.empty()) {
        return std::nullopt;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 0);
    // The whole text must be consumed, so "12x" is refused, and so is "abc", where strtol stops at
    // the first character. Both bounds are inclusive.
    if (*end != '\0' || value < low || value > high) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// Adds to what the set already holds, and numbers before a bad item stay in it, so callers give up
// on false. "1,,2" fails on its empty item, while "1,2," passes because getline yields nothing
// after a final comma.
bool NumberList(const std::string& text, int32_t high, std::set<int32_t>& into) {
    std::stringstream items(text);
    std::string item;
    while (std::getline(items, item, ',')) {
        const auto number = Number(item, 0, high);
        if (!number) {
            return false;
        }
        into.insert(*number);
    }
    return !text.empty();
}

// The initializers are positional, so each function must stay at the place of its member in
// GameServices. The setters do nothing, which keeps the walk from changing the state that was
// asked for. Flags of a kind other than progress read as 0.
const GameServices kProbeGame = {
    [](GameFlagKind kind, int32_t index) { return kind == GAME_FLAG_PROGRESS && sProbe.flags.contains(index) ? 1 : 0; },
    [](GameFlagKind, int32_t, int32_t) {},
    [](int32_t item) {
        const auto found = sProbe.counters.find(item);
        return found != sProbe.counters.end() ? found->second : 0;
    },
    [](int32_t, int32_t) {},
    [] { return 0; },
    [] { return 3; },
    [](Vec3f* out) { *out = {}; },
    [](const Vec3f*) {},
    [] { return 0; },
    [](int32_t) -> ActorRecord* { return nullptr; },
    [](int32_t, int32_t) {},
    [](int32_t) {},
    [](int32_t) -> SaveBuffer* { return nullptr; },
    [](int32_t ability) { return sProbe.abilities.contains(ability) ? 1 : 0; },
    [] { return 1; },
    [](int32_t kind) { return sGame->transformCost(kind); },
    [](int32_t picture) { return sGame->pictureCost(picture); },
    // No piece is placed on any picture.
    [](int32_t) { return 0; },
    [] { return 0; },
};

// The stream decides the exit code: usage on stdout was asked for and gives 0, on stderr it
// follows an error and gives 2.
int Usage(FILE* out) {
    std::fprintf(out, "usage: logic-probe --start REGION [--start REGION]... [--abilities all|none|N,N...]\n"
                      "                   [--flags N,N...] [--counter ITEM=VALUE]... [--checks]\n"
                      "       logic-probe --help\n");
    return out == stdout ? 0 : 2;
}

int Refuse(const std::string& why) {
    std::fprintf(stderr, "logic-probe: %s\n", why.c_str());
    return Usage(stderr);
}

// "1-4, 7, 9-10"
std::string Ranges(const std::vector<int32_t>& ids) {
    std::string text;
    for (size_t i = 0; i < ids.size();) {
        size_t last = i;
        // Extends the run while the next id is exactly one higher, so the ids must come sorted and
        // without duplicates. For 1, 2, 3, 4, 7 the first run ends at index 3 and prints "1-4",
        // then 7 stands alone.
        while (last + 1 < ids.size() && ids[last + 1] == ids[last] + 1) {
            last++;
        }
        text += (text.empty() ? "" : ", ") + std::to_string(ids[i]);
        if (last > i) {
            text += "-" + std::to_string(ids[last]);
        }
        i = last + 1;
    }
    return text;
}

void Report() {
    const RandoLogicState& logic = Rando_LogicState();
    const RandoRegionTable& table = Rando_RegionTable();
    std::vector<int32_t> unowned;
    for (int32_t id = 0; id < kRandoRegionCount; id++) {
        // Reached regions without a world are kept for the last line, as the loop over the worlds
        // would never show them.
        if (logic.regions[id].reached && Rando_WorldUnitOfRegion(id) == nullptr) {
            unowned.push_back(id);
        }
    }
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        std::vector<int32_t> regions;
        std::set<int32_t> checks;
        std::vector<int32_t> reachable;
        std::vector<int32_t> events;
        for (int32_t id = unit.firstRegion; id <= unit.lastRegion; id++) {
            // A world's range of ids may have gaps, and table.at would throw on an id the table
            // lacks.
            if (id < 0 || id >= kRandoRegionCount || !table.contains(id)) {
                continue;
            }
            const RandoRegion& region = table.at(id);
            // Gathered before the reached test, so the total covers the world's unreached regions
            // too. The set counts a check found in several regions once and keeps the ids
            // ascending.
            for (const auto& [check, rule] : region.locations) {
                checks.insert(check);
            }
            if (!logic.regions[id].reached) {
                continue;
            }
            regions.push_back(id);
            for (const RandoEventRule& event : region.events) {
                // The range test comes first because the event number indexes logic.events.
                if (event.event >= 0 && event.event < kRandoEventCount && logic.events[event.event].set) {
                    events.push_back(event.event);
                }
            }
        }
        if (regions.empty()) {
            continue;
        }
        // Sorting brings equal events together for unique and gives Ranges the ascending order it
        // needs.
        std::sort(events.begin(), events.end());
        events.erase(std::unique(events.begin(), events.end()), events.end()); // raised in several regions
        for (const int32_t check : checks) {
            if (check > 0 && check < kRandoCheckCount && logic.checks[check].reachable) {
                reachable.push_back(check);
            }
        }
        std::printf("%s: regions %s; events %s; %zu of %zu checks\n", unit.world, Ranges(regions).c_str(),
                    events.empty() ? "none" : Ranges(events).c_str(), reachable.size(), checks.size());
        if (sProbe.listChecks) {
            for (const int32_t check : reachable) {
                std::printf("  %d %s\n", check, Rando_GetCheck(check).name);
            }
        }
    }
    if (!unowned.empty()) {
        std::printf("regions of no world: %s\n", Ranges(unowned).c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        const std::string option = argv[i];
        if (option == "--help") {
            return Usage(stdout);
        }
        if (option == "--checks") {
            sProbe.listChecks = true;
            continue;
        }
        // Options without a value were handled above, so whatever comes last here is either
        // missing its value or unknown.
        if (i + 1 >= argc) {
            return Refuse(option == "--start" || option == "--abilities" || option == "--flags" || option == "--counter"
                              ? option + " needs a value"
                              : "unknown option " + option);
        }
        const std::string value = argv[++i];
        if (option == "--start") {
            // Repeated --start options add up, and the walk begins from all of them together.
            const auto region = Number(value, kRandoFirstRegion, kRandoLastRegion);
            if (!region) {
                return Refuse("a start region is 1 to 125: " + value);
            }
            sProbe.starts.push_back(*region);
        } else if (option == "--abilities") {
            // A later --abilities replaces an earlier one, unlike --flags, whose lists add up. It
            // also makes "none" work, as that value inserts nothing.
            sProbe.abilities.clear();
            if (value == "all") {
                // "all" learns abilities 0 to 19 only; 20 to 31 have to be listed by number.
                for (int32_t ability = 0; ability <= 19; ability++) {
                    sProbe.abilities.insert(ability);
                }
            } else if (value != "none" && !NumberList(value, kMaxAbility, sProbe.abilities)) {
                return Refuse("abilities are all, none or numbers 0 to 31: " + value);
            }
        } else if (option == "--flags") {
            if (!NumberList(value, kMaxFlag, sProbe.flags)) {
                return Refuse("flags are numbers 0 to 1023: " + value);
            }
        } else if (option == "--counter") {
            const size_t equals = value.find('=');
            // With no '=' the substring is the whole text, and the missing count below causes the
            // refusal. "12=5" gives item 12 and count 5.
            const auto item = Number(value.substr(0, equals), 0, kMaxCounter);
            const auto count =
                equals == std::string::npos ? std::nullopt : Number(value.substr(equals + 1), INT32_MIN, INT32_MAX);
            if (!item || !count) {
                return Refuse("a counter is ITEM=VALUE with ITEM 0 to 255: " + value);
            }
            // Giving the same item again overwrites its earlier value.
            sProbe.counters[*item] = *count;
        } else {
            return Refuse("unknown option " + option);
        }
    }
    if (sProbe.starts.empty()) {
        return Refuse("no start region");
    }
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        unit.build();
    }
    // Fetched before the switch; afterwards the cost functions could be handed their own table and
    // call themselves without end.
    sGame = GameServices_Get();
    GameServices_Use(&kProbeGame);
    // Seed generation mode is on just for the walk and is switched off again before the report.
    RandoLogic_SetGeneratingSeed(true);
    RandoLogic_ReachFrom(sProbe.starts);
    RandoLogic_SetGeneratingSeed(false);
    GameServices_Use(nullptr);
    Report();
    return 0;
}
