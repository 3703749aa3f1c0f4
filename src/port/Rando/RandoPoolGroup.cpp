/*
 * Decides in two steps: first whether play finds the check at all, then what the option for its
 * kind says. The option values come in as an array indexed by option id, so values from the
 * console variables, a slot record or a spoiler file all go through the same decision.
 */
#include "port/Rando/RandoPoolGroup.h"

#include "port/Rando/RandoFoundInPlay.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

RandoPoolGroup GroupOfKind(RandoItemKind kind, const RandoOptionValues& options) {
    const auto on = [&options](RandoOptionId option) {
        return options[option] != 0 ? RandoPoolGroup::Main : RandoPoolGroup::None;
    };
    switch (kind) {
        case RIK_EMPTY_HONEYCOMB:
            return on(RO_SHUFFLE_EMPTY_HONEYCOMBS);
        case RIK_PLINKET:
            return on(RO_SHUFFLE_PLINKETS);
        case RIK_WIMBIT:
            return on(RO_SHUFFLE_WIMBITS);
        case RIK_MOLEHILL:
            // Only 1 counts here: a value of 2 gives None, while the options read through on()
            // take any non-zero value.
            return options[RO_SHUFFLE_MOLEHILLS] == 1 ? RandoPoolGroup::Molehill : RandoPoolGroup::None;
        case RIK_ZORBLE_TOKEN:
            return on(RO_SHUFFLE_ZORBLE_TOKENS);
        case RIK_NOTE:
            return on(RO_SHUFFLE_MUSIC_NOTES);
        case RIK_SNJ_ITEM:
            return on(RO_SHUFFLE_STOP_N_JUBB);
        default:
            return RandoPoolGroup::Main;
    }
}

} // namespace

RandoPoolGroup Rando_PoolGroupOf(const RandoCheck& check, const RandoOptionValues& options) {
    // Answered before the found-in-play question is asked, so that answer cannot take the entry
    // out of the main pool.
    if (check.id == RC_UNKNOWN) {
        return RandoPoolGroup::Main;
    }
    return Rando_CheckIsFoundInPlay(check.id) ? GroupOfKind(check.kind, options) : RandoPoolGroup::None;
}

RandoOptionValues Rando_OptionValuesOfSettings(void) {
    RandoOptionValues values {};
    for (const RandoOption& option : Rando_OptionTable()) {
        values[option.id] = CVarGetInteger(option.cvar, 0);
    }
    return values;
}
