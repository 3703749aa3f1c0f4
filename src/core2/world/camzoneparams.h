#pragma once
/* Camera-zone parameters: nine values (three height triples) per camera zone of a
 * map, from one table per level-code overlay. A table's rows end with a row of map
 * 0, whose values answer for every zone not listed. Game thread. */
#include <stdint.h>

#define CAMZONE_PARAM_COUNT 9

typedef struct CamZoneParams {
    int16_t map;
    int16_t zone;
    int16_t params[CAMZONE_PARAM_COUNT];
} CamZoneParams;

/* The table of the current level-code overlay; run at level set-up. */
void camzone_params_select(void);
/* The selected table's parameters of zone on the current map. */
void camzone_params_get(int32_t zone, float params[CAMZONE_PARAM_COUNT]);
/* The table of overlay: one of its own for overlays 2 to 11, 13 and 14, else the
 * default table. */
const CamZoneParams* camzone_params_table_for(int32_t overlay);
/* The first row of table for map and zone, else its last row. */
void camzone_params_lookup(const CamZoneParams* table, int32_t map, int32_t zone, float params[CAMZONE_PARAM_COUNT]);
