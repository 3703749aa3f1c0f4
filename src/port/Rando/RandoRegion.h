#pragma once
// The shape of the game world as the randomizer's logic sees it: regions, each with
// the checks collectable in it (locations), the regions entered from it (exits) and
// the world events triggered in it, each under an access rule. One world unit per
// world fills the one region table during the start-up pass of the init-function
// registry; afterwards the table is only read (game thread).
#include "port/Rando/RandoCheckId.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <vector>

// The rule of one location or exit: a function without state and the expression it
// computes in the rule language ("" for the always-true rule).
struct RandoRule {
    std::function<bool()> rule;
    std::string text;
};

// One event a region grants, under a rule without text.
struct RandoEventRule {
    int32_t event;
    std::function<bool()> rule;
};

// The region id is not stored: it is the region's key in the table.
struct RandoRegion {
    const char* name = "";
    uint16_t map = 0;
    std::map<int32_t, RandoRule> locations; // by check id
    std::map<int32_t, RandoRule> exits;     // by target region id
    std::vector<RandoEventRule> events;     // in the unit's order
};

using RandoRegionTable = std::map<int32_t, RandoRegion>;

// Region ids 1 to 125 (0 unused), event ids 0 to 68.
constexpr int32_t kRandoFirstRegion = 1;
constexpr int32_t kRandoLastRegion = 125;

// The one region table, empty until the world builders have run.
RandoRegionTable& Rando_RegionTable(void);

namespace Rando::Logic {
// "" for exactly "true", else the text unchanged.
std::string MakeRuleText(std::string text);
} // namespace Rando::Logic

// A rule as the world units write it: a function and its text (RandoRuleLanguage.h).
struct RandoRuleSource {
    bool (*rule)();
    const char* text;
};

// One check id, or a run of consecutive ids first to last.
struct RandoCheckRun {
    RandoCheckRun(RandoCheckId id) : first(id), last(id) {}
    RandoCheckRun(RandoCheckId from, RandoCheckId to) : first(from), last(to) {}
    int32_t first;
    int32_t last;
};

inline RandoCheckRun Through(RandoCheckId first, RandoCheckId last) {
    return { first, last };
}

// Builds one region entry by entry, then moves it into the table. An id listed again
// in the locations or the exits keeps its first entry; events keep every entry.
class RandoRegionBuilder {
  public:
    RandoRegionBuilder(const char* name, uint16_t map);
    RandoRegionBuilder& Exit(int32_t target, RandoRuleSource rule);
    RandoRegionBuilder& Event(int32_t event, bool (*rule)());
    RandoRegionBuilder& Locations(RandoRuleSource rule, std::initializer_list<RandoCheckRun> checks);
    // Replaces whatever the table holds under id.
    void Store(int32_t id);

  private:
    RandoRegion mRegion;
};

// A world unit: its world's name, its region ids and its builder.
struct RandoWorldUnit {
    const char* world;
    int32_t firstRegion;
    int32_t lastRegion;
    void (*build)();
};

// The world units in the order their builders are filed under "*" in the
// init-function registry (LogicTables/RandoWorldUnits.cpp): the start-up pass builds
// the table. Whatever uses the list links every unit with it.
std::span<const RandoWorldUnit> Rando_WorldUnits(void);
// The unit whose region ids hold region; null when none does.
const RandoWorldUnit* Rando_WorldUnitOfRegion(int32_t region);
