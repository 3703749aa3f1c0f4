#pragma once
// The randomizer's settings, each bound to a console variable, and the names of its
// own six flags. Fixed before main runs; any thread may read the tables. The option
// values a file plays with are copied into its slot record when the seed is made.
#include <cstdint>
#include <span>

enum RandoOptionId : int32_t {
    RO_LOGIC = 0,
    RO_SPAWN_JUNK = 1,
    RO_SHUFFLE_EMPTY_HONEYCOMBS = 2,
    RO_SHUFFLE_PLINKETS = 3,
    RO_SHUFFLE_WIMBITS = 4,
    RO_SHUFFLE_MOLEHILLS = 5,
    RO_SHUFFLE_ZORBLE_TOKENS = 6,
    RO_SHUFFLE_MUSIC_NOTES = 7,
    RO_SHUFFLE_STOP_N_JUBB = 8,
};

constexpr int32_t kRandoOptionCount = 9;

// One option. For the shuffle options the id is the check kind they shuffle plus one.
struct RandoOption {
    RandoOptionId id;
    const char* name;
    const char* cvar;
    int32_t defaultValue;
    // The largest value a seed can be made with; the least is 0.
    int32_t maxValue;
};

std::span<const RandoOption> Rando_OptionTable(void);
// The row of id; the RO_LOGIC row for an id the table lacks.
const RandoOption& Rando_GetOption(int32_t id);
// The option's console variable, or its default when the variable is not set.
int32_t Rando_GetOptionCVar(RandoOptionId id);
// Whether a seed can be made with value for option: 0 to the row's largest.
bool Rando_IsOptionValueValid(const RandoOption& option, int64_t value);

enum RandoInfId : int32_t {
    RANDO_INF_UNKNOWN = 0,
    RANDO_INF_ANCHOR_RAISED = 1,
    RANDO_INF_BRIDGE_REPAIRED_DIALOG_COMPLETE = 2,
    RANDO_INF_JORRUM_RAISED = 3,
    RANDO_INF_MINIGAME_RINGS_COMPLETED = 4,
    RANDO_INF_WATER_PYRAMID_DRAINED = 5,
};

constexpr int32_t kRandoInfCount = 6;

// One randomizer flag; its value lives in the slot record.
struct RandoInf {
    RandoInfId id;
    const char* name;
};

std::span<const RandoInf> Rando_InfTable(void);
// The row of id; the RANDO_INF_UNKNOWN row for an id the table lacks.
const RandoInf& Rando_GetInf(int32_t id);
