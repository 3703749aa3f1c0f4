// The per-map cache of animation assets: the permanent animations stay for the map,
// the others are forgotten 30 frames after their last use.
#include "core2/model/assetfetch.h"
#include "core2/anim/bonepose.h"
#include "core2/zv/player.h"

namespace {

constexpr uint16_t kPermanent = 0x8000;
constexpr uint16_t kKeepMask = 0x7FFF;
constexpr uint32_t kPermanentIds[] = { 1, 3, 5, 12, 14, 23, 24, 25, 26, 28, 29 };

struct CacheEntry {
    const QZAnimation* asset;
    uint16_t flags;
};

CacheEntry sEntries[ANIM_CACHE_ENTRIES];

void keep(CacheEntry& entry) {
    entry.flags = static_cast<uint16_t>((entry.flags & kPermanent) | ANIM_CACHE_KEEP_FRAMES);
}

} // namespace

const QZAnimation* animcommoncache_get(uint32_t id) {
    if (id >= ANIM_CACHE_ENTRIES) {
        return nullptr;
    }
    CacheEntry& entry = sEntries[id];
    if (entry.asset == nullptr) {
        entry.asset = static_cast<const QZAnimation*>(asset_fetch(static_cast<int32_t>(id)));
    }
    keep(entry);
    return entry.asset;
}

void animcommoncache_init(void) {
    for (CacheEntry& entry : sEntries) {
        entry = {};
    }
    for (const uint32_t id : kPermanentIds) {
        sEntries[id].flags = kPermanent;
        animcommoncache_get(id);
    }
}

void animcommoncache_age(void) {
    for (CacheEntry& entry : sEntries) {
        if (entry.asset == nullptr || (entry.flags & kPermanent) != 0) {
            continue;
        }
        const uint16_t counter = entry.flags & kKeepMask;
        if (counter == 1) {
            // The port's cache keeps the data; only the pointer is dropped.
            entry.asset = nullptr;
        }
        if (counter > 0) {
            entry.flags = static_cast<uint16_t>(counter - 1);
        }
    }
}

void animcommoncache_free_all(void) {
    // Nothing is dropped here: the next map load clears every entry.
}
