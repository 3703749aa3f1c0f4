#pragma once
// A game for the port's features to talk to without booting one: flags, item
// counters, the current map and game mode, the player's position, the live actors,
// the learned abilities and the save records are plain values the test sets and reads. While it exists it stands in
// for the game's own services (GameServices_Use); one at a time. Writes the
// features make are also kept in order.
#include "port/Enhancements/GameServices.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace qztest {

class FakeGameServices {
  public:
    struct FlagWrite {
        GameFlagKind kind;
        int32_t index;
        int32_t value;
        bool operator==(const FlagWrite&) const = default;
    };
    struct ItemWrite {
        int32_t item;
        int32_t value;
        bool operator==(const ItemWrite&) const = default;
    };
    struct AbilityWrite {
        int32_t ability;
        int32_t learned;
        bool operator==(const AbilityWrite&) const = default;
    };

    FakeGameServices();
    ~FakeGameServices();
    FakeGameServices(const FakeGameServices&) = delete;
    FakeGameServices& operator=(const FakeGameServices&) = delete;

    // Flags and items not set read 0.
    std::map<std::pair<GameFlagKind, int32_t>, int32_t> flags;
    std::map<int32_t, int32_t> items;
    int32_t map = 0;
    // Normal play.
    int32_t mode = 3;
    Vec3f player {};
    std::vector<ActorRecord*> actors;
    // Learned abilities (1) by number; abilities not set read as not learned.
    std::map<int32_t, int32_t> abilities;
    // The save records by index; null where the test gives none.
    std::array<SaveBuffer*, 4> records {};
    // The player's form (1 normal).
    int32_t transform = 1;
    // The shaman's and the world-entry pictures' costs, the game's own tables to start
    // with; a kind or picture not listed costs 0.
    std::map<int32_t, int32_t> transformCosts { { 2, 5 }, { 3, 20 }, { 4, 15 }, { 5, 10 }, { 6, 25 } };
    std::map<int32_t, int32_t> pictureCosts { { 0, 1 },  { 1, 2 },  { 2, 5 },  { 3, 7 },  { 4, 8 }, { 5, 9 },
                                              { 6, 10 }, { 7, 12 }, { 8, 15 }, { 9, 25 }, { 10, 4 } };
    // The pieces placed on each picture by index; a picture not listed has none.
    std::map<int32_t, int32_t> picturesPlaced;
    // The levels' best note scores added up.
    int32_t noteTotal = 0;

    std::vector<FlagWrite> flagWrites;
    std::vector<ItemWrite> itemWrites;
    std::vector<AbilityWrite> abilityWrites;
    // The counters filled to their maximum, in order.
    std::vector<int32_t> itemFills;

  private:
    static FakeGameServices* sCurrent;
    static const GameServices kTable;
};

} // namespace qztest
