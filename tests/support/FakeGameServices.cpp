/*
 * Answers the game's service calls from the plain fields of one live object. The table's functions
 * carry no state of their own, so each reaches the fake through sCurrent, which the constructor
 * sets and the destructor clears. Flag, item and ability writes change the stored value and also
 * add to a log; a fill request is logged alone and leaves the counters as they were.
 */
#include "support/FakeGameServices.h"

#include <gtest/gtest.h>

namespace qztest {

FakeGameServices* FakeGameServices::sCurrent = nullptr;

// Entries are matched to the members of GameServices by position, so their order must follow that
// struct.
const GameServices FakeGameServices::kTable = {
    [](GameFlagKind kind, int32_t index) {
        // Uses find, not operator[], so that reading an unset flag adds nothing to the map.
        const auto found = sCurrent->flags.find({ kind, index });
        return found != sCurrent->flags.end() ? found->second : 0;
    },
    [](GameFlagKind kind, int32_t index, int32_t value) {
        sCurrent->flags[{ kind, index }] = value;
        sCurrent->flagWrites.push_back({ kind, index, value });
    },
    [](int32_t item) {
        const auto found = sCurrent->items.find(item);
        return found != sCurrent->items.end() ? found->second : 0;
    },
    [](int32_t item, int32_t value) {
        sCurrent->items[item] = value;
        sCurrent->itemWrites.push_back({ item, value });
    },
    [] { return sCurrent->map; },
    [] { return sCurrent->mode; },
    [](Vec3f* out) { *out = sCurrent->player; },
    [](const Vec3f* position) { sCurrent->player = *position; },
    [] { return static_cast<int32_t>(sCurrent->actors.size()); },
    [](int32_t slot) {
        // With two actors, slots 0 and 1 answer; -1 and 2 give null.
        return slot >= 0 && static_cast<size_t>(slot) < sCurrent->actors.size() ? sCurrent->actors[slot] : nullptr;
    },
    [](int32_t ability, int32_t learned) {
        // The stored value becomes 0 or 1 while the log keeps the argument: learned 5 stores 1 and
        // logs 5.
        sCurrent->abilities[ability] = learned != 0 ? 1 : 0;
        sCurrent->abilityWrites.push_back({ ability, learned });
    },
    [](int32_t item) { sCurrent->itemFills.push_back(item); },
    [](int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < sCurrent->records.size() ? sCurrent->records[index] : nullptr;
    },
    [](int32_t ability) {
        const auto found = sCurrent->abilities.find(ability);
        return found != sCurrent->abilities.end() && found->second != 0 ? 1 : 0;
    },
    [] { return sCurrent->transform; },
    [](int32_t kind) {
        const auto found = sCurrent->transformCosts.find(kind);
        return found != sCurrent->transformCosts.end() ? found->second : 0;
    },
    [](int32_t picture) {
        const auto found = sCurrent->pictureCosts.find(picture);
        return found != sCurrent->pictureCosts.end() ? found->second : 0;
    },
    [](int32_t picture) {
        const auto found = sCurrent->picturesPlaced.find(picture);
        return found != sCurrent->picturesPlaced.end() ? found->second : 0;
    },
    [] { return sCurrent->noteTotal; },
};

FakeGameServices::FakeGameServices() {
    EXPECT_EQ(sCurrent, nullptr) << "one fake game at a time";
    sCurrent = this;
    GameServices_Use(&kTable);
}

FakeGameServices::~FakeGameServices() {
    // The table is withdrawn while sCurrent still points here, the reverse of the constructor's
    // order.
    GameServices_Use(nullptr);
    sCurrent = nullptr;
}

} // namespace qztest
