#pragma once
// What a new randomizer file starts with (abilities and full item counters chosen in
// the settings), and the junk objects shown in place of an already collected check's
// object. The tables are fixed before main runs; the choices are console variables.
#include <cstdint>
#include <span>
#include <vector>

// A loadout row: an ability number or an item counter id, with its name in the
// settings and its console variable.
struct RandoLoadoutEntry {
    int32_t id;
    const char* displayName;
    const char* cvar;
};

// A junk kind: the object shown and its console variable.
struct RandoJunkItem {
    int32_t objectId;
    const char* cvar;
};

// The health refill, the junk object when no kind is chosen.
constexpr int32_t kRandoJunkHealthRefill = 80;
// What a pick answers while junk is off: the no-object id.
constexpr int32_t kRandoNoJunk = 1;

std::span<const RandoLoadoutEntry> Rando_LoadoutAbilities(void);
std::span<const RandoLoadoutEntry> Rando_LoadoutItems(void);
std::span<const RandoJunkItem> Rando_JunkItems(void);

// Game thread: marks learned each loadout ability whose console variable is set, and
// always abilities 10 (jump higher) and 19 (the first note door); then fills each
// loadout item counter whose console variable is set.
void Rando_ApplyLoadout(void);

// Rebuilds the junk list: empty while junk is off, else the chosen kinds in ascending
// object id, or the health refill alone when none is chosen. Any thread.
void Rando_RebuildJunkList(void);
// The junk list as last rebuilt.
std::vector<int32_t> Rando_JunkList(void);
// kRandoNoJunk unless the junk option is exactly 1; else rebuilds the list and answers
// one of its entries at random (not from the seed). Any thread.
int32_t Rando_PickJunkItem(void);
