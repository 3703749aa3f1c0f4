/*
 * Open-addressing hash table with linear probing, where a slot is occupied when its generation
 * equals the map's. Clear normally just advances the generation, which makes Find and Insert see
 * the old slots as empty. Both probe loops rely on a power-of-two capacity and at least one empty
 * slot to stop at; Insert keeps the latter by calling Grow before the table passes half full.
 */
#include "InterpIdIndexMap.h"

#include <bit>

namespace {
// Entries are kept at most half full.
constexpr size_t kMinCapacity = 16;
} // namespace

// The top bits of the product pick the slot: capacity 16 gives a shift of 60 and slots 0 to 15. A
// table must exist first, since shifting by the initial 64 is undefined.
size_t InterpIdIndexMap::SlotOf(uint64_t id) const {
    // Fibonacci hashing spreads ids that differ only in their low bits.
    return static_cast<size_t>((id * 0x9E3779B97F4A7C15ull) >> mShift);
}

void InterpIdIndexMap::Reserve(size_t count) {
    const size_t capacity = std::bit_ceil(count * 2 < kMinCapacity ? kMinCapacity : count * 2);
    if (capacity > mEntries.size()) {
        Grow(capacity);
    }
}

void InterpIdIndexMap::Clear() {
    mSize = 0;
    // On wrap-around, stamps left from long ago could match again, so all are zeroed and counting
    // restarts at 1; 0 never marks a live entry.
    if (++mGeneration == 0) {
        for (Entry& entry : mEntries) {
            entry.generation = 0;
        }
        mGeneration = 1;
    }
}

const uint32_t* InterpIdIndexMap::Find(uint64_t id) const {
    // Also covers the table not yet allocated, where the mask would wrap.
    if (mSize == 0) {
        return nullptr;
    }
    const size_t mask = mEntries.size() - 1;
    for (size_t slot = SlotOf(id);; slot = (slot + 1) & mask) {
        const Entry& entry = mEntries[slot];
        if (entry.generation != mGeneration) {
            return nullptr;
        }
        if (entry.id == id) {
            return &entry.index;
        }
    }
}

uint32_t* InterpIdIndexMap::Find(uint64_t id) {
    return const_cast<uint32_t*>(static_cast<const InterpIdIndexMap*>(this)->Find(id));
}

uint32_t* InterpIdIndexMap::Insert(uint64_t id, uint32_t index, bool* inserted) {
    // Checked before the id is looked up, so a present id can trigger growth too: with 16 slots
    // and 8 entries, 18 > 16 grows to 32. Growing invalidates pointers handed out earlier.
    if ((mSize + 1) * 2 > mEntries.size()) {
        Grow(std::bit_ceil(mEntries.size() * 2 < kMinCapacity ? kMinCapacity : mEntries.size() * 2));
    }
    const size_t mask = mEntries.size() - 1;
    for (size_t slot = SlotOf(id);; slot = (slot + 1) & mask) {
        Entry& entry = mEntries[slot];
        if (entry.generation != mGeneration) {
            entry = { id, index, mGeneration };
            mSize++;
            *inserted = true;
            return &entry.index;
        }
        if (entry.id == id) {
            *inserted = false;
            return &entry.index;
        }
    }
}

void InterpIdIndexMap::Grow(size_t capacity) {
    std::vector<Entry> old;
    old.swap(mEntries);
    const uint32_t oldGeneration = mGeneration;
    mEntries.assign(capacity, Entry { 0, 0, 0 });
    mGeneration = 1;
    mShift = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    mSize = 0;
    bool inserted = false;
    for (const Entry& entry : old) {
        if (entry.generation == oldGeneration) {
            Insert(entry.id, entry.index, &inserted);
        }
    }
}
