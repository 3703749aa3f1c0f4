/*
 * Collects one region's exits, events and locations in a builder, then moves the finished region
 * into the one table under its id. The builder's methods return the builder itself, so a world
 * unit can chain them and end with Store.
 */
#include "port/Rando/RandoRegion.h"

#include <utility>

RandoRegionTable& Rando_RegionTable(void) {
    // Constructed on the first call, whichever builder makes it.
    static RandoRegionTable table;
    return table;
}

std::string Rando::Logic::MakeRuleText(std::string text) {
    if (text == "true") {
        return {};
    }
    return text;
}

RandoRegionBuilder::RandoRegionBuilder(const char* name, uint16_t map) {
    mRegion.name = name;
    mRegion.map = map;
}

RandoRegionBuilder& RandoRegionBuilder::Exit(int32_t target, RandoRuleSource rule) {
    // emplace leaves an existing entry alone, so the first rule given for a target stays.
    mRegion.exits.emplace(target, RandoRule { rule.rule, Rando::Logic::MakeRuleText(rule.text) });
    return *this;
}

RandoRegionBuilder& RandoRegionBuilder::Event(int32_t event, bool (*rule)()) {
    mRegion.events.push_back({ event, rule });
    return *this;
}

RandoRegionBuilder& RandoRegionBuilder::Locations(RandoRuleSource rule, std::initializer_list<RandoCheckRun> checks) {
    for (const RandoCheckRun& run : checks) {
        // Both ends count: Through(a, b) with ids 10 and 12 files 10, 11 and 12.
        for (int32_t id = run.first; id <= run.last; id++) {
            mRegion.locations.emplace(id, RandoRule { rule.rule, Rando::Logic::MakeRuleText(rule.text) });
        }
    }
    return *this;
}

void RandoRegionBuilder::Store(int32_t id) {
    Rando_RegionTable()[id] = std::move(mRegion);
    // Leaves the builder with a blank region, so nothing stored carries over into a later use.
    mRegion = {};
}

const RandoWorldUnit* Rando_WorldUnitOfRegion(int32_t region) {
    for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
        if (region >= unit.firstRegion && region <= unit.lastRegion) {
            return &unit;
        }
    }
    return nullptr;
}
