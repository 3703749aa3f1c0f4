// The HUD counters: the row table of the 44 counter displays, their animated values,
// the show and hide requests, and the per-frame update, draw and set-up of the HUD.
#include "core2/hud/hudcounters.h"

#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/model/assetfetch.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/map/world_reset.h"
#include "core2/scorequeue/hudfamily.h"
#include "core2/hud/text_menus_hud.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kStatePlaces = 48;
constexpr float kRestPitch = 0.7f;
constexpr float kTopPitch = 2.0f;
constexpr int32_t kCountVolume = 32000;
constexpr int32_t kTickFrames = 8;
// Counters shown from hidden jump most of the way at once.
constexpr double kShowEase = 0.7;
constexpr int32_t kTitleLevel = 13;
constexpr int32_t kLivesCounter = 22;

// One item stands in for every counter without a display, so its state is common to them: showing
// one of them changes what the visibility queries answer for the others.
HudItem sUndrawnItem;

HudItem* UndrawnCreate(int32_t) {
    return &sUndrawnItem;
}
void UndrawnUpdate(int32_t, HudItem*) {}
void UndrawnDraw(int32_t, HudItem*, Gfx**, Mtx**, Vtx**) {}
void UndrawnRelease(int32_t, HudItem*) {}

// The counters without a display share one item.
const HudFamily kNoDisplay = { UndrawnCreate, UndrawnUpdate, UndrawnDraw, UndrawnRelease };

struct CounterRow {
    const HudFamily* family;
    int32_t kind;
};

// The position in the table is the counter number, so a row cannot be inserted or moved without
// renumbering the counters. The lives row has to stay at 22, where kLivesCounter expects it.
constexpr CounterRow kRows[HUD_COUNTER_COUNT] = {
    { &kSpriteScoreFamily, 5 },   { &kSpriteScoreFamily, 0 },   { &kNoDisplay, 0 },
    { &kSpriteScoreFamily, 5 },   { &kNoDisplay, 0 },           { &kSpriteScoreFamily, 0 },
    { &kNoDisplay, 0 },           { &kNoDisplay, 0 },           { &kNoDisplay, 0 },
    { &kNoDisplay, 0 },           { &kNoDisplay, 0 },           { &kNoDisplay, 0 },
    { &kSpriteScoreFamily, 1 },   { &kSpriteScoreFamily, 1 },   { &kModelScoreFamily, 3 },
    { &kSpriteScoreFamily, 1 },   { &kSpriteScoreFamily, 1 },   { &kNoDisplay, 0 },
    { &kWimbitScoreFamily, 3 },   { &kHoneycombRingFamily, 0 }, { &kHealthMeterFamily, 0 },
    { &kNoDisplay, 0 },           { &kLivesScoreFamily, 6 },    { &kAirMeterFamily, 0 },
    { &kModelScoreFamily, 2 },    { &kModelScoreFamily, 2 },    { &kSpriteScoreFamily, 6 },
    { &kSpriteScoreFamily, 0 },   { &kSpriteScoreFamily, 2 },   { &kModelScoreFamily, 0 },
    { &kModelScoreFamily, 0 },    { &kModelScoreFamily, 2 },    { &kModelScoreFamily, 2 },
    { &kModelScoreFamily, 2 },    { &kModelScoreFamily, 2 },    { &kModelScoreFamily, 2 },
    { &kModelScoreFamily, 0 },    { &kSpriteScoreFamily, 4 },   { &kModelScoreFamily, 4 },
    { &kSpriteScoreFamily, 2 },   { &kSpriteScoreUndrawnFamily, 5 }, { &kSpriteScoreUndrawnFamily, 3 },
    { &kSpriteScoreUndrawnFamily, 2 }, { &kModelScoreFamily, 2 },
};

// displayed is a float so that steps smaller than one add up over frames. lastDifference holds the
// whole distance left at the previous counting frame; 0 keeps the first frame of a run silent.
struct CounterAnimation {
    int32_t stepSound;
    int32_t doneJingle;
    float stepPitch;
    int32_t tickJingle;
    float displayed;
    int32_t lastDifference;
};

HudItem* sItems[HUD_COUNTER_COUNT];
CounterAnimation sAnimations[kStatePlaces];
bool sHudEnabled = false;

// The assets kept loaded while a map is: models first, then sprites with their draw
// state; each list ends with -1.
constexpr int32_t kPreloadAssets[] = { 2205, 2009, 2013, 863, 864, -1 };
constexpr int32_t kPreloadSprites[] = { 1408, 1745, 1050, 877, -1 };
constexpr int32_t kPreloadPlaces = 12;
void* sPreloadedAssets[kPreloadPlaces];
void* sPreloadedSprites[kPreloadPlaces];
SpriteDrawState* sPreloadedSpriteStates[kPreloadPlaces];

bool InRange(int32_t n) {
    return n >= 0 && n < HUD_COUNTER_COUNT;
}

HudItem* ItemOf(int32_t n) {
    return InRange(n) ? sItems[n] : nullptr;
}

void EndCounting(CounterAnimation& a) {
    if (a.doneJingle != 0) {
        music_track_play(a.doneJingle, kCountVolume);
    }
    a.stepSound = 0;
    a.doneJingle = 0;
    a.tickJingle = 0;
    a.stepPitch = kRestPitch;
    a.lastDifference = 0;
}

// One frame of counting toward the count of a shown counter.
void Count(int32_t n, HudItem* item) {
    CounterAnimation& a = sAnimations[n];
    const int32_t count = gamestate_item_get(n);
    const float difference = static_cast<float>(count) - a.displayed;
    const float sign = difference >= 0.0f ? 1.0f : -1.0f;
    const float dt = frametime_delta();
    // With a step sound the number moves six units a second; without one it moves at least eight,
    // and faster the further it has to climb. Counting down stays at eight, because difference is
    // then negative. At 1/30 second and 20 to go, the step is 20/30, about 0.67. The limit of 1
    // matters: a larger step could jump over the one-unit span that reads as the count, and the
    // end test below would miss it.
    const float step = a.stepSound != 0 ? std::min(1.0f, dt * 6.0f) : std::min(1.0f, dt * std::max(8.0f, difference));
    a.displayed += sign * step;
    // The beat comes from the global frame count, not from the start of the run, so the first tick
    // can come up to seven frames in.
    if (a.tickJingle != 0 && game_frame_count() % kTickFrames == 0) {
        music_track_play(a.tickJingle, kCountVolume);
    }
    const auto wholeDifference = static_cast<int32_t>(difference);
    // difference was taken before this frame's step, so the sound follows a whole unit passed in
    // the step before. It needs a nonzero distance from the previous frame and displayed above 9.
    // The pitch climbs from 0.7 by 0.1 a sound and stays at 2.0 from the fourteenth on.
    if (a.stepSound != 0 && a.lastDifference != 0 && wholeDifference != a.lastDifference && a.displayed > 9.0f) {
        sfx_play_id_pitch_volume(a.stepSound, a.stepPitch, kCountVolume);
        a.stepPitch = std::min(kTopPitch, a.stepPitch + 0.1f);
    }
    a.lastDifference = wholeDifference;
    hud_item_set_state(item, HUD_SHOWING);
    // A change of health or air also brings up the lives counter while the meter counts.
    if ((n == ITEM_HEALTH || n == ITEM_AIR) && sItems[kLivesCounter] != nullptr) {
        hud_item_set_state(sItems[kLivesCounter], HUD_SHOWING);
    }
    // hud_counter_displayed truncates, so a climb to 5 ends once displayed reaches about 4.99,
    // while a fall to 5 ends already just below 5.99.
    if (count == hud_counter_displayed(n)) {
        EndCounting(a);
    }
}

} // namespace

void hud_items_init(void) {
    sHudEnabled = true;
    for (int32_t n = 0; n < HUD_COUNTER_COUNT; n++) {
        HudItem* item = kRows[n].family->create(n);
        // A family may answer null; the shared item then fills the place, so each of the 44 places
        // holds an item after set-up.
        sItems[n] = item != nullptr ? item : &sUndrawnItem;
        hud_item_init(kRows[n].kind, sItems[n]);
    }
    // Starting displayed at the stored counts keeps the HUD from counting up from 0 after set-up.
    hud_counters_reset();
}

void hud_counters_reset(void) {
    for (int32_t n = 0; n < HUD_COUNTER_COUNT; n++) {
        CounterAnimation& a = sAnimations[n];
        a.stepSound = 0;
        a.doneJingle = 0;
        a.tickJingle = 0;
        a.stepPitch = kRestPitch;
        a.displayed = static_cast<float>(gamestate_item_get(n));
    }
}

void hud_items_free(void) {
    for (int32_t n = 0; n < HUD_COUNTER_COUNT; n++) {
        if (sItems[n] != nullptr) {
            hud_kind_clear_item(kRows[n].kind, sItems[n]);
            kRows[n].family->release(n, sItems[n]);
        }
    }
}

void hud_items_update(void) {
    hud_kinds_update();
    for (int32_t n = 0; n < HUD_COUNTER_COUNT; n++) {
        HudItem* item = sItems[n];
        // Only an item at rest on screen counts. While it is hidden or sliding, displayed keeps
        // its number, apart from the jump in hud_counter_show, so the change is seen once the item
        // has arrived.
        if (item != nullptr && item->state == HUD_SHOWN && gamestate_item_get(n) != hud_counter_displayed(n)) {
            Count(n, item);
        }
    }
    for (int32_t n = 0; n < HUD_COUNTER_COUNT; n++) {
        if (HudItem* item = sItems[n]; item != nullptr) {
            hud_kind_update_item(kRows[n].kind, item);
            kRows[n].family->update(n, item);
        }
    }
}

void hud_items_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    if (!sHudEnabled || map_current_level() == kTitleLevel) {
        return;
    }
    // In a special mode only counters 0 to 5 are drawn; the others still update and keep their
    // state.
    const bool special = gameloop_mode_is_special();
    for (int32_t n = 0; n < HUD_COUNTER_COUNT; n++) {
        HudItem* item = sItems[n];
        if (item != nullptr && item->state != HUD_HIDDEN && (!special || n < 6)) {
            kRows[n].family->draw(n, item, gfx, mtx, vtx);
        }
    }
}

void hud_counter_show(int32_t n) {
    HudItem* item = ItemOf(n);
    if (item == nullptr) {
        return;
    }
    // Covers 70 percent of the gap at once: with 10 on screen and a count of 20 the first call
    // gives 17, a second one 19.1, and Count does the rest. Other counters that are not yet shown
    // keep their old number while they slide in.
    if (item->state == HUD_SHOWN || n < 6 || n == ITEM_AIR) {
        CounterAnimation& a = sAnimations[n];
        const double displayed = a.displayed;
        a.displayed = static_cast<float>(displayed + (gamestate_item_get(n) - displayed) * kShowEase);
    }
    hud_item_set_state(item, HUD_SHOWING);
}

void hud_counter_hide(int32_t n) {
    if (HudItem* item = ItemOf(n); item != nullptr) {
        hud_item_set_state(item, HUD_HIDING);
    }
}

bool hud_counter_is_active(int32_t n) {
    const HudItem* item = ItemOf(n);
    return item != nullptr && (item->state == HUD_SHOWN || (item->state == HUD_SHOWING && item->timer > 0.0f));
}

bool hud_counter_is_shown(int32_t n) {
    const HudItem* item = ItemOf(n);
    return item != nullptr && item->state == HUD_SHOWN;
}

bool hud_counter_is_visible(int32_t n) {
    const HudItem* item = ItemOf(n);
    return item != nullptr && (item->state == HUD_SHOWING || item->state == HUD_SHOWN);
}

bool hud_counter_is_in_place(int32_t n) {
    const HudItem* item = ItemOf(n);
    if (item == nullptr) {
        return false;
    }
    // The cast drops the fraction, so a slide offset within one unit of zero already counts as
    // arrived.
    return item->state == HUD_SHOWN ||
           (item->state == HUD_SHOWING && static_cast<int32_t>(hud_slide_step(5, item->slideStep)) == 0);
}

int32_t hud_counter_displayed(int32_t n) {
    // The 0.01 makes up for rounding in the summed steps: 6.995 reads as 7, not 6.
    return InRange(n) ? static_cast<int32_t>(sAnimations[n].displayed + 0.01f) : 0;
}

void hud_counter_displayed_set(int32_t n, int32_t value) {
    if (InRange(n)) {
        sAnimations[n].displayed = static_cast<float>(value);
    }
}

void hud_counter_set_step_sound(int32_t n, int32_t sound) {
    if (InRange(n)) {
        sAnimations[n].stepSound = sound;
    }
}

void hud_counter_set_done_jingle(int32_t n, int32_t track) {
    if (InRange(n)) {
        sAnimations[n].doneJingle = track;
    }
}

void hud_counter_set_tick_jingle(int32_t n, int32_t track) {
    if (InRange(n)) {
        sAnimations[n].tickJingle = track;
    }
}

HudItem* hud_counter_item(int32_t n) {
    return ItemOf(n);
}

void hud_assets_load(void) {
    // A list may hold at most 12 ids before its end mark; those past kPreloadPlaces are not
    // loaded.
    for (int32_t i = 0; kPreloadAssets[i] != -1 && i < kPreloadPlaces; i++) {
        sPreloadedAssets[i] = asset_fetch(kPreloadAssets[i]);
    }
    for (int32_t i = 0; kPreloadSprites[i] != -1 && i < kPreloadPlaces; i++) {
        sPreloadedSprites[i] = asset_fetch_sprite(kPreloadSprites[i], &sPreloadedSpriteStates[i]);
    }
}

void hud_assets_release(void) {
    // The asset layer keeps what it loaded; the HUD only forgets its references.
    std::fill(std::begin(sPreloadedAssets), std::end(sPreloadedAssets), nullptr);
    std::fill(std::begin(sPreloadedSprites), std::end(sPreloadedSprites), nullptr);
    std::fill(std::begin(sPreloadedSpriteStates), std::end(sPreloadedSpriteStates), nullptr);
}
