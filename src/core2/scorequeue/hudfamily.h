#pragma once
// The display families of the HUD counters: each gives the four row operations of the
// counters it draws.
#include "core2/scorequeue/huditem.h"
#include "yarro/Gfx.h"

#include <stdint.h>

struct HudFamily {
    // The display record of counter n (null when the family has none for it).
    HudItem* (*create)(int32_t n);
    void (*update)(int32_t n, HudItem* item);
    void (*draw)(int32_t n, HudItem* item, Gfx** gfx, Mtx** mtx, Vtx** vtx);
    void (*release)(int32_t n, HudItem* item);
};

extern const HudFamily kSpriteScoreFamily;
// The sprite score of counters 40 to 42, whose draw does nothing.
extern const HudFamily kSpriteScoreUndrawnFamily;
extern const HudFamily kModelScoreFamily;
extern const HudFamily kAirMeterFamily;
extern const HudFamily kHealthMeterFamily;
extern const HudFamily kHoneycombRingFamily;
extern const HudFamily kWimbitScoreFamily;
extern const HudFamily kLivesScoreFamily;
