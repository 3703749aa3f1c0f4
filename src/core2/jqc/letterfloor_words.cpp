// The letter floor's own words and tile letters: the set the game starts with, which a
// mod or a test may replace (cheat_entry_text_set). Tiles carry the letters A to Z and
// a second E and O; every word is spelled from them, a puzzle word a tile at most once
// (a taken tile stays lit and takes no second stamp while the floor is unsolved).
#include "core2/jqc/letterfloor.h"

namespace {

const LetterFloorText kOwnText = {
    { 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N',
      'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', 'E', 'O' },
    { "SANDTOWER", "TIDEPOOL" },
    {
        "BLUEBRINE", "REDPLUME", "GOLDPLUME", "ORCHIDWAVE", "COPPERTIDE", "LANTERNFISH",
        "SALTMARSH", "HARBOURBELL", "MOONPOOL", "STARFISHCROWN", "PLAINSAND",
    },
    {
        "QUAYCHANT",
        "DUNELOCK",   "DUNEWING",   "DUNEGLOW",   "DUNEHOOK",   "DUNEMIST",   "REEFLOCK",  "REEFWING",
        "REEFGLOW",   "REEFHOOK",   "REEFMIST",   "KELPLOCK",   "KELPWING",   "KELPGLOW",  "KELPHOOK",
        "KELPMIST",   "SURFLOCK",   "SURFWING",   "SURFGLOW",   "SURFHOOK",   "SURFMIST",  "TIDELOCK",
        "TIDEWING",   "TIDEGLOW",   "TIDEHOOK",   "TIDEMIST",   "GULLLOCK",   "GULLWING",  "GULLGLOW",
        "GULLHOOK",   "GULLMIST",   "CRABLOCK",   "CRABWING",   "CRABGLOW",   "CRABHOOK",  "CRABMIST",
        "BRINELOCK",  "BRINEWING",  "BRINEGLOW",  "BRINEHOOK",  "BRINEMIST",  "PEBBLELOCK", "PEBBLEWING",
        "PEBBLEGLOW", "PEBBLEHOOK", "PEBBLEMIST", "DRIFTLOCK",  "DRIFTWING",  "DRIFTGLOW", "DRIFTHOOK",
        "DRIFTMIST",
    },
};

} // namespace

const LetterFloorText* cheat_entry_default_text(void) {
    return &kOwnText;
}
