/*
 * Keeps two tables, one for models and one for sprites, that lookups fill on demand and a trim
 * empties again. A draw finds its entry, fetches the asset when the pointer is null and stamps the
 * current frame; the trim compares that stamp with an age limit, walking each table as a ring from
 * a cursor kept between calls. The tables exist only between init and free, and the entry lookups
 * answer null outside that time. A scale belongs to the entry, not to the loaded asset, so it
 * survives a trim.
 */
#include "core2/world/propmodelcache.h"

#include "core1/heap.h"
#include "core1/init.h"
#include "core2/model/assetfetch.h"
#include "core2/model/modelrender.h"
#include "core2/sprite/spritedraw.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

constexpr float kPropDrawDistance = 3700.0f;
constexpr int32_t kPropDrawMode = 1;
// At 40 visits a call, a full round takes 17 calls for the 674 models and 9 for the 360 sprites.
constexpr int32_t kTrimVisitsPerFrame = 40;
// A full trim visits all but the last entry, as it always has.
constexpr int32_t kModelFullVisits = PROPMODEL_COUNT - 1;
// One visit short of a round leaves the cursor on the entry it skipped, so the next trim starts
// with that one.
constexpr int32_t kSpriteFullVisits = PROPSPRITE_COUNT - 1;
constexpr int32_t kBehaviourSpriteSize = 128;
constexpr int32_t kSpriteTypeFramed = 11;
constexpr int32_t kSpriteTypePlain = 14;
constexpr int32_t kFramedBits = 0xB00;
// Twelve bits reach 4095, past both tables, so an index taken from a prop relies on the range test
// in the entry lookups.
constexpr uint32_t kIndexMask = 0xFFF;

PropModelEntry* sModels;
PropSpriteEntry* sSprites;
int32_t sModelCursor;
int32_t sSpriteCursor;

int32_t PropIndex(const Prop* prop) {
    return static_cast<int32_t>(prop->ref.word & kIndexMask);
}

// Bits 22 to 29 of the word: 0x19000005 gives 100 percent here and index 5 in PropIndex.
int32_t SpriteScalePercent(const Prop* prop) {
    return static_cast<int32_t>((prop->ref.word >> 22) & 0xFF);
}

} // namespace

// Frees first, so that a repeated init does not leak the old tables. The blocks must come zeroed,
// because a null pointer is what marks an entry as not loaded.
void propmodel_cache_init(void) {
    propmodel_cache_free();
    sModels = static_cast<PropModelEntry*>(heap_calloc(sizeof(PropModelEntry) * PROPMODEL_COUNT));
    sSprites = static_cast<PropSpriteEntry*>(heap_calloc(sizeof(PropSpriteEntry) * PROPSPRITE_COUNT));
    sModelCursor = 0;
    sSpriteCursor = 0;
}

// Sprites are released one by one while the table still holds their handles; model pointers are
// simply dropped with their table. Nulling both tables makes later lookups answer null and leaves
// a second free nothing to release.
void propmodel_cache_free(void) {
    if (sSprites != nullptr) {
        for (int32_t n = 0; n < PROPSPRITE_COUNT; n++) {
            if (sSprites[n].sprite != nullptr) {
                asset_handle_clear(&sSprites[n].sprite, &sSprites[n].state);
            }
        }
    }
    heap_free(sModels);
    heap_free(sSprites);
    sModels = nullptr;
    sSprites = nullptr;
}

PropModelEntry* propmodel_cache_entry(int32_t n) {
    return sModels != nullptr && n >= 0 && n < PROPMODEL_COUNT ? &sModels[n] : nullptr;
}

PropSpriteEntry* propsprite_cache_entry(int32_t n) {
    return sSprites != nullptr && n >= 0 && n < PROPSPRITE_COUNT ? &sSprites[n] : nullptr;
}

int32_t propmodel_trim_cursor(void) {
    return sModelCursor;
}

int32_t propsprite_trim_cursor(void) {
    return sSpriteCursor;
}

// The frame is stamped even when the fetch gives null; the pointer then stays null and the next
// call tries again.
void* propmodel_get(int32_t n) {
    PropModelEntry* entry = propmodel_cache_entry(n);
    if (entry == nullptr) {
        return nullptr;
    }
    if (entry->model == nullptr) {
        entry->model = asset_fetch_model(PROPMODEL_ASSET_BASE + n);
    }
    entry->lastUsed = game_frame_count();
    return entry->model;
}

// Leaves lastUsed alone, so peeking does not keep a model from being trimmed.
void* propmodel_peek(int32_t n) {
    const PropModelEntry* entry = propmodel_cache_entry(n);
    return entry != nullptr ? entry->model : nullptr;
}

SpriteDrawState* propsprite_fetch(int32_t n) {
    PropSpriteEntry* entry = propsprite_cache_entry(n);
    if (entry == nullptr) {
        return nullptr;
    }
    if (entry->sprite == nullptr) {
        entry->sprite = asset_fetch_sprite(PROPSPRITE_ASSET_BASE + n, &entry->state);
    }
    entry->lastUsed = game_frame_count();
    return entry->state;
}

// The fetch is called for its loading and stamping; it answers the draw state, so the entry is
// looked up again for the sprite itself.
void* propsprite_get(int32_t n) {
    propsprite_fetch(n);
    const PropSpriteEntry* entry = propsprite_cache_entry(n);
    return entry != nullptr ? entry->sprite : nullptr;
}

void propmodel_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx, const Vec3f* position, const Vec3f* rotation, float scale,
                    int32_t n) {
    void* model = propmodel_get(n);
    if (model == nullptr) {
        return;
    }
    // The earlier draw distance is put back after the draw, while the always-draw switch ends up
    // false whatever it was before.
    const float previous = model_draw_distance_swap(kPropDrawDistance);
    model_draw_always_set(true);
    model_draw_mode_set(kPropDrawMode);
    model_draw_selectors_clear();
    model_draw(gfx, mtx, position, rotation, scale, nullptr, model);
    model_draw_always_set(false);
    model_draw_distance_swap(previous);
}

void propsprite_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx, const Vec3f* position, float size, int32_t n, const Prop* prop,
                     int32_t redStep, int32_t greenStep, int32_t blueStep, bool mirror, int32_t frame) {
    SpriteDrawState* state = propsprite_fetch(n);
    if (state == nullptr) {
        return;
    }
    Vec3f scale = { size, size, size };
    if (!PortEnhancements_VanillaBehavior(kBehaviourSpriteSize, 1, PROPSPRITE_ASSET_BASE + n, &scale)) {
        return;
    }
    // The render type and tint are the prop's own before the draw opens: the draw
    // before this one may have left any type, or none (fetching a new sprite does).
    sprite_colour_set(255 - 16 * redStep, 255 - 16 * greenStep, 255 - 16 * blueStep);
    sprite_type_set((sprite_format_flags(state) & kFramedBits) ? kSpriteTypeFramed : kSpriteTypePlain);
    sprite_render_mode_begin(gfx);
    sprite_viewport_draw(gfx, mtx, vtx, state, frame, mirror, position, &scale);
    sprite_render_mode_end(gfx);
}

void propmodel_cache_trim(int32_t kind) {
    if (sModels == nullptr || sSprites == nullptr) {
        return;
    }
    // With an age of 18 at frame 100 the limit is 82: an entry last used in frame 82 stays, one
    // from frame 81 goes.
    const int32_t limit = game_frame_count() - heap_size_class(kind);
    const bool dropAll = kind == 3;
    const int32_t modelVisits = kind == 1 ? kTrimVisitsPerFrame : kModelFullVisits;
    for (int32_t i = 0; i < modelVisits; i++) {
        PropModelEntry* entry = &sModels[sModelCursor];
        if (entry->model != nullptr && (dropAll || entry->lastUsed < limit)) {
            entry->model = nullptr;
        }
        sModelCursor = (sModelCursor + 1) % PROPMODEL_COUNT;
    }
    const int32_t spriteVisits = kind == 1 ? kTrimVisitsPerFrame : kSpriteFullVisits;
    for (int32_t i = 0; i < spriteVisits; i++) {
        PropSpriteEntry* entry = &sSprites[sSpriteCursor];
        if (entry->sprite != nullptr && (dropAll || entry->lastUsed < limit)) {
            // Sprite and draw state are cleared together, since propsprite_fetch fills both in one
            // fetch.
            asset_handle_clear(&entry->sprite, &entry->state);
        }
        sSpriteCursor = (sSpriteCursor + 1) % PROPSPRITE_COUNT;
    }
}

float propmodel_scale_get(const Prop* prop) {
    if (prop->flags & PROP_FLAG_MODEL) {
        const PropModelEntry* entry = propmodel_cache_entry(PropIndex(prop));
        return entry != nullptr ? entry->scale : 0.0f;
    }
    const PropSpriteEntry* entry = propsprite_cache_entry(PropIndex(prop));
    return entry != nullptr ? entry->scale : 0.0f;
}

// Props that share a model or sprite share its stored scale, and the last call wins. A model's
// percent is the low byte of flags, a sprite's lies in the word; 150 percent with base 2 stores 3.
void propmodel_scale_set(const Prop* prop, float base) {
    if (prop->flags & PROP_FLAG_MODEL) {
        PropModelEntry* entry = propmodel_cache_entry(PropIndex(prop));
        if (entry != nullptr) {
            entry->scale = static_cast<float>(prop->flags & 0xFF) * base / 100.0f;
        }
        return;
    }
    PropSpriteEntry* entry = propsprite_cache_entry(PropIndex(prop));
    if (entry != nullptr) {
        entry->scale = static_cast<float>(SpriteScalePercent(prop)) * base / 100.0f;
    }
}
