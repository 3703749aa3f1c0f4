/*
 * Finds the nine values of a camera zone by walking constant tables, one list of rows per overlay.
 * camzone_params_select looks up the table of the current overlay and keeps it in sSelected;
 * camzone_params_get then searches that table for whatever map is current at the time of the call.
 * Selection must therefore run again after the overlay changes, while a change of map under the
 * same overlay needs none. Until the first selection sSelected is kDefault, so a lookup still has
 * a table to walk.
 */
#include "core2/world/camzoneparams.h"

#include "core2/map/gsworld.h"
#include "core2/level/overlay.h"

namespace {

// The values most zones use.
#define CAMZONE_STANDARD 550, 600, 175, 850, 900, 375, 1100, 1150, 675

const CamZoneParams kDefault[] = {
    { 0, 0, { CAMZONE_STANDARD } },
};

const CamZoneParams kOverlay6[] = {
    { 2, 1, { 800, 850, 550, 950, 1000, 750, 1100, 1150, 1050 } },
    { 2, 0, { CAMZONE_STANDARD } },
    { 0, 0, { CAMZONE_STANDARD } },
};

// Zones 0, 3 and 4 of map 7 repeat the closing row's values, so listing them changes no result;
// the other rows differ from it.
const CamZoneParams kOverlay5[] = {
    { 143, 0, { 375, 425, 175, 525, 575, 575, 675, 725, 975 } },
    { 7, 4, { CAMZONE_STANDARD } },
    { 7, 3, { CAMZONE_STANDARD } },
    { 7, 2, { 550, 600, 175, 850, 900, 475, 950, 1000, 775 } },
    { 7, 1, { 700, 750, 450, 850, 900, 750, 1000, 1050, 1050 } },
    { 7, 0, { CAMZONE_STANDARD } },
    { 0, 0, { CAMZONE_STANDARD } },
};

const CamZoneParams kOverlay2[] = {
    { 11, 1, { 650, 700, 275, 875, 925, 475, 1100, 1150, 675 } },
    { 0, 0, { CAMZONE_STANDARD } },
};

// Zone 4 of map 13 is not listed, so a lookup for it falls through to the closing row.
const CamZoneParams kOverlay7[] = {
    { 13, 5, { 550, 600, 225, 850, 900, 450, 1100, 1150, 750 } },
    { 13, 3, { 550, 600, 225, 850, 900, 375, 1100, 1150, 675 } },
    { 13, 2, { 550, 600, 175, 750, 800, 475, 950, 1000, 750 } },
    { 13, 1, { 550, 600, 175, 850, 900, 425, 1100, 1150, 675 } },
    { 0, 0, { CAMZONE_STANDARD } },
};

// With a closing row alone, every map and zone gets these values, whose third is 150 where the
// standard set has 175.
const CamZoneParams kOverlay13[] = {
    { 0, 0, { 550, 600, 150, 850, 900, 375, 1100, 1150, 675 } },
};

const CamZoneParams kOverlay4[] = {
    { 18, 4, { 550, 600, 175, 750, 800, 375, 950, 1000, 675 } },
    { 18, 3, { CAMZONE_STANDARD } },
    { 18, 2, { 550, 600, 175, 725, 775, 475, 900, 950, 775 } },
    { 18, 1, { 550, 600, 175, 750, 800, 575, 950, 1000, 975 } },
    { 0, 0, { CAMZONE_STANDARD } },
};

// Maps 67 to 70 share the same two sets, so each set is written once and an edit reaches all four
// maps.
#define CAMZONE_OVERLAY10_ZONE2 550, 600, 225, 850, 900, 425, 1100, 1150, 675
#define CAMZONE_OVERLAY10_ZONE1 800, 850, 550, 950, 1000, 800, 1100, 1150, 1050
const CamZoneParams kOverlay10[] = {
    { 67, 2, { CAMZONE_OVERLAY10_ZONE2 } }, { 68, 2, { CAMZONE_OVERLAY10_ZONE2 } },
    { 69, 2, { CAMZONE_OVERLAY10_ZONE2 } }, { 70, 2, { CAMZONE_OVERLAY10_ZONE2 } },
    { 67, 1, { CAMZONE_OVERLAY10_ZONE1 } }, { 68, 1, { CAMZONE_OVERLAY10_ZONE1 } },
    { 69, 1, { CAMZONE_OVERLAY10_ZONE1 } }, { 70, 1, { CAMZONE_OVERLAY10_ZONE1 } },
    { 0, 0, { CAMZONE_STANDARD } },
};
#undef CAMZONE_OVERLAY10_ZONE2
#undef CAMZONE_OVERLAY10_ZONE1

const CamZoneParams kOverlay8[] = {
    { 52, 1, { 550, 600, 175, 775, 825, 575, 900, 950, 1000 } },
    { 52, 0, { 550, 600, 175, 775, 825, 475, 900, 950, 775 } },
    { 49, 3, { 550, 600, 350, 675, 725, 725, 800, 850, 1100 } },
    { 49, 2, { 550, 600, 175, 750, 800, 525, 950, 1000, 875 } },
    { 49, 1, { CAMZONE_STANDARD } },
    { 0, 0, { CAMZONE_STANDARD } },
};

const CamZoneParams kOverlay3[] = {
    { 38, 1, { 550, 600, 175, 850, 900, 225, 1100, 1150, 275 } },
    { 27, 3, { 550, 600, 200, 750, 800, 375, 950, 1000, 675 } },
    { 27, 2, { 550, 600, 200, 750, 800, 325, 950, 1000, 450 } },
    { 27, 1, { CAMZONE_STANDARD } },
    { 0, 0, { CAMZONE_STANDARD } },
};

const CamZoneParams kOverlay11[] = {
    { 1, 1, { 800, 850, 375, 950, 1000, 525, 1100, 1150, 675 } },
    { 0, 0, { CAMZONE_STANDARD } },
};

const CamZoneParams kOverlay14[] = {
    { 144, 0, { 600, 650, 200, 1200, 1300, 325, 1800, 1900, 450 } },
    { 0, 0, { 0, 550, 600, 175, 850, 900, 375, 1100, 1150 } },
};

#undef CAMZONE_STANDARD

struct OverlayTable {
    int32_t overlay;
    const CamZoneParams* table;
};

// Overlay 9 uses the default values alone.
const OverlayTable kOverlayTables[] = {
    { 6, kOverlay6 }, { 5, kOverlay5 },   { 2, kOverlay2 }, { 7, kOverlay7 }, { 9, kDefault },    { 13, kOverlay13 },
    { 4, kOverlay4 }, { 10, kOverlay10 }, { 8, kOverlay8 }, { 3, kOverlay3 }, { 11, kOverlay11 }, { 14, kOverlay14 },
};

const CamZoneParams* sSelected = kDefault;

} // namespace

const CamZoneParams* camzone_params_table_for(int32_t overlay) {
    for (const OverlayTable& entry : kOverlayTables) {
        if (entry.overlay == overlay) {
            return entry.table;
        }
    }
    return kDefault;
}

void camzone_params_lookup(const CamZoneParams* table, int32_t map, int32_t zone, float params[CAMZONE_PARAM_COUNT]) {
    const CamZoneParams* row = table;
    // The map 0 row is what ends the walk for an unlisted zone; a table without one would be read
    // past its end. In kOverlay5, map 7 zone 2 stops at the fourth row and gives 550, 600, 175,
    // 850, 900, 475, 950, 1000, 775, while map 7 zone 5 runs on to the closing row.
    while (row->map != 0 && (row->map != map || row->zone != zone)) {
        row++;
    }
    for (int32_t i = 0; i < CAMZONE_PARAM_COUNT; i++) {
        params[i] = row->params[i];
    }
}

void camzone_params_select(void) {
    sSelected = camzone_params_table_for(overlay_current_id());
}

void camzone_params_get(int32_t zone, float params[CAMZONE_PARAM_COUNT]) {
    camzone_params_lookup(sSelected, map_current_id(), zone, params);
}
