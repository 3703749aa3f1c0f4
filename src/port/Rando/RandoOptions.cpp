/*
 * Holds the fixed tables of options and infs and looks rows up by id. Only an option's value comes
 * from outside, read from its console variable at each call.
 */
#include "port/Rando/RandoOptions.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

// A row must stand at the index equal to its id, because Rando_GetOption indexes the table and
// does not compare ids.
constexpr RandoOption kOptions[kRandoOptionCount] = {
    { RO_LOGIC, "RO_LOGIC", "gRando.Options.RO_LOGIC", 0, 1 },
    { RO_SPAWN_JUNK, "RO_SPAWN_JUNK", "gRando.Options.RO_SPAWN_JUNK", 0, 1 },
    { RO_SHUFFLE_EMPTY_HONEYCOMBS, "RO_SHUFFLE_EMPTY_HONEYCOMBS", "gRando.Options.RO_SHUFFLE_EMPTY_HONEYCOMBS", 0, 1 },
    { RO_SHUFFLE_PLINKETS, "RO_SHUFFLE_PLINKETS", "gRando.Options.RO_SHUFFLE_PLINKETS", 0, 1 },
    { RO_SHUFFLE_WIMBITS, "RO_SHUFFLE_WIMBITS", "gRando.Options.RO_SHUFFLE_WIMBITS", 0, 1 },
    { RO_SHUFFLE_MOLEHILLS, "RO_SHUFFLE_MOLEHILLS", "gRando.Options.RO_SHUFFLE_MOLEHILLS", 0, 1 },
    { RO_SHUFFLE_ZORBLE_TOKENS, "RO_SHUFFLE_ZORBLE_TOKENS", "gRando.Options.RO_SHUFFLE_ZORBLE_TOKENS", 0, 1 },
    { RO_SHUFFLE_MUSIC_NOTES, "RO_SHUFFLE_MUSIC_NOTES", "gRando.Options.RO_SHUFFLE_MUSIC_NOTES", 0, 1 },
    { RO_SHUFFLE_STOP_N_JUBB, "RO_SHUFFLE_STOP_N_JUBB", "gRando.Options.RO_SHUFFLE_STOP_N_JUBB", 0, 1 },
};

// Rows are found by index here too, so their order has to follow the ids.
constexpr RandoInf kInfs[kRandoInfCount] = {
    { RANDO_INF_UNKNOWN, "RANDO_INF_UNKNOWN" },
    { RANDO_INF_ANCHOR_RAISED, "RANDO_INF_ANCHOR_RAISED" },
    { RANDO_INF_BRIDGE_REPAIRED_DIALOG_COMPLETE, "RANDO_INF_BRIDGE_REPAIRED_DIALOG_COMPLETE" },
    { RANDO_INF_JORRUM_RAISED, "RANDO_INF_JORRUM_RAISED" },
    { RANDO_INF_MINIGAME_RINGS_COMPLETED, "RANDO_INF_MINIGAME_RINGS_COMPLETED" },
    { RANDO_INF_WATER_PYRAMID_DRAINED, "RANDO_INF_WATER_PYRAMID_DRAINED" },
};

} // namespace

std::span<const RandoOption> Rando_OptionTable(void) {
    return kOptions;
}

const RandoOption& Rando_GetOption(int32_t id) {
    // An id out of range, such as -1, gets the RO_LOGIC row, so the reference is valid for any id.
    return id >= 0 && id < kRandoOptionCount ? kOptions[id] : kOptions[RO_LOGIC];
}

int32_t Rando_GetOptionCVar(RandoOptionId id) {
    const RandoOption& option = Rando_GetOption(id);
    // The number is passed on without a range check; Rando_IsOptionValueValid is the separate test
    // for that.
    return CVarGetInteger(option.cvar, option.defaultValue);
}

bool Rando_IsOptionValueValid(const RandoOption& option, int64_t value) {
    // With a maxValue of 1, 0 and 1 pass while -1 and 2 fail. The 64-bit parameter lets a value
    // such as 4294967297 be refused rather than cut down to 1 first.
    return value >= 0 && value <= option.maxValue;
}

std::span<const RandoInf> Rando_InfTable(void) {
    return kInfs;
}

const RandoInf& Rando_GetInf(int32_t id) {
    // An id outside the table answers the RANDO_INF_UNKNOWN row.
    return id >= 0 && id < kRandoInfCount ? kInfs[id] : kInfs[RANDO_INF_UNKNOWN];
}
