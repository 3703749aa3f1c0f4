#include "PlaythroughSave.h"

#include "core2/gc/section.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "port/Save/SaveSlotTables.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstring>
#include <functional>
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

// The saved value of item: the file's own counters, and the level's pieces and note
// score for the per-level counters.
std::optional<int32_t> SavedItem(const json& slot, int32_t item, int32_t level) {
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
    const SaveWorld* world = WorldOfLevel(level);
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

// The loaded game's value of item: its counter, or the level's best note score and
// collected pieces for the per-level counters.
int32_t LoadedItem(int32_t item, int32_t level) {
    switch (item) {
        case ITEM_NOTES:
            return gamestate_level_score_get(level);
        case ITEM_PLINKETS_IN_LEVEL:
            return puzzlepiece_level_count(level);
        default:
            return gamestate_item_get(item);
    }
}

// What a game file does not keep: the countdowns, health and air.
bool Unsaved(int32_t item) {
    return item < ITEM_NOTES || item == ITEM_HEALTH || item == ITEM_HEALTH_MAX || item == ITEM_AIR;
}

// The counters a level keeps of its own, which the file keeps by level.
bool PerLevel(int32_t item) {
    return item == ITEM_NOTES || item == ITEM_PLINKETS_IN_LEVEL;
}

// The hub's opening-shown flags (40-48), which the slot file has no row for: a loaded
// game takes its doors' state from the worlds' open flags instead.
bool UnfiledFlag(int32_t n) {
    return n >= 40 && n <= 48;
}

// An item as the trace changed it: the level it changed in for a per-level counter (0
// for the file's own), and the item.
struct ItemKey {
    int32_t level;
    int32_t item;
    auto operator<=>(const ItemKey&) const = default;
};

// The last value of each kept flag and item the trace changed.
struct Changed {
    std::map<int32_t, int32_t> flags;
    std::map<ItemKey, int32_t> items;
};

Changed LastValues(const std::vector<std::string>& trace) {
    Changed changed;
    int32_t map = 0;
    for (const std::string& line : trace) {
        int32_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
        if (std::sscanf(line.c_str(), "map(%d)", &a) == 1) {
            map = a;
        } else if (std::sscanf(line.c_str(), "flag(%d, %d, %d)", &a, &b, &c) == 3 && a == FLAG_KIND_PROGRESS &&
                   !UnfiledFlag(b)) {
            changed.flags[b] = c;
        } else if (std::sscanf(line.c_str(), "item(%d, %d)", &a, &b) == 2 && !Unsaved(a)) {
            changed.items[{ PerLevel(a) ? map_level_of(map) : 0, a }] = b;
        }
    }
    return changed;
}

std::string ItemName(const ItemKey& key) {
    return key.level != 0 ? fmt::format("item {} of level {}", key.item, key.level) : fmt::format("item {}", key.item);
}

// A line for each changed flag and item whose value found differs from the trace's, or
// that has none.
std::vector<std::string> Mismatches(const Changed& changed, const char* where,
                                    const std::function<std::optional<int32_t>(int32_t)>& flag,
                                    const std::function<std::optional<int32_t>(const ItemKey&)>& item) {
    std::vector<std::string> mismatches;
    for (const auto& [n, value] : changed.flags) {
        const std::optional<int32_t> found = flag(n);
        if (found != value) {
            mismatches.push_back(found ? fmt::format("progress flag {}: {} {}, {} played", n, *found, where, value)
                                       : fmt::format("progress flag {}: not in the file", n));
        }
    }
    for (const auto& [key, value] : changed.items) {
        const std::optional<int32_t> found = item(key);
        if (found != value) {
            mismatches.push_back(found ? fmt::format("{}: {} {}, {} played", ItemName(key), *found, where, value)
                                       : fmt::format("{}: not in the file", ItemName(key)));
        }
    }
    return mismatches;
}

} // namespace

std::vector<std::string> SaveMismatches(const std::vector<std::string>& trace, const json& slot) {
    return Mismatches(
        LastValues(trace), "saved", [&slot](int32_t n) { return SavedFlag(slot, n); },
        [&slot](const ItemKey& key) { return SavedItem(slot, key.item, key.level); });
}

std::vector<std::string> LoadedMismatches(const std::vector<std::string>& trace) {
    return Mismatches(
        LastValues(trace), "loaded",
        [](int32_t n) { return std::optional<int32_t>(flags_progress_get(n) ? 1 : 0); },
        [](const ItemKey& key) { return std::optional<int32_t>(LoadedItem(key.item, key.level)); });
}

} // namespace playthrough
