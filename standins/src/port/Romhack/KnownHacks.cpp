// Stand-in for the known-hack table: no hack is known.
#include "Romhack/KnownHacks.h"

const KnownHackEntry KnownHacks[] = {
    { nullptr, nullptr, false },
};
