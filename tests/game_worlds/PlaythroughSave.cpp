#include "PlaythroughSave.h"

#include "core2/gc/section.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "port/Save/SaveSlotTables.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

namespace playthrough {

namespace {

using nlohmann::json;

// The saved value of progress flag n: the root's group or its world's.
std::optional<int32_t> SavedFlag(const json& slot, int32_t n) {
    for (const SaveFlagRow& row : kSaveFlagRows) {
        if (row.offset != n || row.width != 1) {
            continue;
        }
        const json* group = &slot["progress"];
        if (row.group != nullptr) {
            const json& world = slot["worlds"][row.group];
            group = std::strcmp(row.group, kSaveBossWorld) == 0 ? &world : &world["progress"];
        }
        if (group->contains(row.name)) {
            return (*group)[row.name].get<int32_t>();
        }
    }
    return std::nullopt;
}

const SaveWorld* WorldOfLevel(int32_t level) {
    for (const SaveWorld& world : kSaveWorlds) {
        if (world.levelId == level) {
            return &world;
        }
    }
    return nullptr;
}

int32_t Ones(const json& bits) {
    int32_t ones = 0;
    for (const json& bit : bits) {
        ones += bit.get<int32_t>();
    }
    return ones;
}

// The saved value of item on the map where it changed: the file's own counters, and the
// level's pieces and note score for the per-level counters.
std::optional<int32_t> SavedItem(const json& slot, int32_t item, int32_t map) {
    const json& saved = slot["savedItems"];
    switch (item) {
        case ITEM_EGGS:
            return saved["eggs"].get<int32_t>();
        case ITEM_RED_FEATHERS:
            return saved["redFeathers"].get<int32_t>();
        case ITEM_GOLD_FEATHERS:
            return saved["goldFeathers"].get<int32_t>();
        case ITEM_TOKENS:
            return saved["zorbleTokens"].get<int32_t>();
        case ITEM_PLINKET_TOTAL:
            return saved["plinketTotal"].get<int32_t>();
        case ITEM_LIVES:
            return slot["enhancements"]["life"].get<int32_t>();
        default:
            break;
    }
    const SaveWorld* world = WorldOfLevel(map_level_of(map));
    if (world == nullptr) {
        return std::nullopt;
    }
    const json& kept = slot["worlds"][world->key];
    if (item == ITEM_PLINKETS_IN_LEVEL && kept.contains("plinkets")) {
        return Ones(kept["plinkets"]);
    }
    if (item == ITEM_NOTES && kept.contains("noteScore")) {
        return kept["noteScore"].get<int32_t>();
    }
    return std::nullopt;
}

// What a game file does not keep: the countdowns, health and air.
bool Unsaved(int32_t item) {
    return item < ITEM_NOTES || item == ITEM_HEALTH || item == ITEM_HEALTH_MAX || item == ITEM_AIR;
}

// The hub's opening-shown flags (40-48), which the slot file has no row for: a loaded
// game takes its doors' state from the worlds' open flags instead.
bool UnfiledFlag(int32_t n) {
    return n >= 40 && n <= 48;
}

} // namespace

std::vector<std::string> SaveMismatches(const std::vector<std::string>& trace, const json& slot) {
    std::map<int32_t, int32_t> flags;
    std::map<int32_t, std::pair<int32_t, int32_t>> items; // item -> (value, map)
    int32_t map = 0;
    for (const std::string& line : trace) {
        int32_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
        if (std::sscanf(line.c_str(), "map(%d)", &a) == 1) {
            map = a;
        } else if (std::sscanf(line.c_str(), "flag(%d, %d, %d)", &a, &b, &c) == 3 && a == FLAG_KIND_PROGRESS &&
                   !UnfiledFlag(b)) {
            flags[b] = c;
        } else if (std::sscanf(line.c_str(), "item(%d, %d)", &a, &b) == 2 && !Unsaved(a)) {
            items[a] = { b, map };
        }
    }
    std::vector<std::string> mismatches;
    for (const auto& [n, value] : flags) {
        const std::optional<int32_t> saved = SavedFlag(slot, n);
        if (saved != value) {
            mismatches.push_back(saved ? fmt::format("progress flag {}: {} saved, {} played", n, *saved, value)
                                       : fmt::format("progress flag {}: not in the file", n));
        }
    }
    for (const auto& [item, last] : items) {
        const std::optional<int32_t> saved = SavedItem(slot, item, last.second);
        if (saved != last.first) {
            mismatches.push_back(saved ? fmt::format("item {}: {} saved, {} played", item, *saved, last.first)
                                       : fmt::format("item {}: not in the file", item));
        }
    }
    return mismatches;
}

} // namespace playthrough
